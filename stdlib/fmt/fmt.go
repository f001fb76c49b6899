// Package fmt: formatted I/O over the engine's formatting core.
package fmt

import (
	"errors"
	"io"
	"math"
	"os"
	"strconv"
	"unicode/utf8"
)

type Stringer interface {
	String() string
}

type GoStringer interface {
	GoString() string
}

type State interface {
	Write(b []byte) (n int, err error)
	Width() (wid int, ok bool)
	Precision() (prec int, ok bool)
	Flag(c int) bool
}

type Formatter interface {
	Format(f State, verb rune)
}

func Sprintf(format string, a ...interface{}) string
func Sprint(a ...interface{}) string
func Sprintln(a ...interface{}) string
func errorf(format string, a []interface{}) (string, int)

func Printf(format string, a ...interface{}) (n int, err error) {
	return os.Stdout.WriteString(Sprintf(format, a...))
}

func Print(a ...interface{}) (n int, err error) {
	return os.Stdout.WriteString(Sprint(a...))
}

func Println(a ...interface{}) (n int, err error) {
	return os.Stdout.WriteString(Sprintln(a...))
}

func Fprintf(w io.Writer, format string, a ...interface{}) (n int, err error) {
	return w.Write([]byte(Sprintf(format, a...)))
}

func Fprint(w io.Writer, a ...interface{}) (n int, err error) {
	return w.Write([]byte(Sprint(a...)))
}

func Fprintln(w io.Writer, a ...interface{}) (n int, err error) {
	return w.Write([]byte(Sprintln(a...)))
}

func Append(b []byte, a ...interface{}) []byte {
	return append(b, Sprint(a...)...)
}

func Appendf(b []byte, format string, a ...interface{}) []byte {
	return append(b, Sprintf(format, a...)...)
}

func Appendln(b []byte, a ...interface{}) []byte {
	return append(b, Sprintln(a...)...)
}

type wrapError struct {
	msg string
	err error
}

func (e *wrapError) Error() string { return e.msg }
func (e *wrapError) Unwrap() error { return e.err }

func Errorf(format string, a ...interface{}) error {
	s, w := errorf(format, a)
	if w >= 0 {
		if e, ok := a[w].(error); ok {
			return &wrapError{s, e}
		}
	}
	return errors.New(s)
}

// ScanState is the scanner's interface to custom Scanner implementations.
type ScanState interface {
	ReadRune() (r rune, size int, err error)
	UnreadRune() error
	SkipSpace()
	Token(skipSpace bool, f func(rune) bool) (token []byte, err error)
	Width() (wid int, ok bool)
	Read(buf []byte) (n int, err error)
}

type Scanner interface {
	Scan(state ScanState, verb rune) error
}

const (
	scanEOF   = -1
	scanHuge  = 1 << 30
	floatVrbs = "beEfFgGv"
)

type scanError struct{ err error }

// runeReader reads runes one byte at a time from a plain io.Reader, keeping one rune for unread.
type runeReader struct {
	r    io.Reader
	buf  [utf8.UTFMax]byte
	one  [1]byte // readByte's own buffer: buf holds the rune being assembled
	peek rune
	last rune
}

func (r *runeReader) readByte() (byte, error) {
	n, err := io.ReadFull(r.r, r.one[:])
	if n != 1 {
		return 0, err
	}
	return r.one[0], nil
}

func (r *runeReader) ReadRune() (rune, int, error) {
	if r.peek >= 0 {
		c := r.peek
		r.peek = -1
		r.last = c
		return c, utf8.RuneLen(c), nil
	}
	b, err := r.readByte()
	if err != nil {
		return 0, 0, err
	}
	if b < utf8.RuneSelf {
		r.last = rune(b)
		return rune(b), 1, nil
	}
	r.buf[0] = b
	n := 1
	for n < utf8.UTFMax && !utf8.FullRune(r.buf[:n]) {
		c, err := r.readByte()
		if err != nil {
			if err == io.EOF {
				break
			}
			return 0, 0, err
		}
		r.buf[n] = c
		n++
	}
	c, size := utf8.DecodeRune(r.buf[:n])
	if size < n {
		// Keep the bytes after an invalid one for later reads.
		rest := string(r.buf[size:n])
		r.r = io.MultiReader(&stringReader{rest}, r.r)
	}
	r.last = c
	return c, size, nil
}

