// Package syscall: the operating system's error numbers, signals and open flags.
package syscall

import (
	"internal/oserror"
	"unsafe"
)

type Errno uintptr

func errnoText(e int) string
func signalText(s int) string

func (e Errno) Error() string { return errnoText(int(e)) }

func (e Errno) Is(target error) bool {
	switch target {
	case oserror.ErrPermission:
		return e == EACCES || e == EPERM
	case oserror.ErrExist:
		return e == EEXIST || e == ENOTEMPTY
	case oserror.ErrNotExist:
		return e == ENOENT
	}
	return false
}

func (e Errno) Temporary() bool {
	return e == EINTR || e == EMFILE || e == ENFILE || e.Timeout()
}

func (e Errno) Timeout() bool { return e == EAGAIN || e == EWOULDBLOCK || e == ETIMEDOUT }

const (
	EPERM       Errno = 1
	ENOENT      Errno = 2
	ESRCH       Errno = 3
	EINTR       Errno = 4
	EIO         Errno = 5
	ENXIO       Errno = 6
	E2BIG       Errno = 7
	ENOEXEC     Errno = 8
	EBADF       Errno = 9
	ECHILD      Errno = 10
	EAGAIN      Errno = 11
	ENOMEM      Errno = 12
	EACCES      Errno = 13
	EFAULT      Errno = 14
	EBUSY       Errno = 16
	EEXIST      Errno = 17
	EXDEV       Errno = 18
	ENODEV      Errno = 19
	ENOTDIR     Errno = 20
	EISDIR      Errno = 21
	EINVAL      Errno = 22
	ENFILE      Errno = 23
	EMFILE      Errno = 24
	ENOTTY      Errno = 25
	EFBIG       Errno = 27
	ENOSPC      Errno = 28
	ESPIPE      Errno = 29
	EROFS       Errno = 30
	EMLINK      Errno = 31
	EPIPE       Errno = 32
	ERANGE      Errno = 34
	EDEADLK     Errno = 35
	ENAMETOOLONG Errno = 36
	ENOSYS      Errno = 38
	ENOTEMPTY   Errno = 39
	ELOOP       Errno = 40
	EWOULDBLOCK Errno = 11
	ETIMEDOUT   Errno = 110
	ECONNREFUSED Errno = 111
)

type Signal int

func (s Signal) Signal() {}

func (s Signal) String() string { return signalText(int(s)) }

const (
	SIGHUP  Signal = 1
	SIGINT  Signal = 2
	SIGQUIT Signal = 3
	SIGILL  Signal = 4
	SIGTRAP Signal = 5
	SIGABRT Signal = 6
	SIGBUS  Signal = 7
	SIGFPE  Signal = 8
	SIGKILL Signal = 9
	SIGUSR1 Signal = 10
	SIGSEGV Signal = 11
	SIGUSR2 Signal = 12
	SIGPIPE Signal = 13
	SIGALRM Signal = 14
	SIGTERM Signal = 15
	SIGCHLD Signal = 17
	SIGCONT Signal = 18
	SIGSTOP Signal = 19
)

const (
	O_RDONLY    = 0x0
	O_WRONLY    = 0x1
	O_RDWR      = 0x2
	O_CREAT     = 0x40
	O_EXCL      = 0x80
	O_NOCTTY    = 0x100
	O_TRUNC     = 0x200
	O_APPEND    = 0x400
	O_NONBLOCK  = 0x800
	O_SYNC      = 0x101000
	O_CLOEXEC   = 0x80000
	O_DIRECTORY = 0x10000
)

const (
	S_IFMT   = 0xf000
	S_IFBLK  = 0x6000
	S_IFCHR  = 0x2000
	S_IFDIR  = 0x4000
	S_IFIFO  = 0x1000
	S_IFLNK  = 0xa000
	S_IFREG  = 0x8000
	S_IFSOCK = 0xc000
	S_ISGID  = 0x400
	S_ISUID  = 0x800
	S_ISVTX  = 0x200
)

