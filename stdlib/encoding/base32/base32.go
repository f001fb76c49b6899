// Package base32: base32 encodings (standard and extended-hex alphabets, padded or not).
package base32

import (
	"io"
	"strconv"
)

type Encoding struct {
	alphabet [32]byte
	values   [256]byte
	pad      rune
}

const (
	StdPadding rune = '='
	NoPadding  rune = -1
)

func NewEncoding(encoder string) *Encoding {
	if len(encoder) != 32 {
		panic("encoding alphabet is not 32-bytes long")
	}
	e := &Encoding{pad: StdPadding}
	copy(e.alphabet[:], encoder)
	for i := range e.values {
		e.values[i] = 0xFF
	}
	for i := 0; i < 32; i++ {
		e.values[encoder[i]] = byte(i)
	}
	return e
}

var StdEncoding = NewEncoding("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567")
var HexEncoding = NewEncoding("0123456789ABCDEFGHIJKLMNOPQRSTUV")

func (enc Encoding) WithPadding(padding rune) *Encoding {
	if padding == '\r' || padding == '\n' || padding > 0xff {
		panic("invalid padding")
	}
	for _, c := range enc.alphabet {
		if rune(c) == padding {
			panic("padding contained in alphabet")
		}
	}
	enc.pad = padding
	return &enc
}

// symbols per partial group of n (1..5) bytes
var groupSymbols = [6]int{0, 2, 4, 5, 7, 8}

func (enc *Encoding) Encode(dst, src []byte) {
	for len(src) > 0 {
		n := len(src)
		if n > 5 {
			n = 5
		}
		var v uint64
		for i := 0; i < 5; i++ {
			v <<= 8
			if i < n {
				v |= uint64(src[i])
			}
		}
		k := groupSymbols[n]
		for i := 0; i < k; i++ {
			dst[i] = enc.alphabet[(v>>(35-5*uint(i)))&31]
		}
		if k < 8 && enc.pad != NoPadding {
			for i := k; i < 8; i++ {
				dst[i] = byte(enc.pad)
			}
			k = 8
		}
		src = src[n:]
		dst = dst[k:]
	}
}

func (enc *Encoding) EncodeToString(src []byte) string {
	buf := make([]byte, enc.EncodedLen(len(src)))
	enc.Encode(buf, src)
	return string(buf)
}

func (enc *Encoding) EncodedLen(n int) int {
	if enc.pad == NoPadding {
		return (n*8 + 4) / 5
	}
	return (n + 4) / 5 * 8
}

func (enc *Encoding) DecodedLen(n int) int {
	if enc.pad == NoPadding {
		return n * 5 / 8
	}
	return n / 8 * 5
}

type CorruptInputError int64

func (e CorruptInputError) Error() string {
	return "illegal base32 data at input byte " + strconv.FormatInt(int64(e), 10)
}

// decode decodes whole groups of src (newlines already removed); end reports a final group.
func (enc *Encoding) decode(dst, src []byte) (n int, end bool, err error) {
	total := len(src)
	pos := 0
	for pos < total && !end {
		var sym [8]byte
		count := 8
		for j := 0; j < 8; {
			if pos == total {
				if enc.pad != NoPadding {
					return n, false, CorruptInputError(total - j)
				}
				count, end = j, true
				break
			}
			c := src[pos]
			pos++
			left := total - pos
			if enc.pad != NoPadding && c == byte(enc.pad) && j >= 2 && left < 8 {
				if left+j < 7 {
					return n, false, CorruptInputError(total)
				}
				for k := 0; k < 7-j && k < left; k++ {
					if src[pos+k] != byte(enc.pad) {
						return n, false, CorruptInputError(pos + k - 1)
					}
				}
				count, end = j, true
				if j == 1 || j == 3 || j == 6 {
					return n, false, CorruptInputError(pos - 1)
				}
				break
			}
			sym[j] = enc.values[c]
			if sym[j] == 0xFF {
				return n, false, CorruptInputError(pos - 1)
			}
			j++
		}
		var v uint64
		for _, s := range sym {
			v = v<<5 | uint64(s)
		}
		out := 0
		switch count {
		case 8:
			out = 5
		case 7:
			out = 4
		case 5:
			out = 3
		case 4:
			out = 2
		case 2:
			out = 1
		}
		for i := 0; i < out; i++ {
			dst[n+i] = byte(v >> (32 - 8*uint(i)))
		}
		n += out
	}
	return n, end, nil
}

