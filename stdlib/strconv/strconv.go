// Package strconv: conversions to and from strings (natives over the C++ core).
package strconv

import "errors"

const IntSize = 64

var ErrRange = errors.New("value out of range")
var ErrSyntax = errors.New("invalid syntax")

type NumError struct {
	Func string
	Num  string
	Err  error
}

func (e *NumError) Error() string {
	return "strconv." + e.Func + ": " + "parsing " + Quote(e.Num) + ": " + e.Err.Error()
}

func (e *NumError) Unwrap() error { return e.Err }

// err builds the error of a native parse: code 0 ok, 1 syntax, 2 range, 3 other (msg).
func mkerr(fn, s string, code int, msg string) error {
	switch code {
	case 0:
		return nil
	case 1:
		return &NumError{fn, s, ErrSyntax}
	case 2:
		return &NumError{fn, s, ErrRange}
	}
	return &NumError{fn, s, errors.New(msg)}
}

func parseInt(s string, base int, bitSize int) (int64, int, string)
func parseUint(s string, base int, bitSize int) (uint64, int, string)
func parseFloat(s string, bitSize int) (float64, int, string)

func ParseInt(s string, base int, bitSize int) (int64, error) {
	v, code, msg := parseInt(s, base, bitSize)
	return v, mkerr("ParseInt", s, code, msg)
}

func ParseUint(s string, base int, bitSize int) (uint64, error) {
	v, code, msg := parseUint(s, base, bitSize)
	return v, mkerr("ParseUint", s, code, msg)
}

func ParseFloat(s string, bitSize int) (float64, error) {
	v, code, msg := parseFloat(s, bitSize)
	return v, mkerr("ParseFloat", s, code, msg)
}

func Atoi(s string) (int, error) {
	v, code, msg := parseInt(s, 10, 0)
	return int(v), mkerr("Atoi", s, code, msg)
}

func ParseBool(str string) (bool, error) {
	switch str {
	case "1", "t", "T", "true", "TRUE", "True":
		return true, nil
	case "0", "f", "F", "false", "FALSE", "False":
		return false, nil
	}
	return false, &NumError{"ParseBool", str, ErrSyntax}
}

func FormatBool(b bool) string {
	if b {
		return "true"
	}
	return "false"
}

func FormatInt(i int64, base int) string
func FormatUint(i uint64, base int) string
func FormatFloat(f float64, fmt byte, prec, bitSize int) string
func Quote(s string) string
func QuoteToASCII(s string) string
func QuoteRune(r rune) string
func QuoteRuneToASCII(r rune) string
func CanBackquote(s string) bool
func IsPrint(r rune) bool
func IsGraphic(r rune) bool
func unquote(s string) (string, bool)

func Itoa(i int) string { return FormatInt(int64(i), 10) }

func Unquote(s string) (string, error) {
	r, ok := unquote(s)
	if !ok {
		return "", ErrSyntax
	}
	return r, nil
}

func AppendInt(dst []byte, i int64, base int) []byte   { return append(dst, FormatInt(i, base)...) }
func AppendUint(dst []byte, i uint64, base int) []byte { return append(dst, FormatUint(i, base)...) }
func AppendQuote(dst []byte, s string) []byte         { return append(dst, Quote(s)...) }
func AppendBool(dst []byte, b bool) []byte            { return append(dst, FormatBool(b)...) }
func AppendFloat(dst []byte, f float64, fmt byte, prec, bitSize int) []byte {
	return append(dst, FormatFloat(f, fmt, prec, bitSize)...)
}
func AppendQuoteRune(dst []byte, r rune) []byte { return append(dst, QuoteRune(r)...) }

func QuoteToGraphic(s string) string
func QuoteRuneToGraphic(r rune) string
func quotedPrefix(s string) (string, bool)
func unquoteChar(s string, quote byte) (rune, bool, string, bool)
func formatComplex(re, im float64, fmt byte, prec, bitSize int) string
func parseComplex(s string, bitSize int) (float64, float64, int, string)

func AppendQuoteToASCII(dst []byte, s string) []byte   { return append(dst, QuoteToASCII(s)...) }
func AppendQuoteToGraphic(dst []byte, s string) []byte { return append(dst, QuoteToGraphic(s)...) }
func AppendQuoteRuneToASCII(dst []byte, r rune) []byte { return append(dst, QuoteRuneToASCII(r)...) }
func AppendQuoteRuneToGraphic(dst []byte, r rune) []byte {
	return append(dst, QuoteRuneToGraphic(r)...)
}

func QuotedPrefix(s string) (string, error) {
	q, ok := quotedPrefix(s)
	if !ok {
		return "", ErrSyntax
	}
	return q, nil
}

func UnquoteChar(s string, quote byte) (value rune, multibyte bool, tail string, err error) {
	v, mb, t, ok := unquoteChar(s, quote)
	if !ok {
		return 0, false, "", ErrSyntax
	}
	return v, mb, t, nil
}

func FormatComplex(c complex128, fmt byte, prec, bitSize int) string {
	if bitSize != 64 && bitSize != 128 {
		panic("invalid bitSize")
	}
	return formatComplex(real(c), imag(c), fmt, prec, bitSize)
}

func ParseComplex(s string, bitSize int) (complex128, error) {
	re, im, code, msg := parseComplex(s, bitSize)
	return complex(re, im), mkerr("ParseComplex", s, code, msg)
}
