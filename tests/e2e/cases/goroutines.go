package main

import (
	"fmt"
	"sort"
	"sync"
	"time"
)

func producer(n int, out chan<- int) {
	for i := 0; i < n; i++ {
		out <- i
	}
	close(out)
}

func main() {
	// unbuffered hand-off and range until close
	c := make(chan int)
	go producer(5, c)
	sum := 0
	for v := range c {
		sum += v
	}
	v, ok := <-c
	fmt.Println(sum, v, ok)

	// fan-in with a WaitGroup and a mutex-protected slice
	var wg sync.WaitGroup
	var mu sync.Mutex
	var got []int
	for i := 0; i < 4; i++ {
		wg.Add(1)
		go func(k int) {
			defer wg.Done()
			mu.Lock()
			got = append(got, k*k)
			mu.Unlock()
		}(i)
	}
	wg.Wait()
	sort.Ints(got)
	fmt.Println(got)

	// buffered channel: len, cap, non-blocking select
	b := make(chan string, 2)
	b <- "x"
	fmt.Println(len(b), cap(b))
	select {
	case b <- "y":
		fmt.Println("sent y")
	default:
		fmt.Println("full")
	}
	select {
	case b <- "z":
		fmt.Println("sent z")
	default:
		fmt.Println("full")
	}

	// select with a timeout
	never := make(chan int)
	select {
	case <-never:
		fmt.Println("impossible")
	case <-time.After(5 * time.Millisecond):
		fmt.Println("timed out")
	}

	// a panic in a goroutine recovered there
	done := make(chan string)
	go func() {
		defer func() { done <- fmt.Sprint("recovered: ", recover()) }()
		var m map[string]int
		m["a"] = 1
	}()
	fmt.Println(<-done)

	func() {
		defer func() { fmt.Println(recover()) }()
		close(b)
		close(b)
	}()

	// all goroutines blocked: the runtime reports a deadlock
	<-never
}