func stripNewlines(dst, src []byte) int {
	k := 0
	for _, b := range src {
		if b != '\r' && b != '\n' {
			dst[k] = b
			k++
		}
	}
	return k
}

func (enc *Encoding) Decode(dst, src []byte) (n int, err error) {
	buf := make([]byte, len(src))
	l := stripNewlines(buf, src)
	n, _, err = enc.decode(dst, buf[:l])
	return
}

func (enc *Encoding) DecodeString(s string) ([]byte, error) {
	buf := []byte(s)
	l := stripNewlines(buf, buf)
	n, _, err := enc.decode(buf, buf[:l])
	return buf[:n], err
}

type encoder struct {
	enc  *Encoding
	w    io.Writer
	err  error
	part []byte
}

func NewEncoder(enc *Encoding, w io.Writer) io.WriteCloser {
	return &encoder{enc: enc, w: w}
}

func (e *encoder) Write(p []byte) (n int, err error) {
	if e.err != nil {
		return 0, e.err
	}
	if len(e.part) > 0 {
		k := 5 - len(e.part)
		if k > len(p) {
			k = len(p)
		}
		e.part = append(e.part, p[:k]...)
		n, p = k, p[k:]
		if len(e.part) < 5 {
			return n, nil
		}
		if e.err = e.flush(e.part); e.err != nil {
			return n, e.err
		}
		e.part = e.part[:0]
	}
	for len(p) >= 5 {
		k := len(p) - len(p)%5
		if k > 640 {
			k = 640
		}
		if e.err = e.flush(p[:k]); e.err != nil {
			return n, e.err
		}
		n, p = n+k, p[k:]
	}
	e.part = append(e.part[:0], p...)
	return n + len(p), nil
}

func (e *encoder) flush(b []byte) error {
	out := make([]byte, e.enc.EncodedLen(len(b)))
	e.enc.Encode(out, b)
	_, err := e.w.Write(out)
	return err
}

func (e *encoder) Close() error {
	if e.err == nil && len(e.part) > 0 {
		e.err = e.flush(e.part)
		e.part = e.part[:0]
	}
	return e.err
}

type decoder struct {
	enc  *Encoding
	r    io.Reader
	err  error
	end  bool
	in   []byte // undecoded input, newlines removed
	out  []byte // decoded bytes not yet returned
	rbuf [1024]byte
}

func NewDecoder(enc *Encoding, r io.Reader) io.Reader {
	return &decoder{enc: enc, r: r}
}

// fill reads until at least min symbols are buffered or the reader fails.
func (d *decoder) fill(min int) {
	for len(d.in) < min && d.err == nil {
		k, err := d.r.Read(d.rbuf[:])
		k = stripNewlines(d.rbuf[:k], d.rbuf[:k])
		if k > 0 && d.end {
			d.err = CorruptInputError(0)
			return
		}
		d.in = append(d.in, d.rbuf[:k]...)
		d.err = err
	}
}

func (d *decoder) Read(p []byte) (int, error) {
	for len(d.out) == 0 {
		if d.err != nil {
			if d.err == io.EOF && len(d.in) > 0 {
				if d.enc.pad != NoPadding {
					d.in = d.in[:0]
					return 0, io.ErrUnexpectedEOF
				}
			} else {
				return 0, d.err
			}
		}
		start := len(d.in)
		d.fill(8)
		if d.err == io.EOF && len(d.in) == 0 && start == 0 {
			return 0, io.EOF
		}
		if d.err == CorruptInputError(0) {
			return 0, d.err
		}
		take := len(d.in) / 8 * 8
		if d.enc.pad == NoPadding && d.err != nil {
			take = len(d.in)
		}
		if take == 0 {
			if d.err == io.EOF {
				d.in = d.in[:0]
				return 0, io.ErrUnexpectedEOF
			}
			if d.err != nil {
				return 0, d.err
			}
			continue
		}
		buf := make([]byte, take/8*5+5)
		n, end, err := d.enc.decode(buf, d.in[:take])
		d.out = buf[:n]
		d.in = append(d.in[:0], d.in[take:]...)
		d.end = d.end || end
		if err != nil {
			d.err = err
			if n == 0 {
				return 0, err
			}
		}
	}
	n := copy(p, d.out)
	d.out = d.out[n:]
	if len(d.out) == 0 && d.err != nil && d.err != io.EOF {
		return n, d.err
	}
	return n, nil
}
