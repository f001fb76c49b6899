// fmt with math/big operands: Int's verbs, flags, widths and precisions; values inside
// structs, slices and maps; a script's own Formatter.
package main

import (
	"fmt"
	"math/big"
)

type money int

func (m money) Format(s fmt.State, verb rune) {
	fmt.Fprintf(s, "<%c %d.%02d", verb, int(m)/100, int(m)%100)
	if w, ok := s.Width(); ok {
		fmt.Fprintf(s, " w=%d", w)
	}
	if p, ok := s.Precision(); ok {
		fmt.Fprintf(s, " p=%d", p)
	}
	for _, f := range "-+# 0" {
		if s.Flag(int(f)) {
			fmt.Fprintf(s, " %c", f)
		}
	}
	s.Write([]byte(">"))
}

type boom struct{}

func (boom) Format(fmt.State, rune) { panic("boom") }

type holder struct {
	N *big.Int
	R *big.Rat
	F *big.Float
}

func main() {
	vals := []*big.Int{big.NewInt(0), big.NewInt(42), big.NewInt(-42), big.NewInt(255)}
	h, _ := new(big.Int).SetString("-123456789abcdef0123456789", 16)
	vals = append(vals, h, nil)
	for _, f := range []string{"%d", "%v", "%s", "%b", "%o", "%O", "%x", "%X", "%#x", "%#X", "%#b", "%#o", "%+d",
		"% d", "%8d", "%-8d|", "%08d", "%.5d", "%.0d", "%8.3x", "%+08d", "%-+8d|", "% 010x", "%#10x", "%.d", "%q",
		"%c", "%e", "%t"} {
		fmt.Printf("%-7s", f)
		for _, v := range vals {
			fmt.Printf(" ["+f+"]", v)
		}
		fmt.Println()
	}
	x := holder{big.NewInt(7), big.NewRat(1, 3), big.NewFloat(2.5)}
	fmt.Printf("%v %+v\n", x, x)
	fmt.Println([]*big.Int{big.NewInt(1), nil, big.NewInt(-3)}, map[string]*big.Int{"k": big.NewInt(9)})
	fmt.Println(big.NewRat(-4, 6), big.NewFloat(1e100), new(big.Float).SetPrec(100).SetInt64(3))
	fmt.Printf("%v|%8.2v|%-+6d|%#v|%s|%x\n", money(1234), money(5), money(1), money(2), money(3), money(4))
	fmt.Println(money(99), fmt.Sprint(money(7)))
	fmt.Printf("%v %d\n", boom{}, 1)
	s := fmt.Sprintf("%5d|%-5d|%05d", big.NewInt(-3), big.NewInt(3), big.NewInt(-3))
	fmt.Println(s, len(s))
}
