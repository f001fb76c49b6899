package main

import (
	"fmt"
	"runtime"
)

var sink [][]byte

func main() {
	var a, b runtime.MemStats
	runtime.ReadMemStats(&a)
	for i := 0; i < 1000; i++ {
		sink = append(sink, make([]byte, 1024))
	}
	runtime.GC()
	runtime.ReadMemStats(&b)
	fmt.Println(b.TotalAlloc-a.TotalAlloc >= 1000*1024, b.NumGC > a.NumGC, b.Sys >= b.HeapAlloc, b.HeapAlloc > 0, b.EnableGC, len(b.PauseNs), len(b.BySize))
	_ = b.HeapObjects + b.PauseTotalNs + b.Lookups + uint64(b.NumForcedGC)
}
