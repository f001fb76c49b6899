package main

import (
	"bytes"
	"encoding/binary"
	"fmt"
	"io"
)

type Hdr struct {
	Magic [4]byte
	Ver   uint16
	_     [2]byte
	Flags int32
	F     float32
	C     complex64
	On    bool
	Pts   [2]struct{ X, Y int8 }
}

type bad struct {
	A int32
	B int
}

type priv struct {
	a int16
}

func main() {
	h := Hdr{Magic: [4]byte{'Z', 'R', 'L', 0}, Ver: 3, Flags: -5, F: 1.5, C: complex(1, -2), On: true}
	h.Pts[1].X = -1
	var w bytes.Buffer
	for _, o := range []binary.ByteOrder{binary.BigEndian, binary.LittleEndian} {
		w.Reset()
		fmt.Println(binary.Write(&w, o, h), binary.Size(h), binary.Size(&h), w.Len())
		fmt.Printf("% x\n", w.Bytes())
		var g Hdr
		fmt.Println(binary.Read(bytes.NewReader(w.Bytes()), o, &g), g == h)
	}
	arr := [3]uint16{1, 2, 3}
	w.Reset()
	fmt.Println(binary.Write(&w, binary.BigEndian, &arr), binary.Write(&w, binary.BigEndian, []Hdr{h}), w.Len())
	var back [3]uint16
	fmt.Println(binary.Read(&w, binary.BigEndian, &back), back)
	hs := make([]Hdr, 1)
	fmt.Println(binary.Read(&w, binary.BigEndian, hs), hs[0] == h)
	// errors
	fmt.Println(binary.Write(&w, binary.BigEndian, bad{}), binary.Size(bad{}), binary.Size([]int{1}))
	fmt.Println(binary.Write(&w, binary.BigEndian, "str"), binary.Write(&w, binary.BigEndian, map[int]int{}))
	fmt.Println(binary.Read(&w, binary.BigEndian, &bad{}), binary.Read(&w, binary.BigEndian, Hdr{}))
	var x Hdr
	fmt.Println(binary.Read(bytes.NewReader([]byte{1, 2, 3}), binary.BigEndian, &x))
	fmt.Println(binary.Read(bytes.NewReader(nil), binary.BigEndian, &x) == io.EOF)
	var u32 uint32
	fmt.Println(binary.Read(bytes.NewReader([]byte{1, 2}), binary.BigEndian, &u32) == io.ErrUnexpectedEOF)
	r := bytes.NewReader([]byte{1, 2, 3, 4})
	var u16 uint16
	fmt.Println(binary.Read(r, binary.BigEndian, u16), r.Len())
	bs := []byte{9, 9, 9}
	fmt.Println(binary.Read(bytes.NewReader([]byte{1, 2}), binary.BigEndian, bs), bs)
	c128 := []complex128{complex(0.5, 2)}
	w.Reset()
	binary.Write(&w, binary.LittleEndian, c128)
	fmt.Printf("% x\n", w.Bytes())
	var cs [1]complex128
	fmt.Println(binary.Read(&w, binary.LittleEndian, &cs), cs)
	p := priv{a: 7}
	w.Reset()
	fmt.Println(binary.Write(&w, binary.BigEndian, p), w.Bytes())
	fmt.Println(binary.Size(struct{}{}), binary.Size([]struct{}{{}}), binary.Size([0]int64{}))
	ib := []int8{-1, 2}
	fmt.Println(binary.Read(bytes.NewReader([]byte{0xfe, 0x80}), binary.BigEndian, ib), ib)
	var i16 int16
	fmt.Println(binary.Read(bytes.NewReader([]byte{0xff, 0xfe}), binary.BigEndian, &i16), i16)
	defer func() { fmt.Println("recovered:", recover()) }()
	binary.Read(bytes.NewReader([]byte{1, 2}), binary.BigEndian, &p)
}
