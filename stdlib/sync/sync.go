// Package sync: mutual exclusion and waiting. Blocked goroutines park in the runtime (and count
// for its deadlock detection) instead of spinning.
package sync

type Locker interface {
	Lock()
	Unlock()
}

// Natives over words of these structs: see sync_natives.cpp.
func mutexLock(state *int32)
func mutexTryLock(state *int32) bool
func mutexUnlock(state *int32) bool
func semAcquire(s *uint32)
func semRelease(s *uint32, n int32)
func atomicAdd(p *int32, d int32) int32
func atomicLoad(p *uint32) uint32
func atomicStore(p *uint32, v uint32)
func wgAdd(wg *WaitGroup, delta int) bool
func wgWait(wg *WaitGroup)
func notifyAdd(l *[2]uint32) uint32
func notifyWait(l *[2]uint32, t uint32)
func notifyOne(l *[2]uint32)
func notifyAll(l *[2]uint32)
func fatal(s string)

// A Mutex is a mutual exclusion lock; its state is 0 (unlocked), 1 (locked) or 2 (locked, with
// goroutines waiting).
type Mutex struct {
	state int32
	sema  uint32
}

func (m *Mutex) Lock()         { mutexLock(&m.state) }
func (m *Mutex) TryLock() bool { return mutexTryLock(&m.state) }
func (m *Mutex) Unlock() {
	if !mutexUnlock(&m.state) {
		fatal("sync: unlock of unlocked mutex")
	}
}

const maxReaders = 1 << 30

// An RWMutex is a reader/writer lock. A waiting writer keeps new readers out: readerCount is
// lowered by maxReaders while a writer waits or holds the lock.
type RWMutex struct {
	w           Mutex
	writerSem   uint32
	readerSem   uint32
	readerCount int32
	readerWait  int32
}

func (rw *RWMutex) RLock() {
	if atomicAdd(&rw.readerCount, 1) < 0 {
		semAcquire(&rw.readerSem)
	}
}

func (rw *RWMutex) TryRLock() bool {
	for {
		c := atomicAdd(&rw.readerCount, 0)
		if c < 0 {
			return false
		}
		if casInt32(&rw.readerCount, c, c+1) {
			return true
		}
	}
}

func (rw *RWMutex) RUnlock() {
	if r := atomicAdd(&rw.readerCount, -1); r < 0 {
		if r+1 == 0 || r+1 == -maxReaders {
			fatal("sync: RUnlock of unlocked RWMutex")
		}
		if atomicAdd(&rw.readerWait, -1) == 0 {
			semRelease(&rw.writerSem, 1)
		}
	}
}

func (rw *RWMutex) Lock() {
	rw.w.Lock()
	r := atomicAdd(&rw.readerCount, -maxReaders) + maxReaders
	if r != 0 && atomicAdd(&rw.readerWait, r) != 0 {
		semAcquire(&rw.writerSem)
	}
}

func (rw *RWMutex) TryLock() bool {
	if !rw.w.TryLock() {
		return false
	}
	if !casInt32(&rw.readerCount, 0, -maxReaders) {
		rw.w.Unlock()
		return false
	}
	return true
}

func (rw *RWMutex) Unlock() {
	r := atomicAdd(&rw.readerCount, maxReaders)
	if r >= maxReaders {
		fatal("sync: Unlock of unlocked RWMutex")
	}
	if r > 0 {
		semRelease(&rw.readerSem, r)
	}
	rw.w.Unlock()
}

func (rw *RWMutex) RLocker() Locker { return (*rlocker)(rw) }

type rlocker RWMutex

func (r *rlocker) Lock()   { (*RWMutex)(r).RLock() }
func (r *rlocker) Unlock() { (*RWMutex)(r).RUnlock() }

func casInt32(p *int32, old, new int32) bool

// A WaitGroup waits for a collection of goroutines to finish; gen changes whenever the counter
// drops to zero, which is what waiters wait on.
type WaitGroup struct {
	n   int64
	gen uint32
	_   uint32
}

func (wg *WaitGroup) Add(delta int) {
	if !wgAdd(wg, delta) {
		panic("sync: negative WaitGroup counter")
	}
}
func (wg *WaitGroup) Done() { wg.Add(-1) }
func (wg *WaitGroup) Wait() { wgWait(wg) }

// Once runs a function once; a panicking f counts as done.
type Once struct {
	done uint32
	m    Mutex
}

func (o *Once) Do(f func()) {
	if atomicLoad(&o.done) == 0 {
		o.doSlow(f)
	}
}

func (o *Once) doSlow(f func()) {
	o.m.Lock()
	defer o.m.Unlock()
	if o.done == 0 {
		defer atomicStore(&o.done, 1)
		f()
	}
}

// Cond: goroutines wait for an event under L; tickets keep Signal's order.
type Cond struct {
	L      Locker
	notify [2]uint32
}

func NewCond(l Locker) *Cond { return &Cond{L: l} }

func (c *Cond) Wait() {
	t := notifyAdd(&c.notify)
	c.L.Unlock()
	notifyWait(&c.notify, t)
	c.L.Lock()
}
func (c *Cond) Signal()    { notifyOne(&c.notify) }
func (c *Cond) Broadcast() { notifyAll(&c.notify) }

// Map is a map safe for concurrent use; Range sees a snapshot and may call the other methods.
type Map struct {
	mu Mutex
	m  map[any]any
}

func (m *Map) Load(key any) (value any, ok bool) {
	m.mu.Lock()
	value, ok = m.m[key]
	m.mu.Unlock()
	return
}

func (m *Map) Store(key, value any) {
	m.mu.Lock()
	defer m.mu.Unlock()
	if m.m == nil {
		m.m = map[any]any{}
	}
	m.m[key] = value
}

func (m *Map) LoadOrStore(key, value any) (actual any, loaded bool) {
	m.mu.Lock()
	defer m.mu.Unlock()
	if v, ok := m.m[key]; ok {
		return v, true
	}
	if m.m == nil {
		m.m = map[any]any{}
	}
	m.m[key] = value
	return value, false
}

func (m *Map) LoadAndDelete(key any) (value any, loaded bool) {
	m.mu.Lock()
	defer m.mu.Unlock()
	value, loaded = m.m[key]
	delete(m.m, key)
	return
}

func (m *Map) Delete(key any) {
	m.mu.Lock()
	delete(m.m, key)
	m.mu.Unlock()
}

func (m *Map) Range(f func(key, value any) bool) {
	m.mu.Lock()
	ks := make([]any, 0, len(m.m))
	vs := make([]any, 0, len(m.m))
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
	New   func() any
	mu    Mutex
	items []any
}

func (p *Pool) Get() any {
	p.mu.Lock()
	if n := len(p.items); n > 0 {
		x := p.items[n-1]
		p.items[n-1] = nil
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

func (p *Pool) Put(x any) {
	if x == nil {
		return
	}
	p.mu.Lock()
	p.items = append(p.items, x)
	p.mu.Unlock()
}
