/*
 * Splits and edits path texts, removes files, picks free file names and lists the files whose base
 * names match a pattern. The three list functions each fill a ListOptions and share ListFiles,
 * which filters the entries that Walk hands to its visitor. Walk keeps the folders still in
 * progress on a stack of its own and gets their sorted names from ReadDirNames. A failed walk
 * gives an absent list, while a walk without matches gives an empty one.
 */
#include "zk/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "zk/files.h"
#include "zk/gocore.h"

namespace zerl::zk {

std::string GetFilePathSeperator() { return "/"; }

// A path ending in "/" has no last component, so "a/b/" gives the empty text where Base would give
// "b". An empty path gives Base's ".".
std::string GetLastComponentOfFilePath(std::string_view path) {
  if (path.ends_with('/')) return "";
  return gocore::Base(path);
}

std::string GetDirOfFilePath(std::string_view path) { return gocore::Dir(path); }
std::string GetFileExt(std::string_view path) { return std::string(gocore::Ext(path)); }
// Just the last extension goes: "a/b.tar.gz" loses 3 of its 10 characters and leaves "a/b.tar".
// ".profile" is all extension and leaves nothing.
std::string RemoveFileExt(std::string_view path) { return std::string(path.substr(0, path.size() - gocore::Ext(path).size())); }

// Takes off one occurrence at most: "abcbc" without "bc" is "abc".
std::string RemoveLastSubString(std::string_view s, std::string_view suffix) {
  return std::string(s.ends_with(suffix) ? s.substr(0, s.size() - suffix.size()) : s);
}

std::string AddLastSubString(std::string_view s, std::string_view suffix) {
  std::string r(s);
  if (!s.ends_with(suffix)) r += suffix;
  return r;
}

// Folders are refused up front. The rmdir is for an empty folder that IsDirectory did not
// recognise, such as one that cannot be opened.
Error RemoveFile(std::string_view path) {
  std::string p(path);
  if (IsDirectory(p)) return NewError(p + " is a directory");
  if (unlink(p.c_str()) != 0) {
    int e = errno;
    if (rmdir(p.c_str()) != 0) {
      // ENOTDIR says no more than that the path is not a folder, so the errno saved from unlink is
      // the one to report. Another failure of rmdir replaces it.
      if (errno != ENOTDIR) e = errno;
      return PathError("remove", p, e);
    }
  }
  if (IfFileExists(p)) return NewError("failed to remove file: " + p);
  return {};
}

// The number goes before the last extension, so a taken "a.tar.gz" leads to "a.tar_1.gz". Folders
// count as taken names too. Nothing is created, so the name is not reserved for the caller.
std::string GetAvailableFileName(std::string_view path) {
  if (!IfFileExists(path)) return std::string(path);
  std::string_view ext = gocore::Ext(path);
  std::string_view stem = path.substr(0, path.size() - ext.size());
  for (int n = 1; n <= kMaxNameTries; n++) {
    std::string cand = std::string(stem) + "_" + std::to_string(n) + std::string(ext);
    if (!IfFileExists(cand)) return cand;
  }
  return "";
}

namespace {

// Fills names without "." and "..", sorted by byte value; on failure names is left empty.
Error ReadDirNames(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  int fd;
  for (;;) {
    fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) break;
  }
  if (fd < 0) return PathError("open", path, errno);
  // From here on the descriptor belongs to d and closedir closes it; it is closed by hand just
  // when fdopendir fails.
  DIR* d = fdopendir(fd);
  if (!d) {
    int e = errno;
    close(fd);
    return PathError("open", path, e);
  }
  for (;;) {
    // readdir returns null both at the end and on failure, and errno, cleared beforehand, is what
    // tells them apart.
    errno = 0;
    struct dirent* ent = readdir(d);
    if (!ent) {
      int e = errno;
      closedir(d);
      if (e != 0) {
        names->clear();
        return PathError("readdirent", path, e);
      }
      break;
    }
    std::string_view n(ent->d_name);
    if (n == "." || n == "..") continue;
    names->emplace_back(n);
  }
  std::sort(names->begin(), names->end());
  return {};
}

}  // namespace

