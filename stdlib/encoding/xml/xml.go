// Package xml: tokens, Decoder over the native tokenizer, Encoder, Marshal and Unmarshal over reflect.
package xml

import (
	"bytes"
	"encoding"
	"errors"
	"fmt"
	"io"
	"reflect"
	"strconv"
	"strings"
	"sync"
)

type Name struct{ Space, Local string }

type Attr struct {
	Name  Name
	Value string
}

type Token any

type StartElement struct {
	Name Name
	Attr []Attr
}

func (e StartElement) Copy() StartElement {
	attrs := make([]Attr, len(e.Attr))
	copy(attrs, e.Attr)
	e.Attr = attrs
	return e
}

func (e StartElement) End() EndElement { return EndElement{e.Name} }

type EndElement struct{ Name Name }

type CharData []byte

func (c CharData) Copy() CharData { return CharData(append([]byte(nil), c...)) }

type Comment []byte

func (c Comment) Copy() Comment { return Comment(append([]byte(nil), c...)) }

type ProcInst struct {
	Target string
	Inst   []byte
}

func (p ProcInst) Copy() ProcInst {
	p.Inst = append([]byte(nil), p.Inst...)
	return p
}

type Directive []byte

func (d Directive) Copy() Directive { return Directive(append([]byte(nil), d...)) }

func CopyToken(t Token) Token {
	switch v := t.(type) {
	case CharData:
		return v.Copy()
	case Comment:
		return v.Copy()
	case Directive:
		return v.Copy()
	case ProcInst:
		return v.Copy()
	case StartElement:
		return v.Copy()
	}
	return t
}

const Header = `<?xml version="1.0" encoding="UTF-8"?>` + "\n"

type SyntaxError struct {
	Msg  string
	Line int
}

func (e *SyntaxError) Error() string {
	return "XML syntax error on line " + strconv.Itoa(e.Line) + ": " + e.Msg
}

type UnmarshalError string

func (e UnmarshalError) Error() string { return string(e) }

type UnsupportedTypeError struct{ Type reflect.Type }

func (e *UnsupportedTypeError) Error() string { return "xml: unsupported type: " + e.Type.String() }

type TagPathError struct {
	Struct       reflect.Type
	Field1, Tag1 string
	Field2, Tag2 string
}

func (e *TagPathError) Error() string {
	return fmt.Sprintf("%s field %q with tag %q conflicts with field %q with tag %q", e.Struct, e.Field1, e.Tag1, e.Field2, e.Tag2)
}

var HTMLEntity map[string]string

var HTMLAutoClose []string

func htmlEntities() []string
func htmlAutoClose() []string

func init() {
	e := htmlEntities()
	HTMLEntity = make(map[string]string, len(e)/2)
	for i := 0; i+1 < len(e); i += 2 {
		HTMLEntity[e[i]] = e[i+1]
	}
	HTMLAutoClose = htmlAutoClose()
}

type Marshaler interface {
	MarshalXML(e *Encoder, start StartElement) error
}

type MarshalerAttr interface {
	MarshalXMLAttr(name Name) (Attr, error)
}

type Unmarshaler interface {
	UnmarshalXML(d *Decoder, start StartElement) error
}

type UnmarshalerAttr interface {
	UnmarshalXMLAttr(attr Attr) error
}

func receiverType(v any) string {
	t := reflect.TypeOf(v)
	if t.Name() != "" {
		return t.String()
	}
	return "(" + t.String() + ")"
}

// asIface gives v or its address as an interface value, for the method checks.
func asIface(v reflect.Value) (any, any) {
	var a, p any
	if v.CanInterface() {
		a = v.Interface()
	}
	if v.CanAddr() && v.Addr().CanInterface() {
		p = v.Addr().Interface()
	}
	return a, p
}

// Escaping.

func escapeTo(b *bytes.Buffer, s []byte, newline bool) {
	for len(s) > 0 {
		r, n := rune(s[0]), 1
		if r >= 0x80 {
			r, n = decodeRune(s)
		}
		switch {
		case r == '"':
			b.WriteString("&#34;")
		case r == '\'':
			b.WriteString("&#39;")
		case r == '&':
			b.WriteString("&amp;")
		case r == '<':
			b.WriteString("&lt;")
		case r == '>':
			b.WriteString("&gt;")
		case r == '\t':
			b.WriteString("&#x9;")
		case r == '\n':
			if newline {
				b.WriteString("&#xA;")
			} else {
				b.WriteByte('\n')
			}
		case r == '\r':
			b.WriteString("&#xD;")
		case !inCharRange(r) || (r == 0xFFFD && n == 1):
			b.WriteString("\uFFFD")
		default:
			b.Write(s[:n])
		}
		s = s[n:]
	}
}

func decodeRune(s []byte) (rune, int) {
	for i, r := range string(s) {
		if i == 0 {
			if r == 0xFFFD && !strings.HasPrefix(string(s), "\uFFFD") {
				return r, 1
			}
			return r, len(string(r))
		}
	}
	return 0xFFFD, 1
}

func inCharRange(r rune) bool {
	return r == 0x09 || r == 0x0A || r == 0x0D || r >= 0x20 && r <= 0xD7FF ||
		r >= 0xE000 && r <= 0xFFFD || r >= 0x10000 && r <= 0x10FFFF
}

func EscapeText(w io.Writer, s []byte) error {
	var b bytes.Buffer
	escapeTo(&b, s, true)
	_, err := w.Write(b.Bytes())
	return err
}

func Escape(w io.Writer, s []byte) { EscapeText(w, s) }

// Decoder.

type cell struct{}

type tokInfo struct {
	kind         int
	space, local string
	attr         []string
	target, data string
	ekind        int
	msg          string
	line         int
	offset       int64
	posLine      int
	posCol       int
	rerr         error
}

func newDec(r io.Reader, eof error, strict bool, autoClose []string, entity []string, defaultSpace string) *cell
func decToken(h *cell, raw bool) tokInfo
func decSaving(h *cell, on bool)
func decSavedOffset(h *cell) int
func decSaved(h *cell, from, to int) string