func Getpid() int
func Getppid() int
func Getuid() int
func Getgid() int
func Geteuid() int
func Getegid() int
func Kill(pid int, sig Signal) error {
	if e := kill(pid, int(sig)); e != 0 {
		return Errno(e)
	}
	return nil
}
func kill(pid, sig int) int

func Getenv(key string) (value string, found bool)

// Results of the raw calls: an errno (0 when the call succeeded) beside the value.
func errnoErr(e int) error {
	if e == 0 {
		return nil
	}
	return Errno(e)
}

type Timespec struct {
	Sec  int64
	Nsec int64
}

func (ts *Timespec) Unix() (sec int64, nsec int64) { return ts.Sec, ts.Nsec }
func (ts *Timespec) Nano() int64                   { return ts.Sec*1e9 + ts.Nsec }

func NsecToTimespec(nsec int64) Timespec { return Timespec{nsec / 1e9, nsec % 1e9} }

type Stat_t struct {
	Dev       uint64
	Ino       uint64
	Nlink     uint64
	Mode      uint32
	Uid       uint32
	Gid       uint32
	X__pad0   int32
	Rdev      uint64
	Size      int64
	Blksize   int64
	Blocks    int64
	Atim      Timespec
	Mtim      Timespec
	Ctim      Timespec
	X__unused [3]int64
}

func open(path string, mode int, perm uint32) (int, int)
func closeFd(fd int) int
func read(fd int, p []byte) (int, int)
func write(fd int, p []byte) (int, int)
func pread(fd int, p []byte, off int64) (int, int)
func pwrite(fd int, p []byte, off int64) (int, int)
func seek(fd int, off int64, whence int) (int64, int)
func stat(path string, st *Stat_t) int
func lstat(path string, st *Stat_t) int
func fstat(fd int, st *Stat_t) int
func mkdir(path string, mode uint32) int
func unlink(path string) int
func rmdir(path string) int
func rename(from, to string) int
func getwd() (string, int)
func chdir(path string) int
func chmod(path string, mode uint32) int
func fchmod(fd int, mode uint32) int
func fchown(fd int, uid, gid int) int
func chown(path string, uid, gid int) int
func lchown(path string, uid, gid int) int
func symlink(oldpath, newpath string) int
func link(oldpath, newpath string) int
func readlink(path string) (string, int)
func truncate(path string, length int64) int
func ftruncate(fd int, length int64) int
func fsync(fd int) int
func utimesNano(path string, atime, mtime int64) int
func pipe2(flags int) (int, int, int)
func dup(fd int) (int, int)
func readDirNames(fd int) ([]string, []uint8, int)
func setenv(key, value string) int
func unsetenv(key string) int
func Clearenv()
func Environ() []string

