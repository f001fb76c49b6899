package main

import (
	"fmt"
	"math"
)

func main() {
	// Exp rounds differently with and without fused multiply-adds (as Go does), so only the
	// logarithms are hashed
	for _, f := range []func(float64) float64{math.Log, math.Log2, math.Log10} {
		var h uint64
		for i := 0; i < 40000; i++ {
			for _, x := range []float64{float64(i)*0.0137 - 250, float64(i) * 1e-9, -745 + float64(i)*1e-5, 700 + float64(i)*1e-5, float64(i) * 1e290} {
				h = h*31 + math.Float64bits(f(x))
			}
		}
		fmt.Println(h)
	}
	for _, x := range []float64{0, math.Copysign(0, -1), 0.3, -0.7, 30, -30, 50, math.Inf(1), math.Inf(-1), math.NaN()} {
		fmt.Print(math.Sinh(x), math.Cosh(x), math.Tanh(x), " ")
	}
	fmt.Println()
	fmt.Println(math.Exp(1), math.Exp(-745.2), math.Exp(709.79), math.Log(math.E), math.Log10(1000), math.Log2(1<<40), math.Pow(2.5, 1.7), math.Pow(9, 0.25))
}