type Decoder struct {
	Strict        bool
	AutoClose     []string
	Entity        map[string]string
	CharsetReader func(charset string, input io.Reader) (io.Reader, error)
	DefaultSpace  string

	r         io.Reader
	h         *cell
	err       error
	offset    int64
	line, col int
	saving    bool
	depth     int   // elements open in Token's stream
	eofs      []int // depths at which an UnmarshalXML's element ends
	udepth    int   // nesting of unmarshal calls
}

func NewDecoder(r io.Reader) *Decoder { return &Decoder{Strict: true, r: r} }

func (d *Decoder) next(raw bool) (Token, error) {
	if d.err != nil {
		return nil, d.err
	}
	if !raw && len(d.eofs) > 0 && d.depth <= d.eofs[len(d.eofs)-1] {
		return nil, io.EOF
	}
	if d.h == nil {
		var ent []string
		for k, v := range d.Entity {
			ent = append(ent, k, v)
		}
		d.h = newDec(d.r, io.EOF, d.Strict, d.AutoClose, ent, d.DefaultSpace)
	}
	t := decToken(d.h, raw)
	d.offset, d.line, d.col = t.offset, t.posLine, t.posCol
	switch t.ekind {
	case 1:
		d.err = &SyntaxError{Msg: t.msg, Line: t.line}
	case 2:
		d.err = errors.New(t.msg)
	case 4:
		d.err = t.rerr
	case 3:
		d.err = io.EOF
	}
	if d.err != nil {
		return nil, d.err
	}
	switch t.kind {
	case 1:
		var attrs []Attr
		for i := 0; i+2 < len(t.attr); i += 3 {
			attrs = append(attrs, Attr{Name{t.attr[i], t.attr[i+1]}, t.attr[i+2]})
		}
		if !raw {
			d.depth++
		}
		return StartElement{Name{t.space, t.local}, attrs}, nil
	case 2:
		if !raw {
			d.depth--
		}
		return EndElement{Name{t.space, t.local}}, nil
	case 3:
		return CharData(t.data), nil
	case 4:
		return Comment(t.data), nil
	case 5:
		return ProcInst{t.target, []byte(t.data)}, nil
	case 6:
		return Directive(t.data), nil
	}
	return nil, nil
}

func (d *Decoder) Token() (Token, error) { return d.next(false) }

func (d *Decoder) RawToken() (Token, error) { return d.next(true) }

func (d *Decoder) InputOffset() int64 { return d.offset }

// InputPos gives the line and column (1-based, in bytes) of the decoder's position.
func (d *Decoder) InputPos() (line, column int) {
	if d.line == 0 {
		return 1, 1
	}
	return d.line, d.col
}

func (d *Decoder) Skip() error {
	depth := 0
	for {
		tok, err := d.Token()
		if err != nil {
			return err
		}
		switch tok.(type) {
		case StartElement:
			depth++
		case EndElement:
			if depth == 0 {
				return nil
			}
			depth--
		}
	}
}

func (d *Decoder) Decode(v any) error { return d.DecodeElement(v, nil) }

func (d *Decoder) DecodeElement(v any, start *StartElement) error {
	val := reflect.ValueOf(v)
	if val.Kind() != reflect.Pointer {
		return errors.New("non-pointer passed to Unmarshal")
	}
	if val.IsNil() {
		return errors.New("nil pointer passed to Unmarshal")
	}
	return d.unmarshal(val.Elem(), start)
}

func Unmarshal(data []byte, v any) error {
	return NewDecoder(bytes.NewReader(data)).Decode(v)
}

// Field descriptions from struct tags.

const (
	fElement = 1 << iota
	fAttr
	fCharData
	fInnerXML
	fComment
	fAny
	fOmitEmpty
	fMode = fElement | fAttr | fCharData | fInnerXML | fComment | fAny
)

type fieldInfo struct {
	idx     []int
	name    string
	xmlns   string
	flags   int
	parents []string
}

type typeInfo struct {
	xmlname *fieldInfo
	fields  []fieldInfo
}

var nameType = reflect.TypeOf(Name{})

var typeInfos sync.Map // reflect.Type -> *typeInfo

func getTypeInfo(typ reflect.Type) (*typeInfo, error) {
	if ti, ok := typeInfos.Load(typ); ok {
		return ti.(*typeInfo), nil
	}
	ti := &typeInfo{}
	if typ.Kind() == reflect.Struct && typ != nameType {
		for i := 0; i < typ.NumField(); i++ {
			f := typ.Field(i)
			if (!f.IsExported() && !f.Anonymous) || f.Tag.Get("xml") == "-" {
				continue
			}
			if f.Anonymous {
				t := f.Type
				if t.Kind() == reflect.Pointer {
					t = t.Elem()
				}
				if t.Kind() == reflect.Struct {
					inner, err := getTypeInfo(t)
					if err != nil {
						return nil, err
					}
					if ti.xmlname == nil && inner.xmlname != nil {
						x := *inner.xmlname
						x.idx = append([]int{i}, x.idx...)
						ti.xmlname = &x
					}
					for _, fi := range inner.fields {
						fi.idx = append([]int{i}, fi.idx...)
						if err := addFieldInfo(typ, ti, &fi); err != nil {
							return nil, err
						}
					}
					continue
				}
			}
			fi, err := structFieldInfo(typ, &f)
			if err != nil {
				return nil, err
			}
			fi.idx = []int{i}
			if f.Name == "XMLName" {
				ti.xmlname = fi
				continue
			}
			if err := addFieldInfo(typ, ti, fi); err != nil {
				return nil, err
			}
		}
	}
	v, _ := typeInfos.LoadOrStore(typ, ti)
	return v.(*typeInfo), nil
}

