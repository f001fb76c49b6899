package main

import (
	"errors"
	"fmt"
	"sort"
	"strings"
)

type Temp float64

func (t Temp) String() string { return fmt.Sprintf("%.1f°C", float64(t)) }

type Bad struct{}

func (Bad) String() string { panic("inner") }

type NotFound struct{ name string }

func (e NotFound) Error() string { return e.name + " not found" }

type byAbs []int

func (b byAbs) Len() int           { return len(b) }
func (b byAbs) Less(i, j int) bool { return abs(b[i]) < abs(b[j]) }
func (b byAbs) Swap(i, j int)      { b[i], b[j] = b[j], b[i] }

func abs(x int) int {
	if x < 0 {
		return -x
	}
	return x
}

func main() {
	// the runtime calls back into script methods: String, Error, Less/Swap, closures
	fmt.Println(Temp(21.55), []Temp{1, 2}, map[string]Temp{"a": 3})
	fmt.Printf("%v|%s|%d\n", Temp(1), Temp(2), 3)
	var err error = NotFound{"key"}
	fmt.Println(err, fmt.Errorf("lookup: %w", err))
	var nf NotFound
	fmt.Println(errors.As(fmt.Errorf("x: %w", err), &nf), nf.name)
	xs := byAbs{-5, 3, -1, 4}
	sort.Sort(xs)
	fmt.Println(xs)
	fmt.Println(strings.Map(func(r rune) rune {
		if r == 'a' {
			return -1
		}
		return r + 1
	}, "banana"))
	fmt.Println(strings.IndexFunc("hello world", func(r rune) bool { return r == ' ' }))
	fmt.Println(Bad{})
}
