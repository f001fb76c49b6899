// Package hmac: keyed-hash message authentication codes over any hash.Hash.
package hmac

import "hash"

type hmacHash struct {
	opad, ipad []byte
	outer      hash.Hash
	inner      hash.Hash
}

// New returns an HMAC hash using h and key; keys longer than the block size are hashed first.
func New(h func() hash.Hash, key []byte) hash.Hash {
	m := &hmacHash{outer: h(), inner: h()}
	bs := m.inner.BlockSize()
	m.ipad = make([]byte, bs)
	m.opad = make([]byte, bs)
	if len(key) > bs {
		m.outer.Write(key)
		key = m.outer.Sum(nil)
	}
	copy(m.ipad, key)
	copy(m.opad, key)
	for i := range m.ipad {
		m.ipad[i] ^= 0x36
		m.opad[i] ^= 0x5c
	}
	m.inner.Write(m.ipad)
	return m
}

func (h *hmacHash) Sum(in []byte) []byte {
	n := len(in)
	in = h.inner.Sum(in)
	h.outer.Reset()
	h.outer.Write(h.opad)
	h.outer.Write(in[n:])
	return h.outer.Sum(in[:n])
}

func (h *hmacHash) Write(p []byte) (int, error) { return h.inner.Write(p) }
func (h *hmacHash) Size() int                   { return h.outer.Size() }
func (h *hmacHash) BlockSize() int              { return h.inner.BlockSize() }

func (h *hmacHash) Reset() {
	h.inner.Reset()
	h.inner.Write(h.ipad)
}

// Equal compares two MACs without leaking timing information.
func Equal(mac1, mac2 []byte) bool {
	if len(mac1) != len(mac2) {
		return false
	}
	var v byte
	for i := range mac1 {
		v |= mac1[i] ^ mac2[i]
	}
	return v == 0
}
