// Package reflect: run-time reflection over the engine's type descriptors. A Value always
// points to its value's memory (ptr); the flag holds the kind and how the value was reached.
package reflect

import (
	"strconv"
	"unsafe"
)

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

type ChanDir int

const (
	RecvDir ChanDir = 1 << iota
	SendDir
	BothDir = RecvDir | SendDir
)

func (d ChanDir) String() string {
	switch d {
	case SendDir:
		return "chan<-"
	case RecvDir:
		return "<-chan"
	case BothDir:
		return "chan"
	}
	return "ChanDir" + strconv.Itoa(int(d))
}

// A Type describes a Go type.
type Type interface {
	Align() int
	FieldAlign() int
	Method(int) Method
	MethodByName(string) (Method, bool)
	NumMethod() int
	Name() string
	PkgPath() string
	Size() uintptr
	String() string
	Kind() Kind
	Implements(u Type) bool
	AssignableTo(u Type) bool
	ConvertibleTo(u Type) bool
	Comparable() bool
	Bits() int
	ChanDir() ChanDir
	IsVariadic() bool
	Elem() Type
	Field(i int) StructField
	FieldByIndex(index []int) StructField
	FieldByName(name string) (StructField, bool)
	FieldByNameFunc(match func(string) bool) (StructField, bool)
	In(i int) Type
	Key() Type
	Len() int
	NumField() int
	NumIn() int
	NumOut() int
	Out(i int) Type
	common() *rtype
}

// rtype wraps a runtime type descriptor; there is one *rtype per descriptor.
type rtype struct {
	desc uintptr
}

// A Method is a method of a type's method set.
type Method struct {
	Name    string
	PkgPath string
	Type    Type
	Func    Value
	Index   int
}

func (m Method) IsExported() bool { return m.PkgPath == "" }

// A StructField describes one field of a struct.
type StructField struct {
	Name      string
	PkgPath   string
	Type      Type
	Tag       StructTag
	Offset    uintptr
	Index     []int
	Anonymous bool
}

func (f StructField) IsExported() bool { return f.PkgPath == "" }

// A StructTag is the tag string of a struct field.
type StructTag string

func (tag StructTag) Get(key string) string {
	v, _ := tag.Lookup(key)
	return v
}

// Lookup reads the conventional `key:"value" key2:"value2"` form.
func (tag StructTag) Lookup(key string) (value string, ok bool) {
	for tag != "" {
		i := 0
		for i < len(tag) && tag[i] == ' ' {
			i++
		}
		tag = tag[i:]
		if tag == "" {
			break
		}
		i = 0
		for i < len(tag) && tag[i] > ' ' && tag[i] != ':' && tag[i] != '"' && tag[i] != 0x7f {
			i++
		}
		if i == 0 || i+1 >= len(tag) || tag[i] != ':' || tag[i+1] != '"' {
			break
		}
		name := string(tag[:i])
		tag = tag[i+1:]
		i = 1
		for i < len(tag) && tag[i] != '"' {
			if tag[i] == '\\' {
				i++
			}
			i++
		}
		if i >= len(tag) {
			break
		}
		qvalue := string(tag[:i+1])
		tag = tag[i+1:]
		if key == name {
			value, err := strconv.Unquote(qvalue)
			if err != nil {
				break
			}
			return value, true
		}
	}
	return "", false
}

func typeOf(i any) *rtype
func descString(d uintptr) string
func descName(d uintptr) string
func descPkgPath(d uintptr) string
func descKind(d uintptr) int
func descSize(d uintptr) int
func descAlign(d uintptr) int
func descElem(d uintptr) *rtype
func descKey(d uintptr) *rtype
func descLen(d uintptr) int
func descNumField(d uintptr) int
func descField(d uintptr, i int) (name, pkgPath string, typ *rtype, tag string, offset uintptr, embedded bool)
func descNumMethod(d uintptr) int
func descMethod(d uintptr, i int) (name, pkgPath string, typ *rtype, fn unsafe.Pointer)
func descNumIn(d uintptr) int
func descNumOut(d uintptr) int
func descIn(d uintptr, i int) *rtype
func descOut(d uintptr, i int) *rtype
func descVariadic(d uintptr) bool
func descChanDir(d uintptr) int
func descComparable(d uintptr) bool
func descImplements(d, u uintptr) bool
func descAssignable(from, to uintptr) bool
func descConvertible(from, to uintptr) bool
func ptrTo(d uintptr) *rtype
func sliceOf(d uintptr) *rtype
func arrayOf(n int, d uintptr) *rtype
func mapOf(k, e uintptr) *rtype
func chanOf(dir int, d uintptr) *rtype
func funcOf(in, out []uintptr, variadic bool) *rtype
func structOf(names, pkgs, tags []string, types []uintptr, embedded []bool) *rtype

func (t *rtype) common() *rtype    { return t }
func (t *rtype) String() string    { return descString(t.desc) }
func (t *rtype) Name() string      { return descName(t.desc) }
func (t *rtype) PkgPath() string   { return descPkgPath(t.desc) }
func (t *rtype) Kind() Kind        { return Kind(descKind(t.desc)) }
func (t *rtype) Size() uintptr     { return uintptr(descSize(t.desc)) }
func (t *rtype) Align() int        { return descAlign(t.desc) }
func (t *rtype) FieldAlign() int   { return descAlign(t.desc) }
func (t *rtype) Comparable() bool  { return descComparable(t.desc) }
func (t *rtype) NumMethod() int    { return descNumMethod(t.desc) }

func (t *rtype) Bits() int {
	k := t.Kind()
	if k < Int || k > Complex128 {
		panic("reflect: Bits of non-arithmetic Type " + t.String())
	}
	return int(t.Size()) * 8
}

func (t *rtype) Elem() Type {
	switch t.Kind() {
	case Array, Chan, Map, Pointer, Slice:
		return descElem(t.desc)
	}
	panic("reflect: Elem of invalid type " + t.String())
}

func (t *rtype) Key() Type {
	if t.Kind() != Map {
		panic("reflect: Key of non-map type " + t.String())
	}
	return descKey(t.desc)
}

func (t *rtype) Len() int {
	if t.Kind() != Array {
		panic("reflect: Len of non-array type " + t.String())
	}
	return descLen(t.desc)
}

func (t *rtype) ChanDir() ChanDir {
	if t.Kind() != Chan {
		panic("reflect: ChanDir of non-chan type " + t.String())
	}
	switch descChanDir(t.desc) {
	case 1:
		return SendDir
	case 2:
		return RecvDir
	}
	return BothDir
}

func (t *rtype) mustBeFunc(what string) {
	if t.Kind() != Func {
		panic("reflect: " + what + " of non-func type " + t.String())
	}
}

func (t *rtype) IsVariadic() bool { t.mustBeFunc("IsVariadic"); return descVariadic(t.desc) }
func (t *rtype) NumIn() int       { t.mustBeFunc("NumIn"); return descNumIn(t.desc) }
func (t *rtype) NumOut() int      { t.mustBeFunc("NumOut"); return descNumOut(t.desc) }

func (t *rtype) In(i int) Type {
	t.mustBeFunc("In")
	if i < 0 || i >= descNumIn(t.desc) {
		panic("reflect: Function index out of range")
	}
	return descIn(t.desc, i)
}

func (t *rtype) Out(i int) Type {
	t.mustBeFunc("Out")
	if i < 0 || i >= descNumOut(t.desc) {
		panic("reflect: Function index out of range")
	}
	return descOut(t.desc, i)
}

func (t *rtype) NumField() int {
	if t.Kind() != Struct {
		panic("reflect: NumField of non-struct type " + t.String())
	}
	return descNumField(t.desc)
}

