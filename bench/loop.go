package main

import (
	"fmt"
	"os"
	"strconv"
)

func main() {
	n := 200000000
	if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
		n = v // the last argument, when numeric, sets the size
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
