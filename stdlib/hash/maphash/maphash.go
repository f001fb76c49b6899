// Package maphash: seeded hash functions over byte sequences, as hash tables use them. Hashes
// differ between processes and seeds; within one they depend only on the bytes and the seed.
package maphash

import (
	"crypto/rand"
	"math/bits"
)

type Seed struct {
	s uint64
}

const bufSize = 128

// Bytes hashes b as a Hash with that seed would after writing b.
func Bytes(seed Seed, b []byte) uint64 {
	state := seed.s
	if state == 0 {
		panic("maphash: use of uninitialized Seed")
	}
	for len(b) > bufSize {
		state = rthash(b[:bufSize], state)
		b = b[bufSize:]
	}
	return rthash(b, state)
}

func String(seed Seed, s string) uint64 { return Bytes(seed, []byte(s)) }

// Hash hashes the bytes written to it in blocks of bufSize; the zero Hash takes a random seed
// on first use.
type Hash struct {
	_     [0]func() // not comparable
	seed  Seed
	state Seed // the hash of the flushed blocks
	buf   [bufSize]byte
	n     int
}

func (h *Hash) initSeed() {
	if h.seed.s == 0 {
		h.seed = MakeSeed()
		h.state = h.seed
	}
}

func (h *Hash) WriteByte(b byte) error {
	if h.n == len(h.buf) {
		h.flush()
	}
	h.buf[h.n] = b
	h.n++
	return nil
}

func (h *Hash) Write(b []byte) (int, error) {
	size := len(b)
	if h.n > 0 {
		k := copy(h.buf[h.n:], b)
		h.n += k
		if h.n < bufSize {
			return size, nil
		}
		b = b[k:]
		h.flush()
	}
	if len(b) > bufSize {
		h.initSeed()
		for len(b) > bufSize {
			h.state.s = rthash(b[:bufSize], h.state.s)
			b = b[bufSize:]
		}
	}
	h.n = copy(h.buf[:], b)
	return size, nil
}

func (h *Hash) WriteString(s string) (int, error) { return h.Write([]byte(s)) }

func (h *Hash) Seed() Seed {
	h.initSeed()
	return h.seed
}

func (h *Hash) SetSeed(seed Seed) {
	if seed.s == 0 {
		panic("maphash: use of uninitialized Seed")
	}
	h.seed = seed
	h.state = seed
	h.n = 0
}

func (h *Hash) Reset() {
	h.initSeed()
	h.state = h.seed
	h.n = 0
}

// flush hashes a full buffer into the state; more bytes follow it.
func (h *Hash) flush() {
	h.initSeed()
	h.state.s = rthash(h.buf[:h.n], h.state.s)
	h.n = 0
}

func (h *Hash) Sum64() uint64 {
	h.initSeed()
	return rthash(h.buf[:h.n], h.state.s)
}

func (h *Hash) Sum(b []byte) []byte {
	x := h.Sum64()
	return append(b, byte(x>>56), byte(x>>48), byte(x>>40), byte(x>>32), byte(x>>24), byte(x>>16), byte(x>>8), byte(x))
}

func (h *Hash) Size() int { return 8 }

func (h *Hash) BlockSize() int { return len(h.buf) }

func MakeSeed() Seed {
	var b [8]byte
	for {
		rand.Read(b[:])
		s := uint64(b[0]) | uint64(b[1])<<8 | uint64(b[2])<<16 | uint64(b[3])<<24 |
			uint64(b[4])<<32 | uint64(b[5])<<40 | uint64(b[6])<<48 | uint64(b[7])<<56
		if s != 0 {
			return Seed{s: s}
		}
	}
}

const (
	k0 = 0xa0761d6478bd642f
	k1 = 0xe7037ed1a0b428db
	k2 = 0x8ebc6af09c88c6e3
)

func mix(a, b uint64) uint64 {
	hi, lo := bits.Mul64(a, b)
	return hi ^ lo
}

func le64(b []byte) uint64 {
	return uint64(b[0]) | uint64(b[1])<<8 | uint64(b[2])<<16 | uint64(b[3])<<24 |
		uint64(b[4])<<32 | uint64(b[5])<<40 | uint64(b[6])<<48 | uint64(b[7])<<56
}

// rthash mixes b into seed 8 bytes at a time; no bytes leave the seed as it is.
func rthash(b []byte, seed uint64) uint64 {
	if len(b) == 0 {
		return seed
	}
	h := mix(seed^k0, uint64(len(b))^k1)
	for len(b) >= 8 {
		h = mix(h^le64(b), k1)
		b = b[8:]
	}
	if len(b) > 0 {
		var t [8]byte
		copy(t[:], b)
		h = mix(h^le64(t[:]), k2)
	}
	return mix(h^k0, k2)
}
