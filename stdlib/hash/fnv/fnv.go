// Package fnv: the Fowler–Noll–Vo non-cryptographic hashes.
package fnv

import (
	"hash"
	"math/bits"
)

type (
	sum32  uint32
	sum32a uint32
	sum64  uint64
	sum64a uint64
)

const (
	offset32 = 2166136261
	offset64 = 14695981039346656037
	prime32  = 16777619
	prime64  = 1099511628211
)

func New32() hash.Hash32 {
	var s sum32 = offset32
	return &s
}
func New32a() hash.Hash32 {
	var s sum32a = offset32
	return &s
}
func New64() hash.Hash64 {
	var s sum64 = offset64
	return &s
}
func New64a() hash.Hash64 {
	var s sum64a = offset64
	return &s
}

func (s *sum32) Reset()  { *s = offset32 }
func (s *sum32a) Reset() { *s = offset32 }
func (s *sum64) Reset()  { *s = offset64 }
func (s *sum64a) Reset() { *s = offset64 }

func (s *sum32) Sum32() uint32  { return uint32(*s) }
func (s *sum32a) Sum32() uint32 { return uint32(*s) }
func (s *sum64) Sum64() uint64  { return uint64(*s) }
func (s *sum64a) Sum64() uint64 { return uint64(*s) }

func (s *sum32) Write(data []byte) (int, error) {
	h := *s
	for _, c := range data {
		h *= prime32
		h ^= sum32(c)
	}
	*s = h
	return len(data), nil
}
func (s *sum32a) Write(data []byte) (int, error) {
	h := *s
	for _, c := range data {
		h ^= sum32a(c)
		h *= prime32
	}
	*s = h
	return len(data), nil
}
func (s *sum64) Write(data []byte) (int, error) {
	h := *s
	for _, c := range data {
		h *= prime64
		h ^= sum64(c)
	}
	*s = h
	return len(data), nil
}
func (s *sum64a) Write(data []byte) (int, error) {
	h := *s
	for _, c := range data {
		h ^= sum64a(c)
		h *= prime64
	}
	*s = h
	return len(data), nil
}

func (s *sum32) Size() int  { return 4 }
func (s *sum32a) Size() int { return 4 }
func (s *sum64) Size() int  { return 8 }
func (s *sum64a) Size() int { return 8 }

func (s *sum32) BlockSize() int  { return 1 }
func (s *sum32a) BlockSize() int { return 1 }
func (s *sum64) BlockSize() int  { return 1 }
func (s *sum64a) BlockSize() int { return 1 }

func be32(in []byte, v uint32) []byte {
	return append(in, byte(v>>24), byte(v>>16), byte(v>>8), byte(v))
}
func be64(in []byte, v uint64) []byte {
	return append(in, byte(v>>56), byte(v>>48), byte(v>>40), byte(v>>32), byte(v>>24), byte(v>>16), byte(v>>8), byte(v))
}

func (s *sum32) Sum(in []byte) []byte  { return be32(in, uint32(*s)) }
func (s *sum32a) Sum(in []byte) []byte { return be32(in, uint32(*s)) }
func (s *sum64) Sum(in []byte) []byte  { return be64(in, uint64(*s)) }
func (s *sum64a) Sum(in []byte) []byte { return be64(in, uint64(*s)) }

// The 128-bit forms keep the sum as {high, low} words; the prime is 2^88 + 0x13b.
type (
	sum128  [2]uint64
	sum128a [2]uint64
)

const (
	offset128Hi  = 0x6c62272e07bb0142
	offset128Lo  = 0x62b821756295c58d
	prime128Low  = 0x13b
	prime128High = 24 // the 2^88 term, as a shift of the low word into the high one
)

func New128() hash.Hash {
	s := sum128{offset128Hi, offset128Lo}
	return &s
}
func New128a() hash.Hash {
	s := sum128a{offset128Hi, offset128Lo}
	return &s
}

func mul128(hi, lo uint64) (uint64, uint64) {
	h, l := bits.Mul64(prime128Low, lo)
	return h + hi*prime128Low + lo<<prime128High, l
}

func (s *sum128) Write(data []byte) (int, error) {
	for _, c := range data {
		s[0], s[1] = mul128(s[0], s[1])
		s[1] ^= uint64(c)
	}
	return len(data), nil
}
func (s *sum128a) Write(data []byte) (int, error) {
	for _, c := range data {
		s[1] ^= uint64(c)
		s[0], s[1] = mul128(s[0], s[1])
	}
	return len(data), nil
}

func (s *sum128) Reset()          { *s = sum128{offset128Hi, offset128Lo} }
func (s *sum128a) Reset()         { *s = sum128a{offset128Hi, offset128Lo} }
func (s *sum128) Size() int       { return 16 }
func (s *sum128a) Size() int      { return 16 }
func (s *sum128) BlockSize() int  { return 1 }
func (s *sum128a) BlockSize() int { return 1 }

func (s *sum128) Sum(in []byte) []byte  { return be64(be64(in, s[0]), s[1]) }
func (s *sum128a) Sum(in []byte) []byte { return be64(be64(in, s[0]), s[1]) }
