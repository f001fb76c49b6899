package main

import (
	"bytes"
	"context"
	"crypto/subtle"
	"encoding/hex"
	"fmt"
	"hash/adler32"
	"hash/crc64"
	"hash/fnv"
	"io"
	"os"
	"os/exec"
	"strings"
	"time"
)

func main() {
	long := bytes.Repeat([]byte("zerl!"), 3000)
	for _, in := range [][]byte{nil, []byte("a"), []byte("Wikipedia"), long} {
		a := adler32.New()
		a.Write(in)
		iso, ecma := crc64.New(crc64.MakeTable(crc64.ISO)), crc64.New(crc64.MakeTable(crc64.ECMA))
		iso.Write(in)
		ecma.Write(in)
		f, fa := fnv.New128(), fnv.New128a()
		f.Write(in)
		fa.Write(in)
		fmt.Printf("%08x %x %016x %x %x %x\n", adler32.Checksum(in), a.Sum([]byte{1}), iso.Sum64(), ecma.Sum(nil), f.Sum(nil), fa.Sum(nil))
	}
	fmt.Println(crc64.Checksum([]byte("abc"), crc64.MakeTable(0x42F0E1EBA9EA3693)), crc64.Size, adler32.Size, fnv.New128().Size())
	h := adler32.New()
	h.Write([]byte("ab"))
	h.Reset()
	h.Write([]byte("Wikipedia"))
	fmt.Println(h.Sum32(), h.BlockSize())

	for _, c := range [][2]string{{"abc", "abc"}, {"abc", "abd"}, {"", ""}, {"ab", "abc"}} {
		fmt.Print(subtle.ConstantTimeCompare([]byte(c[0]), []byte(c[1])), " ")
	}
	fmt.Println(subtle.ConstantTimeSelect(1, 4, 9), subtle.ConstantTimeSelect(0, 4, 9), subtle.ConstantTimeByteEq(3, 3), subtle.ConstantTimeByteEq(3, 4),
		subtle.ConstantTimeEq(-5, -5), subtle.ConstantTimeEq(0, 1<<31-1), subtle.ConstantTimeLessOrEq(2, 3), subtle.ConstantTimeLessOrEq(3, 3),
		subtle.ConstantTimeLessOrEq(4, 3), subtle.ConstantTimeLessOrEq(0, 1<<31-1))
	x := []byte("xxxx")
	subtle.ConstantTimeCopy(0, x, []byte("yyyy"))
	fmt.Print(string(x), " ")
	subtle.ConstantTimeCopy(1, x, []byte("yyyy"))
	fmt.Println(string(x))

	var buf bytes.Buffer
	e := hex.NewEncoder(&buf)
	n, err := e.Write(long[:700])
	fmt.Println(n, err, buf.Len(), buf.String()[:20])
	got, err := io.ReadAll(hex.NewDecoder(&buf))
	fmt.Println(len(got), err, bytes.Equal(got, long[:700]))
	for _, s := range []string{"48656c6c6f", "4865z6", "486", "48x", ""} {
		got, err := io.ReadAll(hex.NewDecoder(strings.NewReader(s)))
		fmt.Printf("%q %v\n", got, err)
	}
	r := strings.NewReplacer("a", "1", "b", "2")
	n, err = r.WriteString(os.Stdout, "abcab\n")
	fmt.Println(n, err)

	ctx, cancel := context.WithTimeout(context.Background(), 100*time.Millisecond)
	defer cancel()
	start := time.Now()
	err = exec.CommandContext(ctx, "sleep", "5").Run()
	fmt.Println(err, time.Since(start) < 3*time.Second)
	out, err := exec.CommandContext(context.Background(), "echo", "hi").Output()
	fmt.Printf("%q %v\n", out, err)
	done, stop := context.WithCancel(context.Background())
	stop()
	fmt.Println(exec.CommandContext(done, "echo", "x").Run())
	func() {
		defer func() { fmt.Println(recover()) }()
		exec.CommandContext(nil, "echo")
	}()
}
