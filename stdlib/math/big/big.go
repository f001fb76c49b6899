// Package big: arbitrary-precision integers (Int), rationals (Rat) and binary floating-point
// numbers (Float). The arithmetic runs in natives over GMP on the values' own limbs.
package big

import (
	"bytes"
	"errors"
	"fmt"
	"io"
	"math"
	"math/bits"
	"math/rand"
	"strconv"
	"strings"
)

// A Word is a single digit of a multi-precision unsigned integer.
type Word uint

// nat is an unsigned integer: little-endian words without leading zero words.
type nat []Word

// MaxBase is the largest number base accepted for string conversions.
const MaxBase = 10 + ('z' - 'a' + 1) + ('Z' - 'A' + 1)

const maxBaseSmall = 10 + ('z' - 'a' + 1)

// Natives over GMP. Each reads all its operands before it writes its results.
func intAdd(z, x, y *Int)
func intSub(z, x, y *Int)
func intMul(z, x, y *Int)
func intQuo(z, x, y *Int)
func intRem(z, x, y *Int)
func intAnd(z, x, y *Int)
func intOr(z, x, y *Int)
func intXor(z, x, y *Int)
func intAndNot(z, x, y *Int)
func intQuoRem(z, r, x, y *Int)
func intCmp(x, y *Int) int32
func intCmpAbs(x, y *Int) int32
func intLsh(z, x *Int, n uint)
func intRsh(z, x *Int, n uint)
func intNot(z, x *Int)
func intSetBit(z, x *Int, i int, b uint)
func intBit(x *Int, i int) uint
func intSqrt(z, x *Int)
func natExp(x, y, m nat) nat
func intGCD(z, x, y, a, b *Int)
func intProbablyPrime(x *Int, n int) bool
func intJacobi(x, y *Int) int32
func natMulRange(a, b uint64) nat
func natSetBytes(buf []byte) nat
func natFillBytes(x nat, buf []byte) bool
func natText(x nat, neg bool, base int) string
func natDigits(digits []byte, base int) nat
func ratNorm(z *Rat)
func quoToFloat(a, b nat, neg bool, f32 bool) (float64, bool)

var intOne = &Int{false, nat{1}}

// ---- Int ----

// An Int represents a signed multi-precision integer. The zero value is 0.
type Int struct {
	neg bool // sign
	abs nat  // absolute value
}

// Sign returns -1, 0 or +1 as x is negative, zero or positive.
func (x *Int) Sign() int {
	if len(x.abs) == 0 {
		return 0
	}
	if x.neg {
		return -1
	}
	return 1
}

func (z *Int) setAbs(neg bool, u uint64) *Int {
	z.abs = z.abs[:0]
	if u != 0 {
		z.abs = append(z.abs, Word(u))
	}
	z.neg = neg && u != 0
	return z
}

func (z *Int) SetInt64(x int64) *Int {
	if x < 0 {
		return z.setAbs(true, uint64(-x))
	}
	return z.setAbs(false, uint64(x))
}

func (z *Int) SetUint64(x uint64) *Int { return z.setAbs(false, x) }

// NewInt allocates and returns a new Int set to x.
func NewInt(x int64) *Int { return new(Int).SetInt64(x) }

func (z *Int) Set(x *Int) *Int {
	if z != x {
		z.abs = append(z.abs[:0], x.abs...)
		z.neg = x.neg
	}
	return z
}

// Bits returns x's absolute value as a little-endian Word slice, sharing x's storage.
func (x *Int) Bits() []Word { return x.abs }

// SetBits sets z to the value of abs, interpreted as a little-endian Word slice.
func (z *Int) SetBits(abs []Word) *Int {
	n := len(abs)
	for n > 0 && abs[n-1] == 0 {
		n--
	}
	z.abs = nat(abs[:n])
	z.neg = false
	return z
}

func (z *Int) Abs(x *Int) *Int {
	z.Set(x)
	z.neg = false
	return z
}

func (z *Int) Neg(x *Int) *Int {
	z.Set(x)
	z.neg = len(z.abs) > 0 && !z.neg
	return z
}

func (z *Int) Add(x, y *Int) *Int { intAdd(z, x, y); return z }
func (z *Int) Sub(x, y *Int) *Int { intSub(z, x, y); return z }
func (z *Int) Mul(x, y *Int) *Int { intMul(z, x, y); return z }

// MulRange sets z to the product of the integers in [a, b]; 1 for an empty range.
func (z *Int) MulRange(a, b int64) *Int {
	switch {
	case a > b:
		return z.SetInt64(1)
	case a <= 0 && b >= 0:
		return z.SetInt64(0)
	}
	neg := false
	if a < 0 {
		neg = (b-a)&1 == 0
		a, b = -b, -a
	}
	z.abs = natMulRange(uint64(a), uint64(b))
	z.neg = neg
	return z
}

// Binomial sets z to the binomial coefficient of (n, k).
func (z *Int) Binomial(n, k int64) *Int {
	if n/2 < k && k <= n {
		k = n - k
	}
	var a, b Int
	a.MulRange(n-k+1, n)
	b.MulRange(1, k)
	return z.Quo(&a, &b)
}

func divCheck(y *Int) {
	if len(y.abs) == 0 {
		panic("division by zero")
	}
}

// Quo sets z to x/y truncated toward zero.
func (z *Int) Quo(x, y *Int) *Int {
	divCheck(y)
	intQuo(z, x, y)
	return z
}

// Rem sets z to x%y with the sign of x.
func (z *Int) Rem(x, y *Int) *Int {
	divCheck(y)
	intRem(z, x, y)
	return z
}

// QuoRem sets z to x/y and r to x%y (truncated division) and returns (z, r).
func (z *Int) QuoRem(x, y, r *Int) (*Int, *Int) {
	divCheck(y)
	intQuoRem(z, r, x, y)
	return z, r
}

// Div sets z to the Euclidean quotient x div y.
func (z *Int) Div(x, y *Int) *Int {
	divCheck(y)
	yneg := y.neg
	var r Int
	intQuoRem(z, &r, x, y)
	if r.neg {
		if yneg {
			z.Add(z, intOne)
		} else {
			z.Sub(z, intOne)
		}
	}
	return z
}

// Mod sets z to the Euclidean modulus x mod y, 0 <= z < |y|.
func (z *Int) Mod(x, y *Int) *Int {
	divCheck(y)
	y0 := y
	if z == y {
		y0 = new(Int).Set(y)
	}
	var q Int
	intQuoRem(&q, z, x, y)
	if z.neg {
		if y0.neg {
			z.Sub(z, y0)
		} else {
			z.Add(z, y0)
		}
	}
	return z
}

// DivMod sets z to x div y and m to x mod y (Euclidean) and returns (z, m).
func (z *Int) DivMod(x, y, m *Int) (*Int, *Int) {
	divCheck(y)
	y0 := y
	if z == y || m == y {
		y0 = new(Int).Set(y)
	}
	intQuoRem(z, m, x, y)
	if m.neg {
		if y0.neg {
			z.Add(z, intOne)
			m.Sub(m, y0)
		} else {
			z.Sub(z, intOne)
			m.Add(m, y0)
		}
	}
	return z, m
}

// Cmp returns -1, 0 or +1 as x is less than, equal to or greater than y.
func (x *Int) Cmp(y *Int) int { return int(intCmp(x, y)) }

// CmpAbs compares the absolute values of x and y.
func (x *Int) CmpAbs(y *Int) int { return int(intCmpAbs(x, y)) }

func low64(x nat) uint64 {
	if len(x) == 0 {
		return 0
	}
	return uint64(x[0])
}

// Int64 returns the int64 representation of x; undefined if it does not fit.
func (x *Int) Int64() int64 {
	v := int64(low64(x.abs))
	if x.neg {
		v = -v
	}
	return v
}

// Uint64 returns the uint64 representation of x; undefined if it does not fit.
func (x *Int) Uint64() uint64 { return low64(x.abs) }

func (x *Int) IsInt64() bool {
	if len(x.abs) <= 1 {
		w := int64(low64(x.abs))
		return w >= 0 || x.neg && w == -w
	}
	return false
}

