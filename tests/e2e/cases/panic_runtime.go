package main

type S string

func level2(m map[string]int, k S) {
	panic(k)
}

func level1() {
	level2(nil, "x")
}

func main() {
	level1()
}
