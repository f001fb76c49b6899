// Package rand: pseudo-random numbers with Go's generator and value streams (natives over the
// C++ core). The top-level functions draw from the process-wide source.
package rand

import "math"

type Source interface {
	Int63() int64
	Seed(seed int64)
}

type Source64 interface {
	Source
	Uint64() uint64
}

type cell struct{}

// rngSource is Go's lagged Fibonacci source, held in C++.
type rngSource struct {
	h *cell
}

func newSource(seed int64) *cell
func sourceInt63(h *cell) int64
func sourceUint64(h *cell) uint64
func sourceSeed(h *cell, seed int64)

func (s *rngSource) Int63() int64    { return sourceInt63(s.h) }
func (s *rngSource) Uint64() uint64  { return sourceUint64(s.h) }
func (s *rngSource) Seed(seed int64) { sourceSeed(s.h, seed) }

func NewSource(seed int64) Source { return &rngSource{newSource(seed)} }

// A Rand over a C++ source (rngSource) or over any script Source.
type Rand struct {
	src Source
	h   *cell
}

func randOver(src *cell) *cell
func randScript(src Source, has64 bool) *cell
func randSeed(h *cell, seed int64)
func randInt63(h *cell) int64
func randUint32(h *cell) uint32
func randUint64(h *cell) uint64
func randInt31(h *cell) int32
func randInt(h *cell) int
func randInt63n(h *cell, n int64) int64
func randInt31n(h *cell, n int32) int32
func randIntn(h *cell, n int) int
func randFloat64(h *cell) float64
func randFloat32(h *cell) float32
func randPerm(h *cell, m []int)
func randShuffle(h *cell, n int, swap func(i, j int))
func randNormFloat64(h *cell) float64
func randExpFloat64(h *cell) float64
func randRead(h *cell, p []byte) int

func New(src Source) *Rand {
	if s, ok := src.(*rngSource); ok {
		return &Rand{src: src, h: randOver(s.h)}
	}
	_, has64 := src.(Source64)
	return &Rand{src: src, h: randScript(src, has64)}
}

func (r *Rand) Seed(seed int64)      { randSeed(r.h, seed) }
func (r *Rand) Int63() int64         { return randInt63(r.h) }
func (r *Rand) Uint32() uint32       { return randUint32(r.h) }
func (r *Rand) Uint64() uint64       { return randUint64(r.h) }
func (r *Rand) Int31() int32         { return randInt31(r.h) }
func (r *Rand) Int() int             { return randInt(r.h) }
func (r *Rand) Float64() float64     { return randFloat64(r.h) }
func (r *Rand) Float32() float32     { return randFloat32(r.h) }
func (r *Rand) NormFloat64() float64 { return randNormFloat64(r.h) }
func (r *Rand) ExpFloat64() float64  { return randExpFloat64(r.h) }

func (r *Rand) Int63n(n int64) int64 {
	if n <= 0 {
		panic("invalid argument to Int63n")
	}
	return randInt63n(r.h, n)
}

func (r *Rand) Int31n(n int32) int32 {
	if n <= 0 {
		panic("invalid argument to Int31n")
	}
	return randInt31n(r.h, n)
}

func (r *Rand) Intn(n int) int {
	if n <= 0 {
		panic("invalid argument to Intn")
	}
	return randIntn(r.h, n)
}

func (r *Rand) Perm(n int) []int {
	m := make([]int, n)
	randPerm(r.h, m)
	return m
}

func (r *Rand) Shuffle(n int, swap func(i, j int)) {
	if n < 0 {
		panic("invalid argument to Shuffle")
	}
	randShuffle(r.h, n, swap)
}

func (r *Rand) Read(p []byte) (n int, err error) { return randRead(r.h, p), nil }

// The process-wide Rand.
var globalRand = &Rand{h: globalCell()}

func globalCell() *cell

func Seed(seed int64)                    { globalRand.Seed(seed) }
func Int63() int64                       { return globalRand.Int63() }
func Uint32() uint32                     { return globalRand.Uint32() }
func Uint64() uint64                     { return globalRand.Uint64() }
func Int31() int32                       { return globalRand.Int31() }
func Int() int                           { return globalRand.Int() }
func Int63n(n int64) int64               { return globalRand.Int63n(n) }
func Int31n(n int32) int32               { return globalRand.Int31n(n) }
func Intn(n int) int                     { return globalRand.Intn(n) }
func Float64() float64                   { return globalRand.Float64() }
func Float32() float32                   { return globalRand.Float32() }
func Perm(n int) []int                   { return globalRand.Perm(n) }
func Shuffle(n int, swap func(i, j int)) { globalRand.Shuffle(n, swap) }
func Read(p []byte) (n int, err error)   { return globalRand.Read(p) }
func NormFloat64() float64               { return globalRand.NormFloat64() }
func ExpFloat64() float64                { return globalRand.ExpFloat64() }

// Zipf draws values k in [0, imax] with P(k) proportional to (v+k)**(-s), by rejection-inversion.
type Zipf struct {
	r                 *Rand
	imax, v, q, s     float64
	oneMinusQ, invOMQ float64
	hxm, hx0MinusHxm  float64
}

func (z *Zipf) h(x float64) float64 { return math.Exp(z.oneMinusQ*math.Log(z.v+x)) * z.invOMQ }

func (z *Zipf) hinv(x float64) float64 { return math.Exp(z.invOMQ*math.Log(z.oneMinusQ*x)) - z.v }

// NewZipf needs s > 1 and v >= 1; otherwise it returns nil.
func NewZipf(r *Rand, s float64, v float64, imax uint64) *Zipf {
	if s <= 1.0 || v < 1 {
		return nil
	}
	z := &Zipf{r: r, imax: float64(imax), v: v, q: s}
	z.oneMinusQ = 1.0 - z.q
	z.invOMQ = 1.0 / z.oneMinusQ
	z.hxm = z.h(z.imax + 0.5)
	z.hx0MinusHxm = z.h(0.5) - math.Exp(math.Log(z.v)*(-z.q)) - z.hxm
	z.s = 1 - z.hinv(z.h(1.5)-math.Exp(-z.q*math.Log(z.v+1.0)))
	return z
}

func (z *Zipf) Uint64() uint64 {
	if z == nil {
		panic("rand: nil Zipf")
	}
	var k float64
	for {
		ur := z.hxm + z.r.Float64()*z.hx0MinusHxm
		x := z.hinv(ur)
		k = math.Floor(x + 0.5)
		if k-x <= z.s || ur >= z.h(k+0.5)-math.Exp(-math.Log(k+z.v)*z.q) {
			return uint64(k)
		}
	}
}