func Open(path string, mode int, perm uint32) (fd int, err error) {
	fd, e := open(path, mode, perm)
	return fd, errnoErr(e)
}
func Close(fd int) error { return errnoErr(closeFd(fd)) }
func Read(fd int, p []byte) (n int, err error) {
	n, e := read(fd, p)
	return n, errnoErr(e)
}
func Write(fd int, p []byte) (n int, err error) {
	n, e := write(fd, p)
	return n, errnoErr(e)
}
func Pread(fd int, p []byte, offset int64) (n int, err error) {
	n, e := pread(fd, p, offset)
	return n, errnoErr(e)
}
func Pwrite(fd int, p []byte, offset int64) (n int, err error) {
	n, e := pwrite(fd, p, offset)
	return n, errnoErr(e)
}
func Seek(fd int, offset int64, whence int) (off int64, err error) {
	off, e := seek(fd, offset, whence)
	return off, errnoErr(e)
}
func Stat(path string, st *Stat_t) error          { return errnoErr(stat(path, st)) }
func Lstat(path string, st *Stat_t) error         { return errnoErr(lstat(path, st)) }
func Fstat(fd int, st *Stat_t) error              { return errnoErr(fstat(fd, st)) }
func Mkdir(path string, mode uint32) error        { return errnoErr(mkdir(path, mode)) }
func Unlink(path string) error                    { return errnoErr(unlink(path)) }
func Rmdir(path string) error                     { return errnoErr(rmdir(path)) }
func Rename(from, to string) error                { return errnoErr(rename(from, to)) }
func Chdir(path string) error                     { return errnoErr(chdir(path)) }
func Chmod(path string, mode uint32) error        { return errnoErr(chmod(path, mode)) }
func Fchmod(fd int, mode uint32) error            { return errnoErr(fchmod(fd, mode)) }
func Fchown(fd int, uid, gid int) error           { return errnoErr(fchown(fd, uid, gid)) }
func Chown(path string, uid, gid int) error       { return errnoErr(chown(path, uid, gid)) }
func Lchown(path string, uid, gid int) error      { return errnoErr(lchown(path, uid, gid)) }
func Symlink(oldpath, newpath string) error       { return errnoErr(symlink(oldpath, newpath)) }
func Link(oldpath, newpath string) error          { return errnoErr(link(oldpath, newpath)) }
func Truncate(path string, length int64) error    { return errnoErr(truncate(path, length)) }
func Ftruncate(fd int, length int64) error        { return errnoErr(ftruncate(fd, length)) }
func Fsync(fd int) error                          { return errnoErr(fsync(fd)) }
func Setenv(key, value string) error              { return errnoErr(setenv(key, value)) }
func Unsetenv(key string) error                   { return errnoErr(unsetenv(key)) }
func Getwd() (string, error) {
	s, e := getwd()
	return s, errnoErr(e)
}
func Dup(fd int) (int, error) {
	n, e := dup(fd)
	return n, errnoErr(e)
}
func ReadlinkString(path string) (string, error) {
	s, e := readlink(path)
	return s, errnoErr(e)
}
func Readlink(path string, buf []byte) (n int, err error) {
	s, e := readlink(path)
	if e != 0 {
		return -1, Errno(e)
	}
	return copy(buf, s), nil
}
func UtimesNano(path string, ts []Timespec) error {
	if len(ts) != 2 {
		return EINVAL
	}
	return errnoErr(utimesNano(path, ts[0].Nano(), ts[1].Nano()))
}
func Pipe2(p []int, flags int) error {
	if len(p) != 2 {
		return EINVAL
	}
	r, w, e := pipe2(flags)
	if e != 0 {
		return Errno(e)
	}
	p[0], p[1] = r, w
	return nil
}
func ReadDirNames(fd int) ([]string, []uint8, error) {
	n, t, e := readDirNames(fd)
	return n, t, errnoErr(e)
}

const (
	DT_UNKNOWN = 0
	DT_FIFO    = 1
	DT_CHR     = 2
	DT_DIR     = 4
	DT_BLK     = 6
	DT_REG     = 8
	DT_LNK     = 10
	DT_SOCK    = 12
)

// Processes.

type WaitStatus uint32

func (w WaitStatus) Exited() bool    { return w&0x7f == 0 }
func (w WaitStatus) ExitStatus() int {
	if !w.Exited() {
		return -1
	}
	return int(w>>8) & 0xff
}
func (w WaitStatus) Signaled() bool { return w&0x7f != 0x7f && w&0x7f != 0 }
func (w WaitStatus) Signal() Signal {
	if !w.Signaled() {
		return -1
	}
	return Signal(w & 0x7f)
}
func (w WaitStatus) Stopped() bool    { return w&0xff == 0x7f }
func (w WaitStatus) Continued() bool  { return w == 0xffff }
func (w WaitStatus) CoreDump() bool   { return w.Signaled() && w&0x80 != 0 }
func (w WaitStatus) StopSignal() Signal {
	if !w.Stopped() {
		return -1
	}
	return Signal(w>>8) & 0xff
}

type SysProcAttr struct {
	Setpgid bool
}

type ProcAttr struct {
	Dir   string
	Env   []string
	Files []uintptr
	Sys   *SysProcAttr
}

func spawn(argv0 string, argv, env []string, dir string, files []uintptr, setpgid bool) (int, int)
func wait4(pid, options int, ru []int64) (int, uint32, int)

