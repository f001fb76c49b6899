package debug

func SetGCPercent(percent int) int
func FreeOSMemory()
func PrintStack()
func Stack() []byte
func SetMaxStack(bytes int) int
func SetPanicOnFault(enabled bool) bool
func SetTraceback(level string)
