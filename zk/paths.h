// Paths and file names ("/" separated, no file system access), removing a file, finding a free
// file name, and lists of the files under a folder whose names match a wildcard pattern.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zk/goerr.h"

struct stat;

namespace zerl::zk {

std::string GetFilePathSeperator();
std::string GetLastComponentOfFilePath(std::string_view path);
std::string GetDirOfFilePath(std::string_view path);
std::string GetFileExt(std::string_view path);
std::string RemoveFileExt(std::string_view path);
std::string RemoveLastSubString(std::string_view s, std::string_view suffix);
std::string AddLastSubString(std::string_view s, std::string_view suffix);

Error RemoveFile(std::string_view path);
// The path when free, else the first free "name_N.ext"; the empty text after kMaxNameTries.
std::string GetAvailableFileName(std::string_view path);
inline constexpr int kMaxNameTries = 100000;

// Where the verbose lines and the failure lines go; empty means standard output.
using LineSink = std::function<void(std::string_view line)>;

// An absent list when the walk fails.
std::optional<std::vector<std::string>> GenerateFileListInDir(std::string_view dir, std::string_view pattern,
                                                              bool verbose, const LineSink& out = {});
std::optional<std::vector<std::string>> GenerateFileListRecursively(std::string_view dir, std::string_view pattern,
                                                                    bool verbose, const LineSink& out = {});
std::optional<std::vector<std::string>> GenerateFileListRecursivelyWithExclusive(
    std::string_view dir, std::string_view pattern, std::string_view exclusive, bool verbose,
    const LineSink& out = {});

// filepath.Walk: names in byte order, depth first, symbolic links not followed; iterative, so
// the depth of a tree does not reach the C++ stack. The visitor gets no status (st == nullptr)
// when the entry's lstat failed, and err set when a folder's names could not be read.
enum class WalkAction { Continue, SkipDir, Stop };
// Stop ends the walk with the error the visitor leaves in *stop_err.
using WalkFn =
    std::function<WalkAction(const std::string& path, const struct stat* st, const Error& err, Error* stop_err)>;
Error Walk(const std::string& root, const WalkFn& fn);

}  // namespace zerl::zk
