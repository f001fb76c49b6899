package main

import (
	"crypto"
	_ "crypto/md5"
	_ "crypto/sha256"
	_ "crypto/sha512"
	"fmt"
	"hash/maphash"
	"strings"
)

func try(f func()) {
	defer func() { fmt.Println("panic:", recover()) }()
	f()
}

func main() {
	for _, h := range []crypto.Hash{crypto.MD5, crypto.SHA1, crypto.SHA256, crypto.SHA512_256, crypto.BLAKE2b_512, 0, 99} {
		fmt.Print(h, " ", h.Available(), " ", h.HashFunc() == h, "; ")
		if h.Available() {
			x := h.New()
			x.Write([]byte("abc"))
			fmt.Printf("%d %x\n", h.Size(), x.Sum(nil))
		} else {
			fmt.Println()
		}
	}
	try(func() { crypto.SHA1.New() })
	try(func() { crypto.Hash(0).Size() })
	try(func() { crypto.RegisterHash(crypto.Hash(40), nil) })

	seed := maphash.MakeSeed()
	long := strings.Repeat("0123456789abcdef", 40)
	var h maphash.Hash
	h.SetSeed(seed)
	for i := 0; i < len(long); i += 7 {
		end := i + 7
		if end > len(long) {
			end = len(long)
		}
		h.WriteString(long[i:end])
	}
	a := h.Sum64()
	h.Reset()
	h.Write([]byte(long))
	var h2 maphash.Hash
	h2.SetSeed(seed)
	for i := 0; i < len(long); i++ {
		h2.WriteByte(long[i])
	}
	fmt.Println(a == h.Sum64(), a == h2.Sum64(), a == maphash.String(seed, long), a == maphash.Bytes(seed, []byte(long)))
	other := maphash.MakeSeed()
	fmt.Println(maphash.String(other, long) != a, maphash.String(seed, long[1:]) != a, h.Size(), h.BlockSize(), len(h.Sum(nil)))
	var z maphash.Hash
	z.WriteString("x")
	fmt.Println(z.Seed() != maphash.Seed{}, z.Sum64() == maphash.String(z.Seed(), "x"))
	try(func() { maphash.String(maphash.Seed{}, "x") })
	try(func() { h.SetSeed(maphash.Seed{}) })
}
