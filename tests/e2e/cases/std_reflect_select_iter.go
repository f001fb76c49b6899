package main

import (
	"fmt"
	"reflect"
	"sort"
)

func try(f func()) {
	defer func() { fmt.Println("panic:", recover()) }()
	f()
}

func main() {
	a := make(chan int, 1)
	b := make(chan string, 1)
	var nilc chan int
	b <- "hi"
	cases := []reflect.SelectCase{
		{Dir: reflect.SelectRecv, Chan: reflect.ValueOf(nilc)},
		{Dir: reflect.SelectRecv, Chan: reflect.ValueOf(b)},
		{Dir: reflect.SelectSend, Chan: reflect.ValueOf(a), Send: reflect.ValueOf(7)},
	}
	got := map[int]int{}
	for i := 0; i < 2; i++ {
		chosen, v, ok := reflect.Select(cases)
		got[chosen]++
		if chosen == 1 {
			fmt.Println("recv", v, ok, v.Type())
		}
	}
	fmt.Println(got, <-a)
	close(b)
	chosen, v, ok := reflect.Select(cases[:2])
	fmt.Println(chosen, v.IsValid(), v, ok)
	chosen, v, ok = reflect.Select([]reflect.SelectCase{{Dir: reflect.SelectRecv, Chan: reflect.ValueOf(nilc)}, {Dir: reflect.SelectDefault}})
	fmt.Println(chosen, v.IsValid(), ok)
	var iface interface{} = 0
	a <- 1
	chosen, v, ok = reflect.Select([]reflect.SelectCase{{Dir: reflect.SelectRecv, Chan: reflect.ValueOf(a)}})
	reflect.ValueOf(&iface).Elem().Set(v)
	fmt.Println(chosen, iface, ok)
	try(func() { reflect.Select([]reflect.SelectCase{{Dir: reflect.SelectDefault}, {Dir: reflect.SelectDefault}}) })
	try(func() { reflect.Select([]reflect.SelectCase{{Dir: reflect.SelectSend, Chan: reflect.ValueOf(a)}}) })
	try(func() { reflect.Select([]reflect.SelectCase{{Dir: reflect.SelectSend, Chan: reflect.ValueOf(a), Send: reflect.ValueOf("x")}}) })
	try(func() { reflect.Select([]reflect.SelectCase{{Dir: reflect.SelectRecv, Chan: reflect.ValueOf((chan<- int)(a))}}) })
	try(func() { reflect.Select([]reflect.SelectCase{{Dir: 9}}) })
	try(func() { reflect.Select([]reflect.SelectCase{{Dir: reflect.SelectRecv, Chan: reflect.ValueOf(3)}}) })

	m := map[string]int{"a": 1, "b": 2, "c": 3}
	k := reflect.New(reflect.TypeOf("")).Elem()
	e := reflect.New(reflect.TypeOf(0)).Elem()
	var any interface{}
	av := reflect.ValueOf(&any).Elem()
	it := reflect.ValueOf(m).MapRange()
	var out []string
	for it.Next() {
		k.SetIterKey(it)
		e.SetIterValue(it)
		av.SetIterValue(it)
		out = append(out, fmt.Sprint(k, e, any))
	}
	sort.Strings(out)
	fmt.Println(out)
	try(func() { k.SetIterKey(it) })
	try(func() { k.SetIterKey(reflect.ValueOf(m).MapRange()) })
	try(func() { it := reflect.ValueOf(m).MapRange(); it.Next(); reflect.ValueOf("x").SetIterKey(it) })
	try(func() { it := reflect.ValueOf(m).MapRange(); it.Next(); e.SetIterKey(it) })
}
