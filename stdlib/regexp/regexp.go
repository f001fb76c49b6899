// Package regexp: regular expressions in Go's syntax (natives over RE2).
package regexp

import (
	"io"
	"regexp/syntax"
	"strings"
	"unicode/utf8"
)

type cell struct{}

// Regexp is a compiled regular expression; safe for concurrent use.
type Regexp struct {
	expr  string
	h     *cell
	nsub  int
	names []string
}

func compile(expr string, posix bool) (h *cell, code, frag, panicText string)
func numSubexp(h *cell) int
func subexpNames(h *cell) []string
func literalPrefix(h *cell) (string, bool)
func longest(h *cell)
func matchString(h *cell, s string) bool
func findIndex(h *cell, s string) []int
func findSubmatchIndex(h *cell, s string) []int
func findAllIndex(h *cell, s string, n int) [][]int
func findAllSubmatchIndex(h *cell, s string, n int) [][]int
func replaceAll(h *cell, src, repl string) string
func replaceAllLiteral(h *cell, src, repl string) string
func replaceAllFunc(h *cell, src string, repl func(string) string) string
func expand(h *cell, template, src string, match []int) string
func split(h *cell, s string, n int) []string

func QuoteMeta(s string) string

func newRegexp(expr string, posix bool) (*Regexp, error, string) {
	h, code, frag, p := compile(expr, posix)
	if h == nil {
		return nil, &syntax.Error{Code: syntax.ErrorCode(code), Expr: frag}, p
	}
	return &Regexp{expr: expr, h: h, nsub: numSubexp(h), names: subexpNames(h)}, nil, ""
}

func Compile(expr string) (*Regexp, error) {
	re, err, _ := newRegexp(expr, false)
	return re, err
}

func CompilePOSIX(expr string) (*Regexp, error) {
	re, err, _ := newRegexp(expr, true)
	return re, err
}

func MustCompile(str string) *Regexp {
	re, err, p := newRegexp(str, false)
	if err != nil {
		panic(p)
	}
	return re
}

func MustCompilePOSIX(str string) *Regexp {
	re, err, p := newRegexp(str, true)
	if err != nil {
		panic(p)
	}
	return re
}

func MatchString(pattern string, s string) (matched bool, err error) {
	re, err := Compile(pattern)
	if err != nil {
		return false, err
	}
	return re.MatchString(s), nil
}

func Match(pattern string, b []byte) (matched bool, err error) { return MatchString(pattern, string(b)) }

func MatchReader(pattern string, r io.RuneReader) (matched bool, err error) {
	re, err := Compile(pattern)
	if err != nil {
		return false, err
	}
	return re.MatchReader(r), nil
}

func (re *Regexp) String() string { return re.expr }

func (re *Regexp) Copy() *Regexp {
	re2, _, _ := newRegexp(re.expr, false)
	return re2
}

func (re *Regexp) Longest()                  { longest(re.h) }
func (re *Regexp) NumSubexp() int            { return re.nsub }
func (re *Regexp) SubexpNames() []string     { return re.names }
func (re *Regexp) LiteralPrefix() (string, bool) { return literalPrefix(re.h) }

func (re *Regexp) SubexpIndex(name string) int {
	if name != "" {
		for i, s := range re.names {
			if name == s {
				return i
			}
		}
	}
	return -1
}

func (re *Regexp) MarshalText() ([]byte, error) { return []byte(re.expr), nil }

func (re *Regexp) UnmarshalText(text []byte) error {
	r, err := Compile(string(text))
	if err != nil {
		return err
	}
	*re = *r
	return nil
}

func readRunes(r io.RuneReader) string {
	var b strings.Builder
	for {
		c, _, err := r.ReadRune()
		if err != nil {
			return b.String()
		}
		b.WriteRune(c)
	}
}

func (re *Regexp) MatchString(s string) bool     { return matchString(re.h, s) }
func (re *Regexp) Match(b []byte) bool           { return matchString(re.h, string(b)) }
func (re *Regexp) MatchReader(r io.RuneReader) bool { return matchString(re.h, readRunes(r)) }

func (re *Regexp) FindStringIndex(s string) []int { return findIndex(re.h, s) }
func (re *Regexp) FindIndex(b []byte) []int       { return findIndex(re.h, string(b)) }
func (re *Regexp) FindReaderIndex(r io.RuneReader) []int {
	return findIndex(re.h, readRunes(r))
}
func (re *Regexp) FindStringSubmatchIndex(s string) []int { return findSubmatchIndex(re.h, s) }
func (re *Regexp) FindSubmatchIndex(b []byte) []int       { return findSubmatchIndex(re.h, string(b)) }
func (re *Regexp) FindReaderSubmatchIndex(r io.RuneReader) []int {
	return findSubmatchIndex(re.h, readRunes(r))
}
func (re *Regexp) FindAllStringIndex(s string, n int) [][]int { return findAllIndex(re.h, s, n) }
func (re *Regexp) FindAllIndex(b []byte, n int) [][]int       { return findAllIndex(re.h, string(b), n) }
func (re *Regexp) FindAllStringSubmatchIndex(s string, n int) [][]int {
	return findAllSubmatchIndex(re.h, s, n)
}
func (re *Regexp) FindAllSubmatchIndex(b []byte, n int) [][]int {
	return findAllSubmatchIndex(re.h, string(b), n)
}

