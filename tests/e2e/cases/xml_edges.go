package main

import (
	"encoding/xml"
	"fmt"
	"strings"
)

type Nest struct {
	Kid *Nest `xml:"n"`
}

type E struct{ V int }

type S struct {
	XMLName xml.Name `xml:"s"`
	A       string   `xml:"p>a"`
	B       string   `xml:"p>b"`
	C       int      `xml:"q>c,omitempty"`
	I       any      `xml:"i"`
	Arr     [2]int   `xml:"arr"`
	Bs      []byte   `xml:"bs"`
	U8      uint8    `xml:"u8"`
	F       bool     `xml:"f"`
	N       int      `xml:",chardata"`
	*E
	Any []string `xml:",any,attr"`
	Es  []E      `xml:"e"`
}

func main() {
	s := S{A: "1", B: "2", I: E{5}, Arr: [2]int{3, 4}, Bs: []byte("b<"), N: 9, Es: []E{{1}, {2}}}
	out, err := xml.MarshalIndent(s, "", " ")
	fmt.Println(string(out), err)
	var r S
	err = xml.Unmarshal([]byte(`<s x="1" y="2"><p><a>A</a><b>B</b></p><q><c>3</c></q><bs>xy</bs><u8>7</u8><f>1</f> 12 <V>4</V><e><V>1</V></e><e><V>2</V></e></s>`), &r)
	e := r.E
	r.E = nil
	fmt.Printf("%v %+v %v\n", err, r, e)
	fmt.Println(xml.Unmarshal([]byte(`<s><u8>300</u8></s>`), &r))
	fmt.Println(xml.Unmarshal([]byte(`<s><f>maybe</f></s>`), &r))
	fmt.Println(xml.Unmarshal([]byte(`<s><f></f></s>`), &r), r.F)
	var x struct{ A *int }
	fmt.Println(xml.Unmarshal([]byte(`<x><A>5</A></x>`), &x), *x.A)
	var m map[string]int
	fmt.Println(xml.Unmarshal([]byte(`<x>1</x>`), &m))
	fmt.Println(xml.Unmarshal([]byte(`<?xml version="1.0" encoding="ISO-8859-1"?><x>1</x>`), &x))
	fmt.Println(xml.Unmarshal([]byte(`<x>1</x>`), nil))
	fmt.Println(xml.Unmarshal([]byte(`<x>1</x>`), (*int)(nil)))
	var ifc any
	fmt.Println(xml.Unmarshal([]byte(`<x>1</x>`), &ifc), ifc)
	for _, depth := range []int{9998, 10001} {
		s := strings.Repeat("<n>", depth) + strings.Repeat("</n>", depth)
		var n Nest
		fmt.Println(depth, xml.Unmarshal([]byte(s), &n))
	}
}
