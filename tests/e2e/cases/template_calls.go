package main

import (
	"errors"
	"fmt"
	"os"
	"text/template"
)

type P struct{ N int }

func (p *P) Ptr() int                       { return p.N }
func (p P) Greet(s string) string           { return s }
func (p P) Div(d int) (int, error)          {
	if d == 0 {
		return 0, errors.New("division by zero")
	}
	return p.N / d, nil
}
func (p P) Join(sep string, xs ...string) string {
	out := ""
	for i, x := range xs {
		if i > 0 {
			out += sep
		}
		out += x
	}
	return out
}

func main() {
	funcs := template.FuncMap{
		"boom": func() string { panic("kaboom") },
		"sum": func(xs ...int) int {
			t := 0
			for _, x := range xs {
				t += x
			}
			return t
		},
	}
	cases := []string{
		"{{.Ptr}}",
		"{{.Greet}}",
		"{{.Div 2}} {{.Div 0}}",
		`{{.Join "-" "a" "b"}} {{"z" | .Join "+" "y"}}`,
		"{{boom}}",
		"{{sum}} {{sum 1 2 3}} {{3 | sum 1}}",
		"{{-3}} {{- -3 -}} x",
		"a  {{- /* c */ -}}  b {{ 1 -}}\n\n  c",
		"{{`raw\nline`}}\n\n{{.Nope}}",
		"{{eq 1 .N}} {{eq .N 7}} {{ne 1 2}}",
		"{{printf \"%d\"}}",
		"{{$a := 1}}{{with 2}}{{$a}}{{$a := 3}}{{$a}}{{end}}{{$a}}",
		"{{index \"abc\" 1}} {{index \"abc\" 5}}",
		"{{len .}}",
		"{{if 1}}{{else}}{{else}}{{end}}",
		"{{printf \"%v\" (.Div 1)}} {{(.Div 1) | printf \"%03d\"}}",
		"{{range $i, $c := \"ab\"}}{{end}}",
		"{{.N.Foo}}",
		"{{template \"x\" 1 2}}",
		"{{define \"a\"}}{{end}}{{define \"a\"}}x{{end}}ok",
		"{{ .N | eq 7 }} {{ true | not }}",
		"{{ 1.5e3 }} {{ 0b101 }} {{ 1_000 }} {{ -0x1p-2 }}",
	}
	for _, src := range cases {
		t, err := template.New("c").Funcs(funcs).Parse(src)
		if err != nil {
			fmt.Println("parse:", err)
			continue
		}
		err = t.Execute(os.Stdout, P{N: 7})
		fmt.Println("|", err)
	}
}
