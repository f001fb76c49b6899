package main

import (
	"encoding/xml"
	"fmt"
	"os"
)

type Leaf struct {
	XMLName xml.Name
	V       float32 `xml:"v,attr"`
	B       bool    `xml:"b,attr,omitempty"`
	Text    string  `xml:",chardata"`
}

type Tree struct {
	XMLName xml.Name   `xml:"tree"`
	Comment []byte     `xml:",comment"`
	Leaves  []*Leaf    `xml:"leaf"`
	Kids    []Tree     `xml:"kids>tree"`
	Iface   any        `xml:"iface"`
	Empty   struct{}   `xml:"empty"`
	Neg     int64      `xml:"neg"`
	Ch      chan int   `xml:"-"`
	Attrs   []xml.Attr `xml:",any,attr"`
}

func main() {
	t := Tree{Comment: []byte("x-"), Leaves: []*Leaf{{XMLName: xml.Name{Local: "l1"}, V: 1.5, Text: "a"}, nil, {V: -2e-7, B: true}},
		Kids: []Tree{{Neg: -1}}, Iface: &Leaf{Text: "in"}, Neg: -9223372036854775808,
		Attrs: []xml.Attr{{Name: xml.Name{Local: "extra"}, Value: "e"}}}
	out, err := xml.MarshalIndent(t, ">", "..")
	fmt.Println(string(out), err)
	var back Tree
	fmt.Println(xml.Unmarshal(out, &back))
	fmt.Printf("%q %d %v %v %+v\n", back.Comment, len(back.Leaves), back.Leaves[0], back.Kids[0].Neg, back.Attrs)

	enc := xml.NewEncoder(os.Stdout)
	enc.Indent("", "  ")
	fmt.Println(enc.EncodeElement([]int{1, 2}, xml.StartElement{Name: xml.Name{Local: "n"}, Attr: []xml.Attr{{Name: xml.Name{Local: "k"}, Value: "v"}}}))
	fmt.Println(enc.EncodeElement(1, xml.StartElement{}))
	_, err = xml.Marshal(make(chan int))
	fmt.Println(err)
	_, err = xml.Marshal(struct {
		XMLName xml.Name `xml:"a"`
		F       func()
	}{F: func() {}})
	fmt.Println(err)
	_, err = xml.Marshal(struct {
		XMLName xml.Name `xml:"a"`
		C       int      `xml:",comment"`
	}{})
	fmt.Println(err)
	xml.Escape(os.Stdout, []byte("<\n>"))
	fmt.Println()
}
