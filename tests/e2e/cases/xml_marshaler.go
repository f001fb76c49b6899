package main

import (
	"encoding/xml"
	"fmt"
	"strings"
)

// Upper marshals itself as upper-case text and reads back lower case.
type Upper string

func (u Upper) MarshalText() ([]byte, error) { return []byte(strings.ToUpper(string(u))), nil }
func (u *Upper) UnmarshalText(b []byte) error {
	*u = Upper(strings.ToLower(string(b)))
	return nil
}

// Pair is written as two child elements.
type Pair struct{ A, B int }

func (p Pair) MarshalXML(e *xml.Encoder, start xml.StartElement) error {
	start.Attr = append(start.Attr, xml.Attr{Name: xml.Name{Local: "n"}, Value: "2"})
	e.EncodeToken(start)
	e.EncodeElement(p.A, xml.StartElement{Name: xml.Name{Local: "first"}})
	e.EncodeElement(p.B, xml.StartElement{Name: xml.Name{Local: "second"}})
	return e.EncodeToken(start.End())
}

func (p *Pair) UnmarshalXML(d *xml.Decoder, start xml.StartElement) error {
	var v struct {
		A int `xml:"first"`
		B int `xml:"second"`
	}
	if err := d.DecodeElement(&v, &start); err != nil {
		return err
	}
	p.A, p.B = v.A*10, v.B*10
	return nil
}

// Lazy reads only its start element.
type Lazy struct{}

func (l *Lazy) UnmarshalXML(d *xml.Decoder, start xml.StartElement) error { return nil }

// Open leaves its element unclosed.
type Open struct{}

func (Open) MarshalXML(e *xml.Encoder, start xml.StartElement) error { return e.EncodeToken(start) }

type Flag bool

func (f Flag) MarshalXMLAttr(name xml.Name) (xml.Attr, error) {
	if !f {
		return xml.Attr{}, nil
	}
	return xml.Attr{Name: name, Value: "yes"}, nil
}

func (f *Flag) UnmarshalXMLAttr(a xml.Attr) error {
	*f = a.Value == "yes"
	return nil
}

type Doc struct {
	XMLName xml.Name `xml:"doc"`
	Word    Upper    `xml:"word"`
	Attr    Upper    `xml:"w,attr"`
	On      Flag     `xml:"on,attr"`
	Off     Flag     `xml:"off,attr"`
	P       Pair     `xml:"pair"`
	Ps      []*Pair  `xml:"ps"`
	Text    Upper    `xml:",chardata"`
}

func main() {
	d := Doc{Word: "hello", Attr: "abc", On: true, P: Pair{1, 2}, Ps: []*Pair{{3, 4}}, Text: "body"}
	out, err := xml.Marshal(d)
	fmt.Println(string(out), err)

	var back Doc
	fmt.Println(xml.Unmarshal(out, &back))
	fmt.Println(back.Word, back.Attr, back.On, back.Off, back.P, *back.Ps[0], back.Text)

	var l struct {
		L Lazy `xml:"l"`
	}
	fmt.Println(xml.Unmarshal([]byte(`<x><l><a/></l></x>`), &l))
	_, err = xml.Marshal(struct {
		XMLName xml.Name `xml:"s"`
		O       Open     `xml:"o"`
	}{})
	fmt.Println(err)
}
