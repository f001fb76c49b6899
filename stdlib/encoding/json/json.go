// Package json: JSON encoding and decoding of Go values (natives over the C++ engine).
package json

import (
	"encoding/base64"
	"errors"
	"io"
	"reflect"
	"strconv"
)

type Marshaler interface {
	MarshalJSON() ([]byte, error)
}

type Unmarshaler interface {
	UnmarshalJSON([]byte) error
}

type Number string

func (n Number) String() string { return string(n) }

func (n Number) Float64() (float64, error) { return strconv.ParseFloat(string(n), 64) }

func (n Number) Int64() (int64, error) { return strconv.ParseInt(string(n), 10, 64) }

type RawMessage []byte

func (m RawMessage) MarshalJSON() ([]byte, error) {
	if m == nil {
		return []byte("null"), nil
	}
	return m, nil
}

func (m *RawMessage) UnmarshalJSON(data []byte) error {
	if m == nil {
		return errors.New("json.RawMessage: UnmarshalJSON on nil pointer")
	}
	*m = append((*m)[0:0], data...)
	return nil
}

type Delim rune

func (d Delim) String() string { return string(d) }

type Token any

// ---- errors ----

type SyntaxError struct {
	msg    string
	Offset int64
}

func (e *SyntaxError) Error() string { return e.msg }

type UnmarshalTypeError struct {
	Value  string
	Type   reflect.Type
	Offset int64
	Struct string
	Field  string
}

func (e *UnmarshalTypeError) Error() string {
	if e.Struct != "" || e.Field != "" {
		return "json: cannot unmarshal " + e.Value + " into Go struct field " + e.Struct + "." + e.Field + " of type " + e.Type.String()
	}
	return "json: cannot unmarshal " + e.Value + " into Go value of type " + e.Type.String()
}

type InvalidUnmarshalError struct {
	Type reflect.Type
}

func (e *InvalidUnmarshalError) Error() string {
	if e.Type == nil {
		return "json: Unmarshal(nil)"
	}
	if e.Type.Kind() != reflect.Pointer {
		return "json: Unmarshal(non-pointer " + e.Type.String() + ")"
	}
	return "json: Unmarshal(nil " + e.Type.String() + ")"
}

type UnsupportedTypeError struct {
	Type reflect.Type
}

func (e *UnsupportedTypeError) Error() string { return "json: unsupported type: " + e.Type.String() }

type UnsupportedValueError struct {
	Value reflect.Value
	Str   string
}

func (e *UnsupportedValueError) Error() string { return "json: unsupported value: " + e.Str }

type MarshalerError struct {
	Type       reflect.Type
	Err        error
	sourceFunc string
}

func (e *MarshalerError) Error() string {
	srcFunc := e.sourceFunc
	if srcFunc == "" {
		srcFunc = "MarshalJSON"
	}
	return "json: error calling " + srcFunc + " for type " + e.Type.String() + ": " + e.Err.Error()
}

func (e *MarshalerError) Unwrap() error { return e.Err }

// errInfo is the engine's description of a failure (the layout of the natives' Error).
type errInfo struct {
	kind       int
	text       string
	offset     int64
	value      string
	structName string
	field      string
	typ        any // a zero value of the type concerned, or nil
	sourceFunc string
	causeText  string
	cause      error
}

func typeOf(v any) reflect.Type {
	if v == nil {
		return nil
	}
	return reflect.TypeOf(v)
}

func (e *errInfo) err() error {
	switch e.kind {
	case 0:
		return nil
	case 1:
		return &SyntaxError{e.text, e.offset}
	case 2:
		return &UnmarshalTypeError{Value: e.value, Type: typeOf(e.typ), Offset: e.offset, Struct: e.structName, Field: e.field}
	case 3:
		return &InvalidUnmarshalError{typeOf(e.typ)}
	case 4:
		return &UnsupportedTypeError{typeOf(e.typ)}
	case 5:
		return &UnsupportedValueError{Str: e.value}
	case 6:
		cause := e.cause
		if cause == nil {
			cause = &SyntaxError{e.causeText, e.offset}
		}
		return &MarshalerError{typeOf(e.typ), cause, e.sourceFunc}
	case 7, 12:
		return e.cause
	case 8:
		return base64.CorruptInputError(e.offset)
	case 10:
		return io.EOF
	case 11:
		return io.ErrUnexpectedEOF
	}
	return errors.New(e.text)
}