func (r *runeReader) UnreadRune() error {
	if r.last < 0 {
		return errors.New("fmt: scanning called UnreadRune with no rune available")
	}
	r.peek = r.last
	r.last = -1
	return nil
}

type stringReader struct{ s string }

func (r *stringReader) Read(b []byte) (int, error) {
	n := copy(b, r.s)
	r.s = r.s[n:]
	if n == 0 {
		return 0, io.EOF
	}
	return n, nil
}

type ss struct {
	rs        io.RuneScanner
	buf       []byte
	count     int
	atEOF     bool
	nlIsEnd   bool
	nlIsSpace bool
	argLimit  int
	limit     int
	maxWid    int
}

func newScanState(r io.Reader, nlIsSpace, nlIsEnd bool) *ss {
	s := &ss{nlIsSpace: nlIsSpace, nlIsEnd: nlIsEnd, argLimit: scanHuge, limit: scanHuge, maxWid: scanHuge}
	if rs, ok := r.(io.RuneScanner); ok {
		s.rs = rs
	} else {
		s.rs = &runeReader{r: r, peek: -1, last: -1}
	}
	return s
}

func (s *ss) Read(buf []byte) (n int, err error) {
	return 0, errors.New("ScanState's Read should not be called. Use ReadRune")
}

func (s *ss) ReadRune() (r rune, size int, err error) {
	if s.atEOF || s.count >= s.argLimit {
		return 0, 0, io.EOF
	}
	r, size, err = s.rs.ReadRune()
	if err == nil {
		s.count++
		if s.nlIsEnd && r == '\n' {
			s.atEOF = true
		}
	} else if err == io.EOF {
		s.atEOF = true
	}
	return
}

func (s *ss) UnreadRune() error {
	s.rs.UnreadRune()
	s.atEOF = false
	s.count--
	return nil
}

func (s *ss) Width() (int, bool) {
	if s.maxWid == scanHuge {
		return 0, false
	}
	return s.maxWid, true
}

func (s *ss) fail(err error)   { panic(scanError{err}) }
func (s *ss) failf(msg string) { panic(scanError{errors.New(msg)}) }

func (s *ss) getRune() rune {
	r, _, err := s.ReadRune()
	if err != nil {
		if err == io.EOF {
			return scanEOF
		}
		s.fail(err)
	}
	return r
}

func (s *ss) mustReadRune() rune {
	r := s.getRune()
	if r == scanEOF {
		s.fail(io.ErrUnexpectedEOF)
	}
	return r
}

func isSpace(r rune) bool {
	switch {
	case r == ' ', r >= '\t' && r <= '\r', r == 0x85, r == 0xA0, r == 0x1680,
		r >= 0x2000 && r <= 0x200a, r == 0x2028, r == 0x2029, r == 0x202f, r == 0x205f, r == 0x3000:
		return true
	}
	return false
}

func notSpace(r rune) bool { return !isSpace(r) }

func (s *ss) SkipSpace() {
	for {
		r := s.getRune()
		if r == scanEOF {
			return
		}
		if r == '\r' && s.peek("\n") {
			continue
		}
		if r == '\n' {
			if s.nlIsSpace {
				continue
			}
			s.failf("unexpected newline")
		}
		if !isSpace(r) {
			s.UnreadRune()
			return
		}
	}
}

func (s *ss) token(skipSpace bool, f func(rune) bool) []byte {
	if skipSpace {
		s.SkipSpace()
	}
	for {
		r := s.getRune()
		if r == scanEOF {
			break
		}
		if !f(r) {
			s.UnreadRune()
			break
		}
		s.buf = utf8.AppendRune(s.buf, r)
	}
	return s.buf
}

