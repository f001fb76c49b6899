package main

import (
	"fmt"
	"os"
	"strconv"
)

type Vec struct{ X, Y, Z float64 }

func (a Vec) Add(b Vec) Vec       { return Vec{a.X + b.X, a.Y + b.Y, a.Z + b.Z} }
func (a Vec) Scale(k float64) Vec { return Vec{a.X * k, a.Y * k, a.Z * k} }
func (a *Vec) Norm2() float64     { return a.X*a.X + a.Y*a.Y + a.Z*a.Z }

type Shape interface {
	Area() float64
}

type Sq struct{ s float64 }
type Ci struct{ r float64 }

func (q Sq) Area() float64  { return q.s * q.s }
func (c *Ci) Area() float64 { return 3.14159 * c.r * c.r }

func main() {
	n := 3000000
	if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
		n = v // the last argument, when numeric, sets the size
	}
	acc := Vec{}
	for i := 0; i < n; i++ {
		v := Vec{float64(i), 1, 2}
		acc = acc.Add(v.Scale(0.5))
	}
	shapes := []Shape{Sq{2}, &Ci{1}, Sq{3}}
	area := 0.0
	for i := 0; i < n; i++ {
		area += shapes[i%3].Area()
	}
	fmt.Printf("%.1f %.1f\n", acc.Norm2(), area)
}
