package main

import (
	"fmt"
	"os"
	str "strings"
)

type P struct{ X, Y int }

func (p P) Add(q P) P { return P{p.X + q.X, p.Y + q.Y} }

func main() {
	p := P{1, 2}
	p.Add(3)
	p.Add()
	p.Sub(p)
	n := 3
	n()
	var f float64 = n
	var s string = p
	t := p + p
	u := !n
	v := -"x"
	w := n.X
	var arr []int
	arr.append(1)
	for k, v := range p {
	}
	func() {
		unused := 1
	}()
	var m map[string]int = map[int]string{}
	fmt.Printf("%d\n")
	_, _, _, _, _, _, _ = f, s, t, u, v, w, m
	if x := 1; x {
	}
}
