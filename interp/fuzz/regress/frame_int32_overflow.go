// error: stack frame too large (>1GB)
package main

type T [1 << 31]byte

func g(a, b T) {}

func main() {
	var f func(T, T, T)
	_ = f
	func(x [3 << 30]byte) {}([3 << 30]byte{})
}
