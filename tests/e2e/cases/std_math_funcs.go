package main

import (
	"fmt"
	"math"
)

var seed uint64 = 88172645463325252

func next() uint64 {
	seed ^= seed << 13
	seed ^= seed >> 7
	seed ^= seed << 17
	return seed
}

// wide draws a float64 with a random sign, mantissa and a binary exponent in [lo, hi].
func wide(lo, hi int) float64 {
	r := next()
	e := lo + int(r%uint64(hi-lo+1))
	x := math.Ldexp(1+float64(r>>12)/(1<<52), e)
	if r&(1<<11) != 0 {
		x = -x
	}
	return x
}

func uniform(lo, hi float64) float64 { return lo + (hi-lo)*float64(next()>>11)/(1<<53) }

var specials = []float64{0, math.Copysign(0, -1), 1, -1, 0.5, -0.5, 2, -2, 3, -3, 0.84375, 1.25, 6, 28,
	math.Pi, math.Pi / 2, 1e-300, 5e-324, 1e300, math.MaxFloat64, math.Inf(1), math.Inf(-1), math.NaN()}

func inputs(lo, hi int, ulo, uhi float64) []float64 {
	xs := append([]float64{}, specials...)
	for i := 0; i < 4000; i++ {
		xs = append(xs, wide(lo, hi), uniform(ulo, uhi))
	}
	return xs
}

func digest1(name string, f func(float64) float64, xs []float64) {
	var h uint64
	for _, x := range xs {
		h = h*31 + math.Float64bits(f(x))
	}
	fmt.Println(name, h)
}

func digest2(name string, f func(float64, float64) float64, xs, ys []float64) {
	var h uint64
	for i, x := range xs {
		for _, y := range []float64{ys[i], ys[(i*7+3)%len(ys)], 1, -1.5, 1e-310} {
			h = h*31 + math.Float64bits(f(x, y))
		}
	}
	fmt.Println(name, h)
}

func main() {
	small := inputs(-60, 10, -1.2, 1.2)
	mid := inputs(-40, 40, -30, 30)
	big := inputs(29, 1023, 1<<29, 1e12)
	ones := inputs(-60, 0, -1, 1)
	for _, c := range []struct {
		name string
		f    func(float64) float64
		xs   []float64
	}{
		{"Atan", math.Atan, mid}, {"Asin", math.Asin, ones}, {"Acos", math.Acos, ones},
		{"Erf", math.Erf, small}, {"Erf", math.Erf, mid}, {"Erfc", math.Erfc, small}, {"Erfc", math.Erfc, mid},
		{"Gamma", math.Gamma, mid}, {"Gamma", math.Gamma, inputs(-8, 8, -180, 180)},
		{"Lgamma", func(x float64) float64 { v, s := math.Lgamma(x); return v * float64(s) }, mid},
		{"Lgamma", func(x float64) float64 { v, s := math.Lgamma(x); return v * float64(s) }, inputs(-80, 200, -20, 20)},
		{"Expm1", math.Expm1, small}, {"Expm1", math.Expm1, mid}, {"Log1p", math.Log1p, small}, {"Log1p", math.Log1p, mid},
		{"Exp2", math.Exp2, mid}, {"Exp2", math.Exp2, inputs(-4, 10, -1100, 1100)},
		{"Sin", math.Sin, big}, {"Cos", math.Cos, big}, {"Tan", math.Tan, big},
		{"Asinh", math.Asinh, mid}, {"Acosh", math.Acosh, mid}, {"Acosh", math.Acosh, inputs(-60, 2, 1, 3)},
		{"Atanh", math.Atanh, ones},
		{"J0", math.J0, mid}, {"J1", math.J1, mid}, {"Y0", math.Y0, mid}, {"Y1", math.Y1, mid},
		{"J0", math.J0, big}, {"Y1", math.Y1, big},
	} {
		digest1(c.name, c.f, c.xs)
	}
	digest2("Atan2", math.Atan2, mid, small)
	digest2("Hypot", math.Hypot, mid, small)
	digest2("Mod", math.Mod, mid, small)
	digest2("Remainder", math.Remainder, mid, small)
	digest2("Mod", math.Mod, inputs(-1074, 1023, -1e6, 1e6), inputs(-1074, 1023, -10, 10))
	digest2("Remainder", math.Remainder, inputs(-1074, 1023, -1e6, 1e6), inputs(-1074, 1023, -10, 10))
	for _, n := range []int{2, 3, 7, 40, -3, -4} {
		digest1(fmt.Sprint("Jn", n), func(x float64) float64 { return math.Jn(n, x) }, mid)
		digest1(fmt.Sprint("Yn", n), func(x float64) float64 { return math.Yn(n, x) }, mid)
	}
	digest1("Jn5", func(x float64) float64 { return math.Jn(5, x) }, big)
	for _, x := range []float64{math.Inf(1), math.Inf(-1), -2.5, 1e300} {
		i, f := math.Modf(x)
		fmt.Print(i, " ", f, "; ")
	}
	fmt.Println()
}
