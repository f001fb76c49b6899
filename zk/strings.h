// Plain text helpers of the toolkit: tests, case mapping, trimming, replacing, splitting into
// lines and pieces, joining. Texts are byte strings; "Unicode" functions work on UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerl::zk {

inline constexpr std::string_view kBOM = "\xEF\xBB\xBF";

bool IsEmptyTrim(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix);
bool Contains(std::string_view s, std::string_view part);
bool ContainsIgnoreCase(std::string_view s, std::string_view part);
bool StartsWithUpper(std::string_view s);  // ASCII A-Z only
bool StartsWithDigit(std::string_view s);  // ASCII 0-9 only
bool InStrings(std::string_view s, const std::vector<std::string>& texts);
bool IsValidEmail(std::string_view s);
bool StartsWithBOM(std::string_view s);

std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
std::string Trim(std::string_view s);
std::string TrimCharSet(std::string_view s, std::string_view chars);
std::string RemoveBOM(std::string_view s);
// The first n bytes (all when n >= the length; a negative n gives the empty text).
std::string GetSliceMaxLen(std::string_view s, int64_t n);
int64_t FindFirstDiffIndex(std::string_view a, std::string_view b);
std::string FindSamePrefix(std::string_view a, std::string_view b);
std::string EnsureValidFileNameX(std::string_view s);

std::string Replace(std::string_view s, std::string_view old, std::string_view with);
// pairs: old1, new1, old2, new2 ...; an odd last one is ignored.
std::string StringReplace(std::string_view s, const std::vector<std::string>& pairs);

std::vector<std::string> SplitLines(std::string_view s);
std::vector<std::string> SplitLinesRemoveEmpty(std::string_view s);
std::vector<std::string> Split(std::string_view s, std::string_view sep);
// n == 0 gives an absent list.
std::optional<std::vector<std::string>> SplitN(std::string_view s, std::string_view sep, int64_t n);
// A null list gives the error text of "nil list".
std::string JoinLines(const std::vector<std::string>* lines);
std::string JoinLinesBySeparator(const std::vector<std::string>* lines, std::string_view sep);

}  // namespace zerl::zk
