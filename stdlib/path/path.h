// Go's package path: lexical operations on slash-separated paths, and Match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zerl::gostd::path {

std::string Clean(std::string_view path);
std::string Join(const std::vector<std::string_view>& elem);
struct SplitResult {
  std::string_view dir, file;  // dir keeps its trailing slash
};
SplitResult Split(std::string_view path);
std::string Base(std::string_view path);
std::string Dir(std::string_view path);
std::string_view Ext(std::string_view path);
bool IsAbs(std::string_view path);

// The text of Go's ErrBadPattern.
extern const char kErrBadPattern[];  // "syntax error in pattern"

struct MatchResult {
  bool matched = false;
  bool badPattern = false;  // Go returns ErrBadPattern
};
// Shell pattern: * (never crosses '/'), ?, [class] with ranges and ^ to negate, \ escapes.
MatchResult Match(std::string_view pattern, std::string_view name);

// filepath's flavour, which does not check the rest of the pattern once the match fails.
MatchResult matchPattern(std::string_view pattern, std::string_view name, bool checkRest);

}  // namespace zerl::gostd::path
