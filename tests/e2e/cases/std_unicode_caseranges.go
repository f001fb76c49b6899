package main

import (
	"fmt"
	"unicode"
)

func main() {
	cr := unicode.CaseRanges
	var h uint64
	for _, c := range cr {
		h = h*31 + uint64(c.Lo)<<32 + uint64(c.Hi)
		for _, d := range c.Delta {
			h = h*31 + uint64(uint32(d))
		}
	}
	fmt.Println(len(cr), h, cr[0], cr[len(cr)-1])
	sc := unicode.SpecialCase(cr[:10])
	fmt.Println(string(sc.ToUpper('a')), string(sc.ToLower('Z')), string(sc.ToTitle('ǆ')))
}
