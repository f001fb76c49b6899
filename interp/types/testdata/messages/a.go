package main

import (
	"fmt"
	"os"
	"strings"
)

type T struct{ a int }

func (t *T) Set(v int) { t.a = v }

type Setter interface{ Set(int) }

func two() (int, error) { return 0, nil }

func main() {
	var s Setter = T{}
	x := two()
	var y int = "s"
	z := strings.NoSuch("a")
	T{}.Set(1)
	var m map[string]T
	m["a"].a = 1
	for i := 0; i < 3; i++ {
	}
	q := 5
	fmt.Println(s, x, y, z)
	if q {
	}
	var f float64 = 1 << 70
	_ = f
	w := []int{1, 2} + 1
	_ = w
	const c uint8 = 256
	os.Exit("1")
}
