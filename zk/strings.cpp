#include "zk/strings.h"

#include <re2/re2.h>

#include "zk/errtext.h"
#include "zk/gocore.h"

namespace zerl::zk {

bool IsEmptyTrim(std::string_view s) { return gocore::TrimSpace(s).empty(); }
bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return gocore::ToLower(s).starts_with(gocore::ToLower(prefix));
}
bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix) {
  return gocore::ToLower(s).ends_with(gocore::ToLower(suffix));
}
bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool ContainsIgnoreCase(std::string_view s, std::string_view part) {
  return gocore::ToLower(s).find(gocore::ToLower(part)) != std::string::npos;
}
bool StartsWithUpper(std::string_view s) { return !s.empty() && s[0] >= 'A' && s[0] <= 'Z'; }
bool StartsWithDigit(std::string_view s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

bool InStrings(std::string_view s, const std::vector<std::string>& texts) {
  for (const auto& t : texts)
    if (t == s) return true;
  return false;
}

bool IsValidEmail(std::string_view s) {
  // Accepted only when the leftmost-first match is the whole text.
  static const RE2 re(R"([a-zA-Z0-9]+?[a-zA-Z0-9\.\-_]*?@[a-zA-Z0-9]+?(\.[a-zA-Z0-9\.\-_]*)+)");
  re2::StringPiece text(s.data(), s.size()), m;
  if (!re.Match(text, 0, text.size(), RE2::UNANCHORED, &m, 1)) return false;
  return m.data() == text.data() && m.size() == text.size();
}

bool StartsWithBOM(std::string_view s) { return s.starts_with(kBOM); }

std::string ToLower(std::string_view s) { return gocore::ToLower(s); }
std::string ToUpper(std::string_view s) { return gocore::ToUpper(s); }
std::string Trim(std::string_view s) { return std::string(gocore::TrimSpace(s)); }
std::string TrimCharSet(std::string_view s, std::string_view chars) { return std::string(gocore::Trim(s, chars)); }
std::string RemoveBOM(std::string_view s) { return std::string(StartsWithBOM(s) ? s.substr(3) : s); }

std::string GetSliceMaxLen(std::string_view s, int64_t n) {
  if (n < 0) return "";
  return std::string(s.substr(0, static_cast<uint64_t>(n) < s.size() ? static_cast<size_t>(n) : s.size()));
}

int64_t FindFirstDiffIndex(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; i++)
    if (a[i] != b[i]) return static_cast<int64_t>(i);
  return a.size() == b.size() ? -1 : static_cast<int64_t>(n);
}

std::string FindSamePrefix(std::string_view a, std::string_view b) {
  int64_t i = FindFirstDiffIndex(a, b);
  return std::string(i < 0 ? a : a.substr(0, static_cast<size_t>(i)));
}

std::string EnsureValidFileNameX(std::string_view s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size() * 3);
  for (unsigned char c : s) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (out.size() <= 180) return out;
  out.resize(180);
  // Drop an escape the cut left incomplete.
  if (out[179] == '%') {
    out.resize(179);
  } else if (out[178] == '%') {
    out.resize(178);
  }
  return out;
}

std::string Replace(std::string_view s, std::string_view old, std::string_view with) {
  return gocore::ReplaceAll(s, old, with);
}

std::string StringReplace(std::string_view s, const std::vector<std::string>& pairs) {
  std::string r(s);
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) r = gocore::ReplaceAll(r, pairs[i], pairs[i + 1]);
  return r;
}

namespace {

std::string Without(std::string_view s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char x : s)
    if (x != c) out += x;
  return out;
}

// Replaces every leftmost non-overlapping run "end, blanks, end" by one end, where the run
// ends at the nearest second end and blanks are the pattern class \s other than the end.
std::string ThinBlankLines(std::string_view s, char end) {
  auto blank = [end](char c) { return c != end && (c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n'); };
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == end) {
      size_t j = i + 1;
      while (j < s.size() && blank(s[j])) j++;
      if (j < s.size() && s[j] == end) {
        out += end;
        i = j + 1;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

bool OnlyCR(std::string_view s) {
  return s.find('\n') == std::string_view::npos && s.find('\r') != std::string_view::npos;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view s) {
  if (OnlyCR(s)) return gocore::SplitN(s, "\r", -1);
  return gocore::SplitN(Without(s, '\r'), "\n", -1);
}

std::vector<std::string> SplitLinesRemoveEmpty(std::string_view s) {
  if (OnlyCR(s)) return gocore::SplitN(ThinBlankLines(s, '\r'), "\r", -1);
  return gocore::SplitN(ThinBlankLines(Without(s, '\r'), '\n'), "\n", -1);
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) { return gocore::SplitN(s, sep, -1); }

std::optional<std::vector<std::string>> SplitN(std::string_view s, std::string_view sep, int64_t n) {
  if (n == 0) return std::nullopt;
  return gocore::SplitN(s, sep, n);
}

std::string JoinLines(const std::vector<std::string>* lines) { return JoinLinesBySeparator(lines, "\n"); }

std::string JoinLinesBySeparator(const std::vector<std::string>* lines, std::string_view sep) {
  if (!lines) return GenerateErrorString("nil list");
  std::string out;
  for (size_t i = 0; i < lines->size(); i++) {
    if (i) out += sep;
    out += (*lines)[i];
  }
  return out;
}

}  // namespace zerl::zk
