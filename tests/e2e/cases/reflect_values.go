// reflect over values: kinds, fields with tags, setting through pointers, maps, slices,
// conversions, calls, methods, made functions and the panics of misuse.
package main

import (
	"fmt"
	"reflect"
	"sort"
	"strings"
)

type Inner struct {
	A int `json:"a,omitempty" xml:"aa"`
	b string
}

type Outer struct {
	Name  string `json:"name"`
	Inner        // embedded
	Tags  []string
	M     map[string]int
	P     *Inner
	hide  int
	Any   interface{}
}

type Celsius float64

func (c Celsius) String() string           { return fmt.Sprintf("%.1fC", float64(c)) }
func (c Celsius) Add(d float64) Celsius    { return c + Celsius(d) }
func (c *Celsius) Scale(f float64)         { *c *= Celsius(f) }
func (c Celsius) private() int             { return 0 }

type Shape interface {
	Area() float64
	Name() string
}

type Sq struct{ S float64 }

func (s Sq) Area() float64 { return s.S * s.S }
func (s Sq) Name() string   { return "square" }

func try(name string, f func()) {
	defer func() {
		if r := recover(); r != nil {
			fmt.Printf("%s: panic: %v\n", name, r)
		}
	}()
	f()
}

func main() {
	// kinds and types
	for _, x := range []interface{}{1, int8(2), uint16(3), 1.5, float32(2), 2i, "s", true, []int{1}, [2]int{}, map[int]bool{},
		&Inner{}, Inner{}, Celsius(1), make(chan int), func() {}, struct{}{}} {
		t := reflect.TypeOf(x)
		fmt.Println(t, t.Kind(), t.Name(), t.Size(), reflect.ValueOf(x).Kind() == t.Kind())
	}
	fmt.Println(reflect.TypeOf(nil) == nil, reflect.ValueOf(nil).IsValid(), reflect.ValueOf(nil).Kind())

	// struct fields and tags
	o := Outer{Name: "x", Inner: Inner{A: 7, b: "bb"}, Tags: []string{"t1"}, M: map[string]int{"k": 1}, hide: 3}
	t := reflect.TypeOf(o)
	for i := 0; i < t.NumField(); i++ {
		f := t.Field(i)
		fmt.Printf("%d %s %v %q %v %v %v %q\n", i, f.Name, f.Type, f.Tag, f.Anonymous, f.IsExported(), f.Index, f.PkgPath)
	}
	fa, _ := t.FieldByName("A")
	fmt.Println(fa.Index, fa.Tag.Get("json"), fa.Tag.Get("xml"), fa.Tag.Get("yaml"))
	v, ok := fa.Tag.Lookup("json")
	fmt.Println(v, ok)
	_, ok = t.FieldByName("Nope")
	fmt.Println(ok)
	ov := reflect.ValueOf(o)
	fmt.Println(ov.FieldByName("A").Int(), ov.Field(0).String(), ov.NumField(), ov.Field(5).CanInterface())
	fmt.Println(ov.FieldByIndex([]int{1, 1}).String(), ov.Field(0).CanSet(), ov.Field(0).CanAddr())

	// setting through a pointer
	pv := reflect.ValueOf(&o).Elem()
	pv.Field(0).SetString("changed")
	pv.FieldByName("A").SetInt(42)
	pv.Field(2).Set(reflect.ValueOf([]string{"a", "b"}))
	pv.Field(2).Index(1).SetString("B")
	pv.FieldByName("Any").Set(reflect.ValueOf(3.5))
	pv.FieldByName("P").Set(reflect.New(reflect.TypeOf(Inner{})))
	pv.FieldByName("P").Elem().Field(0).SetInt(9)
	fmt.Println(o.Name, o.A, o.Tags, o.Any, o.P.A, pv.Field(2).Len(), pv.Field(2).Cap())
	try("set unexported", func() { pv.FieldByName("hide").SetInt(1) })
	try("set unaddressable", func() { reflect.ValueOf(o).Field(0).SetString("no") })
	try("interface of unexported", func() { _ = pv.FieldByName("hide").Interface() })
	try("wrong kind", func() { reflect.ValueOf("s").Int() })
	try("zero value", func() { reflect.Value{}.Type() })
	try("not assignable", func() { pv.Field(0).Set(reflect.ValueOf(1)) })
	try("index", func() { reflect.ValueOf([]int{1}).Index(3) })
	fmt.Println(pv.FieldByName("hide").Int())

	// maps
	m := map[string]int{"b": 2, "a": 1, "c": 3}
	mv := reflect.ValueOf(m)
	keys := mv.MapKeys()
	sort.Slice(keys, func(i, j int) bool { return keys[i].String() < keys[j].String() })
	for _, k := range keys {
		fmt.Print(k, "=", mv.MapIndex(k), " ")
	}
	fmt.Println(mv.Len(), mv.MapIndex(reflect.ValueOf("zz")).IsValid())
	mv.SetMapIndex(reflect.ValueOf("d"), reflect.ValueOf(4))
	mv.SetMapIndex(reflect.ValueOf("a"), reflect.Value{})
	it := mv.MapRange()
	sum := 0
	for it.Next() {
		sum += int(it.Value().Int()) + len(it.Key().String())
	}
	fmt.Println(len(m), m["d"], sum)
	nm := reflect.MakeMap(reflect.MapOf(reflect.TypeOf(""), reflect.TypeOf(0.0)))
	nm.SetMapIndex(reflect.ValueOf("pi"), reflect.ValueOf(3.14))
	fmt.Printf("%v %T\n", nm.Interface(), nm.Interface())

	// slices
	sv := reflect.MakeSlice(reflect.SliceOf(reflect.TypeOf(0)), 2, 5)
	sv.Index(0).SetInt(10)
	sv = reflect.Append(sv, reflect.ValueOf(30), reflect.ValueOf(40))
	sv = reflect.AppendSlice(sv, reflect.ValueOf([]int{50, 60, 70}))
	fmt.Println(sv.Interface(), sv.Len(), sv.Slice(1, 3).Interface(), sv.Slice3(0, 2, 3).Cap())
	dst := make([]int, 3)
	fmt.Println(reflect.Copy(reflect.ValueOf(dst), sv), dst)
	arr := [3]string{"x", "y", "z"}
	av := reflect.ValueOf(&arr).Elem()
	av.Index(2).SetString("Z")
	fmt.Println(arr, av.Slice(0, 2).Interface(), reflect.ValueOf("héllo").Index(1).Uint())
	words := []string{"c", "a", "b"}
	sw := reflect.Swapper(words)
	sw(0, 2)
	fmt.Println(words)
	fmt.Println(reflect.ValueOf([]byte("hi")).Bytes(), reflect.Zero(reflect.TypeOf(o)).IsZero(), reflect.ValueOf(o).IsZero())

	// conversions
	cv := reflect.ValueOf(65)
	for _, to := range []interface{}{int8(0), 0.0, "", Celsius(0), uint(0)} {
		r := cv.Convert(reflect.TypeOf(to))
		fmt.Printf("%v:%T ", r.Interface(), r.Interface())
	}
	fmt.Println(reflect.ValueOf("ab").Convert(reflect.TypeOf([]byte(nil))).Interface(),
		reflect.ValueOf(2.9).Convert(reflect.TypeOf(0)).Int(),
		reflect.TypeOf(0).ConvertibleTo(reflect.TypeOf("")), reflect.TypeOf("").ConvertibleTo(reflect.TypeOf(0)))
	var sh Shape
	shT := reflect.TypeOf(&sh).Elem()
	fmt.Println(shT.Kind(), shT.NumMethod(), reflect.TypeOf(Sq{}).Implements(shT), reflect.TypeOf(o).Implements(shT),
		reflect.TypeOf(Sq{}).AssignableTo(shT), reflect.TypeOf(Celsius(0)).AssignableTo(reflect.TypeOf(0.0)))
	fmt.Println(reflect.ValueOf(int8(0)).OverflowInt(200), reflect.ValueOf(uint8(0)).OverflowUint(255),
		reflect.ValueOf(float32(0)).OverflowFloat(1e39))

	// functions and methods
	fv := reflect.ValueOf(strings.Repeat)
	out := fv.Call([]reflect.Value{reflect.ValueOf("ab"), reflect.ValueOf(3)})
	fmt.Println(out[0], fv.Type(), fv.Type().NumIn(), fv.Type().In(1), fv.Type().Out(0))
	join := reflect.ValueOf(func(sep string, xs ...int) string {
		return fmt.Sprint(sep, xs)
	})
	fmt.Println(join.Call([]reflect.Value{reflect.ValueOf("-"), reflect.ValueOf(1), reflect.ValueOf(2)})[0],
		join.CallSlice([]reflect.Value{reflect.ValueOf("+"), reflect.ValueOf([]int{3, 4})})[0], join.Type().IsVariadic())
	try("too few", func() { fv.Call(nil) })
	try("bad arg", func() { fv.Call([]reflect.Value{reflect.ValueOf(1), reflect.ValueOf(3)}) })
	c := Celsius(20)
	ct := reflect.TypeOf(c)
	fmt.Println(ct.NumMethod(), reflect.TypeOf(&c).NumMethod())
	for i := 0; i < reflect.TypeOf(&c).NumMethod(); i++ {
		m := reflect.TypeOf(&c).Method(i)
		fmt.Println(i, m.Name, m.Type, m.Index)
	}
	add := reflect.ValueOf(c).MethodByName("Add")
	fmt.Println(add.Type(), add.Call([]reflect.Value{reflect.ValueOf(1.5)})[0])
	reflect.ValueOf(&c).MethodByName("Scale").Call([]reflect.Value{reflect.ValueOf(2.0)})
	fmt.Println(c, reflect.ValueOf(c).MethodByName("private").IsValid())
	mAdd, _ := ct.MethodByName("Add")
	fmt.Println(mAdd.Func.Call([]reflect.Value{reflect.ValueOf(Celsius(1)), reflect.ValueOf(2.0)})[0])
	var s Shape = Sq{3}
	svI := reflect.ValueOf(&s).Elem()
	fmt.Println(svI.Kind(), svI.Elem().Type(), svI.NumMethod(), svI.Method(0).Call(nil)[0], svI.Type().Method(1).Name)
	swap := reflect.MakeFunc(reflect.TypeOf(func(int, string) (string, int) { return "", 0 }),
		func(args []reflect.Value) []reflect.Value { return []reflect.Value{args[1], args[0]} })
	f := swap.Interface().(func(int, string) (string, int))
	a1, a2 := f(1, "one")
	fmt.Println(a1, a2)
	bad := reflect.MakeFunc(reflect.TypeOf(func() int { return 0 }),
		func(args []reflect.Value) []reflect.Value { return []reflect.Value{reflect.ValueOf("no")} }).Interface().(func() int)
	try("made func wrong type", func() { bad() })
	ft := reflect.FuncOf([]reflect.Type{reflect.TypeOf(0)}, []reflect.Type{reflect.TypeOf("")}, false)
	fmt.Println(ft, reflect.PtrTo(ct), reflect.ArrayOf(4, ct), reflect.ChanOf(reflect.RecvDir, ct), reflect.SliceOf(ct) == reflect.TypeOf([]Celsius{}))

	// channels
	ch := reflect.MakeChan(reflect.TypeOf(make(chan int)), 2)
	ch.Send(reflect.ValueOf(5))
	fmt.Println(ch.Len(), ch.Cap(), ch.TrySend(reflect.ValueOf(6)), ch.TrySend(reflect.ValueOf(7)))
	x, okr := ch.Recv()
	fmt.Println(x, okr)
	ch.Close()
	x, okr = ch.Recv()
	x2, okr2 := ch.Recv()
	fmt.Println(x, okr, x2, okr2)

	// deep equality
	fmt.Println(reflect.DeepEqual(map[string][]int{"a": {1}}, map[string][]int{"a": {1}}),
		reflect.DeepEqual([]int{}, []int(nil)), reflect.DeepEqual(o, o), reflect.DeepEqual(1, int64(1)))
	fmt.Println(reflect.Indirect(reflect.ValueOf(&c)).Float(), reflect.ValueOf(&c).Pointer() != 0,
		reflect.ValueOf(&c).Elem().Addr().Interface() == &c)
}
