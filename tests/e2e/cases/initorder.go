package main

import "fmt"

var (
	a = b + 1
	b = f()
	c, d = pair()
)

func f() int {
	fmt.Println("f runs first")
	return 10
}

func pair() (int, string) { return a * 2, "d" }

func init() { fmt.Println("init 1:", a, b, c, d) }
func init() { fmt.Println("init 2") }

func main() { fmt.Println("main", a, b, c, d) }
