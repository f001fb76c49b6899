package main

import (
	"fmt"
	"os"
	"strconv"
)

func main() {
	n := 200000000
	if len(os.Args) > 1 {
		n, _ = strconv.Atoi(os.Args[1])
	}
	s := 0
	for i := 0; i < n; i++ {
		s += i ^ (i >> 3)
	}
	f := 0.0
	for i := 0; i < n/4; i++ {
		f = f*0.999 + float64(i)
	}
	fmt.Println(s, f)
}