func (x *Int) IsUint64() bool { return !x.neg && len(x.abs) <= 1 }

// SetString sets z to the value of s in the given base and reports success.
func (z *Int) SetString(s string, base int) (*Int, bool) {
	return z.setFromScanner(strings.NewReader(s), base)
}

func (z *Int) setFromScanner(r io.ByteScanner, base int) (*Int, bool) {
	if _, _, err := z.scan(r, base); err != nil {
		return nil, false
	}
	if _, err := r.ReadByte(); err != io.EOF {
		return nil, false
	}
	return z, true
}

// SetBytes sets z to the big-endian unsigned integer in buf.
func (z *Int) SetBytes(buf []byte) *Int {
	z.abs = natSetBytes(buf)
	z.neg = false
	return z
}

// Bytes returns |x| as a big-endian byte slice.
func (x *Int) Bytes() []byte {
	buf := make([]byte, (x.BitLen()+7)/8)
	natFillBytes(x.abs, buf)
	return buf
}

// FillBytes sets buf to |x| as a zero-extended big-endian byte slice; it panics if |x| does
// not fit.
func (x *Int) FillBytes(buf []byte) []byte {
	for i := range buf {
		buf[i] = 0
	}
	if !natFillBytes(x.abs, buf) {
		panic("math/big: buffer too small to fit value")
	}
	return buf
}

// BitLen returns the length of |x| in bits; 0 for 0.
func (x *Int) BitLen() int {
	n := len(x.abs)
	if n == 0 {
		return 0
	}
	return (n-1)*64 + bits.Len(uint(x.abs[n-1]))
}

// TrailingZeroBits returns the number of consecutive least significant zero bits of |x|.
func (x *Int) TrailingZeroBits() uint {
	for i, w := range x.abs {
		if w != 0 {
			return uint(i)*64 + uint(bits.TrailingZeros(uint(w)))
		}
	}
	return 0
}

// Exp sets z = x**y mod |m|; with m nil or 0, z = x**y (1 for y <= 0). For y < 0 and m != 0,
// x**y is (x⁻¹)**|y|; nil when x has no inverse mod m.
func (z *Int) Exp(x, y, m *Int) *Int {
	xabs := x.abs
	if y.neg {
		if m == nil || len(m.abs) == 0 {
			return z.SetInt64(1)
		}
		inv := new(Int).ModInverse(x, m)
		if inv == nil {
			return nil
		}
		xabs = inv.abs
	}
	var mabs nat
	if m != nil {
		mabs = m.abs
	}
	r := natExp(xabs, y.abs, mabs)
	neg := len(r) > 0 && x.neg && len(y.abs) > 0 && y.abs[0]&1 == 1
	if neg && len(mabs) > 0 {
		intSub(z, &Int{abs: mabs}, &Int{abs: r})
		return z
	}
	z.abs = r
	z.neg = neg
	return z
}

// GCD sets z to the greatest common divisor of a and b (z >= 0) and, when x or y is not nil,
// sets them such that z = a*x + b*y.
func (z *Int) GCD(x, y, a, b *Int) *Int {
	if len(a.abs) == 0 || len(b.abs) == 0 {
		lenA, lenB, negA, negB := len(a.abs), len(b.abs), a.neg, b.neg
		if lenA == 0 {
			z.Set(b)
		} else {
			z.Set(a)
		}
		z.neg = false
		if x != nil {
			if lenA == 0 {
				x.SetUint64(0)
			} else {
				x.SetUint64(1)
				x.neg = negA
			}
		}
		if y != nil {
			if lenB == 0 {
				y.SetUint64(0)
			} else {
				y.SetUint64(1)
				y.neg = negB
			}
		}
		return z
	}
	negA := a.neg
	intGCD(z, x, y, a, b)
	if x != nil && negA && len(x.abs) == 0 {
		x.neg = true // Go's cofactor for a < 0 that b divides is a "negative zero"
	}
	return z
}

// Rand sets z to a pseudo-random number in [0, n).
func (z *Int) Rand(rnd *rand.Rand, n *Int) *Int {
	if n.neg || len(n.abs) == 0 {
		z.neg = false
		z.abs = nil
		return z
	}
	limit := n.abs
	top := uint(n.BitLen() % 64)
	if top == 0 {
		top = 64
	}
	mask := Word(1<<top - 1)
	w := make(nat, len(limit))
	for {
		for i := range w {
			w[i] = Word(rnd.Uint32()) | Word(rnd.Uint32())<<32
		}
		w[len(limit)-1] &= mask
		c := Int{abs: w}
		if c.trimmed().CmpAbs(&Int{abs: limit}) < 0 {
			break
		}
	}
	z.neg = false
	z.abs = (&Int{abs: w}).trimmed().abs
	return z
}

func (x *Int) trimmed() *Int {
	n := len(x.abs)
	for n > 0 && x.abs[n-1] == 0 {
		n--
	}
	x.abs = x.abs[:n]
	return x
}

// ModInverse sets z to the inverse of g in the ring ℤ/nℤ; nil when g and n are not relatively
// prime.
func (z *Int) ModInverse(g, n *Int) *Int {
	if n.neg {
		n = new(Int).Neg(n)
	}
	if g.neg {
		g = new(Int).Mod(g, n)
	}
	var d, x Int
	d.GCD(&x, nil, g, n)
	if d.Cmp(intOne) != 0 {
		return nil
	}
	if x.neg {
		z.Add(&x, n)
	} else {
		z.Set(&x)
	}
	return z
}

// Jacobi returns the Jacobi symbol (x/y) for an odd y.
func Jacobi(x, y *Int) int {
	if len(y.abs) == 0 || y.abs[0]&1 == 0 {
		panic(fmt.Sprintf("big: invalid 2nd argument to Int.Jacobi: need odd integer but got %s", y.String()))
	}
	return int(intJacobi(x, y))
}

// ModSqrt sets z to a square root of x mod the odd prime p; nil if x is not a square mod p.
func (z *Int) ModSqrt(x, p *Int) *Int {
	switch Jacobi(x, p) {
	case -1:
		return nil
	case 0:
		return z.SetInt64(0)
	}
	if x.neg || x.Cmp(p) >= 0 {
		x = new(Int).Mod(x, p)
	}
	switch {
	case p.abs[0]%4 == 3:
		// x**((p+1)/4) squared is x**((p+1)/2) = x·x**((p-1)/2) = x.
		e := new(Int).Add(p, intOne)
		e.Rsh(e, 2)
		return z.Exp(x, e, p)
	case p.abs[0]%8 == 5:
		// With a = (2x)**((p-5)/8) and b = 2x·a² (a square root of -1): x·a·(b-1).
		e := new(Int).Rsh(p, 3)
		tx := new(Int).Lsh(x, 1)
		a := new(Int).Exp(tx, e, p)
		b := new(Int).Mul(a, a)
		b.Mod(b, p)
		b.Mul(b, tx)
		b.Mod(b, p)
		b.Sub(b, intOne)
		b.Mul(b, x)
		b.Mod(b, p)
		b.Mul(b, a)
		return z.Mod(b, p)
	}
	return z.modSqrtShanks(x, p)
}

// modSqrtShanks finds the root by Tonelli and Shanks' method.
func (z *Int) modSqrtShanks(x, p *Int) *Int {
	var s Int
	s.Sub(p, intOne)
	e := s.TrailingZeroBits()
	s.Rsh(&s, e) // p-1 = s·2**e, s odd

	var n Int // a non-square
	n.SetInt64(2)
	for Jacobi(&n, p) != -1 {
		n.Add(&n, intOne)
	}
	var y, b, g, t Int
	y.Add(&s, intOne)
	y.Rsh(&y, 1)
	y.Exp(x, &y, p)
	b.Exp(x, &s, p)
	g.Exp(&n, &s, p)
	r := e
	for {
		var m uint // the order of b is 2**m
		t.Set(&b)
		for t.Cmp(intOne) != 0 {
			t.Mul(&t, &t).Mod(&t, p)
			m++
		}
		if m == 0 {
			return z.Set(&y)
		}
		t.SetInt64(0).SetBit(&t, int(r-m-1), 1).Exp(&g, &t, p)
		g.Mul(&t, &t).Mod(&g, p)
		y.Mul(&y, &t).Mod(&y, p)
		b.Mul(&b, &g).Mod(&b, p)
		r = m
	}
}

