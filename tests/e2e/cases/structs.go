package main

import "fmt"

type Point struct{ X, Y int }

func (p Point) Add(q Point) Point { return Point{p.X + q.X, p.Y + q.Y} }
func (p *Point) Scale(k int)      { p.X *= k; p.Y *= k }
func (p Point) String() string    { return fmt.Sprintf("(%d,%d)", p.X, p.Y) }

type Named struct {
	Point
	Name string
}

type Logger struct{ prefix string }

func (l *Logger) Log(s string) { fmt.Println(l.prefix + s) }

type Service struct {
	*Logger
	calls int
}

func main() {
	p := Point{1, 2}
	p.Scale(3)
	q := p.Add(Point{1, 1})
	fmt.Println(p, q, p == Point{3, 6}, p != q)
	n := Named{Point{5, 6}, "n"}
	n.Scale(2) // promoted pointer method on an addressable value
	fmt.Println(n.X, n.Point, n.Add(p), n)
	s := Service{&Logger{"> "}, 0}
	s.Log("hello")
	f := s.Log // method value
	s.Logger = &Logger{"new "}
	f("bound earlier")
	g := (*Point).Scale // method expression
	g(&p, 10)
	h := Point.Add
	fmt.Println(p, h(p, p))
	pp := &Point{7, 8}
	pp.X++
	fmt.Println(*pp, pp.Add(*pp))
	anon := struct {
		A int
		B string
	}{1, "b"}
	fmt.Printf("%v %+v\n", anon, anon)
	type pair struct {
		k string
		v []int
	}
	ps := []pair{{"a", []int{1}}, {k: "b"}}
	fmt.Printf("%v %d\n", ps, len(ps[1].v))
}
