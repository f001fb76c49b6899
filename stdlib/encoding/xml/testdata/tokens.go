// Prints the stream cases of decoder_test.cpp: go run testdata/tokens.go
package main

import (
	"encoding/xml"
	"fmt"
	"io"
	"strconv"
	"strings"
)

type tcase struct {
	in     string
	strict bool
	html   bool // AutoClose and Entity from HTML
	def    string
}

func name(n xml.Name) string {
	if n.Space == "" {
		return n.Local
	}
	return n.Space + "|" + n.Local
}

func render(t xml.Token) string {
	switch v := t.(type) {
	case xml.StartElement:
		s := "<" + name(v.Name)
		for _, a := range v.Attr {
			s += " " + name(a.Name) + "=" + strconv.Quote(a.Value)
		}
		return s + ">"
	case xml.EndElement:
		return "</" + name(v.Name) + ">"
	case xml.CharData:
		return "C" + strconv.Quote(string(v))
	case xml.Comment:
		return "!" + strconv.Quote(string(v))
	case xml.ProcInst:
		return "?" + v.Target + " " + strconv.Quote(string(v.Inst))
	case xml.Directive:
		return "D" + strconv.Quote(string(v))
	}
	return "nil"
}

func stream(c tcase, raw bool) string {
	d := xml.NewDecoder(strings.NewReader(c.in))
	d.Strict = c.strict
	d.DefaultSpace = c.def
	if c.html {
		d.AutoClose = xml.HTMLAutoClose
		d.Entity = xml.HTMLEntity
	}
	var parts []string
	for i := 0; i < 50; i++ {
		var t xml.Token
		var err error
		if raw {
			t, err = d.RawToken()
		} else {
			t, err = d.Token()
		}
		if err == io.EOF {
			parts = append(parts, "EOF")
			break
		}
		if err != nil {
			parts = append(parts, "E:"+err.Error())
			break
		}
		l, col := d.InputPos()
		parts = append(parts, fmt.Sprintf("%s@%d/%d:%d", render(t), d.InputOffset(), l, col))
	}
	return strings.Join(parts, " ")
}

func main() {
	S, N := true, false
	cases := []tcase{
		{`<a b="1" c='2'>x</a>`, S, false, ""},
		{`<a/><b />`, S, false, ""},
		{`<x:a xmlns:x="urn:x" x:b="1" c="2"><b xmlns="urn:d" d="3"><c/></b><x:e/></x:a>`, S, false, ""},
		{`<a xml:lang="en" xmlns:xml="ignored"/>`, S, false, ""},
		{`<p:a q:b="1"></p:a>`, S, false, ""},
		{`<a><b xmlns="u"/><c/></a>`, S, false, "d"},
		{`<a:b:c/><:d/><e:/>`, S, false, ""},
		{`<x:a xmlns:x="u1" xmlns:y="u2"></y:a>`, S, false, ""},
		{`<a>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;</a>`, S, false, ""},
		{`<a b="&lt;>&#9;"/>`, S, false, ""},
		{`<a>&foo;</a>`, S, false, ""},
		{`<a>&foo;&amp</a>`, N, false, ""},
		{`<p>&nbsp;&copy;&lt;</p>`, N, true, ""},
		{`<a>&amp</a>`, S, false, ""},
		{`<a>& b</a>`, S, false, ""},
		{`<a>&#0;</a>`, S, false, ""},
		{`<a>&#xD800;</a>`, S, false, ""},
		{`<a>&#1114112;</a>`, S, false, ""},
		{`<a>&#x;</a>`, S, false, ""},
		{`<a><![CDATA[<x>&amp;]]]></a>`, S, false, ""},
		{`<a>]]></a>`, S, false, ""},
		{`<a><![CDATA[x`, S, false, ""},
		{`<![CDX[x]]>`, S, false, ""},
		{`<!-- c --><!---->`, S, false, ""},
		{`<!-- a -- b -->`, S, false, ""},
		{`<!-x-->`, S, false, ""},
		{`<?xml version="1.0" encoding="UTF-8"?><?pi  some data ?><?empty?><a/>`, S, false, ""},
		{`<?xml version="1.1"?><a/>`, S, false, ""},
		{`<?xml version='1.0' encoding='ISO-8859-1'?><a/>`, S, false, ""},
		{`<? x?>`, S, false, ""},
		{`<!DOCTYPE a [<!ENTITY e "x>"><!-- c -->]><a/>`, S, false, ""},
		{`<!DOCTYPE a [<!x <y>]>`, S, false, ""},
		{"<a b=\"1\r\n2\">x\r\ny\rz\n</a>", S, false, ""},
		{"<a>\n\n<b></c></a>", S, false, ""},
		{`<a><b></a>`, N, false, ""},
		{`<x:a xmlns:x='u1'><x:b xmlns:x='u2'></x:a><x:c/>`, N, false, ""},
		{`<a>`, S, false, ""},
		{`<a`, S, false, ""},
		{`</a>`, S, false, ""},
		{`< a>`, S, false, ""},
		{`<a></a ><b></b x>`, S, false, ""},
		{`<a b>`, S, false, ""},
		{`<a b c=d e=f-g:h>x</a>`, N, false, ""},
		{`<a b=c>`, S, false, ""},
		{`<a b="x<y"/>`, S, false, ""},
		{`<a / >`, S, false, ""},
		{`<p>a<br>b<BR/><img src=x>c</p>`, N, true, ""},
		{"<a>\xff</a>", S, false, ""},
		{"<a>\x01</a>", S, false, ""},
		{"<a>\uFFFE</a>", S, false, ""},
		{`<1a/>`, S, false, ""},
		{"<\xc3\xa9l\xc3\xa9ment/>", S, false, ""},
		{"<a\xff/>", S, false, ""},
		{"x<a/>y", S, false, ""},
		{"", S, false, ""},
		{"<a>\n<b\n/>\n</a>\n", S, false, ""},
	}
	for _, c := range cases {
		fmt.Printf("    {%s, %v, %v, %s,\n     %s,\n     %s},\n", strconv.Quote(c.in), c.strict, c.html, strconv.Quote(c.def),
			strconv.Quote(stream(c, false)), strconv.Quote(stream(c, true)))
	}
}
