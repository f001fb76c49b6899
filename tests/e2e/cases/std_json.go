package main

import (
	"encoding/json"
	"fmt"
	"os"
	"strings"
)

type Addr struct {
	City string `json:"city"`
	Zip  string `json:"zip,omitempty"`
}

type P struct {
	Name  string            `json:"name"`
	Age   int               `json:"age"`
	Tags  []string          `json:"tags"`
	Addr  *Addr             `json:"addr,omitempty"`
	Extra map[string]any    `json:"extra"`
	skip  int
	Raw   json.RawMessage   `json:"raw"`
}

type C int

func (c C) MarshalJSON() ([]byte, error) { return []byte(fmt.Sprintf(`"c%d"`, int(c))), nil }

func main() {
	p := P{Name: "Ann", Age: 30, Tags: []string{"a", "<b>"}, Addr: &Addr{City: "X"}, Extra: map[string]any{"z": 1, "a": []int{1}}, Raw: json.RawMessage(`{"k":true}`)}
	b, err := json.Marshal(p)
	fmt.Println(string(b), err)
	b, _ = json.MarshalIndent(map[string]C{"b": 2, "a": 1}, "", "  ")
	fmt.Println(string(b))
	var q P
	err = json.Unmarshal([]byte(`{"name":"Bob","age":5,"tags":["x"],"addr":{"city":"Y"},"extra":{"n":1.5,"s":"t","l":[true,null]},"raw":[1, 2]}`), &q)
	fmt.Printf("%+v %v %v %s\n", q.Name, q.Addr.City, q.Extra, q.Raw)
	var any1 any
	fmt.Println(json.Unmarshal([]byte(`{"a":[1,"x",{"b":null}]}`), &any1), any1)
	fmt.Println(json.Unmarshal([]byte(`{"age":"x"}`), &q))
	fmt.Println(json.Unmarshal([]byte(`{"age":1`), &q))
	fmt.Println(json.Unmarshal([]byte(`{}`), q))
	fmt.Println(json.Unmarshal([]byte(`[1]`), nil))
	_, err = json.Marshal(make(chan int))
	fmt.Println(err)
	fmt.Println(json.Valid([]byte(`{"a":1}`)), json.Valid([]byte(`{a:1}`)))
	var sb strings.Builder
	enc := json.NewEncoder(&sb)
	enc.SetIndent(">", "\t")
	enc.Encode([]int{1, 2})
	enc.SetEscapeHTML(false)
	enc.SetIndent("", "")
	enc.Encode("<&>")
	fmt.Print(sb.String())
	dec := json.NewDecoder(strings.NewReader(`{"name":"A"} {"name":"B"} [1,2]`))
	for dec.More() {
		var v any
		if err := dec.Decode(&v); err != nil {
			fmt.Println(err)
			break
		}
		fmt.Println(v)
	}
	dec = json.NewDecoder(strings.NewReader(`{"a":[1,"x"]}`))
	for {
		t, err := dec.Token()
		if err != nil {
			fmt.Println(err)
			break
		}
		fmt.Printf("%T %v\n", t, t)
	}
	dec = json.NewDecoder(strings.NewReader(`{"n":12345678901234567890}`))
	dec.UseNumber()
	var m map[string]any
	dec.Decode(&m)
	fmt.Printf("%T %v\n", m["n"], m["n"])
	json.NewEncoder(os.Stdout).Encode(struct{ X, Y int }{1, 2})
}
