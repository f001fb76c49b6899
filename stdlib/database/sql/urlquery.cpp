/*
 * Splits a query string into decoded key and value pairs, keeping duplicates. parseQuery cuts the
 * text at each '&' and each part at its first '=', then sends both halves through unescape, which
 * refuses malformed percent escapes. A bad part is dropped and parsing goes on, so the result can
 * carry pairs and an error together.
 */
#include "stdlib/database/sql/urlquery.h"

namespace zerl::gostd::sql::driver {

namespace {
int hexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Result<std::string> unescape(std::string_view s, bool plus) {
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    char c = s[i];
    if (c == '%') {
      // Both digits must lie inside s: for "%4" the size is 2 and 0 + 2 >= 2, so this fails before
      // s[i + 2] is read.
      if (i + 2 >= s.size() || hexVal(s[i + 1]) < 0 || hexVal(s[i + 2]) < 0) {
        std::string_view bad = s.substr(i, 3);
        return {"", errorf("invalid URL escape \"" + std::string(bad) + "\"")};
      }
      out += char(hexVal(s[i + 1]) * 16 + hexVal(s[i + 2]));
      i += 2;
    } else if (c == '+' && plus) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return {out, std::nullopt};
}

Result<std::vector<std::pair<std::string, std::string>>> parseQuery(std::string_view q) {
  std::vector<std::pair<std::string, std::string>> out;
  std::optional<Error> first;
  while (!q.empty()) {
    size_t amp = q.find('&');
    std::string_view part = q.substr(0, amp);
    q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
    if (part.empty()) continue;
    if (part.find(';') != std::string_view::npos) {
      if (!first) first = errorf("invalid semicolon separator in query");
      continue;
    }
    size_t eq = part.find('=');
    auto k = unescape(part.substr(0, eq), true);
    auto v = unescape(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1), true);
    if (!k.ok() || !v.ok()) {
      // The first error of the whole query is kept; within one part a bad key wins over a bad
      // value.
      if (!first) first = k.ok() ? v.err : k.err;
      continue;
    }
    out.emplace_back(std::move(k.value), std::move(v.value));
  }
  return {std::move(out), first};
}

}  // namespace zerl::gostd::sql::driver
