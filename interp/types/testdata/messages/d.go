package main

import (
	"fmt"
	"strings"
	"os"
)

type A struct{ x int }
type B = A
type C int

func (c C) String() string { return "c" }
func (int) Bad()           {}
func (p *C) Ptr()         {}

type I interface {
	String() string
	Ptr()
}

var g = undefinedFn()

func h(x int) (y int) {
	x := 2
	{
		y := 3
		return
	}
}

func main() {
	var c C
	var i I = c
	var j fmt.Stringer = &c
	a := A{}
	a.x()
	var fn func(int) = func(s string) {}
	k := [...]int{1, 2, 3}
	k[3] = 0
	var iface interface{} = a
	n := iface + 1
	var q *A = &B{}
	fmt.Println(i, j, n, q, fn)
	for {
	}
	fmt.Println("unreachable")
}