func (z *Int) Lsh(x *Int, n uint) *Int { intLsh(z, x, n); return z }

// Rsh sets z = x >> n, rounding toward negative infinity as Go's integer shift does.
func (z *Int) Rsh(x *Int, n uint) *Int { intRsh(z, x, n); return z }

// Bit returns (x>>i)&1 in two's complement; i must be >= 0.
func (x *Int) Bit(i int) uint {
	if i == 0 {
		if len(x.abs) > 0 {
			return uint(x.abs[0] & 1)
		}
		return 0
	}
	if i < 0 {
		panic("negative bit index")
	}
	return intBit(x, i)
}

// SetBit sets z to x with its i'th bit set to b (0 or 1), in two's complement.
func (z *Int) SetBit(x *Int, i int, b uint) *Int {
	if i < 0 {
		panic("negative bit index")
	}
	if b > 1 {
		panic("set bit is not 0 or 1")
	}
	intSetBit(z, x, i, b)
	return z
}

func (z *Int) And(x, y *Int) *Int    { intAnd(z, x, y); return z }
func (z *Int) AndNot(x, y *Int) *Int { intAndNot(z, x, y); return z }
func (z *Int) Or(x, y *Int) *Int     { intOr(z, x, y); return z }
func (z *Int) Xor(x, y *Int) *Int    { intXor(z, x, y); return z }
func (z *Int) Not(x *Int) *Int       { intNot(z, x); return z }

// Sqrt sets z to ⌊√x⌋; it panics for negative x.
func (z *Int) Sqrt(x *Int) *Int {
	if x.neg {
		panic("square root of negative number")
	}
	intSqrt(z, x)
	return z
}

// ProbablyPrime reports whether x is probably prime, after n Miller-Rabin rounds and a
// Baillie-PSW test; it is exact for x < 2⁶⁴.
func (x *Int) ProbablyPrime(n int) bool {
	if n < 0 {
		panic("negative n for ProbablyPrime")
	}
	if x.neg || len(x.abs) == 0 {
		return false
	}
	return intProbablyPrime(x, n)
}

// ---- Int text ----

func (x nat) itoa(neg bool, base int) string {
	if base < 2 || base > MaxBase {
		panic("invalid base")
	}
	if neg && len(x) == 0 {
		return "-0"
	}
	return natText(x, neg, base)
}

// Text returns x in the given base (2 to MaxBase), lower-case letters first.
func (x *Int) Text(base int) string {
	if x == nil {
		return "<nil>"
	}
	return x.abs.itoa(x.neg, base)
}

func (x *Int) Append(buf []byte, base int) []byte {
	if x == nil {
		return append(buf, "<nil>"...)
	}
	return append(buf, x.abs.itoa(x.neg, base)...)
}

func (x *Int) String() string { return x.Text(10) }

func writeMultiple(s fmt.State, text string, count int) {
	if len(text) > 0 {
		b := []byte(text)
		for ; count > 0; count-- {
			s.Write(b)
		}
	}
}

// Format implements fmt.Formatter: verbs b, o, O, d, x, X, s and v with width, precision
// (minimum digits) and the flags + - # 0 and space.
func (x *Int) Format(s fmt.State, ch rune) {
	var base int
	switch ch {
	case 'b':
		base = 2
	case 'o', 'O':
		base = 8
	case 'd', 's', 'v':
		base = 10
	case 'x', 'X':
		base = 16
	default:
		fmt.Fprintf(s, "%%!%c(big.Int=%s)", ch, x.String())
		return
	}
	if x == nil {
		fmt.Fprint(s, "<nil>")
		return
	}
	sign := ""
	switch {
	case x.neg:
		sign = "-"
	case s.Flag('+'):
		sign = "+"
	case s.Flag(' '):
		sign = " "
	}
	prefix := ""
	if s.Flag('#') {
		switch ch {
		case 'b':
			prefix = "0b"
		case 'o':
			prefix = "0"
		case 'x':
			prefix = "0x"
		case 'X':
			prefix = "0X"
		}
	}
	if ch == 'O' {
		prefix = "0o"
	}
	digits := x.abs.itoa(false, base)
	if ch == 'X' {
		digits = strings.ToUpper(digits)
	}
	var left, zeros, right int
	precision, precisionSet := s.Precision()
	if precisionSet {
		switch {
		case len(digits) < precision:
			zeros = precision - len(digits)
		case digits == "0" && precision == 0:
			return
		}
	}
	length := len(sign) + len(prefix) + zeros + len(digits)
	if width, widthSet := s.Width(); widthSet && length < width {
		switch d := width - length; {
		case s.Flag('-'):
			right = d
		case s.Flag('0') && !precisionSet:
			zeros = d
		default:
			left = d
		}
	}
	writeMultiple(s, " ", left)
	writeMultiple(s, sign, 1)
	writeMultiple(s, prefix, 1)
	writeMultiple(s, "0", zeros)
	s.Write([]byte(digits))
	writeMultiple(s, " ", right)
}

// ---- scanning ----

var (
	errNoDigits = errors.New("number has no digits")
	errInvalSep = errors.New("'_' must separate successive digits")
)

// scanDigits reads an unsigned number in the given base (0: by its prefix 0b, 0o, 0x or 0, with
// '_' separators) and returns its digit values, the base used and the digit count; with fracOk a
// '.' may appear once and count is then minus the number of digits after it.
func scanDigits(r io.ByteScanner, base int, fracOk bool) (digits []byte, b, count int, err error) {
	baseOk := base == 0 ||
		!fracOk && 2 <= base && base <= MaxBase ||
		fracOk && (base == 2 || base == 8 || base == 10 || base == 16)
	if !baseOk {
		panic(fmt.Sprintf("invalid number base %d", base))
	}
	prev := '.' // '.' at the start or after a point, '0' after a digit or prefix, '_' after one
	invalSep := false
	ch, err := r.ReadByte()
	b, prefix := base, 0
	if base == 0 {
		b = 10
		if err == nil && ch == '0' {
			prev = '0'
			count = 1
			ch, err = r.ReadByte()
			if err == nil {
				switch ch {
				case 'b', 'B':
					b, prefix = 2, 'b'
				case 'o', 'O':
					b, prefix = 8, 'o'
				case 'x', 'X':
					b, prefix = 16, 'x'
				default:
					if !fracOk {
						b, prefix = 8, '0'
					}
				}
				if prefix != 0 {
					count = 0
					if prefix != '0' {
						ch, err = r.ReadByte()
					}
				}
			}
		}
	}
	point := -1
	for err == nil {
		if ch == '.' && fracOk {
			fracOk = false
			if prev == '_' {
				invalSep = true
			}
			prev = '.'
			point = count
		} else if ch == '_' && base == 0 {
			if prev != '0' {
				invalSep = true
			}
			prev = '_'
		} else {
			d := int(MaxBase) + 1
			switch {
			case '0' <= ch && ch <= '9':
				d = int(ch - '0')
			case 'a' <= ch && ch <= 'z':
				d = int(ch-'a') + 10
			case 'A' <= ch && ch <= 'Z':
				if b <= maxBaseSmall {
					d = int(ch-'A') + 10
				} else {
					d = int(ch-'A') + maxBaseSmall
				}
			}
			if d >= b {
				r.UnreadByte()
				break
			}
			prev = '0'
			count++
			if d != 0 || len(digits) > 0 {
				digits = append(digits, byte(d))
			}
		}
		ch, err = r.ReadByte()
	}
	if err == io.EOF {
		err = nil
	}
	if err == nil && (invalSep || prev == '_') {
		err = errInvalSep
	}
	if count == 0 {
		if prefix == '0' {
			return nil, 10, 1, err
		}
		err = errNoDigits
	}
	if point >= 0 {
		count = point - count
	}
	return
}

