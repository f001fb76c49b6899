package main

import (
	"fmt"
	"os"
	"strconv"
)

// Sieve of Eratosthenes and prefix sums over slices.
func main() {
	n := 20000000
	if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
		n = v // the last argument, when numeric, sets the size
	}
	composite := make([]bool, n+1)
	count := 0
	for i := 2; i <= n; i++ {
		if !composite[i] {
			count++
			for j := i * 2; j <= n; j += i {
				composite[j] = true
			}
		}
	}
	sums := make([]int, 0)
	for i := 0; i < n/10; i++ {
		sums = append(sums, i)
	}
	for i := 1; i < len(sums); i++ {
		sums[i] += sums[i-1]
	}
	fmt.Println(count, sums[len(sums)-1])
}
