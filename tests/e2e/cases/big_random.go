// math/big over random operands: Float arithmetic, rounding, conversions, text and parsing at
// random precisions and modes, and Int gcd cofactors, inverses, modular powers and Rat floats.
// Prints a digest of all results; the expected one is Go's for the same math/rand stream.
package main

import (
	"crypto/sha256"
	"fmt"
	"math"
	"math/big"
	"math/rand"
)

func main() {
	rnd := rand.New(rand.NewSource(7))
	h := sha256.New()
	out := func(a ...interface{}) { fmt.Fprintln(h, a...) }
	rf := func() *big.Float {
		f := new(big.Float).SetPrec(uint(rnd.Intn(200) + 1)).SetMode(big.RoundingMode(rnd.Intn(6)))
		switch rnd.Intn(4) {
		case 0:
			f.SetFloat64(rnd.NormFloat64() * math.Pow(10, float64(rnd.Intn(40)-20)))
		case 1:
			f.SetInt64(rnd.Int63() - rnd.Int63())
		case 2:
			s := fmt.Sprintf("%d.%de%d", rnd.Int63(), rnd.Int63(), rnd.Intn(120)-60)
			f.SetString(s)
		default:
			f.SetRat(big.NewRat(rnd.Int63n(1000)-500, rnd.Int63n(1000)+1))
		}
		return f
	}
	for i := 0; i < 3000; i++ {
		x, y := rf(), rf()
		z := new(big.Float).SetPrec(uint(rnd.Intn(150) + 1)).SetMode(big.RoundingMode(rnd.Intn(6)))
		out(x.Text('p', 0), x.Acc(), y.Text('p', 0), y.Acc())
		out(z.Add(x, y).Text('p', 0), z.Acc())
		out(z.Sub(x, y).Text('p', 0), z.Acc())
		out(z.Mul(x, y).Text('p', 0), z.Acc())
		if y.Sign() != 0 {
			out(z.Quo(x, y).Text('p', 0), z.Acc())
		}
		out(x.Text('g', -1), x.Text('e', rnd.Intn(30)), x.Text('f', rnd.Intn(30)), x.Text('g', rnd.Intn(30)), x.Text('x', rnd.Intn(20)-1), x.Text('b', 0))
		f64, a := x.Float64()
		f32, b := x.Float32()
		i64, c := x.Int64()
		out(f64, a, f32, b, i64, c, x.MinPrec(), x.IsInt())
		if x.Sign() > 0 {
			out(new(big.Float).SetPrec(uint(rnd.Intn(100)+1)).Sqrt(x).Text('p', 0))
		}
		s := fmt.Sprintf("%de%d", rnd.Int63(), rnd.Intn(700)-350)
		p, _, err := big.ParseFloat(s, 10, uint(rnd.Intn(300)+1), big.RoundingMode(rnd.Intn(6)))
		out(s, p.Text('p', 0), p.Acc(), err)
	}
	for i := 0; i < 3000; i++ {
		a := new(big.Int).Rand(rnd, new(big.Int).Lsh(big.NewInt(1), uint(rnd.Intn(300)+1)))
		b := new(big.Int).Rand(rnd, new(big.Int).Lsh(big.NewInt(1), uint(rnd.Intn(300)+1)))
		if rnd.Intn(2) == 0 {
			a.Neg(a)
		}
		if rnd.Intn(2) == 0 {
			b.Neg(b)
		}
		if i%7 == 0 {
			b.Mul(a, big.NewInt(int64(rnd.Intn(5))))
		}
		x, y := new(big.Int), new(big.Int)
		g := new(big.Int).GCD(x, y, a, b)
		out(g, x, y)
		m := new(big.Int).Add(new(big.Int).Abs(b), big.NewInt(2))
		out(new(big.Int).ModInverse(a, m), new(big.Int).Exp(a, big.NewInt(int64(rnd.Intn(50)-25)), m))
		r := new(big.Rat).SetFrac(a, m)
		f, e := r.Float64()
		f32, e32 := r.Float32()
		out(r, f, e, f32, e32, r.FloatString(5))
	}
	fmt.Printf("%x\n", h.Sum(nil))
}
