// Package sha256: the SHA-224 and SHA-256 hashes.
package sha256

import (
	"crypto"
	"crypto/internal/digest"
	"hash"
)

const Size = 32
const Size224 = 28
const BlockSize = 64

func init() {
	crypto.RegisterHash(crypto.SHA224, New224)
	crypto.RegisterHash(crypto.SHA256, New)
}

func New() hash.Hash    { return digest.New(digest.SHA256, Size, BlockSize) }
func New224() hash.Hash { return digest.New(digest.SHA224, Size224, BlockSize) }

func Sum256(data []byte) [Size]byte {
	var out [Size]byte
	copy(out[:], digest.Sum(digest.SHA256, data))
	return out
}

func Sum224(data []byte) [Size224]byte {
	var out [Size224]byte
	copy(out[:], digest.Sum(digest.SHA224, data))
	return out
}