func (t *rtype) Field(i int) StructField {
	if t.Kind() != Struct {
		panic("reflect: Field of non-struct type " + t.String())
	}
	if i < 0 || i >= descNumField(t.desc) {
		panic("reflect: Field index out of bounds")
	}
	name, pkg, typ, tag, off, emb := descField(t.desc, i)
	return StructField{Name: name, PkgPath: pkg, Type: typ, Tag: StructTag(tag), Offset: off, Index: []int{i}, Anonymous: emb}
}

func (t *rtype) FieldByIndex(index []int) StructField {
	var f StructField
	var ft Type = t
	for i, x := range index {
		if i > 0 && ft.Kind() == Pointer && ft.Elem().Kind() == Struct {
			ft = ft.Elem()
		}
		f = ft.Field(x)
		ft = f.Type
	}
	if len(index) > 1 {
		f.Index = append([]int(nil), index...)
	}
	return f
}

func (t *rtype) FieldByName(name string) (StructField, bool) {
	return t.FieldByNameFunc(func(s string) bool { return s == name })
}

// FieldByNameFunc searches breadth-first through embedded structs; a name found more than once
// at the shallowest depth is ambiguous and not found.
func (t *rtype) FieldByNameFunc(match func(string) bool) (StructField, bool) {
	if t.Kind() != Struct {
		panic("reflect: FieldByNameFunc of non-struct type " + t.String())
	}
	type item struct {
		typ   *rtype
		index []int
	}
	current := []item{{t, nil}}
	visited := map[*rtype]bool{}
	for len(current) > 0 {
		var next []item
		var found StructField
		count := 0
		for _, it := range current {
			if visited[it.typ] {
				continue
			}
			visited[it.typ] = true
			for i := 0; i < it.typ.NumField(); i++ {
				f := it.typ.Field(i)
				idx := append(append([]int(nil), it.index...), i)
				if match(f.Name) {
					count++
					if count == 1 {
						found = f
						found.Index = idx
					}
					continue
				}
				if f.Anonymous {
					ft := f.Type.common()
					if ft.Kind() == Pointer {
						ft = ft.Elem().common()
					}
					if ft.Kind() == Struct {
						next = append(next, item{ft, idx})
					}
				}
			}
		}
		if count == 1 {
			return found, true
		}
		if count > 1 {
			return StructField{}, false
		}
		current = next
	}
	return StructField{}, false
}

func (t *rtype) Method(i int) Method {
	if i < 0 || i >= t.NumMethod() {
		panic("reflect: Method index out of range")
	}
	name, pkg, mt, fn := descMethod(t.desc, i)
	m := Method{Name: name, PkgPath: pkg, Type: mt, Index: i}
	if fn != nil {
		m.Func = Value{mt, newWord(fn), flag(Func)}
	}
	return m
}

func (t *rtype) MethodByName(name string) (Method, bool) {
	n := t.NumMethod()
	for i := 0; i < n; i++ {
		if mn, _, _, _ := descMethod(t.desc, i); mn == name {
			return t.Method(i), true
		}
	}
	return Method{}, false
}

func (t *rtype) Implements(u Type) bool {
	if u == nil {
		panic("reflect: nil type passed to Type.Implements")
	}
	if u.Kind() != Interface {
		panic("reflect: non-interface type passed to Type.Implements")
	}
	return descImplements(t.desc, u.common().desc)
}

func (t *rtype) AssignableTo(u Type) bool {
	if u == nil {
		panic("reflect: nil type passed to Type.AssignableTo")
	}
	return descAssignable(t.desc, u.common().desc)
}

func (t *rtype) ConvertibleTo(u Type) bool {
	if u == nil {
		panic("reflect: nil type passed to Type.ConvertibleTo")
	}
	return descConvertible(t.desc, u.common().desc)
}

// TypeOf returns the dynamic type of i (nil for a nil interface).
func TypeOf(i any) Type {
	t := typeOf(i)
	if t == nil {
		return nil
	}
	return t
}

func PtrTo(t Type) Type     { return ptrTo(t.common().desc) }
func PointerTo(t Type) Type { return ptrTo(t.common().desc) }
func SliceOf(t Type) Type   { return sliceOf(t.common().desc) }

func ArrayOf(length int, elem Type) Type {
	if length < 0 {
		panic("reflect: negative length passed to ArrayOf")
	}
	return arrayOf(length, elem.common().desc)
}

func MapOf(key, elem Type) Type {
	if !key.Comparable() {
		panic("reflect.MapOf: invalid key type " + key.String())
	}
	return mapOf(key.common().desc, elem.common().desc)
}

func ChanOf(dir ChanDir, t Type) Type {
	d := 0
	switch dir {
	case SendDir:
		d = 1
	case RecvDir:
		d = 2
	case BothDir:
	default:
		panic("reflect.ChanOf: invalid dir")
	}
	return chanOf(d, t.common().desc)
}

func FuncOf(in, out []Type, variadic bool) Type {
	if variadic && (len(in) == 0 || in[len(in)-1].Kind() != Slice) {
		panic("reflect.FuncOf: last arg of variadic func must be slice")
	}
	ins := make([]uintptr, len(in))
	for i, t := range in {
		ins[i] = t.common().desc
	}
	outs := make([]uintptr, len(out))
	for i, t := range out {
		outs[i] = t.common().desc
	}
	return funcOf(ins, outs, variadic)
}

// StructOf returns the struct type with the given fields (Offset and Index are ignored).
func StructOf(fields []StructField) Type {
	n := len(fields)
	names, pkgs, tags := make([]string, n), make([]string, n), make([]string, n)
	types, embedded := make([]uintptr, n), make([]bool, n)
	seen := map[string]bool{}
	for i, f := range fields {
		if f.Name == "" {
			panic("reflect.StructOf: field " + itoa(i) + " has no name")
		}
		if !validFieldName(f.Name) {
			panic("reflect.StructOf: field " + itoa(i) + " has invalid name")
		}
		if f.Type == nil {
			panic("reflect.StructOf: field " + itoa(i) + " has no type")
		}
		if f.Anonymous && f.PkgPath != "" {
			panic("reflect.StructOf: field \"" + f.Name + "\" is anonymous but has PkgPath set")
		}
		if c := f.Name[0]; f.PkgPath == "" && ('a' <= c && c <= 'z' || c == '_') {
			panic("reflect.StructOf: field \"" + f.Name + "\" is unexported but missing PkgPath")
		}
		if seen[f.Name] && f.Name != "_" {
			panic("reflect.StructOf: duplicate field " + f.Name)
		}
		seen[f.Name] = true
		names[i], pkgs[i], tags[i] = f.Name, f.PkgPath, string(f.Tag)
		types[i], embedded[i] = f.Type.common().desc, f.Anonymous
	}
	return structOf(names, pkgs, tags, types, embedded)
}

func validFieldName(s string) bool {
	for i, c := range s {
		if !(c == '_' || 'a' <= c && c <= 'z' || 'A' <= c && c <= 'Z' || c >= 0x80 || i > 0 && '0' <= c && c <= '9') {
			return false
		}
	}
	return true
}

func itoa(i int) string {
	if i == 0 {
		return "0"
	}
	var b []byte
	for ; i > 0; i /= 10 {
		b = append([]byte{byte('0' + i%10)}, b...)
	}
	return string(b)
}

// DeepEqual reports whether x and y are "deeply equal".
func DeepEqual(x, y any) bool

type StringHeader struct {
	Data uintptr
	Len  int
}

type SliceHeader struct {
	Data uintptr
	Len  int
	Cap  int
}

// A ValueError is the panic of a Value method called on a Value of the wrong kind.
type ValueError struct {
	Method string
	Kind   Kind
}

