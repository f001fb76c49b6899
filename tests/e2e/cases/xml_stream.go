package main

import (
	"encoding/xml"
	"errors"
	"fmt"
	"io"
	"strings"
)

// failing gives its data and then an error of its own.
type failing struct{ r io.Reader }

var errBroken = errors.New("broken input")

func (f *failing) Read(p []byte) (int, error) {
	n, err := f.r.Read(p)
	if err == io.EOF {
		return n, errBroken
	}
	return n, err
}

type Item struct {
	N int `xml:"n,attr"`
}

func main() {
	// Elements are decoded as they arrive: the writer waits for each to be read.
	pr, pw := io.Pipe()
	done := make(chan bool)
	go func() {
		for i := 1; i <= 3; i++ {
			fmt.Fprintf(pw, `<item n="%d"/>`, i)
			<-done
		}
		pw.Close()
	}()
	d := xml.NewDecoder(pr)
	for {
		var it Item
		err := d.Decode(&it)
		if err != nil {
			fmt.Println(err)
			break
		}
		fmt.Println("item", it.N, d.InputOffset())
		done <- true
	}

	d = xml.NewDecoder(&failing{strings.NewReader(`<a>text`)})
	for {
		tok, err := d.Token()
		if err != nil {
			fmt.Println(err, err == errBroken)
			break
		}
		fmt.Printf("%T\n", tok)
	}

	d = xml.NewDecoder(strings.NewReader(`<a><b>x</b></a>`))
	d.DefaultSpace = "urn:d"
	for {
		tok, err := d.Token()
		if err != nil {
			fmt.Println(err)
			break
		}
		fmt.Printf("%v\n", tok)
	}

	d = xml.NewDecoder(strings.NewReader("<a>\n  <b x='1'>t</b>\n</a>"))
	fmt.Println(d.InputPos())
	for {
		if _, err := d.Token(); err != nil {
			break
		}
		l, c := d.InputPos()
		fmt.Println(l, c, d.InputOffset())
	}
}
