package main

import (
	"errors"
	"fmt"
)

type T struct{ a, b int }

func main() {
	defer fmt.Println("outer deferred call runs")
	defer func() {
		r := recover()
		fmt.Println("recovered:", r)
		panic(fmt.Sprintf("again: %v", r))
	}()
	defer func() {
		panic(errors.New("from a deferred call"))
	}()
	panic(T{1, 2})
}
