package main

import "fmt"

// Every deferred call panics again one level deeper: the stack runs out.
func f(n int) {
	defer func() { f(n + 1) }()
	panic(n)
}

func main() {
	fmt.Println("start")
	f(0)
}