func (s *ss) Token(skipSpace bool, f func(rune) bool) (tok []byte, err error) {
	defer func() {
		if e := recover(); e != nil {
			if se, ok := e.(scanError); ok {
				err = se.err
			} else {
				panic(e)
			}
		}
	}()
	if f == nil {
		f = notSpace
	}
	s.buf = s.buf[:0]
	tok = s.token(skipSpace, f)
	return
}

func runeIn(set string, r rune) bool {
	for _, c := range set {
		if c == r {
			return true
		}
	}
	return false
}

// consume reads the next rune and reports whether it is in set; accept keeps it in the token.
func (s *ss) consume(set string, accept bool) bool {
	r := s.getRune()
	if r == scanEOF {
		return false
	}
	if runeIn(set, r) {
		if accept {
			s.buf = utf8.AppendRune(s.buf, r)
		}
		return true
	}
	if accept {
		s.UnreadRune()
	}
	return false
}

func (s *ss) accept(set string) bool { return s.consume(set, true) }

func (s *ss) peek(set string) bool {
	r := s.getRune()
	if r != scanEOF {
		s.UnreadRune()
	}
	return runeIn(set, r)
}

func (s *ss) notEOF() {
	if r := s.getRune(); r == scanEOF {
		panic(io.EOF)
	}
	s.UnreadRune()
}

func (s *ss) okVerb(verb rune, verbs, typ string) {
	if !runeIn(verbs, verb) {
		s.failf("bad verb '%" + string(verb) + "' for " + typ)
	}
}

func (s *ss) scanBool(verb rune) bool {
	s.SkipSpace()
	s.notEOF()
	s.okVerb(verb, "tv", "boolean")
	bad := errors.New("syntax error scanning boolean")
	switch s.getRune() {
	case '0':
		return false
	case '1':
		return true
	case 't', 'T':
		if s.accept("rR") && (!s.accept("uU") || !s.accept("eE")) {
			s.fail(bad)
		}
		return true
	case 'f', 'F':
		if s.accept("aA") && (!s.accept("lL") || !s.accept("sS") || !s.accept("eE")) {
			s.fail(bad)
		}
		return false
	}
	return false
}

const (
	decDigits = "0123456789"
	hexDigits = "0123456789aAbBcCdDeEfF"
)

func (s *ss) getBase(verb rune) (int, string) {
	s.okVerb(verb, "bdoUxXv", "integer")
	switch verb {
	case 'b':
		return 2, "01"
	case 'o':
		return 8, "01234567"
	case 'x', 'X', 'U':
		return 16, hexDigits
	}
	return 10, decDigits
}

func (s *ss) scanNumber(digits string, haveDigits bool) string {
	if !haveDigits {
		s.notEOF()
		if !s.accept(digits) {
			s.failf("expected integer")
		}
	}
	for s.accept(digits) {
	}
	return string(s.buf)
}

func (s *ss) scanRune(bits int) int64 {
	s.notEOF()
	r := s.getRune()
	n := uint(bits)
	if x := (int64(r) << (64 - n)) >> (64 - n); x != int64(r) {
		s.failf("overflow on character value " + string(r))
	}
	return int64(r)
}

func (s *ss) scanBasePrefix() (int, string, bool) {
	if !s.peek("0") {
		return 0, decDigits + "_", false
	}
	s.accept("0")
	switch {
	case s.peek("bB"):
		s.consume("bB", true)
		return 0, "01_", true
	case s.peek("oO"):
		s.consume("oO", true)
		return 0, "01234567_", true
	case s.peek("xX"):
		s.consume("xX", true)
		return 0, hexDigits + "_", true
	}
	return 0, "01234567_", true
}

func (s *ss) numberToken(verb rune, signed bool) (string, int) {
	s.SkipSpace()
	s.notEOF()
	base, digits := s.getBase(verb)
	have := false
	if verb == 'U' {
		if !s.consume("U", false) || !s.consume("+", false) {
			s.failf("bad unicode format ")
		}
	} else {
		if signed {
			s.accept("+-")
		}
		if verb == 'v' {
			base, digits, have = s.scanBasePrefix()
		}
	}
	return s.scanNumber(digits, have), base
}

