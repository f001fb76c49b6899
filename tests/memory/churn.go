// Allocates about 10 GB in short-lived strings and slices; only a little stays live.
package main

import (
	"fmt"
	"strings"
)

func main() {
	const chunk = 64 << 10
	total := 0
	keep := make([][]byte, 16)
	s := strings.Repeat("x", 1000)
	for i := 0; total < 10<<30; i++ {
		b := make([]byte, chunk)
		b[i%chunk] = byte(i)
		keep[i%len(keep)] = b
		total += chunk
		if i%8 == 0 {
			t := s + fmt.Sprint(i) // a fresh string each time
			total += len(t)
			u := []int{i, i + 1, i + 2}
			u = append(u, len(t))
			total += 8 * cap(u)
		}
	}
	fmt.Println("allocated GB:", total>>30)
}
