package main

import (
	"errors"
	"fmt"
	"os"
	"text/template"
)

type badWriter struct{}

func (badWriter) Write(p []byte) (int, error) { return 0, errors.New("disk full") }

func main() {
	t := template.Must(template.New("top").Parse(`{{define "r"}}{{template "r" .}}{{end}}{{template "r" .}}`))
	fmt.Println(t.Execute(os.Stdout, 1))
	fmt.Println(template.Must(template.New("w").Parse("hello {{.}}")).Execute(badWriter{}, 1))
}
