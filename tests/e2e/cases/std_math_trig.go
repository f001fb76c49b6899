package main

import (
	"fmt"
	"math"
)

func main() {
	for _, f := range []func(float64) float64{math.Sin, math.Cos, math.Tan} {
		var h uint64
		for i := 0; i < 50000; i++ {
			for _, x := range []float64{float64(i)*0.0137 - 300, float64(i) * 1e-9, float64(i) * 1e4, math.Pi * float64(i-25000) / 8} {
				h = h*31 + math.Float64bits(f(x))
			}
		}
		fmt.Println(h)
	}
	for _, x := range []float64{0, math.Copysign(0, -1), math.Pi, math.Pi / 2, -math.Pi / 4, 1, 1e8, math.Inf(1), math.NaN()} {
		s, c := math.Sincos(x)
		fmt.Print(math.Sin(x), " ", math.Cos(x), " ", math.Tan(x), " ", s == math.Sin(x) || s != s, c == math.Cos(x) || c != c, "; ")
	}
	fmt.Println()
}