func scanSign(r io.ByteScanner) (neg bool, err error) {
	var ch byte
	if ch, err = r.ReadByte(); err != nil {
		return false, err
	}
	switch ch {
	case '-':
		neg = true
	case '+':
	default:
		r.UnreadByte()
	}
	return
}

func (z *Int) scan(r io.ByteScanner, base int) (*Int, int, error) {
	neg, err := scanSign(r)
	if err != nil {
		return nil, 0, err
	}
	digits, b, _, err := scanDigits(r, base, false)
	if err != nil {
		return nil, b, err
	}
	z.abs = natDigits(digits, b)
	z.neg = len(z.abs) > 0 && neg
	return z, b, nil
}

// byteReader reads the bytes of a fmt.ScanState.
type byteReader struct {
	fmt.ScanState
}

func (r byteReader) ReadByte() (byte, error) {
	ch, size, err := r.ReadRune()
	if size != 1 && err == nil {
		err = fmt.Errorf("invalid rune %#U", ch)
	}
	return byte(ch), err
}

func (r byteReader) UnreadByte() error { return r.UnreadRune() }

// Scan implements fmt.Scanner: verbs b, o, d, x, X, s and v.
func (z *Int) Scan(s fmt.ScanState, ch rune) error {
	s.SkipSpace()
	base := 0
	switch ch {
	case 'b':
		base = 2
	case 'o':
		base = 8
	case 'd':
		base = 10
	case 'x', 'X':
		base = 16
	case 's', 'v':
	default:
		return errors.New("Int.Scan: invalid verb")
	}
	_, _, err := z.scan(byteReader{s}, base)
	return err
}

func (x *Int) MarshalText() (text []byte, err error) {
	if x == nil {
		return []byte("<nil>"), nil
	}
	return []byte(x.abs.itoa(x.neg, 10)), nil
}

func (z *Int) UnmarshalText(text []byte) error {
	if _, ok := z.setFromScanner(bytes.NewReader(text), 0); !ok {
		return fmt.Errorf("math/big: cannot unmarshal %q into a *big.Int", text)
	}
	return nil
}

func (x *Int) MarshalJSON() ([]byte, error) {
	if x == nil {
		return []byte("null"), nil
	}
	return []byte(x.abs.itoa(x.neg, 10)), nil
}

func (z *Int) UnmarshalJSON(text []byte) error {
	if string(text) == "null" {
		return nil
	}
	return z.UnmarshalText(text)
}

// ---- Rat ----

// A Rat represents a quotient a/b of arbitrary precision. The zero value is 0.
type Rat struct {
	a, b Int // b.abs empty means 1
}

// NewRat creates a new Rat with numerator a and denominator b.
func NewRat(a, b int64) *Rat { return new(Rat).SetFrac64(a, b) }

// den is x's denominator, not to be changed.
func (x *Rat) den() *Int {
	if len(x.b.abs) == 0 {
		return intOne
	}
	return &x.b
}

func (z *Rat) setOne() {
	z.b.abs = append(z.b.abs[:0], 1)
	z.b.neg = false
}

func (z *Rat) norm() *Rat {
	switch {
	case len(z.a.abs) == 0:
		z.a.neg = false
		z.setOne()
	case len(z.b.abs) == 0:
		z.setOne()
	default:
		z.b.neg = false
		ratNorm(z)
	}
	return z
}

// SetFloat64 sets z to exactly f; nil if f is not finite.
func (z *Rat) SetFloat64(f float64) *Rat {
	const expMask = 1<<11 - 1
	fb := math.Float64bits(f)
	mantissa := fb & (1<<52 - 1)
	exp := int((fb >> 52) & expMask)
	switch exp {
	case expMask:
		return nil
	case 0:
		exp -= 1022
	default:
		mantissa |= 1 << 52
		exp -= 1023
	}
	shift := 52 - exp
	for mantissa&1 == 0 && shift > 0 {
		mantissa >>= 1
		shift--
	}
	z.a.SetUint64(mantissa)
	z.a.neg = f < 0 && mantissa != 0
	z.b.Set(intOne)
	if shift > 0 {
		z.b.Lsh(&z.b, uint(shift))
	} else {
		z.a.Lsh(&z.a, uint(-shift))
	}
	return z.norm()
}

// Float32 returns the float32 nearest to x and whether it is exact.
func (x *Rat) Float32() (float32, bool) {
	f, exact := quoToFloat(x.a.abs, x.den().abs, x.a.neg, true)
	return float32(f), exact
}

// Float64 returns the float64 nearest to x and whether it is exact.
func (x *Rat) Float64() (float64, bool) {
	return quoToFloat(x.a.abs, x.den().abs, x.a.neg, false)
}

// SetFrac sets z to a/b; it panics if b == 0.
func (z *Rat) SetFrac(a, b *Int) *Rat {
	divCheck(b)
	neg := a.neg != b.neg
	bb := new(Int).Abs(b)
	z.a.Abs(a)
	z.b = *bb
	z.a.neg = neg && len(z.a.abs) > 0
	return z.norm()
}

func (z *Rat) SetFrac64(a, b int64) *Rat {
	if b == 0 {
		panic("division by zero")
	}
	z.a.SetInt64(a)
	if b < 0 {
		b = -b
		z.a.neg = !z.a.neg && len(z.a.abs) > 0
	}
	z.b.SetUint64(uint64(b))
	return z.norm()
}

func (z *Rat) SetInt(x *Int) *Rat {
	z.a.Set(x)
	z.setOne()
	return z
}

func (z *Rat) SetInt64(x int64) *Rat {
	z.a.SetInt64(x)
	z.setOne()
	return z
}

func (z *Rat) SetUint64(x uint64) *Rat {
	z.a.SetUint64(x)
	z.setOne()
	return z
}

func (z *Rat) Set(x *Rat) *Rat {
	if z != x {
		z.a.Set(&x.a)
		z.b.Set(&x.b)
	}
	if len(z.b.abs) == 0 {
		z.setOne()
	}
	return z
}

func (z *Rat) Abs(x *Rat) *Rat {
	z.Set(x)
	z.a.neg = false
	return z
}

func (z *Rat) Neg(x *Rat) *Rat {
	z.Set(x)
	z.a.neg = len(z.a.abs) > 0 && !z.a.neg
	return z
}

// Inv sets z to 1/x; it panics if x == 0.
func (z *Rat) Inv(x *Rat) *Rat {
	if len(x.a.abs) == 0 {
		panic("division by zero")
	}
	z.Set(x)
	z.a, z.b = z.b, z.a
	z.a.neg = z.b.neg
	z.b.neg = false
	return z
}

func (x *Rat) Sign() int { return x.a.Sign() }

func (x *Rat) IsInt() bool {
	return len(x.b.abs) == 0 || len(x.b.abs) == 1 && x.b.abs[0] == 1
}

// Num returns x's numerator, a reference to it; its sign is x's.
func (x *Rat) Num() *Int { return &x.a }

// Denom returns x's denominator (> 0), a reference to it unless x is an uninitialized Rat.
func (x *Rat) Denom() *Int {
	if len(x.b.abs) == 0 {
		return &Int{abs: nat{1}}
	}
	return &x.b
}

func (x *Rat) Cmp(y *Rat) int {
	var a, b Int
	a.Mul(&x.a, y.den())
	b.Mul(&y.a, x.den())
	return a.Cmp(&b)
}

func (z *Rat) Add(x, y *Rat) *Rat {
	var a1, a2, b Int
	a1.Mul(&x.a, y.den())
	a2.Mul(&y.a, x.den())
	b.Mul(x.den(), y.den())
	z.a.Add(&a1, &a2)
	z.b = b
	return z.norm()
}

func (z *Rat) Sub(x, y *Rat) *Rat {
	var a1, a2, b Int
	a1.Mul(&x.a, y.den())
	a2.Mul(&y.a, x.den())
	b.Mul(x.den(), y.den())
	z.a.Sub(&a1, &a2)
	z.b = b
	return z.norm()
}

func (z *Rat) Mul(x, y *Rat) *Rat {
	var a, b Int
	a.Mul(&x.a, &y.a)
	b.Mul(x.den(), y.den())
	z.a = a
	z.b = b
	return z.norm()
}

