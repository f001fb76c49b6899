package main

import (
	"encoding/xml"
	"fmt"
	"os"
)

type Address struct {
	City, State string
}

type Person struct {
	XMLName   xml.Name `xml:"person"`
	Id        int      `xml:"id,attr"`
	Lang      string   `xml:"lang,attr,omitempty"`
	FirstName string   `xml:"name>first"`
	LastName  string   `xml:"name>last"`
	Age       int      `xml:"age"`
	Height    float32  `xml:"height,omitempty"`
	Married   bool
	Tags      []string `xml:"tags>tag"`
	Address
	Comment string  `xml:",comment"`
	Nick    *string `xml:"nick"`
}

type Note struct {
	XMLName xml.Name
	Text    string `xml:",chardata"`
	Kind    string `xml:"kind,attr"`
	Raw     string `xml:",innerxml"`
}

func main() {
	v := &Person{Id: 13, FirstName: "John", LastName: "Doe & <Co>", Age: 42, Tags: []string{"a", "b"},
		Address: Address{"Hanga Roa", "Easter Island"}, Comment: " Need more details. "}
	out, err := xml.MarshalIndent(v, "  ", "    ")
	fmt.Println(string(out), err)
	out, err = xml.Marshal(v)
	fmt.Println(string(out), err)

	cases := []any{
		5, "x<y", true, 2.5, []int{1, 2}, nil, (*Person)(nil),
		Note{XMLName: xml.Name{Local: "note"}, Text: "hi\tthere\n", Kind: "k\"q"},
		Note{Raw: "<b>raw</b>"},
		map[string]int{"a": 1},
		struct{ A int }{1},
		struct {
			C string `xml:",comment"`
		}{"a--b"},
		[]byte("bytes"),
	}
	for _, c := range cases {
		out, err := xml.Marshal(c)
		fmt.Printf("%q %v\n", out, err)
	}

	enc := xml.NewEncoder(os.Stdout)
	enc.Indent("", " ")
	fmt.Println(enc.EncodeToken(xml.ProcInst{Target: "xml", Inst: []byte(`version="1.0"`)}))
	fmt.Println(enc.EncodeToken(xml.StartElement{Name: xml.Name{Local: "root"}, Attr: []xml.Attr{{Name: xml.Name{Local: "a"}, Value: "1"}}}))
	fmt.Println(enc.EncodeToken(xml.Comment("c")))
	fmt.Println(enc.EncodeToken(xml.CharData("t&t")))
	fmt.Println(enc.EncodeToken(xml.EndElement{Name: xml.Name{Local: "wrong"}}))
	fmt.Println(enc.EncodeToken(xml.Comment("x-->")))
	fmt.Println(enc.EncodeToken(xml.ProcInst{Target: "xml"}))
	fmt.Println(enc.Encode(Address{"A", "B"}))
	fmt.Println(enc.EncodeToken(xml.EndElement{Name: xml.Name{Local: "root"}}))
	fmt.Println(enc.Flush())
	fmt.Println()
	xml.EscapeText(os.Stdout, []byte("a<b>&\"'\n\x01é"))
	fmt.Println()
}
