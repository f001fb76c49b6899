package main

import (
	"fmt"
	"sort"
	"strconv"
	"strings"
)

func main() {
	fmt.Println(strconv.QuoteToGraphic("a\u00a0b\tc☺\x01"), strconv.QuoteRuneToGraphic('\u2028'), string(strconv.AppendQuoteToASCII(nil, "é")),
		string(strconv.AppendQuoteRuneToGraphic([]byte("x"), '\n')), string(strconv.AppendQuoteRuneToASCII(nil, '☺')), string(strconv.AppendQuoteToGraphic(nil, "\u00a0")))
	for _, s := range []string{`"abc"def`, "`raw`x", `'a'b`, `"unterminated`, `x"a"`} {
		q, err := strconv.QuotedPrefix(s)
		fmt.Printf("%q %v\n", q, err)
	}
	for _, s := range []string{`\u263a rest`, `\x41z`, "é!", `\'`, `\q`, `"x`} {
		v, mb, tail, err := strconv.UnquoteChar(s, '"')
		fmt.Println(v, mb, tail, err)
	}
	fmt.Println(strconv.FormatComplex(1.5-2i, 'f', 2, 128), strconv.FormatComplex(complex(1.0/3, 0), 'g', -1, 64), strconv.FormatComplex(3i, 'e', 3, 128))
	for _, s := range []string{"1+2i", "(3.5-1e3i)", "2i", "-4", "NaN+Infi", "1+", "1e400+1i", "x"} {
		c, err := strconv.ParseComplex(s, 128)
		fmt.Println(c, err)
	}
	words := []string{"apple", "fig", "kiwi", "pear"}
	for _, w := range []string{"fig", "banana", "zzz", "a"} {
		i, found := sort.Find(len(words), func(i int) int { return strings.Compare(w, words[i]) })
		fmt.Println(w, i, found)
	}
}
