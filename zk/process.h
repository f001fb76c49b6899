// The program's base folder and own folder, temporary files, file copy, and other programs:
// run and waited for (SystemCmd) or started and left to run (reaped when they end).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zk/goerr.h"

namespace zerl::zk {

// "/name" made when missing, else the executable's folder; a name holding ".", "/" or "\" is
// a path, made absolute against the working folder.
std::tuple<std::string, Error> EnsureBasePath(std::string_view name);
// The executable's folder, ending in "/".
std::string GetApplicationPath();

// A new empty file (mode 0600) named by the pattern, its last "*" (or its end) replaced by
// random digits; the folder "" means $TMPDIR or /tmp.
std::tuple<std::string, Error> CreateTempFile(std::string_view dir, std::string_view pattern);

// Refuses a target that is the source file itself; reports the target's close failure.
// A buffer size below 1 means 1000000 bytes.
Error CopyFile(std::string_view src, std::string_view dst, bool force, int64_t buffer_size);

// The number of the calling goroutine, read from the head of its stack-trace text
// ("goroutine 18 [running]:..."), or the error text of the parse failure.
std::string GetCurrentThreadID(std::string_view stack_head);

// Ends the process with the first status (0 when none), after flushing C stdio.
[[noreturn]] void Exit(const std::vector<int64_t>& status);

// Starts "cmd /C start "" file" without waiting; "" or the failure's text (no prefix).
std::string RunWinFileWithSystemDefault(std::string_view file);
// Runs the program (looked up on $PATH when its name has no "/"), stdin and stderr on the null
// device; its standard output, or "QZERROR:failed: " and the failure.
std::string SystemCmd(std::string_view program, const std::vector<std::string>& args);

// exec.LookPath: the path to run, or *exec.Error.
std::tuple<std::string, Error> LookPath(std::string_view file);

}  // namespace zerl::zk
