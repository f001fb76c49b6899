// math/big and crypto/rand panics, each recovered: division by zero, bad bit indexes, bases and
// arguments, NaN results.
package main

import (
	"crypto/rand"
	"fmt"
	"math"
	"math/big"
)

func try(name string, f func()) {
	defer func() {
		r := recover()
		_, isErr := r.(error)
		fmt.Printf("%s: %v (%T, error %v)\n", name, r, r, isErr)
	}()
	f()
}

func main() {
	zero, one := big.NewInt(0), big.NewInt(1)
	try("Quo", func() { new(big.Int).Quo(one, zero) })
	try("Rem", func() { new(big.Int).Rem(zero, zero) })
	try("QuoRem", func() { new(big.Int).QuoRem(one, zero, new(big.Int)) })
	try("Div", func() { new(big.Int).Div(one, zero) })
	try("Mod", func() { new(big.Int).Mod(one, zero) })
	try("DivMod", func() { new(big.Int).DivMod(one, zero, new(big.Int)) })
	try("ModInverse", func() { new(big.Int).ModInverse(big.NewInt(-3), zero) })
	try("Bit", func() { one.Bit(-1) })
	try("SetBit index", func() { new(big.Int).SetBit(one, -1, 1) })
	try("SetBit value", func() { new(big.Int).SetBit(one, 1, 2) })
	try("Sqrt", func() { new(big.Int).Sqrt(big.NewInt(-4)) })
	try("Text", func() { one.Text(1) })
	try("Text63", func() { one.Text(63) })
	try("SetString base", func() { new(big.Int).SetString("1", 1) })
	try("Jacobi", func() { big.Jacobi(one, big.NewInt(4)) })
	try("ModSqrt", func() { new(big.Int).ModSqrt(one, big.NewInt(10)) })
	try("ProbablyPrime", func() { one.ProbablyPrime(-1) })
	try("FillBytes", func() { big.NewInt(65536).FillBytes(make([]byte, 2)) })
	try("nil Add", func() { new(big.Int).Add(nil, one) })
	try("NewRat", func() { big.NewRat(1, 0) })
	try("SetFrac", func() { new(big.Rat).SetFrac(one, zero) })
	try("Rat Quo", func() { new(big.Rat).Quo(big.NewRat(1, 2), new(big.Rat)) })
	try("Rat Inv", func() { new(big.Rat).Inv(new(big.Rat)) })
	inf, ninf := big.NewFloat(math.Inf(1)), big.NewFloat(math.Inf(-1))
	try("NewFloat", func() { big.NewFloat(math.NaN()) })
	try("SetFloat64", func() { new(big.Float).SetFloat64(math.NaN()) })
	try("Float Add", func() { new(big.Float).Add(inf, ninf) })
	try("Float Sub", func() { new(big.Float).Sub(inf, inf) })
	try("Float Mul", func() { new(big.Float).Mul(inf, new(big.Float)) })
	try("Float Quo", func() { new(big.Float).Quo(new(big.Float), new(big.Float)) })
	try("Float Quo inf", func() { new(big.Float).Quo(inf, ninf) })
	try("Float Sqrt", func() { new(big.Float).Sqrt(big.NewFloat(-1)) })
	try("Parse base", func() { new(big.Float).Parse("1", 3) })
	try("rand.Int", func() { rand.Int(rand.Reader, zero) })
	fmt.Println(new(big.Float).Quo(big.NewFloat(1), new(big.Float)), new(big.Float).Quo(big.NewFloat(-1), inf))
	var e error = big.ErrNaN{}
	fmt.Printf("%q\n", e.Error())
}
