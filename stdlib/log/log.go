// Package log: simple logging to standard error.
package log

import (
	"fmt"
	"io"
	"os"
	"runtime"
	"strconv"
)

const (
	Ldate = 1 << iota
	Ltime
	Lmicroseconds
	Llongfile
	Lshortfile
	LUTC
	Lmsgprefix
	LstdFlags = Ldate | Ltime
)

type Logger struct {
	out    io.Writer
	prefix string
	flag   int
}

func New(out io.Writer, prefix string, flag int) *Logger { return &Logger{out, prefix, flag} }

func timestamp(flag int) string

func (l *Logger) Output(calldepth int, s string) error {
	h := ""
	if l.flag&Lmsgprefix == 0 {
		h = l.prefix
	}
	if l.flag&(Ldate|Ltime|Lmicroseconds) != 0 {
		h += timestamp(l.flag)
	}
	if l.flag&(Lshortfile|Llongfile) != 0 {
		_, file, line, ok := runtime.Caller(calldepth)
		if !ok {
			file, line = "???", 0
		}
		if l.flag&Lshortfile != 0 {
			for i := len(file) - 1; i > 0; i-- {
				if file[i] == '/' {
					file = file[i+1:]
					break
				}
			}
		}
		h += file + ":" + strconv.Itoa(line) + ": "
	}
	if l.flag&Lmsgprefix != 0 {
		h += l.prefix
	}
	if len(s) == 0 || s[len(s)-1] != '\n' {
		s += "\n"
	}
	_, err := io.WriteString(l.out, h+s)
	return err
}

func (l *Logger) Print(v ...interface{})                 { l.Output(2, fmt.Sprint(v...)) }
func (l *Logger) Printf(format string, v ...interface{}) { l.Output(2, fmt.Sprintf(format, v...)) }
func (l *Logger) Println(v ...interface{})               { l.Output(2, fmt.Sprintln(v...)) }
func (l *Logger) Fatal(v ...interface{})                 { l.Output(2, fmt.Sprint(v...)); os.Exit(1) }
func (l *Logger) Fatalf(format string, v ...interface{}) { l.Output(2, fmt.Sprintf(format, v...)); os.Exit(1) }
func (l *Logger) Fatalln(v ...interface{})               { l.Output(2, fmt.Sprintln(v...)); os.Exit(1) }
func (l *Logger) Panic(v ...interface{}) {
	s := fmt.Sprint(v...)
	l.Output(2, s)
	panic(s)
}
func (l *Logger) Panicf(format string, v ...interface{}) {
	s := fmt.Sprintf(format, v...)
	l.Output(2, s)
	panic(s)
}
func (l *Logger) Panicln(v ...interface{}) {
	s := fmt.Sprintln(v...)
	l.Output(2, s)
	panic(s)
}
func (l *Logger) SetPrefix(p string)      { l.prefix = p }
func (l *Logger) SetFlags(f int)          { l.flag = f }
func (l *Logger) SetOutput(w io.Writer)   { l.out = w }
func (l *Logger) Prefix() string          { return l.prefix }
func (l *Logger) Flags() int              { return l.flag }
func (l *Logger) Writer() io.Writer       { return l.out }

var std = New(os.Stderr, "", LstdFlags)

func Default() *Logger                           { return std }
func Print(v ...interface{})                     { std.Output(2, fmt.Sprint(v...)) }
func Printf(format string, v ...interface{})     { std.Output(2, fmt.Sprintf(format, v...)) }
func Println(v ...interface{})                   { std.Output(2, fmt.Sprintln(v...)) }
func Fatal(v ...interface{})                     { std.Output(2, fmt.Sprint(v...)); os.Exit(1) }
func Fatalf(format string, v ...interface{})     { std.Output(2, fmt.Sprintf(format, v...)); os.Exit(1) }
func Fatalln(v ...interface{})                   { std.Output(2, fmt.Sprintln(v...)); os.Exit(1) }
func Panic(v ...interface{})                     { s := fmt.Sprint(v...); std.Output(2, s); panic(s) }
func Panicf(format string, v ...interface{})     { s := fmt.Sprintf(format, v...); std.Output(2, s); panic(s) }
func Panicln(v ...interface{})                   { s := fmt.Sprintln(v...); std.Output(2, s); panic(s) }
func Output(calldepth int, s string) error       { return std.Output(calldepth+1, s) }
func SetPrefix(p string)                         { std.SetPrefix(p) }
func SetFlags(f int)                             { std.SetFlags(f) }
func SetOutput(w io.Writer)                      { std.SetOutput(w) }
func Prefix() string                             { return std.Prefix() }
func Flags() int                                 { return std.Flags() }
func Writer() io.Writer                          { return std.Writer() }
