package sync

type Locker interface {
	Lock()
	Unlock()
}
type Mutex struct {
	state int32
	sema  uint32
}
type RWMutex struct {
	w Mutex
	n int32
}
type WaitGroup struct {
	noCopy struct{}
	state  uint64
}
type Once struct {
	done uint32
	m    Mutex
}
type Cond struct {
	L Locker
	n int
}
type Pool struct {
	New func() interface{}
	p   int
}
type Map struct{ m int }

func (m *Mutex) Lock()
func (m *Mutex) Unlock()
func (m *Mutex) TryLock() bool
func (rw *RWMutex) Lock()
func (rw *RWMutex) Unlock()
func (rw *RWMutex) RLock()
func (rw *RWMutex) RUnlock()
func (wg *WaitGroup) Add(delta int)
func (wg *WaitGroup) Done()
func (wg *WaitGroup) Wait()
func (o *Once) Do(f func())
func NewCond(l Locker) *Cond
func (c *Cond) Wait()
func (c *Cond) Signal()
func (c *Cond) Broadcast()
func (p *Pool) Get() interface{}
func (p *Pool) Put(x interface{})
func (m *Map) Load(key interface{}) (value interface{}, ok bool)
func (m *Map) Store(key, value interface{})
func (m *Map) Delete(key interface{})
func (m *Map) Range(f func(key, value interface{}) bool)
