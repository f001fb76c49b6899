package main

import "fmt"

type B bool

// In a switch without a tag, an interface-typed case compares with true.
func classify(v interface{}) string {
	switch {
	case v:
		return "true"
	case B(true) == v:
		return "B(true)"
	default:
		return "other"
	}
}

func main() {
	for _, v := range []interface{}{true, false, B(true), 1, nil, "true"} {
		fmt.Printf("%v: %s\n", v, classify(v))
	}
	var e error
	switch {
	case e == nil:
		fmt.Println("nil error")
	}
}
