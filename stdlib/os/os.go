// Package os: the process's files, arguments, environment and exit.
package os

import "errors"

type File struct {
	fd   int
	name string
}

var (
	Stdin  = &File{0, "/dev/stdin"}
	Stdout = &File{1, "/dev/stdout"}
	Stderr = &File{2, "/dev/stderr"}
)

var Args []string

var ErrNotExist = errors.New("file does not exist")

func init() {
	Args = runtimeArgs()
}

func runtimeArgs() []string
func write(fd int, b []byte) int
func writeString(fd int, s string) int
func read(fd int, b []byte) int

func (f *File) Name() string { return f.name }

func (f *File) Fd() uintptr { return uintptr(f.fd) }

func (f *File) Write(b []byte) (n int, err error) {
	n = write(f.fd, b)
	if n < 0 {
		return 0, errors.New("write " + f.name + ": bad file descriptor")
	}
	return n, nil
}

func (f *File) WriteString(s string) (n int, err error) {
	n = writeString(f.fd, s)
	if n < 0 {
		return 0, errors.New("write " + f.name + ": bad file descriptor")
	}
	return n, nil
}

type eofError struct{}

func (eofError) Error() string { return "EOF" }

func (f *File) Read(b []byte) (n int, err error) {
	if len(b) == 0 {
		return 0, nil
	}
	n = read(f.fd, b)
	if n < 0 {
		return 0, errors.New("read " + f.name + ": bad file descriptor")
	}
	if n == 0 {
		return 0, eof
	}
	return n, nil
}

var eof error = eofError{}

func (f *File) Close() error { return nil }

func Exit(code int)
func Getenv(key string) string
func LookupEnv(key string) (string, bool)
func Setenv(key, value string) error {
	setenv(key, value)
	return nil
}
func setenv(key, value string)
func Getpid() int
func Hostname() (name string, err error) {
	return hostname(), nil
}
func hostname() string
