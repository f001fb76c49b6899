#include "interp/syntax/unicode.h"

#include <algorithm>
#include <cstdio>

namespace zerl::syntax {

namespace {

struct CodeRange {
  int32_t lo, hi;
};

#include "interp/syntax/unicode_tables.inc"

template <size_t N>
bool in_table(const CodeRange (&t)[N], int32_t r) {
  auto it = std::upper_bound(std::begin(t), std::end(t), r,
                             [](int32_t v, const CodeRange& c) { return v < c.lo; });
  return it != std::begin(t) && r <= (it - 1)->hi;
}

}  // namespace

bool is_letter(int32_t r) {
  if (r < 0x80) return (r | 0x20) >= 'a' && (r | 0x20) <= 'z';
  return in_table(kLetterRanges, r);
}

bool is_digit(int32_t r) {
  if (r < 0x80) return r >= '0' && r <= '9';
  return in_table(kDigitRanges, r);
}

bool is_print(int32_t r) {
  if (r < 0x80) return r >= 0x20 && r < 0x7F;
  if (r > kMaxRune) return false;
  return in_table(kPrintRanges, r);
}

int decode_utf8(std::string_view s, size_t i, int32_t* r) {
  auto b = [&](size_t k) -> unsigned { return static_cast<unsigned char>(s[k]); };
  unsigned c0 = b(i);
  if (c0 < 0x80) {
    *r = static_cast<int32_t>(c0);
    return 1;
  }
  size_t n = s.size() - i;
  auto cont = [&](size_t k) { return k < n && (b(i + k) & 0xC0) == 0x80; };
  *r = kRuneError;
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    if (!cont(1)) return 1;
    *r = static_cast<int32_t>(((c0 & 0x1F) << 6) | (b(i + 1) & 0x3F));
    return 2;
  }
  if (c0 >= 0xE0 && c0 <= 0xEF) {
    if (!cont(1) || !cont(2)) return 1;
    unsigned c1 = b(i + 1);
    if ((c0 == 0xE0 && c1 < 0xA0) || (c0 == 0xED && c1 > 0x9F)) return 1;  // overlong, surrogate
    *r = static_cast<int32_t>(((c0 & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (b(i + 2) & 0x3F));
    return 3;
  }
  if (c0 >= 0xF0 && c0 <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 1;
    unsigned c1 = b(i + 1);
    if ((c0 == 0xF0 && c1 < 0x90) || (c0 == 0xF4 && c1 > 0x8F)) return 1;
    *r = static_cast<int32_t>(((c0 & 0x07) << 18) | ((c1 & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) |
                              (b(i + 3) & 0x3F));
    return 4;
  }
  return 1;
}

void append_utf8(std::string& out, int32_t r) {
  if (r < 0 || r > kMaxRune || (r >= 0xD800 && r < 0xE000)) r = kRuneError;
  auto u = static_cast<uint32_t>(r);
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string format_rune_U(int32_t r) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(r));
  std::string s = buf;
  if (r >= 0 && r <= kMaxRune && is_print(r)) {
    s += " '";
    append_utf8(s, r);
    s += '\'';
  }
  return s;
}

std::string quote_rune(int32_t r) {
  if (r < 0 || r > kMaxRune || (r >= 0xD800 && r < 0xE000)) r = kRuneError;
  std::string s = "'";
  switch (r) {
    case '\a': s += "\\a"; break;
    case '\b': s += "\\b"; break;
    case '\f': s += "\\f"; break;
    case '\n': s += "\\n"; break;
    case '\r': s += "\\r"; break;
    case '\t': s += "\\t"; break;
    case '\v': s += "\\v"; break;
    case '\\': s += "\\\\"; break;
    case '\'': s += "\\'"; break;
    default: {
      char buf[16];
      if (is_print(r)) {
        append_utf8(s, r);
      } else if (r < 0x80) {
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(r));
        s += buf;
      } else if (r < 0x10000) {
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(r));
        s += buf;
      } else {
        std::snprintf(buf, sizeof buf, "\\U%08x", static_cast<unsigned>(r));
        s += buf;
      }
    }
  }
  s += '\'';
  return s;
}

}  // namespace zerl::syntax
