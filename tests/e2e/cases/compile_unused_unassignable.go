package main

type T struct{ n int }

const n = 1

func g() int { return 1 }

func main() {
	n = 2
	true = false
	1 = 7
	"hi" = 7
	nil = 7
	len("") = 7
	[]int{} = nil
	x := 1
	x + 1 = 7
	g() = 2
	T{}.n = 3
	m := map[int]T{}
	m[0].n = 1
	x + 1
	g
	-x
	x == 1
	(x)
	f := func() {}
	f
}
