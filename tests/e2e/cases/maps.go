package main

import (
	"fmt"
	"sort"
)

type key struct {
	a string
	b int
}

func main() {
	m := map[string]int{"one": 1, "two": 2}
	m["three"] = 3
	v, ok := m["four"]
	fmt.Println(len(m), m["two"], v, ok)
	delete(m, "one")
	keys := []string{}
	for k := range m {
		keys = append(keys, k)
	}
	sort.Strings(keys)
	fmt.Println(keys, m)
	sm := map[key][]int{}
	sm[key{"x", 1}] = append(sm[key{"x", 1}], 5)
	sm[key{"x", 1}] = append(sm[key{"x", 1}], 6)
	fmt.Println(sm)
	im := map[interface{}]string{1: "int", "1": "string", 1.5: "float"}
	fmt.Println(im[1], im["1"], im[1.5], len(im))
	counts := map[rune]int{}
	for _, r := range "hello" {
		counts[r]++
	}
	fmt.Println(counts['l'], counts['z'])
	var nm map[string]int
	fmt.Println(nm["x"], len(nm))
	defer func() { fmt.Println("recovered:", recover()) }()
	nm["x"] = 1
}
