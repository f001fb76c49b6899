// syscall natives: the raw file, directory, environment and process calls. Each returns the
// errno (0 on success) beside its value; the Go side turns it into an Errno.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "stdlib/bind.h"
#include "stdlib/natives.h"

// Binds Go-typed wrappers around libc calls under the package name "syscall". Many are one-line
// lambdas that hand their call to sys or sys_n, which repeat it while a signal interrupts it and
// pick up errno right after the failure. spawn, wait4 and read_dir_names are full functions, since
// each takes several steps that must run in order. The environment bindings share one piece of
// process state, environ, so what setenv or Clearenv changes shows up in the next Getenv or
// Environ.
extern char** environ;

namespace zerl::stdlib {

namespace {
#include "zk/goerr_tables.inc"

// N is deduced from the array, so the bound check follows the table's size. Numbers outside it and
// null gaps inside it give the fallback with the number appended, such as "errno 9999".
template <size_t N>
std::string table_text(const char* const (&table)[N], go::Int i, const char* fallback) {
  if (i >= 0 && size_t(i) < N && table[i]) return table[i];
  return fallback + std::to_string(i);
}

using IntErr = std::tuple<go::Int, go::Int>;
using StrErr = std::tuple<std::string, go::Int>;

// The call's result or, when it failed, the errno; retried on EINTR.
template <class F>
go::Int sys(F f) {
  // f runs again from the start after EINTR, so it must hold a single call that can be repeated.
  for (;;) {
    // The value of f is dropped and any non-negative result becomes 0; use sys_n where the count
    // or descriptor matters.
    if (f() >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}
template <class F>
IntErr sys_n(F f) {
  for (;;) {
    // auto keeps the call's own type, int or ssize_t, so the sign test works before the value is
    // widened.
    auto n = f();
    if (n >= 0) return {go::Int(n), 0};
    if (errno != EINTR) return {-1, errno};
  }
}

// Builds the null-terminated pointer array that exec-style calls expect. The pointers refer to the
// strings in v, so v must outlive the result and stay unchanged; an empty v gives just the
// terminator.
std::vector<char*> cstrings(const std::vector<std::string>& v) {
  std::vector<char*> out;
  for (auto& s : v) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// Go's rule: a path with a NUL byte is EINVAL before any call.
bool bad_path(std::string_view p) { return p.find('\0') != std::string_view::npos; }

// Starts argv0 as a child whose descriptor i is a copy of the parent's files[i], or is closed
// where files[i] is all ones. No PATH search is made. The result is the pid, or -1 and the error.
IntErr spawn(std::string argv0, std::vector<std::string> argv, std::vector<std::string> env, std::string dir,
             std::vector<uint64_t> files, bool setpgid) {
  if (bad_path(argv0) || bad_path(dir)) return {-1, EINVAL};
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_init(&attr);
  // The child would otherwise inherit the parent's blocked and ignored signals. An empty mask and
  // default handling give the new program a normal start.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // The handling of SIGKILL and SIGSTOP cannot be changed, so they are left out of the set to
  // reset.
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  if (setpgid) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 means the child leads a new group whose id is its own pid.
    posix_spawnattr_setpgroup(&attr, 0);
  }
  // The mask, signal set and group stored above take effect only through their flags, so this
  // comes after the last flag is added.
  posix_spawnattr_setflags(&attr, flags);
  // Descriptors are first moved above every source and target, so that dup2 never clobbers one.
  std::vector<int> tmp;
  // base ends up above each target index and each source. With files {3, 5, 4} it goes 3, 4, 6, so
  // the copies land on 6, 7 and 8.
  int base = int(files.size());
  for (uint64_t f : files)
    if (f != ~uint64_t(0) && int(f) >= base) base = int(f) + 1;
  // First pass: park each source at base + i. Going straight to the targets could overwrite a
  // source that a later entry still needs, as when {1, 0} swaps two descriptors.
  for (size_t i = 0; i < files.size(); i++) {
    if (files[i] == ~uint64_t(0)) continue;
    posix_spawn_file_actions_adddup2(&fa, int(files[i]), base + int(i));
  }
  // Second pass: put the parked copies on their final numbers. dup2 leaves close-on-exec off on
  // the copy, which is what lets these descriptors survive into the new program.
  for (size_t i = 0; i < files.size(); i++) {
    if (files[i] == ~uint64_t(0))
      posix_spawn_file_actions_addclose(&fa, int(i));
    else
      posix_spawn_file_actions_adddup2(&fa, base + int(i), int(i));
  }
  // The parked copies also lack close-on-exec, so without this pass the child would keep them
  // open.
  for (size_t i = 0; i < files.size(); i++)
    if (files[i] != ~uint64_t(0)) posix_spawn_file_actions_addclose(&fa, base + int(i));
  // File actions run in the order they were added and before the exec, so a relative argv0 is
  // looked up from dir.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  auto av = cstrings(argv);
  auto ev = cstrings(env);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, hence rc is what goes back to
  // the caller.
  int rc = posix_spawn(&pid, argv0.c_str(), &fa, &attr, av.data(), ev.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return {-1, rc};
  return {pid, 0};
}

// ru: the 18 words of a Go syscall.Rusage (two Timevals, then the counters), filled when given.
std::tuple<go::Int, uint32_t, go::Int> wait4(go::Int pid, go::Int options, go::Slice<int64_t> ru) {
  int st = 0;
  // Zeroed so that a call which finds no finished child, and returns 0 under WNOHANG, reports
  // zeros.
  struct rusage u {};
  for (;;) {
    pid_t r = ::wait4(pid_t(pid), &st, int(options), &u);
    if (r >= 0) {
      // A shorter or empty slice means the caller wants no usage figures, and nothing is written
      // to it.
      if (ru.size() >= 18) {
        int64_t* w = ru.data();
        const long c[] = {u.ru_maxrss, u.ru_ixrss, u.ru_idrss, u.ru_isrss, u.ru_minflt, u.ru_majflt, u.ru_nswap,
                          u.ru_inblock, u.ru_oublock, u.ru_msgsnd, u.ru_msgrcv, u.ru_nsignals, u.ru_nvcsw, u.ru_nivcsw};
        // Words 0 to 3 are the user and system times as seconds and microseconds; the 14 counters
        // fill words 4 to 17, which makes 18.
        w[0] = u.ru_utime.tv_sec, w[1] = u.ru_utime.tv_usec, w[2] = u.ru_stime.tv_sec, w[3] = u.ru_stime.tv_usec;
        for (int i = 0; i < 14; i++) w[4 + i] = c[i];
      }
      return {r, uint32_t(st), 0};
    }
    if (errno != EINTR) return {-1, 0, errno};
  }
}

// Lists the directory open on fd as two parallel vectors, names and d_type values. If reading
// stops on an error, the entries gathered so far come back with it.
std::tuple<std::vector<std::string>, std::vector<uint8_t>, go::Int> read_dir_names(go::Int fd) {
  // closedir also closes the descriptor it was given, so the stream gets a duplicate and fd stays
  // open for the caller. Both share one read position, which the rewind resets to the start.
  int d = ::dup(int(fd));
  if (d < 0) return {{}, {}, errno};
  DIR* dir = ::fdopendir(d);
  if (!dir) {
    // Saved first because close may overwrite errno.
    int e = errno;
    ::close(d);
    return {{}, {}, e};
  }
  ::rewinddir(dir);
  std::vector<std::string> names;
  std::vector<uint8_t> types;
  // readdir returns null both at the end and on failure; only errno tells them apart, so it has to
  // start at 0.
  errno = 0;
  while (dirent* e = ::readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    names.push_back(e->d_name);
    // Some file systems report DT_UNKNOWN here, so a type may still need an lstat.
    types.push_back(e->d_type);
  }
  // Taken before closedir, which can change errno.
  int err = errno;
  ::closedir(dir);
  return {std::move(names), std::move(types), err};
}
}  // namespace

// The bound lambdas are template arguments and so cannot capture; the inner ones passed to sys and
// sys_n capture the arguments by reference and run before the binding returns.
void register_syscall_natives() {
  const char* P = "syscall";
  bind<[](go::Int e) { return table_text(kErrnoText, e, "errno "); }>(P, "errnoText");
  bind<[](go::Int s) { return table_text(kSignalText, s, "signal "); }>(P, "signalText");
  bind<[]() { return go::Int(::getpid()); }>(P, "Getpid");
  bind<[]() { return go::Int(::getppid()); }>(P, "Getppid");
  bind<[]() { return go::Int(::getuid()); }>(P, "Getuid");
  bind<[]() { return go::Int(::getgid()); }>(P, "Getgid");
  bind<[]() { return go::Int(::geteuid()); }>(P, "Geteuid");
  bind<[]() { return go::Int(::getegid()); }>(P, "Getegid");
  bind<[](go::Int pid, go::Int sig) { return sys([&] { return ::kill(pid_t(pid), int(sig)); }); }>(P, "kill");
  bind<[](std::string key) {
    const char* v = std::getenv(key.c_str());
    // The flag separates an unset variable from one set to the empty string.
    return std::tuple<std::string, bool>(v ? v : "", v != nullptr);
  }>(P, "Getenv");

  bind<[](std::string_view path, go::Int mode, uint32_t perm) -> IntErr {
    if (bad_path(path)) return {-1, EINVAL};
    std::string p(path);
    // O_CLOEXEC is added whatever the mode, so a spawned child gets only the descriptors listed
    // for it. The copy p supplies the ending NUL that a string_view lacks.
    return sys_n([&] { return ::open(p.c_str(), int(mode) | O_CLOEXEC, mode_t(perm)); });
  }>(P, "open");
  // Not retried on EINTR: Linux has already released the descriptor by then, and a second close
  // could hit a new file that reused the number.
  bind<[](go::Int fd) { return go::Int(::close(int(fd)) < 0 ? errno : 0); }>(P, "closeFd");
  bind<[](go::Int fd, go::Slice<uint8_t> b) { return sys_n([&] { return ::read(int(fd), b.data(), size_t(b.size())); }); }>(P, "read");
  bind<[](go::Int fd, go::Slice<uint8_t> b) -> IntErr {
    int64_t done = 0;
    // Keeps writing until the whole slice is out, since write may accept only part of it. An empty
    // slice returns 0 without a call.
    while (done < b.size()) {
      ssize_t w = ::write(int(fd), b.data() + done, size_t(b.size() - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        // Reports progress along with the error: if 6 of 10 bytes went out before the disk filled,
        // the result is 6 and ENOSPC. -1 means nothing was written.
        return {done ? done : -1, errno};
      }
      done += w;
    }
    return {done, 0};
  }>(P, "write");
  bind<[](go::Int fd, go::Slice<uint8_t> b, int64_t off) {
    return sys_n([&] { return ::pread(int(fd), b.data(), size_t(b.size()), off); });
  }>(P, "pread");
  // Makes one successful call at most, so the count may be short, unlike the write binding. The
  // file position does not move.
  bind<[](go::Int fd, go::Slice<uint8_t> b, int64_t off) {
    return sys_n([&] { return ::pwrite(int(fd), b.data(), size_t(b.size()), off); });
  }>(P, "pwrite");
  bind<[](go::Int fd, int64_t off, go::Int whence) -> std::tuple<int64_t, go::Int> {
    off_t r = ::lseek(int(fd), off, int(whence));
    if (r < 0) return {-1, errno};
    return {r, 0};
  }>(P, "seek");
  bind<[](std::string_view path, struct stat* st) {
    std::string p(path);
    return bad_path(path) ? EINVAL : sys([&] { return ::stat(p.c_str(), st); });
  }>(P, "stat");
  bind<[](std::string_view path, struct stat* st) {
    // Differs from stat in describing a symbolic link itself, not its target.
    std::string p(path);
    return bad_path(path) ? EINVAL : sys([&] { return ::lstat(p.c_str(), st); });
  }>(P, "lstat");
  bind<[](go::Int fd, struct stat* st) { return sys([&] { return ::fstat(int(fd), st); }); }>(P, "fstat");
  bind<[](std::string path, uint32_t mode) { return sys([&] { return ::mkdir(path.c_str(), mode_t(mode)); }); }>(P, "mkdir");
  bind<[](std::string path) { return sys([&] { return ::unlink(path.c_str()); }); }>(P, "unlink");
  bind<[](std::string path) { return sys([&] { return ::rmdir(path.c_str()); }); }>(P, "rmdir");
  bind<[](std::string a, std::string b) { return sys([&] { return ::rename(a.c_str(), b.c_str()); }); }>(P, "rename");
  bind<[]() -> StrErr {
    char buf[PATH_MAX];
    // A path that does not fit in PATH_MAX bytes fails with ERANGE.
    if (!::getcwd(buf, sizeof buf)) return {"", errno};
    return {buf, 0};
  }>(P, "getwd");
  bind<[](std::string path) { return sys([&] { return ::chdir(path.c_str()); }); }>(P, "chdir");
  bind<[](std::string path, uint32_t m) { return sys([&] { return ::chmod(path.c_str(), mode_t(m)); }); }>(P, "chmod");
  bind<[](go::Int fd, uint32_t m) { return sys([&] { return ::fchmod(int(fd), mode_t(m)); }); }>(P, "fchmod");
  bind<[](go::Int fd, go::Int u, go::Int g) { return sys([&] { return ::fchown(int(fd), uid_t(u), gid_t(g)); }); }>(P, "fchown");
  bind<[]() -> std::tuple<std::vector<int64_t>, go::Int> {
    int n = ::getgroups(0, nullptr);
    std::vector<int64_t> out;
    if (n < 0) return std::make_tuple(out, go::Int(errno));
    // The first call only asked for the count. The extra slot keeps the size above zero, because a
    // size of 0 would ask for the count again.
    std::vector<gid_t> g(size_t(n) + 1);
    n = ::getgroups(int(g.size()), g.data());
    if (n < 0) return std::make_tuple(out, go::Int(errno));
    out.assign(g.begin(), g.begin() + n);
    return std::make_tuple(out, go::Int(0));
  }>(P, "getgroups");
  bind<[](std::string path, go::Int u, go::Int g) {
    return sys([&] { return ::chown(path.c_str(), uid_t(u), gid_t(g)); });
  }>(P, "chown");
  bind<[](std::string path, go::Int u, go::Int g) {
    return sys([&] { return ::lchown(path.c_str(), uid_t(u), gid_t(g)); });
  }>(P, "lchown");
  bind<[](std::string a, std::string b) { return sys([&] { return ::symlink(a.c_str(), b.c_str()); }); }>(P, "symlink");
  bind<[](std::string a, std::string b) { return sys([&] { return ::link(a.c_str(), b.c_str()); }); }>(P, "link");
  bind<[](std::string path) -> StrErr {
    std::vector<char> buf(256);
    for (;;) {
      ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
      if (n < 0) return {"", errno};
      // readlink cuts a long target without an error and adds no NUL. A result that fills the
      // buffer may be cut, so a 256-byte target is read again with 512.
      if (size_t(n) < buf.size()) return {std::string(buf.data(), size_t(n)), 0};
      buf.resize(buf.size() * 2);
    }
  }>(P, "readlink");
  bind<[](std::string path, int64_t n) { return sys([&] { return ::truncate(path.c_str(), n); }); }>(P, "truncate");
  bind<[](go::Int fd, int64_t n) { return sys([&] { return ::ftruncate(int(fd), n); }); }>(P, "ftruncate");
  bind<[](go::Int fd) { return sys([&] { return ::fsync(int(fd)); }); }>(P, "fsync");
  bind<[](std::string path, int64_t at, int64_t mt) {
    // Splits nanoseconds since the epoch: 1500000000 becomes 1 second and 500000000 nanoseconds.
    struct timespec ts[2] = {{at / 1000000000, at % 1000000000}, {mt / 1000000000, mt % 1000000000}};
    return sys([&] { return ::utimensat(AT_FDCWD, path.c_str(), ts, 0); });
  }>(P, "utimesNano");
  bind<[](go::Int flags) -> std::tuple<go::Int, go::Int, go::Int> {
    int p[2];
    if (::pipe2(p, int(flags) | O_CLOEXEC) < 0) return {-1, -1, errno};
    return {p[0], p[1], 0};
  }>(P, "pipe2");
  // Picks the lowest free descriptor and sets close-on-exec in the same step, which plain dup
  // would leave off.
  bind<[](go::Int fd) { return sys_n([&] { return ::fcntl(int(fd), F_DUPFD_CLOEXEC, 0); }); }>(P, "dup");
  bind<&read_dir_names>(P, "readDirNames");
  bind<[](std::string k, std::string v) -> go::Int {
    // An "=" would make the entry split at the wrong place when read back, and an embedded NUL
    // would cut the string short.
    if (k.empty() || k.find('=') != std::string::npos || bad_path(k) || bad_path(v)) return EINVAL;
    return ::setenv(k.c_str(), v.c_str(), 1) < 0 ? errno : 0;
  }>(P, "setenv");
  bind<[](std::string k) -> go::Int { return ::unsetenv(k.c_str()) < 0 ? errno : 0; }>(P, "unsetenv");
  bind<[]() { ::clearenv(); }>(P, "Clearenv");
  bind<[]() {
    std::vector<std::string> out;
    // environ itself can be null after clearenv, hence the test of e before *e.
    for (char** e = environ; e && *e; e++) out.push_back(*e);
    return out;
  }>(P, "Environ");
  bind<&spawn>(P, "spawn");
  bind<[]() -> go::Int { return ::getpagesize(); }>(P, "Getpagesize");
  bind<[](go::Int fd, int64_t off, go::Int len, go::Int prot, go::Int flags) -> IntErr {
    void* p = ::mmap(nullptr, size_t(len), int(prot), int(flags), int(fd), off_t(off));
    // mmap signals failure with MAP_FAILED, not with null.
    if (p == MAP_FAILED) return {0, errno};
    return {go::Int(reinterpret_cast<uintptr_t>(p)), 0};
  }>(P, "mmap");
  bind<[](go::Int addr, go::Int len) -> go::Int {
    return ::munmap(reinterpret_cast<void*>(uintptr_t(addr)), size_t(len)) < 0 ? errno : 0;
  }>(P, "munmap");
  bind<[](go::Int addr, go::Int len, go::Int prot) -> go::Int {
    return ::mprotect(reinterpret_cast<void*>(uintptr_t(addr)), size_t(len), int(prot)) < 0 ? errno : 0;
  }>(P, "mprotect");
  bind<&wait4>(P, "wait4");
}

}  // namespace zerl::stdlib
