// Package sync: mutual exclusion and waiting (over the engine's atomics).
package sync

type Locker interface {
	Lock()
	Unlock()
}

type Mutex struct {
	state int32
}

func lock(p *int32)
func unlock(p *int32) bool
func tryLock(p *int32) bool
func addWait(p *int64, d int64) int64
func waitZero(p *int64)

func (m *Mutex) Lock()         { lock(&m.state) }
func (m *Mutex) TryLock() bool { return tryLock(&m.state) }
func (m *Mutex) Unlock() {
	if !unlock(&m.state) {
		panic("sync: unlock of unlocked mutex")
	}
}

// RWMutex: readers share the lock; a writer holds it alone.
type RWMutex struct {
	w       Mutex
	readers int64
}

func (rw *RWMutex) Lock() {
	rw.w.Lock()
	waitZero(&rw.readers)
}
func (rw *RWMutex) Unlock() { rw.w.Unlock() }
func (rw *RWMutex) RLock() {
	rw.w.Lock()
	addWait(&rw.readers, 1)
	rw.w.Unlock()
}
func (rw *RWMutex) RUnlock() {
	if addWait(&rw.readers, -1) < 0 {
		panic("sync: RUnlock of unlocked RWMutex")
	}
}
func (rw *RWMutex) RLocker() Locker { return (*rlocker)(rw) }

type rlocker RWMutex

func (r *rlocker) Lock()   { (*RWMutex)(r).RLock() }
func (r *rlocker) Unlock() { (*RWMutex)(r).RUnlock() }

type WaitGroup struct {
	n int64
}

func (wg *WaitGroup) Add(delta int) {
	if addWait(&wg.n, int64(delta)) < 0 {
		panic("sync: negative WaitGroup counter")
	}
}
func (wg *WaitGroup) Done() { wg.Add(-1) }
func (wg *WaitGroup) Wait() { waitZero(&wg.n) }

type Once struct {
	m    Mutex
	done bool
}

func (o *Once) Do(f func()) {
	o.m.Lock()
	defer o.m.Unlock()
	if !o.done {
		defer func() { o.done = true }()
		f()
	}
}

// Cond: waiting for a condition (by polling the lock).
type Cond struct {
	L   Locker
	gen int64
}

func NewCond(l Locker) *Cond { return &Cond{L: l} }
func (c *Cond) Wait() {
	g := addWait(&c.gen, 0)
	c.L.Unlock()
	for addWait(&c.gen, 0) == g {
		yield()
	}
	c.L.Lock()
}
func (c *Cond) Signal()    { addWait(&c.gen, 1) }
func (c *Cond) Broadcast() { addWait(&c.gen, 1) }

func yield()

// Map is a map safe for concurrent use.
type Map struct {
	mu Mutex
	m  map[interface{}]interface{}
}

func (m *Map) Load(key interface{}) (value interface{}, ok bool) {
	m.mu.Lock()
	defer m.mu.Unlock()
	value, ok = m.m[key]
	return
}
func (m *Map) Store(key, value interface{}) {
	m.mu.Lock()
	defer m.mu.Unlock()
	if m.m == nil {
		m.m = map[interface{}]interface{}{}
	}
	m.m[key] = value
}
func (m *Map) LoadOrStore(key, value interface{}) (actual interface{}, loaded bool) {
	m.mu.Lock()
	defer m.mu.Unlock()
	if v, ok := m.m[key]; ok {
		return v, true
	}
	if m.m == nil {
		m.m = map[interface{}]interface{}{}
	}
	m.m[key] = value
	return value, false
}
func (m *Map) Delete(key interface{}) {
	m.mu.Lock()
	defer m.mu.Unlock()
	delete(m.m, key)
}
func (m *Map) Range(f func(key, value interface{}) bool) {
	m.mu.Lock()
	var ks, vs []interface{}
	for k, v := range m.m {
		ks = append(ks, k)
		vs = append(vs, v)
	}
	m.mu.Unlock()
	for i := range ks {
		if !f(ks[i], vs[i]) {
			break
		}
	}
}

// Pool is a set of temporary objects.
type Pool struct {
	New   func() interface{}
	mu    Mutex
	items []interface{}
}

func (p *Pool) Get() interface{} {
	p.mu.Lock()
	if n := len(p.items); n > 0 {
		x := p.items[n-1]
		p.items = p.items[:n-1]
		p.mu.Unlock()
		return x
	}
	p.mu.Unlock()
	if p.New != nil {
		return p.New()
	}
	return nil
}
func (p *Pool) Put(x interface{}) {
	p.mu.Lock()
	p.items = append(p.items, x)
	p.mu.Unlock()
}
