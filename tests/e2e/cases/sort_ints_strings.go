package main

import (
	"fmt"
	"sort"
)

func main() {
	xs := []int{5, -2, 9, 0, 5, -9223372036854775808, 9223372036854775807, 3}
	sort.Ints(xs)
	ss := []string{"b", "", "ab", "a", "b\x00", "B", "é", "aa"}
	sort.Strings(ss)
	var none []int
	sort.Ints(none)
	sort.Strings(nil)
	fmt.Println(xs, sort.IntsAreSorted(xs), none == nil)
	fmt.Printf("%q %v\n", ss, sort.StringsAreSorted(ss))
}
