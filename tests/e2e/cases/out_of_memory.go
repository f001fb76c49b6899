package main

import "fmt"

func main() {
	fmt.Println("before")
	n := 1 << 47
	b := make([]byte, n)
	fmt.Println(len(b))
}
