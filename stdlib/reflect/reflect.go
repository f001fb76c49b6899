// Package reflect: a first cut of run-time reflection over the engine's type descriptors.
package reflect

import "strconv"

type Kind uint

const (
	Invalid Kind = iota
	Bool
	Int
	Int8
	Int16
	Int32
	Int64
	Uint
	Uint8
	Uint16
	Uint32
	Uint64
	Uintptr
	Float32
	Float64
	Complex64
	Complex128
	Array
	Chan
	Func
	Interface
	Map
	Pointer
	Slice
	String
	Struct
	UnsafePointer
)

const Ptr = Pointer

var kindNames = []string{
	Invalid: "invalid", Bool: "bool", Int: "int", Int8: "int8", Int16: "int16", Int32: "int32",
	Int64: "int64", Uint: "uint", Uint8: "uint8", Uint16: "uint16", Uint32: "uint32", Uint64: "uint64",
	Uintptr: "uintptr", Float32: "float32", Float64: "float64", Complex64: "complex64",
	Complex128: "complex128", Array: "array", Chan: "chan", Func: "func", Interface: "interface",
	Map: "map", Pointer: "ptr", Slice: "slice", String: "string", Struct: "struct",
	UnsafePointer: "unsafe.Pointer",
}

func (k Kind) String() string {
	if int(k) < len(kindNames) {
		return kindNames[k]
	}
	return "kind" + strconv.Itoa(int(k))
}

// A Type describes a Go type.
type Type interface {
	String() string
	Name() string
	PkgPath() string
	Kind() Kind
	Size() uintptr
	Elem() Type
	Key() Type
	Len() int
	NumField() int
	NumMethod() int
	Bits() int
	Comparable() bool
}

// rtype wraps a runtime type descriptor; there is one *rtype per descriptor.
type rtype struct {
	desc uintptr
}

func typeOf(i interface{}) *rtype
func descString(d uintptr) string
func descName(d uintptr) string
func descPkgPath(d uintptr) string
func descKind(d uintptr) int
func descSize(d uintptr) int
func descElem(d uintptr) *rtype
func descKey(d uintptr) *rtype
func descLen(d uintptr) int
func descNumField(d uintptr) int
func descNumMethod(d uintptr) int
func descComparable(d uintptr) bool

func (t *rtype) String() string   { return descString(t.desc) }
func (t *rtype) Name() string     { return descName(t.desc) }
func (t *rtype) PkgPath() string  { return descPkgPath(t.desc) }
func (t *rtype) Kind() Kind       { return Kind(descKind(t.desc)) }
func (t *rtype) Size() uintptr    { return uintptr(descSize(t.desc)) }
func (t *rtype) Len() int         { return descLen(t.desc) }
func (t *rtype) NumField() int    { return descNumField(t.desc) }
func (t *rtype) NumMethod() int   { return descNumMethod(t.desc) }
func (t *rtype) Comparable() bool { return descComparable(t.desc) }
func (t *rtype) Bits() int {
	k := t.Kind()
	if k < Int || k > Complex128 {
		panic("reflect: Bits of non-arithmetic Type " + t.String())
	}
	return int(t.Size()) * 8
}

func (t *rtype) Elem() Type {
	e := descElem(t.desc)
	if e == nil {
		panic("reflect: Elem of invalid type " + t.String())
	}
	return e
}

func (t *rtype) Key() Type {
	k := descKey(t.desc)
	if k == nil {
		panic("reflect: Key of non-map type " + t.String())
	}
	return k
}

// TypeOf returns the dynamic type of i (nil for a nil interface).
func TypeOf(i interface{}) Type {
	t := typeOf(i)
	if t == nil {
		return nil
	}
	return t
}

// DeepEqual reports whether x and y are "deeply equal".
func DeepEqual(x, y interface{}) bool

type StringHeader struct {
	Data uintptr
	Len  int
}

type SliceHeader struct {
	Data uintptr
	Len  int
	Cap  int
}

// A Value holds a Go value (a first cut: read-only access).
type Value struct {
	v interface{}
}

func ValueOf(i interface{}) Value { return Value{i} }

func (v Value) IsValid() bool     { return v.v != nil }
func (v Value) Interface() interface{} { return v.v }
func (v Value) Type() Type        { return TypeOf(v.v) }

func (v Value) Kind() Kind {
	if v.v == nil {
		return Invalid
	}
	return typeOf(v.v).Kind()
}

func valInt(i interface{}) int64
func valUint(i interface{}) uint64
func valFloat(i interface{}) float64
func valComplex(i interface{}) complex128
func valString(i interface{}) string
func valBool(i interface{}) bool
func valLen(i interface{}) int
func valIndex(i interface{}, k int) interface{}
func valField(i interface{}, k int) interface{}
func valElem(i interface{}) interface{}
func valIsNil(i interface{}) bool

func (v Value) Int() int64           { return valInt(v.v) }
func (v Value) Uint() uint64         { return valUint(v.v) }
func (v Value) Float() float64       { return valFloat(v.v) }
func (v Value) Complex() complex128  { return valComplex(v.v) }
func (v Value) Bool() bool           { return valBool(v.v) }
func (v Value) Len() int             { return valLen(v.v) }
func (v Value) Index(i int) Value    { return Value{valIndex(v.v, i)} }
func (v Value) Field(i int) Value    { return Value{valField(v.v, i)} }
func (v Value) NumField() int        { return v.Type().NumField() }
func (v Value) Elem() Value          { return Value{valElem(v.v)} }
func (v Value) IsNil() bool          { return valIsNil(v.v) }
func (v Value) String() string {
	if v.Kind() != String {
		return "<" + v.Type().String() + " Value>"
	}
	return valString(v.v)
}
