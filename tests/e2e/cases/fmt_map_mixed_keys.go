package main

import (
	"fmt"
	"strings"
)

type Color int

func (c Color) Hue() int { return int(c) }

type Name string
type Pt struct{ X, Y int }
type Big struct{ A, B, C, D int }

func main() {
	m := map[interface{}]string{3: "int3", "b": "strb", 1: "int1", "a": "stra", 2.5: "f", true: "t", false: "f0",
		Color(2): "color", Name("n"): "name", Pt{1, 2}: "pt", int8(4): "i8", uint(5): "u", 'r': "rune", byte(6): "byte",
		[2]int{1, 2}: "arr", Big{}: "big", struct{}{}: "empty", nil: "nil", complex(1, 2): "c", float32(1.5): "f32"}
	fmt.Println(m)
	var k1 interface{} = new(int)
	_ = k1
	type local struct{ s string }
	m2 := map[any]int{local{"x"}: 1, Pt{}: 2, 10: 3, "s": 4, Color(1): 5, Name("a"): 6}
	fmt.Println(m2)
	fmt.Printf("%v\n", map[fmt.Stringer]int{})
	var sb strings.Builder
	fresh := sb
	fresh.WriteString("a copy of an unused Builder is fine ")
	sb.WriteString("x")
	copied := sb
	fmt.Println(fresh.String(), copied.Len())
	for _, f := range []func(){
		func() { copied.WriteString("y") },
		func() { copied.WriteByte('y') },
		func() { copied.WriteRune('y') },
		func() { copied.Grow(1) },
		func() { copied.Write(nil) },
		func() { copied.Reset(); copied.WriteString("after reset") },
	} {
		func() {
			defer func() { fmt.Println("recovered:", recover()) }()
			f()
		}()
	}
	fmt.Println(copied.String())
}
