package main

import (
	"fmt"
	"strings"
	"unicode/utf8"
)

func main() {
	s := "héllo, 世界"
	fmt.Println(len(s), utf8.RuneCountInString(s), s[1], s[0:2] == "h\xc3")
	for i, r := range s {
		fmt.Print(i, ":", string(r), " ")
	}
	fmt.Println()
	for i, r := range "a\xffb" {
		fmt.Print(i, r, " ")
	}
	fmt.Println()
	b := []byte("abc")
	b[0] = 'X'
	rs := []rune(s)
	fmt.Println(string(b), len(rs), string(rs[7:]), string(rune(65)), string(rune(-1)))
	fmt.Println(strings.ToUpper(s), strings.Split("a,b,,c", ","), strings.Fields("  x  y z "))
	fmt.Println(strings.Repeat("ab", 3), strings.Index(s, "世"), strings.Contains(s, "llo"), strings.TrimSpace("  t  "))
	var sb strings.Builder
	for i := 0; i < 3; i++ {
		fmt.Fprintf(&sb, "[%d]", i)
	}
	sb.WriteByte('!')
	sb.WriteRune('é')
	fmt.Println(sb.String(), sb.Len())
	fmt.Println("a" < "b", "abc" < "abd", "ab" < "abc", "b" > "abc", strings.Compare("x", "y"))
	fmt.Println(strings.Replace("aaaa", "a", "b", 2), strings.Join([]string{"x", "y"}, "-"), strings.HasPrefix(s, "hé"))
	fmt.Printf("%q %v %5s|%-5s| %x\n", "a\"b", []string{"p", "q"}, "ab", "cd", "hi")
}
