// Package md5: the MD5 hash.
package md5

import (
	"crypto"
	"crypto/internal/digest"
	"hash"
)

const Size = 16
const BlockSize = 64

func init() {
	crypto.RegisterHash(crypto.MD5, New)
}

func New() hash.Hash { return digest.New(digest.MD5, Size, BlockSize) }

func Sum(data []byte) [Size]byte {
	var out [Size]byte
	copy(out[:], digest.Sum(digest.MD5, data))
	return out
}
