package main

import (
	"fmt"
	"path/filepath"
	"runtime"
	"runtime/debug"
	"strings"
)

// frames lists the calling goroutine's frames as function:line, from skip up.
func frames(skip int) string {
	pcs := make([]uintptr, 32)
	n := runtime.Callers(skip, pcs)
	it := runtime.CallersFrames(pcs[:n])
	var out []string
	for {
		f, more := it.Next()
		switch {
		case !strings.HasPrefix(f.Function, "runtime."):
			out = append(out, fmt.Sprintf("%s:%d", f.Function, f.Line))
		case f.Function == "runtime.gopanic", f.Function == "runtime.main", f.Function == "runtime.goexit":
			out = append(out, f.Function)
		}
		if !more {
			break
		}
	}
	return strings.Join(out, " ")
}

func inner() string { return frames(1) }

type T struct{}

func (T) M() string { return inner() }

func f(p *int) {
	*p = 1
}

func traceLine(s string) string {
	i := strings.Index(s, "main.main()\n\t")
	if i < 0 {
		return "no main.main in " + s
	}
	s = s[i+len("main.main()\n\t"):]
	s = s[:strings.Index(s, "\n")]
	file := s[:strings.LastIndex(s, ":")]
	rest := s[strings.LastIndex(s, ":")+1:]
	return fmt.Sprintf("%v %s %s %v", filepath.IsAbs(file), filepath.Base(file), strings.Fields(rest)[0], strings.HasPrefix(strings.Fields(rest)[1], "+0x"))
}

func main() {
	fmt.Println(T{}.M())
	func() { fmt.Println(frames(2)) }()

	pc, file, line, ok := runtime.Caller(0)
	fmt.Println(runtime.FuncForPC(pc).Name(), filepath.IsAbs(file), filepath.Base(file), line, ok)
	_, _, _, ok = runtime.Caller(100)
	fmt.Println(ok, runtime.Callers(0, nil))

	// a deferred call sees the frame that panicked, under runtime.gopanic
	func() {
		defer func() {
			recover()
			fmt.Println(frames(1))
		}()
		f(nil)
	}()

	// a deferred call at the end of its function is called from the closing brace
	var at int
	func() {
		defer func() { _, _, at, _ = runtime.Caller(1) }()
		at = 0
	}()
	fmt.Println(at)

	buf := make([]byte, 4096)
	s := string(buf[:runtime.Stack(buf, false)])
	fmt.Println(strings.HasPrefix(s, "goroutine 1 [running]:\nmain.main()\n"), traceLine(s))
	d := string(debug.Stack())
	fmt.Println(traceLine(d))
}
