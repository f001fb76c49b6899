// Package cipher: block cipher modes (CBC, CTR, CFB, OFB, GCM) over any Block.
package cipher

import (
	"errors"
	"io"
)

type Block interface {
	BlockSize() int
	Encrypt(dst, src []byte)
	Decrypt(dst, src []byte)
}

type Stream interface {
	XORKeyStream(dst, src []byte)
}

type BlockMode interface {
	BlockSize() int
	CryptBlocks(dst, src []byte)
}

type AEAD interface {
	NonceSize() int
	Overhead() int
	Seal(dst, nonce, plaintext, additionalData []byte) []byte
	Open(dst, nonce, ciphertext, additionalData []byte) ([]byte, error)
}

func xorBytes(dst, a, b []byte) int {
	n := len(a)
	if len(b) < n {
		n = len(b)
	}
	for i := 0; i < n; i++ {
		dst[i] = a[i] ^ b[i]
	}
	return n
}

func dup(p []byte) []byte { return append([]byte(nil), p...) }

type cbc struct {
	b   Block
	iv  []byte
	tmp []byte
	enc bool
}

func newCBC(b Block, iv []byte, enc bool, who string) *cbc {
	if len(iv) != b.BlockSize() {
		panic("cipher." + who + ": IV length must equal block size")
	}
	return &cbc{b, dup(iv), make([]byte, b.BlockSize()), enc}
}

func NewCBCEncrypter(b Block, iv []byte) BlockMode { return newCBC(b, iv, true, "NewCBCEncrypter") }
func NewCBCDecrypter(b Block, iv []byte) BlockMode { return newCBC(b, iv, false, "NewCBCDecrypter") }

func (x *cbc) BlockSize() int { return len(x.iv) }

func (x *cbc) SetIV(iv []byte) {
	if len(iv) != len(x.iv) {
		panic("cipher: incorrect length IV")
	}
	copy(x.iv, iv)
}

func (x *cbc) CryptBlocks(dst, src []byte) {
	bs := len(x.iv)
	if len(src)%bs != 0 {
		panic("crypto/cipher: input not full blocks")
	}
	if len(dst) < len(src) {
		panic("crypto/cipher: output smaller than input")
	}
	for i := 0; i < len(src); i += bs {
		if x.enc {
			xorBytes(x.tmp, src[i:i+bs], x.iv)
			x.b.Encrypt(dst[i:i+bs], x.tmp)
			copy(x.iv, dst[i:i+bs])
		} else {
			copy(x.tmp, src[i:i+bs])
			x.b.Decrypt(dst[i:i+bs], src[i:i+bs])
			xorBytes(dst[i:i+bs], dst[i:i+bs], x.iv)
			copy(x.iv, x.tmp)
		}
	}
}

type ctr struct {
	b       Block
	counter []byte
	out     []byte
	used    int
}

func NewCTR(block Block, iv []byte) Stream {
	if len(iv) != block.BlockSize() {
		panic("cipher.NewCTR: IV length must equal block size")
	}
	return &ctr{block, dup(iv), make([]byte, block.BlockSize()), block.BlockSize()}
}

func (x *ctr) XORKeyStream(dst, src []byte) {
	if len(dst) < len(src) {
		panic("crypto/cipher: output smaller than input")
	}
	for i := range src {
		if x.used == len(x.out) {
			x.b.Encrypt(x.out, x.counter)
			x.used = 0
			for j := len(x.counter) - 1; j >= 0; j-- {
				x.counter[j]++
				if x.counter[j] != 0 {
					break
				}
			}
		}
		dst[i] = src[i] ^ x.out[x.used]
		x.used++
	}
}

type ofb struct {
	b    Block
	out  []byte
	used int
}

func NewOFB(b Block, iv []byte) Stream {
	if len(iv) != b.BlockSize() {
		panic("cipher.NewOFB: IV length must equal block size")
	}
	return &ofb{b, dup(iv), b.BlockSize()}
}

