package main

import (
	"bytes"
	"crypto/aes"
	"crypto/cipher"
	"encoding/hex"
	"fmt"
	"strings"
)

func main() {
	key, _ := hex.DecodeString("000102030405060708090a0b0c0d0e0f")
	_, err := aes.NewCipher(key[:5])
	fmt.Println(err)
	b, err := aes.NewCipher(key)
	fmt.Println(err, b.BlockSize())
	out := make([]byte, 16)
	b.Encrypt(out, []byte("0123456789abcdef"))
	fmt.Println(hex.EncodeToString(out))
	back := make([]byte, 16)
	b.Decrypt(back, out)
	fmt.Println(string(back))
	iv := bytes.Repeat([]byte{7}, 16)
	plain := []byte(strings.Repeat("block of text!!!", 3))
	ct := make([]byte, len(plain))
	cipher.NewCBCEncrypter(b, iv).CryptBlocks(ct, plain)
	fmt.Println(hex.EncodeToString(ct))
	pt := make([]byte, len(ct))
	cipher.NewCBCDecrypter(b, iv).CryptBlocks(pt, ct)
	fmt.Println(string(pt))
	modes := []struct {
		name string
		e, d cipher.Stream
	}{
		{"ctr", cipher.NewCTR(b, iv), cipher.NewCTR(b, iv)},
		{"ofb", cipher.NewOFB(b, iv), cipher.NewOFB(b, iv)},
		{"cfb", cipher.NewCFBEncrypter(b, iv), cipher.NewCFBDecrypter(b, iv)},
	}
	for _, m := range modes {
		name, e, d := m.name, m.e, m.d
		msg := []byte("stream ciphers take any length: 37!")
		c := make([]byte, len(msg))
		e.XORKeyStream(c[:10], msg[:10])
		e.XORKeyStream(c[10:], msg[10:])
		p := make([]byte, len(c))
		d.XORKeyStream(p, c)
		fmt.Println(name, hex.EncodeToString(c), string(p))
	}
	key32 := bytes.Repeat([]byte{0x42}, 32)
	b32, _ := aes.NewCipher(key32)
	g, err := cipher.NewGCM(b32)
	fmt.Println(err, g.NonceSize(), g.Overhead())
	nonce := make([]byte, 12)
	sealed := g.Seal([]byte("hdr:"), nonce, []byte("secret message"), []byte("aad"))
	fmt.Println(hex.EncodeToString(sealed))
	opened, err := g.Open(nil, nonce, sealed[4:], []byte("aad"))
	fmt.Println(string(opened), err)
	_, err = g.Open(nil, nonce, sealed[4:], []byte("bad"))
	fmt.Println(err)
	_, err = g.Open(nil, nonce, []byte("short"), nil)
	fmt.Println(err)
	g2, _ := cipher.NewGCMWithTagSize(b32, 12)
	fmt.Println(hex.EncodeToString(g2.Seal(nil, nonce, nil, nil)))
	_, err = cipher.NewGCMWithTagSize(b32, 8)
	fmt.Println(err)
	g3, _ := cipher.NewGCMWithNonceSize(b, 8)
	fmt.Println(hex.EncodeToString(g3.Seal(nil, nonce[:8], []byte("x"), nil)))
	var sw bytes.Buffer
	w := cipher.StreamWriter{S: cipher.NewCTR(b, iv), W: &sw}
	w.Write([]byte("via writer"))
	r := cipher.StreamReader{S: cipher.NewCTR(b, iv), R: &sw}
	buf := make([]byte, 32)
	n, _ := r.Read(buf)
	fmt.Println(string(buf[:n]))
	defer func() { fmt.Println("panic:", recover()) }()
	cipher.NewCBCEncrypter(b, iv).CryptBlocks(ct, plain[:5])
}
