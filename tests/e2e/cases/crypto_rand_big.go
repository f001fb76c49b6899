// crypto/rand's Int and Prime: values from a fixed byte stream, bounds, bit lengths and errors.
package main

import (
	"bytes"
	"crypto/rand"
	"errors"
	"fmt"
	"io"
	"math/big"
)

// counter yields 0, 7, 14, ... (mod 256) forever.
type counter struct{ n byte }

func (c *counter) Read(b []byte) (int, error) {
	for i := range b {
		b[i] = c.n
		c.n += 7
	}
	return len(b), nil
}

type failing struct{}

func (failing) Read([]byte) (int, error) { return 0, errors.New("no entropy") }

func main() {
	c := &counter{}
	for _, m := range []int64{1, 2, 3, 10, 255, 256, 257, 1000, 1 << 40} {
		n, err := rand.Int(c, big.NewInt(m))
		fmt.Println("Int", m, n, err)
	}
	huge, _ := new(big.Int).SetString("1000000000000000000000000000000000000000", 10)
	n, err := rand.Int(c, huge)
	fmt.Println("Int huge", n, err)
	_, err = rand.Int(failing{}, big.NewInt(100))
	fmt.Println(err)
	_, err = rand.Int(bytes.NewReader([]byte{1}), big.NewInt(100000))
	fmt.Println(err == io.ErrUnexpectedEOF)

	for i := 0; i < 50; i++ {
		n, err := rand.Int(rand.Reader, big.NewInt(6))
		if err != nil || n.Sign() < 0 || n.Cmp(big.NewInt(6)) >= 0 {
			fmt.Println("bad", n, err)
		}
	}
	for _, bits := range []int{2, 3, 8, 9, 16, 64, 129, 512} {
		p, err := rand.Prime(rand.Reader, bits)
		fmt.Println("Prime", bits, p.BitLen(), p.ProbablyPrime(20), err)
	}
	_, err = rand.Prime(rand.Reader, 1)
	fmt.Println(err)
	_, err = rand.Prime(failing{}, 64)
	fmt.Println(err)
}
