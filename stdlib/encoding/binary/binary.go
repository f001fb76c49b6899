// Package binary: byte orders, varints and fixed-size values to and from bytes.
package binary

import (
	"errors"
	"fmt"
	"io"
	"math"
)

type ByteOrder interface {
	Uint16([]byte) uint16
	Uint32([]byte) uint32
	Uint64([]byte) uint64
	PutUint16([]byte, uint16)
	PutUint32([]byte, uint32)
	PutUint64([]byte, uint64)
	String() string
}

type AppendByteOrder interface {
	AppendUint16([]byte, uint16) []byte
	AppendUint32([]byte, uint32) []byte
	AppendUint64([]byte, uint64) []byte
	String() string
}

type littleEndian struct{}
type bigEndian struct{}

var LittleEndian littleEndian
var BigEndian bigEndian

func (littleEndian) Uint16(b []byte) uint16 {
	_ = b[1]
	return uint16(b[0]) | uint16(b[1])<<8
}

func (littleEndian) PutUint16(b []byte, v uint16) {
	_ = b[1]
	b[0], b[1] = byte(v), byte(v>>8)
}

func (littleEndian) AppendUint16(b []byte, v uint16) []byte { return append(b, byte(v), byte(v>>8)) }

func (littleEndian) Uint32(b []byte) uint32 {
	_ = b[3]
	return uint32(b[0]) | uint32(b[1])<<8 | uint32(b[2])<<16 | uint32(b[3])<<24
}

func (littleEndian) PutUint32(b []byte, v uint32) {
	_ = b[3]
	for i := 0; i < 4; i++ {
		b[i] = byte(v >> (8 * i))
	}
}

func (littleEndian) AppendUint32(b []byte, v uint32) []byte {
	return append(b, byte(v), byte(v>>8), byte(v>>16), byte(v>>24))
}

func (littleEndian) Uint64(b []byte) uint64 {
	_ = b[7]
	var v uint64
	for i := 7; i >= 0; i-- {
		v = v<<8 | uint64(b[i])
	}
	return v
}

func (littleEndian) PutUint64(b []byte, v uint64) {
	_ = b[7]
	for i := 0; i < 8; i++ {
		b[i] = byte(v >> (8 * i))
	}
}

func (littleEndian) AppendUint64(b []byte, v uint64) []byte {
	for i := 0; i < 8; i++ {
		b = append(b, byte(v>>(8*i)))
	}
	return b
}

func (littleEndian) String() string   { return "LittleEndian" }
func (littleEndian) GoString() string { return "binary.LittleEndian" }

func (bigEndian) Uint16(b []byte) uint16 {
	_ = b[1]
	return uint16(b[1]) | uint16(b[0])<<8
}

func (bigEndian) PutUint16(b []byte, v uint16) {
	_ = b[1]
	b[0], b[1] = byte(v>>8), byte(v)
}

func (bigEndian) AppendUint16(b []byte, v uint16) []byte { return append(b, byte(v>>8), byte(v)) }

func (bigEndian) Uint32(b []byte) uint32 {
	_ = b[3]
	return uint32(b[3]) | uint32(b[2])<<8 | uint32(b[1])<<16 | uint32(b[0])<<24
}

func (bigEndian) PutUint32(b []byte, v uint32) {
	_ = b[3]
	for i := 0; i < 4; i++ {
		b[i] = byte(v >> (24 - 8*i))
	}
}

func (bigEndian) AppendUint32(b []byte, v uint32) []byte {
	return append(b, byte(v>>24), byte(v>>16), byte(v>>8), byte(v))
}

func (bigEndian) Uint64(b []byte) uint64 {
	_ = b[7]
	var v uint64
	for i := 0; i < 8; i++ {
		v = v<<8 | uint64(b[i])
	}
	return v
}

func (bigEndian) PutUint64(b []byte, v uint64) {
	_ = b[7]
	for i := 0; i < 8; i++ {
		b[i] = byte(v >> (56 - 8*i))
	}
}

func (bigEndian) AppendUint64(b []byte, v uint64) []byte {
	for i := 0; i < 8; i++ {
		b = append(b, byte(v>>(56-8*i)))
	}
	return b
}

