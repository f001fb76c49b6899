package main

import "fmt"

func main() {
	var s []int
	for i := 0; i < 10; i++ {
		s = append(s, i)
		fmt.Print(cap(s), " ")
	}
	fmt.Println()
	t := s[2:5]
	t = append(t, 100) // shares s's backing array
	fmt.Println(s, t, len(t), cap(t))
	u := s[2:5:5]
	u = append(u, 200) // full capacity: copies
	fmt.Println(s[5], u)
	n := copy(s, []int{9, 9, 9})
	fmt.Println(n, s[:4])
	a := [3]int{1, 2, 3}
	b := a // arrays are values
	b[0] = 99
	fmt.Println(a, b, a == [3]int{1, 2, 3})
	p := &a
	p[1] = 20
	sl := a[:]
	sl[2] = 30
	fmt.Println(a, len(p))
	grid := make([][]string, 2)
	for i := range grid {
		grid[i] = make([]string, 2)
		for j := range grid[i] {
			grid[i][j] = fmt.Sprint(i, j)
		}
	}
	fmt.Println(grid)
	bs := append([]byte("hi "), "there"...)
	fmt.Println(string(bs))
	var nilS []int
	fmt.Println(nilS == nil, len(nilS), []int{} == nil)
	defer func() { fmt.Println("recovered:", recover()) }()
	i := 5
	fmt.Println(s[1:i:3])
}
