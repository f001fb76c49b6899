package main

import (
	"bytes"
	"encoding/xml"
	"fmt"
)

type Inner struct {
	XMLName xml.Name
	Raw     string `xml:",innerxml"`
	ID      string `xml:"id,attr"`
}

type Outer struct {
	XMLName xml.Name `xml:"urn:o outer"`
	All     []byte   `xml:",innerxml"`
	Items   []Inner  `xml:"item"`
	Lang    string   `xml:"http://www.w3.org/XML/1998/namespace lang,attr"`
	Ref     string   `xml:"http://example.com/ns/ref,attr"`
	Ref2    string   `xml:"http://other.org/ref/ x,attr"`
	Skip    string   `xml:"-"`
	Ptr     *Base
}

type Base struct {
	N int `xml:"n,omitempty"`
}

func main() {
	src := `<outer xmlns="urn:o" xml:lang="en"><item id="1">a<b>c</b></item> <item id="2"/><Ptr><n>7</n></Ptr></outer>`
	var o Outer
	err := xml.Unmarshal([]byte(src), &o)
	fmt.Println(err, o.XMLName, string(o.All), o.Lang, o.Ptr.N)
	for _, it := range o.Items {
		fmt.Printf("%v %q %q\n", it.XMLName, it.Raw, it.ID)
	}
	fmt.Println(xml.Unmarshal([]byte(`<outer xmlns="urn:x"/>`), &o))
	fmt.Println(xml.Unmarshal([]byte(`<outer/>`), &o))

	o2 := Outer{Lang: "fr", Ref: "r", Ref2: "s", Skip: "no", Items: []Inner{{XMLName: xml.Name{Local: "it"}, ID: "z"}}, Ptr: &Base{}}
	out, err := xml.MarshalIndent(o2, "", "\t")
	fmt.Println(string(out), err)

	var b bytes.Buffer
	enc := xml.NewEncoder(&b)
	for _, t := range []xml.Token{
		xml.Directive("DOCTYPE x [<!ENTITY a 'b'>]"),
		xml.Directive("bad >"),
		xml.Directive("<!-- x > -->"),
		xml.ProcInst{Target: "1bad"},
		xml.ProcInst{Target: "pi", Inst: []byte("a?>")},
		xml.EndElement{Name: xml.Name{Local: "x"}},
		xml.StartElement{},
		xml.StartElement{Name: xml.Name{Space: "urn:s", Local: "s"}, Attr: []xml.Attr{{Name: xml.Name{Space: "urn:a", Local: "k"}, Value: "v"}}},
		xml.EndElement{Name: xml.Name{Space: "urn:t", Local: "s"}},
		xml.EndElement{Name: xml.Name{Space: "urn:s", Local: "s"}},
		42,
	} {
		fmt.Println(enc.EncodeToken(t))
	}
	enc.Flush()
	fmt.Println(b.String())
}
