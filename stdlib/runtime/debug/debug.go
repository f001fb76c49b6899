// Package debug: a few of the run-time's debugging controls.
package debug

func SetGCPercent(percent int) int { return 100 }
func FreeOSMemory()
func SetMaxStack(bytes int) int  { return 1000000000 }
func SetMaxThreads(threads int) int { return 10000 }
func Stack() []byte              { return []byte("goroutine 1 [running]:\n") }
func PrintStack()                {}