func (e *ValueError) Error() string {
	if e.Kind == 0 {
		return "reflect: call of " + e.Method + " on zero Value"
	}
	return "reflect: call of " + e.Method + " on " + e.Kind.String() + " Value"
}

// ---- values ----

type flag uintptr

const (
	flagKindMask flag = 1<<5 - 1
	flagStickyRO flag = 1 << 5 // reached through an unexported field
	flagEmbedRO  flag = 1 << 6 // reached through an unexported embedded field
	flagAddr     flag = 1 << 7 // addressable
	flagRO       flag = flagStickyRO | flagEmbedRO
)

func (f flag) kind() Kind { return Kind(f & flagKindMask) }

func (f flag) ro() flag {
	if f&flagRO != 0 {
		return flagStickyRO
	}
	return 0
}

// A Value holds a Go value: its type, a pointer to its memory and a flag.
type Value struct {
	typ *rtype
	ptr unsafe.Pointer
	flag
}

func unpackEface(i any) (t *rtype, p unsafe.Pointer)
func packEface(t *rtype, p unsafe.Pointer) any
func ifaceElem(t *rtype, p unsafe.Pointer) (et *rtype, ep unsafe.Pointer)
func storeIface(t *rtype, dst unsafe.Pointer, x any)
func unsafe_New(t *rtype) unsafe.Pointer
func typedmemmove(t *rtype, dst, src unsafe.Pointer)
func newWord(w unsafe.Pointer) unsafe.Pointer
func isZero(t *rtype, p unsafe.Pointer) bool
func callFunc(ft *rtype, fn unsafe.Pointer, args []unsafe.Pointer) []unsafe.Pointer
func methodValue(t *rtype, p unsafe.Pointer, i int) (fn unsafe.Pointer, mt *rtype)
func makeFunc(ft *rtype, fn func([]Value) []Value) unsafe.Pointer
func funcCode(fn unsafe.Pointer) uintptr
func mapaccess(t *rtype, m, key unsafe.Pointer) unsafe.Pointer
func mapassign(t *rtype, m, key, elem unsafe.Pointer)
func mapdelete(t *rtype, m, key unsafe.Pointer)
func maplen(m unsafe.Pointer) int
func makemap(t *rtype, n int) unsafe.Pointer
func mapiterinit(t *rtype, m unsafe.Pointer) unsafe.Pointer
func mapiternext(it unsafe.Pointer) bool
func mapiterkey(it unsafe.Pointer) unsafe.Pointer
func mapiterelem(it unsafe.Pointer) unsafe.Pointer
func makeslice(t *rtype, n, c int) unsafe.Pointer
func growslice(t *rtype, s unsafe.Pointer, n int)
func chanmake(t *rtype, n int) unsafe.Pointer
func chansend(c, v unsafe.Pointer, nb bool) bool
func chanrecv(c, v unsafe.Pointer, nb bool) (selected, ok bool)
func chanclose(c unsafe.Pointer)
func rselect(cases []runtimeSelect, hasDefault bool) int
func chanlen(c unsafe.Pointer) int
func chancap(c unsafe.Pointer) int

type sliceHeader struct {
	Data unsafe.Pointer
	Len  int
	Cap  int
}

type stringHeader struct {
	Data unsafe.Pointer
	Len  int
}

func word(p unsafe.Pointer) unsafe.Pointer { return *(*unsafe.Pointer)(p) }

// ValueOf returns a Value of the value in i (the zero Value for nil).
func ValueOf(i any) Value {
	t, p := unpackEface(i)
	if t == nil {
		return Value{}
	}
	return Value{t, p, flag(t.Kind())}
}

func Zero(typ Type) Value {
	if typ == nil {
		panic("reflect: Zero(nil)")
	}
	t := typ.common()
	return Value{t, unsafe_New(t), flag(t.Kind())}
}

func New(typ Type) Value {
	if typ == nil {
		panic("reflect: New(nil)")
	}
	t := typ.common()
	return Value{ptrTo(t.desc), newWord(unsafe_New(t)), flag(Pointer)}
}

func NewAt(typ Type, p unsafe.Pointer) Value {
	return Value{ptrTo(typ.common().desc), newWord(p), flag(Pointer)}
}

func Indirect(v Value) Value {
	if v.Kind() != Pointer {
		return v
	}
	return v.Elem()
}

func (v Value) mustBe(k Kind, m string) {
	if v.kind() != k {
		panic(&ValueError{m, v.kind()})
	}
}

func (v Value) mustBeExported(m string) {
	if v.flag == 0 {
		panic(&ValueError{m, Invalid})
	}
	if v.flag&flagRO != 0 {
		panic("reflect: " + m + " using value obtained using unexported field")
	}
}

func (v Value) mustBeAssignable(m string) {
	if v.flag == 0 {
		panic(&ValueError{m, Invalid})
	}
	if v.flag&flagRO != 0 {
		panic("reflect: " + m + " using value obtained using unexported field")
	}
	if v.flag&flagAddr == 0 {
		panic("reflect: " + m + " using unaddressable value")
	}
}

func (v Value) IsValid() bool { return v.flag != 0 }
func (v Value) Kind() Kind    { return v.kind() }
func (v Value) CanAddr() bool { return v.flag&flagAddr != 0 }
func (v Value) CanSet() bool  { return v.flag&(flagAddr|flagRO) == flagAddr }

func (v Value) CanInterface() bool {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.CanInterface", Invalid})
	}
	return v.flag&flagRO == 0
}

func (v Value) Type() Type {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.Type", Invalid})
	}
	return v.typ
}

func (v Value) Interface() any {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.Interface", Invalid})
	}
	if v.flag&flagRO != 0 {
		panic("reflect.Value.Interface: cannot return value obtained from unexported field or method")
	}
	return packEface(v.typ, v.ptr)
}

func (v Value) Addr() Value {
	if v.flag&flagAddr == 0 {
		panic("reflect.Value.Addr of unaddressable value")
	}
	return Value{ptrTo(v.typ.desc), newWord(v.ptr), v.flag.ro() | flag(Pointer)}
}

func (v Value) UnsafeAddr() uintptr {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.UnsafeAddr", Invalid})
	}
	if v.flag&flagAddr == 0 {
		panic("reflect.Value.UnsafeAddr of unaddressable value")
	}
	return uintptr(v.ptr)
}

func (v Value) Bool() bool {
	v.mustBe(Bool, "reflect.Value.Bool")
	return *(*bool)(v.ptr)
}

func (v Value) Int() int64 {
	p := v.ptr
	switch v.kind() {
	case Int:
		return int64(*(*int)(p))
	case Int8:
		return int64(*(*int8)(p))
	case Int16:
		return int64(*(*int16)(p))
	case Int32:
		return int64(*(*int32)(p))
	case Int64:
		return *(*int64)(p)
	}
	panic(&ValueError{"reflect.Value.Int", v.kind()})
}

func (v Value) Uint() uint64 {
	p := v.ptr
	switch v.kind() {
	case Uint:
		return uint64(*(*uint)(p))
	case Uint8:
		return uint64(*(*uint8)(p))
	case Uint16:
		return uint64(*(*uint16)(p))
	case Uint32:
		return uint64(*(*uint32)(p))
	case Uint64:
		return *(*uint64)(p)
	case Uintptr:
		return uint64(*(*uintptr)(p))
	}
	panic(&ValueError{"reflect.Value.Uint", v.kind()})
}

func (v Value) Float() float64 {
	switch v.kind() {
	case Float32:
		return float64(*(*float32)(v.ptr))
	case Float64:
		return *(*float64)(v.ptr)
	}
	panic(&ValueError{"reflect.Value.Float", v.kind()})
}

