package os

import "time"

type File struct{ fd int }
type FileMode uint32
type FileInfo interface {
	Name() string
	Size() int64
	Mode() FileMode
	ModTime() time.Time
	IsDir() bool
	Sys() interface{}
}
type Signal interface {
	String() string
	Signal()
}

var Args []string
var Stdin, Stdout, Stderr *File
var ErrNotExist error

func Exit(code int)
func Getenv(key string) string
func Setenv(key, value string) error
func Getpid() int
func Getwd() (dir string, err error)
func Open(name string) (*File, error)
func Create(name string) (*File, error)
func Remove(name string) error
func RemoveAll(path string) error
func MkdirTemp(dir, pattern string) (string, error)
func TempDir() string
func ReadFile(name string) ([]byte, error)
func WriteFile(name string, data []byte, perm FileMode) error
func Stat(name string) (FileInfo, error)
func Hostname() (name string, err error)
func (f *File) Write(b []byte) (n int, err error)
func (f *File) WriteString(s string) (n int, err error)
func (f *File) Read(b []byte) (n int, err error)
func (f *File) Close() error
func (f *File) Name() string
func (f *File) Sync() error
func (f *File) Fd() uintptr

type DirEntry interface {
	Name() string
	IsDir() bool
	Type() FileMode
	Info() (FileInfo, error)
}

func ReadDir(name string) ([]DirEntry, error)
func (m FileMode) IsDir() bool
func (m FileMode) IsRegular() bool
func (m FileMode) String() string
