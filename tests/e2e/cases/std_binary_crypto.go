package main

import (
	"bytes"
	"crypto/hmac"
	"crypto/rand"
	"crypto/sha1"
	"crypto/sha256"
	"encoding/binary"
	"encoding/hex"
	"fmt"
)

func main() {
	b := make([]byte, 8)
	binary.BigEndian.PutUint32(b, 0xdeadbeef)
	binary.LittleEndian.PutUint16(b[4:], 0x1234)
	fmt.Printf("% x %x %x %x\n", b, binary.BigEndian.Uint64(b), binary.LittleEndian.Uint32(b), binary.BigEndian.Uint16(b[4:]))
	fmt.Println(binary.BigEndian, binary.LittleEndian.String(), binary.BigEndian.AppendUint64(nil, 1), binary.LittleEndian.AppendUint32([]byte{9}, 258))
	fmt.Printf("%#v\n", binary.LittleEndian)
	for _, x := range []int64{0, 1, -1, 63, -64, 300, 1 << 40, -1 << 63} {
		buf := make([]byte, binary.MaxVarintLen64)
		n := binary.PutVarint(buf, x)
		v, m := binary.Varint(buf[:n])
		u := binary.AppendUvarint(nil, uint64(x))
		uv, um := binary.Uvarint(u)
		ru, err := binary.ReadUvarint(bytes.NewReader(u))
		fmt.Println(x, buf[:n], v, m, len(u), uv == uint64(x), um, ru == uint64(x), err)
	}
	fmt.Println(binary.Uvarint([]byte{0x80, 0x80}))
	fmt.Println(binary.Uvarint([]byte{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02}))
	_, err := binary.ReadUvarint(bytes.NewReader([]byte{0x80}))
	fmt.Println(err)
	_, err = binary.ReadVarint(bytes.NewReader(nil))
	fmt.Println(err)
	var w bytes.Buffer
	fmt.Println(binary.Write(&w, binary.BigEndian, uint16(513)), binary.Write(&w, binary.LittleEndian, []int32{-2, 7}),
		binary.Write(&w, binary.BigEndian, 3.5), binary.Write(&w, binary.BigEndian, true), binary.Write(&w, binary.BigEndian, 5))
	fmt.Printf("% x\n", w.Bytes())
	var u16 uint16
	i32 := make([]int32, 2)
	var f float64
	var ok bool
	var i int
	r := bytes.NewReader(w.Bytes())
	fmt.Println(binary.Read(r, binary.BigEndian, &u16), binary.Read(r, binary.LittleEndian, i32), binary.Read(r, binary.BigEndian, &f),
		binary.Read(r, binary.BigEndian, &ok), binary.Read(r, binary.BigEndian, &i), binary.Read(r, binary.BigEndian, &u16), binary.Read(r, binary.BigEndian, u16))
	fmt.Println(u16, i32, f, ok, binary.Size(i32), binary.Size(i), binary.Size(uint8(1)))
	fmt.Println(binary.Read(bytes.NewReader([]byte{1}), binary.BigEndian, &u16))

	mac := hmac.New(sha256.New, []byte("key"))
	mac.Write([]byte("The quick brown fox jumps over the lazy dog"))
	sum := mac.Sum(nil)
	fmt.Println(hex.EncodeToString(sum), mac.Size(), mac.BlockSize())
	mac.Reset()
	mac.Write([]byte("The quick brown fox jumps over the lazy dog"))
	fmt.Println(hmac.Equal(sum, mac.Sum(nil)), hmac.Equal(sum, sum[1:]))
	long := hmac.New(sha1.New, bytes.Repeat([]byte("k"), 100))
	long.Write([]byte("msg"))
	fmt.Println(hex.EncodeToString(long.Sum([]byte("prefix"))))

	rb := make([]byte, 32)
	n, err := rand.Read(rb)
	fmt.Println(n, err, bytes.Equal(rb, make([]byte, 32)))
	n, err = rand.Reader.Read(rb[:5])
	fmt.Println(n, err)
}