func (v Value) Complex() complex128 {
	switch v.kind() {
	case Complex64:
		return complex128(*(*complex64)(v.ptr))
	case Complex128:
		return *(*complex128)(v.ptr)
	}
	panic(&ValueError{"reflect.Value.Complex", v.kind()})
}

func (v Value) String() string {
	switch v.kind() {
	case Invalid:
		return "<invalid Value>"
	case String:
		return *(*string)(v.ptr)
	}
	return "<" + v.typ.String() + " Value>"
}

func (v Value) CanInt() bool {
	switch v.kind() {
	case Int, Int8, Int16, Int32, Int64:
		return true
	}
	return false
}

func (v Value) CanUint() bool {
	switch v.kind() {
	case Uint, Uint8, Uint16, Uint32, Uint64, Uintptr:
		return true
	}
	return false
}

func (v Value) CanFloat() bool   { k := v.kind(); return k == Float32 || k == Float64 }
func (v Value) CanComplex() bool { k := v.kind(); return k == Complex64 || k == Complex128 }

func (v Value) Bytes() []byte {
	switch v.kind() {
	case Slice:
		if v.typ.Elem().Kind() != Uint8 {
			panic("reflect.Value.Bytes of non-byte slice")
		}
		return *(*[]byte)(v.ptr)
	case Array:
		if v.typ.Elem().Kind() != Uint8 {
			panic("reflect.Value.Bytes of non-byte array")
		}
		if !v.CanAddr() {
			panic("reflect.Value.Bytes of unaddressable byte array")
		}
		n := v.typ.Len()
		return unsafe.Slice((*byte)(v.ptr), n)
	}
	panic(&ValueError{"reflect.Value.Bytes", v.kind()})
}

func (v Value) runes() []rune {
	v.mustBe(Slice, "reflect.Value.Bytes")
	if v.typ.Elem().Kind() != Int32 {
		panic("reflect.Value.Bytes of non-rune slice")
	}
	return *(*[]rune)(v.ptr)
}

func (v Value) Len() int {
	switch v.kind() {
	case Array:
		return v.typ.Len()
	case Chan:
		return chanlen(word(v.ptr))
	case Map:
		return maplen(word(v.ptr))
	case Slice:
		return (*sliceHeader)(v.ptr).Len
	case String:
		return (*stringHeader)(v.ptr).Len
	case Pointer:
		if v.typ.Elem().Kind() == Array {
			return v.typ.Elem().Len()
		}
		panic("reflect: call of reflect.Value.Len on ptr to non-array Value")
	}
	panic(&ValueError{"reflect.Value.Len", v.kind()})
}

func (v Value) Cap() int {
	switch v.kind() {
	case Array:
		return v.typ.Len()
	case Chan:
		return chancap(word(v.ptr))
	case Slice:
		return (*sliceHeader)(v.ptr).Cap
	case Pointer:
		if v.typ.Elem().Kind() == Array {
			return v.typ.Elem().Len()
		}
		panic("reflect: call of reflect.Value.Cap on ptr to non-array Value")
	}
	panic(&ValueError{"reflect.Value.Cap", v.kind()})
}

func (v Value) IsNil() bool {
	switch v.kind() {
	case Chan, Func, Map, Pointer, UnsafePointer:
		return word(v.ptr) == nil
	case Interface:
		return word(v.ptr) == nil
	case Slice:
		return (*sliceHeader)(v.ptr).Data == nil
	}
	panic(&ValueError{"reflect.Value.IsNil", v.kind()})
}

func (v Value) IsZero() bool {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.IsZero", Invalid})
	}
	return isZero(v.typ, v.ptr)
}

func (v Value) Pointer() uintptr {
	switch v.kind() {
	case Pointer, Chan, Map, UnsafePointer:
		return uintptr(word(v.ptr))
	case Func:
		return funcCode(word(v.ptr))
	case Slice:
		return uintptr((*sliceHeader)(v.ptr).Data)
	}
	panic(&ValueError{"reflect.Value.Pointer", v.kind()})
}

func (v Value) UnsafePointer() unsafe.Pointer { return unsafe.Pointer(v.Pointer()) }

func (v Value) Elem() Value {
	switch v.kind() {
	case Interface:
		et, ep := ifaceElem(v.typ, v.ptr)
		if et == nil {
			return Value{}
		}
		return Value{et, ep, v.flag.ro() | flag(et.Kind())}
	case Pointer:
		p := word(v.ptr)
		if p == nil {
			return Value{}
		}
		et := v.typ.Elem().common()
		return Value{et, p, v.flag.ro() | flagAddr | flag(et.Kind())}
	}
	panic(&ValueError{"reflect.Value.Elem", v.kind()})
}

func (v Value) NumField() int {
	v.mustBe(Struct, "reflect.Value.NumField")
	return v.typ.NumField()
}

func (v Value) Field(i int) Value {
	v.mustBe(Struct, "reflect.Value.Field")
	if i < 0 || i >= v.typ.NumField() {
		panic("reflect: Field index out of range")
	}
	name, pkg, ft, _, off, emb := descField(v.typ.desc, i)
	_ = name
	fl := v.flag&(flagStickyRO|flagAddr) | flag(ft.Kind())
	if pkg != "" {
		if emb {
			fl |= flagEmbedRO
		} else {
			fl |= flagStickyRO
		}
	}
	return Value{ft, unsafe.Add(v.ptr, off), fl}
}

func (v Value) FieldByIndex(index []int) Value {
	if len(index) == 1 {
		return v.Field(index[0])
	}
	v.mustBe(Struct, "reflect.Value.FieldByIndex")
	for i, x := range index {
		if i > 0 && v.Kind() == Pointer && v.typ.Elem().Kind() == Struct {
			if v.IsNil() {
				panic("reflect: indirection through nil pointer to embedded struct")
			}
			v = v.Elem()
		}
		v = v.Field(x)
	}
	return v
}

func (v Value) FieldByIndexErr(index []int) (Value, error) {
	for i, x := range index {
		if i > 0 && v.Kind() == Pointer && v.typ.Elem().Kind() == Struct {
			if v.IsNil() {
				return Value{}, &nilEmbedError{v.typ.Elem().Name()}
			}
			v = v.Elem()
		}
		v = v.Field(x)
	}
	return v, nil
}

type nilEmbedError struct{ name string }

func (e *nilEmbedError) Error() string {
	return "reflect: indirection through nil pointer to embedded struct field " + e.name
}

func (v Value) FieldByName(name string) Value {
	v.mustBe(Struct, "reflect.Value.FieldByName")
	if f, ok := v.typ.FieldByName(name); ok {
		return v.FieldByIndex(f.Index)
	}
	return Value{}
}

func (v Value) FieldByNameFunc(match func(string) bool) Value {
	if f, ok := v.typ.FieldByNameFunc(match); ok {
		return v.FieldByIndex(f.Index)
	}
	return Value{}
}

func (v Value) Index(i int) Value {
	switch v.kind() {
	case Array:
		n := v.typ.Len()
		if uint(i) >= uint(n) {
			panic("reflect: array index out of range")
		}
		et := v.typ.Elem().common()
		return Value{et, unsafe.Add(v.ptr, uintptr(i)*et.Size()), v.flag&(flagRO|flagAddr) | flag(et.Kind())}
	case Slice:
		s := (*sliceHeader)(v.ptr)
		if uint(i) >= uint(s.Len) {
			panic("reflect: slice index out of range")
		}
		et := v.typ.Elem().common()
		return Value{et, unsafe.Add(s.Data, uintptr(i)*et.Size()), v.flag.ro() | flagAddr | flag(et.Kind())}
	case String:
		s := (*stringHeader)(v.ptr)
		if uint(i) >= uint(s.Len) {
			panic("reflect: string index out of range")
		}
		return Value{uint8Type, unsafe.Add(s.Data, i), v.flag.ro() | flag(Uint8)}
	}
	panic(&ValueError{"reflect.Value.Index", v.kind()})
}