func (bigEndian) String() string   { return "BigEndian" }
func (bigEndian) GoString() string { return "binary.BigEndian" }

const (
	MaxVarintLen16 = 3
	MaxVarintLen32 = 5
	MaxVarintLen64 = 10
)

var errOverflow = errors.New("binary: varint overflows a 64-bit integer")

func AppendUvarint(buf []byte, x uint64) []byte {
	for x >= 0x80 {
		buf = append(buf, byte(x)|0x80)
		x >>= 7
	}
	return append(buf, byte(x))
}

func PutUvarint(buf []byte, x uint64) int {
	i := 0
	for x >= 0x80 {
		buf[i] = byte(x) | 0x80
		x >>= 7
		i++
	}
	buf[i] = byte(x)
	return i + 1
}

// Uvarint decodes a uint64 from buf: n > 0 bytes read, 0 if buf is too small, -n on overflow.
func Uvarint(buf []byte) (uint64, int) {
	var x uint64
	var s uint
	for i, b := range buf {
		if i == MaxVarintLen64 {
			return 0, -(i + 1)
		}
		if b < 0x80 {
			if i == MaxVarintLen64-1 && b > 1 {
				return 0, -(i + 1)
			}
			return x | uint64(b)<<s, i + 1
		}
		x |= uint64(b&0x7f) << s
		s += 7
	}
	return 0, 0
}

func zigzag(x int64) uint64 {
	ux := uint64(x) << 1
	if x < 0 {
		ux = ^ux
	}
	return ux
}

func unzigzag(ux uint64) int64 {
	x := int64(ux >> 1)
	if ux&1 != 0 {
		x = ^x
	}
	return x
}

func AppendVarint(buf []byte, x int64) []byte { return AppendUvarint(buf, zigzag(x)) }
func PutVarint(buf []byte, x int64) int       { return PutUvarint(buf, zigzag(x)) }

func Varint(buf []byte) (int64, int) {
	ux, n := Uvarint(buf)
	return unzigzag(ux), n
}

func ReadUvarint(r io.ByteReader) (uint64, error) {
	var x uint64
	var s uint
	for i := 0; i < MaxVarintLen64; i++ {
		b, err := r.ReadByte()
		if err != nil {
			return x, err
		}
		if b < 0x80 {
			if i == MaxVarintLen64-1 && b > 1 {
				return x, errOverflow
			}
			return x | uint64(b)<<s, nil
		}
		x |= uint64(b&0x7f) << s
		s += 7
	}
	return x, errOverflow
}

func ReadVarint(r io.ByteReader) (int64, error) {
	ux, err := ReadUvarint(r)
	return unzigzag(ux), err
}

func typeName(v interface{}) string { return fmt.Sprintf("%T", v) }

// Size returns how many bytes Write would generate to encode v, or -1.
func Size(v interface{}) int {
	_, n := encoded(v, LittleEndian)
	return n
}

