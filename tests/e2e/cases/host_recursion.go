package main

import "fmt"

// String prints its own receiver: the recursion runs through fmt.
type T struct{}

func (t T) String() string { return fmt.Sprint(t) }

func main() { fmt.Println(T{}) }