func (s *ss) scanInt(verb rune, bits int) int64 {
	if verb == 'c' {
		return s.scanRune(bits)
	}
	tok, base := s.numberToken(verb, true)
	i, err := strconv.ParseInt(tok, base, 64)
	if err != nil {
		s.fail(err)
	}
	n := uint(bits)
	if x := (i << (64 - n)) >> (64 - n); x != i {
		s.failf("integer overflow on token " + tok)
	}
	return i
}

func (s *ss) scanUint(verb rune, bits int) uint64 {
	if verb == 'c' {
		return uint64(s.scanRune(bits))
	}
	tok, base := s.numberToken(verb, false)
	i, err := strconv.ParseUint(tok, base, 64)
	if err != nil {
		s.fail(err)
	}
	n := uint(bits)
	if x := (i << (64 - n)) >> (64 - n); x != i {
		s.failf("unsigned integer overflow on token " + tok)
	}
	return i
}

func (s *ss) floatToken() string {
	s.buf = s.buf[:0]
	if s.accept("nN") && s.accept("aA") && s.accept("nN") {
		return string(s.buf)
	}
	s.accept("+-")
	if s.accept("iI") && s.accept("nN") && s.accept("fF") {
		return string(s.buf)
	}
	digits, exp := decDigits+"_", "eEpP"
	if s.accept("0") && s.accept("xX") {
		digits, exp = hexDigits+"_", "pP"
	}
	for s.accept(digits) {
	}
	if s.accept(".") {
		for s.accept(digits) {
		}
	}
	if s.accept(exp) {
		s.accept("+-")
		for s.accept(decDigits + "_") {
		}
	}
	return string(s.buf)
}

func (s *ss) convertFloat(str string, n int) float64 {
	// A decimal mantissa with a binary exponent (1.2p4) is evaluated here.
	if p := indexByteStr(str, 'p'); p >= 0 && indexByteStr(str, 'x') < 0 && indexByteStr(str, 'X') < 0 {
		f, err := strconv.ParseFloat(str[:p], n)
		if err != nil {
			if e, ok := err.(*strconv.NumError); ok {
				e.Num = str
			}
			s.fail(err)
		}
		m, err := strconv.Atoi(str[p+1:])
		if err != nil {
			if e, ok := err.(*strconv.NumError); ok {
				e.Num = str
			}
			s.fail(err)
		}
		return math.Ldexp(f, m)
	}
	f, err := strconv.ParseFloat(str, n)
	if err != nil {
		s.fail(err)
	}
	return f
}

func indexByteStr(s string, c byte) int {
	for i := 0; i < len(s); i++ {
		if s[i] == c {
			return i
		}
	}
	return -1
}

func (s *ss) scanComplex(verb rune, n int) complex128 {
	s.okVerb(verb, floatVrbs, "complex")
	s.SkipSpace()
	s.notEOF()
	bad := errors.New("syntax error scanning complex number")
	parens := s.accept("(")
	re := s.floatToken()
	s.buf = s.buf[:0]
	if !s.accept("+-") {
		s.fail(bad)
	}
	sign := string(s.buf)
	im := s.floatToken()
	if !s.accept("i") {
		s.fail(bad)
	}
	if parens && !s.accept(")") {
		s.fail(bad)
	}
	return complex(s.convertFloat(re, n/2), s.convertFloat(sign+im, n/2))
}

func (s *ss) convertString(verb rune) string {
	s.okVerb(verb, "svqxX", "string")
	s.SkipSpace()
	s.notEOF()
	switch verb {
	case 'q':
		return s.quotedString()
	case 'x', 'X':
		return s.hexString()
	}
	return string(s.token(true, notSpace))
}

