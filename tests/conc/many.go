// 10,000 goroutines each wait on a channel until main releases them all.
package main

import (
	"fmt"
	"runtime"
	"sync"
)

func main() {
	const n = 10000
	release := make(chan struct{})
	results := make(chan int, n)
	var started sync.WaitGroup
	for i := 0; i < n; i++ {
		started.Add(1)
		go func(i int) {
			started.Done()
			<-release
			results <- i
		}(i)
	}
	started.Wait()
	fmt.Println("waiting:", runtime.NumGoroutine() >= n)
	close(release)
	sum := 0
	for i := 0; i < n; i++ {
		sum += <-results
	}
	fmt.Println("sum:", sum, sum == n*(n-1)/2)
}