func (re *Regexp) FindString(s string) string {
	m := findIndex(re.h, s)
	if m == nil {
		return ""
	}
	return s[m[0]:m[1]]
}

func (re *Regexp) Find(b []byte) []byte {
	m := findIndex(re.h, string(b))
	if m == nil {
		return nil
	}
	return b[m[0]:m[1]:m[1]]
}

func (re *Regexp) FindStringSubmatch(s string) []string {
	m := findSubmatchIndex(re.h, s)
	if m == nil {
		return nil
	}
	out := make([]string, len(m)/2)
	for i := range out {
		if m[2*i] >= 0 {
			out[i] = s[m[2*i]:m[2*i+1]]
		}
	}
	return out
}

func (re *Regexp) FindSubmatch(b []byte) [][]byte {
	m := findSubmatchIndex(re.h, string(b))
	if m == nil {
		return nil
	}
	out := make([][]byte, len(m)/2)
	for i := range out {
		if m[2*i] >= 0 {
			out[i] = b[m[2*i]:m[2*i+1]:m[2*i+1]]
		}
	}
	return out
}

func (re *Regexp) FindAllString(s string, n int) []string {
	all := findAllIndex(re.h, s, n)
	if all == nil {
		return nil
	}
	out := make([]string, len(all))
	for i, m := range all {
		out[i] = s[m[0]:m[1]]
	}
	return out
}

func (re *Regexp) FindAll(b []byte, n int) [][]byte {
	all := findAllIndex(re.h, string(b), n)
	if all == nil {
		return nil
	}
	out := make([][]byte, len(all))
	for i, m := range all {
		out[i] = b[m[0]:m[1]:m[1]]
	}
	return out
}

func (re *Regexp) FindAllStringSubmatch(s string, n int) [][]string {
	all := findAllSubmatchIndex(re.h, s, n)
	if all == nil {
		return nil
	}
	out := make([][]string, len(all))
	for i, m := range all {
		sub := make([]string, len(m)/2)
		for j := range sub {
			if m[2*j] >= 0 {
				sub[j] = s[m[2*j]:m[2*j+1]]
			}
		}
		out[i] = sub
	}
	return out
}

func (re *Regexp) FindAllSubmatch(b []byte, n int) [][][]byte {
	all := findAllSubmatchIndex(re.h, string(b), n)
	if all == nil {
		return nil
	}
	out := make([][][]byte, len(all))
	for i, m := range all {
		sub := make([][]byte, len(m)/2)
		for j := range sub {
			if m[2*j] >= 0 {
				sub[j] = b[m[2*j]:m[2*j+1]:m[2*j+1]]
			}
		}
		out[i] = sub
	}
	return out
}

func (re *Regexp) ReplaceAllString(src, repl string) string { return replaceAll(re.h, src, repl) }
func (re *Regexp) ReplaceAll(src, repl []byte) []byte {
	return []byte(replaceAll(re.h, string(src), string(repl)))
}
func (re *Regexp) ReplaceAllLiteralString(src, repl string) string {
	return replaceAllLiteral(re.h, src, repl)
}
func (re *Regexp) ReplaceAllLiteral(src, repl []byte) []byte {
	return []byte(replaceAllLiteral(re.h, string(src), string(repl)))
}
func (re *Regexp) ReplaceAllStringFunc(src string, repl func(string) string) string {
	return replaceAllFunc(re.h, src, repl)
}
func (re *Regexp) ReplaceAllFunc(src []byte, repl func([]byte) []byte) []byte {
	return []byte(replaceAllFunc(re.h, string(src), func(s string) string { return string(repl([]byte(s))) }))
}

func (re *Regexp) ExpandString(dst []byte, template string, src string, match []int) []byte {
	return append(dst, expand(re.h, template, src, match)...)
}
func (re *Regexp) Expand(dst []byte, template []byte, src []byte, match []int) []byte {
	return append(dst, expand(re.h, string(template), string(src), match)...)
}

func (re *Regexp) Split(s string, n int) []string {
	if n == 0 {
		return nil
	}
	return split(re.h, s, n)
}

var _ = utf8.RuneError
