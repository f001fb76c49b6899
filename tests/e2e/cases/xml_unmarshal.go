package main

import (
	"encoding/xml"
	"fmt"
	"io"
	"strings"
)

type Email struct {
	Where string `xml:"where,attr"`
	Addr  string
}

type Result struct {
	XMLName xml.Name `xml:"Person"`
	Name    string   `xml:"FullName"`
	Phone   string
	Email   []Email
	Groups  []string   `xml:"Group>Value"`
	Age     *int       `xml:"age"`
	Ratio   float64    `xml:"ratio,attr"`
	Note    string     `xml:",comment"`
	Extra   []xml.Name `xml:",any"`
}

type Text struct {
	Lang string `xml:"lang,attr"`
	Body string `xml:",chardata"`
}

func main() {
	data := `<?xml version="1.0"?>
<Person ratio="0.5">
	<FullName>Grace R. Emlin</FullName>
	<Company>Example Inc.</Company>
	<Email where="home"><Addr>gre@example.com</Addr></Email>
	<Email where='work'><Addr>gre@work.com</Addr></Email>
	<Group><Value>Friends</Value><Value>Squash</Value></Group>
	<age> 37 </age>
	<!-- a note -->
	<Other/><More>x</More>
</Person>`
	var v Result
	err := xml.Unmarshal([]byte(data), &v)
	fmt.Printf("%v %q %q %+v %q %d %v %q %v\n", err, v.XMLName.Local, v.Name, v.Email, v.Groups, *v.Age, v.Ratio, v.Note, v.Extra)

	var t Text
	fmt.Println(xml.Unmarshal([]byte(`<t lang="en">a &amp; b<![CDATA[<c>]]>&#65;</t>`), &t), t)

	errs := []string{
		`<Other/>`,
		`<Person><age>x</age></Person>`,
		`<a>`,
		`<a></b>`,
		`<a x=1/>`,
		`<a>&bogus;</a>`,
		``,
		`<a>x</a>\n<b>`,
		`<a\n>\n\n<b></a>`,
		`<a>\x01</a>`,
	}
	for _, s := range errs {
		var r Result
		var t Text
		fmt.Println(xml.Unmarshal([]byte(s), &r), "|", xml.Unmarshal([]byte(s), &t))
	}
	var n int
	fmt.Println(xml.Unmarshal([]byte("<n>12</n>"), &n), n)
	fmt.Println(xml.Unmarshal([]byte("<n>12</n>"), n))
	var ns []int
	fmt.Println(xml.Unmarshal([]byte("<n>12</n>"), &ns), ns)

	d := xml.NewDecoder(strings.NewReader(`<?xml version="1.0"?><!DOCTYPE x><r xmlns:p="urn:p" p:a="1"><p:c>t</p:c><!--k--><e/></r>`))
	for {
		tok, err := d.Token()
		if err == io.EOF {
			break
		}
		if err != nil {
			fmt.Println(err)
			break
		}
		fmt.Printf("%T %v\n", tok, tok)
	}
	d = xml.NewDecoder(strings.NewReader(`<r><p:c>t</p:c></r>`))
	for {
		tok, err := d.RawToken()
		if err != nil {
			fmt.Println(err)
			break
		}
		fmt.Printf("%T %v\n", tok, tok)
	}
	d = xml.NewDecoder(strings.NewReader(`<html><br><p>&nbsp;x&foo;</p></html>`))
	d.Strict = false
	d.AutoClose = xml.HTMLAutoClose
	d.Entity = map[string]string{"nbsp": "_", "foo": "F"}
	for {
		tok, err := d.Token()
		if err != nil {
			fmt.Println(err)
			break
		}
		fmt.Printf("%T %v\n", tok, tok)
	}
	d = xml.NewDecoder(strings.NewReader(`<list><skip><a>1</a></skip><item lang="x">v</item></list>`))
	d.Token()
	tok, _ := d.Token()
	fmt.Println(tok, d.Skip())
	tok, _ = d.Token()
	se := tok.(xml.StartElement)
	var it Text
	fmt.Println(d.DecodeElement(&it, &se), it)
	tok, err = d.Token()
	fmt.Println(tok, err)
	_, err = d.Token()
	fmt.Println(err)

	fmt.Println(len(xml.HTMLEntity), xml.HTMLEntity["eacute"], len(xml.HTMLAutoClose))
	d = xml.NewDecoder(strings.NewReader(`<p>&eacute;&hellip;<br></p>`))
	d.Strict = false
	d.AutoClose = xml.HTMLAutoClose
	d.Entity = xml.HTMLEntity
	var body struct {
		T string `xml:",chardata"`
	}
	fmt.Println(d.Decode(&body), body.T)
}