func structFieldInfo(typ reflect.Type, f *reflect.StructField) (*fieldInfo, error) {
	fi := &fieldInfo{}
	full := f.Tag.Get("xml")
	tag := full
	if ns, t, ok := strings.Cut(tag, " "); ok {
		fi.xmlns, tag = ns, t
	}
	tokens := strings.Split(tag, ",")
	if len(tokens) == 1 {
		fi.flags = fElement
	} else {
		tag = tokens[0]
		for _, flag := range tokens[1:] {
			switch flag {
			case "attr":
				fi.flags |= fAttr
			case "chardata", "cdata":
				fi.flags |= fCharData
			case "innerxml":
				fi.flags |= fInnerXML
			case "comment":
				fi.flags |= fComment
			case "any":
				fi.flags |= fAny
			case "omitempty":
				fi.flags |= fOmitEmpty
			}
		}
		valid := true
		switch mode := fi.flags & fMode; mode {
		case 0:
			fi.flags |= fElement
		case fAttr, fCharData, fInnerXML, fComment, fAny, fAny | fAttr:
			if f.Name == "XMLName" || tag != "" && mode != fAttr {
				valid = false
			}
		default:
			valid = false
		}
		if fi.flags&fMode == fAny {
			fi.flags |= fElement
		}
		if fi.flags&fOmitEmpty != 0 && fi.flags&(fElement|fAttr) == 0 {
			valid = false
		}
		if !valid {
			return nil, fmt.Errorf("xml: invalid tag in field %s of type %s: %q", f.Name, typ, full)
		}
	}
	if fi.xmlns != "" && tag == "" {
		return nil, fmt.Errorf("xml: namespace without name in field %s of type %s: %q", f.Name, typ, full)
	}
	if f.Name == "XMLName" {
		fi.name = tag
		return fi, nil
	}
	if tag == "" {
		if x := lookupXMLName(f.Type); x != nil {
			fi.xmlns, fi.name = x.xmlns, x.name
		} else {
			fi.name = f.Name
		}
		return fi, nil
	}
	parents := strings.Split(tag, ">")
	if parents[0] == "" {
		parents[0] = f.Name
	}
	if parents[len(parents)-1] == "" {
		return nil, fmt.Errorf("xml: trailing '>' in field %s of type %s", f.Name, typ)
	}
	fi.name = parents[len(parents)-1]
	if len(parents) > 1 {
		if fi.flags&fElement == 0 {
			return nil, fmt.Errorf("xml: %s chain not valid with %s flag", tag, strings.Join(tokens[1:], ","))
		}
		fi.parents = parents[:len(parents)-1]
	}
	if fi.flags&fElement != 0 {
		if x := lookupXMLName(f.Type); x != nil && x.name != fi.name {
			return nil, fmt.Errorf("xml: name %q in tag of %s.%s conflicts with name %q in %s.XMLName", fi.name, typ, f.Name, x.name, f.Type)
		}
	}
	return fi, nil
}

// lookupXMLName gives the named XMLName field of a struct type, if any.
func lookupXMLName(typ reflect.Type) *fieldInfo {
	for typ.Kind() == reflect.Pointer {
		typ = typ.Elem()
	}
	if typ.Kind() != reflect.Struct {
		return nil
	}
	for i := 0; i < typ.NumField(); i++ {
		f := typ.Field(i)
		if f.Name != "XMLName" {
			continue
		}
		if fi, err := structFieldInfo(typ, &f); err == nil && fi.name != "" {
			return fi
		}
		break
	}
	return nil
}

// addFieldInfo adds newf unless a shallower field has its place; equally deep ones conflict.
func addFieldInfo(typ reflect.Type, ti *typeInfo, newf *fieldInfo) error {
	var conflicts []int
outer:
	for i := range ti.fields {
		oldf := &ti.fields[i]
		if oldf.flags&fMode != newf.flags&fMode {
			continue
		}
		if oldf.xmlns != "" && newf.xmlns != "" && oldf.xmlns != newf.xmlns {
			continue
		}
		n := len(newf.parents)
		if len(oldf.parents) < n {
			n = len(oldf.parents)
		}
		for p := 0; p < n; p++ {
			if oldf.parents[p] != newf.parents[p] {
				continue outer
			}
		}
		switch {
		case len(oldf.parents) > len(newf.parents):
			if oldf.parents[len(newf.parents)] == newf.name {
				conflicts = append(conflicts, i)
			}
		case len(oldf.parents) < len(newf.parents):
			if newf.parents[len(oldf.parents)] == oldf.name {
				conflicts = append(conflicts, i)
			}
		default:
			if newf.name == oldf.name {
				conflicts = append(conflicts, i)
			}
		}
	}
	if conflicts == nil {
		ti.fields = append(ti.fields, *newf)
		return nil
	}
	for _, i := range conflicts {
		if len(ti.fields[i].idx) < len(newf.idx) {
			return nil
		}
	}
	for _, i := range conflicts {
		if oldf := &ti.fields[i]; len(oldf.idx) == len(newf.idx) {
			f1, f2 := typ.FieldByIndex(oldf.idx), typ.FieldByIndex(newf.idx)
			return &TagPathError{typ, f1.Name, f1.Tag.Get("xml"), f2.Name, f2.Tag.Get("xml")}
		}
	}
	for c := len(conflicts) - 1; c >= 0; c-- {
		i := conflicts[c]
		ti.fields = append(ti.fields[:i], ti.fields[i+1:]...)
	}
	ti.fields = append(ti.fields, *newf)
	return nil
}

// fieldValue follows idx, allocating nil embedded pointers when alloc is set.
func fieldValue(v reflect.Value, idx []int, alloc bool) reflect.Value {
	for i, x := range idx {
		if i > 0 && v.Kind() == reflect.Pointer {
			if v.IsNil() {
				if !alloc {
					return reflect.Value{}
				}
				v.Set(reflect.New(v.Type().Elem()))
			}
			v = v.Elem()
		}
		v = v.Field(x)
	}
	return v
}

// Encoder.

type Encoder struct {
	w          io.Writer
	buf        bytes.Buffer
	prefix     string
	indent     string
	depth      int
	indentedIn bool
	putNewline bool
	tags       []Name
	err        error
	attrPrefix map[string]string // url -> prefix
	attrNS     map[string]string // prefix -> url
	prefixes   []string          // declared per element, "" marks an element's start
	seq        int
}

func NewEncoder(w io.Writer) *Encoder { return &Encoder{w: w} }

func (enc *Encoder) Indent(prefix, indent string) {
	enc.prefix = prefix
	enc.indent = indent
}

