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

type MemStats struct {
	Alloc      uint64
	TotalAlloc uint64
	Sys        uint64
	Mallocs    uint64
	Frees      uint64
	HeapAlloc  uint64
	HeapSys    uint64
	HeapIdle   uint64
	HeapInuse  uint64
	NumGC      uint32
}

func ReadMemStats(m *MemStats) { readMemStats(m) }

func readMemStats(m *MemStats)