// Quo sets z to x/y; it panics if y == 0.
func (z *Rat) Quo(x, y *Rat) *Rat {
	if len(y.a.abs) == 0 {
		panic("division by zero")
	}
	var a, b Int
	a.Mul(&x.a, y.den())
	b.Mul(x.den(), &y.a)
	a.neg = len(a.abs) > 0 && a.neg != b.neg
	b.neg = false
	z.a = a
	z.b = b
	return z.norm()
}

// ---- Rat text ----

func ratTok(ch rune) bool { return strings.ContainsRune("+-/0123456789.eE", ch) }

// Scan implements fmt.Scanner for the verbs e, E, f, F, g, G and v.
func (z *Rat) Scan(s fmt.ScanState, ch rune) error {
	tok, err := s.Token(true, ratTok)
	if err != nil {
		return err
	}
	if !strings.ContainsRune("efgEFGv", ch) {
		return errors.New("Rat.Scan: invalid verb")
	}
	if _, ok := z.SetString(string(tok)); !ok {
		return errors.New("Rat.Scan: invalid syntax")
	}
	return nil
}

// SetString sets z to the value of s, a fraction "a/b" or a floating-point number with an
// optional exponent, and reports success.
func (z *Rat) SetString(s string) (*Rat, bool) {
	if len(s) == 0 {
		return nil, false
	}
	if sep := strings.Index(s, "/"); sep >= 0 {
		if _, ok := z.a.SetString(s[:sep], 0); !ok {
			return nil, false
		}
		r := strings.NewReader(s[sep+1:])
		digits, b, _, err := scanDigits(r, 0, false)
		z.b.abs = natDigits(digits, b) // also on failure, as Go leaves it
		if err != nil {
			return nil, false
		}
		if _, err = r.ReadByte(); err != io.EOF {
			return nil, false
		}
		z.b.neg = false
		if len(z.b.abs) == 0 {
			return nil, false
		}
		return z.norm(), true
	}
	r := strings.NewReader(s)
	neg, err := scanSign(r)
	if err != nil {
		return nil, false
	}
	digits, base, fcount, err := scanDigits(r, 0, true)
	z.a.abs = natDigits(digits, base)
	if err != nil {
		return nil, false
	}
	exp, ebase, err := scanExponent(r, true, true)
	if err != nil {
		return nil, false
	}
	if _, err = r.ReadByte(); err != io.EOF {
		return nil, false
	}
	z.a.neg = false
	z.b.abs = z.b.abs[:0]
	if len(z.a.abs) == 0 {
		return z.norm(), true
	}
	exp2, exp5 := fracExponents(base, fcount, exp, ebase)
	if exp5 != 0 {
		n := exp5
		if n < 0 {
			n = -n
			if n < 0 {
				return nil, false
			}
		}
		if n > 1e6 {
			return nil, false
		}
		pow5 := new(Int).Exp(NewInt(5), NewInt(n), nil)
		if exp5 > 0 {
			z.a.Mul(&z.a, pow5)
			z.setOne()
		} else {
			z.b = *pow5
		}
	} else {
		z.setOne()
	}
	if exp2 < -1e7 || exp2 > 1e7 {
		return nil, false
	}
	if exp2 > 0 {
		z.a.Lsh(&z.a, uint(exp2))
	} else if exp2 < 0 {
		z.b.Lsh(&z.b, uint(-exp2))
	}
	z.a.neg = neg && len(z.a.abs) > 0
	return z.norm(), true
}

// fracExponents splits the scale of a mantissa with fcount (<= 0) fractional digits in base,
// times ebase**exp, into powers of 2 and 5.
func fracExponents(base, fcount int, exp int64, ebase int) (exp2, exp5 int64) {
	if fcount < 0 {
		d := int64(fcount)
		switch base {
		case 10:
			exp5 = d
			exp2 = d
		case 2:
			exp2 = d
		case 8:
			exp2 = d * 3
		case 16:
			exp2 = d * 4
		}
	}
	if ebase == 10 {
		exp5 += exp
	}
	exp2 += exp
	return
}

// scanExponent reads an optional exponent: 'e' or 'E' (base 10) or, if base2ok, 'p' or 'P'
// (base 2), a sign and decimal digits (with '_' separators if sepOk).
func scanExponent(r io.ByteScanner, base2ok, sepOk bool) (exp int64, base int, err error) {
	ch, err := r.ReadByte()
	if err != nil {
		if err == io.EOF {
			err = nil
		}
		return 0, 10, err
	}
	switch {
	case ch == 'e' || ch == 'E':
		base = 10
	case (ch == 'p' || ch == 'P') && base2ok:
		base = 2
	default:
		r.UnreadByte()
		return 0, 10, nil
	}
	var digits []byte
	ch, err = r.ReadByte()
	if err == nil && (ch == '+' || ch == '-') {
		if ch == '-' {
			digits = append(digits, '-')
		}
		ch, err = r.ReadByte()
	}
	prev := '.'
	invalSep := false
	hasDigits := false
	for err == nil {
		if '0' <= ch && ch <= '9' {
			digits = append(digits, ch)
			prev = '0'
			hasDigits = true
		} else if ch == '_' && sepOk {
			if prev != '0' {
				invalSep = true
			}
			prev = '_'
		} else {
			r.UnreadByte()
			break
		}
		ch, err = r.ReadByte()
	}
	if err == io.EOF {
		err = nil
	}
	if err == nil && !hasDigits {
		err = errNoDigits
	}
	if err == nil {
		exp, err = strconv.ParseInt(string(digits), 10, 64)
	}
	if err == nil && (invalSep || prev == '_') {
		err = errInvalSep
	}
	return
}

// String returns x as "a/b" (also when b == 1).
func (x *Rat) String() string {
	return x.a.String() + "/" + x.den().String()
}

// RatString returns "a/b", or "a" when x is an integer.
func (x *Rat) RatString() string {
	if x.IsInt() {
		return x.a.String()
	}
	return x.String()
}

// FloatString returns x in decimal with prec digits after the point, the last one rounded to
// nearest with halves away from zero.
func (x *Rat) FloatString(prec int) string {
	var buf []byte
	if x.IsInt() {
		buf = x.a.Append(buf, 10)
		if prec > 0 {
			buf = append(buf, '.')
			for i := prec; i > 0; i-- {
				buf = append(buf, '0')
			}
		}
		return string(buf)
	}
	var q, r Int
	q.QuoRem(new(Int).Abs(&x.a), &x.b, &r)
	p := intOne
	if prec > 0 {
		p = new(Int).Exp(NewInt(10), NewInt(int64(prec)), nil)
	}
	r.Mul(&r, p)
	var r2 Int
	r.QuoRem(&r, &x.b, &r2)
	r2.Add(&r2, &r2)
	if x.b.Cmp(&r2) <= 0 {
		r.Add(&r, intOne)
		if r.Cmp(p) >= 0 {
			q.Add(&q, intOne)
			r.Sub(&r, p)
		}
	}
	if x.a.neg {
		buf = append(buf, '-')
	}
	buf = append(buf, q.String()...)
	if prec > 0 {
		buf = append(buf, '.')
		rs := r.String()
		for i := prec - len(rs); i > 0; i-- {
			buf = append(buf, '0')
		}
		buf = append(buf, rs...)
	}
	return string(buf)
}

func (x *Rat) MarshalText() (text []byte, err error) {
	if x.IsInt() {
		return x.a.MarshalText()
	}
	return []byte(x.String()), nil
}

func (z *Rat) UnmarshalText(text []byte) error {
	if _, ok := z.SetString(string(text)); !ok {
		return fmt.Errorf("math/big: cannot unmarshal %q into a *big.Rat", text)
	}
	return nil
}

// ---- Float ----

func floatRound(z *Float)
func floatSetInt(z *Float, x *Int)
func floatAdd(z, x, y *Float, sub bool)
func floatMul(z, x, y *Float)
func floatQuo(z, x, y *Float)
func floatInt(x *Float) nat
func floatRat(x *Float) (a, b nat)
func floatFloat(x *Float, f32 bool) (float64, Accuracy)
func floatSetParsed(z *Float, mant nat, exp2, exp5 int64) bool
func floatText(x *Float, format byte, prec int) string

