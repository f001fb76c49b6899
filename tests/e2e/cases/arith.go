package main

import (
	"fmt"
	"math"
)

func main() {
	// integer wrap-around at each width
	var i8 int8 = 127
	i8++
	var u8 uint8 = 0
	u8--
	var i32 int32 = math.MaxInt32
	i32 += 1
	var u64 uint64 = 0
	u64 -= 1
	fmt.Println(i8, u8, i32, u64)
	// division truncates toward zero; MinInt/-1 wraps
	a, b := -7, 2
	fmt.Println(a/b, a%b, 7/-2, 7%-2)
	m := math.MinInt64
	d := -1
	fmt.Println(m/d, m%d)
	var s8 int8 = -128
	var n8 int8 = -1
	fmt.Println(s8/n8, s8*n8)
	// shifts: over-wide counts, arithmetic right shift
	x := 1
	var big uint = 70
	fmt.Println(x<<63, x<<big, -8>>1, -1>>big, uint8(200)>>3)
	// floats: NaN, infinities, negative zero
	zero := 0.0
	nan := zero / zero
	inf := 1 / zero
	negz := -zero
	fmt.Println(nan == nan, nan != nan, inf, -inf, 1/negz, math.Signbit(negz))
	fmt.Println(float32(0.1), 0.1+0.2, int64(float64(1<<62)), int(-3.9*zero-3.9), uint8(int(300)&0xff))
	// complex numbers
	c := complex(1, 2)
	c2 := c * c
	fmt.Println(c2, real(c2), imag(c2), c/complex(0, 1), c == complex(1, 2))
	var c64 complex64 = 3 + 4i
	fmt.Println(c64 * c64)
	fmt.Printf("%08b %x %o %X %d\n", 5, 255, 8, 3054, -12)
}