Error Walk(const std::string& root, const WalkFn& fn) {
  struct Frame {
    std::string path;
    std::vector<std::string> names;
    size_t next = 0;
  };
  std::vector<Frame> frames;
  Error stop;

  // Visits one entry; a readable folder becomes a frame whose names are visited later.
  auto visit = [&](const std::string& path, const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) return fn(path, &st, Error(), &stop);
    Frame f;
    f.path = path;
    Error rerr = ReadDirNames(path, &f.names);
    WalkAction a = fn(path, &st, rerr, &stop);
    if (a == WalkAction::Continue && !rerr) frames.push_back(std::move(f));
    return a;
  };

  struct stat st;
  if (lstat(root.c_str(), &st) != 0) {
    Error e = PathError("lstat", root, errno);
    return fn(root, nullptr, e, &stop) == WalkAction::Stop ? stop : Error();
  }
  if (visit(root, st) == WalkAction::Stop) return stop;
  while (!frames.empty()) {
    // f is not used after visit, which may push a frame and move the vector's contents. That is
    // why next is advanced while the path is built.
    Frame& f = frames.back();
    if (f.next == f.names.size()) {
      frames.pop_back();
      continue;
    }
    std::string path = gocore::Join(f.path, f.names[f.next++]);
    if (lstat(path.c_str(), &st) != 0) {
      Error e = PathError("lstat", path, errno);
      if (fn(path, nullptr, e, &stop) == WalkAction::Stop) return stop;
      continue;
    }
    bool dir = S_ISDIR(st.st_mode);
    WalkAction a = visit(path, st);
    if (a == WalkAction::Stop) return stop;
    // SkipDir on a file skips the rest of the folder that holds it.
    if (a == WalkAction::SkipDir && !dir) frames.pop_back();
  }
  return {};
}

namespace {

void PrintLine(const LineSink& out, std::string_view line) {
  if (out) {
    out(line);
    return;
  }
  fwrite(line.data(), 1, line.size(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
}

// Holds views and a pointer into the caller's arguments, so it must not outlive the call that
// fills it.
struct ListOptions {
  std::string_view pattern;
  const std::string_view* exclusive = nullptr;  // set for the generator with an exclusion
  bool verbose = false;
  bool one_level = false;
  bool report_always = true;
};

std::optional<std::vector<std::string>> ListFiles(const std::string& root, const ListOptions& o,
                                                  const LineSink& out) {
  std::vector<std::string> list;
  list.reserve(100);
  Error err = Walk(root, [&](const std::string& path, const struct stat* st, const Error& e, Error* stop) {
    if (o.verbose) PrintLine(out, path);
    // No status means that lstat failed, which ends the whole listing. An unreadable folder does
    // have a status and gets past this test.
    if (!st) {
      *stop = e;
      return WalkAction::Stop;
    }
    // The root must pass even with one_level set, or nothing would be listed.
    if (S_ISDIR(st->st_mode)) return (o.one_level && path != root) ? WalkAction::SkipDir : WalkAction::Continue;
    std::string name = gocore::Base(path);
    bool bad;
    bool matched = gocore::Match(o.pattern, name, &bad);
    // With an exclusion set, a malformed pattern is reported once for each file met, and the walk
    // still succeeds.
    if (bad && o.exclusive) {
      PrintLine(out, std::string("matching failed: ") + gocore::kErrBadPattern);
      return WalkAction::Continue;
    }
    // With "*.txt" and the exclusion "[ab]*", "a.txt" is dropped and "sub/c.txt" stays. An empty
    // exclusion drops nothing.
    if (matched && o.exclusive && !o.exclusive->empty() && gocore::Match(*o.exclusive, name, &bad))
      return WalkAction::Continue;
    if (matched) list.push_back(path);
    return WalkAction::Continue;
  });
  if (err) {
    if (o.report_always || o.verbose) PrintLine(out, "Search directory failed: " + err.text);
    return std::nullopt;
  }
  return list;
}

}  // namespace

std::optional<std::vector<std::string>> GenerateFileListInDir(std::string_view dir, std::string_view pattern,
                                                              bool verbose, const LineSink& out) {
  std::string abs;
  int errnum;
  // The listed paths are absolute even for a relative dir; the other two list functions keep dir
  // as given.
  if (!gocore::Abs(dir, &abs, &errnum)) return std::nullopt;
  ListOptions o;
  o.pattern = pattern;
  o.verbose = verbose;
  o.one_level = true;
  o.report_always = false;
  return ListFiles(abs, o, out);
}

std::optional<std::vector<std::string>> GenerateFileListRecursively(std::string_view dir, std::string_view pattern,
                                                                    bool verbose, const LineSink& out) {
  ListOptions o;
  o.pattern = pattern;
  o.verbose = verbose;
  return ListFiles(std::string(dir), o, out);
}

std::optional<std::vector<std::string>> GenerateFileListRecursivelyWithExclusive(
    std::string_view dir, std::string_view pattern, std::string_view exclusive, bool verbose, const LineSink& out) {
  ListOptions o;
  o.pattern = pattern;
  o.exclusive = &exclusive;
  o.verbose = verbose;
  return ListFiles(std::string(dir), o, out);
}

}  // namespace zerl::zk
