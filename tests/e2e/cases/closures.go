package main

import "fmt"

func counter() (func() int, func()) {
	n := 0
	return func() int { n++; return n }, func() { n = 100 }
}

func apply(fs []func(int) int, x int) int {
	for _, f := range fs {
		x = f(x)
	}
	return x
}

func main() {
	inc, reset := counter()
	inc()
	inc()
	reset()
	fmt.Println(inc())
	var fs []func(int) int
	for i := 1; i <= 3; i++ {
		k := i
		fs = append(fs, func(x int) int { return x*10 + k })
	}
	fmt.Println(apply(fs, 0))
	shared := []func() int{}
	for i := 0; i < 3; i++ {
		shared = append(shared, func() int { return i }) // Go 1.19: one i per loop
	}
	fmt.Println(shared[0](), shared[2]())
	fib := func() func() int {
		a, b := 0, 1
		return func() int {
			r := a
			a, b = b, a+b
			return r
		}
	}()
	for i := 0; i < 8; i++ {
		fmt.Print(fib(), " ")
	}
	fmt.Println()
	x := 1
	p := &x
	func() {
		func() { *p += 10; x *= 2 }()
	}()
	fmt.Println(x)
	var rec func(int) int
	rec = func(n int) int {
		if n == 0 {
			return 0
		}
		return n + rec(n-1)
	}
	fmt.Println(rec(100))
}
