package main

import "fmt"

type T struct{ a, b int }

type S string

func main() {
	fmt.Println("before")
	defer fmt.Println("deferred runs")
	defer func() {
		panic(fmt.Sprint(recover(), " again"))
	}()
	panic(T{1, 2})
}
