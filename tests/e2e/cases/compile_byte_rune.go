package main

import "fmt"

func main() {
	var b byte = "s"
	var r rune = 1.5
	var bs []byte = "x"
	x := byte(1)
	var s string = x
	var rs []rune
	var i int = rs
	c := 'c'
	var t string = c
	str := "abc"
	str[0] = 'x'
	var u uint8 = 1
	var v int32 = 2
	switch interface{}(u) {
	case uint8(0):
	case byte(0):
	case int32(0):
	case rune(0):
	}
	fmt.Println(b, r, bs, s, i, t, v+u)
}
