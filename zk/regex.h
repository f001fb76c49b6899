// Regular-expression helpers: each call compiles its pattern (RE2 syntax with Go's rules); a
// pattern that does not compile gives the function's quiet answer, and RegFindFirst an error text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zerl::zk {

bool RegContains(std::string_view text, std::string_view pattern);
// The first match is the whole text (leftmost-first: "a|ab" on "ab" is false).
bool RegMatch(std::string_view text, std::string_view pattern);
bool RegStartsWith(std::string_view text, std::string_view pattern);
// Start and end of the first match; (-1, -1) for none or a bad pattern.
std::tuple<int64_t, int64_t> RegFindFirstIndex(std::string_view text, std::string_view pattern);

enum class RegFail { None, InvalidPattern, NoMatch, NoGroup };
inline constexpr const char* RegFailText(RegFail f) {
  return f == RegFail::InvalidPattern ? "invalid pattern" : f == RegFail::NoMatch ? "no match" : f == RegFail::NoGroup ? "no group" : "";
}
// The group's text in the first match, or why there is none.
std::string RegFindFirstGroup(std::string_view text, std::string_view pattern, int64_t group, RegFail* fail);
// The group's text, or "QZERROR:" + the failure.
std::string RegFindFirst(std::string_view text, std::string_view pattern, int64_t group);

// The group of every match; absent for a bad pattern, no match or a group out of range.
std::optional<std::vector<std::string>> RegFindAll(std::string_view text, std::string_view pattern, int64_t group);
// All groups of every match, group 0 first; absent for a bad pattern or no match.
std::optional<std::vector<std::vector<std::string>>> RegFindAllGroups(std::string_view text, std::string_view pattern);
// Every match replaced by the template expanded for it ($1, ${name}, $$); the text unchanged for a bad pattern.
std::string RegReplace(std::string_view text, std::string_view pattern, std::string_view tmpl);

}  // namespace zerl::zk
