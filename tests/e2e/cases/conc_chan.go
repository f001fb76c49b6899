package main

import (
	"fmt"
	"runtime"
)

func try(name string, f func()) {
	defer func() { fmt.Println(name+":", recover()) }()
	f()
}

func producer(n int) <-chan int {
	c := make(chan int, 2)
	go func() {
		defer close(c)
		for i := 0; i < n; i++ {
			c <- i
		}
	}()
	return c
}

func main() {
	closed := make(chan int, 1)
	close(closed)
	var nilc chan int
	try("send", func() { closed <- 1 })
	try("close closed", func() { close(closed) })
	try("close nil", func() { close(nilc) })
	try("make", func() { n := -1; _ = make(chan int, n) })

	b := make(chan string, 3)
	b <- "a"
	b <- "b"
	fmt.Println(len(b), cap(b), len(nilc), cap(nilc))
	close(b)
	v, ok := <-b
	fmt.Println(v, ok)
	v, ok = <-b
	fmt.Println(v, ok)
	v, ok = <-b
	fmt.Printf("%q %v\n", v, ok)

	sum := 0
	for x := range producer(100) {
		sum += x
	}
	fmt.Println("range:", sum)

	select {
	case nilc <- 1:
		fmt.Println("nil send?")
	case <-nilc:
		fmt.Println("nil recv?")
	default:
		fmt.Println("default")
	}

	// Fair choice: both ready cases get picked.
	a, c := make(chan int, 1), make(chan int, 1)
	seen := [2]int{}
	for i := 0; i < 1000; i++ {
		a <- 1
		c <- 1
		select {
		case <-a:
			seen[0]++
			<-c
		case <-c:
			seen[1]++
			<-a
		}
	}
	fmt.Println("fair:", seen[0] > 300, seen[1] > 300)

	// Unbuffered hand-off between goroutines in both directions, with a struct element.
	type msg struct {
		id   int
		text string
	}
	req, resp := make(chan msg), make(chan msg)
	go func() {
		for m := range req {
			resp <- msg{m.id * 2, m.text + "!"}
		}
		close(resp)
	}()
	go func() {
		for i := 1; i <= 3; i++ {
			req <- msg{i, fmt.Sprint("m", i)}
		}
		close(req)
	}()
	for m := range resp {
		fmt.Println(m.id, m.text)
	}
	done := make(chan bool)
	go func() { runtime.Gosched(); done <- true }()
	fmt.Println(<-done, runtime.NumGoroutine() >= 1)
	n := runtime.NumCPU()
	fmt.Println(runtime.GOMAXPROCS(0) == n, runtime.GOMAXPROCS(2) == n, runtime.GOMAXPROCS(-1), runtime.GOMAXPROCS(3))
}
