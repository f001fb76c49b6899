package main

import (
	"bytes"
	"compress/flate"
	"compress/gzip"
	"fmt"
	"io"
	"strings"
	"time"
)

func main() {
	text := []byte(strings.Repeat("zerl compresses text; ", 200) + "the end")
	for _, level := range []int{-3, -2, -1, 0, 1, 5, 9, 10} {
		var buf bytes.Buffer
		w, err := flate.NewWriter(&buf, level)
		if err != nil {
			fmt.Println(level, err)
			continue
		}
		w.Write(text[:100])
		w.Flush()
		w.Write(text[100:])
		w.Close()
		_, err = w.Write([]byte("x"))
		got, rerr := io.ReadAll(flate.NewReader(&buf))
		fmt.Println(level, bytes.Equal(got, text), rerr, err, buf.Len() < len(text) || level == 0)
	}
	// a fixed stream and bad ones
	for _, in := range [][]byte{
		{0xca, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x04, 0x00, 0x00, 0xff, 0xff},
		{0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00},
		{0xcb, 0x48, 0xcd},
		{0xff, 0xff, 0xff},
		{},
	} {
		got, err := io.ReadAll(flate.NewReader(bytes.NewReader(in)))
		fmt.Printf("%q %v\n", got, err != nil)
	}

	var buf bytes.Buffer
	zw, _ := gzip.NewWriterLevel(&buf, gzip.BestCompression)
	zw.Name = "notes-é.txt"
	zw.Comment = "a comment"
	zw.Extra = []byte{1, 2, 3}
	zw.ModTime = time.Unix(1700000000, 0)
	zw.Write(text)
	zw.Close()
	fmt.Printf("% x\n", buf.Bytes()[:10])
	zr, err := gzip.NewReader(bytes.NewReader(buf.Bytes()))
	fmt.Println(err, zr.Name, zr.Comment, zr.Extra, zr.ModTime.UTC(), zr.OS)
	got, err := io.ReadAll(zr)
	fmt.Println(bytes.Equal(got, text), err, zr.Close())

	// two members, then without multistream
	var two bytes.Buffer
	for _, s := range []string{"first ", "second"} {
		w := gzip.NewWriter(&two)
		w.Write([]byte(s))
		w.Close()
	}
	r, _ := gzip.NewReader(bytes.NewReader(two.Bytes()))
	got, err = io.ReadAll(r)
	fmt.Printf("%q %v\n", got, err)
	r, _ = gzip.NewReader(bytes.NewReader(two.Bytes()))
	r.Multistream(false)
	got, err = io.ReadAll(r)
	fmt.Printf("%q %v\n", got, err)

	// go's own output, corruptions and truncations
	goOut := []byte{0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xca, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x04, 0x00, 0x00, 0xff, 0xff, 0x86, 0xa6, 0x10, 0x36, 0x05, 0x00, 0x00, 0x00}
	bad := append([]byte{}, goOut...)
	bad[len(bad)-5] ^= 1
	for _, in := range [][]byte{goOut, bad, goOut[:len(goOut)-3], goOut[:5], []byte("not gzip at all"), nil} {
		r, err := gzip.NewReader(bytes.NewReader(in))
		if err != nil {
			fmt.Println("header:", err)
			continue
		}
		got, err := io.ReadAll(r)
		fmt.Printf("%q %v\n", got, err)
	}
	w := gzip.NewWriter(&buf)
	w.Name = "☃"
	_, err = w.Write([]byte("x"))
	fmt.Println(err)
	_, err = gzip.NewWriterLevel(&buf, 11)
	fmt.Println(err)
	var empty bytes.Buffer
	ew := gzip.NewWriter(&empty)
	ew.Close()
	fmt.Printf("% x\n", empty.Bytes()[:10])
}
