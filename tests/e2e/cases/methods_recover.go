// Method expressions called by defer recover as the method would; a nil pointer reached
// through an embedded field panics before a pointer method runs.
package main

import "fmt"

type V [3]int

func (V) M() { fmt.Println("value method recovers:", recover()) }

type P struct{ n int }

func (*P) M() { fmt.Println("pointer method recovers:", recover()) }

type Outer struct {
	x int
	V
	*Q
}

type Q struct{}

func (*Q) Get() int { return 7 }

type Inner struct{}

func (*Inner) F() int { return 1 }

type Wrap struct{ Inner }

func run(name string, f func()) {
	defer func() { fmt.Println(name, "->", recover()) }()
	f()
}

func main() {
	run("V.M", func() { defer V.M(V{}); panic(1) })
	run("(*V).M", func() { defer (*V).M(&V{}); panic(2) })
	run("(*P).M", func() { defer (*P).M(&P{}); panic(3) })
	run("Outer.M promoted", func() { defer Outer.M(Outer{}); panic(4) })
	run("indirect call", func() {
		f := V.M
		defer func() { f(V{}) }() // not called directly by the deferred function: no recovery
		panic(5)
	})
	var w *Wrap
	run("nil embedded", func() { fmt.Println(w.Inner.F()) })
	run("nil outer", func() { fmt.Println(w.F()) })
	fmt.Println((*Outer).Get(&Outer{Q: &Q{}}))
}
