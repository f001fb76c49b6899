// Package aes: the AES block cipher (OpenSSL), with GCM for crypto/cipher.
package aes

import (
	"crypto/cipher"
	"errors"
	"strconv"
)

const BlockSize = 16

type KeySizeError int

func (k KeySizeError) Error() string { return "crypto/aes: invalid key size " + strconv.Itoa(int(k)) }

type cell struct{}

func newKey(key []byte) *cell
func encryptBlock(h *cell, dst, src []byte)
func decryptBlock(h *cell, dst, src []byte)
func gcmSeal(key, nonce, plaintext, aad []byte, tagSize int) []byte
func gcmOpen(key, nonce, sealed, aad []byte, tagSize int) ([]byte, bool)

type aesCipher struct {
	h   *cell
	key []byte
}

// NewCipher creates a cipher.Block for a 16, 24 or 32 byte key.
func NewCipher(key []byte) (cipher.Block, error) {
	switch len(key) {
	case 16, 24, 32:
	default:
		return nil, KeySizeError(len(key))
	}
	k := append([]byte(nil), key...)
	return &aesCipher{newKey(k), k}, nil
}

func (c *aesCipher) BlockSize() int { return BlockSize }

func (c *aesCipher) Encrypt(dst, src []byte) {
	if len(src) < BlockSize {
		panic("crypto/aes: input not full block")
	}
	if len(dst) < BlockSize {
		panic("crypto/aes: output not full block")
	}
	encryptBlock(c.h, dst, src)
}

func (c *aesCipher) Decrypt(dst, src []byte) {
	if len(src) < BlockSize {
		panic("crypto/aes: input not full block")
	}
	if len(dst) < BlockSize {
		panic("crypto/aes: output not full block")
	}
	decryptBlock(c.h, dst, src)
}

// NewGCM is what cipher.NewGCM and its variants use for AES blocks.
func (c *aesCipher) NewGCM(nonceSize, tagSize int) (cipher.AEAD, error) {
	return &gcm{c.key, nonceSize, tagSize}, nil
}

type gcm struct {
	key       []byte
	nonceSize int
	tagSize   int
}

var errOpen = errors.New("cipher: message authentication failed")

func (g *gcm) NonceSize() int { return g.nonceSize }
func (g *gcm) Overhead() int  { return g.tagSize }

func (g *gcm) Seal(dst, nonce, plaintext, additionalData []byte) []byte {
	if len(nonce) != g.nonceSize {
		panic("crypto/cipher: incorrect nonce length given to GCM")
	}
	return append(dst, gcmSeal(g.key, nonce, plaintext, additionalData, g.tagSize)...)
}

func (g *gcm) Open(dst, nonce, ciphertext, additionalData []byte) ([]byte, error) {
	if len(nonce) != g.nonceSize {
		panic("crypto/cipher: incorrect nonce length given to GCM")
	}
	if len(ciphertext) < g.tagSize {
		return nil, errOpen
	}
	out, ok := gcmOpen(g.key, nonce, ciphertext, additionalData, g.tagSize)
	if !ok {
		return nil, errOpen
	}
	return append(dst, out...), nil
}
