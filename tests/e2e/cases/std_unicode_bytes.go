package main

import (
	"bytes"
	"fmt"
	"strings"
	"unicode"
)

func main() {
	for _, r := range []rune{'a', 'Z', '5', '中', 'é', 'Ж', ' ', '!', 'ǅ', 0x10400, -1} {
		fmt.Println(string(r), unicode.Is(unicode.Han, r), unicode.Is(unicode.Latin, r), unicode.In(r, unicode.Cyrillic, unicode.Digit),
			unicode.Is(unicode.Lu, r), unicode.Is(unicode.White_Space, r), unicode.IsOneOf([]*unicode.RangeTable{unicode.Letter}, r),
			unicode.To(unicode.UpperCase, r), unicode.SimpleFold(r), unicode.Is(unicode.Deseret, r))
	}
	fmt.Println(len(unicode.Categories), len(unicode.Scripts), len(unicode.Properties), len(unicode.FoldCategory), len(unicode.FoldScript))
	fmt.Println(unicode.Letter == unicode.L, unicode.Scripts["Greek"] == unicode.Greek, unicode.Han.LatinOffset, len(unicode.Latin.R16), unicode.Latin.R16[0], unicode.Latin.R32)
	fmt.Println(unicode.Is(unicode.FoldCategory["Lu"], 'k'), unicode.Version, unicode.TurkishCase.ToUpper('i'), unicode.TurkishCase.ToLower('I'), unicode.AzeriCase.ToTitle('x'))
	fmt.Println(strings.ToUpperSpecial(unicode.TurkishCase, "istanbul"), strings.ToValidUTF8("a\xff\xfeb\xc0", "?"), strings.Clone("x"))
	fmt.Println(unicode.In('x', unicode.GraphicRanges...), unicode.In(' ', unicode.PrintRanges...))
	b := []byte("  Hello, Wörld! foo  bar ")
	fmt.Printf("%q %q %q %q\n", bytes.TrimSpace(b), bytes.Fields(b), bytes.SplitAfter(b, []byte("o")), bytes.SplitN(b, []byte(" "), 3))
	fmt.Printf("%q %q %q\n", bytes.Trim(b, " !"), bytes.TrimLeft(b, " H"), bytes.TrimRight(b, " ra"))
	fmt.Println(bytes.IndexFunc(b, unicode.IsUpper), bytes.LastIndexFunc(b, unicode.IsUpper), bytes.LastIndexByte(b, 'o'), bytes.LastIndexAny(b, "lo"))
	bf, af, ok := bytes.Cut(b, []byte(","))
	fmt.Printf("%q %q %v %q\n", bf, af, ok, bytes.Map(func(r rune) rune {
		if r == 'o' {
			return -1
		}
		return unicode.ToUpper(r)
	}, b))
	fmt.Printf("%q %q %q %v\n", bytes.Title([]byte("ab cd")), bytes.ToTitle([]byte("ab")), bytes.Split([]byte("añb"), nil), bytes.TrimSpace([]byte("  ")) == nil)
	fmt.Printf("%q %q\n", bytes.FieldsFunc([]byte("a1b22c"), unicode.IsDigit), bytes.ToValidUTF8([]byte("\xffx"), []byte("!")))
	var buf bytes.Buffer
	buf.WriteString("line1\nline2\nrest")
	l, err := buf.ReadBytes('\n')
	fmt.Printf("%q %v %q\n", l, err, buf.Next(3))
	fmt.Println(buf.UnreadByte(), buf.UnreadByte(), buf.String())
	r, n, _ := buf.ReadRune()
	fmt.Println(r, n, buf.UnreadRune(), buf.UnreadRune())
	n64, err := buf.ReadFrom(strings.NewReader(" more"))
	fmt.Println(n64, err, buf.String(), buf.Len())
	s, err := buf.ReadString('#')
	fmt.Printf("%q %v %d\n", s, err, buf.Len())
	rd := bytes.NewReader([]byte("héllo"))
	c, sz, _ := rd.ReadRune()
	c2, sz2, _ := rd.ReadRune()
	fmt.Println(c, sz, c2, sz2, rd.Len(), rd.Size())
	pos, err := rd.Seek(-2, 2)
	rest := make([]byte, 10)
	k, _ := rd.Read(rest)
	fmt.Println(pos, err, string(rest[:k]), rd.UnreadRune())
	_, err = rd.Seek(-100, 1)
	fmt.Println(err)
	defer func() { fmt.Println("recovered:", recover()) }()
	buf.Truncate(100)
}
