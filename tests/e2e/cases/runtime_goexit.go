package main

import (
	"fmt"
	"runtime"
	"sort"
	"sync"
)

func main() {
	var wg sync.WaitGroup
	wg.Add(1)
	go func() {
		defer wg.Done()
		defer func() { fmt.Println("recover during Goexit:", recover()) }()
		runtime.Goexit()
		fmt.Println("not reached")
	}()
	wg.Wait()
	wg.Add(1)
	go func() {
		// through a call from the host
		defer wg.Done()
		s := []int{3, 1, 2}
		sort.Slice(s, func(i, j int) bool { runtime.Goexit(); return false })
		fmt.Println("not reached")
	}()
	wg.Wait()
	wg.Add(1)
	go func() {
		defer wg.Done()
		defer func() { fmt.Println("recovered:", recover()) }()
		defer func() { panic("in a deferred call") }()
		runtime.Goexit()
	}()
	wg.Wait()

	// main's Goexit runs its deferred calls, lets the others finish, then ends the program
	done := make(chan bool)
	go func() {
		<-done
		fmt.Println("last goroutine ends")
	}()
	defer close(done)
	defer fmt.Println("main's deferred call")
	runtime.Goexit()
}
