package main

import (
	"fmt"
	"runtime"
	"strings"
)

var sink *[96]byte
var keep []*[48]int
var sinkBytes []byte

//go:noinline
func allocDropped(n int) {
	for i := 0; i < n; i++ {
		sink = new([96]byte)
	}
}

//go:noinline
func allocKept(n int) {
	for i := 0; i < n; i++ {
		keep = append(keep, new([48]int))
	}
}

type site struct {
	allocs, frees, bytes, inuse int64
	line                        int
	callers                     string
}

// The records whose innermost frame is in fn.
func profile(fn string) (s site) {
	runtime.GC()
	runtime.GC()
	n, _ := runtime.MemProfile(nil, true)
	recs := make([]runtime.MemProfileRecord, n+50)
	n, ok := runtime.MemProfile(recs, true)
	if !ok {
		panic("MemProfile: records do not fit")
	}
	for _, r := range recs[:n] {
		frames := runtime.CallersFrames(r.Stack())
		f, more := frames.Next()
		if f.Function != fn {
			continue
		}
		s.allocs += r.AllocObjects
		s.frees += r.FreeObjects
		s.bytes += r.AllocBytes
		s.inuse += r.InUseObjects()
		s.line = f.Line
		var names []string
		for more {
			f, more = frames.Next()
			names = append(names, f.Function)
		}
		s.callers = strings.Join(names, " ")
	}
	return
}

func main() {
	runtime.MemProfileRate = 0
	allocDropped(100)
	fmt.Println("rate 0:", profile("main.allocDropped").allocs)

	keep = make([]*[48]int, 0, 200)
	runtime.MemProfileRate = 1
	sinkBytes = make([]byte, 64<<10) // a new rate takes effect after some allocation
	allocKept(200)
	k := profile("main.allocKept")
	fmt.Println("kept:", k.allocs, k.bytes, k.inuse, k.line, k.callers)
	allocDropped(1000)
	d := profile("main.allocDropped")
	fmt.Println("dropped:", d.allocs, d.bytes/d.allocs, d.line, d.frees > 500, d.inuse < 500)

	n, ok := runtime.MemProfile(make([]runtime.MemProfileRecord, 1), true)
	fmt.Println("short:", n > 1, ok)
	runtime.KeepAlive(keep)
}