func (enc *Encoder) Flush() error {
	if enc.err != nil {
		return enc.err
	}
	if enc.buf.Len() > 0 {
		_, enc.err = enc.w.Write(enc.buf.Bytes())
		enc.buf.Reset()
	}
	return enc.err
}

func (enc *Encoder) Encode(v any) error {
	if err := enc.marshalValue(reflect.ValueOf(v), nil, nil); err != nil {
		return err
	}
	return enc.Flush()
}

func (enc *Encoder) EncodeElement(v any, start StartElement) error {
	if err := enc.marshalValue(reflect.ValueOf(v), nil, &start); err != nil {
		return err
	}
	return enc.Flush()
}

func (enc *Encoder) EncodeToken(t Token) error {
	b := &enc.buf
	switch t := t.(type) {
	case StartElement:
		return enc.writeStart(&t)
	case EndElement:
		return enc.writeEnd(t.Name)
	case CharData:
		escapeTo(b, t, false)
	case Comment:
		if bytes.Contains(t, []byte("-->")) {
			return errors.New("xml: EncodeToken of Comment containing --> marker")
		}
		b.WriteString("<!--")
		b.Write(t)
		b.WriteString("-->")
	case ProcInst:
		if t.Target == "xml" && b.Len() != 0 {
			return errors.New("xml: EncodeToken of ProcInst xml target only valid for xml declaration, first token encoded")
		}
		if !isName(t.Target) {
			return errors.New("xml: EncodeToken of ProcInst with invalid Target")
		}
		if bytes.Contains(t.Inst, []byte("?>")) {
			return errors.New("xml: EncodeToken of ProcInst containing ?> marker")
		}
		b.WriteString("<?")
		b.WriteString(t.Target)
		if len(t.Inst) > 0 {
			b.WriteByte(' ')
			b.Write(t.Inst)
		}
		b.WriteString("?>")
	case Directive:
		if !validDirective(t) {
			return errors.New("xml: EncodeToken of Directive containing wrong < or > markers")
		}
		b.WriteString("<!")
		b.Write(t)
		b.WriteString(">")
	default:
		return errors.New("xml: EncodeToken of invalid token type")
	}
	return nil
}

func isName(s string) bool

// validDirective: angle brackets balance outside quotes and comments.
func validDirective(d []byte) bool {
	depth, quote, inComment := 0, byte(0), false
	for i := 0; i < len(d); i++ {
		c := d[i]
		switch {
		case inComment:
			if c == '>' && i >= 2 && d[i-1] == '-' && d[i-2] == '-' {
				inComment = false
			}
		case quote != 0:
			if c == quote {
				quote = 0
			}
		case c == '\'' || c == '"':
			quote = c
		case c == '<':
			if i+4 < len(d) && string(d[i:i+4]) == "<!--" {
				inComment = true
			} else {
				depth++
			}
		case c == '>':
			if depth == 0 {
				return false
			}
			depth--
		}
	}
	return depth == 0 && quote == 0 && !inComment
}

func (enc *Encoder) writeIndent(delta int) {
	if enc.prefix == "" && enc.indent == "" {
		return
	}
	if delta < 0 {
		enc.depth--
		if enc.indentedIn {
			enc.indentedIn = false
			return
		}
		enc.indentedIn = false
	}
	if enc.putNewline {
		enc.buf.WriteByte('\n')
	} else {
		enc.putNewline = true
	}
	enc.buf.WriteString(enc.prefix)
	for i := 0; i < enc.depth; i++ {
		enc.buf.WriteString(enc.indent)
	}
	if delta > 0 {
		enc.depth++
		enc.indentedIn = true
	}
}

func (enc *Encoder) writeStart(start *StartElement) error {
	if start.Name.Local == "" {
		return errors.New("xml: start tag with no name")
	}
	enc.tags = append(enc.tags, start.Name)
	enc.prefixes = append(enc.prefixes, "")
	enc.writeIndent(1)
	b := &enc.buf
	b.WriteByte('<')
	b.WriteString(start.Name.Local)
	if start.Name.Space != "" {
		b.WriteString(` xmlns="`)
		escapeTo(b, []byte(start.Name.Space), true)
		b.WriteByte('"')
	}
	for _, a := range start.Attr {
		if a.Name.Local == "" {
			continue
		}
		b.WriteByte(' ')
		if a.Name.Space != "" {
			b.WriteString(enc.attrPrefixFor(a.Name.Space))
			b.WriteByte(':')
		}
		b.WriteString(a.Name.Local)
		b.WriteString(`="`)
		escapeTo(b, []byte(a.Value), true)
		b.WriteByte('"')
	}
	b.WriteByte('>')
	return nil
}

func (enc *Encoder) writeEnd(name Name) error {
	if name.Local == "" {
		return errors.New("xml: end tag with no name")
	}
	if len(enc.tags) == 0 || enc.tags[len(enc.tags)-1].Local == "" {
		return fmt.Errorf("xml: end tag </%s> without start tag", name.Local)
	}
	if top := enc.tags[len(enc.tags)-1]; top != name {
		if top.Local != name.Local {
			return fmt.Errorf("xml: end tag </%s> does not match start tag <%s>", name.Local, top.Local)
		}
		return fmt.Errorf("xml: end tag </%s> in namespace %s does not match start tag <%s> in namespace %s", name.Local, name.Space, top.Local, top.Space)
	}
	enc.tags = enc.tags[:len(enc.tags)-1]
	enc.writeIndent(-1)
	enc.buf.WriteString("</")
	enc.buf.WriteString(name.Local)
	enc.buf.WriteByte('>')
	for len(enc.prefixes) > 0 {
		p := enc.prefixes[len(enc.prefixes)-1]
		enc.prefixes = enc.prefixes[:len(enc.prefixes)-1]
		if p == "" {
			break
		}
		delete(enc.attrPrefix, enc.attrNS[p])
		delete(enc.attrNS, p)
	}
	return nil
}

