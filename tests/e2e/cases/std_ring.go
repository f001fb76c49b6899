package main

import (
	"container/ring"
	"fmt"
)

func show(r *ring.Ring) {
	fmt.Print(r.Len(), ":")
	r.Do(func(v any) { fmt.Print(" ", v) })
	fmt.Println()
}

func main() {
	r := ring.New(5)
	for i := 0; i < r.Len(); i++ {
		r.Value = i
		r = r.Next()
	}
	show(r)
	show(r.Move(2))
	show(r.Move(-7))
	show(r.Prev())
	s := ring.New(2)
	s.Value, s.Next().Value = "a", "b"
	show(r.Link(s))
	show(r)
	u := r.Unlink(3)
	show(u)
	show(r)
	fmt.Println(r.Unlink(0), ring.New(0), ring.New(-1).Len())
	var z ring.Ring
	show(&z)
	fmt.Println(z.Next() == &z, z.Prev() == &z, z.Move(3) == &z)
	var nilr *ring.Ring
	show(nilr)
	t := ring.New(3)
	show(t.Link(t.Next()))
	show(t)
	one := ring.New(1)
	show(one.Link(one))
}
