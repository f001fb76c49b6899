// Package bytes: functions over byte slices (through the strings package) and Buffer.
package bytes

import (
	"errors"
	"io"
	"strings"
	"unicode/utf8"
)

func Equal(a, b []byte) bool              { return string(a) == string(b) }
func Compare(a, b []byte) int             { return strings.Compare(string(a), string(b)) }
func Contains(b, sub []byte) bool         { return strings.Contains(string(b), string(sub)) }
func ContainsRune(b []byte, r rune) bool  { return strings.ContainsRune(string(b), r) }
func ContainsAny(b []byte, chars string) bool { return strings.ContainsAny(string(b), chars) }
func Count(s, sep []byte) int             { return strings.Count(string(s), string(sep)) }
func Index(s, sep []byte) int             { return strings.Index(string(s), string(sep)) }
func LastIndex(s, sep []byte) int         { return strings.LastIndex(string(s), string(sep)) }
func IndexByte(b []byte, c byte) int {
	for i, x := range b {
		if x == c {
			return i
		}
	}
	return -1
}
func IndexRune(s []byte, r rune) int      { return strings.IndexRune(string(s), r) }
func IndexAny(s []byte, chars string) int { return strings.IndexAny(string(s), chars) }
func HasPrefix(s, prefix []byte) bool     { return strings.HasPrefix(string(s), string(prefix)) }
func HasSuffix(s, suffix []byte) bool     { return strings.HasSuffix(string(s), string(suffix)) }
func EqualFold(s, t []byte) bool          { return strings.EqualFold(string(s), string(t)) }
func ToUpper(s []byte) []byte             { return []byte(strings.ToUpper(string(s))) }
func ToLower(s []byte) []byte             { return []byte(strings.ToLower(string(s))) }
func TrimSpace(s []byte) []byte           { return []byte(strings.TrimSpace(string(s))) }
func Trim(s []byte, cutset string) []byte { return []byte(strings.Trim(string(s), cutset)) }
func TrimPrefix(s, prefix []byte) []byte {
	if HasPrefix(s, prefix) {
		return s[len(prefix):]
	}
	return s
}
func TrimSuffix(s, suffix []byte) []byte {
	if HasSuffix(s, suffix) {
		return s[:len(s)-len(suffix)]
	}
	return s
}
func Repeat(b []byte, count int) []byte { return []byte(strings.Repeat(string(b), count)) }
func Replace(s, old, new []byte, n int) []byte {
	return []byte(strings.Replace(string(s), string(old), string(new), n))
}
func ReplaceAll(s, old, new []byte) []byte { return Replace(s, old, new, -1) }

func toBytes(ss []string) [][]byte {
	out := make([][]byte, len(ss))
	for i, s := range ss {
		out[i] = []byte(s)
	}
	return out
}

func Split(s, sep []byte) [][]byte      { return toBytes(strings.Split(string(s), string(sep))) }
func SplitN(s, sep []byte, n int) [][]byte { return toBytes(strings.SplitN(string(s), string(sep), n)) }
func Fields(s []byte) [][]byte          { return toBytes(strings.Fields(string(s))) }

func Join(s [][]byte, sep []byte) []byte {
	var out []byte
	for i, b := range s {
		if i > 0 {
			out = append(out, sep...)
		}
		out = append(out, b...)
	}
	return out
}

func Runes(s []byte) []rune { return []rune(string(s)) }

var ErrTooLarge = errors.New("bytes.Buffer: too large")

// A Buffer is a variable-sized buffer of bytes with Read and Write methods.
type Buffer struct {
	buf []byte
	off int
}

func NewBuffer(buf []byte) *Buffer       { return &Buffer{buf: buf} }
func NewBufferString(s string) *Buffer   { return &Buffer{buf: []byte(s)} }
func (b *Buffer) Bytes() []byte          { return b.buf[b.off:] }
func (b *Buffer) String() string {
	if b == nil {
		return "<nil>"
	}
	return string(b.buf[b.off:])
}
func (b *Buffer) Len() int               { return len(b.buf) - b.off }
func (b *Buffer) Cap() int               { return cap(b.buf) }
func (b *Buffer) Reset()                 { b.buf = b.buf[:0]; b.off = 0 }
func (b *Buffer) Truncate(n int)         { b.buf = b.buf[:b.off+n] }
func (b *Buffer) Grow(n int) {
	if cap(b.buf)-len(b.buf) < n {
		nb := make([]byte, len(b.buf), 2*cap(b.buf)+n)
		copy(nb, b.buf)
		b.buf = nb
	}
}
func (b *Buffer) Write(p []byte) (int, error)       { b.buf = append(b.buf, p...); return len(p), nil }
func (b *Buffer) WriteString(s string) (int, error) { b.buf = append(b.buf, s...); return len(s), nil }
func (b *Buffer) WriteByte(c byte) error            { b.buf = append(b.buf, c); return nil }
func (b *Buffer) WriteRune(r rune) (int, error) {
	n := len(b.buf)
	b.buf = utf8.AppendRune(b.buf, r)
	return len(b.buf) - n, nil
}
func (b *Buffer) Read(p []byte) (int, error) {
	if b.off >= len(b.buf) {
		if len(p) == 0 {
			return 0, nil
		}
		return 0, io.EOF
	}
	n := copy(p, b.buf[b.off:])
	b.off += n
	return n, nil
}
func (b *Buffer) ReadByte() (byte, error) {
	if b.off >= len(b.buf) {
		return 0, io.EOF
	}
	c := b.buf[b.off]
	b.off++
	return c, nil
}
func (b *Buffer) ReadRune() (rune, int, error) {
	if b.off >= len(b.buf) {
		return 0, 0, io.EOF
	}
	r, n := utf8.DecodeRune(b.buf[b.off:])
	b.off += n
	return r, n, nil
}
func (b *Buffer) ReadString(delim byte) (string, error) {
	i := IndexByte(b.buf[b.off:], delim)
	if i < 0 {
		s := string(b.buf[b.off:])
		b.off = len(b.buf)
		return s, io.EOF
	}
	s := string(b.buf[b.off : b.off+i+1])
	b.off += i + 1
	return s, nil
}
func (b *Buffer) WriteTo(w io.Writer) (int64, error) {
	n, err := w.Write(b.buf[b.off:])
	b.off += n
	return int64(n), err
}
