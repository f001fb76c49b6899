// Go's package path/filepath on Linux: the lexical functions of package path with '/',
// plus the ones that consult the file system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stdlib/path/path.h"

namespace zerl::gostd::filepath {

constexpr char Separator = '/';
constexpr char ListSeparator = ':';

using path::Base;
using path::Clean;
using path::Dir;
using path::Ext;
using path::IsAbs;
using path::Join;
using path::Split;
std::vector<std::string_view> SplitList(std::string_view path);  // "" gives none
inline std::string_view VolumeName(std::string_view) { return {}; }
inline std::string FromSlash(std::string_view p) { return std::string(p); }
inline std::string ToSlash(std::string_view p) { return std::string(p); }
// Unlike path.Match, a failed match does not check the rest of the pattern.
path::MatchResult Match(std::string_view pattern, std::string_view name);

// An error as Go reports it: an *fs.PathError ("lstat /x: no such file or directory"),
// a bare syscall.Errno ("not a directory"), ErrBadPattern or another plain error text.
struct FileError {
  enum Kind { PathError, Errno, BadPattern, Plain };
  Kind kind = Plain;
  std::string op, path;  // PathError
  int errnum = 0;        // PathError and Errno
  std::string text;      // Plain
  std::string Error() const;
};
std::string errnoText(int errnum);  // Go's text for an errno ("no such file or directory")

template <class T>
struct Result {
  T value{};
  std::optional<filepath::FileError> err;
  bool ok() const { return !err.has_value(); }
};

Result<std::string> Rel(std::string_view basepath, std::string_view targpath);
Result<std::string> Abs(std::string_view path);
Result<std::string> EvalSymlinks(std::string_view path);
// Matches in lexical order; I/O errors are ignored, only a bad pattern is an error.
Result<std::vector<std::string>> Glob(std::string_view pattern);

// Go's fs.FileMode bits.
enum FileMode : uint32_t {
  ModeDir = 1u << 31,
  ModeAppend = 1u << 30,
  ModeExclusive = 1u << 29,
  ModeTemporary = 1u << 28,
  ModeSymlink = 1u << 27,
  ModeDevice = 1u << 26,
  ModeNamedPipe = 1u << 25,
  ModeSocket = 1u << 24,
  ModeSetuid = 1u << 23,
  ModeSetgid = 1u << 22,
  ModeCharDevice = 1u << 21,
  ModeSticky = 1u << 20,
  ModeIrregular = 1u << 19,
  ModeType = ModeDir | ModeSymlink | ModeNamedPipe | ModeSocket | ModeDevice | ModeCharDevice | ModeIrregular,
  ModePerm = 0777,
};

struct FileInfo {
  std::string name;  // base name
  int64_t size = 0;
  uint32_t mode = 0;        // FileMode
  int64_t modTimeNs = 0;    // since the Unix epoch
  bool IsDir() const { return (mode & ModeDir) != 0; }
};
Result<FileInfo> Lstat(std::string_view path);

struct DirEntry {
  std::string name;
  uint32_t type = 0;  // the FileMode type bits
  std::string path;   // the full path, for Info
  bool IsDir() const { return (type & ModeDir) != 0; }
  Result<FileInfo> Info() const { return Lstat(path); }
};

// What a walk callback tells the walk: go on, skip this directory (for a file: the rest of
// its directory), or stop (the caller keeps the error it wants returned).
enum class WalkAction { Continue, SkipDir, Stop };

// Depth first, entries in lexical order, symbolic links not followed. err is set when the
// root could not be read (info is null) or a directory could not be listed.
using WalkFunc = std::function<WalkAction(const std::string& path, const FileInfo* info, const FileError* err)>;
using WalkDirFunc = std::function<WalkAction(const std::string& path, const DirEntry* d, const FileError* err)>;
// True when a callback returned Stop.
bool Walk(std::string_view root, const WalkFunc& fn);
bool WalkDir(std::string_view root, const WalkDirFunc& fn);

}  // namespace zerl::gostd::filepath
