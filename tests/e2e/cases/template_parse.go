package main

import (
	"fmt"
	"os"
	"text/template"
)

func main() {
	cases := []string{
		"{{}}", "{{ }}", "{{$x := }}", "{{range $i, $v, $w := .}}{{end}}", "{{with}}{{end}}",
		"{{if}}{{end}}", "{{.A | }}", "a\nb\n{{.A}", "{{.A\n}}", "{{\n.A\n.B}}", "{{'ab'}}", "{{1x}}",
		"{{define}}", "{{define \"a\"}}", "{{template}}", "{{block \"b\"}}", "{{$x = 1}}",
		"{{range .}}{{break 1}}{{end}}", "{{\"a\" .}}", "{{(.)}} {{(1) 2}}", "{{.A.}}", "{{$}}",
		"{{with $x := 1}}{{end}}{{$x}}", "{{- 1}}", "{{-1}}", "{{1 -}}", "{{1-}}", "{{print \"\\q\"}}",
		"{{range $k, $v := .}}{{$k}}{{end}}", "{{$x:=1}}{{$x=2}}{{$x}}", "{{with $x := 1}}{{$x = 5}}{{end}}", "{{nil.A}}", "{{1.A}}", "{{(1).A}}", "{{else if 1}}",
	}
	for _, src := range cases {
		t, err := template.New("p").Parse(src)
		if err != nil {
			fmt.Println(err)
			continue
		}
		err = t.Execute(os.Stdout, map[string]int{"A": 1})
		fmt.Println("|", err)
	}
}