var uint8Type = typeOf(uint8(0))
var stringType = typeOf("")

func (v Value) Slice(i, j int) Value {
	var cap int
	var base unsafe.Pointer
	var st *rtype
	switch v.kind() {
	case Array:
		if v.flag&flagAddr == 0 {
			panic("reflect.Value.Slice: slice of unaddressable array")
		}
		cap = v.typ.Len()
		base = v.ptr
		st = sliceOf(v.typ.Elem().common().desc)
	case Slice:
		s := (*sliceHeader)(v.ptr)
		base, cap, st = s.Data, s.Cap, v.typ
	case String:
		s := (*stringHeader)(v.ptr)
		if i < 0 || j < i || j > s.Len {
			panic("reflect.Value.Slice: string slice index out of bounds")
		}
		str := *(*string)(v.ptr)
		r := str[i:j]
		return Value{v.typ, unsafe.Pointer(&r), v.flag.ro() | flag(String)}
	default:
		panic(&ValueError{"reflect.Value.Slice", v.kind()})
	}
	if i < 0 || j < i || j > cap {
		panic("reflect.Value.Slice: slice index out of bounds")
	}
	es := st.Elem().Size()
	h := &sliceHeader{Len: j - i, Cap: cap - i}
	if cap-i > 0 {
		h.Data = unsafe.Add(base, uintptr(i)*es)
	} else {
		h.Data = base
	}
	return Value{st, unsafe.Pointer(h), v.flag.ro() | flag(Slice)}
}

func (v Value) Slice3(i, j, k int) Value {
	var cap int
	var base unsafe.Pointer
	var st *rtype
	switch v.kind() {
	case Array:
		if v.flag&flagAddr == 0 {
			panic("reflect.Value.Slice3: slice of unaddressable array")
		}
		cap, base, st = v.typ.Len(), v.ptr, sliceOf(v.typ.Elem().common().desc)
	case Slice:
		s := (*sliceHeader)(v.ptr)
		base, cap, st = s.Data, s.Cap, v.typ
	default:
		panic(&ValueError{"reflect.Value.Slice3", v.kind()})
	}
	if i < 0 || j < i || k < j || k > cap {
		panic("reflect.Value.Slice3: slice index out of bounds")
	}
	h := &sliceHeader{Data: base, Len: j - i, Cap: k - i}
	if k-i > 0 {
		h.Data = unsafe.Add(base, uintptr(i)*st.Elem().Size())
	}
	return Value{st, unsafe.Pointer(h), v.flag.ro() | flag(Slice)}
}

// ---- setting ----

func (v Value) Set(x Value) {
	v.mustBeAssignable("reflect.Set")
	x.mustBeExported("reflect.Set")
	x = x.assignTo("reflect.Set", v.typ)
	typedmemmove(v.typ, v.ptr, x.ptr)
}

// assignTo returns x as a Value of type dst (converted to an interface when dst is one).
func (v Value) assignTo(context string, dst *rtype) Value {
	if v.typ == dst {
		return v
	}
	if descAssignable(v.typ.desc, dst.desc) {
		if dst.Kind() == Interface {
			p := unsafe_New(dst)
			if v.Kind() == Interface && v.IsNil() {
				return Value{dst, p, flag(Interface)}
			}
			storeIface(dst, p, packEface(v.typ, v.ptr))
			return Value{dst, p, flag(Interface)}
		}
		return Value{dst, v.ptr, v.flag&^flagKindMask | flag(dst.Kind())}
	}
	panic(context + ": value of type " + v.typ.String() + " is not assignable to type " + dst.String())
}

func (v Value) SetBool(x bool) {
	v.mustBeAssignable("reflect.Value.SetBool")
	v.mustBe(Bool, "reflect.Value.SetBool")
	*(*bool)(v.ptr) = x
}

func (v Value) SetInt(x int64) {
	v.mustBeAssignable("reflect.Value.SetInt")
	p := v.ptr
	switch v.kind() {
	case Int:
		*(*int)(p) = int(x)
	case Int8:
		*(*int8)(p) = int8(x)
	case Int16:
		*(*int16)(p) = int16(x)
	case Int32:
		*(*int32)(p) = int32(x)
	case Int64:
		*(*int64)(p) = x
	default:
		panic(&ValueError{"reflect.Value.SetInt", v.kind()})
	}
}

func (v Value) SetUint(x uint64) {
	v.mustBeAssignable("reflect.Value.SetUint")
	p := v.ptr
	switch v.kind() {
	case Uint:
		*(*uint)(p) = uint(x)
	case Uint8:
		*(*uint8)(p) = uint8(x)
	case Uint16:
		*(*uint16)(p) = uint16(x)
	case Uint32:
		*(*uint32)(p) = uint32(x)
	case Uint64:
		*(*uint64)(p) = x
	case Uintptr:
		*(*uintptr)(p) = uintptr(x)
	default:
		panic(&ValueError{"reflect.Value.SetUint", v.kind()})
	}
}

func (v Value) SetFloat(x float64) {
	v.mustBeAssignable("reflect.Value.SetFloat")
	switch v.kind() {
	case Float32:
		*(*float32)(v.ptr) = float32(x)
	case Float64:
		*(*float64)(v.ptr) = x
	default:
		panic(&ValueError{"reflect.Value.SetFloat", v.kind()})
	}
}

func (v Value) SetComplex(x complex128) {
	v.mustBeAssignable("reflect.Value.SetComplex")
	switch v.kind() {
	case Complex64:
		*(*complex64)(v.ptr) = complex64(x)
	case Complex128:
		*(*complex128)(v.ptr) = x
	default:
		panic(&ValueError{"reflect.Value.SetComplex", v.kind()})
	}
}

func (v Value) SetString(x string) {
	v.mustBeAssignable("reflect.Value.SetString")
	v.mustBe(String, "reflect.Value.SetString")
	*(*string)(v.ptr) = x
}

func (v Value) SetBytes(x []byte) {
	v.mustBeAssignable("reflect.Value.SetBytes")
	v.mustBe(Slice, "reflect.Value.SetBytes")
	if v.typ.Elem().Kind() != Uint8 {
		panic("reflect.Value.SetBytes of non-byte slice")
	}
	*(*[]byte)(v.ptr) = x
}

func (v Value) SetPointer(x unsafe.Pointer) {
	v.mustBeAssignable("reflect.Value.SetPointer")
	v.mustBe(UnsafePointer, "reflect.Value.SetPointer")
	*(*unsafe.Pointer)(v.ptr) = x
}

func (v Value) SetLen(n int) {
	v.mustBeAssignable("reflect.Value.SetLen")
	v.mustBe(Slice, "reflect.Value.SetLen")
	s := (*sliceHeader)(v.ptr)
	if uint(n) > uint(s.Cap) {
		panic("reflect: slice length out of range in SetLen")
	}
	s.Len = n
}

func (v Value) SetCap(n int) {
	v.mustBeAssignable("reflect.Value.SetCap")
	v.mustBe(Slice, "reflect.Value.SetCap")
	s := (*sliceHeader)(v.ptr)
	if n < s.Len || n > s.Cap {
		panic("reflect: slice capacity out of range in SetCap")
	}
	s.Cap = n
}

func (v Value) OverflowInt(x int64) bool {
	switch v.kind() {
	case Int, Int8, Int16, Int32, Int64:
		bits := v.typ.Size() * 8
		trunc := (x << (64 - bits)) >> (64 - bits)
		return x != trunc
	}
	panic(&ValueError{"reflect.Value.OverflowInt", v.kind()})
}

