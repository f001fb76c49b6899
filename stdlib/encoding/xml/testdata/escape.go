// Prints the escape cases of escape_test.cpp: go run testdata/escape.go
package main

import (
	"bytes"
	"encoding/xml"
	"fmt"
	"strconv"
)

func main() {
	ins := []string{"", "plain é text", `a<b & "c"`, "it's > ok", "tab\there\nline\r\n",
		"\x00\x01\x08\x0b\x0c\x1f\x7f", "\uFFFD real", "bad \xff\xfe utf8 \xe2\x82", "\uFFFE\uFFFF\U0010FFFF", "\xed\xa0\x80 surrogate"}
	for _, s := range ins {
		var b bytes.Buffer
		xml.EscapeText(&b, []byte(s))
		var e bytes.Buffer
		en := xml.NewEncoder(&e); en.EncodeToken(xml.CharData(s)); en.Flush()
		fmt.Printf("    {%s, %s, %s},\n", strconv.Quote(s), strconv.Quote(b.String()), strconv.Quote(e.String()))
	}
}
