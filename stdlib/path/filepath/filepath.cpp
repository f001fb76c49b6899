#include "stdlib/path/filepath/filepath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zerl::gostd::filepath {

namespace {

// Concatenation without operator+ (which trips a false -Wrestrict in GCC 12).
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

FileError pathError(std::string op, std::string_view path, int errnum) {
  FileError e;
  e.kind = FileError::PathError;
  e.op = std::move(op);
  e.path = std::string(path);
  e.errnum = errnum;
  return e;
}

FileError plainError(std::string text, FileError::Kind kind = FileError::Plain) {
  FileError e;
  e.kind = kind;
  e.text = std::move(text);
  return e;
}

uint32_t modeOf(const struct stat& st) {
  uint32_t m = st.st_mode & 0777;
  switch (st.st_mode & S_IFMT) {
    case S_IFBLK: m |= ModeDevice; break;
    case S_IFCHR: m |= ModeDevice | ModeCharDevice; break;
    case S_IFDIR: m |= ModeDir; break;
    case S_IFIFO: m |= ModeNamedPipe; break;
    case S_IFLNK: m |= ModeSymlink; break;
    case S_IFSOCK: m |= ModeSocket; break;
  }
  if (st.st_mode & S_ISGID) m |= ModeSetgid;
  if (st.st_mode & S_ISUID) m |= ModeSetuid;
  if (st.st_mode & S_ISVTX) m |= ModeSticky;
  return m;
}

// The names in a directory, sorted; with types when the file system gives them.
struct Entry {
  std::string name;
  unsigned char dtype;
};

bool readDir(const std::string& dir, std::vector<Entry>* out, int* errnum) {
  DIR* d = opendir(dir.c_str());
  if (!d) {
    *errnum = errno;
    return false;
  }
  errno = 0;
  while (struct dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    out->push_back({e->d_name, e->d_type});
  }
  int err = errno;
  closedir(d);
  if (err != 0) {
    *errnum = err;
    return false;
  }
  std::sort(out->begin(), out->end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

uint32_t typeOfDType(unsigned char t, const std::string& path) {
  switch (t) {
    case DT_BLK: return ModeDevice;
    case DT_CHR: return ModeDevice | ModeCharDevice;
    case DT_DIR: return ModeDir;
    case DT_FIFO: return ModeNamedPipe;
    case DT_LNK: return ModeSymlink;
    case DT_REG: return 0;
    case DT_SOCK: return ModeSocket;
  }
  Result<FileInfo> fi = Lstat(path);
  return fi.ok() ? (fi.value.mode & ModeType) : 0;
}

// Walk's result inside the recursion: Go's nil, SkipDir or another error.
enum class Outcome { Nil, SkipDir, Stop };

Outcome outcomeOf(WalkAction a) {
  return a == WalkAction::Continue ? Outcome::Nil : a == WalkAction::SkipDir ? Outcome::SkipDir : Outcome::Stop;
}

Outcome walk(const std::string& path, const FileInfo& info, const WalkFunc& fn) {
  if (!info.IsDir()) return outcomeOf(fn(path, &info, nullptr));
  std::vector<Entry> names;
  int errnum = 0;
  bool listed = readDir(path, &names, &errnum);
  FileError err = pathError("open", path, errnum);
  Outcome o = outcomeOf(fn(path, &info, listed ? nullptr : &err));
  if (!listed || o != Outcome::Nil) return o;
  for (const Entry& e : names) {
    std::string filename = Join({path, e.name});
    Result<FileInfo> fi = Lstat(filename);
    if (!fi.ok()) {
      Outcome r = outcomeOf(fn(filename, nullptr, &*fi.err));
      if (r == Outcome::Stop) return r;
    } else {
      Outcome r = walk(filename, fi.value, fn);
      if (r != Outcome::Nil && (!fi.value.IsDir() || r != Outcome::SkipDir)) return r;
    }
  }
  return Outcome::Nil;
}

Outcome walkDir(const std::string& path, const DirEntry& d, const WalkDirFunc& fn) {
  Outcome o = outcomeOf(fn(path, &d, nullptr));
  if (o != Outcome::Nil || !d.IsDir()) return (o == Outcome::SkipDir && d.IsDir()) ? Outcome::Nil : o;
  std::vector<Entry> entries;
  int errnum = 0;
  if (!readDir(path, &entries, &errnum)) {
    FileError err = pathError("open", path, errnum);
    o = outcomeOf(fn(path, &d, &err));
    if (o != Outcome::Nil) return o == Outcome::SkipDir ? Outcome::Nil : o;
  }
  for (const Entry& e : entries) {
    DirEntry d1;
    d1.name = e.name;
    d1.path = Join({path, e.name});
    d1.type = typeOfDType(e.dtype, d1.path);
    Outcome r = walkDir(d1.path, d1, fn);
    if (r == Outcome::SkipDir) break;
    if (r != Outcome::Nil) return r;
  }
  return Outcome::Nil;
}

bool hasMeta(std::string_view p) { return p.find_first_of("*?[\\") != std::string_view::npos; }

// Appends the names in dir that match pattern; false on a bad pattern.
bool glob(const std::string& dir, std::string_view pattern, std::vector<std::string>* matches) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
  std::vector<Entry> names;
  int errnum;
  readDir(dir, &names, &errnum);
  for (const Entry& e : names) {
    path::MatchResult m = Match(pattern, e.name);
    if (m.badPattern) return false;
    if (m.matched) matches->push_back(Join({dir, e.name}));
  }
  return true;
}

bool globWithLimit(std::string_view pattern, int depth, std::vector<std::string>* out) {
  if (depth == 10000) return false;
  if (Match(pattern, "").badPattern) return false;
  if (!hasMeta(pattern)) {
    struct stat st;
    if (lstat(std::string(pattern).c_str(), &st) == 0) out->push_back(std::string(pattern));
    return true;
  }
  path::SplitResult sp = Split(pattern);
  std::string dir(sp.dir);
  if (dir.empty()) dir.assign(1, '.');
  else if (dir != "/") dir.pop_back();
  if (!hasMeta(dir)) return glob(dir, sp.file, out);
  if (dir == pattern) return false;
  std::vector<std::string> m;
  if (!globWithLimit(dir, depth + 1, &m)) return false;
  for (const std::string& d : m)
    if (!glob(d, sp.file, out)) return false;
  return true;
}

// The index of the last '/' in s at or after from, or -1.
ptrdiff_t lastSlash(const std::string& s, size_t from) {
  ptrdiff_t r = static_cast<ptrdiff_t>(s.size()) - 1;
  while (r >= static_cast<ptrdiff_t>(from) && s[static_cast<size_t>(r)] != '/') r--;
  return r < static_cast<ptrdiff_t>(from) ? -1 : r;
}

// Go's os.Getwd: $PWD when it names the current directory.
bool getwd(std::string* out, int* errnum) {
  struct stat dot, pwd;
  const char* env = std::getenv("PWD");
  if (env && env[0] == '/' && stat(".", &dot) == 0 && stat(env, &pwd) == 0 && dot.st_dev == pwd.st_dev &&
      dot.st_ino == pwd.st_ino) {
    *out = env;
    return true;
  }
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) {
    *errnum = errno;
    return false;
  }
  *out = buf;
  return true;
}

}  // namespace

