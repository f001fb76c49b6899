#include "zk/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>

#include "zk/errtext.h"
#include "zk/fileio.h"

namespace zerl::zk {

namespace {

// The largest single read the platform's file layer issues; longer ones come back short.
constexpr int64_t kMaxRead = int64_t(1) << 30;

bool StatFd(std::string_view path, struct stat* st) {
  Error err;
  int fd = fileio::OpenRead(std::string(path), &err);
  if (fd < 0) return false;
  bool ok = fstat(fd, st) == 0;
  close(fd);
  return ok;
}

// The whole content; *missing tells the existence test's failure apart from the others.
Error LoadWhole(std::string_view path, std::string* out, bool* missing) {
  *missing = false;
  if (!IfFileExists(path)) {
    *missing = true;
    return NewError(kFileNotExists);
  }
  std::string p(path);
  Error err;
  int fd = fileio::OpenRead(p, &err);
  if (fd < 0) return err;
  err = fileio::ReadAll(fd, p, out);
  close(fd);
  return err;
}

Error LoadCount(std::string_view path, int64_t count, Bytes* out) {
  if (!IfFileExists(path)) return NewError(kFileNotExists);
  std::string p(path);
  Error err;
  int fd = fileio::OpenRead(p, &err);
  if (fd < 0) return err;
  if (count <= 0) {
    std::string s;
    err = fileio::ReadAll(fd, p, &s);
    close(fd);
    if (!err) out->assign(s.begin(), s.end());
    return err;
  }
  // One read request of count bytes. The buffer is sized by what one read can deliver (a
  // regular file's size, a pipe's capacity, the 1 GiB cap), so a huge count costs no memory.
  struct stat st;
  int64_t cap = count;
  if (fstat(fd, &st) == 0) {
    if (S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < count) {
      close(fd);  // one read would deliver the file's size, fewer than count
      return NewError("read bytes not identical");
    }
#ifdef F_GETPIPE_SZ
    if (S_ISFIFO(st.st_mode)) {
      int psz = fcntl(fd, F_GETPIPE_SZ);
      if (psz > 0 && psz < cap) cap = psz;
    }
#endif
  }
  if (cap > kMaxRead) cap = kMaxRead;
  std::unique_ptr<char[]> buf(new (std::nothrow) char[static_cast<size_t>(cap)]);
  if (!buf) {
    close(fd);
    return NewError("read " + p + ": cannot allocate " + std::to_string(count) + " bytes");
  }
  size_t got = 0;
  err = fileio::ReadOnce(fd, p, buf.get(), static_cast<size_t>(cap), &got);
  close(fd);
  if (err) return err;
  if (got == 0) return EofError();
  if (static_cast<int64_t>(got) != count) return NewError("read bytes not identical");
  out->assign(buf.get(), buf.get() + got);
  return {};
}

std::string ErrText(const Error& e) { return e ? GenerateErrorString(e.text) : std::string(); }

Error Save(std::string_view text, std::string_view path, int flags) {
  std::string p(path);
  Error err;
  int fd = fileio::Open(p, O_RDWR | O_CREAT | flags, 0666, &err);
  if (fd < 0) return err;
  fileio::BufferedWriter w(fd, p);
  w.Write(text);
  return w.FlushAndClose();
}

}  // namespace

bool IfFileExists(std::string_view path) {
  struct stat st;
  return stat(std::string(path).c_str(), &st) == 0 || errno == EEXIST;
}

bool IsFile(std::string_view path) {
  struct stat st;
  return StatFd(path, &st) && S_ISREG(st.st_mode);
}

bool IsDirectory(std::string_view path) {
  struct stat st;
  return StatFd(path, &st) && S_ISDIR(st.st_mode);
}

std::string LoadStringFromFile(std::string_view path) {
  std::string s;
  bool missing;
  Error e = LoadWhole(path, &s, &missing);
  if (missing) return GenerateErrorString(kFileNotExistsZh);
  return e ? ErrText(e) : s;
}

std::string LoadStringFromFileWithDefault(std::string_view path, std::string_view def) {
  std::string s;
  bool missing;
  return LoadWhole(path, &s, &missing) ? std::string(def) : s;
}

std::tuple<std::string, Error> LoadStringFromFileE(std::string_view path) {
  std::string s;
  bool missing;
  Error e = LoadWhole(path, &s, &missing);
  if (e) return {std::string(), e};
  return {std::move(s), Error()};
}

std::tuple<std::string, bool> LoadStringFromFileB(std::string_view path) {
  std::string s;
  bool missing;
  Error e = LoadWhole(path, &s, &missing);
  if (e) return {e.text, false};
  return {std::move(s), true};
}

std::optional<Bytes> LoadBytes(std::string_view path, int64_t count) {
  Bytes b;
  if (LoadCount(path, count, &b)) return std::nullopt;
  return b;
}

std::tuple<std::optional<Bytes>, Error> LoadBytesFromFileE(std::string_view path, int64_t count) {
  Bytes b;
  Error e = LoadCount(path, count, &b);
  if (e) return {std::nullopt, e};
  return {std::move(b), Error()};
}

std::string SaveStringToFile(std::string_view text, std::string_view path) {
  return ErrText(Save(text, path, O_TRUNC));
}

Error SaveStringToFileE(std::string_view text, std::string_view path) { return Save(text, path, O_TRUNC); }

std::string AppendStringToFile(std::string_view text, std::string_view path) {
  return ErrText(Save(text, path, O_APPEND));
}

Error MkdirAll(std::string_view path, unsigned mode) {
  std::string p(path);
  struct stat st;
  if (stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? Error() : PathError("mkdir", p, ENOTDIR);
  // Find the deepest existing ancestor, then make each folder below it in turn.
  std::vector<std::string> todo{p};
  std::string cur = p;
  for (;;) {
    size_t i = cur.size();
    while (i > 0 && cur[i - 1] == '/') i--;
    size_t j = i;
    while (j > 0 && cur[j - 1] != '/') j--;
    if (j <= 1) break;
    cur = cur.substr(0, j - 1);
    if (stat(cur.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return PathError("mkdir", cur, ENOTDIR);
      break;
    }
    todo.push_back(cur);
  }
  for (size_t k = todo.size(); k-- > 0;) {
    const std::string& d = todo[k];
    if (mkdir(d.c_str(), mode) != 0) {
      int e = errno;
      if (lstat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
      return PathError("mkdir", d, e);
    }
  }
  return {};
}

Error EnsureMakeDirsE(std::string_view path) {
  if (!IfFileExists(path)) {
    MkdirAll(path, 0777);
    if (!IfFileExists(path)) return NewError("failed to make directory");
    return {};
  }
  if (!IsDirectory(path)) return NewError("a file with same name exists");
  return {};
}

std::string EnsureMakeDirs(std::string_view path) {
  Error e = EnsureMakeDirsE(path);
  return e ? GenerateErrorString(e.text) : std::string();
}

}  // namespace zerl::zk
