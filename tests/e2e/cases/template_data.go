package main

import (
	"fmt"
	"os"
	"strings"
	"text/template"
)

type Color int

func (c Color) String() string { return [...]string{"red", "green"}[c] }

type Item struct {
	Name  string
	Price float64
	Qty   int
	C     Color
}

func (i *Item) Total() float64 { return i.Price * float64(i.Qty) }

type Inv struct {
	Items []Item
	Owner *string
	Meta  map[int]string
	Any   any
	Err   error
}

func main() {
	owner := "Bob"
	inv := Inv{Items: []Item{{"pen", 1.5, 4, 0}, {"ink", 3, 1, 1}}, Owner: &owner, Meta: map[int]string{3: "c", 1: "a", 2: "b"}, Any: []int{9, 8}}
	src := `Owner: {{.Owner}}
{{- range $i, $it := .Items }}
  {{ $i }}. {{ $it.Name | printf "%-5s" }} {{ printf "%.2f" $it.Total }} {{ .C }} {{ $.Owner }}
{{- end }}
{{ range .Meta -}} {{ . }} {{- end }}
{{ range $k, $v := .Meta }}{{ $k }}{{ $v }} {{ end }}
{{- /* trimmed comment */ -}}
{{ with .Any }}{{ index . 1 }} {{ len . }}{{ else }}none{{ end }}
{{ with .Err }}err{{ else }}no err{{ end }} {{ if and .Items (not .Err) }}ok{{ end }}
{{ range $v := .Items }}{{ $v.Qty }}{{ end }} {{ range .Nil }}x{{ else }}empty{{ end }}
{{ $n := 0 }}{{ range .Items }}{{ $n = add $n .Qty }}{{ end }}{{ $n }}
{{ template "row" (index .Items 0) }}{{ define "row" }}<{{ .Name }}:{{ .Qty }}>{{ end }}
{{ printf "%v %T" .Items (index .Items 1).C }} {{ println "a" 1 }}
{{- range .Items }}{{ if eq .Name "pen" }}{{ continue }}{{ end }}[{{ .Name }}]{{ end }}
{{ eq .Owner .Owner }} {{ eq "a" "a" }} {{ lt 1.0 2.5 }} {{ index .Meta 2 }} {{ index .Meta 7 | printf "%q" }}
{{ slice .Items 1 | len }} {{ js "\u2028 x" }} {{ html 1 "<" }} {{ print nil }} {{ urlquery "x" 3 }}
`
	funcs := template.FuncMap{"add": func(a, b int) int { return a + b }, "join": strings.Join}
	t := template.Must(template.New("inv").Funcs(funcs).Parse(src))
	type Wrap struct {
		Inv
		Nil []int
	}
	if err := t.Execute(os.Stdout, &Wrap{Inv: inv}); err != nil {
		fmt.Println("ERR:", err)
	}
	// redefinition and multiple Parse calls
	base := template.Must(template.New("base").Parse(`{{define "T"}}one{{end}}[{{template "T"}}]`))
	template.Must(base.Parse(`{{define "T"}}two{{end}}`))
	base.Execute(os.Stdout, nil)
	fmt.Println()
	c, _ := base.Clone()
	template.Must(c.New("T").Parse("three"))
	c.Execute(os.Stdout, nil)
	base.Execute(os.Stdout, nil)
	fmt.Println()
	fmt.Println(base.DefinedTemplates())
	var sb strings.Builder
	template.Must(template.New("").Parse(`{{define "a"}}A{{.}}{{end}}{{define "b"}}B{{template "a" .}}{{end}}`)).ExecuteTemplate(&sb, "b", 7)
	fmt.Println(sb.String())
	fmt.Println(template.HTMLEscapeString(`<"&'>`), template.JSEscapeString(`a'b"\`), template.URLQueryEscaper("a b"))
	t4 := template.Must(template.New("x").Parse("{{.}} {{.X}}"))
	fmt.Println(t4.Execute(os.Stdout, nil))
	fmt.Println(t4.Option("missingkey=error").Execute(os.Stdout, nil))
	fmt.Println(template.New("q").Parse("{{ $x := 1 }}{{ range $x := .}}{{end}}{{ $y }}"))
}