std::string errnoText(int errnum) {
  switch (errnum) {
    case ENOENT: return "no such file or directory";
    case EACCES: return "permission denied";
    case ENOTDIR: return "not a directory";
    case ELOOP: return "too many levels of symbolic links";
    case EINVAL: return "invalid argument";
    case ENAMETOOLONG: return "file name too long";
    case EEXIST: return "file exists";
    case EISDIR: return "is a directory";
    case EPERM: return "operation not permitted";
  }
  std::string s = std::strerror(errnum);
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z')) s[0] += 'a' - 'A';
  return s;
}

std::string FileError::Error() const {
  switch (kind) {
    case PathError: return cat({op, " ", path, ": ", errnoText(errnum)});
    case Errno: return errnoText(errnum);
    case BadPattern: return path::kErrBadPattern;
    case Plain: return text;
  }
  return text;
}

std::vector<std::string_view> SplitList(std::string_view p) {
  std::vector<std::string_view> out;
  if (p.empty()) return out;
  for (;;) {
    size_t i = p.find(ListSeparator);
    out.push_back(p.substr(0, i));
    if (i == std::string_view::npos) break;
    p.remove_prefix(i + 1);
  }
  return out;
}

path::MatchResult Match(std::string_view pattern, std::string_view name) {
  return path::matchPattern(pattern, name, false);
}

Result<std::string> Rel(std::string_view basepath, std::string_view targpath) {
  std::string base = Clean(basepath), targ = Clean(targpath);
  if (targ == base) return {".", {}};
  if (base == ".") base.clear();
  auto cannot = [&]() {
    return Result<std::string>{
        {}, plainError(cat({"Rel: can't make ", targpath, " relative to ", basepath}))};
  };
  bool baseSlashed = !base.empty() && base[0] == '/';
  bool targSlashed = !targ.empty() && targ[0] == '/';
  if (baseSlashed != targSlashed) return cannot();
  // Skip the common leading elements.
  size_t bl = base.size(), tl = targ.size();
  size_t b0 = 0, bi = 0, t0 = 0, ti = 0;
  for (;;) {
    while (bi < bl && base[bi] != '/') bi++;
    while (ti < tl && targ[ti] != '/') ti++;
    if (targ.compare(t0, ti - t0, base, b0, bi - b0) != 0) break;
    if (bi < bl) bi++;
    if (ti < tl) ti++;
    b0 = bi;
    t0 = ti;
  }
  if (base.compare(b0, bi - b0, "..") == 0) return cannot();
  if (b0 != bl) {
    std::string buf = "..";
    for (size_t i = b0; i < bl; i++)
      if (base[i] == '/') buf += "/..";
    if (t0 != tl) {
      buf.push_back('/');
      buf.append(targ, t0, std::string::npos);
    }
    return {buf, {}};
  }
  return {targ.substr(t0), {}};
}