// encoded returns v's encoding in order, or -1 as the size for an unsupported type.
func encoded(data interface{}, order ByteOrder) ([]byte, int) {
	var b []byte
	put := func(n int, x uint64) {
		switch n {
		case 1:
			b = append(b, byte(x))
		case 2:
			b = append(b, 0, 0)
			order.PutUint16(b[len(b)-2:], uint16(x))
		case 4:
			b = append(b, 0, 0, 0, 0)
			order.PutUint32(b[len(b)-4:], uint32(x))
		case 8:
			b = append(b, 0, 0, 0, 0, 0, 0, 0, 0)
			order.PutUint64(b[len(b)-8:], x)
		}
	}
	boolv := func(v bool) uint64 {
		if v {
			return 1
		}
		return 0
	}
	switch v := data.(type) {
	case bool:
		put(1, boolv(v))
	case *bool:
		put(1, boolv(*v))
	case []bool:
		for _, x := range v {
			put(1, boolv(x))
		}
	case int8:
		put(1, uint64(v))
	case *int8:
		put(1, uint64(*v))
	case []int8:
		for _, x := range v {
			put(1, uint64(x))
		}
	case uint8:
		put(1, uint64(v))
	case *uint8:
		put(1, uint64(*v))
	case []uint8:
		b = append(b, v...)
	case int16:
		put(2, uint64(v))
	case *int16:
		put(2, uint64(*v))
	case []int16:
		for _, x := range v {
			put(2, uint64(x))
		}
	case uint16:
		put(2, uint64(v))
	case *uint16:
		put(2, uint64(*v))
	case []uint16:
		for _, x := range v {
			put(2, uint64(x))
		}
	case int32:
		put(4, uint64(v))
	case *int32:
		put(4, uint64(*v))
	case []int32:
		for _, x := range v {
			put(4, uint64(x))
		}
	case uint32:
		put(4, uint64(v))
	case *uint32:
		put(4, uint64(*v))
	case []uint32:
		for _, x := range v {
			put(4, uint64(x))
		}
	case int64:
		put(8, uint64(v))
	case *int64:
		put(8, uint64(*v))
	case []int64:
		for _, x := range v {
			put(8, uint64(x))
		}
	case uint64:
		put(8, v)
	case *uint64:
		put(8, *v)
	case []uint64:
		for _, x := range v {
			put(8, x)
		}
	case float32:
		put(4, uint64(math.Float32bits(v)))
	case *float32:
		put(4, uint64(math.Float32bits(*v)))
	case []float32:
		for _, x := range v {
			put(4, uint64(math.Float32bits(x)))
		}
	case float64:
		put(8, math.Float64bits(v))
	case *float64:
		put(8, math.Float64bits(*v))
	case []float64:
		for _, x := range v {
			put(8, math.Float64bits(x))
		}
	default:
		return nil, -1
	}
	return b, len(b)
}

// Write writes the binary representation of data into w.
func Write(w io.Writer, order ByteOrder, data interface{}) error {
	b, n := encoded(data, order)
	if n < 0 {
		return errors.New("binary.Write: invalid type " + typeName(data))
	}
	_, err := w.Write(b)
	return err
}

// Read reads structured binary data from r into data, a pointer or slice of fixed-size values.
func Read(r io.Reader, order ByteOrder, data interface{}) error {
	n := Size(data)
	if n < 0 {
		return errors.New("binary.Read: invalid type " + typeName(data))
	}
	b := make([]byte, n)
	if _, err := io.ReadFull(r, b); err != nil {
		return err
	}
	switch v := data.(type) {
	case *bool:
		*v = b[0] != 0
	case *int8:
		*v = int8(b[0])
	case *uint8:
		*v = b[0]
	case *int16:
		*v = int16(order.Uint16(b))
	case *uint16:
		*v = order.Uint16(b)
	case *int32:
		*v = int32(order.Uint32(b))
	case *uint32:
		*v = order.Uint32(b)
	case *int64:
		*v = int64(order.Uint64(b))
	case *uint64:
		*v = order.Uint64(b)
	case *float32:
		*v = math.Float32frombits(order.Uint32(b))
	case *float64:
		*v = math.Float64frombits(order.Uint64(b))
	case []bool:
		for i, x := range b {
			v[i] = x != 0
		}
	case []int8:
		for i, x := range b {
			v[i] = int8(x)
		}
	case []uint8:
		copy(v, b)
	case []int16:
		for i := range v {
			v[i] = int16(order.Uint16(b[2*i:]))
		}
	case []uint16:
		for i := range v {
			v[i] = order.Uint16(b[2*i:])
		}
	case []int32:
		for i := range v {
			v[i] = int32(order.Uint32(b[4*i:]))
		}
	case []uint32:
		for i := range v {
			v[i] = order.Uint32(b[4*i:])
		}
	case []int64:
		for i := range v {
			v[i] = int64(order.Uint64(b[8*i:]))
		}
	case []uint64:
		for i := range v {
			v[i] = order.Uint64(b[8*i:])
		}
	case []float32:
		for i := range v {
			v[i] = math.Float32frombits(order.Uint32(b[4*i:]))
		}
	case []float64:
		for i := range v {
			v[i] = math.Float64frombits(order.Uint64(b[8*i:]))
		}
	default:
		return errors.New("binary.Read: invalid type " + typeName(data))
	}
	return nil
}
