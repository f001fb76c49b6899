package main

import (
	"encoding/csv"
	"errors"
	"fmt"
	"io"
	"os"
	"strings"
)

func main() {
	inputs := []string{
		"a,b,c\n1,2,3\n",
		"name,\"quoted, field\",\"with \"\"quotes\"\"\"\r\nx,\"multi\nline\",z",
		"a,b\nc\n",
		"a,b\"c\n",
		"\"abc\"d,e\n",
		"\"unterminated\n",
		"# comment\n\n  x; y ;z\n",
		"a,\"b\nc\"d,e\n",
	}
	for i, in := range inputs {
		r := csv.NewReader(strings.NewReader(in))
		if i == 6 {
			r.Comma = ';'
			r.Comment = '#'
			r.TrimLeadingSpace = true
		}
		recs, err := r.ReadAll()
		fmt.Printf("%d %q %v\n", i, recs, err)
		var pe *csv.ParseError
		if errors.As(err, &pe) {
			fmt.Println("  ", pe.StartLine, pe.Line, pe.Column, pe.Err == csv.ErrFieldCount, errors.Is(err, csv.ErrQuote))
		}
	}
	r := csv.NewReader(strings.NewReader("a,b\n\"x\"y,z\nc,d\n"))
	r.LazyQuotes = true
	r.FieldsPerRecord = -1
	for {
		rec, err := r.Read()
		if err == io.EOF {
			break
		}
		l, c := r.FieldPos(len(rec) - 1)
		fmt.Printf("%q %v %d:%d %d\n", rec, err, l, c, r.InputOffset())
	}
	r = csv.NewReader(strings.NewReader("a"))
	r.Comma = '"'
	_, err := r.Read()
	fmt.Println(err)
	w := csv.NewWriter(os.Stdout)
	w.Write([]string{"plain", "with,comma", "with \"quote\"", " lead", "", "multi\nline", `\.`})
	w.UseCRLF = true
	w.Comma = '\t'
	w.WriteAll([][]string{{"a\tb", "c\r\nd"}, {"e"}})
	fmt.Println(w.Error())
}
