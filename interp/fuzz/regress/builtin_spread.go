// ok
package main

func two() (float64, float64)     { return 1, 2 }
func sl() ([]byte, byte, byte)     { return nil, 1, 2 }
func cp() ([]byte, string)         { return nil, "x" }
func mm() (map[int]int, int)       { return nil, 0 }

func main() {
	_ = complex(two())
	_ = append(sl())
	_ = copy(cp())
	delete(mm())
	println(real(complex((two()))))
}