// A Float is a multi-precision binary floating-point number with a precision in bits and a
// rounding mode. The zero value is +0.0 with precision 0 (taken from the first operand set).
type Float struct {
	prec uint32
	mode RoundingMode
	acc  Accuracy
	form form
	neg  bool
	mant nat // normalized: the top bit of the top word is set
	exp  int32
}

// An ErrNaN panic is raised by a Float operation that would lead to a NaN.
type ErrNaN struct {
	msg string
}

func (err ErrNaN) Error() string { return err.msg }

// NewFloat allocates and returns a new Float set to x (precision 53, ToNearestEven).
func NewFloat(x float64) *Float {
	if math.IsNaN(x) {
		panic(ErrNaN{"NewFloat(NaN)"})
	}
	return new(Float).SetFloat64(x)
}

const (
	MaxExp  = math.MaxInt32
	MinExp  = math.MinInt32
	MaxPrec = math.MaxUint32
)

type form byte

const (
	zero form = iota
	finite
	inf
)

// RoundingMode determines how a Float value is rounded to its precision.
type RoundingMode byte

const (
	ToNearestEven RoundingMode = iota
	ToNearestAway
	ToZero
	AwayFromZero
	ToNegativeInf
	ToPositiveInf
)

var roundingModeNames = [...]string{"ToNearestEven", "ToNearestAway", "ToZero", "AwayFromZero", "ToNegativeInf", "ToPositiveInf"}

func (i RoundingMode) String() string {
	if int(i) >= len(roundingModeNames) {
		return "RoundingMode(" + strconv.FormatInt(int64(i), 10) + ")"
	}
	return roundingModeNames[i]
}

// Accuracy describes the rounding error of the most recent Float operation.
type Accuracy int8

const (
	Below Accuracy = -1
	Exact Accuracy = 0
	Above Accuracy = +1
)

func (i Accuracy) String() string {
	switch i {
	case Below:
		return "Below"
	case Exact:
		return "Exact"
	case Above:
		return "Above"
	}
	return "Accuracy(" + strconv.FormatInt(int64(i), 10) + ")"
}

func makeAcc(above bool) Accuracy {
	if above {
		return Above
	}
	return Below
}

func umax32(x, y uint32) uint32 {
	if x > y {
		return x
	}
	return y
}

// SetPrec sets z's precision (capped at MaxPrec), rounding z if needed; 0 turns a finite z into ±0.
func (z *Float) SetPrec(prec uint) *Float {
	z.acc = Exact
	if prec == 0 {
		z.prec = 0
		if z.form == finite {
			z.acc = makeAcc(z.neg)
			z.form = zero
		}
		return z
	}
	if prec > MaxPrec {
		prec = MaxPrec
	}
	old := z.prec
	z.prec = uint32(prec)
	if z.prec < old {
		floatRound(z)
	}
	return z
}

func (z *Float) SetMode(mode RoundingMode) *Float {
	z.mode = mode
	z.acc = Exact
	return z
}

func (x *Float) Prec() uint         { return uint(x.prec) }
func (x *Float) Mode() RoundingMode { return x.mode }
func (x *Float) Acc() Accuracy      { return x.acc }

// MinPrec returns the minimum precision that represents x exactly.
func (x *Float) MinPrec() uint {
	if x.form != finite {
		return 0
	}
	return uint(len(x.mant))*64 - (&Int{abs: x.mant}).TrailingZeroBits()
}

func (x *Float) Sign() int {
	if x.form == zero {
		return 0
	}
	if x.neg {
		return -1
	}
	return 1
}

// MantExp splits x into a mantissa (0.5 <= |mant| < 1.0, stored in mant when not nil) and an
// exponent with x == mant × 2**exp.
func (x *Float) MantExp(mant *Float) (exp int) {
	if x.form == finite {
		exp = int(x.exp)
	}
	if mant != nil {
		mant.Copy(x)
		if mant.form == finite {
			mant.exp = 0
		}
	}
	return
}

func (z *Float) setExpAndRound(exp int64) {
	if exp < MinExp {
		z.acc = makeAcc(z.neg)
		z.form = zero
		return
	}
	if exp > MaxExp {
		z.acc = makeAcc(!z.neg)
		z.form = inf
		return
	}
	z.form = finite
	z.exp = int32(exp)
	z.acc = Exact
	floatRound(z)
}

// SetMantExp sets z to mant × 2**exp.
func (z *Float) SetMantExp(mant *Float, exp int) *Float {
	z.Copy(mant)
	if z.form == finite {
		z.setExpAndRound(int64(z.exp) + int64(exp))
	}
	return z
}

func (x *Float) Signbit() bool { return x.neg }
func (x *Float) IsInf() bool   { return x.form == inf }

// IsInt reports whether x is an integer; ±Inf are not.
func (x *Float) IsInt() bool {
	if x.form != finite {
		return x.form == zero
	}
	if x.exp <= 0 {
		return false
	}
	return x.prec <= uint32(x.exp) || x.MinPrec() <= uint(x.exp)
}

func (z *Float) setBits64(neg bool, x uint64) *Float {
	if z.prec == 0 {
		z.prec = 64
	}
	z.acc = Exact
	z.neg = neg
	if x == 0 {
		z.form = zero
		return z
	}
	z.form = finite
	s := bits.LeadingZeros64(x)
	z.mant = append(z.mant[:0], Word(x<<uint(s)))
	z.exp = int32(64 - s)
	if z.prec < 64 {
		floatRound(z)
	}
	return z
}

func (z *Float) SetUint64(x uint64) *Float { return z.setBits64(false, x) }

func (z *Float) SetInt64(x int64) *Float {
	u := x
	if u < 0 {
		u = -u
	}
	return z.setBits64(x < 0, uint64(u))
}

// SetFloat64 sets z to the (possibly rounded) value of x; precision 0 becomes 53.
func (z *Float) SetFloat64(x float64) *Float {
	if z.prec == 0 {
		z.prec = 53
	}
	if math.IsNaN(x) {
		panic(ErrNaN{"Float.SetFloat64(NaN)"})
	}
	z.acc = Exact
	z.neg = math.Signbit(x)
	if x == 0 {
		z.form = zero
		return z
	}
	if math.IsInf(x, 0) {
		z.form = inf
		return z
	}
	z.form = finite
	fmant, exp := math.Frexp(x)
	z.mant = append(z.mant[:0], Word(1<<63|math.Float64bits(fmant)<<11))
	z.exp = int32(exp)
	if z.prec < 53 {
		floatRound(z)
	}
	return z
}

// SetInt sets z to the (possibly rounded) value of x; precision 0 becomes max(x.BitLen(), 64).
func (z *Float) SetInt(x *Int) *Float {
	bl := uint32(x.BitLen())
	if z.prec == 0 {
		z.prec = umax32(bl, 64)
	}
	z.acc = Exact
	z.neg = x.neg
	if len(x.abs) == 0 {
		z.form = zero
		return z
	}
	floatSetInt(z, x)
	return z
}

// SetRat sets z to the (possibly rounded) value of x.
func (z *Float) SetRat(x *Rat) *Float {
	if x.IsInt() {
		return z.SetInt(x.Num())
	}
	var a, b Float
	a.SetInt(x.Num())
	b.SetInt(x.Denom())
	if z.prec == 0 {
		z.prec = umax32(a.prec, b.prec)
	}
	return z.Quo(&a, &b)
}

func (z *Float) SetInf(signbit bool) *Float {
	z.acc = Exact
	z.form = inf
	z.neg = signbit
	return z
}

// Set sets z to the (possibly rounded) value of x; precision 0 becomes x's.
func (z *Float) Set(x *Float) *Float {
	z.acc = Exact
	if z != x {
		z.form = x.form
		z.neg = x.neg
		if x.form == finite {
			z.exp = x.exp
			z.mant = append(z.mant[:0], x.mant...)
		}
		if z.prec == 0 {
			z.prec = x.prec
		} else if z.prec < x.prec {
			floatRound(z)
		}
	}
	return z
}

