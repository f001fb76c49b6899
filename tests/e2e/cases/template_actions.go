package main

import (
	"fmt"
	"os"
	"strings"
	"text/template"
)

type User struct {
	Name  string
	Age   int
	Tags  []string
	inner int
}

func (u User) Greet(s string) string { return s + ", " + u.Name }
func (u *User) Older() int          { return u.Age + 1 }

func main() {
	funcs := template.FuncMap{"upper": strings.ToUpper, "add": func(a, b int) int { return a + b }}
	const src = `{{/* comment */}}Hello {{.Name}}! {{.Greet "Hi"}} {{.Name | upper}} {{add .Age 1}}
{{range $i, $t := .Tags}}{{if $i}}, {{end}}{{$i}}={{$t}}{{else}}none{{end}}
{{- with .Tags}} first={{index . 0}}{{end}}
{{if eq .Age 30}}thirty{{else if gt .Age 30}}old{{else}}young{{end}}
{{$x := len .Tags}}{{$x}} {{printf "%05.1f|%q" 3.14159 .Name}} {{print 1 2 "a" "b" 3}}
{{- define "item"}}[{{.}}]{{end}}
{{template "item" .Name}} {{block "b" .Age}}<{{.}}>{{end}}
{{and 1 0 2}} {{or 0 "" "x"}} {{not true}} {{html "<a href='x'>&"}} {{js "it's <b>"}} {{urlquery "a b&c=d/é"}}
{{slice "abcdef" 1 3}} {{index .M "k"}} {{.M.k}} {{.M.missing}} {{len .M}}
{{range $k, $v := .M}}{{$k}}:{{$v}};{{end}} {{ 1 }} {{1.5}} {{'a'}} {{0x10}} {{true}} {{"s"}}
{{- range .Tags}} {{.}}{{if eq . "b"}}{{break}}{{end}}{{end}}
{{call .F 3}} {{lt 1 2}} {{le 2 2}} {{ne "a" "b"}} {{eq 1 2 3 1}} {{ge 1.5 2.5}}
{{$y := 1}}{{if true}}{{$y = 2}}{{end}}{{$y}} {{(add 1 2) | add 3}} {{.U.Older}} {{.U.Name}}
`
	t := template.Must(template.New("main").Funcs(funcs).Parse(src))
	u := &User{Name: "Ann", Age: 30, Tags: []string{"a", "b", "c"}}
	data := map[string]any{}
	_ = data
	type D struct {
		*User
		M map[string]int
		F func(int) int
		U *User
	}
	d := D{User: u, M: map[string]int{"k": 7, "a": 1, "z": 26}, F: func(i int) int { return i * i }, U: u}
	if err := t.Execute(os.Stdout, d); err != nil {
		fmt.Println("ERR", err)
	}
	ch := make(chan int, 3)
	ch <- 1
	ch <- 2
	close(ch)
	template.Must(template.New("c").Parse("{{range .}}<{{.}}>{{end}}\n")).Execute(os.Stdout, ch)
	t2 := template.Must(template.New("d").Delims("<<", ">>").Parse("<<.>> {{.}}\n"))
	t2.Execute(os.Stdout, 5)
	t3 := template.Must(template.New("e").Parse("{{.a}} {{.b}}\n"))
	m := map[string]int{"a": 1}
	t3.Execute(os.Stdout, m)
	t3.Option("missingkey=zero").Execute(os.Stdout, m)
	fmt.Println(t3.Option("missingkey=error").Execute(os.Stdout, m))
	fmt.Println(t.ExecuteTemplate(os.Stdout, "item", 42))
	fmt.Println(t.ExecuteTemplate(os.Stdout, "nope", 42))
	fmt.Println(t.Lookup("item") != nil, t.Lookup("zz") == nil)
}
