package main

import (
	"errors"
	"fmt"
	"os"
	"text/template"
)

type Namer interface{ Name() string }
type Dog struct{ N string }

func (d *Dog) Name() string { return "dog " + d.N }

type Base struct{ ID int }

func (b Base) Label() string { return fmt.Sprint("#", b.ID) }

type Rec struct {
	Base
	Pet  Namer
	Err  error
	Opt  *int
	Data any
}

func main() {
	seven := 7
	data := map[string]any{
		"rec":  Rec{Base{3}, &Dog{"rex"}, errors.New("bad thing"), &seven, map[string]any{"a": map[string]any{"b": []any{1, "two"}}}},
		"nilp": (*Dog)(nil),
		"list": []any{1, "x", nil, 2.5},
	}
	src := `{{with .rec}}{{.ID}} {{.Label}} {{.Pet.Name}} {{.Err}} {{.Opt}} {{.Data.a.b}} {{index .Data.a.b 1}}{{end}}
{{range .list}}[{{.}}]{{end}} {{.nilp}} {{.missing}} {{if .missing}}y{{else}}n{{end}} {{len .list}}
{{printf "%s|%v|%d" .rec.Err .rec.Pet.Name (len .list)}} {{.rec.Base.ID}} {{eq (index .list 0) 1}}
{{.nilp.Name}}`
	t := template.Must(template.New("m").Parse(src))
	fmt.Println(t.Execute(os.Stdout, data))
}
