// math/big Float: precision, rounding modes and accuracy, parsing, arithmetic, conversions and
// every text format.
package main

import (
	"fmt"
	"math"
	"math/big"
)

func show(f *big.Float) string {
	return fmt.Sprintf("%s [%s prec %d %s]", f.Text('g', -1), f.Text('p', 0), f.Prec(), f.Acc())
}

func main() {
	// Parsing at the default and at given precisions.
	for _, s := range []string{"0", "-0", "1", "0.1", "-1.5e-10", "123456789012345678901234567890", "1e100",
		"1e-100", "0x1.8p3", "0b101.01", "0o17", "017", "1_000.5", "Inf", "-inf", "+Inf", "1e", "abc", "1.5x",
		"", "0x1e3", "2.5E+3", "1p-1074", "3.14159265358979323846264338327950288419716939937510",
		"1e1000000000", "1e-1000000000", "6.02214076e23", "4.9406564584124654e-324"} {
		f, ok := new(big.Float).SetString(s)
		if ok {
			fmt.Printf("%q %s\n", s, show(f))
		} else {
			_, _, err := new(big.Float).Parse(s, 0)
			fmt.Printf("%q fails: %v\n", s, err)
		}
	}
	for _, c := range []struct {
		s    string
		base int
		prec uint
		mode big.RoundingMode
	}{
		{"0.1", 10, 10, big.ToNearestEven}, {"0.1", 10, 10, big.ToZero}, {"-0.1", 10, 10, big.AwayFromZero},
		{"2.5", 10, 2, big.ToNearestEven}, {"2.5", 10, 2, big.ToNearestAway}, {"-2.5", 10, 2, big.ToPositiveInf},
		{"-2.5", 10, 2, big.ToNegativeInf}, {"ff.8", 16, 8, big.ToNearestEven}, {"101.11", 2, 3, big.ToZero},
		{"1e30", 10, 200, big.ToNearestEven}, {"1e-30", 10, 200, big.ToNearestEven}, {"777", 8, 0, big.ToZero},
	} {
		f, b, err := big.ParseFloat(c.s, c.base, c.prec, c.mode)
		fmt.Println("ParseFloat", c.s, c.base, c.prec, c.mode, show(f), b, err)
	}

	// Rounding every mode at a small precision, in both signs, with accuracy.
	for mode := big.ToNearestEven; mode <= big.ToPositiveInf; mode++ {
		fmt.Print(mode, ":")
		for _, v := range []float64{1, 1.25, 1.375, 1.5, 1.625, 1.75, 2.5, 3.5, -1.25, -1.5, -2.5, -1.75} {
			f := new(big.Float).SetMode(mode).SetPrec(2).SetFloat64(v)
			fmt.Printf(" %g%s", f, f.Acc())
		}
		fmt.Println()
	}
	fmt.Println(big.RoundingMode(6), big.Accuracy(-2), big.Below, big.Exact, big.Above)

	// Arithmetic.
	xs := []*big.Float{big.NewFloat(0), big.NewFloat(math.Copysign(0, -1)), big.NewFloat(1.5), big.NewFloat(-3),
		big.NewFloat(1e-300), new(big.Float).SetPrec(100).SetInt64(7), big.NewFloat(math.Inf(1)),
		big.NewFloat(math.Inf(-1))}
	for _, x := range xs {
		for _, y := range xs {
			line := fmt.Sprintf("%v %v:", x, y)
			for i, op := range []func(z, x, y *big.Float) *big.Float{(*big.Float).Add, (*big.Float).Sub,
				(*big.Float).Mul, (*big.Float).Quo} {
				func() {
					defer func() {
						if r := recover(); r != nil {
							line += fmt.Sprintf(" [%d: %v]", i, r)
						}
					}()
					z := op(new(big.Float), x, y)
					line += " " + show(z)
				}()
			}
			fmt.Println(line, x.Cmp(y))
		}
	}
	third := new(big.Float).SetPrec(100).Quo(big.NewFloat(1), big.NewFloat(3))
	fmt.Println(show(third), show(new(big.Float).SetPrec(30).Mul(third, third)))
	z := new(big.Float).SetMode(big.ToNegativeInf)
	fmt.Println(show(z.Sub(big.NewFloat(1), big.NewFloat(1))), show(new(big.Float).Sub(big.NewFloat(1), big.NewFloat(1))))
	for _, p := range []uint{1, 10, 53, 100, 300} {
		fmt.Println("sqrt2", p, new(big.Float).SetPrec(p).Sqrt(big.NewFloat(2)).Text('g', -1),
			new(big.Float).SetPrec(p).Sqrt(new(big.Float).SetInt64(1<<40)).Text('g', -1))
	}

	// Conversions.
	for _, s := range []string{"0", "-0", "1.5", "-1.5", "1e20", "-1e20", "9223372036854775807", "-9223372036854775808",
		"18446744073709551615", "18446744073709551616", "0.75", "-0.25", "1e-320", "1e-400", "1e400", "3.4028236e38",
		"Inf", "-Inf", "12345678901234567.75"} {
		f, _ := new(big.Float).SetPrec(80).SetString(s)
		i64, a1 := f.Int64()
		u64, a2 := f.Uint64()
		f64, a3 := f.Float64()
		f32, a4 := f.Float32()
		i, a5 := f.Int(nil)
		r, a6 := f.Rat(nil)
		fmt.Println(s, i64, a1, u64, a2, f64, a3, f32, a4, i, a5, r, a6, f.IsInt(), f.Sign(), f.Signbit(), f.IsInf(), f.MinPrec())
	}
	n, _ := new(big.Int).SetString("123456789012345678901234567890", 10)
	fmt.Println(show(new(big.Float).SetInt(n)), show(new(big.Float).SetPrec(20).SetInt(n)),
		show(new(big.Float).SetRat(big.NewRat(1, 3))), show(new(big.Float).SetRat(big.NewRat(-8, 2))),
		show(new(big.Float).SetUint64(math.MaxUint64)), show(new(big.Float).SetPrec(8).SetInt64(-1000)))
	m := new(big.Float)
	e := big.NewFloat(-12.5).MantExp(m)
	fmt.Println(e, m, new(big.Float).SetMantExp(m, 10), new(big.Float).SetInf(true), show(new(big.Float).Copy(third)))
	p := big.NewFloat(1.1)
	p.SetPrec(8)
	fmt.Println(show(p))
	p.SetPrec(0)
	fmt.Println(show(p), new(big.Float).Set(third).Prec(), new(big.Float).SetPrec(10).Set(third).Acc())
	fmt.Println(new(big.Float).Neg(third), new(big.Float).Abs(big.NewFloat(-2)))

	// Text in every format, at several precisions.
	for _, s := range []string{"0", "-0", "1", "-1.5", "0.1", "123456.789", "1e-7", "1e21", "100", "0.000123",
		"9.999999", "Inf", "-Inf", "2.5", "0.05"} {
		f, _ := new(big.Float).SetString(s)
		fmt.Print(s, ":")
		for _, fm := range []byte{'e', 'E', 'f', 'g', 'G', 'b', 'p', 'x'} {
			for _, pr := range []int{-1, 0, 1, 3, 10} {
				fmt.Print(" ", f.Text(fm, pr))
			}
		}
		fmt.Println(" ", f.String(), f.Text('q', 2))
	}
	f := big.NewFloat(-1234.5678)
	fmt.Printf("%v|%10.2f|%-12.3e|%+g|% g|%012.3f|%x|%.2X|%G|%F|%s|%d|%b\n", f, f, f, f, big.NewFloat(3), f, f, f, f, f, f, f, f)
	inf := big.NewFloat(math.Inf(1))
	fmt.Printf("%v|%10v|%-10v|%010v|%+v|% v\n", inf, inf, inf, inf, inf, inf)
	g := new(big.Float).SetPrec(200)
	g.SetString("1.23456789012345678901234567890123456789")
	fmt.Printf("%.30f %.40g %v %.5e\n", g, g, g, g)

	var sc big.Float
	k, err := fmt.Sscan(" -1.5e3", &sc)
	fmt.Println(k, err, &sc)
	t, _ := big.NewFloat(0.1).MarshalText()
	fmt.Println(string(t), sc.UnmarshalText([]byte("2.5")), &sc, sc.UnmarshalText([]byte("x")))
}
