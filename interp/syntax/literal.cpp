/*
 * Turns the source text of a quoted literal into its value. The string and rune entry points check
 * and strip the delimiters, then pass escapes to one shared decoder, which moves the caller's
 * index past what it reads and reports whether the result is a single byte or a code point.
 * Backquoted strings bypass the decoder, and malformed input ends in nullopt.
 */
#include "interp/syntax/literal.h"

#include "interp/syntax/unicode.h"

namespace zerl::syntax {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one character or escape of a quoted literal body at s[i], advancing i. A byte escape
// (\x.., octal) sets *is_byte. Returns -1 when malformed.
int32_t decode_char(std::string_view s, size_t& i, char quote, bool* is_byte) {
  *is_byte = false;
  if (s[i] != '\\') {
    int32_t r;
    i += decode_utf8(s, i, &r);
    return r;
  }
  // A body that ends in a lone backslash, as in "abc\", stops here.
  if (++i >= s.size()) return -1;
  char c = s[i++];
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '\\': return '\\';
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
      int32_t v = c - '0';
      // Exactly three digits are needed: \101 gives (1*8+0)*8+1 = 65, while \400 gives 256 and is
      // rejected below.
      for (int k = 0; k < 2; k++) {
        if (i >= s.size() || s[i] < '0' || s[i] > '7') return -1;
        v = v * 8 + (s[i++] - '0');
      }
      if (v > 255) return -1;
      *is_byte = true;
      return v;
    }
    case 'x': case 'u': case 'U': {
      int n = c == 'x' ? 2 : c == 'u' ? 4 : 8;
      int32_t v = 0;
      for (int k = 0; k < n; k++) {
        int d = i < s.size() ? hex_value(s[i]) : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
        i++;
        // Checked after each digit, so v * 16 cannot overflow even with eight digits.
        if (v > kMaxRune) return -1;
      }
      if (c == 'x') {
        *is_byte = true;
        return v;
      }
      // Surrogate halves are not code points of their own.
      if (v >= 0xD800 && v < 0xE000) return -1;
      return v;
    }
    default:
      return c == quote ? c : -1;
  }
}

}  // namespace

std::optional<std::string> unquote_string(std::string_view lit) {
  // A lone quote is both front and back, so the length must be tested first.
  if (lit.size() < 2) return std::nullopt;
  char q = lit.front();
  if (lit.back() != q || (q != '"' && q != '`')) return std::nullopt;
  std::string_view body = lit.substr(1, lit.size() - 2);
  std::string out;
  out.reserve(body.size());
  if (q == '`') {
    for (char c : body) {
      if (c == '`') return std::nullopt;
      if (c != '\r') out += c;
    }
    return out;
  }
  for (size_t i = 0; i < body.size();) {
    char c = body[i];
    if (c == '"' || c == '\n') return std::nullopt;
    if (c != '\\') {  // copy bytes as they are, invalid UTF-8 included
      out += c;
      i++;
      continue;
    }
    bool is_byte;
    int32_t r = decode_char(body, i, '"', &is_byte);
    if (r < 0) return std::nullopt;
    if (is_byte) {
      out += static_cast<char>(r);
    } else {
      append_utf8(out, r);
    }
  }
  return out;
}

std::optional<int32_t> unquote_rune(std::string_view lit) {
  if (lit.size() < 3 || lit.front() != '\'' || lit.back() != '\'') return std::nullopt;
  std::string_view body = lit.substr(1, lit.size() - 2);
  if (body[0] == '\'' || body[0] == '\n') return std::nullopt;
  size_t i = 0;
  bool is_byte;
  int32_t r = decode_char(body, i, '\'', &is_byte);
  // Leftover input means more than one character: 'ab' stops with i = 1 and size 2.
  if (r < 0 || i != body.size()) return std::nullopt;
  return r;
}

}  // namespace zerl::syntax