func ForkExec(argv0 string, argv []string, attr *ProcAttr) (pid int, err error) {
	if attr == nil {
		attr = &ProcAttr{}
	}
	env := attr.Env
	if env == nil {
		env = Environ()
	}
	setpgid := attr.Sys != nil && attr.Sys.Setpgid
	pid, e := spawn(argv0, argv, env, attr.Dir, attr.Files, setpgid)
	return pid, errnoErr(e)
}

func Wait4(pid int, wstatus *WaitStatus, options int, rusage *Rusage) (wpid int, err error) {
	var ru []int64
	if rusage != nil {
		ru = make([]int64, 18)
	}
	wpid, st, e := wait4(pid, options, ru)
	if wstatus != nil {
		*wstatus = WaitStatus(st)
	}
	if rusage != nil && e == 0 {
		*rusage = Rusage{Timeval{ru[0], ru[1]}, Timeval{ru[2], ru[3]}, ru[4], ru[5], ru[6], ru[7], ru[8], ru[9],
			ru[10], ru[11], ru[12], ru[13], ru[14], ru[15], ru[16], ru[17]}
	}
	return wpid, errnoErr(e)
}

type Rusage struct {
	Utime    Timeval
	Stime    Timeval
	Maxrss   int64
	Ixrss    int64
	Idrss    int64
	Isrss    int64
	Minflt   int64
	Majflt   int64
	Nswap    int64
	Inblock  int64
	Oublock  int64
	Msgsnd   int64
	Msgrcv   int64
	Nsignals int64
	Nvcsw    int64
	Nivcsw   int64
}

type Timeval struct {
	Sec  int64
	Usec int64
}

func (tv *Timeval) Unix() (sec int64, nsec int64) { return tv.Sec, tv.Usec * 1000 }

func (tv *Timeval) Nano() int64 { return tv.Sec*1e9 + tv.Usec*1000 }

func NsecToTimeval(nsec int64) Timeval {
	nsec += 999 // round up to microsecond
	usec := nsec % 1e9 / 1e3
	sec := nsec / 1e9
	if usec < 0 {
		usec += 1e6
		sec--
	}
	return Timeval{Sec: sec, Usec: usec}
}

func Getgroups() (gids []int, err error) {
	g, e := getgroups()
	if e != 0 {
		return nil, errnoErr(e)
	}
	gids = make([]int, len(g))
	for i, v := range g {
		gids[i] = int(v)
	}
	return gids, nil
}

func getgroups() ([]int64, int)

func Exec(argv0 string, argv []string, envv []string) error {
	return ENOSYS
}

const (
	PROT_NONE     = 0x0
	PROT_READ     = 0x1
	PROT_WRITE    = 0x2
	PROT_EXEC     = 0x4
	MAP_SHARED    = 0x1
	MAP_PRIVATE   = 0x2
	MAP_FIXED     = 0x10
	MAP_ANON      = 0x20
	MAP_ANONYMOUS = 0x20
)

func Getpagesize() int

func mmap(fd int, offset int64, length int, prot int, flags int) (addr int, errno int)
func munmap(addr int, length int) int
func mprotect(addr int, length int, prot int) int

// Mmap maps length bytes of the file fd (or anonymous memory) outside the collected heap.
func Mmap(fd int, offset int64, length int, prot int, flags int) (data []byte, err error) {
	if length <= 0 {
		return nil, EINVAL
	}
	addr, e := mmap(fd, offset, length, prot, flags)
	if e != 0 {
		return nil, Errno(e)
	}
	return unsafe.Slice((*byte)(unsafe.Pointer(uintptr(addr))), length), nil
}

func Munmap(b []byte) error {
	if len(b) == 0 || len(b) != cap(b) {
		return EINVAL
	}
	return errnoErr(munmap(int(uintptr(unsafe.Pointer(&b[0]))), len(b)))
}

func Mprotect(b []byte, prot int) error {
	if len(b) == 0 {
		return nil
	}
	return errnoErr(mprotect(int(uintptr(unsafe.Pointer(&b[0]))), len(b), prot))
}