func (v Value) OverflowUint(x uint64) bool {
	switch v.kind() {
	case Uint, Uintptr, Uint8, Uint16, Uint32, Uint64:
		bits := v.typ.Size() * 8
		trunc := (x << (64 - bits)) >> (64 - bits)
		return x != trunc
	}
	panic(&ValueError{"reflect.Value.OverflowUint", v.kind()})
}

func (v Value) OverflowFloat(x float64) bool {
	switch v.kind() {
	case Float32:
		return overflowFloat32(x)
	case Float64:
		return false
	}
	panic(&ValueError{"reflect.Value.OverflowFloat", v.kind()})
}

func (v Value) OverflowComplex(x complex128) bool {
	switch v.kind() {
	case Complex64:
		return overflowFloat32(real(x)) || overflowFloat32(imag(x))
	case Complex128:
		return false
	}
	panic(&ValueError{"reflect.Value.OverflowComplex", v.kind()})
}

func overflowFloat32(x float64) bool {
	if x < 0 {
		x = -x
	}
	return 3.4028234663852886e38 < x && x <= 1.7976931348623157e308
}

// ---- maps ----

func (v Value) MapIndex(key Value) Value {
	v.mustBe(Map, "reflect.Value.MapIndex")
	key = key.assignTo("reflect.Value.MapIndex", v.typ.Key().common())
	e := mapaccess(v.typ, word(v.ptr), key.ptr)
	if e == nil {
		return Value{}
	}
	return copyVal(v.typ.Elem().common(), (v.flag|key.flag).ro(), e)
}

func copyVal(t *rtype, fl flag, p unsafe.Pointer) Value {
	c := unsafe_New(t)
	typedmemmove(t, c, p)
	return Value{t, c, fl | flag(t.Kind())}
}

func (v Value) MapKeys() []Value {
	v.mustBe(Map, "reflect.Value.MapKeys")
	kt := v.typ.Key().common()
	m := word(v.ptr)
	n := maplen(m)
	keys := make([]Value, 0, n)
	if n == 0 {
		return keys
	}
	it := mapiterinit(v.typ, m)
	for mapiternext(it) {
		keys = append(keys, copyVal(kt, v.flag.ro(), mapiterkey(it)))
	}
	return keys
}

func (v Value) SetMapIndex(key, elem Value) {
	v.mustBe(Map, "reflect.Value.SetMapIndex")
	v.mustBeExported("reflect.Value.SetMapIndex")
	key.mustBeExported("reflect.Value.SetMapIndex")
	key = key.assignTo("reflect.Value.SetMapIndex", v.typ.Key().common())
	if elem.flag == 0 {
		mapdelete(v.typ, word(v.ptr), key.ptr)
		return
	}
	elem.mustBeExported("reflect.Value.SetMapIndex")
	elem = elem.assignTo("reflect.Value.SetMapIndex", v.typ.Elem().common())
	mapassign(v.typ, word(v.ptr), key.ptr, elem.ptr)
}

// A MapIter iterates over a map (see Value.MapRange).
type MapIter struct {
	m  Value
	it unsafe.Pointer
	ok bool
}

func (v Value) MapRange() *MapIter {
	if v.kind() != Map {
		panic(&ValueError{"reflect.Value.MapRange", v.kind()})
	}
	return &MapIter{m: v}
}

func (it *MapIter) Next() bool {
	if !it.m.IsValid() {
		panic("MapIter.Next called on an iterator that does not have an associated map Value")
	}
	if it.it == nil {
		if maplen(word(it.m.ptr)) == 0 {
			return false
		}
		it.it = mapiterinit(it.m.typ, word(it.m.ptr))
	} else if !it.ok {
		panic("MapIter.Next called on exhausted iterator")
	}
	it.ok = mapiternext(it.it)
	return it.ok
}

func (it *MapIter) Key() Value {
	if !it.ok {
		panic("MapIter.Key called before Next")
	}
	return copyVal(it.m.typ.Key().common(), it.m.flag.ro(), mapiterkey(it.it))
}

func (it *MapIter) Value() Value {
	if !it.ok {
		panic("MapIter.Value called before Next")
	}
	return copyVal(it.m.typ.Elem().common(), it.m.flag.ro(), mapiterelem(it.it))
}

// SetIterKey assigns the iterator's current key to v, as v.Set(iter.Key()) does.
func (v Value) SetIterKey(iter *MapIter) {
	v.setIter(iter, "SetIterKey", "reflect.MapIter.SetKey", iter.Key)
}

// SetIterValue assigns the iterator's current element to v, as v.Set(iter.Value()) does.
func (v Value) SetIterValue(iter *MapIter) {
	v.setIter(iter, "SetIterValue", "reflect.MapIter.SetValue", iter.Value)
}

func (v Value) setIter(iter *MapIter, name, context string, cur func() Value) {
	if iter.it == nil {
		panic("reflect: Value." + name + " called before Next")
	}
	if !iter.ok {
		panic("reflect: Value." + name + " called on exhausted iterator")
	}
	v.mustBeAssignable("reflect.Value." + name)
	iter.m.mustBeExported("reflect.Value." + name)
	x := cur().assignTo(context, v.typ)
	typedmemmove(v.typ, v.ptr, x.ptr)
}

func (it *MapIter) Reset(v Value) {
	if v.IsValid() {
		v.mustBe(Map, "reflect.MapIter.Reset")
	}
	*it = MapIter{m: v}
}

func MakeMap(typ Type) Value { return MakeMapWithSize(typ, 0) }

func MakeMapWithSize(typ Type, n int) Value {
	if typ.Kind() != Map {
		panic("reflect.MakeMapWithSize of non-map type")
	}
	t := typ.common()
	return Value{t, newWord(makemap(t, n)), flag(Map)}
}

// ---- slices ----

func MakeSlice(typ Type, len, cap int) Value {
	if typ.Kind() != Slice {
		panic("reflect.MakeSlice of non-slice type")
	}
	if len < 0 {
		panic("reflect.MakeSlice: negative len")
	}
	if cap < 0 {
		panic("reflect.MakeSlice: negative cap")
	}
	if len > cap {
		panic("reflect.MakeSlice: len > cap")
	}
	t := typ.common()
	return Value{t, makeslice(t, len, cap), flag(Slice)}
}

func (v Value) grow(n int) Value {
	c := unsafe_New(v.typ)
	typedmemmove(v.typ, c, v.ptr)
	growslice(v.typ, c, n)
	return Value{v.typ, c, flag(Slice)}
}

func Append(s Value, x ...Value) Value {
	s.mustBe(Slice, "reflect.Append")
	n := s.Len()
	s = s.grow(len(x))
	for i, v := range x {
		s.Index(n + i).Set(v)
	}
	return s
}

func AppendSlice(s, t Value) Value {
	s.mustBe(Slice, "reflect.AppendSlice")
	t.mustBe(Slice, "reflect.AppendSlice")
	if s.typ.Elem().common() != t.typ.Elem().common() {
		panic("reflect.AppendSlice: " + s.typ.String() + " != " + t.typ.String())
	}
	n, m := s.Len(), t.Len()
	s = s.grow(m)
	Copy(s.Slice(n, n+m), t)
	return s
}

