package runtime

type Error interface {
	error
	RuntimeError()
}
type MemStats struct {
	Alloc, TotalAlloc, Sys, Lookups, Mallocs, Frees uint64
	HeapAlloc, HeapSys, HeapIdle, HeapInuse, HeapReleased, HeapObjects uint64
	NumGC uint32
	PauseTotalNs uint64
}
type Func struct{ opaque struct{} }
type Frame struct {
	PC       uintptr
	Func     *Func
	Function string
	File     string
	Line     int
	Entry    uintptr
}
type Frames struct{ frames []Frame }

const GOOS = "linux"
const GOARCH = "amd64"
const Compiler = "gc"

func GC()
func Gosched()
func GOMAXPROCS(n int) int
func NumGoroutine() int
func NumCPU() int
func Goexit()
func ReadMemStats(m *MemStats)
func Caller(skip int) (pc uintptr, file string, line int, ok bool)
func Callers(skip int, pc []uintptr) int
func CallersFrames(callers []uintptr) *Frames
func FuncForPC(pc uintptr) *Func
func SetFinalizer(obj interface{}, finalizer interface{})
func KeepAlive(x interface{})
func LockOSThread()
func UnlockOSThread()
func Breakpoint()
func Stack(buf []byte, all bool) int
func Version() string
func (f *Func) Name() string
func (f *Func) Entry() uintptr
func (f *Func) FileLine(pc uintptr) (file string, line int)
func (ci *Frames) Next() (frame Frame, more bool)

var MemProfileRate int

type MemProfileRecord struct {
	AllocBytes, FreeBytes     int64
	AllocObjects, FreeObjects int64
	Stack0                    [32]uintptr
}

func (r *MemProfileRecord) InUseBytes() int64
func (r *MemProfileRecord) InUseObjects() int64
func (r *MemProfileRecord) Stack() []uintptr
func MemProfile(p []MemProfileRecord, inuseZero bool) (n int, ok bool)
func GOROOT() string
