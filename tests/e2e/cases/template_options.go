package main

import (
	"fmt"
	"os"
	"text/template"
)

func main() {
	m := map[string]any{"a": 1, "f": func(x, y int) int { return x * y }, "u": uint8(3), "s": []int{1, 2, 3, 4}}
	for _, opt := range []string{"missingkey=default", "missingkey=zero", "missingkey=error"} {
		t := template.Must(template.New("o").Option(opt).Parse("{{.a}} {{.b}}|"))
		fmt.Println(t.Execute(os.Stdout, m))
	}
	t := template.Must(template.New("b").Parse(`{{call .f 6 7}} {{eq .u 3}} {{lt .u 4}} {{slice .s 1 2 3}} {{slice .s}} {{index .s 3}} {{eq .a 1 2}} {{print .nothing}} {{len (slice .s 2)}}
{{call .f 1}}`))
	fmt.Println(t.Execute(os.Stdout, m))
	_, err := template.New("b").Parse(`{{eq}}`)
	fmt.Println(err)
}
