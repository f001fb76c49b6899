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

type PathError struct {
	Op   string
	Path string
	Err  error
}

func (e *PathError) Error() string
func (e *PathError) Unwrap() error
func Chdir(dir string) error
func Mkdir(name string, perm FileMode) error
func MkdirAll(path string, perm FileMode) error
func Lstat(name string) (FileInfo, error)
func OpenFile(name string, flag int, perm FileMode) (*File, error)
func Environ() []string
func LookupEnv(key string) (string, bool)
func Executable() (string, error)
func IsNotExist(err error) bool
func IsExist(err error) bool

const (
	O_RDONLY int = 0
	O_WRONLY int = 1
	O_RDWR   int = 2
	O_APPEND int = 0x400
	O_CREATE int = 0x40
	O_TRUNC  int = 0x200
)

func (f *File) Seek(offset int64, whence int) (ret int64, err error)
func (f *File) Stat() (FileInfo, error)
func (f *File) ReadAt(b []byte, off int64) (n int, err error)
