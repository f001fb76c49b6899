package main

import (
	"fmt"
	"math/rand"
	"sort"
)

func main() {
	r := rand.New(rand.NewSource(3))
	z := rand.NewZipf(r, 1.5, 2, 100)
	hist := map[uint64]int{}
	for i := 0; i < 2000; i++ {
		hist[z.Uint64()]++
	}
	keys := make([]int, 0, len(hist))
	for k := range hist {
		keys = append(keys, int(k))
	}
	sort.Ints(keys)
	for _, k := range keys[:10] {
		fmt.Print(k, ":", hist[uint64(k)], " ")
	}
	fmt.Println(len(keys), keys[len(keys)-1])
	fmt.Println(rand.NewZipf(r, 1, 1, 10) == nil, rand.NewZipf(r, 2, 0.5, 10) == nil)
	z2 := rand.NewZipf(rand.New(rand.NewSource(9)), 3.5, 1, 1<<40)
	for i := 0; i < 8; i++ {
		fmt.Print(z2.Uint64(), " ")
	}
	fmt.Println()
	defer func() { fmt.Println("recovered:", recover()) }()
	var nz *rand.Zipf
	nz.Uint64()
}