// Copy sets z to x exactly, with x's precision, mode and accuracy.
func (z *Float) Copy(x *Float) *Float {
	if z != x {
		z.prec = x.prec
		z.mode = x.mode
		z.acc = x.acc
		z.form = x.form
		z.neg = x.neg
		if z.form == finite {
			z.mant = append(z.mant[:0], x.mant...)
			z.exp = x.exp
		}
	}
	return z
}

// Uint64 returns x truncated toward zero, clamped to [0, MaxUint64], and its accuracy.
func (x *Float) Uint64() (uint64, Accuracy) {
	switch x.form {
	case finite:
		if x.neg {
			return 0, Above
		}
		if x.exp <= 0 {
			return 0, Below
		}
		if x.exp <= 64 {
			u := uint64(x.mant[len(x.mant)-1]) >> (64 - uint32(x.exp))
			if x.MinPrec() <= 64 {
				return u, Exact
			}
			return u, Below
		}
		return math.MaxUint64, Below
	case zero:
		return 0, Exact
	}
	if x.neg {
		return 0, Above
	}
	return math.MaxUint64, Below
}

// Int64 returns x truncated toward zero, clamped to the int64 range, and its accuracy.
func (x *Float) Int64() (int64, Accuracy) {
	switch x.form {
	case finite:
		acc := makeAcc(x.neg)
		if x.exp <= 0 {
			return 0, acc
		}
		if x.exp <= 63 {
			i := int64(uint64(x.mant[len(x.mant)-1]) >> (64 - uint32(x.exp)))
			if x.neg {
				i = -i
			}
			if x.MinPrec() <= uint(x.exp) {
				return i, Exact
			}
			return i, acc
		}
		if x.neg {
			if x.exp == 64 && x.MinPrec() == 1 {
				acc = Exact
			}
			return math.MinInt64, acc
		}
		return math.MaxInt64, Below
	case zero:
		return 0, Exact
	}
	if x.neg {
		return math.MinInt64, Above
	}
	return math.MaxInt64, Below
}

// Float32 returns the float32 nearest to x (ties to even) and its accuracy.
func (x *Float) Float32() (float32, Accuracy) {
	switch x.form {
	case finite:
		f, acc := floatFloat(x, true)
		return float32(f), acc
	case zero:
		if x.neg {
			return float32(math.Copysign(0, -1)), Exact
		}
		return 0, Exact
	}
	if x.neg {
		return float32(math.Inf(-1)), Exact
	}
	return float32(math.Inf(+1)), Exact
}

// Float64 returns the float64 nearest to x (ties to even) and its accuracy.
func (x *Float) Float64() (float64, Accuracy) {
	switch x.form {
	case finite:
		return floatFloat(x, false)
	case zero:
		if x.neg {
			return math.Copysign(0, -1), Exact
		}
		return 0, Exact
	}
	if x.neg {
		return math.Inf(-1), Exact
	}
	return math.Inf(+1), Exact
}

// Int returns x truncated toward zero (in z if not nil); nil for ±Inf.
func (x *Float) Int(z *Int) (*Int, Accuracy) {
	if z == nil && x.form <= finite {
		z = new(Int)
	}
	switch x.form {
	case finite:
		acc := makeAcc(x.neg)
		if x.exp <= 0 {
			return z.SetInt64(0), acc
		}
		if x.MinPrec() <= uint(x.exp) {
			acc = Exact
		}
		z.abs = floatInt(x)
		z.neg = x.neg
		return z, acc
	case zero:
		return z.SetInt64(0), Exact
	}
	return nil, makeAcc(x.neg)
}

// Rat returns x exactly as a Rat (in z if not nil); nil for ±Inf.
func (x *Float) Rat(z *Rat) (*Rat, Accuracy) {
	if z == nil && x.form <= finite {
		z = new(Rat)
	}
	switch x.form {
	case finite:
		a, b := floatRat(x)
		z.a.abs, z.a.neg = a, x.neg
		z.b.abs, z.b.neg = b, false
		return z, Exact
	case zero:
		return z.SetInt64(0), Exact
	}
	return nil, makeAcc(x.neg)
}

func (z *Float) Abs(x *Float) *Float {
	z.Set(x)
	z.neg = false
	return z
}

func (z *Float) Neg(x *Float) *Float {
	z.Set(x)
	z.neg = !z.neg
	return z
}

// Add sets z to the rounded x+y; precision 0 becomes the larger of x's and y's.
func (z *Float) Add(x, y *Float) *Float {
	if z.prec == 0 {
		z.prec = umax32(x.prec, y.prec)
	}
	if x.form == finite && y.form == finite {
		floatAdd(z, x, y, false)
		if z.form == zero && z.mode == ToNegativeInf && z.acc == Exact {
			z.neg = true
		}
		return z
	}
	if x.form == inf && y.form == inf && x.neg != y.neg {
		z.acc = Exact
		z.form = zero
		z.neg = false
		panic(ErrNaN{"addition of infinities with opposite signs"})
	}
	if x.form == zero && y.form == zero {
		z.acc = Exact
		z.form = zero
		z.neg = x.neg && y.neg
		return z
	}
	if x.form == inf || y.form == zero {
		return z.Set(x)
	}
	return z.Set(y)
}

// Sub sets z to the rounded x-y.
func (z *Float) Sub(x, y *Float) *Float {
	if z.prec == 0 {
		z.prec = umax32(x.prec, y.prec)
	}
	if x.form == finite && y.form == finite {
		floatAdd(z, x, y, true)
		if z.form == zero && z.mode == ToNegativeInf && z.acc == Exact {
			z.neg = true
		}
		return z
	}
	if x.form == inf && y.form == inf && x.neg == y.neg {
		z.acc = Exact
		z.form = zero
		z.neg = false
		panic(ErrNaN{"subtraction of infinities with equal signs"})
	}
	if x.form == zero && y.form == zero {
		z.acc = Exact
		z.form = zero
		z.neg = x.neg && !y.neg
		return z
	}
	if x.form == inf || y.form == zero {
		return z.Set(x)
	}
	return z.Neg(y)
}

// Mul sets z to the rounded x*y.
func (z *Float) Mul(x, y *Float) *Float {
	if z.prec == 0 {
		z.prec = umax32(x.prec, y.prec)
	}
	neg := x.neg != y.neg
	if x.form == finite && y.form == finite {
		floatMul(z, x, y)
		return z
	}
	z.neg = neg
	z.acc = Exact
	if x.form == zero && y.form == inf || x.form == inf && y.form == zero {
		z.form = zero
		z.neg = false
		panic(ErrNaN{"multiplication of zero with infinity"})
	}
	if x.form == inf || y.form == inf {
		z.form = inf
		return z
	}
	z.form = zero
	return z
}

// Quo sets z to the rounded x/y.
func (z *Float) Quo(x, y *Float) *Float {
	if z.prec == 0 {
		z.prec = umax32(x.prec, y.prec)
	}
	neg := x.neg != y.neg
	if x.form == finite && y.form == finite {
		floatQuo(z, x, y)
		return z
	}
	z.neg = neg
	z.acc = Exact
	if x.form == zero && y.form == zero || x.form == inf && y.form == inf {
		z.form = zero
		z.neg = false
		panic(ErrNaN{"division of zero by zero or infinity by infinity"})
	}
	if x.form == zero || y.form == inf {
		z.form = zero
		return z
	}
	z.form = inf
	return z
}

// Sqrt sets z to the rounded square root of x; it panics for x < 0.
func (z *Float) Sqrt(x *Float) *Float {
	if z.prec == 0 {
		z.prec = x.prec
	}
	if x.Sign() == -1 {
		panic(ErrNaN{"square root of negative operand"})
	}
	if x.form != finite {
		z.acc = Exact
		z.form = x.form
		z.neg = x.neg
		return z
	}
	// √x = √m·2**(e/2) for x = m·2**e with e even and 0.25 <= m < 2. Go takes x's rounding
	// mode here and computes 1/√m by Newton's method; the same steps give the same last bits.
	prec := z.prec
	b := x.MantExp(z)
	z.prec = prec
	switch b % 2 {
	case 1:
		z.exp++
	case -1:
		z.exp--
	}
	z.sqrtInverse(z)
	return z.SetMantExp(z, b/2)
}

