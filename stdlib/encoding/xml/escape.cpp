// Text escaping, the name and character classes, and the HTML entity and auto-close tables.
#include "stdlib/encoding/xml/xml.h"
#include "stdlib/unicode/unicode.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::xml {

namespace {

#include "stdlib/encoding/xml/tables.inc"

// Escapes text for XML output, tests XML names against two rune tables and serves two HTML lookup
// containers. EscapeText and IsName both walk UTF-8 one decoded rune at a time and advance by its
// size; EscapeString is EscapeText into a fresh string with line feeds escaped. The containers are
// function-local statics, built on first use from the included tables and then shared by
// reference.
constexpr unicode::RangeTable kFirst{kFirstRanges, std::size(kFirstRanges), nullptr, 0, 0};
constexpr unicode::RangeTable kSecond{kSecondRanges, std::size(kSecondRanges), nullptr, 0, 0};

}  // namespace

bool IsInCharacterRange(int32_t r) {
  return r == 0x09 || r == 0x0A || r == 0x0D || (r >= 0x20 && r <= 0xD7FF) || (r >= 0xE000 && r <= 0xFFFD) ||
         (r >= 0x10000 && r <= 0x10FFFF);
}

bool IsName(std::string_view s) {
  if (s.empty()) return false;
  utf8::Decoded d = utf8::DecodeRune(s);
  if (d.r == utf8::RuneError && d.size == 1) return false;
  // kFirst alone decides the first rune, while later ones may also come from kSecond: U+00B7 is
  // accepted after "a" but not before it.
  if (!unicode::Is(kFirst, d.r)) return false;
  s.remove_prefix(static_cast<size_t>(d.size));
  while (!s.empty()) {
    d = utf8::DecodeRune(s);
    if (d.r == utf8::RuneError && d.size == 1) return false;
    if (!unicode::Is(kFirst, d.r) && !unicode::Is(kSecond, d.r)) return false;
    s.remove_prefix(static_cast<size_t>(d.size));
  }
  return true;
}

void EscapeText(std::string& out, std::string_view s, bool escape_newline) {
  size_t last = 0;
  for (size_t i = 0; i < s.size();) {
    utf8::Decoded d = utf8::DecodeRune(s.substr(i));
    // at is where this rune starts and last is where the unwritten text starts, so unchanged runs
    // are copied whole. In "a<b" the < has at 1: "a" and "&lt;" go out, last becomes 2, and the
    // final append writes "b".
    size_t at = i;
    i += static_cast<size_t>(d.size);
    std::string_view esc;
    switch (d.r) {
      case '"': esc = "&#34;"; break;
      case '\'': esc = "&#39;"; break;
      case '&': esc = "&amp;"; break;
      case '<': esc = "&lt;"; break;
      case '>': esc = "&gt;"; break;
      case '\t': esc = "&#x9;"; break;
      case '\n':
        // continue skips the appends below and leaves last alone, so the line feed stays in the
        // pending run.
        if (!escape_newline) continue;
        esc = "&#xA;";
        break;
      case '\r': esc = "&#xD;"; break;
      default:
        // A byte of invalid UTF-8 decodes as U+FFFD of width 1; a real U+FFFD is kept.
        if (!IsInCharacterRange(d.r) || (d.r == utf8::RuneError && d.size == 1)) {
          esc = "\uFFFD";
          break;
        }
        continue;
    }
    out.append(s.substr(last, at - last));
    out.append(esc);
    last = i;
  }
  out.append(s.substr(last));
}

std::string EscapeString(std::string_view s) {
  std::string out;
  // A lower bound, since no replacement is shorter than the bytes it stands in for.
  out.reserve(s.size());
  EscapeText(out, s, true);
  return out;
}

const std::map<std::string, std::string>& HTMLEntity() {
  static const std::map<std::string, std::string> m = [] {
    std::map<std::string, std::string> r;
    for (const HtmlEntity& e : kHtmlEntities) {
      std::string v;
      utf8::AppendRune(v, e.rune);
      // emplace keeps the first entry if a name occurs twice in the table.
      r.emplace(e.name, std::move(v));
    }
    return r;
  }();
  return m;
}

const std::vector<std::string>& HTMLAutoClose() {
  static const std::vector<std::string> v(std::begin(kHtmlAutoClose), std::end(kHtmlAutoClose));
  return v;
}

}  // namespace zerl::gostd::xml
