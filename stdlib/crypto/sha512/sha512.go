// Package sha512: the SHA-384 and SHA-512 hashes and the truncated SHA-512/224 and /256.
package sha512

import (
	"crypto"
	"crypto/internal/digest"
	"hash"
)

const (
	Size      = 64
	Size224   = 28
	Size256   = 32
	Size384   = 48
	BlockSize = 128
)

func init() {
	crypto.RegisterHash(crypto.SHA384, New384)
	crypto.RegisterHash(crypto.SHA512, New)
	crypto.RegisterHash(crypto.SHA512_224, New512_224)
	crypto.RegisterHash(crypto.SHA512_256, New512_256)
}

func New() hash.Hash        { return digest.New(digest.SHA512, Size, BlockSize) }
func New384() hash.Hash     { return digest.New(digest.SHA384, Size384, BlockSize) }
func New512_224() hash.Hash { return digest.New(digest.SHA512_224, Size224, BlockSize) }
func New512_256() hash.Hash { return digest.New(digest.SHA512_256, Size256, BlockSize) }

func Sum512(data []byte) [Size]byte {
	var out [Size]byte
	copy(out[:], digest.Sum(digest.SHA512, data))
	return out
}

func Sum384(data []byte) [Size384]byte {
	var out [Size384]byte
	copy(out[:], digest.Sum(digest.SHA384, data))
	return out
}

func Sum512_224(data []byte) [Size224]byte {
	var out [Size224]byte
	copy(out[:], digest.Sum(digest.SHA512_224, data))
	return out
}

func Sum512_256(data []byte) [Size256]byte {
	var out [Size256]byte
	copy(out[:], digest.Sum(digest.SHA512_256, data))
	return out
}
