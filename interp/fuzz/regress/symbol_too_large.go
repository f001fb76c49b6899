// error: main.b: symbol too large (34359738368 bytes > 2000000000 bytes)
package main

var b [1 << 32]int

func main() { _ = b[3] }
