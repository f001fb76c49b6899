// Package rand: pseudo-random numbers (a 64-bit permuted congruential generator).
package rand

type Source interface {
	Int63() int64
	Seed(seed int64)
}

type pcg struct {
	state uint64
}

func (p *pcg) Seed(seed int64) { p.state = uint64(seed)*6364136223846793005 + 1442695040888963407 }

func (p *pcg) Uint64() uint64 {
	p.state = p.state*6364136223846793005 + 1442695040888963407
	x := p.state
	x ^= x >> 33
	x *= 0xff51afd7ed558ccd
	x ^= x >> 33
	x *= 0xc4ceb9fe1a85ec53
	x ^= x >> 33
	return x
}

func (p *pcg) Int63() int64 { return int64(p.Uint64() >> 1) }

func NewSource(seed int64) Source {
	p := &pcg{}
	p.Seed(seed)
	return p
}

type Rand struct {
	src Source
}

func New(src Source) *Rand { return &Rand{src} }

func (r *Rand) Seed(seed int64) { r.src.Seed(seed) }
func (r *Rand) Int63() int64    { return r.src.Int63() }
func (r *Rand) Uint32() uint32  { return uint32(r.Int63() >> 31) }
func (r *Rand) Uint64() uint64  { return uint64(r.Int63())>>31 | uint64(r.Int63())<<32 }
func (r *Rand) Int31() int32    { return int32(r.Int63() >> 32) }
func (r *Rand) Int() int        { return int(uint(r.Int63())) }

func (r *Rand) Int63n(n int64) int64 {
	if n <= 0 {
		panic("invalid argument to Int63n")
	}
	return r.Int63() % n
}

func (r *Rand) Int31n(n int32) int32 {
	if n <= 0 {
		panic("invalid argument to Int31n")
	}
	return int32(r.Int63() % int64(n))
}

func (r *Rand) Intn(n int) int {
	if n <= 0 {
		panic("invalid argument to Intn")
	}
	return int(r.Int63() % int64(n))
}

func (r *Rand) Float64() float64 { return float64(r.Int63()>>10) / (1 << 53) }
func (r *Rand) Float32() float32 { return float32(r.Float64()) }

func (r *Rand) Perm(n int) []int {
	m := make([]int, n)
	for i := 0; i < n; i++ {
		j := r.Intn(i + 1)
		m[i] = m[j]
		m[j] = i
	}
	return m
}

func (r *Rand) Shuffle(n int, swap func(i, j int)) {
	for i := n - 1; i > 0; i-- {
		swap(i, r.Intn(i+1))
	}
}

var global = New(NewSource(1))

func Seed(seed int64)                 { global.Seed(seed) }
func Int63() int64                    { return global.Int63() }
func Uint32() uint32                  { return global.Uint32() }
func Uint64() uint64                  { return global.Uint64() }
func Int31() int32                    { return global.Int31() }
func Int() int                        { return global.Int() }
func Int63n(n int64) int64            { return global.Int63n(n) }
func Int31n(n int32) int32            { return global.Int31n(n) }
func Intn(n int) int                  { return global.Intn(n) }
func Float64() float64                { return global.Float64() }
func Float32() float32                { return global.Float32() }
func Perm(n int) []int                { return global.Perm(n) }
func Shuffle(n int, swap func(i, j int)) { global.Shuffle(n, swap) }
