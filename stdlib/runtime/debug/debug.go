// Package debug: a few of the run-time's debugging controls.
package debug

import (
	"os"
	"runtime"
)

func SetGCPercent(percent int) int { return 100 }
func FreeOSMemory()
func SetMaxStack(bytes int) int  { return 1000000000 }
func SetMaxThreads(threads int) int { return 10000 }

// Stack returns the calling goroutine's trace.
func Stack() []byte {
	buf := make([]byte, 1024)
	for {
		n := runtime.Stack(buf, false)
		if n < len(buf) {
			return buf[:n]
		}
		buf = make([]byte, 2*len(buf))
	}
}

// PrintStack writes Stack's trace to standard error.
func PrintStack() { os.Stderr.Write(Stack()) }
