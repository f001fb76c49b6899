// error: 4:6: stack frame too large (>1GB): 0 MB locals + 2048 MB args
package main

func f() (a [2 << 30]byte) { return }

func main() {}