func marshal(v any, escapeHTML, indented bool, prefix, indent string) ([]byte, errInfo)
func unmarshal(data []byte, v any, useNumber, disallowUnknown bool) errInfo
func valid(data []byte) bool
func compact(src []byte) ([]byte, errInfo)
func indentJSON(src []byte, prefix, indent string) ([]byte, errInfo)
func htmlEscape(src []byte) []byte
func setNumberType(n any)

func init() { setNumberType(Number("")) }

func Marshal(v any) ([]byte, error) {
	b, e := marshal(v, true, false, "", "")
	if err := e.err(); err != nil {
		return nil, err
	}
	return b, nil
}

func MarshalIndent(v any, prefix, indent string) ([]byte, error) {
	b, e := marshal(v, true, true, prefix, indent)
	if err := e.err(); err != nil {
		return nil, err
	}
	return b, nil
}

func Unmarshal(data []byte, v any) error {
	e := unmarshal(data, v, false, false)
	return e.err()
}

func Valid(data []byte) bool { return valid(data) }

type buffer interface {
	Write(p []byte) (int, error)
}

func Compact(dst buffer, src []byte) error {
	b, e := compact(src)
	if err := e.err(); err != nil {
		return err
	}
	dst.Write(b)
	return nil
}

func Indent(dst buffer, src []byte, prefix, indent string) error {
	b, e := indentJSON(src, prefix, indent)
	if err := e.err(); err != nil {
		return err
	}
	dst.Write(b)
	return nil
}

func HTMLEscape(dst buffer, src []byte) { dst.Write(htmlEscape(src)) }

// ---- streams ----

type Encoder struct {
	w          io.Writer
	err        error
	escapeHTML bool
	prefix     string
	indent     string
}

func NewEncoder(w io.Writer) *Encoder { return &Encoder{w: w, escapeHTML: true} }

func (enc *Encoder) Encode(v any) error {
	if enc.err != nil {
		return enc.err
	}
	b, e := marshal(v, enc.escapeHTML, enc.prefix != "" || enc.indent != "", enc.prefix, enc.indent)
	if err := e.err(); err != nil {
		return err
	}
	b = append(b, '\n')
	if _, err := enc.w.Write(b); err != nil {
		enc.err = err
		return err
	}
	return nil
}

func (enc *Encoder) SetIndent(prefix, indent string) {
	enc.prefix = prefix
	enc.indent = indent
}

func (enc *Encoder) SetEscapeHTML(on bool) { enc.escapeHTML = on }

type cell struct{}

func newDecoder(r io.Reader, eof error) *cell
func decoderOptions(h *cell, useNumber, disallow bool)
func decode(h *cell, v any) errInfo
func decoderMore(h *cell) bool
func decoderBuffered(h *cell) []byte
func decoderOffset(h *cell) int64
func decoderToken(h *cell) (delim rune, value any, e errInfo)

type Decoder struct {
	r         io.Reader
	h         *cell
	useNumber bool
	disallow  bool
}

func NewDecoder(r io.Reader) *Decoder { return &Decoder{r: r, h: newDecoder(r, io.EOF)} }

func (dec *Decoder) UseNumber() {
	dec.useNumber = true
	decoderOptions(dec.h, dec.useNumber, dec.disallow)
}

func (dec *Decoder) DisallowUnknownFields() {
	dec.disallow = true
	decoderOptions(dec.h, dec.useNumber, dec.disallow)
}

func (dec *Decoder) Decode(v any) error {
	e := decode(dec.h, v)
	return e.err()
}

func (dec *Decoder) More() bool { return decoderMore(dec.h) }

func (dec *Decoder) Buffered() io.Reader { return &bytesReader{decoderBuffered(dec.h)} }

func (dec *Decoder) InputOffset() int64 { return decoderOffset(dec.h) }

func (dec *Decoder) Token() (Token, error) {
	d, v, e := decoderToken(dec.h)
	if err := e.err(); err != nil {
		return nil, err
	}
	if d != 0 {
		return Delim(d), nil
	}
	return v, nil
}

type bytesReader struct{ b []byte }

func (r *bytesReader) Read(p []byte) (int, error) {
	if len(r.b) == 0 {
		return 0, io.EOF
	}
	n := copy(p, r.b)
	r.b = r.b[n:]
	return n, nil
}