func (x *ofb) XORKeyStream(dst, src []byte) {
	if len(dst) < len(src) {
		panic("crypto/cipher: output smaller than input")
	}
	for i := range src {
		if x.used == len(x.out) {
			x.b.Encrypt(x.out, x.out)
			x.used = 0
		}
		dst[i] = src[i] ^ x.out[x.used]
		x.used++
	}
}

type cfb struct {
	b       Block
	next    []byte
	out     []byte
	used    int
	decrypt bool
}

func newCFB(b Block, iv []byte, decrypt bool, who string) Stream {
	if len(iv) != b.BlockSize() {
		panic("cipher." + who + ": IV not equal to block size")
	}
	return &cfb{b, dup(iv), make([]byte, b.BlockSize()), b.BlockSize(), decrypt}
}

func NewCFBEncrypter(b Block, iv []byte) Stream { return newCFB(b, iv, false, "NewCFBEncrypter") }
func NewCFBDecrypter(b Block, iv []byte) Stream { return newCFB(b, iv, true, "NewCFBDecrypter") }

func (x *cfb) XORKeyStream(dst, src []byte) {
	if len(dst) < len(src) {
		panic("crypto/cipher: output smaller than input")
	}
	for i := range src {
		if x.used == len(x.out) {
			x.b.Encrypt(x.out, x.next)
			x.used = 0
		}
		c := src[i]
		d := c ^ x.out[x.used]
		if x.decrypt {
			x.next[x.used] = c
		} else {
			x.next[x.used] = d
		}
		dst[i] = d
		x.used++
	}
}

type StreamReader struct {
	S Stream
	R io.Reader
}

func (r StreamReader) Read(dst []byte) (n int, err error) {
	n, err = r.R.Read(dst)
	r.S.XORKeyStream(dst[:n], dst[:n])
	return
}

type StreamWriter struct {
	S   Stream
	W   io.Writer
	Err error
}

func (w StreamWriter) Write(src []byte) (n int, err error) {
	c := make([]byte, len(src))
	w.S.XORKeyStream(c, src)
	n, err = w.W.Write(c)
	if n != len(src) && err == nil {
		err = io.ErrShortWrite
	}
	return
}

func (w StreamWriter) Close() error {
	if c, ok := w.W.(io.Closer); ok {
		return c.Close()
	}
	return nil
}

const (
	gcmBlockSize         = 16
	gcmStandardNonceSize = 12
	gcmTagSize           = 16
	gcmMinimumTagSize    = 12
)

// gcmAble is implemented by blocks that provide their own GCM (AES).
type gcmAble interface {
	NewGCM(nonceSize, tagSize int) (AEAD, error)
}

func NewGCM(cipher Block) (AEAD, error) {
	return newGCM(cipher, gcmStandardNonceSize, gcmTagSize)
}

func NewGCMWithNonceSize(cipher Block, size int) (AEAD, error) {
	return newGCM(cipher, size, gcmTagSize)
}

func NewGCMWithTagSize(cipher Block, tagSize int) (AEAD, error) {
	return newGCM(cipher, gcmStandardNonceSize, tagSize)
}

func newGCM(cipher Block, nonceSize, tagSize int) (AEAD, error) {
	if tagSize < gcmMinimumTagSize || tagSize > gcmBlockSize {
		return nil, errors.New("cipher: incorrect tag size given to GCM")
	}
	if nonceSize <= 0 {
		return nil, errors.New("cipher: the nonce can't have zero length, or the security of the key will be immediately compromised")
	}
	if c, ok := cipher.(gcmAble); ok {
		return c.NewGCM(nonceSize, tagSize)
	}
	if cipher.BlockSize() != gcmBlockSize {
		return nil, errors.New("cipher: NewGCM requires 128-bit block cipher")
	}
	return nil, errors.New("cipher: GCM is available for AES blocks only")
}