var floatThree = NewFloat(3)

// sqrtInverse sets z to x·t where t approximates 1/√x by t' = ½t(3 - xt²).
func (z *Float) sqrtInverse(x *Float) {
	u, v := new(Float), new(Float)
	step := func(t *Float) *Float {
		u.prec = t.prec
		v.prec = t.prec
		u.Mul(t, t)
		u.Mul(x, u)
		v.Sub(floatThree, u)
		u.Mul(t, v)
		u.exp--
		return t.Set(u)
	}
	xf, _ := x.Float64()
	t := new(Float).SetFloat64(1 / math.Sqrt(xf))
	for prec := z.prec + 32; t.prec < prec; {
		t.prec *= 2
		t = step(t)
	}
	z.Mul(x, t)
}

// ord is -2, -1, 0, +1 or +2 for -Inf, negative finite, zero, positive finite and +Inf.
func (x *Float) ord() int {
	var m int
	switch x.form {
	case finite:
		m = 1
	case zero:
		return 0
	case inf:
		m = 2
	}
	if x.neg {
		m = -m
	}
	return m
}

// ucmp compares the magnitudes of finite x and y.
func (x *Float) ucmp(y *Float) int {
	switch {
	case x.exp < y.exp:
		return -1
	case x.exp > y.exp:
		return +1
	}
	i, j := len(x.mant), len(y.mant)
	for i > 0 || j > 0 {
		var xm, ym Word
		if i > 0 {
			i--
			xm = x.mant[i]
		}
		if j > 0 {
			j--
			ym = y.mant[j]
		}
		switch {
		case xm < ym:
			return -1
		case xm > ym:
			return +1
		}
	}
	return 0
}

// Cmp returns -1, 0 or +1 as x < y, x == y (also -0 == +0, -Inf == -Inf) or x > y.
func (x *Float) Cmp(y *Float) int {
	mx, my := x.ord(), y.ord()
	switch {
	case mx < my:
		return -1
	case mx > my:
		return +1
	}
	switch mx {
	case -1:
		return y.ucmp(x)
	case +1:
		return x.ucmp(y)
	}
	return 0
}

// ---- Float text ----

// SetString sets z to the value of s (see Parse with base 0) and reports success.
func (z *Float) SetString(s string) (*Float, bool) {
	if f, _, err := z.Parse(s, 0); err == nil {
		return f, true
	}
	return nil, false
}

func (z *Float) scan(r io.ByteScanner, base int) (f *Float, b int, err error) {
	prec := z.prec
	if prec == 0 {
		prec = 64
	}
	z.form = zero
	z.neg, err = scanSign(r)
	if err != nil {
		return
	}
	var digits []byte
	var fcount int
	digits, b, fcount, err = scanDigits(r, base, true)
	if err != nil {
		return
	}
	var exp int64
	var ebase int
	exp, ebase, err = scanExponent(r, true, base == 0)
	if err != nil {
		return
	}
	mant := natDigits(digits, b)
	if len(mant) == 0 {
		z.prec = prec
		z.acc = Exact
		z.form = zero
		f = z
		return
	}
	exp2, exp5 := fracExponents(b, fcount, exp, ebase)
	z.prec = prec
	if !floatSetParsed(z, mant, exp2, exp5) {
		err = fmt.Errorf("exponent overflow")
		return
	}
	f = z
	return
}

// Parse parses s, a floating-point number with a mantissa in the given base (0: by prefix,
// else 2, 8, 10 or 16) and an optional exponent ('e' decimal, 'p' binary), or "Inf". It
// returns z, the base used and an error.
func (z *Float) Parse(s string, base int) (f *Float, b int, err error) {
	if len(s) == 3 && (s == "Inf" || s == "inf") {
		f = z.SetInf(false)
		return
	}
	if len(s) == 4 && (s[0] == '+' || s[0] == '-') && (s[1:] == "Inf" || s[1:] == "inf") {
		f = z.SetInf(s[0] == '-')
		return
	}
	r := strings.NewReader(s)
	if f, b, err = z.scan(r, base); err != nil {
		return
	}
	if ch, err2 := r.ReadByte(); err2 == nil {
		err = fmt.Errorf("expected end of string, found %q", ch)
	} else if err2 != io.EOF {
		err = err2
	}
	return
}

// ParseFloat is like f.Parse(s, base) with f set to the given precision and rounding mode.
func ParseFloat(s string, base int, prec uint, mode RoundingMode) (f *Float, b int, err error) {
	return new(Float).SetPrec(prec).SetMode(mode).Parse(s, base)
}

// Scan implements fmt.Scanner.
func (z *Float) Scan(s fmt.ScanState, ch rune) error {
	s.SkipSpace()
	_, _, err := z.scan(byteReader{s}, 0)
	return err
}

// Text converts x to a string in the given format ('e', 'E', 'f', 'g', 'G', 'b', 'p', 'x') and
// precision (a negative one: the fewest digits that read back exactly).
func (x *Float) Text(format byte, prec int) string {
	return string(x.Append(nil, format, prec))
}

// String formats x like x.Text('g', 10).
func (x *Float) String() string { return x.Text('g', 10) }

// Append appends x's text (see Text) to buf.
func (x *Float) Append(buf []byte, fmt byte, prec int) []byte {
	if x.neg {
		buf = append(buf, '-')
	}
	if x.form == inf {
		if !x.neg {
			buf = append(buf, '+')
		}
		return append(buf, "Inf"...)
	}
	switch fmt {
	case 'e', 'E', 'f', 'g', 'G', 'b', 'p', 'x':
		return append(buf, floatText(x, fmt, prec)...)
	}
	if x.neg {
		buf = buf[:len(buf)-1]
	}
	return append(buf, '%', fmt)
}

// Format implements fmt.Formatter: 'e', 'E', 'f', 'F', 'g', 'G', 'b', 'p', 'x' and 'v'.
func (x *Float) Format(s fmt.State, format rune) {
	prec, hasPrec := s.Precision()
	if !hasPrec {
		prec = 6
	}
	switch format {
	case 'e', 'E', 'f', 'b', 'p', 'x':
	case 'F':
		format = 'f'
	case 'v':
		format = 'g'
		if !hasPrec {
			prec = -1
		}
	case 'g', 'G':
		if !hasPrec {
			prec = -1
		}
	default:
		fmt.Fprintf(s, "%%!%c(*big.Float=%s)", format, x.String())
		return
	}
	buf := x.Append(nil, byte(format), prec)
	if len(buf) == 0 {
		buf = []byte("?")
	}
	var sign string
	switch {
	case buf[0] == '-':
		sign = "-"
		buf = buf[1:]
	case buf[0] == '+':
		sign = "+"
		if s.Flag(' ') {
			sign = " "
		}
		buf = buf[1:]
	case s.Flag('+'):
		sign = "+"
	case s.Flag(' '):
		sign = " "
	}
	var padding int
	if width, hasWidth := s.Width(); hasWidth && width > len(sign)+len(buf) {
		padding = width - len(sign) - len(buf)
	}
	switch {
	case s.Flag('0') && !x.IsInf():
		writeMultiple(s, sign, 1)
		writeMultiple(s, "0", padding)
		s.Write(buf)
	case s.Flag('-'):
		writeMultiple(s, sign, 1)
		s.Write(buf)
		writeMultiple(s, " ", padding)
	default:
		writeMultiple(s, " ", padding)
		writeMultiple(s, sign, 1)
		s.Write(buf)
	}
}

func (x *Float) MarshalText() (text []byte, err error) {
	if x == nil {
		return []byte("<nil>"), nil
	}
	return x.Append(nil, 'g', -1), nil
}

func (z *Float) UnmarshalText(text []byte) error {
	_, _, err := z.Parse(string(text), 0)
	if err != nil {
		err = fmt.Errorf("math/big: cannot unmarshal %q into a *big.Float (%v)", text, err)
	}
	return err
}