// attrPrefixFor gives the prefix of an attribute name space, declaring a new one when needed.
func (enc *Encoder) attrPrefixFor(url string) string {
	if p := enc.attrPrefix[url]; p != "" {
		return p
	}
	if url == "http://www.w3.org/XML/1998/namespace" {
		return "xml"
	}
	if enc.attrPrefix == nil {
		enc.attrPrefix = map[string]string{}
		enc.attrNS = map[string]string{}
	}
	p := strings.TrimRight(url, "/")
	if i := strings.LastIndex(p, "/"); i >= 0 {
		p = p[i+1:]
	}
	if p == "" || !isName(p) || strings.Contains(p, ":") {
		p = "_"
	}
	if len(p) >= 3 && strings.EqualFold(p[:3], "xml") {
		p = "_" + p
	}
	if enc.attrNS[p] != "" {
		for enc.seq++; ; enc.seq++ {
			if id := p + "_" + strconv.Itoa(enc.seq); enc.attrNS[id] == "" {
				p = id
				break
			}
		}
	}
	enc.attrPrefix[url] = p
	enc.attrNS[p] = url
	enc.buf.WriteString("xmlns:" + p + `="`)
	escapeTo(&enc.buf, []byte(url), true)
	enc.buf.WriteString(`" `)
	enc.prefixes = append(enc.prefixes, p)
	return p
}

// Marshal.

func Marshal(v any) ([]byte, error) {
	var b bytes.Buffer
	if err := NewEncoder(&b).Encode(v); err != nil {
		return nil, err
	}
	return b.Bytes(), nil
}

func MarshalIndent(v any, prefix, indent string) ([]byte, error) {
	var b bytes.Buffer
	enc := NewEncoder(&b)
	enc.Indent(prefix, indent)
	if err := enc.Encode(v); err != nil {
		return nil, err
	}
	return b.Bytes(), nil
}

func isEmptyValue(v reflect.Value) bool {
	switch v.Kind() {
	case reflect.Array, reflect.Map, reflect.Slice, reflect.String:
		return v.Len() == 0
	case reflect.Bool:
		return !v.Bool()
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		return v.Int() == 0
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		return v.Uint() == 0
	case reflect.Float32, reflect.Float64:
		return v.Float() == 0
	case reflect.Interface, reflect.Pointer:
		return v.IsNil()
	}
	return false
}

func indirect(v reflect.Value) reflect.Value {
	for v.Kind() == reflect.Interface || v.Kind() == reflect.Pointer {
		if v.IsNil() {
			return v
		}
		v = v.Elem()
	}
	return v
}

// simpleText formats a basic value; ok is false for other kinds.
func simpleText(v reflect.Value) (string, bool) {
	switch v.Kind() {
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		return strconv.FormatInt(v.Int(), 10), true
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		return strconv.FormatUint(v.Uint(), 10), true
	case reflect.Float32, reflect.Float64:
		return strconv.FormatFloat(v.Float(), 'g', -1, v.Type().Bits()), true
	case reflect.String:
		return v.String(), true
	case reflect.Bool:
		return strconv.FormatBool(v.Bool()), true
	case reflect.Slice, reflect.Array:
		if v.Type().Elem().Kind() == reflect.Uint8 {
			b := make([]byte, v.Len())
			for i := range b {
				b[i] = byte(v.Index(i).Uint())
			}
			return string(b), true
		}
	}
	return "", false
}

func (enc *Encoder) marshalValue(val reflect.Value, finfo *fieldInfo, tmpl *StartElement) error {
	if tmpl != nil && tmpl.Name.Local == "" {
		return errors.New("xml: EncodeElement of StartElement with missing name")
	}
	if !val.IsValid() {
		return nil
	}
	if finfo != nil && finfo.flags&fOmitEmpty != 0 && isEmptyValue(val) {
		return nil
	}
	for val.Kind() == reflect.Interface || val.Kind() == reflect.Pointer {
		if val.IsNil() {
			return nil
		}
		val = val.Elem()
	}
	kind, typ := val.Kind(), val.Type()
	a, pa := asIface(val)
	if m, ok := a.(Marshaler); ok {
		return enc.marshalInterface(m, defaultStart(typ, finfo, tmpl))
	}
	if m, ok := pa.(Marshaler); ok {
		return enc.marshalInterface(m, defaultStart(reflect.PointerTo(typ), finfo, tmpl))
	}
	if m, ok := a.(encoding.TextMarshaler); ok {
		return enc.marshalText(m, defaultStart(typ, finfo, tmpl))
	}
	if m, ok := pa.(encoding.TextMarshaler); ok {
		return enc.marshalText(m, defaultStart(reflect.PointerTo(typ), finfo, tmpl))
	}
	if (kind == reflect.Slice || kind == reflect.Array) && typ.Elem().Kind() != reflect.Uint8 {
		for i := 0; i < val.Len(); i++ {
			if err := enc.marshalValue(val.Index(i), finfo, tmpl); err != nil {
				return err
			}
		}
		return nil
	}
	ti, err := getTypeInfo(typ)
	if err != nil {
		return err
	}
	var start StartElement
	if tmpl != nil {
		start.Name = tmpl.Name
		start.Attr = append(start.Attr, tmpl.Attr...)
	} else if ti.xmlname != nil {
		if ti.xmlname.name != "" {
			start.Name = Name{ti.xmlname.xmlns, ti.xmlname.name}
		} else if fv := fieldValue(val, ti.xmlname.idx, false); fv.IsValid() {
			if n, ok := fv.Interface().(Name); ok && n.Local != "" {
				start.Name = n
			}
		}
	}
	if start.Name.Local == "" && finfo != nil {
		start.Name = Name{finfo.xmlns, finfo.name}
	}
	if start.Name.Local == "" {
		name := typ.Name()
		if i := strings.IndexByte(name, '['); i >= 0 {
			name = name[:i]
		}
		if name == "" {
			return &UnsupportedTypeError{typ}
		}
		start.Name.Local = name
	}
	for i := range ti.fields {
		fi := &ti.fields[i]
		if fi.flags&fAttr == 0 {
			continue
		}
		fv := fieldValue(val, fi.idx, false)
		if !fv.IsValid() || fi.flags&fOmitEmpty != 0 && isEmptyValue(fv) {
			continue
		}
		if fv.Kind() == reflect.Interface && fv.IsNil() {
			continue
		}
		if err := enc.marshalAttr(&start, Name{fi.xmlns, fi.name}, fv); err != nil {
			return err
		}
	}
	if kind != reflect.Struct {
		if _, ok := simpleText(val); !ok {
			return &UnsupportedTypeError{typ}
		}
	}
	if err := enc.writeStart(&start); err != nil {
		return err
	}
	if kind == reflect.Struct {
		if err := enc.marshalStruct(ti, val); err != nil {
			return err
		}
	} else {
		s, _ := simpleText(val)
		escapeTo(&enc.buf, []byte(s), true)
	}
	return enc.writeEnd(start.Name)
}

