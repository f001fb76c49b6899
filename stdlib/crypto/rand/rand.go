// Package rand: a cryptographically secure random source (the kernel's).
package rand

import (
	"io"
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
