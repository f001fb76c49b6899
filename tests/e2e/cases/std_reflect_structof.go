package main

import (
	"encoding/json"
	"fmt"
	"reflect"
)

func main() {
	t := reflect.StructOf([]reflect.StructField{
		{Name: "A", Type: reflect.TypeOf(0), Tag: `json:"a"`},
		{Name: "B", Type: reflect.TypeOf(""), Tag: `json:"b,omitempty"`},
		{Name: "C", Type: reflect.TypeOf([]byte(nil))},
	})
	fmt.Println(t, t.Size(), t.NumField(), t.Field(1).Offset, t.Field(1).Tag.Get("json"))
	v := reflect.New(t).Elem()
	v.Field(0).SetInt(7)
	v.Field(1).SetString("x")
	fmt.Printf("%+v\n", v.Interface())
	b, _ := json.Marshal(v.Interface())
	fmt.Println(string(b))
	u := reflect.StructOf([]reflect.StructField{{Name: "A", Type: reflect.TypeOf(0), Tag: `json:"a"`},
		{Name: "B", Type: reflect.TypeOf(""), Tag: `json:"b,omitempty"`}, {Name: "C", Type: reflect.TypeOf([]byte(nil))}})
	fmt.Println(t == u, t == reflect.TypeOf(struct {
		A int    `json:"a"`
		B string `json:"b,omitempty"`
		C []byte
	}{}))
	for _, f := range [][]reflect.StructField{{{Name: "a", Type: reflect.TypeOf(0)}}, {{Name: "A", Type: reflect.TypeOf(0)}, {Name: "A", Type: reflect.TypeOf(0)}}, {{Name: "1x", Type: reflect.TypeOf(0)}}} {
		func() {
			defer func() { fmt.Println(recover()) }()
			reflect.StructOf(f)
		}()
	}
}
