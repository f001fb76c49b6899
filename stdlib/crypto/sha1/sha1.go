// Package sha1: the SHA-1 hash.
package sha1

import (
	"crypto"
	"crypto/internal/digest"
	"hash"
)

const Size = 20
const BlockSize = 64

func init() {
	crypto.RegisterHash(crypto.SHA1, New)
}

func New() hash.Hash { return digest.New(digest.SHA1, Size, BlockSize) }

func Sum(data []byte) [Size]byte {
	var out [Size]byte
	copy(out[:], digest.Sum(digest.SHA1, data))
	return out
}
