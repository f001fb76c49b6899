// ok
package main

func main() {
	var a [1 << 40]byte
	b := [64 << 20]int{}
	a[1<<39] = 1
	b[5] = 2
	println(len(a), len(b))
}