func defaultStart(typ reflect.Type, finfo *fieldInfo, tmpl *StartElement) StartElement {
	var start StartElement
	switch {
	case tmpl != nil:
		start.Name = tmpl.Name
		start.Attr = append(start.Attr, tmpl.Attr...)
	case finfo != nil && finfo.name != "":
		start.Name = Name{finfo.xmlns, finfo.name}
	case typ.Name() != "":
		start.Name.Local = typ.Name()
	default:
		start.Name.Local = typ.Elem().Name()
	}
	return start
}

func (enc *Encoder) marshalInterface(m Marshaler, start StartElement) error {
	enc.tags = append(enc.tags, Name{})
	n := len(enc.tags)
	err := m.MarshalXML(enc, start)
	if err != nil {
		return err
	}
	if len(enc.tags) > n {
		return fmt.Errorf("xml: %s.MarshalXML wrote invalid XML: <%s> not closed", receiverType(m), enc.tags[len(enc.tags)-1].Local)
	}
	enc.tags = enc.tags[:n-1]
	return nil
}

func (enc *Encoder) marshalText(m encoding.TextMarshaler, start StartElement) error {
	if err := enc.writeStart(&start); err != nil {
		return err
	}
	text, err := m.MarshalText()
	if err != nil {
		return err
	}
	escapeTo(&enc.buf, text, true)
	return enc.writeEnd(start.Name)
}

func (enc *Encoder) marshalAttr(start *StartElement, name Name, val reflect.Value) error {
	a, pa := asIface(val)
	for _, x := range []any{a, pa} {
		if m, ok := x.(MarshalerAttr); ok {
			attr, err := m.MarshalXMLAttr(name)
			if err != nil {
				return err
			}
			if attr.Name.Local != "" {
				start.Attr = append(start.Attr, attr)
			}
			return nil
		}
	}
	for _, x := range []any{a, pa} {
		if m, ok := x.(encoding.TextMarshaler); ok {
			text, err := m.MarshalText()
			if err != nil {
				return err
			}
			start.Attr = append(start.Attr, Attr{name, string(text)})
			return nil
		}
	}
	if val.Kind() == reflect.Pointer || val.Kind() == reflect.Interface {
		if val.IsNil() {
			return nil
		}
		val = val.Elem()
	}
	if val.Kind() == reflect.Slice && val.Type().Elem().Kind() != reflect.Uint8 {
		for i := 0; i < val.Len(); i++ {
			if err := enc.marshalAttr(start, name, val.Index(i)); err != nil {
				return err
			}
		}
		return nil
	}
	if val.Type() == attrType {
		start.Attr = append(start.Attr, val.Interface().(Attr))
		return nil
	}
	s, ok := simpleText(val)
	if !ok {
		return &UnsupportedTypeError{val.Type()}
	}
	start.Attr = append(start.Attr, Attr{name, s})
	return nil
}

var attrType = reflect.TypeOf(Attr{})

func (enc *Encoder) marshalStruct(ti *typeInfo, val reflect.Value) error {
	var stack []string
	trim := func(parents []string) {
		n := 0
		for n < len(stack) && n < len(parents) && stack[n] == parents[n] {
			n++
		}
		for i := len(stack) - 1; i >= n; i-- {
			enc.writeEnd(Name{Local: stack[i]})
		}
		stack = stack[:n]
	}
	for i := range ti.fields {
		fi := &ti.fields[i]
		if fi.flags&fAttr != 0 {
			continue
		}
		vf := fieldValue(val, fi.idx, false)
		if !vf.IsValid() {
			continue
		}
		switch fi.flags & fMode {
		case fCharData:
			trim(fi.parents)
			a, pa := asIface(vf)
			if m, ok := a.(encoding.TextMarshaler); ok {
				text, err := m.MarshalText()
				if err != nil {
					return err
				}
				escapeTo(&enc.buf, text, true)
				continue
			}
			if m, ok := pa.(encoding.TextMarshaler); ok {
				text, err := m.MarshalText()
				if err != nil {
					return err
				}
				escapeTo(&enc.buf, text, true)
				continue
			}
			if s, ok := simpleText(indirect(vf)); ok {
				escapeTo(&enc.buf, []byte(s), true)
			}
			continue
		case fComment:
			trim(fi.parents)
			vf = indirect(vf)
			k := vf.Kind()
			if !(k == reflect.String || k == reflect.Slice && vf.Type().Elem().Kind() == reflect.Uint8) {
				return fmt.Errorf("xml: bad type for comment field of %s", val.Type())
			}
			if vf.Len() == 0 {
				continue
			}
			s, _ := simpleText(vf)
			if strings.Contains(s, "--") {
				return errors.New(`xml: comments must not contain "--"`)
			}
			enc.writeIndent(0)
			enc.buf.WriteString("<!--")
			enc.buf.WriteString(s)
			if s[len(s)-1] == '-' {
				enc.buf.WriteByte(' ')
			}
			enc.buf.WriteString("-->")
			continue
		case fInnerXML:
			vf = indirect(vf)
			if vf.Kind() == reflect.String {
				enc.buf.WriteString(vf.String())
				continue
			}
			if vf.Kind() == reflect.Slice && vf.Type().Elem().Kind() == reflect.Uint8 {
				s, _ := simpleText(vf)
				enc.buf.WriteString(s)
				continue
			}
		case fElement, fElement | fAny:
			trim(fi.parents)
			if len(fi.parents) > len(stack) {
				if vf.Kind() != reflect.Pointer && vf.Kind() != reflect.Interface || !vf.IsNil() {
					for _, p := range fi.parents[len(stack):] {
						enc.writeStart(&StartElement{Name: Name{Local: p}})
						stack = append(stack, p)
					}
				}
			}
		}
		if err := enc.marshalValue(vf, fi, nil); err != nil {
			return err
		}
	}
	trim(nil)
	return nil
}

