package main

import (
	"fmt"
	"os"
	"strconv"
)

func main() {
	n := 2000000
	if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
		n = v // the last argument, when numeric, sets the size
	}
	m := make(map[int]int)
	for i := 0; i < n; i++ {
		m[i*7] = i
	}
	hits := 0
	for i := 0; i < 2*n; i++ {
		if _, ok := m[i]; ok {
			hits++
		}
	}
	words := map[string]int{}
	keys := []string{"alpha", "beta", "gamma", "delta", "epsilon"}
	for i := 0; i < n; i++ {
		words[keys[i%len(keys)]]++
	}
	fmt.Println(len(m), hits, words["gamma"])
}
