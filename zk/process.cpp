/*
 * Finds and starts programs, and offers file helpers for a base folder, temporary files and
 * copying. SystemCmd resolves the name, spawns the child with its output on a pipe, reads that to
 * the end and then waits for the exit status. RunWinFileWithSystemDefault shares the first two
 * steps but leaves the waiting to a detached thread. Some functions return an Error, others put
 * the failure into the text they return.
 */
#include "zk/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

#include "zk/errtext.h"
#include "zk/fileio.h"
#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/switches.h"

// POSIX leaves this declaration to the program. It stands outside the namespace so that it names
// the C library's variable, which Spawn hands to the child.
extern char** environ;

namespace zerl::zk {

namespace {

// An empty Error means that the file can be taken as a program. One execute bit for owner, group
// or others is enough: 0755 passes and 0644 does not. Folders are refused whatever their bits.
Error FindExecutable(const std::string& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return PathError("stat", file, errno);
  if (!S_ISDIR(st.st_mode) && (st.st_mode & 0111)) return {};
  return NewError("permission denied");
}

// Moves a descriptor above 0..2, so the child's dup2 onto them cannot clobber it.
int AboveStdio(int fd) {
  // A negative value passes through, so the result of a failed open can be handed in directly.
  if (fd < 0 || fd > 2) return fd;
  // Gets the lowest free descriptor from 3 up and keeps it close-on-exec. The old one is closed
  // even when this fails, so the caller has just the result to look after.
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

// Starts path with argv; stdin and stderr on the null device, stdout on out_fd or the null device.
Error Spawn(const std::string& path, const std::vector<std::string>& argv, int out_fd, pid_t* pid) {
  Error err;
  int null_fd = AboveStdio(fileio::Open("/dev/null", O_RDWR, 0, &err));
  // An empty err here means that the open worked and moving the descriptor failed.
  if (null_fd < 0) return err ? err : NewError("open /dev/null: " + ErrnoText(errno));
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The copies made by dup2 are not close-on-exec, so 0, 1 and 2 stay open in the new program.
  posix_spawn_file_actions_adddup2(&fa, null_fd, 0);
  posix_spawn_file_actions_adddup2(&fa, out_fd >= 0 ? out_fd : null_fd, 1);
  posix_spawn_file_actions_adddup2(&fa, null_fd, 2);
  std::vector<char*> cargv;
  // The pointers lead into the strings of argv, which must stay unchanged until posix_spawn
  // returns.
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  // posix_spawn returns the error number instead of setting errno, and does not search PATH, so
  // path must already be resolved.
  int rc = posix_spawn(pid, path.c_str(), &fa, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(null_fd);
  if (rc != 0) return PathError("fork/exec", path, rc);
  return {};
}

// exec.Command's resolution of the program name.
Error Resolve(std::string_view program, std::string* path) {
  *path = std::string(program);
  // True for a bare name such as "ls"; "./ls" and "/bin/ls" are used as they stand. The empty name
  // also fails this test, since its Base is ".", and is caught below.
  if (gocore::Base(program) == program) {
    auto [lp, err] = LookPath(program);
    // LookPath may return a path together with an error, and the error still stops the start.
    if (!lp.empty()) *path = lp;
    if (err) return err;
  }
  if (path->empty()) return NewError("exec: no command");
  return {};
}

Error Wait(pid_t pid, int* status) {
  for (;;) {
    if (waitpid(pid, status, 0) >= 0) return {};
    if (errno != EINTR) return NewError("wait: " + ErrnoText(errno));
  }
}

}  // namespace

// A name with a slash is checked directly, without PATH. Otherwise the first folder of PATH that
// has a match decides: an absolute match is returned alone, a relative one together with kErrDot.
std::tuple<std::string, Error> LookPath(std::string_view file) {
  std::string f(file);
  if (f.find('/') != std::string::npos) {
    Error e = FindExecutable(f);
    if (!e) return {f, Error()};
    return {std::string(), ExecError(f, e.text)};
  }
  const char* env = getenv("PATH");
  std::string_view list = env ? env : "";
  for (;;) {
    size_t c = list.find(':');
    std::string_view dir = list.substr(0, c);
    // An empty element of PATH stands for the working folder. Join then turns "." and "ls" into
    // plain "ls", which is relative and so gets kErrDot.
    std::string path = gocore::Join(dir.empty() ? "." : dir, f);
    if (!FindExecutable(path)) {
      if (!gocore::IsAbs(path)) return {path, ExecError(f, kErrDot)};
      return {path, Error()};
    }
    if (c == std::string_view::npos) break;
    list.remove_prefix(c + 1);
  }
  return {std::string(), ExecError(f, kErrNotFound)};
}

std::string GetApplicationPath() {
  Args args = ProcessArgs();
  std::string arg0 = args.empty() ? std::string() : args[0];
  std::string found;
  if (!arg0.empty()) found = std::get<0>(LookPath(arg0));
  if (found.empty()) {
    // not found as started: the executable itself, never the working folder's parent
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    // readlink adds no terminator and cuts a long target silently, so a result that fills the
    // buffer is not used.
    if (n > 0 && size_t(n) < sizeof buf) found.assign(buf, size_t(n));
  }
  std::string abs;
  int errnum;
  if (!gocore::Abs(found, &abs, &errnum)) abs = gocore::Clean(found);
  size_t i = abs.rfind('/');
  // The slash is kept: "/opt/app/run" gives "/opt/app/".
  return i == std::string::npos ? std::string() : abs.substr(0, i + 1);
}

std::tuple<std::string, Error> EnsureBasePath(std::string_view name) {
  // A dot or a slash of either kind marks the name as a path, which is made absolute but not
  // created. A plain name such as "data" becomes the folder "/data".
  if (name.find_first_of("./\\") != std::string_view::npos) {
    std::string abs;
    int errnum;
    if (!gocore::Abs(name, &abs, &errnum)) return {std::string(), NewError("getwd: " + ErrnoText(errnum))};
    return {abs, Error()};
  }
  std::string cand = "/";
  cand += name;
  if (!EnsureMakeDirsE(cand) && IfFileExists(cand)) {
    if (cand.size() > 1 && cand.back() == '/') cand.pop_back();
    return {cand, Error()};
  }
  // Reached when the folder under the root could not be made. This result ends with a slash,
  // unlike "/data".
  return {GetApplicationPath(), Error()};
}

std::tuple<std::string, Error> CreateTempFile(std::string_view dir, std::string_view pattern) {
  std::string d(dir);
  if (d.empty()) {
    const char* t = getenv("TMPDIR");
    d = (t && *t) ? t : "/tmp";
  }
  if (pattern.find('/') != std::string_view::npos)
    return {std::string(), PathErrorText("createtemp", std::string(pattern), "pattern contains path separator")};
  // The random number replaces the last star: "log*.txt" becomes "log", the number and ".txt".
  // Without a star it goes at the end.
  size_t star = pattern.rfind('*');
  std::string prefix(pattern.substr(0, star == std::string_view::npos ? pattern.size() : star));
  std::string suffix(star == std::string_view::npos ? std::string_view() : pattern.substr(star + 1));
  prefix = (!d.empty() && d.back() == '/') ? d + prefix : d + "/" + prefix;
  for (int attempt = 0;; attempt++) {
    std::string name = prefix + std::to_string(arc4random()) + suffix;
    Error err;
    // O_EXCL makes checking for the name and creating it one step, so two callers cannot get the
    // same file. A taken name leads to a new number, 10000 tries at most.
    int fd = fileio::Open(name, O_RDWR | O_CREAT | O_EXCL, 0600, &err);
    if (fd < 0) {
      if (err.errnum == EEXIST) {
        if (attempt + 1 < 10000) continue;
        return {std::string(), PathErrorText("createtemp", prefix + "*" + suffix, "file already exists")};
      }
      return {std::string(), err};
    }
    Error e;
    if (write(fd, "", 0) < 0) e = PathError("write", name, errno);
    Error c = fileio::Close(fd, name);
    if (!e) e = c;
    // The name is returned even with an error from the write or the close, because the file exists
    // by then.
    return {name, e};
  }
}

// The source is checked and opened before the target is touched, so a missing or unreadable source
// leaves the target as it was.
Error CopyFile(std::string_view src, std::string_view dst, bool force, int64_t buffer_size) {
  std::string s(src), t(dst);
  struct stat sst, tst;
  if (stat(s.c_str(), &sst) != 0) return PathError("stat", s, errno);
  if (!S_ISREG(sst.st_mode)) return NewError(s + " is not a regular file");
  Error err;
  int in = fileio::OpenRead(s, &err);
  if (in < 0) return err;
  bool target_exists = stat(t.c_str(), &tst) == 0;
  if (target_exists && !force) {
    close(in);
    return NewError("file " + t + " already exists");
  }
  // Truncating the target would destroy the source when both are one file.
  if (target_exists && tst.st_dev == sst.st_dev && tst.st_ino == sst.st_ino) {
    close(in);
    return NewError("cannot copy " + s + " onto itself (" + t + ")");
  }
  int out = fileio::Open(t, O_RDWR | O_CREAT | O_TRUNC, 0666, &err);
  if (out < 0) {
    close(in);
    return err;
  }
  // The buffer is only a chunk size; beyond 64 MiB a larger one changes nothing but memory use.
  if (buffer_size < 1) buffer_size = 1000000;
  if (buffer_size > (int64_t(1) << 26)) buffer_size = int64_t(1) << 26;
  // The nothrow form gives null instead of an exception, which would skip the closing of both
  // descriptors.
  std::unique_ptr<char[]> buf(new (std::nothrow) char[static_cast<size_t>(buffer_size)]);
  if (!buf) err = NewError("copy " + s + ": cannot allocate the buffer");
  while (!err) {
    size_t got;
    err = fileio::ReadOnce(in, s, buf.get(), static_cast<size_t>(buffer_size), &got);
    if (err || got == 0) break;
    err = fileio::WriteAll(out, t, std::string_view(buf.get(), got));
  }
  close(in);
  Error c = fileio::Close(out, t);
  // A write error may show up as late as the close, so that result counts too, but an earlier
  // error goes first.
  return err ? err : c;
}

// Of "goroutine 18 [running]:" the prefix is dropped and the field "18" is parsed. An empty or
// non-numeric field gives an error text.
std::string GetCurrentThreadID(std::string_view stack_head) {
  std::string_view s = stack_head.substr(0, 64);
  if (s.starts_with("goroutine ")) s.remove_prefix(10);
  // The first field: skip white space, take up to the next.
  size_t b = 0;
  while (b < s.size() && gocore::IsSpace(static_cast<unsigned char>(s[b]))) b++;
  size_t e = b;
  while (e < s.size() && !gocore::IsSpace(static_cast<unsigned char>(s[e]))) e++;
  std::string_view field = s.substr(b, e - b);
  int64_t id;
  if (!gocore::ParseInt64(field, &id)) return GenerateErrorString("failed to get goroutine id: " + gocore::AtoiError(field));
  return std::to_string(id);
}

void Exit(const std::vector<int64_t>& status) {
  // _exit runs no exit handlers and flushes no streams, so buffered output has to be written here
  // first.
  fflush(nullptr);
  // The parent sees the low eight bits alone, so 256 arrives as 0.
  _exit(status.empty() ? 0 : static_cast<int>(status[0]));
}

std::string RunWinFileWithSystemDefault(std::string_view file) {
  std::string path;
  if (Error e = Resolve("cmd", &path)) return e.text;
  pid_t pid;
  // start takes a first quoted argument as the window title, hence the empty one before the file.
  // An empty result means that the child started, not that it succeeded.
  if (Error e = Spawn(path, {"cmd", "/C", "start", "", std::string(file)}, -1, &pid)) return e.text;
  // Nobody waits for the child; this thread collects it when it ends so it leaves no zombie.
  std::thread([pid] {
    int st;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return "";
}

std::string SystemCmd(std::string_view program, const std::vector<std::string>& args) {
  auto failed = [](const Error& e) { return GenerateErrorString("failed: " + e.text); };
  std::string path;
  if (Error e = Resolve(program, &path)) return failed(e);
  int p[2];
  // With O_CLOEXEC a child started by another thread does not keep the write end open after its
  // exec, which would hold up the read below.
  if (pipe2(p, O_CLOEXEC) != 0) return failed(NewError("pipe: " + ErrnoText(errno)));
  p[0] = AboveStdio(p[0]);
  p[1] = AboveStdio(p[1]);
  if (p[0] < 0 || p[1] < 0) {
    if (p[0] >= 0) close(p[0]);
    if (p[1] >= 0) close(p[1]);
    return failed(NewError("pipe: " + ErrnoText(EMFILE)));
  }
  std::vector<std::string> argv{std::string(program)};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid;
  Error err = Spawn(path, argv, p[1], &pid);
  // The parent's copy must be closed before reading, or the pipe would not reach its end when the
  // child exits.
  close(p[1]);
  if (err) {
    close(p[0]);
    return failed(err);
  }
  std::string out;
  // Reading comes before waiting: a child that fills the pipe blocks until it is read, and a wait
  // placed first would hang.
  err = fileio::ReadAll(p[0], "|0", &out);
  close(p[0]);
  int status = 0;
  // The wait also runs after a failed read, so the child is collected in either case.
  Error werr = Wait(pid, &status);
  if (werr) return failed(werr);
  if (err) return failed(err);
  // A signal counts as failure just as a nonzero status does, and the output collected so far is
  // dropped.
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) return failed(ExitError(status));
  return out;
}

}  // namespace zerl::zk
