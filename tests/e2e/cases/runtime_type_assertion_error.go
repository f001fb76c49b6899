package main

import (
	"fmt"
	"runtime"
)

type I interface{ M() }
type T struct{}

func (*T) M() {}

func try(f func()) {
	defer func() {
		r := recover()
		_, isRE := r.(runtime.Error)
		te, isTA := r.(*runtime.TypeAssertionError)
		fmt.Printf("%T %v %v %v\n", r, r, isRE, isTA)
		if isTA {
			fmt.Println(te.Error())
			te.RuntimeError()
		}
		if e, ok := r.(error); ok {
			fmt.Println(e)
		}
	}()
	f()
}

func main() {
	var x interface{} = 5
	try(func() { _ = x.(string) })
	try(func() { _ = x.(I) })
	var n interface{}
	try(func() { _ = n.(int) })
	var i I
	try(func() { _ = i.(interface{ N() }) })
	try(func() { var a []int; _ = a[3] })
}

func init() {
	var e interface{}
	var i I
	try(func() { _ = e.(I) })
	try(func() { _ = e.(interface{}) })
	try(func() { _ = i.(*T) })
	try(func() { _ = i.(I) })
	var te *runtime.TypeAssertionError
	try(func() { _ = te.Error() })
	try(func() { f := (&runtime.TypeAssertionError{}).Error; f() })
	var err error = te
	_, ok := err.(runtime.Error)
	fmt.Println(ok)
}
