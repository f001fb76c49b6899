package main

import "fmt"

var big uint64 = 1<<64 - 1
var mid uint = 1 << 63
var neg = -1

func try(name string, f func()) {
	defer func() { fmt.Println(name+":", recover()) }()
	f()
}

type pair struct{ a, b int32 }

func main() {
	s := []int{1, 2, 3}
	b := []byte("abc")
	ps := []pair{{1, 2}}
	var arr [3]int
	str := "xyz"
	try("store", func() { s[big] = 1 })
	try("store byte", func() { b[mid] = 1 })
	try("store struct", func() { ps[big] = pair{} })
	try("multi assign", func() { s[0], s[big] = 5, 6 })
	try("op assign", func() { s[big] += 2 })
	try("array store", func() { arr[big] = 1 })
	try("array ptr", func() { p := &arr; _ = p[mid] })
	try("struct load", func() { _ = ps[big].a })
	try("string", func() { _ = str[uintptr(big)] })
	try("signed", func() { _ = s[neg] })
	try("string slice", func() { _ = str[big:] })
	try("string slice hi", func() { _ = str[:big] })
	try("slice3", func() { _ = s[0:1:big] })
	try("slice3 mid", func() { _ = s[0:big:2] })
	try("array slice", func() { _ = arr[big:] })
	try("mixed", func() { _ = s[big:neg] })
	try("uint32", func() { _ = s[uint32(1<<32-1)] })
}
