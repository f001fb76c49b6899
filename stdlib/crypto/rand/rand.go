// Package rand: a cryptographically secure random source (the kernel's).
package rand

import (
	"errors"
	"io"
	"math/big"
	"os"
)

type devReader struct {
	f *os.File
}

func (r *devReader) Read(b []byte) (int, error) {
	if r.f == nil {
		f, err := os.Open("/dev/urandom")
		if err != nil {
			return 0, err
		}
		r.f = f
	}
	return io.ReadFull(r.f, b)
}

// Reader is a global, shared instance of a secure random generator.
var Reader io.Reader = &devReader{}

func Read(b []byte) (n int, err error) { return io.ReadFull(Reader, b) }

// Int returns a uniform random value in [0, max); it panics if max <= 0.
func Int(rand io.Reader, max *big.Int) (n *big.Int, err error) {
	if max.Sign() <= 0 {
		panic("crypto/rand: argument to Int is <= 0")
	}
	n = new(big.Int).Sub(max, big.NewInt(1))
	bitLen := n.BitLen()
	if bitLen == 0 {
		return n, nil
	}
	top := uint(bitLen % 8) // bits used in the first byte
	if top == 0 {
		top = 8
	}
	buf := make([]byte, (bitLen+7)/8)
	for {
		if _, err = io.ReadFull(rand, buf); err != nil {
			return nil, err
		}
		buf[0] &= uint8(int(1<<top) - 1)
		n.SetBytes(buf)
		if n.Cmp(max) < 0 {
			return n, nil
		}
	}
}

var closed = make(chan struct{})

func init() { close(closed) }

// maybeReadByte reads one byte from r half of the time, so that callers do not come to rely on
// the exact bytes a function takes from its reader.
func maybeReadByte(r io.Reader) {
	select {
	case <-closed:
		return
	case <-closed:
		var b [1]byte
		r.Read(b[:])
	}
}

// Prime returns a number of the given bit length that is prime with high probability.
func Prime(rand io.Reader, bits int) (*big.Int, error) {
	if bits < 2 {
		return nil, errors.New("crypto/rand: prime size must be at least 2-bit")
	}
	maybeReadByte(rand)
	top := uint(bits % 8)
	if top == 0 {
		top = 8
	}
	buf := make([]byte, (bits+7)/8)
	p := new(big.Int)
	for {
		if _, err := io.ReadFull(rand, buf); err != nil {
			return nil, err
		}
		buf[0] &= uint8(int(1<<top) - 1)
		// The two top bits set: the product of two such primes has twice the bits.
		if top >= 2 {
			buf[0] |= 3 << (top - 2)
		} else {
			buf[0] |= 1
			if len(buf) > 1 {
				buf[1] |= 0x80
			}
		}
		buf[len(buf)-1] |= 1
		p.SetBytes(buf)
		if p.ProbablyPrime(20) {
			return p, nil
		}
	}
}
