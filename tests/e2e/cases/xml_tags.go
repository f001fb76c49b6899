package main

import (
	"encoding/xml"
	"fmt"
)

type Addr struct {
	XMLName xml.Name `xml:"address"`
	City    string
}

type Base struct {
	Name string
	ID   int `xml:"id,attr"`
}

type Rec struct {
	Base
	Name string `xml:"name"`
	Home Addr
	Note string `xml:",comment"`
}

func main() {
	r := Rec{Base: Base{Name: "inner", ID: 3}, Name: "outer", Home: Addr{City: "X"}}
	out, err := xml.Marshal(r)
	fmt.Println(string(out), err)
	var back Rec
	fmt.Println(xml.Unmarshal([]byte(`<Rec id="4"><Name>n</Name><name>m</name><address><City>C</City></address></Rec>`), &back), back.Base, back.Name, back.Home.City)

	bad := []any{
		struct {
			A string `xml:"a"`
			B string `xml:"a>b"`
		}{},
		struct {
			A string `xml:"a,chardata"`
		}{},
		struct {
			A string `xml:"a>"`
		}{},
		struct {
			A string `xml:"x,attr,chardata"`
		}{},
		struct {
			A string `xml:"a>b,attr"`
		}{},
		struct {
			A string `xml:",omitempty,comment"`
		}{},
		struct {
			H Addr `xml:"home"`
		}{},
		struct {
			A string `xml:"urn:x "`
		}{},
	}
	for _, b := range bad {
		_, err := xml.Marshal(b)
		fmt.Println(err)
	}
	var v struct {
		A string `xml:"a"`
		B string `xml:"a>b"`
	}
	fmt.Println(xml.Unmarshal([]byte(`<x/>`), &v))
}