// Unmarshal.

var errMaxDepth = errors.New("exceeded max depth")

func (d *Decoder) unmarshal(val reflect.Value, start *StartElement) error {
	if d.udepth >= 10000 {
		return errMaxDepth
	}
	d.udepth++
	defer func() { d.udepth-- }()
	if start == nil {
		for {
			tok, err := d.Token()
			if err != nil {
				return err
			}
			if t, ok := tok.(StartElement); ok {
				start = &t
				break
			}
		}
	}
	for val.Kind() == reflect.Pointer {
		if val.IsNil() {
			val.Set(reflect.New(val.Type().Elem()))
		}
		val = val.Elem()
	}
	if val.Kind() == reflect.Interface && !val.IsNil() && val.Elem().Kind() == reflect.Pointer {
		return d.unmarshal(val.Elem(), start)
	}
	a, pa := asIface(val)
	for _, x := range []any{a, pa} {
		if u, ok := x.(Unmarshaler); ok {
			d.eofs = append(d.eofs, d.depth-1)
			err := u.UnmarshalXML(d, *start)
			done := d.depth <= d.eofs[len(d.eofs)-1]
			d.eofs = d.eofs[:len(d.eofs)-1]
			if err != nil {
				return err
			}
			if !done {
				return fmt.Errorf("xml: %s.UnmarshalXML did not consume entire <%s> element", receiverType(u), start.Name.Local)
			}
			return nil
		}
	}
	for _, x := range []any{a, pa} {
		if u, ok := x.(encoding.TextUnmarshaler); ok {
			text, err := d.readText()
			if err != nil {
				return err
			}
			return u.UnmarshalText([]byte(text))
		}
	}
	switch val.Kind() {
	case reflect.Slice:
		if val.Type().Elem().Kind() != reflect.Uint8 {
			n := val.Len()
			val.Set(reflect.Append(val, reflect.Zero(val.Type().Elem())))
			if err := d.unmarshal(val.Index(n), start); err != nil {
				val.SetLen(n)
				return err
			}
			return nil
		}
	case reflect.Struct:
		if val.Type() != nameType {
			return d.unmarshalStruct(val, start)
		}
	case reflect.Interface:
		return d.Skip()
	case reflect.Bool, reflect.Float32, reflect.Float64, reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32,
		reflect.Int64, reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr,
		reflect.String:
	default:
		return errors.New("unknown type " + val.Type().String())
	}
	text, err := d.readText()
	if err != nil {
		return err
	}
	if val.Type() == nameType {
		val.Set(reflect.ValueOf(start.Name))
		return nil
	}
	return copyValue(val, text)
}

// readText gathers character data up to the end of the current element.
func (d *Decoder) readText() (string, error) {
	var b []byte
	depth := 0
	for {
		tok, err := d.Token()
		if err != nil {
			return "", err
		}
		switch t := tok.(type) {
		case CharData:
			if depth == 0 {
				b = append(b, t...)
			}
		case StartElement:
			depth++
		case EndElement:
			if depth == 0 {
				return string(b), nil
			}
			depth--
		}
	}
}

func copyValue(dst reflect.Value, src string) error {
	for dst.Kind() == reflect.Pointer {
		if dst.IsNil() {
			dst.Set(reflect.New(dst.Type().Elem()))
		}
		dst = dst.Elem()
	}
	switch dst.Kind() {
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		if src == "" {
			dst.SetInt(0)
			return nil
		}
		n, err := strconv.ParseInt(strings.TrimSpace(src), 10, dst.Type().Bits())
		if err != nil {
			return err
		}
		dst.SetInt(n)
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		if src == "" {
			dst.SetUint(0)
			return nil
		}
		n, err := strconv.ParseUint(strings.TrimSpace(src), 10, dst.Type().Bits())
		if err != nil {
			return err
		}
		dst.SetUint(n)
	case reflect.Float32, reflect.Float64:
		if src == "" {
			dst.SetFloat(0)
			return nil
		}
		f, err := strconv.ParseFloat(strings.TrimSpace(src), dst.Type().Bits())
		if err != nil {
			return err
		}
		dst.SetFloat(f)
	case reflect.Bool:
		if src == "" {
			dst.SetBool(false)
			return nil
		}
		b, err := strconv.ParseBool(strings.TrimSpace(src))
		if err != nil {
			return err
		}
		dst.SetBool(b)
	case reflect.String:
		dst.SetString(src)
	case reflect.Slice:
		if src == "" {
			dst.SetBytes(nil)
		} else {
			dst.SetBytes([]byte(src))
		}
	default:
		return errors.New("cannot unmarshal into " + dst.Type().String())
	}
	return nil
}

