// math/big Rat: parsing of fractions and decimals, arithmetic, conversions and text forms.
package main

import (
	"encoding/json"
	"fmt"
	"math"
	"math/big"
)

func main() {
	for _, s := range []string{"3/4", "-6/8", "0/5", "5/0", "1.25", "-1.25e-3", "1e3", "1E-3", "0.1", ".5", "5.",
		"0x1p-2", "0x1.8", "0b101.1", "0o7.4", "0x10/3", "1/-3", "+2/4", "1_000.5", "1/2/3", "abc", "", "1e", "-",
		"1e1000000", "12345678901234567890.0987654321", "3/0x10", "1.5e+2", "1.5p3", "1_2/3"} {
		r, ok := new(big.Rat).SetString(s)
		if ok {
			fmt.Printf("%q -> %v %s %s\n", s, r, r.RatString(), r.FloatString(4))
		} else {
			fmt.Printf("%q -> %v\n", s, ok)
		}
	}
	rs := []*big.Rat{big.NewRat(0, 1), big.NewRat(1, 3), big.NewRat(-2, 7), big.NewRat(10, 4), big.NewRat(5, 1),
		big.NewRat(-1, 2)}
	for _, x := range rs {
		for _, y := range rs {
			fmt.Printf("%v %v: + %v - %v * %v cmp %d", x, y, new(big.Rat).Add(x, y), new(big.Rat).Sub(x, y),
				new(big.Rat).Mul(x, y), x.Cmp(y))
			if y.Sign() != 0 {
				fmt.Printf(" / %v", new(big.Rat).Quo(x, y))
			}
			fmt.Println()
		}
		f, exact := x.Float64()
		f32, exact32 := x.Float32()
		fmt.Println(x, "neg", new(big.Rat).Neg(x), "abs", new(big.Rat).Abs(x), "sign", x.Sign(), "isint", x.IsInt(),
			"num", x.Num(), "denom", x.Denom(), f, exact, f32, exact32)
		if x.Sign() != 0 {
			fmt.Println("inv", new(big.Rat).Inv(x))
		}
	}
	// Aliasing and the receiver's own parts.
	a := big.NewRat(1, 2)
	a.Add(a, a)
	b := big.NewRat(2, 3)
	b.Mul(b, b).Quo(b, big.NewRat(1, 9))
	var z big.Rat
	fmt.Println(a, b, z.String(), z.Denom(), z.Num(), z.IsInt())
	n := big.NewRat(3, 4)
	n.Num().SetInt64(5)
	fmt.Println(n)

	for _, f := range []float64{0, 1, -0.1, 1e300, 5e-324, math.MaxFloat64, 0.75} {
		fmt.Print(new(big.Rat).SetFloat64(f), " ")
	}
	fmt.Println(new(big.Rat).SetFloat64(math.Inf(1)) == nil, new(big.Rat).SetFloat64(math.NaN()) == nil)
	fmt.Println(new(big.Rat).SetFrac(big.NewInt(-10), big.NewInt(-4)), new(big.Rat).SetFrac64(7, -21),
		new(big.Rat).SetInt(big.NewInt(-9)), new(big.Rat).SetInt64(4), new(big.Rat).SetUint64(1<<63))

	// FloatString rounds halves away from zero.
	for _, s := range []string{"1/8", "-1/8", "5/2", "-5/2", "2/3", "-2/3", "1/3", "999/1000", "-1/3", "7"} {
		r, _ := new(big.Rat).SetString(s)
		fmt.Print(r.FloatString(0), " ", r.FloatString(1), " ", r.FloatString(2), " | ")
	}
	fmt.Println()

	// Float64 of large, tiny and halfway fractions.
	for _, s := range []string{"1/3", "2/3", "1e400", "-1e400", "1e-400", "9007199254740993", "9007199254740995",
		"1/1125899906842624", "3e-324", "2e-324", "1.7976931348623158e308"} {
		r, _ := new(big.Rat).SetString(s)
		f, e := r.Float64()
		g, e2 := r.Float32()
		fmt.Println(s, f, e, g, e2)
	}

	j, _ := json.Marshal(struct{ A, B *big.Rat }{big.NewRat(3, 1), big.NewRat(-1, 3)})
	fmt.Println(string(j))
	var r big.Rat
	fmt.Println(r.UnmarshalText([]byte("2/6")), &r, r.UnmarshalText([]byte("z")))
	n1, err := fmt.Sscan("1/3 -2.5", &r, a)
	fmt.Println(n1, err, &r, a)
}
