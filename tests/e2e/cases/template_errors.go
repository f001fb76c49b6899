package main

import (
	"errors"
	"fmt"
	"os"
	"text/template"
)

type T struct {
	A int
	P *T
}

func (T) Fail() (string, error) { return "", errors.New("boom") }

func main() {
	parse := []string{
		"{{foo}}",
		"{{.A",
		"{{if .A}}x",
		"{{end}}",
		"{{$x}}",
		"{{else}}",
		"{{range .}}{{else if .}}{{end}}",
		"{{.A | 3}}",
		"a\n{{\"unterminated}}",
		"{{break}}",
		"{{template .A}}",
		"{{(1}}",
		"{{.A}} {{/* x */ }}",
		"{{3 | .A}}{{)}}",
		"{{#}}",
	}
	for _, src := range parse {
		_, err := template.New("x").Parse(src)
		fmt.Println(err)
	}
	exec := []string{
		"{{.B}}",
		"ab\ncd {{.P.A}}",
		"{{.A.X}}",
		"{{.Fail}}",
		"{{template \"none\"}}",
		"{{index .A 1}}",
		"{{lt .A \"s\"}}",
		"{{len 3}}",
		"{{.A 1}}",
		"{{printf \"%d\" .A | printf \"%s-%s\" \"x\"}}",
		"{{call .A}}",
		"{{nil}}",
		"{{eq .P nil}}{{eq .A}}",
		"{{slice \"abc\" 2 1}}",
		"{{range 3}}{{end}}",
		"{{with $x := .A}}{{$x}}{{end}} {{.P}}",
		"{{index . \"x\"}}",
		"{{.A | printf \"%d %d\" 1}} {{.this_is_a_very_long_field_name}}",
	}
	for _, src := range exec {
		t := template.Must(template.New("x").Parse(src))
		err := t.Execute(os.Stdout, T{A: 5})
		fmt.Println()
		fmt.Println(err)
	}
	_, err := template.New("y").Parse("")
	fmt.Println(err, template.New("z").Execute(os.Stdout, 1))
	defer func() { fmt.Println("panic:", recover()) }()
	template.Must(template.New("m").Parse("{{bad}}"))
}