func (d *Decoder) unmarshalStruct(sv reflect.Value, start *StartElement) error {
	ti, err := getTypeInfo(sv.Type())
	if err != nil {
		return err
	}
	if ti.xmlname != nil {
		if ti.xmlname.name != "" && ti.xmlname.name != start.Name.Local {
			return UnmarshalError("expected element type <" + ti.xmlname.name + "> but have <" + start.Name.Local + ">")
		}
		if ti.xmlname.xmlns != "" && ti.xmlname.xmlns != start.Name.Space {
			e := "expected element <" + ti.xmlname.name + "> in name space " + ti.xmlname.xmlns + " but have "
			if start.Name.Space == "" {
				e += "no name space"
			} else {
				e += start.Name.Space
			}
			return UnmarshalError(e)
		}
		fv := fieldValue(sv, ti.xmlname.idx, true)
		if fv.Type() == nameType {
			fv.Set(reflect.ValueOf(start.Name))
		}
	}
	for _, a := range start.Attr {
		handled, anyAttr := false, -1
		for i := range ti.fields {
			fi := &ti.fields[i]
			switch fi.flags & fMode {
			case fAttr:
				fv := fieldValue(sv, fi.idx, true)
				if a.Name.Local == fi.name && (fi.xmlns == "" || fi.xmlns == a.Name.Space) {
					if err := unmarshalAttr(fv, a); err != nil {
						return err
					}
					handled = true
				}
			case fAny | fAttr:
				if anyAttr == -1 {
					anyAttr = i
				}
			}
		}
		if !handled && anyAttr >= 0 {
			if err := unmarshalAttr(fieldValue(sv, ti.fields[anyAttr].idx, true), a); err != nil {
				return err
			}
		}
	}
	var inner *fieldInfo
	for i := range ti.fields {
		if ti.fields[i].flags&fMode == fInnerXML {
			inner = &ti.fields[i]
			break
		}
	}
	var chardata, comment []byte
	st := &readState{chardata: &chardata, comment: &comment}
	outer := false
	if inner != nil && d.h != nil {
		st.save = true
		if !d.saving {
			d.saving, outer = true, true
			decSaving(d.h, true)
		}
		st.from = decSavedOffset(d.h)
	}
	if err := d.readFields(sv, ti, nil, st); err != nil {
		return err
	}
	if st.save {
		fv := fieldValue(sv, inner.idx, true)
		raw := decSaved(d.h, st.from, st.to)
		if outer {
			d.saving = false
			decSaving(d.h, false)
		}
		switch {
		case fv.Kind() == reflect.String:
			fv.SetString(raw)
		case fv.Kind() == reflect.Slice && fv.Type().Elem().Kind() == reflect.Uint8:
			fv.SetBytes([]byte(raw))
		}
	}
	for i := range ti.fields {
		fi := &ti.fields[i]
		switch fi.flags & fMode {
		case fCharData:
			fv := fieldValue(sv, fi.idx, true)
			ia, ipa := asIface(fv)
			if u, ok := ia.(encoding.TextUnmarshaler); ok {
				if err := u.UnmarshalText(chardata); err != nil {
					return err
				}
				continue
			}
			if u, ok := ipa.(encoding.TextUnmarshaler); ok {
				if err := u.UnmarshalText(chardata); err != nil {
					return err
				}
				continue
			}
			if err := copyValue(fv, string(chardata)); err != nil {
				return err
			}
		case fComment:
			if err := copyValue(fieldValue(sv, fi.idx, true), string(comment)); err != nil {
				return err
			}
		}
	}
	return nil
}

func unmarshalAttr(fv reflect.Value, a Attr) error {
	if done, err := unmarshalAttrIface(fv, a); done {
		return err
	}
	if fv.Kind() == reflect.Slice && fv.Type().Elem().Kind() != reflect.Uint8 {
		n := fv.Len()
		fv.Set(reflect.Append(fv, reflect.Zero(fv.Type().Elem())))
		if err := unmarshalAttr(fv.Index(n), a); err != nil {
			fv.SetLen(n)
			return err
		}
		return nil
	}
	return copyValue(fv, a.Value)
}

// unmarshalAttrIface hands an attribute to a value's UnmarshalXMLAttr or UnmarshalText.
func unmarshalAttrIface(fv reflect.Value, attr Attr) (bool, error) {
	if fv.Kind() == reflect.Pointer && fv.IsNil() {
		fv.Set(reflect.New(fv.Type().Elem()))
	}
	a, pa := asIface(fv)
	for _, x := range []any{a, pa} {
		if u, ok := x.(UnmarshalerAttr); ok {
			return true, u.UnmarshalXMLAttr(attr)
		}
	}
	for _, x := range []any{a, pa} {
		if u, ok := x.(encoding.TextUnmarshaler); ok {
			return true, u.UnmarshalText([]byte(attr.Value))
		}
	}
	if fv.Type() == attrType {
		fv.Set(reflect.ValueOf(attr))
		return true, nil
	}
	return false, nil
}

func hasPrefix(parents, path []string) bool {
	if len(parents) < len(path) {
		return false
	}
	for i := range path {
		if parents[i] != path[i] {
			return false
		}
	}
	return true
}

// readFields reads the children of an element whose path below the struct is path.
type readState struct {
	chardata, comment *[]byte
	save              bool
	from, to          int
}

func (d *Decoder) readFields(sv reflect.Value, ti *typeInfo, path []string, st *readState) error {
	chardata, comment := st.chardata, st.comment
	for {
		if st.save && len(path) == 0 {
			st.to = decSavedOffset(d.h)
		}
		tok, err := d.Token()
		if err != nil {
			return err
		}
		switch t := tok.(type) {
		case EndElement:
			return nil
		case CharData:
			if len(path) == 0 {
				*chardata = append(*chardata, t...)
			}
		case Comment:
			if len(path) == 0 {
				*comment = append(*comment, t...)
			}
		case StartElement:
			done := false
			for i := range ti.fields {
				fi := &ti.fields[i]
				if fi.flags&fElement != 0 && len(fi.parents) == len(path) && hasPrefix(fi.parents, path) &&
					fi.name == t.Name.Local && (fi.xmlns == "" || fi.xmlns == t.Name.Space) {
					if err := d.unmarshal(fieldValue(sv, fi.idx, true), &t); err != nil {
						return err
					}
					done = true
					break
				}
			}
			if !done {
				sub := append(append([]string(nil), path...), t.Name.Local)
				for i := range ti.fields {
					fi := &ti.fields[i]
					if fi.flags&fElement != 0 && len(fi.parents) >= len(sub) && hasPrefix(fi.parents, sub) {
						if err := d.readFields(sv, ti, sub, st); err != nil {
							return err
						}
						done = true
						break
					}
				}
			}
			if !done && len(path) == 0 {
				for i := range ti.fields {
					fi := &ti.fields[i]
					if fi.flags&fMode == fElement|fAny {
						if err := d.unmarshal(fieldValue(sv, fi.idx, true), &t); err != nil {
							return err
						}
						done = true
						break
					}
				}
			}
			if !done {
				if err := d.Skip(); err != nil {
					return err
				}
			}
		}
	}
}
