package main

import (
	"fmt"
	"math"
)

type rec struct{ a, b, c int }

func loops() {
	s := 0
	for i := 0; i < 10; i++ {
		if i%3 == 0 {
			continue
		}
		s += i
	}
	for i := 10; i > 0; i -= 3 {
		s = s*2 + i
	}
	for i := 5; i >= -5; i-- {
		s += i * i
	}
	for i := 0; i <= 7; i += 2 {
		s ^= i << 4
	}
	for i := uint64(0); i != 9; i++ {
		s++
	}
	n := 4
	for i := 0; i < n; i++ {
		n-- // the bound moves
	}
	fmt.Println(s, n)
}

func consts(x int64, f float64) {
	fmt.Println(x-7, x*-3, x&0xf0, x|5, x^-1, x<<3, x>>2, uint64(x)>>60, x<<63)
	fmt.Println(x/7, x%7, x/-7, x%-7, (-x)/4, (-x)%4)
	fmt.Println(f+0.5, f-2, f*1.5, f/4, f/0)
}

func branches(a, b float64, s, t string, u, v uint64, c byte) {
	fmt.Println(a < b, a <= b, a == b, a != b, a > b, a >= b)
	if a < b {
		fmt.Println("lt")
	}
	if !(a <= b) {
		fmt.Println("not le")
	}
	if s == t {
		fmt.Println("same", s)
	} else if s != "" {
		fmt.Println("differ", s, t)
	}
	if u < v {
		fmt.Println("u<v")
	}
	if c == 'x' {
		fmt.Println("x byte")
	}
}

func slices() {
	bs := make([]bool, 8)
	by := []byte("hello")
	ss := []string{"a", "b", "c"}
	rs := []rec{{1, 2, 3}, {4, 5, 6}}
	fs := []float64{1.5, 2.5}
	for i := range bs {
		if i%2 == 1 {
			bs[i] = true
		}
	}
	by[0] = by[4]
	ss[1] = ss[0] + ss[2]
	rs[0] = rs[1]
	rs[1].b = 9
	fs[1] = fs[0] * 2
	n := 0
	for i := 0; i < len(bs); i++ {
		if !bs[i] {
			n++
		}
	}
	fmt.Println(bs, string(by), ss, rs, fs, n)
}

func bounds(xs []int, i int) (r string) {
	defer func() { r = fmt.Sprint(recover()) }()
	xs[i] = xs[i-1]
	return "ok"
}

type lesser interface{ less(i, j int) bool }

type ints []int

func (x ints) less(i, j int) bool { return x[i] < x[j] }

func calls() {
	xs := []int{4, 1, 3}
	byIndex := func(i, j int) bool { return xs[i] < xs[j] }
	var l lesser = ints(xs)
	fmt.Println(byIndex(0, 1), byIndex(1, 2), l.less(0, 1), l.less(1, 2))
	defer func() { fmt.Println(recover()) }()
	fmt.Println(byIndex(2, 3))
}

func main() {
	calls()
	loops()
	consts(100, 3)
	consts(-100, -0.25)
	consts(math.MaxInt64, math.Inf(1))
	branches(1, 2, "go", "go", 1, 2, 'x')
	branches(math.NaN(), 1, "a", "b", 3, 2, 'y')
	branches(2, 2, "", "z", 0, 0, 0)
	slices()
	fmt.Println(bounds([]int{1, 2, 3}, 2), bounds([]int{1, 2, 3}, 3), bounds([]int{1}, 0))
}
