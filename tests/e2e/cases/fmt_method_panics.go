package main

import (
	"errors"
	"fmt"
)

type S struct{ n int }

func (s S) String() string { panic("bad string") }

type E struct{}

func (E) Error() string { panic(errors.New("bad error")) }

type P struct{ x int }

func (p *P) String() string { return fmt.Sprint(p.x) }

type G struct{}

func (G) GoString() string { panic(42) }

type F struct{}

func (F) Format(f fmt.State, c rune) { panic("format") }

type N struct{}

func (N) String() string { panic(nil) }

func main() {
	fmt.Println(S{1})
	fmt.Printf("%v|%s|%d|%x\n", S{2}, S{3}, S{4}, S{5})
	fmt.Println(E{})
	var e error = E{}
	fmt.Printf("[%v]\n", e)
	var p *P
	fmt.Println(p)
	fmt.Printf("%v %s %d\n", p, p, p)
	fmt.Printf("%#v\n", G{})
	fmt.Println(F{})
	fmt.Println(N{})
	fmt.Println(fmt.Sprint(S{6}, "x"))
	fmt.Println(fmt.Errorf("wrap: %w", E{}))
	fmt.Println([]S{{7}}, map[string]S{"k": {8}})
}
