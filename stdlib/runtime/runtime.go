// Package runtime: the interpreter's run-time information.
package runtime

type Error interface {
	error
	RuntimeError()
}

const GOOS = "linux"
const GOARCH = "amd64"
const Compiler = "gc"

func GC()
func Gosched()
func NumGoroutine() int
func NumCPU() int
func GOMAXPROCS(n int) int
func Version() string                  { return "go1.19" }
func KeepAlive(x interface{})          {}
func SetFinalizer(obj, finalizer interface{})
func Goexit()
var MemProfileRate int = 512 * 1024

func init() { setMemProfileRateVar(&MemProfileRate) }

func setMemProfileRateVar(p *int)

// A MemProfileRecord counts the sampled objects allocated (and since freed) at one call stack
// with one size.
type MemProfileRecord struct {
	AllocBytes, FreeBytes     int64
	AllocObjects, FreeObjects int64
	Stack0                    [32]uintptr
}

func (r *MemProfileRecord) InUseBytes() int64   { return r.AllocBytes - r.FreeBytes }
func (r *MemProfileRecord) InUseObjects() int64 { return r.AllocObjects - r.FreeObjects }

func (r *MemProfileRecord) Stack() []uintptr {
	for i, v := range r.Stack0 {
		if v == 0 {
			return r.Stack0[0:i]
		}
	}
	return r.Stack0[0:]
}

// MemProfile copies the profile's records into p when they fit (ok); n is their number. Without
// inuseZero it leaves out records whose objects have all been freed.
func MemProfile(p []MemProfileRecord, inuseZero bool) (n int, ok bool) { return memProfile(p, inuseZero) }

func memProfile(p []MemProfileRecord, inuseZero bool) (n int, ok bool)

func Breakpoint() {}

// Caller reports the call site skip frames up: 0 is the caller of Caller.
func Caller(skip int) (pc uintptr, file string, line int, ok bool) {
	rpc := make([]uintptr, 1)
	if callers(skip+1, rpc) < 1 {
		return
	}
	frame, _ := CallersFrames(rpc).Next()
	return frame.PC, frame.File, frame.Line, frame.PC != 0
}

// Callers fills pc with the return addresses of the calling goroutine's frames: 0 is Callers.
func Callers(skip int, pc []uintptr) int {
	if len(pc) == 0 {
		return 0
	}
	return callers(skip, pc)
}

// callers: skip 0 is the frame that calls it.
func callers(skip int, pc []uintptr) int

// Stack formats the calling goroutine's trace into buf, then with all the other goroutines'.
func Stack(buf []byte, all bool) int { return copy(buf, stackText(all)) }

func stackText(all bool) string

// A Frame is a call site that Frames.Next reports.
type Frame struct {
	PC       uintptr
	Func     *Func
	Function string
	File     string
	Line     int
	Entry    uintptr
}

// Frames turns return addresses from Callers into call sites.
type Frames struct {
	callers []uintptr
}

func CallersFrames(callers []uintptr) *Frames { return &Frames{callers: callers} }

func (ci *Frames) Next() (frame Frame, more bool) {
	for len(ci.callers) > 0 && frame.PC == 0 {
		pc := ci.callers[0]
		ci.callers = ci.callers[1:]
		f := funcForPC(pc)
		if f == nil {
			continue
		}
		entry := f.Entry()
		if pc > entry {
			pc-- // inside the call, not after it
		}
		frame = Frame{PC: pc, Func: f, Function: f.Name(), Entry: entry}
		frame.File, frame.Line = f.FileLine(pc)
	}
	for len(ci.callers) > 0 && funcForPC(ci.callers[0]) == nil {
		ci.callers = ci.callers[1:]
	}
	return frame, len(ci.callers) > 0
}

// GOROOT returns $GOROOT, else the root of an installed Go tree ("" when there is none).
func GOROOT() string

// A Func describes a compiled function.
type Func struct {
	fn uintptr
}

func funcForPC(pc uintptr) *Func
func funcName(fn uintptr) string
func funcEntry(fn uintptr) uintptr
func funcFileLine(fn, pc uintptr) (file string, line int)

// FuncForPC returns the function whose code holds pc (from reflect's Value.Pointer), or nil.
func FuncForPC(pc uintptr) *Func { return funcForPC(pc) }

func (f *Func) Name() string {
	if f == nil {
		return ""
	}
	return funcName(f.fn)
}

func (f *Func) Entry() uintptr { return funcEntry(f.fn) }

func (f *Func) FileLine(pc uintptr) (file string, line int) { return funcFileLine(f.fn, pc) }

// Each goroutine runs on its own thread already.
func LockOSThread()   {}
func UnlockOSThread() {}

// MemStats has Go's fields; those the collector does not count stay zero.
type MemStats struct {
	Alloc         uint64
	TotalAlloc    uint64
	Sys           uint64
	Lookups       uint64
	Mallocs       uint64
	Frees         uint64
	HeapAlloc     uint64
	HeapSys       uint64
	HeapIdle      uint64
	HeapInuse     uint64
	HeapReleased  uint64
	HeapObjects   uint64
	StackInuse    uint64
	StackSys      uint64
	MSpanInuse    uint64
	MSpanSys      uint64
	MCacheInuse   uint64
	MCacheSys     uint64
	BuckHashSys   uint64
	GCSys         uint64
	OtherSys      uint64
	NextGC        uint64
	LastGC        uint64
	PauseTotalNs  uint64
	PauseNs       [256]uint64
	PauseEnd      [256]uint64
	NumGC         uint32
	NumForcedGC   uint32
	GCCPUFraction float64
	EnableGC      bool
	DebugGC       bool
	BySize        [61]struct {
		Size    uint32
		Mallocs uint64
		Frees   uint64
	}
}

// gcStats: the collector's heap size, free and unmapped bytes, bytes allocated in all and
// the number of collections.
func gcStats() (heap, free, unmapped, total, numGC uint64)

func ReadMemStats(m *MemStats) {
	heap, free, unmapped, total, numGC := gcStats()
	*m = MemStats{}
	m.Alloc, m.HeapAlloc, m.HeapInuse = heap-free, heap-free, heap-free
	m.TotalAlloc = total
	m.Sys, m.HeapSys = heap+unmapped, heap+unmapped
	m.HeapIdle, m.HeapReleased = free+unmapped, unmapped
	m.NextGC = heap
	m.NumGC = uint32(numGC)
	m.EnableGC = true
}
