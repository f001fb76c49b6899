package flag

func Bool(name string, value bool, usage string) *bool
func Int(name string, value int, usage string) *int
func String(name string, value string, usage string) *string
func Parse()
func Args() []string
func Arg(i int) string
func NArg() int
func NFlag() int
