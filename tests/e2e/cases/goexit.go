package main

import (
	"fmt"
	"runtime"
	"sync"
)

func main() {
	var wg sync.WaitGroup
	wg.Add(1)
	go func() {
		defer wg.Done()
		defer func() { fmt.Println("recover during Goexit:", recover()) }()
		func() {
			defer fmt.Println("inner deferred call")
			runtime.Goexit()
		}()
		fmt.Println("not reached")
	}()
	wg.Wait()

	// a panic in a deferred call replaces the Goexit; recovering it ends the goroutine's function
	done := make(chan string)
	go func() {
		defer func() { done <- fmt.Sprint("recovered: ", recover()) }()
		defer panic("during Goexit")
		runtime.Goexit()
	}()
	fmt.Println(<-done)

	c := make(chan int)
	go func() {
		defer close(c)
		for i := 0; i < 3; i++ {
			c <- i
		}
	}()
	for v := range c {
		fmt.Println("got", v)
	}
	defer fmt.Println("main's deferred call")
	runtime.Goexit()
}
