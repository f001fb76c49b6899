package main

import (
	"fmt"
	"os"
	"path/filepath"
	"sort"
	"strings"
	"text/template"
)

func names(t *template.Template) string {
	var n []string
	for _, x := range t.Templates() {
		n = append(n, x.Name())
	}
	sort.Strings(n)
	return strings.Join(n, ",")
}

func main() {
	dir, err := os.MkdirTemp("", "tpl")
	if err != nil {
		panic(err)
	}
	defer os.RemoveAll(dir)
	files := map[string]string{
		"base.tmpl":  `<{{template "body" .}}>{{define "footer"}}[{{.}}]{{end}}`,
		"body.tmpl":  `{{define "body"}}body {{.Name | up}} {{template "footer" .N}}{{end}}`,
		"other.txt":  `other {{.}}`,
		"broken.bad": `{{if}}`,
	}
	for n, s := range files {
		os.WriteFile(filepath.Join(dir, n), []byte(s), 0o644)
	}
	funcs := template.FuncMap{"up": strings.ToUpper}
	data := map[string]any{"Name": "zed", "N": 3}

	t, err := template.New("base.tmpl").Funcs(funcs).ParseGlob(filepath.Join(dir, "*.tmpl"))
	fmt.Println(err, t.Name(), names(t))
	t.Execute(os.Stdout, data)
	fmt.Println()
	fmt.Println(t.ExecuteTemplate(os.Stdout, "footer", "x"))
	fmt.Println(t.ExecuteTemplate(os.Stdout, "nope", nil))
	fmt.Println(t.Lookup("body") != nil, t.Lookup("nope") == nil, len(strings.Split(t.DefinedTemplates(), ",")), template.New("q").DefinedTemplates() == "", t2DefinedOne())

	t2, err := template.ParseFiles(filepath.Join(dir, "other.txt"), filepath.Join(dir, "base.tmpl"))
	fmt.Println(err, t2.Name(), names(t2))
	t2.Execute(os.Stdout, 42)
	fmt.Println()
	_, err = t2.ParseFiles(filepath.Join(dir, "missing.txt"))
	fmt.Println(err != nil, os.IsNotExist(err))

	_, err = template.ParseFiles()
	fmt.Println(err)
	_, err = template.ParseGlob(filepath.Join(dir, "*.none"))
	fmt.Println(strings.Replace(err.Error(), dir, "DIR", 1))
	_, err = template.ParseGlob("[")
	fmt.Println(err)
	_, err = template.ParseFiles(filepath.Join(dir, "broken.bad"))
	fmt.Println(strings.Replace(err.Error(), dir, "DIR", 1))

	c, err := t.Clone()
	fmt.Println(err, names(c))
	template.Must(c.New("footer").Parse(`({{.}})`))
	c.Execute(os.Stdout, data)
	fmt.Println()
	t.Execute(os.Stdout, data)
	fmt.Println()

	d := template.Must(template.New("d").Delims("<<", ">>").Option("missingkey=error").Parse(`<<.a>>-<<.b>>`))
	fmt.Println(d.Execute(os.Stdout, map[string]int{"a": 1}))
	z := template.Must(template.New("z").Option("missingkey=zero").Parse(`{{.a}}-{{.b}}`))
	z.Execute(os.Stdout, map[string]int{"a": 1})
	fmt.Println()
	fmt.Println(template.HTMLEscapeString(`<a href="x">'&'</a>`), template.JSEscapeString(`"it's" <b> \ `+"\u2028"),
		template.URLQueryEscaper("a b&c=d/é"), template.HTMLEscaper("<", 1), template.JSEscaper("'", 2))
	func() {
		defer func() { fmt.Println("panic:", recover()) }()
		template.Must(template.New("m").Parse("{{end}}"))
	}()
}

func t2DefinedOne() string {
	return template.Must(template.New("one").Parse("x")).DefinedTemplates()
}
