package main

import (
	"bytes"
	"compress/zlib"
	"fmt"
	"io"
	"strings"
)

func main() {
	text := []byte(strings.Repeat("zlib stream ", 300))
	for _, level := range []int{-3, -2, -1, 0, 1, 4, 6, 8, 9, 10} {
		var buf bytes.Buffer
		w, err := zlib.NewWriterLevel(&buf, level)
		if err != nil {
			fmt.Println(level, err)
			continue
		}
		w.Write(text[:50])
		w.Flush()
		w.Write(text[50:])
		fmt.Println(w.Close(), w.Close())
		hdr := buf.Bytes()[:2]
		r, err := zlib.NewReader(&buf)
		got, rerr := io.ReadAll(r)
		fmt.Printf("%d % x %v %v %v %v\n", level, hdr, err, bytes.Equal(got, text), rerr, r.Close())
	}
	var empty bytes.Buffer
	w := zlib.NewWriter(&empty)
	w.Close()
	e := empty.Bytes()
	fmt.Printf("% x % x\n", e[:2], e[len(e)-4:])
	r, err := zlib.NewReader(&empty)
	got, err2 := io.ReadAll(r)
	fmt.Printf("%q %v %v\n", got, err, err2)
	goOut := []byte{0x78, 0x9c, 0xca, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x04, 0x00, 0x00, 0xff, 0xff, 0x06, 0x2c, 0x02, 0x15}
	bad := append([]byte{}, goOut...)
	bad[len(bad)-1] ^= 1
	for _, in := range [][]byte{goOut, bad, goOut[:len(goOut)-2], goOut[:1], {0x78, 0x9d}, {0x79, 0x9c}, {0x78, 0xbb, 0, 0, 0, 1}, {0x78, 0xbb, 0, 0, 0, 2}, nil} {
		r, err := zlib.NewReader(bytes.NewReader(in))
		if err != nil {
			fmt.Println("header:", err)
			continue
		}
		got, err := io.ReadAll(r)
		fmt.Printf("%q %v\n", got, err)
	}
}
