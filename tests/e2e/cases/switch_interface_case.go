package main

import "fmt"

// In a switch without a tag, a case of interface type is compared with true.
func pick(i interface{}) string {
	switch {
	case i:
		return "true"
	case false:
		return "false case"
	default:
		return "default"
	}
}

func main() {
	var e error
	fmt.Println(pick(true), pick(false), pick(nil), pick(1), pick(e))
	type B bool
	fmt.Println(pick(B(true)))
}
