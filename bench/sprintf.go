package main

import (
	"fmt"
	"os"
	"strconv"
)

// fmt.Sprintf with mixed verbs, then strconv round trips.
func main() {
	n := 300000
	if len(os.Args) > 1 {
		if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
			n = v
		}
	}
	total := 0
	for i := 0; i < n; i++ {
		s := fmt.Sprintf("item %d: %s=%.3f [%5x] %v", i, "key", float64(i)/7, i, i%2 == 0)
		total += len(s)
	}
	sum := 0
	for i := 0; i < n; i++ {
		s := strconv.Itoa(i * 31)
		v, _ := strconv.Atoi(s)
		f := strconv.FormatFloat(float64(i)/3, 'g', -1, 64)
		x, _ := strconv.ParseFloat(f, 64)
		sum += v + int(x)
	}
	fmt.Println(total, sum)
}