func Copy(dst, src Value) int {
	dk := dst.kind()
	if dk != Array && dk != Slice {
		panic(&ValueError{"reflect.Copy", dk})
	}
	if dk == Array {
		dst.mustBeAssignable("reflect.Copy")
	}
	dst.mustBeExported("reflect.Copy")
	sk := src.kind()
	if sk != Array && sk != Slice && !(sk == String && dst.typ.Elem().Kind() == Uint8) {
		panic(&ValueError{"reflect.Copy", sk})
	}
	src.mustBeExported("reflect.Copy")
	if sk != String && dst.typ.Elem().common() != src.typ.Elem().common() {
		panic("reflect.Copy: " + dst.typ.Elem().String() + " != " + src.typ.Elem().String())
	}
	n := dst.Len()
	if m := src.Len(); m < n {
		n = m
	}
	if n == 0 {
		return 0
	}
	var dp, sp unsafe.Pointer
	if dk == Array {
		dp = dst.ptr
	} else {
		dp = (*sliceHeader)(dst.ptr).Data
	}
	switch sk {
	case Array:
		sp = src.ptr
	case Slice:
		sp = (*sliceHeader)(src.ptr).Data
	default:
		sp = (*stringHeader)(src.ptr).Data
	}
	typedmemmove(arrayOf(n, dst.typ.Elem().common().desc), dp, sp)
	return n
}

// Swapper returns a function that swaps the elements of the slice.
func Swapper(slice any) func(i, j int) {
	v := ValueOf(slice)
	if v.Kind() != Slice {
		panic(&ValueError{"Swapper", v.Kind()})
	}
	tmp := New(v.Type().Elem()).Elem()
	return func(i, j int) {
		a, b := v.Index(i), v.Index(j)
		tmp.Set(a)
		a.Set(b)
		b.Set(tmp)
	}
}

// ---- channels ----

func MakeChan(typ Type, buffer int) Value {
	if typ.Kind() != Chan {
		panic("reflect.MakeChan of non-chan type")
	}
	if buffer < 0 {
		panic("reflect.MakeChan: negative buffer size")
	}
	if typ.ChanDir() != BothDir {
		panic("reflect.MakeChan: unidirectional channel type")
	}
	t := typ.common()
	return Value{t, newWord(chanmake(t, buffer)), flag(Chan)}
}

func (v Value) send(x Value, nb bool) bool {
	v.mustBe(Chan, "reflect.Value.Send")
	v.mustBeExported("reflect.Value.Send")
	if v.typ.ChanDir()&SendDir == 0 {
		panic("reflect: send on recv-only channel")
	}
	x.mustBeExported("reflect.Value.Send")
	x = x.assignTo("reflect.Value.Send", v.typ.Elem().common())
	return chansend(word(v.ptr), x.ptr, nb)
}

func (v Value) recv(nb bool) (Value, bool) {
	v.mustBe(Chan, "reflect.Value.Recv")
	v.mustBeExported("reflect.Value.Recv")
	if v.typ.ChanDir()&RecvDir == 0 {
		panic("reflect: recv on send-only channel")
	}
	et := v.typ.Elem().common()
	p := unsafe_New(et)
	selected, ok := chanrecv(word(v.ptr), p, nb)
	if !selected {
		return Value{}, false
	}
	return Value{et, p, flag(et.Kind())}, ok
}

func (v Value) Send(x Value)              { v.send(x, false) }
func (v Value) TrySend(x Value) bool      { return v.send(x, true) }
func (v Value) Recv() (Value, bool)       { return v.recv(false) }
func (v Value) TryRecv() (Value, bool)    { return v.recv(true) }

type SelectDir int

const (
	_ SelectDir = iota
	SelectSend
	SelectRecv
	SelectDefault
)

type SelectCase struct {
	Dir  SelectDir
	Chan Value
	Send Value
}

// A case as the run-time select takes it: a nil channel is never ready.
type runtimeSelect struct {
	c, data unsafe.Pointer
	ok      *bool
	dir     int
}

// How Go's checks name the caller when it is not a method of Value.
const selectCaller = "unknown method"

// Select runs a select statement over cases: the index of the case that ran and, for a receive,
// the value received and whether it came from a send.
func Select(cases []SelectCase) (chosen int, recv Value, recvOK bool) {
	if len(cases) > 65536 {
		panic("reflect.Select: too many cases (max 65536)")
	}
	run := make([]runtimeSelect, 0, len(cases))
	index := make([]int, 0, len(cases))
	dflt := -1
	var ok bool
	for i, c := range cases {
		var rc runtimeSelect
		switch c.Dir {
		case SelectDefault:
			if dflt >= 0 {
				panic("reflect.Select: multiple default cases")
			}
			if c.Chan.IsValid() {
				panic("reflect.Select: default case has Chan value")
			}
			if c.Send.IsValid() {
				panic("reflect.Select: default case has Send value")
			}
			dflt = i
			continue
		case SelectSend:
			rc.dir = 1
			if ch := c.Chan; ch.IsValid() {
				ch.mustBe(Chan, selectCaller)
				ch.mustBeExported(selectCaller)
				if ch.typ.ChanDir()&SendDir == 0 {
					panic("reflect.Select: SendDir case using recv-only channel")
				}
				v := c.Send
				if !v.IsValid() {
					panic("reflect.Select: SendDir case missing Send value")
				}
				v.mustBeExported(selectCaller)
				v = v.assignTo("reflect.Select", ch.typ.Elem().common())
				rc.c, rc.data = word(ch.ptr), v.ptr
			}
		case SelectRecv:
			rc.dir = 2
			if c.Send.IsValid() {
				panic("reflect.Select: RecvDir case has Send value")
			}
			if ch := c.Chan; ch.IsValid() {
				ch.mustBe(Chan, selectCaller)
				ch.mustBeExported(selectCaller)
				if ch.typ.ChanDir()&RecvDir == 0 {
					panic("reflect.Select: RecvDir case using send-only channel")
				}
				rc.c, rc.data, rc.ok = word(ch.ptr), unsafe_New(ch.typ.Elem().common()), &ok
			}
		default:
			panic("reflect.Select: invalid Dir")
		}
		run = append(run, rc)
		index = append(index, i)
	}
	k := rselect(run, dflt >= 0)
	if k < 0 {
		return dflt, Value{}, false
	}
	chosen = index[k]
	if run[k].dir == 2 {
		et := cases[chosen].Chan.typ.Elem().common()
		recv = Value{et, run[k].data, flag(et.Kind())}
		recvOK = ok
	}
	return chosen, recv, recvOK
}

func (v Value) Close() {
	v.mustBe(Chan, "reflect.Value.Close")
	v.mustBeExported("reflect.Value.Close")
	if v.typ.ChanDir()&SendDir == 0 {
		panic("reflect: close of receive-only channel")
	}
	chanclose(word(v.ptr))
}

// ---- methods and calls ----

func (v Value) NumMethod() int {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.NumMethod", Invalid})
	}
	return v.typ.NumMethod()
}

func (v Value) Method(i int) Value {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.Method", Invalid})
	}
	if i < 0 || i >= v.typ.NumMethod() {
		panic("reflect: Method index out of range")
	}
	if v.kind() == Interface && v.IsNil() {
		panic("reflect: Method on nil interface value")
	}
	fn, mt := methodValue(v.typ, v.ptr, i)
	return Value{mt, newWord(fn), v.flag.ro() | flag(Func)}
}

func (v Value) MethodByName(name string) Value {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.MethodByName", Invalid})
	}
	if m, ok := v.typ.MethodByName(name); ok {
		return v.Method(m.Index)
	}
	return Value{}
}

func (v Value) Call(in []Value) []Value {
	v.mustBe(Func, "reflect.Value.Call")
	v.mustBeExported("reflect.Value.Call")
	return v.call("Call", in)
}

func (v Value) CallSlice(in []Value) []Value {
	v.mustBe(Func, "reflect.Value.CallSlice")
	v.mustBeExported("reflect.Value.CallSlice")
	return v.call("CallSlice", in)
}

