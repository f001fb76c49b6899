package main

import "fmt"

// Goroutines that write one map without a lock: the run ends with Go's fatal error.
func main() {
	counts := map[int]int{}
	done := make(chan bool)
	for g := 0; g < 4; g++ {
		go func(g int) {
			for i := 0; ; i++ {
				counts[i%1000] = g
				if i%5000 == 0 {
					delete(counts, i%1000)
				}
			}
		}(g)
	}
	<-done
	fmt.Println(len(counts))
}
