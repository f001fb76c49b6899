package main

import "fmt"

type I interface{ M() }
type S struct{}

func f(a int, b string) int { return a }

func g() {}

func main() {
	f(1)
	f(1, "a", 2)
	x := g()
	var i I = S{}
	var n int
	n.foo()
	var p *int = &n
	p.x = 1
	s := []int{1}
	s.Len()
	fmt.Println(undefinedVar)
	var u uint = -1
	var fl float32 = 1e40
	k := 'a' + "b"
	if n == "x" {
	}
	for i := range 10 {
	}
	var arr [3]int
	arr[5] = 1
	_ = arr[-1]
	m := map[string]int{"a": 1, "a": 2}
	v := i.(S)
	_ = struct{ a int }{b: 1}
	return 1
}

func h() int {
}
