// Package digest: hash.Hash over the C library's message digests (OpenSSL).
package digest

import "hash"

const (
	MD5 = iota
	SHA1
	SHA224
	SHA256
	SHA384
	SHA512
	SHA512_224
	SHA512_256
)

type cell struct{}

func newCtx(kind int) *cell
func update(h *cell, p []byte)
func final(h *cell) []byte
func reset(h *cell)
func oneShot(kind int, p []byte) []byte

type Digest struct {
	h         *cell
	size      int
	blockSize int
}

func New(kind, size, blockSize int) hash.Hash { return &Digest{newCtx(kind), size, blockSize} }

func (d *Digest) Write(p []byte) (int, error) {
	update(d.h, p)
	return len(p), nil
}
func (d *Digest) WriteString(s string) (int, error) {
	update(d.h, []byte(s))
	return len(s), nil
}
func (d *Digest) Sum(b []byte) []byte { return append(b, final(d.h)...) }
func (d *Digest) Reset()              { reset(d.h) }
func (d *Digest) Size() int           { return d.size }
func (d *Digest) BlockSize() int      { return d.blockSize }

func Sum(kind int, data []byte) []byte { return oneShot(kind, data) }
