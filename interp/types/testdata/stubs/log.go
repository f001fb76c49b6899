package log

import "io"

type Logger struct{ prefix string }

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

func New(out io.Writer, prefix string, flag int) *Logger
func Print(v ...interface{})
func Printf(format string, v ...interface{})
func Println(v ...interface{})
func Fatal(v ...interface{})
func Fatalf(format string, v ...interface{})
func Fatalln(v ...interface{})
func Panic(v ...interface{})
func Panicf(format string, v ...interface{})
func SetFlags(flag int)
func SetPrefix(prefix string)
func SetOutput(w io.Writer)
func (l *Logger) Printf(format string, v ...interface{})
func (l *Logger) Println(v ...interface{})
func (l *Logger) Fatalf(format string, v ...interface{})
