package main

import (
	"fmt"
	"math"
)

func main() {
	var h uint64
	for i := 0; i < 20000; i++ {
		x := float64(i)*0.37 - 3000
		h = h*31 + math.Float64bits(math.Cbrt(x))
		h = h*31 + math.Float64bits(math.Cbrt(float64(i)*1e-310))
		h = h*31 + math.Float64bits(math.Cbrt(float64(i)*1e300))
	}
	fmt.Println(h, math.Cbrt(27), math.Cbrt(-8), math.Cbrt(0.001), math.Cbrt(math.Copysign(0, -1)), math.Cbrt(math.Inf(-1)), math.Cbrt(math.NaN()), math.Cbrt(5e-324))
}
