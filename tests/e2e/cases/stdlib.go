package main

import (
	"fmt"
	"math"
	"os"
	"sort"
	"strconv"
)

type byLen []string

func (b byLen) Len() int           { return len(b) }
func (b byLen) Less(i, j int) bool { return len(b[i]) < len(b[j]) }
func (b byLen) Swap(i, j int)      { b[i], b[j] = b[j], b[i] }

func main() {
	n, err := strconv.Atoi("123")
	fmt.Println(n+1, err)
	_, err = strconv.Atoi("12a")
	fmt.Println(err)
	_, err = strconv.ParseInt("99999999999999999999", 10, 64)
	fmt.Println(err)
	f, _ := strconv.ParseFloat("2.5e3", 64)
	fmt.Println(f, strconv.Itoa(-45), strconv.FormatInt(255, 16), strconv.Quote("hi\n"), strconv.FormatFloat(1.5, 'f', 3, 64))
	xs := []int{5, 2, 8, 1}
	sort.Ints(xs)
	words := byLen{"ccc", "a", "bb"}
	sort.Sort(words)
	people := []struct {
		name string
		age  int
	}{{"al", 30}, {"bo", 25}, {"cy", 30}}
	sort.SliceStable(people, func(i, j int) bool { return people[i].age < people[j].age })
	fmt.Println(xs, words, people, sort.SearchInts(xs, 5))
	fmt.Println(math.Sqrt(2), math.Floor(-1.5), math.Inf(1), math.MaxInt64, math.Pi)
	fmt.Printf("%.3f %6.2f|%-8v|%t %c %U\n", math.E, 3.14159, "x", true, 'A', 0x1F600)
	fmt.Fprintln(os.Stderr, "to stderr")
	fmt.Printf("%v %+v %T %p\n", []interface{}{1, "a", nil}, struct{ A int }{1}, 1.5, nil)
	if len(os.Args) > 5 {
		os.Exit(9)
	}
	defer fmt.Println("not printed")
	os.Exit(3)
}
