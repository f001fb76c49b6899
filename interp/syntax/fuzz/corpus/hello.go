package main

import "fmt"

func main() {
	fmt.Println("hi", 1+2)
}
