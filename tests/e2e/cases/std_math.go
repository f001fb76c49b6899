package main

import (
	"fmt"
	"math"
)

func main() {
	for _, x := range []float64{-2.5, -1, -0.5, 0, 0.3, 1, 2, 7.5, math.Inf(1), math.NaN()} {
		lg, sg := math.Lgamma(x)
		fmt.Printf("%v: %.10g %.10g %.10g %.10g %.10g %.10g %.10g %.10g %.10g %v %v %.10g %.10g\n", x, math.Acosh(x), math.Asinh(x), math.Atanh(x/8), math.Erfc(x),
			math.J0(x), math.J1(x), math.Y0(x), math.Jn(3, x), math.Yn(2, x), math.Logb(x), math.Ilogb(x), lg, float64(sg))
	}
	for _, x := range []float64{-1, -0.9, -0.5, 0, 0.1, 0.5, 0.999, 1, 2} {
		fmt.Printf("%.12g %.12g\n", math.Erfinv(x), math.Erfcinv(x+1))
	}
	s, c := math.Sincos(1)
	fmt.Println(math.FMA(2, 3, 4), math.Pow10(3), math.Pow10(-2), math.Pow10(400), math.Pow10(-400), s, c, math.Nextafter32(1, 2), math.Nextafter32(1, 0))
}
