package main

import (
	"bufio"
	"fmt"
	"strings"
)

func main() {
	var a, b int
	var s string
	var f float64
	n, err := fmt.Sscan("12 abc\n 3.5", &a, &s, &f)
	fmt.Println(n, err, a, s, f)
	cases := []struct {
		in, format string
	}{
		{"7 8", "%d %d"},
		{"7\n8", "%d %d"},
		{"x=5,y=6", "x=%d,y=%d"},
		{"x=5;y=6", "x=%d,y=%d"},
		{"12345", "%3d%d"},
		{"abc", "%d"},
		{"5", "%d %d"},
		{"0x1f 0b101", "%v %v"},
		{"ff 17", "%x %o"},
		{"9", "%d%%"},
		{"", "%d"},
		{"99999999999999999999 1", "%d %d"},
	}
	for _, c := range cases {
		a, b = 0, 0
		n, err := fmt.Sscanf(c.in, c.format, &a, &b)
		fmt.Printf("%q %q -> %d %v %d %d\n", c.in, c.format, n, err, a, b)
	}
	n, err = fmt.Sscanf("1 2", "%d", &a)
	fmt.Println(n, err)
	n, err = fmt.Sscanf("1", "%d %d %d", &a, &b)
	fmt.Println(n, err)
	var i8 int8
	n, err = fmt.Sscan("300", &i8)
	fmt.Println(n, err, i8)
	n, err = fmt.Sscanln("1\n2", &a, &b)
	fmt.Println(n, err, a)
	n, err = fmt.Sscanln("1 2 3", &a, &b)
	fmt.Println(n, err)
	n, err = fmt.Sscan("", &a)
	fmt.Println(n, err)
	var bo bool
	var q string
	var c rune
	n, err = fmt.Sscanf(`true "hi\tthere" Z`, "%t %q %c", &bo, &q, &c)
	fmt.Println(n, err, bo, q, c)
	n, err = fmt.Sscan("tru", &bo)
	fmt.Println(n, err)
	n, err = fmt.Sscan("1", a)
	fmt.Println(n, err)
	var m map[string]int
	n, err = fmt.Sscan("1", &m)
	fmt.Println(n, err)
	var hs string
	var z complex128
	n, err = fmt.Sscanf("68656c6c6f (1+2i)", "%x %v", &hs, &z)
	fmt.Println(n, err, hs, z)
	n, err = fmt.Sscanf("1.5e3 -inf", "%g %f", &f, &z)
	fmt.Println(n, err, f)
	n, err = fmt.Sscanf("3", "%s", &a)
	fmt.Println(n, err)
	r := bufio.NewReader(strings.NewReader("10 20\n30 40\n"))
	for {
		n, err := fmt.Fscanln(r, &a, &b)
		if err != nil {
			fmt.Println(n, err)
			break
		}
		fmt.Println(a + b)
	}
	sr := strings.NewReader("héllo wörld 42")
	var w1, w2 string
	n, err = fmt.Fscan(sr, &w1, &w2, &a)
	fmt.Println(n, err, w1, w2, a)
}
