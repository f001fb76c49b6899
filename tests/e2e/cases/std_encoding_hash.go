package main

import (
	"container/list"
	"crypto/md5"
	"crypto/sha1"
	"crypto/sha256"
	"crypto/sha512"
	"encoding/base64"
	"encoding/hex"
	"fmt"
	"hash/crc32"
	"hash/fnv"
	"io"
	"math/bits"
	"unicode/utf16"
)

func main() {
	data := []byte("hello world")
	fmt.Printf("%x\n%x\n%x\n", md5.Sum(data), sha1.Sum(data), sha256.Sum256(data))
	fmt.Printf("%x\n%x\n", sha512.Sum512(data), sha256.Sum224(data))
	h := sha256.New()
	io.WriteString(h, "hello ")
	fmt.Printf("%x\n", h.Sum(nil))
	h.Write([]byte("world"))
	fmt.Printf("%x %d %d\n", h.Sum([]byte{1}), h.Size(), h.BlockSize())
	h.Reset()
	fmt.Printf("%x\n", h.Sum(nil))
	fmt.Println(crc32.ChecksumIEEE(data), crc32.Checksum(data, crc32.MakeTable(crc32.Castagnoli)))
	f := fnv.New32a()
	f.Write(data)
	g := fnv.New64()
	g.Write(data)
	fmt.Println(f.Sum32(), g.Sum64())
	for _, e := range []*base64.Encoding{base64.StdEncoding, base64.URLEncoding, base64.RawStdEncoding, base64.RawURLEncoding} {
		s := e.EncodeToString([]byte("hi?>\xff"))
		d, err := e.DecodeString(s)
		fmt.Println(s, string(d) == "hi?>\xff", err)
	}
	for _, s := range []string{"aGk=", "aGk", "a===", "aG=k", "aGk=\n", "aGk=x", "!!!!", "aGVsbG8gd29ybGQ=", "aGVs\nbG8="} {
		d, err := base64.StdEncoding.DecodeString(s)
		fmt.Printf("%q %v\n", d, err)
	}
	fmt.Println(hex.EncodeToString(data))
	for _, s := range []string{"6869", "686", "68zz", "6g"} {
		d, err := hex.DecodeString(s)
		fmt.Printf("%q %v\n", d, err)
	}
	fmt.Print(hex.Dump([]byte("The quick brown fox jumps over")))
	l := list.New()
	l.PushBack(1)
	l.PushBack(2)
	e := l.PushFront(0)
	l.InsertAfter(9, e)
	l.MoveToBack(e)
	for x := l.Front(); x != nil; x = x.Next() {
		fmt.Print(x.Value, " ")
	}
	fmt.Println(l.Len())
	fmt.Println(bits.OnesCount(255), bits.LeadingZeros64(1), bits.TrailingZeros32(8), bits.Len(1023), bits.Reverse8(1), bits.RotateLeft32(1, -1))
	hi, lo := bits.Mul64(1<<63, 6)
	q, r := bits.Div64(1, 5, 7)
	fmt.Println(hi, lo, q, r, bits.ReverseBytes32(0x01020304))
	fmt.Println(utf16.Encode([]rune("a😀")), string(utf16.Decode([]uint16{0x61, 0xd83d, 0xde00, 0xd800})))
}
