package main

import "fmt"

type Level int8

const (
	Low  Level = 100
	High       = Low + 100
)

func main() {
	var u uint8 = 255
	fmt.Println(u, int32(1)<<31, High)
	fmt.Println(uint32(0xffffffff) * 2)
	fmt.Println(uint8('a') + 200)
	fmt.Println(int(3.5), uint(-1))
}
