package main

import "fmt"

func classify(n int) string {
	switch {
	case n < 0:
		return "neg"
	case n == 0:
		return "zero"
	case n%2 == 0:
		return "even"
	}
	return "odd"
}

func main() {
	for _, n := range []int{-3, 0, 4, 7} {
		fmt.Print(classify(n), " ")
	}
	fmt.Println()
	switch x := 2; x {
	case 1:
		fmt.Println("one")
	case 2:
		fmt.Println("two")
		fallthrough
	case 3:
		fmt.Println("three (fallthrough)")
	default:
		fmt.Println("default")
	}
outer:
	for i := 0; i < 3; i++ {
		for j := 0; j < 3; j++ {
			if j == 2 {
				continue outer
			}
			if i == 2 {
				break outer
			}
			fmt.Print(i, j, " ")
		}
	}
	fmt.Println()
	i := 0
loop:
	if i < 5 {
		i++
		goto loop
	}
	fmt.Println("goto:", i)
	sum := 0
	for {
		sum++
		if sum > 9 {
			break
		}
	}
	arr := [...]string{2: "c", 0: "a"}
	for i, v := range arr {
		fmt.Printf("%d=%q ", i, v)
	}
	fmt.Println(len(arr), sum)
	switch s := "go"; s + "lang" {
	case "golang":
		fmt.Println("matched")
	}
}
