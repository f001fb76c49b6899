package main

import "fmt"

func two() (float64, float64)      { return 1, 2 }
func sl() ([]int, int, int)         { return []int{1}, 2, 3 }
func cp() ([]byte, string)          { return make([]byte, 2), "xyz" }
func mm() (map[string]int, string)  { return map[string]int{"a": 1, "b": 2}, "a" }

func main() {
	fmt.Println(complex(two()))
	fmt.Println(append(sl()))
	fmt.Println(copy(cp()))
	m, _ := mm()
	delete(mm())
	fmt.Println(len(m))
	var huge [20 << 20]byte
	huge[len(huge)-1] = 7
	fmt.Println(huge[len(huge)-1], len(huge))
}
