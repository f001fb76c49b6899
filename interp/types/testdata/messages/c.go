package main

import (
	"fmt"
	"os"
)

type T struct {
	a int
	b string
}

func (t T) M() {}
func (t T) M() {}

type U struct{ T }

func (u U) a() {}

func main() {
	t := T{1, "x", 3}
	t2 := T{a: 1, c: 2}
	t3 := T{1}
	var ch chan<- int
	<-ch
	var rc <-chan int
	rc <- 1
	switch x := 5; x {
	case 1, 1:
	case "a":
	}
	defer fmt.Println()
	go len("x")
L:
	for {
		break M
	}
	continue
	var f func()
	if f == nil || f == f {
	}
	var e interface{} = 1
	switch e.(type) {
	case int, int:
	}
	select {
	case x := 1:
	}
	fmt.Println(t, t2, t3)
	var y int
	y, z := 1
	os.Exit()
	_ = append()
	_ = len(1)
	_ = make(int)
	_ = new(1)
	copy(1, 2)
	delete(1, 2)
	close(1)
	var s []int = nil
	_ = s[1:0]
	_ = cap(map[int]int{})
}
