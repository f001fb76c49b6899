package main

import (
	"fmt"
	"math/rand"
	"sort"
	"strings"
)

type Person struct {
	Name string
	Age  int
	City string
}

type ByAge []Person

func (a ByAge) Len() int           { return len(a) }
func (a ByAge) Swap(i, j int)      { a[i], a[j] = a[j], a[i] }
func (a ByAge) Less(i, j int) bool { return a[i].Age < a[j].Age }

func main() {
	r := rand.New(rand.NewSource(42))
	fmt.Println(r.Intn(100), r.Int63(), r.Float64(), r.Int31n(10), r.Uint32(), r.Int63n(1e12), r.NormFloat64(), r.ExpFloat64())
	fmt.Println(r.Perm(10))
	xs := []string{"a", "b", "c", "d", "e", "f", "g"}
	r.Shuffle(len(xs), func(i, j int) { xs[i], xs[j] = xs[j], xs[i] })
	fmt.Println(xs)
	rand.Seed(7)
	fmt.Println(rand.Intn(1000), rand.Intn(1000), rand.Float32())
	var people []Person
	cities := []string{"Oslo", "Rome", "Lima"}
	for i := 0; i < 60; i++ {
		people = append(people, Person{fmt.Sprintf("p%02d", i), 20 + r.Intn(5), cities[r.Intn(3)]})
	}
	p1 := append([]Person(nil), people...)
	sort.Slice(p1, func(i, j int) bool { return p1[i].Age < p1[j].Age })
	var names []string
	for _, p := range p1 {
		names = append(names, p.Name)
	}
	fmt.Println(strings.Join(names, " "))
	p2 := append([]Person(nil), people...)
	sort.Sort(ByAge(p2))
	names = names[:0]
	for _, p := range p2 {
		names = append(names, p.Name)
	}
	fmt.Println(strings.Join(names, " "))
	p3 := append([]Person(nil), people...)
	sort.SliceStable(p3, func(i, j int) bool {
		if p3[i].City != p3[j].City {
			return p3[i].City < p3[j].City
		}
		return p3[i].Age > p3[j].Age
	})
	for _, p := range p3[:10] {
		fmt.Print(p.Name, "/", p.City, "/", p.Age, " ")
	}
	fmt.Println()
	p4 := append([]Person(nil), people...)
	sort.Sort(sort.Reverse(ByAge(p4)))
	fmt.Println(p4[0], p4[59], sort.IsSorted(sort.Reverse(ByAge(p4))))
	big := make([]int, 500)
	for i := range big {
		big[i] = r.Intn(50)
	}
	idx := make([]int, len(big))
	for i := range idx {
		idx[i] = i
	}
	sort.Slice(idx, func(a, b int) bool { return big[idx[a]] < big[idx[b]] })
	fmt.Println(idx[:40])
	fl := []float64{3, 1, 2, -0.5, 10}
	sort.Float64s(fl)
	fmt.Println(fl, sort.SearchFloat64s(fl, 2))
	st := sort.StringSlice{"pear", "Apple", "fig"}
	st.Sort()
	fmt.Println(st, sort.StringsAreSorted(st))
	fmt.Println(rand.New(rand.NewSource(-1)).Int(), rand.New(rand.NewSource(1<<40)).Uint64())
}
