package main

import (
	"fmt"
	"os"
	"sort"
	"strconv"
)

func main() {
	n := 500000
	if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
		n = v // the last argument, when numeric, sets the size
	}
	xs := make([]int, n)
	seed := uint32(12345)
	for i := range xs {
		seed = seed*1664525 + 1013904223
		xs[i] = int(seed >> 8)
	}
	ys := append([]int(nil), xs...)
	sort.Ints(xs)
	sort.Slice(ys, func(i, j int) bool { return ys[i] > ys[j] })
	fmt.Println(sort.IntsAreSorted(xs), xs[0] == ys[len(ys)-1], xs[n/2])
}
