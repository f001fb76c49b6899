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
func Goexit()                          { panic("runtime.Goexit is not supported") }
var MemProfileRate int = 512 * 1024

func Breakpoint() {}

func Caller(skip int) (pc uintptr, file string, line int, ok bool)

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

func callers(skip int, pc []uintptr) int
func stack(skip int) string

// Callers fills pc with the program counters of the calling goroutine's frames: skip 0 is
// Callers itself, 1 its caller.
func Callers(skip int, pc []uintptr) int { return callers(skip, pc) }

// Stack writes the calling goroutine's trace into buf (all goroutines are not listed).
func Stack(buf []byte, all bool) int { return copy(buf, stack(1)) }

// Each goroutine runs on its own thread already.
func LockOSThread()   {}
func UnlockOSThread() {}

// A Frame is one call site of a stack that CallersFrames walks.
type Frame struct {
	PC       uintptr
	Func     *Func
	Function string
	File     string
	Line     int
	Entry    uintptr
}

// Frames walks the program counters that Callers returned.
type Frames struct {
	pcs []uintptr
}

func CallersFrames(callers []uintptr) *Frames { return &Frames{pcs: callers} }

// Next returns the next frame and whether more follow.
func (ci *Frames) Next() (frame Frame, more bool) {
	for len(ci.pcs) > 0 {
		pc := ci.pcs[0]
		ci.pcs = ci.pcs[1:]
		f := FuncForPC(pc)
		if f == nil {
			continue
		}
		frame = Frame{PC: pc, Func: f, Function: f.Name(), Entry: f.Entry()}
		frame.File, frame.Line = f.FileLine(pc)
		return frame, len(ci.pcs) > 0
	}
	return Frame{}, false
}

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
