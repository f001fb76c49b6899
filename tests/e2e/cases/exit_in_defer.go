package main

import (
	"fmt"
	"os"
)

func main() {
	defer fmt.Println("not printed: os.Exit skips deferred calls")
	defer func() {
		fmt.Println("in the deferred call")
		os.Exit(3)
	}()
	fmt.Print("a line without a newline ")
	panic("boom")
}