func (s *ss) quotedString() string {
	s.notEOF()
	switch q := s.getRune(); q {
	case '`':
		for {
			r := s.mustReadRune()
			if r == q {
				break
			}
			s.buf = utf8.AppendRune(s.buf, r)
		}
		return string(s.buf)
	case '"':
		s.buf = append(s.buf, '"')
		for {
			r := s.mustReadRune()
			s.buf = utf8.AppendRune(s.buf, r)
			if r == '\\' {
				s.buf = utf8.AppendRune(s.buf, s.mustReadRune())
			} else if r == '"' {
				break
			}
		}
		res, err := strconv.Unquote(string(s.buf))
		if err != nil {
			s.fail(err)
		}
		return res
	}
	s.failf("expected quoted string")
	return ""
}

func hexVal(r rune) (int, bool) {
	switch {
	case r >= '0' && r <= '9':
		return int(r - '0'), true
	case r >= 'a' && r <= 'f':
		return int(r-'a') + 10, true
	case r >= 'A' && r <= 'F':
		return int(r-'A') + 10, true
	}
	return -1, false
}

func (s *ss) hexString() string {
	s.notEOF()
	for {
		r := s.getRune()
		if r == scanEOF {
			break
		}
		hi, ok := hexVal(r)
		if !ok {
			s.UnreadRune()
			break
		}
		lo, ok := hexVal(s.mustReadRune())
		if !ok {
			s.failf("illegal hex digit")
		}
		s.buf = append(s.buf, byte(hi<<4|lo))
	}
	if len(s.buf) == 0 {
		s.failf("no hex data for %x string")
	}
	return string(s.buf)
}

func (s *ss) scanFloatInto(verb rune, bits int, typ string) float64 {
	s.okVerb(verb, floatVrbs, typ)
	s.SkipSpace()
	s.notEOF()
	return s.convertFloat(s.floatToken(), bits)
}

func (s *ss) scanOne(verb rune, arg interface{}) {
	s.buf = s.buf[:0]
	if v, ok := arg.(Scanner); ok {
		if err := v.Scan(s, verb); err != nil {
			if err == io.EOF {
				err = io.ErrUnexpectedEOF
			}
			s.fail(err)
		}
		return
	}
	switch v := arg.(type) {
	case *bool:
		*v = s.scanBool(verb)
	case *complex64:
		*v = complex64(s.scanComplex(verb, 64))
	case *complex128:
		*v = s.scanComplex(verb, 128)
	case *int:
		*v = int(s.scanInt(verb, 64))
	case *int8:
		*v = int8(s.scanInt(verb, 8))
	case *int16:
		*v = int16(s.scanInt(verb, 16))
	case *int32:
		*v = int32(s.scanInt(verb, 32))
	case *int64:
		*v = s.scanInt(verb, 64)
	case *uint:
		*v = uint(s.scanUint(verb, 64))
	case *uint8:
		*v = uint8(s.scanUint(verb, 8))
	case *uint16:
		*v = uint16(s.scanUint(verb, 16))
	case *uint32:
		*v = uint32(s.scanUint(verb, 32))
	case *uint64:
		*v = s.scanUint(verb, 64)
	case *uintptr:
		*v = uintptr(s.scanUint(verb, 64))
	case *float32:
		*v = float32(s.scanFloatInto(verb, 32, "float32"))
	case *float64:
		*v = s.scanFloatInto(verb, 64, "float64")
	case *string:
		*v = s.convertString(verb)
	case *[]byte:
		*v = []byte(s.convertString(verb))
	default:
		t := Sprintf("%T", arg)
		if len(t) == 0 || t[0] != '*' {
			s.failf("type not a pointer: " + t)
		}
		s.failf("can't scan type: " + t)
	}
}

func scanRecover(errp *error) {
	if e := recover(); e != nil {
		if se, ok := e.(scanError); ok {
			*errp = se.err
		} else if err, ok := e.(error); ok && err == io.EOF {
			*errp = err
		} else {
			panic(e)
		}
	}
}

func (s *ss) doScan(a []interface{}) (n int, err error) {
	defer scanRecover(&err)
	for _, arg := range a {
		s.scanOne('v', arg)
		n++
	}
	if s.nlIsEnd {
		for {
			r := s.getRune()
			if r == '\n' || r == scanEOF {
				break
			}
			if !isSpace(r) {
				s.failf("expected newline")
			}
		}
	}
	return
}

