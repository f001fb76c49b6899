// Go-semantics text and path primitives the toolkit builds on (strings, strconv, path/filepath).
// Text goes to the engine's standard-library cores; the path functions are local until the
// filepath core is there. Every caller goes through this header, so a swap touches gocore.cpp only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zerl::zk::gocore {

using Rune = int32_t;
inline constexpr Rune kRuneError = 0xFFFD;

// One UTF-8 sequence at the start of s: the rune and its width; invalid or empty input gives
// kRuneError with width 1 (0 for empty), as utf8.DecodeRuneInString.
Rune DecodeRune(std::string_view s, size_t* width);
void AppendRune(std::string& out, Rune r);
size_t RuneCount(std::string_view s);

bool IsSpace(Rune r);  // unicode.IsSpace
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
std::string_view TrimSpace(std::string_view s);
std::string_view Trim(std::string_view s, std::string_view cutset);

// strings.SplitN; n == 0 gives an empty list (callers that must tell nil apart test n first).
std::vector<std::string> SplitN(std::string_view s, std::string_view sep, int64_t n);
// strings.ReplaceAll.
std::string ReplaceAll(std::string_view s, std::string_view old, std::string_view with);

// strconv.Quote.
std::string Quote(std::string_view s);
// strconv.ParseInt(s, 10, 64): false on bad syntax or overflow.
bool ParseInt64(std::string_view s, int64_t* out);
// The *NumError text of strconv.Atoi for s: `strconv.Atoi: parsing "s": invalid syntax` or
// "value out of range"; empty when s parses.
std::string AtoiError(std::string_view s);

// filepath.Clean, Join (of two), Base, Dir, Ext, IsAbs.
std::string Clean(std::string_view path);
std::string Join(std::string_view a, std::string_view b);
std::string Base(std::string_view path);
std::string Dir(std::string_view path);
std::string_view Ext(std::string_view path);
inline bool IsAbs(std::string_view path) { return !path.empty() && path[0] == '/'; }

// os.Getwd: $PWD when it names the working folder, else getcwd(); false with errno on failure.
bool Getwd(std::string* out, int* errnum);
// filepath.Abs.
bool Abs(std::string_view path, std::string* out, int* errnum);

// filepath.Match; *bad is set when the pattern is found malformed (ErrBadPattern).
bool Match(std::string_view pattern, std::string_view name, bool* bad);
inline constexpr const char* kErrBadPattern = "syntax error in pattern";

}  // namespace zerl::zk::gocore