Result<std::string> Abs(std::string_view p) {
  if (IsAbs(p)) return {Clean(p), {}};
  std::string wd;
  int errnum = 0;
  if (!getwd(&wd, &errnum)) return {{}, pathError("getwd", ".", errnum)};
  return {Join({wd, p}), {}};
}

Result<FileInfo> Lstat(std::string_view p) {
  struct stat st;
  std::string s(p);
  if (lstat(s.c_str(), &st) != 0) return {{}, pathError("lstat", p, errno)};
  FileInfo fi;
  fi.name = Base(p);
  fi.size = st.st_size;
  fi.mode = modeOf(st);
  fi.modTimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return {fi, {}};
}

Result<std::string> EvalSymlinks(std::string_view input) {
  std::string p(input);
  const size_t volLen = !p.empty() && p[0] == '/' ? 1 : 0;
  const std::string vol = p.substr(0, volLen);
  std::string dest = vol;
  int linksWalked = 0;
  for (size_t start = volLen, end = volLen; start < p.size(); start = end) {
    while (start < p.size() && p[start] == '/') start++;
    end = start;
    while (end < p.size() && p[end] != '/') end++;
    if (end == start) break;
    std::string_view elem = std::string_view(p).substr(start, end - start);
    if (elem == ".") continue;
    if (elem == "..") {
      // Back up one element of dest, or add ".." when there is none to remove.
      ptrdiff_t r = lastSlash(dest, volLen);
      if (r < static_cast<ptrdiff_t>(volLen) || dest.compare(static_cast<size_t>(r) + 1, std::string::npos, "..") == 0) {
        if (dest.size() > volLen) dest.push_back('/');
        dest += "..";
      } else {
        dest.resize(static_cast<size_t>(r));
      }
      continue;
    }
    if (!dest.empty() && dest.back() != '/') dest.push_back('/');
    dest += elem;
    struct stat st;
    if (lstat(dest.c_str(), &st) != 0) return {{}, pathError("lstat", dest, errno)};
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISDIR(st.st_mode) && end < p.size()) {
        FileError e;
        e.kind = FileError::Errno;
        e.errnum = ENOTDIR;
        return {{}, e};
      }
      continue;
    }
    if (++linksWalked > 255) return {{}, plainError("EvalSymlinks: too many links")};
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    ssize_t n = readlink(dest.c_str(), link.data(), link.size());
    if (n < 0) return {{}, pathError("readlink", dest, errno)};
    link.resize(static_cast<size_t>(n));
    p = cat({link, std::string_view(p).substr(end)});
    if (!link.empty() && link[0] == '/') {
      dest.assign(1, '/');
      end = 1;
    } else {
      ptrdiff_t r = lastSlash(dest, volLen);
      dest = r < static_cast<ptrdiff_t>(volLen) ? vol : dest.substr(0, static_cast<size_t>(r));
      end = 0;
    }
  }
  return {Clean(dest), {}};
}

Result<std::vector<std::string>> Glob(std::string_view pattern) {
  Result<std::vector<std::string>> r;
  if (!globWithLimit(pattern, 0, &r.value)) {
    r.value.clear();
    r.err = plainError(path::kErrBadPattern, FileError::BadPattern);
  }
  return r;
}

bool Walk(std::string_view root, const WalkFunc& fn) {
  std::string r(root);
  Result<FileInfo> info = Lstat(r);
  Outcome o = info.ok() ? walk(r, info.value, fn) : outcomeOf(fn(r, nullptr, &*info.err));
  return o == Outcome::Stop;
}

bool WalkDir(std::string_view root, const WalkDirFunc& fn) {
  std::string r(root);
  Result<FileInfo> info = Lstat(r);
  Outcome o;
  if (!info.ok()) {
    o = outcomeOf(fn(r, nullptr, &*info.err));
  } else {
    DirEntry d;
    d.name = info.value.name;
    d.type = info.value.mode & ModeType;
    d.path = r;
    o = walkDir(r, d, fn);
  }
  return o == Outcome::Stop;
}

}  // namespace zerl::gostd::filepath
