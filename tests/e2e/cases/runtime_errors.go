package main

import "fmt"

func try(name string, f func()) {
	defer func() { fmt.Printf("%s: %v\n", name, recover()) }()
	f()
}

func main() {
	zero := 0
	try("divide", func() { fmt.Println(1 / zero) })
	try("modulo", func() { fmt.Println(5 % zero) })
	try("min int / -1", func() {
		x, y := int64(-1<<63), int64(-1)
		fmt.Println(x/y, x%y)
	})
	try("nil map read", func() {
		var m map[string]int
		v, ok := m["x"]
		fmt.Println(v, ok, len(m))
		delete(m, "x")
	})
	try("nil map write", func() {
		var m map[string]int
		m["a"] = 1
	})
	try("closed channel receive", func() {
		c := make(chan int, 1)
		c <- 7
		close(c)
		v, ok := <-c
		w, ok2 := <-c
		fmt.Println(v, ok, w, ok2)
	})
	try("send on closed", func() {
		c := make(chan int, 1)
		close(c)
		c <- 1
	})
	try("close closed", func() {
		c := make(chan int)
		close(c)
		close(c)
	})
	try("close nil", func() {
		var c chan int
		close(c)
	})
	try("huge make", func() {
		n := 1 << 50
		_ = make([]byte, n)
	})
	try("huge make int64", func() {
		n := 1 << 62
		_ = make([]int64, n)
	})
	try("negative make", func() {
		n := -1
		_ = make([]int, n)
	})
	try("huge chan", func() {
		n := 1 << 62
		_ = make(chan int, n)
	})
	try("negative map hint", func() {
		n := -1 << 62
		m := make(map[int]int, n)
		fmt.Println(len(m))
	})
	try("nil deref", func() {
		var p *struct{ a int }
		fmt.Println(p.a)
	})
	try("append overflow", func() {
		n := int(^uint(0) >> 1)
		a := make([]struct{}, n)
		_ = append(a, a...)
	})
	try("append one past the limit", func() {
		a := make([]struct{}, int(^uint(0)>>1))
		_ = append(a, struct{}{})
	})
	try("slice bounds", func() {
		a := []int{1, 2, 3}
		i := 5
		_ = a[1:i]
	})
}