func (v Value) call(op string, in []Value) []Value {
	t := v.typ
	fn := word(v.ptr)
	if fn == nil {
		panic("reflect: call of nil function")
	}
	isSlice := op == "CallSlice"
	n := t.NumIn()
	isVariadic := t.IsVariadic()
	if isSlice {
		if !isVariadic {
			panic("reflect: CallSlice of non-variadic function")
		}
		if len(in) < n {
			panic("reflect: CallSlice with too few input arguments")
		}
		if len(in) > n {
			panic("reflect: CallSlice with too many input arguments")
		}
	} else {
		if isVariadic {
			n--
		}
		if len(in) < n {
			panic("reflect: Call with too few input arguments")
		}
		if !isVariadic && len(in) > n {
			panic("reflect: Call with too many input arguments")
		}
	}
	for _, x := range in {
		if x.Kind() == Invalid {
			panic("reflect: " + op + " using zero Value argument")
		}
	}
	for i := 0; i < n; i++ {
		if xt, targ := in[i].Type(), t.In(i); !xt.AssignableTo(targ) {
			panic("reflect: " + op + " using " + xt.String() + " as type " + targ.String())
		}
	}
	if !isSlice && isVariadic {
		m := len(in) - n
		slice := MakeSlice(t.In(n), m, m)
		elem := t.In(n).Elem()
		for i := 0; i < m; i++ {
			x := in[n+i]
			if xt := x.Type(); !xt.AssignableTo(elem) {
				panic("reflect: cannot use " + xt.String() + " as type " + elem.String() + " in " + op)
			}
			slice.Index(i).Set(x)
		}
		origIn := in
		in = make([]Value, n+1)
		copy(in[:n], origIn)
		in[n] = slice
	}
	args := make([]unsafe.Pointer, len(in))
	for i, x := range in {
		args[i] = x.assignTo("reflect.Value.Call", t.In(i).common()).ptr
	}
	res := callFunc(t, fn, args)
	out := make([]Value, len(res))
	for i, p := range res {
		rt := t.Out(i).common()
		out[i] = Value{rt, p, flag(rt.Kind())}
	}
	return out
}

// MakeFunc returns a function of type typ that calls fn with its arguments as Values.
func MakeFunc(typ Type, fn func(args []Value) (results []Value)) Value {
	if typ.Kind() != Func {
		panic("reflect: call of MakeFunc with non-Func type")
	}
	t := typ.common()
	return Value{t, newWord(makeFunc(t, fn)), flag(Func)}
}

// ---- conversions ----

func (v Value) CanConvert(t Type) bool {
	vt := v.Type()
	if !vt.ConvertibleTo(t) {
		return false
	}
	if vt.Kind() == Slice && t.Kind() == Pointer && t.Elem().Kind() == Array {
		if t.Elem().Len() > v.Len() {
			return false
		}
	}
	return true
}

func (v Value) Convert(t Type) (out Value) {
	if v.flag == 0 {
		panic(&ValueError{"reflect.Value.Convert", Invalid})
	}
	if !v.typ.ConvertibleTo(t) {
		panic("reflect.Value.Convert: value of type " + v.typ.String() + " cannot be converted to type " + t.String())
	}
	dt := t.common()
	out = New(t).Elem()
	defer func() { out.flag = v.flag.ro() | flag(dt.Kind()) }()
	sk, dk := v.kind(), dt.Kind()
	switch {
	case dk == Interface:
		return v.assignTo("reflect.Value.Convert", dt)
	case isIntKind(sk) && isIntKind(dk), isIntKind(sk) && isFloatKind(dk), isFloatKind(sk) && isNumKind(dk),
		isComplexKind(sk) && isComplexKind(dk):
		setNumber(out, v)
		return out
	case isIntKind(sk) && dk == String:
		var x int64
		if v.CanInt() {
			x = v.Int()
		} else {
			u := v.Uint()
			x = int64(u)
			if u > 1<<63-1 {
				x = -1
			}
		}
		*(*string)(out.ptr) = string(rune(x))
		if x != int64(rune(x)) {
			*(*string)(out.ptr) = "\uFFFD"
		}
		return out
	case sk == Slice && dk == String:
		if v.typ.Elem().Kind() == Uint8 {
			*(*string)(out.ptr) = string(*(*[]byte)(v.ptr))
		} else {
			*(*string)(out.ptr) = string(*(*[]rune)(v.ptr))
		}
		return out
	case sk == String && dk == Slice:
		if dt.Elem().Kind() == Uint8 {
			*(*[]byte)(out.ptr) = []byte(*(*string)(v.ptr))
		} else {
			*(*[]rune)(out.ptr) = []rune(*(*string)(v.ptr))
		}
		return out
	case sk == Slice && dk == Pointer:
		n := dt.Elem().Len()
		if n > v.Len() {
			panic("reflect: cannot convert slice with length " + strconv.Itoa(v.Len()) + " to pointer to array with length " + strconv.Itoa(n))
		}
		*(*unsafe.Pointer)(out.ptr) = (*sliceHeader)(v.ptr).Data
		return out
	}
	// identical underlying types (or pointers to them): the same bits
	typedmemmove(dt, out.ptr, v.ptr)
	return out
}

func isIntKind(k Kind) bool     { return k >= Int && k <= Uintptr }
func isFloatKind(k Kind) bool   { return k == Float32 || k == Float64 }
func isComplexKind(k Kind) bool { return k == Complex64 || k == Complex128 }
func isNumKind(k Kind) bool     { return k >= Int && k <= Float64 }

func setNumber(out, v Value) {
	sk, dk := v.kind(), out.kind()
	switch {
	case isComplexKind(dk):
		out.SetComplex(v.Complex())
	case isFloatKind(sk):
		f := v.Float()
		switch {
		case isFloatKind(dk):
			out.SetFloat(f)
		case dk >= Int && dk <= Int64:
			out.SetInt(int64(f))
		default:
			out.SetUint(uint64(f))
		}
	case v.CanInt():
		x := v.Int()
		switch {
		case isFloatKind(dk):
			out.SetFloat(float64(x))
		case dk >= Int && dk <= Int64:
			out.SetInt(x)
		default:
			out.SetUint(uint64(x))
		}
	default:
		x := v.Uint()
		switch {
		case isFloatKind(dk):
			out.SetFloat(float64(x))
		case dk >= Int && dk <= Int64:
			out.SetInt(int64(x))
		default:
			out.SetUint(x)
		}
	}
}

// VisibleFields returns the fields of struct type t that FieldByName reaches, unexported ones
// included, in preorder: an embedded field is followed by the fields it promotes.
func VisibleFields(t Type) []StructField {
	if t == nil {
		panic("reflect: VisibleFields(nil)")
	}
	if t.Kind() != Struct {
		panic("reflect.VisibleFields of non-struct type")
	}
	var all []StructField
	first := map[string]int{} // a name's shallowest occurrence in all
	onPath := map[Type]bool{}
	var visit func(t Type, index []int)
	visit = func(t Type, index []int) {
		if onPath[t] {
			return
		}
		onPath[t] = true
		for i := 0; i < t.NumField(); i++ {
			f := t.Field(i)
			f.Index = append(append([]int(nil), index...), i)
			j, seen := first[f.Name]
			switch {
			case !seen:
				first[f.Name] = len(all)
				all = append(all, f)
			case len(f.Index) == len(all[j].Index):
				all[j].Name = "" // equally deep names hide each other
			case len(f.Index) < len(all[j].Index):
				all[j].Name = ""
				first[f.Name] = len(all)
				all = append(all, f)
			}
			if f.Anonymous {
				ft := f.Type
				if ft.Kind() == Pointer {
					ft = ft.Elem()
				}
				if ft.Kind() == Struct {
					visit(ft, f.Index)
				}
			}
		}
		delete(onPath, t)
	}
	visit(t, nil)
	out := all[:0]
	for _, f := range all {
		if f.Name != "" {
			out = append(out, f)
		}
	}
	return out
}
