package main

import (
	"errors"
	"fmt"
)

func order() {
	for i := 0; i < 3; i++ {
		defer fmt.Print(i, " ") // arguments evaluated now, run LIFO
	}
}

func named() (r int, err error) {
	defer func() {
		if e := recover(); e != nil {
			r = -1
			err = fmt.Errorf("recovered: %v", e)
		}
	}()
	defer func() { r *= 2 }()
	r = 21
	panic("boom")
}

func double() (n int) {
	defer func() { n *= 2 }()
	return 5
}

func rethrow() (msg string) {
	defer func() { msg = fmt.Sprint(recover()) }()
	defer func() { panic("second") }()
	panic("first")
}

func helper() interface{} { return recover() }

func indirect() (got interface{}) {
	defer func() {
		got = helper() // not called directly by the deferred function: nil
		recover()
	}()
	panic("x")
}

func divide(a, b int) (q int, err error) {
	defer func() {
		if e := recover(); e != nil {
			err = e.(error)
		}
	}()
	return a / b, nil
}

func main() {
	order()
	fmt.Println()
	fmt.Println(named())
	fmt.Println(double())
	fmt.Println(rethrow())
	fmt.Println(indirect())
	q, err := divide(1, 0)
	fmt.Println(q, err)
	var re interface{ RuntimeError() }
	fmt.Println(errors.As(err, &re))
	func() {
		defer func() {
			r := recover()
			fmt.Println("nil map:", r)
		}()
		var m map[int]int
		m[1] = 2
	}()
	func() {
		defer func() { fmt.Println("nil deref:", recover()) }()
		var p *struct{ x int }
		fmt.Println(p.x)
	}()
	func() {
		defer func() { fmt.Println("conversion:", recover()) }()
		var i interface{} = "str"
		fmt.Println(i.(int))
	}()
	func() {
		defer func() { fmt.Println("shift:", recover()) }()
		n := -1
		fmt.Println(1 << n)
	}()
}
