// Whole files: path tests, loaders, savers, and folders made with their parents. Each call
// opens, uses and closes its own file. Error texts are Go's ("open /p: permission denied").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zk/goerr.h"

namespace zerl::zk {

using Bytes = std::vector<uint8_t>;

inline constexpr const char* kFileNotExists = "file not exists";
inline constexpr const char* kFileNotExistsZh = "文件不存在";

bool IfFileExists(std::string_view path);  // follows symbolic links
bool IsFile(std::string_view path);        // opens the path; false for a pipe, folder or device
bool IsDirectory(std::string_view path);

// The content, or "QZERROR:" and the message (文件不存在 for a missing path).
std::string LoadStringFromFile(std::string_view path);
std::string LoadStringFromFileWithDefault(std::string_view path, std::string_view def);
std::tuple<std::string, Error> LoadStringFromFileE(std::string_view path);
// The content and true, or the explanation (no prefix) and false.
std::tuple<std::string, bool> LoadStringFromFileB(std::string_view path);
// count >= 1: exactly count bytes from one read, else absent; count <= 0: the whole file.
std::optional<Bytes> LoadBytes(std::string_view path, int64_t count);
std::tuple<std::optional<Bytes>, Error> LoadBytesFromFileE(std::string_view path, int64_t count);

// The savers report an open, write, flush or close failure ("QZERROR:" + text); "" on success.
std::string SaveStringToFile(std::string_view text, std::string_view path);
Error SaveStringToFileE(std::string_view text, std::string_view path);
std::string AppendStringToFile(std::string_view text, std::string_view path);

// Makes the folder with its missing parents (0777 less the file-creation mask).
std::string EnsureMakeDirs(std::string_view path);
Error EnsureMakeDirsE(std::string_view path);
// os.MkdirAll, without recursion.
Error MkdirAll(std::string_view path, unsigned mode);

}  // namespace zerl::zk
