package main

import (
	"fmt"
	"math"
)

func main() {
	var h uint64
	for i := -400; i <= 400; i++ {
		for _, x := range []float64{10, 2, 1.0000001, 0.3, -1.7, 7, 1e-5} {
			h = h*31 + math.Float64bits(math.Pow(x, float64(i)))
		}
		h = h*31 + math.Float64bits(math.Pow10(i))
	}
	fmt.Println(h)
	nan := math.NaN()
	inf := math.Inf(1)
	for _, c := range [][2]float64{{0, -3}, {math.Copysign(0, -1), -3}, {math.Copysign(0, -1), 3}, {0, -2}, {0, 2.5}, {-1, inf}, {0.5, inf}, {2, inf}, {0.5, -inf}, {-inf, 3}, {-inf, -2}, {inf, -1}, {-8, 1.0 / 3}, {nan, 0}, {1, nan}, {2, nan}, {-1, 1 << 63}, {2, 1 << 63}, {0.5, 1 << 63}, {4, 0.5}, {4, -0.5}, {1e300, 2}, {1e-300, 3}, {2, -1074}, {2, -1075}, {3, 1e10}} {
		fmt.Print(math.Pow(c[0], c[1]), " ")
	}
	fmt.Println()
	fmt.Println(math.Pow(1.0000001, 1e7), math.Pow10(-324), math.Pow10(309), math.Pow10(23), math.Pow10(-5))
}
