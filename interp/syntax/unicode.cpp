// The scanner's Unicode needs, served by the engine's Go-compatible unicode, utf8 and strconv cores.
#include "interp/syntax/unicode.h"

#include <cstdio>

#include "stdlib/strconv/strconv.h"
#include "stdlib/unicode/unicode.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::syntax {

// Each function here hands one rune or one string position to the Go-compatible cores and keeps no
// state.
bool is_letter(int32_t r) { return gostd::unicode::IsLetter(r); }
bool is_digit(int32_t r) { return gostd::unicode::IsDigit(r); }
bool is_print(int32_t r) { return gostd::strconv::IsPrint(r); }

int decode_utf8(std::string_view s, size_t i, int32_t* r) {
  // Width 0 marks the end of the input; a bad byte gives the same rune with width 1.
  if (i >= s.size()) {
    *r = kRuneError;
    return 0;
  }
  auto d = gostd::utf8::DecodeRune(s.substr(i));
  *r = d.r;
  return d.size;
}

void append_utf8(std::string& out, int32_t r) { gostd::utf8::AppendRune(out, r); }

std::string format_rune_U(int32_t r) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(r));
  std::string s = buf;
  // Values outside the range print as the number alone, and so do unprintable runes: 0x41 gives
  // U+0041 'A', 0x0A just U+000A.
  if (r >= 0 && r <= kMaxRune && is_print(r)) {
    s += " '";
    append_utf8(s, r);
    s += '\'';
  }
  return s;
}

std::string quote_rune(int32_t r) { return gostd::strconv::QuoteRune(r); }

}  // namespace zerl::syntax