// advance matches literal text and spacing of format against the input; it returns the bytes of
// format consumed, 0 at a verb or end of input, -1 on a mismatch.
func (s *ss) advance(format string) (i int) {
	for i < len(format) {
		fc, w := utf8.DecodeRuneInString(format[i:])
		if isSpace(fc) {
			newlines := 0
			trailing := false
			for isSpace(fc) && i < len(format) {
				if fc == '\n' {
					newlines++
					trailing = false
				} else {
					trailing = true
				}
				i += w
				fc, w = utf8.DecodeRuneInString(format[i:])
			}
			for j := 0; j < newlines; j++ {
				c := s.getRune()
				for isSpace(c) && c != '\n' {
					c = s.getRune()
				}
				if c != '\n' && c != scanEOF {
					s.failf("newline in format does not match input")
				}
			}
			if trailing {
				c := s.getRune()
				if newlines == 0 {
					if !isSpace(c) && c != scanEOF {
						s.failf("expected space in input to match format")
					}
					if c == '\n' {
						s.failf("newline in input does not match format")
					}
				}
				for isSpace(c) && c != '\n' {
					c = s.getRune()
				}
				if c != scanEOF {
					s.UnreadRune()
				}
			}
			continue
		}
		if fc == '%' {
			if i+w == len(format) {
				s.failf("missing verb: % at end of format string")
			}
			if next, _ := utf8.DecodeRuneInString(format[i+w:]); next != '%' {
				return
			}
			i += w
		}
		c := s.mustReadRune()
		if fc != c {
			s.UnreadRune()
			return -1
		}
		i += w
	}
	return
}

func (s *ss) doScanf(format string, a []interface{}) (n int, err error) {
	defer scanRecover(&err)
	end := len(format) - 1
	for i := 0; i <= end; {
		w := s.advance(format[i:])
		if w > 0 {
			i += w
			continue
		}
		if format[i] != '%' {
			if w < 0 {
				s.failf("input does not match format")
			}
			break
		}
		i++
		wid, present := 0, false
		for i < end && format[i] >= '0' && format[i] <= '9' {
			wid = wid*10 + int(format[i]-'0')
			present = true
			i++
		}
		s.maxWid = scanHuge
		if present {
			s.maxWid = wid
		}
		c, cw := utf8.DecodeRuneInString(format[i:])
		i += cw
		if c != 'c' {
			s.SkipSpace()
		}
		if c == '%' {
			s.SkipSpace()
			s.notEOF()
			if !s.accept("%") {
				s.failf("missing literal %")
			}
			continue
		}
		s.argLimit = s.limit
		if f := s.count + s.maxWid; f < s.argLimit {
			s.argLimit = f
		}
		if n >= len(a) {
			s.failf("too few operands for format '%" + format[i-cw:] + "'")
		}
		s.scanOne(c, a[n])
		n++
		s.argLimit = s.limit
	}
	if n < len(a) {
		s.failf("too many operands")
	}
	return
}

func Fscan(r io.Reader, a ...interface{}) (n int, err error) {
	return newScanState(r, true, false).doScan(a)
}

func Fscanln(r io.Reader, a ...interface{}) (n int, err error) {
	return newScanState(r, false, true).doScan(a)
}

func Fscanf(r io.Reader, format string, a ...interface{}) (n int, err error) {
	return newScanState(r, false, false).doScanf(format, a)
}

func Sscan(str string, a ...interface{}) (n int, err error) {
	return Fscan(&stringReader{str}, a...)
}

func Sscanln(str string, a ...interface{}) (n int, err error) {
	return Fscanln(&stringReader{str}, a...)
}

func Sscanf(str string, format string, a ...interface{}) (n int, err error) {
	return Fscanf(&stringReader{str}, format, a...)
}

func Scan(a ...interface{}) (n int, err error)  { return Fscan(os.Stdin, a...) }
func Scanln(a ...interface{}) (n int, err error) { return Fscanln(os.Stdin, a...) }

func Scanf(format string, a ...interface{}) (n int, err error) {
	return Fscanf(os.Stdin, format, a...)
}
