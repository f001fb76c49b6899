package main

import (
	"fmt"
	"reflect"
	"runtime"
	"runtime/debug"
	"strings"
)

type Base struct {
	ID   int
	Name string
}

type Other struct {
	Name string
	x    bool
}

type Rec struct {
	Base
	*Other
	Name  string
	Extra []int
	deep
}

type deep struct {
	Base
	Z int
}

func where() string {
	pc, file, line, ok := runtime.Caller(1)
	f := runtime.FuncForPC(pc)
	fl, ln := f.FileLine(pc)
	return fmt.Sprint(f.Name(), " ", file[strings.LastIndex(file, "/")+1:], ":", line, " ", ok, " ", fl == file, ln == line)
}

func trace() []string {
	pcs := make([]uintptr, 10)
	n := runtime.Callers(1, pcs)
	frames := runtime.CallersFrames(pcs[:n])
	var out []string
	for {
		fr, more := frames.Next()
		if strings.HasPrefix(fr.Function, "main.") {
			out = append(out, fmt.Sprintf("%s:%d", fr.Function, fr.Line))
		}
		if !more {
			break
		}
	}
	return out
}

func inner() []string { return trace() }

func main() {
	fmt.Println(where())
	fmt.Println(trace())
	fmt.Println(inner())
	func() { fmt.Println(where()) }()
	pcs := make([]uintptr, 1)
	fmt.Println(runtime.Callers(0, pcs), runtime.Callers(100, pcs))
	_, _, _, ok := runtime.Caller(100)
	fmt.Println(ok)
	st := string(debug.Stack())
	fmt.Println(strings.HasPrefix(st, "goroutine 1 [running]:\nruntime/debug.Stack()"), strings.Contains(st, "main.main()"))
	buf := make([]byte, 10)
	fmt.Println(runtime.Stack(buf, false), string(buf))
	buf = make([]byte, 4096)
	n := runtime.Stack(buf, false)
	fmt.Println(strings.Count(string(buf[:n]), "\n"), strings.Contains(string(buf[:n]), "main.main()\n\t"))
	runtime.LockOSThread()
	runtime.UnlockOSThread()

	for _, f := range reflect.VisibleFields(reflect.TypeOf(Rec{})) {
		fmt.Println(f.Name, f.Index, f.Type, f.Anonymous, f.IsExported())
	}
	fmt.Println(len(reflect.VisibleFields(reflect.TypeOf(struct{}{}))))
	for _, arg := range []any{nil, 5} {
		func() {
			defer func() { fmt.Println(recover()) }()
			if arg == nil {
				reflect.VisibleFields(nil)
			}
			reflect.VisibleFields(reflect.TypeOf(arg))
		}()
	}
}
