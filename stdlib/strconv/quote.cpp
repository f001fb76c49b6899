/*
 * Writes strings and runes as Go literals and reads such literals back. appendQuotedWith copies
 * plain ASCII, writes undecodable bytes as hex escapes and hands other runes to appendEscapedRune,
 * whose flags decide what may stay literal. Reading runs through unquote, which has a shortcut for
 * literals without escapes and otherwise decodes with UnquoteChar one character at a time. Unquote
 * wants the literal to fill the input, whereas QuotedPrefix returns its source text and allows a
 * remainder.
 */
#include "stdlib/strconv/strconv.h"
#include "stdlib/unicode/unicode.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::strconv {

namespace utf8 = ::zerl::gostd::utf8;
namespace unicode = ::zerl::gostd::unicode;

const char kErrSyntax[] = "invalid syntax";

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

void appendEscapedRune(std::string& buf, Rune r, char quote, bool asciiOnly, bool graphicOnly) {
  // Must precede the printable test, because the quote and the backslash are printable and would
  // be copied unescaped.
  if (r == static_cast<unsigned char>(quote) || r == '\\') {
    buf.push_back('\\');
    buf.push_back(static_cast<char>(r));
    return;
  }
  // asciiOnly wins over graphicOnly, which is looked at only in the other branch.
  if (asciiOnly) {
    if (r < utf8::RuneSelf && IsPrint(r)) {
      buf.push_back(static_cast<char>(r));
      return;
    }
  } else if (IsPrint(r) || (graphicOnly && IsGraphic(r))) {
    utf8::AppendRune(buf, r);
    return;
  }
  switch (r) {
    case '\a': buf += "\\a"; return;
    case '\b': buf += "\\b"; return;
    case '\f': buf += "\\f"; return;
    case '\n': buf += "\\n"; return;
    case '\r': buf += "\\r"; return;
    case '\t': buf += "\\t"; return;
    case '\v': buf += "\\v"; return;
  }
  if (r < ' ' || r == 0x7F) {
    buf += "\\x";
    buf.push_back(kLowerHex[(r >> 4) & 0xF]);
    buf.push_back(kLowerHex[r & 0xF]);
    return;
  }
  if (!utf8::ValidRune(r)) r = 0xFFFD;
  if (r < 0x10000) {
    buf += "\\u";
    // Emits four hex digits, highest first: 0x2028 gives 2, 0, 2, 8. Runes from 0x10000 up take
    // eight digits.
    for (int s = 12; s >= 0; s -= 4) buf.push_back(kLowerHex[(r >> s) & 0xF]);
  } else {
    buf += "\\U";
    for (int s = 28; s >= 0; s -= 4) buf.push_back(kLowerHex[(r >> s) & 0xF]);
  }
}

void appendQuotedWith(std::string& buf, std::string_view s, char quote, bool asciiOnly, bool graphicOnly) {
  buf.reserve(buf.size() + s.size() + 2);
  buf.push_back(quote);
  while (!s.empty()) {
    unsigned char c = s[0];
    // Plain printable ASCII goes straight through.
    if (c >= 0x20 && c < 0x7F && c != static_cast<unsigned char>(quote) && c != '\\') {
      buf.push_back(static_cast<char>(c));
      s.remove_prefix(1);
      continue;
    }
    utf8::Decoded d = utf8::DecodeRune(s);
    // Size 1 marks a byte that is not valid UTF-8, and it is kept as a hex escape. A real U+FFFD
    // in the text decodes with size 3 and is treated as an ordinary rune.
    if (d.size == 1 && d.r == utf8::RuneError) {
      buf += "\\x";
      buf.push_back(kLowerHex[c >> 4]);
      buf.push_back(kLowerHex[c & 0xF]);
    } else {
      appendEscapedRune(buf, d.r, quote, asciiOnly, graphicOnly);
    }
    s.remove_prefix(d.size);
  }
  buf.push_back(quote);
}

void appendQuotedRuneWith(std::string& buf, Rune r, bool asciiOnly, bool graphicOnly) {
  buf.push_back('\'');
  // Replaced before escaping, since a negative rune would otherwise pass the control character
  // test and lose its high bits.
  if (!utf8::ValidRune(r)) r = utf8::RuneError;
  appendEscapedRune(buf, r, '\'', asciiOnly, graphicOnly);
  buf.push_back('\'');
}

// Leaves *v unset on failure, so check the result before reading it.
bool unhex(unsigned char c, Rune* v) {
  if ('0' <= c && c <= '9') *v = c - '0';
  else if ('a' <= c && c <= 'f') *v = c - 'a' + 10;
  else if ('A' <= c && c <= 'F') *v = c - 'A' + 10;
  else return false;
  return true;
}

// Reads one quoted string at the start of in: its value (when unescape) or its text,
// and the rest.
bool unquote(std::string_view in, bool unescape, std::string* out, std::string_view* rem) {
  if (in.size() < 2) return false;
  const char quote = in[0];
  size_t end = in.find(quote, 1);
  if (end == std::string_view::npos) return false;
  end++;  // past the closing quote; may be wrong if escapes are present
  if (quote == '`') {
    std::string_view body = in.substr(1, end - 2);
    if (!unescape) {
      out->assign(in.substr(0, end));
    } else {
      out->clear();
      // Carriage returns are dropped from a raw string's value, but stay in the text returned when
      // unescape is false.
      for (char c : body)
        if (c != '\r') out->push_back(c);
    }
    *rem = in.substr(end);
    return true;
  }
  if (quote != '"' && quote != '\'') return false;
  std::string_view head = in.substr(0, end);
  // With no backslash in head, the first matching quote really is the closing one. A newline also
  // goes to the loop below, which rejects it.
  if (head.find('\\') == std::string_view::npos && head.find('\n') == std::string_view::npos) {
    std::string_view body = in.substr(1, end - 2);
    bool valid;
    if (quote == '"') {
      valid = utf8::ValidString(body);
    } else {
      utf8::Decoded d = utf8::DecodeRune(body);
      // The rune must fill the space between the quotes: for 'ab' the size is 1, and 1 + 2 differs
      // from end, which is 4. The loop below then refuses it.
      valid = static_cast<size_t>(d.size) + 2 == end && (d.r != utf8::RuneError || d.size != 1);
    }
    // Invalid UTF-8 is not an error inside double quotes: the loop below decodes it again and
    // writes U+FFFD for each bad byte.
    if (valid) {
      out->assign(unescape ? body : head);
      *rem = in.substr(end);
      return true;
    }
  }
  std::string_view s = in.substr(1);
  std::string buf;
  while (!s.empty() && s[0] != quote) {
    if (s[0] == '\n') return false;
    std::optional<UnquotedChar> c = UnquoteChar(s, quote);
    if (!c) return false;
    s = c->tail;
    if (unescape) {
      if (c->value < utf8::RuneSelf || !c->multibyte) buf.push_back(static_cast<char>(c->value));
      else utf8::AppendRune(buf, c->value);
    }
    // A single-quoted literal holds one character, so the closing quote has to come next.
    if (quote == '\'') break;
  }
  if (s.empty() || s[0] != quote) return false;
  s.remove_prefix(1);
  if (unescape) *out = std::move(buf);
  else out->assign(in.substr(0, in.size() - s.size()));
  *rem = s;
  return true;
}

}  // namespace

bool IsPrint(Rune r) { return unicode::IsPrint(r); }
bool IsGraphic(Rune r) { return unicode::IsGraphic(r); }

void AppendQuote(std::string& dst, std::string_view s) { appendQuotedWith(dst, s, '"', false, false); }
void AppendQuoteToASCII(std::string& dst, std::string_view s) { appendQuotedWith(dst, s, '"', true, false); }
void AppendQuoteToGraphic(std::string& dst, std::string_view s) { appendQuotedWith(dst, s, '"', false, true); }
void AppendQuoteRune(std::string& dst, Rune r) { appendQuotedRuneWith(dst, r, false, false); }
void AppendQuoteRuneToASCII(std::string& dst, Rune r) { appendQuotedRuneWith(dst, r, true, false); }
void AppendQuoteRuneToGraphic(std::string& dst, Rune r) { appendQuotedRuneWith(dst, r, false, true); }

// Builds each value-returning function from the Append function of the same name, so both share
// one implementation.
#define ZERL_QUOTE_FN(Name, Arg, Type)   \
  std::string Name(Type Arg) {           \
    std::string out;                     \
    Append##Name(out, Arg);              \
    return out;                          \
  }
ZERL_QUOTE_FN(Quote, s, std::string_view)
ZERL_QUOTE_FN(QuoteToASCII, s, std::string_view)
ZERL_QUOTE_FN(QuoteToGraphic, s, std::string_view)
ZERL_QUOTE_FN(QuoteRune, r, Rune)
ZERL_QUOTE_FN(QuoteRuneToASCII, r, Rune)
ZERL_QUOTE_FN(QuoteRuneToGraphic, r, Rune)
#undef ZERL_QUOTE_FN

bool CanBackquote(std::string_view s) {
  while (!s.empty()) {
    utf8::Decoded d = utf8::DecodeRune(s);
    s.remove_prefix(d.size);
    if (d.size > 1) {
      if (d.r == 0xFEFF) return false;  // an invisible BOM
      continue;
    }
    // Multibyte runes were dealt with above, so RuneError here means an invalid byte.
    if (d.r == utf8::RuneError) return false;
    // Tab is the only control character allowed; a newline is refused too.
    if ((d.r < ' ' && d.r != '\t') || d.r == '`' || d.r == 0x7F) return false;
  }
  return true;
}

// Decodes one character or escape and returns the rest in tail. quote names the delimiter in use:
// it may not appear bare, and it is the only quote that may be escaped. With any other value, such
// as 0, both quotes pass bare and neither may be escaped.
std::optional<UnquotedChar> UnquoteChar(std::string_view s, char quote) {
  if (s.empty()) return std::nullopt;
  unsigned char c = s[0];
  if (c == static_cast<unsigned char>(quote) && (quote == '\'' || quote == '"')) return std::nullopt;
  if (c >= utf8::RuneSelf) {
    utf8::Decoded d = utf8::DecodeRune(s);
    return UnquotedChar{d.r, true, s.substr(d.size)};
  }
  if (c != '\\') return UnquotedChar{c, false, s.substr(1)};
  if (s.size() <= 1) return std::nullopt;
  c = s[1];
  // s now starts after the escape letter, so a case removes only the digits it reads.
  s.remove_prefix(2);
  Rune value = 0;
  bool multibyte = false;
  switch (c) {
    case 'a': value = '\a'; break;
    case 'b': value = '\b'; break;
    case 'f': value = '\f'; break;
    case 'n': value = '\n'; break;
    case 'r': value = '\r'; break;
    case 't': value = '\t'; break;
    case 'v': value = '\v'; break;
    case 'x':
    case 'u':
    case 'U': {
      size_t n = c == 'x' ? 2 : c == 'u' ? 4 : 8;
      if (s.size() < n) return std::nullopt;
      Rune v = 0;
      for (size_t j = 0; j < n; j++) {
        Rune x;
        if (!unhex(s[j], &x)) return std::nullopt;
        // Shifts as unsigned because eight hex digits can reach the top bit.
        v = static_cast<Rune>(static_cast<uint32_t>(v) << 4 | static_cast<uint32_t>(x));
      }
      s.remove_prefix(n);
      // A hex escape is a byte, not a code point, so it skips the rune check and leaves multibyte
      // false.
      if (c == 'x') {
        value = v;
        break;
      }
      if (!utf8::ValidRune(v)) return std::nullopt;
      value = v;
      multibyte = true;
      break;
    }
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
      Rune v = c - '0';
      // Octal escapes take exactly three digits, the first already in v: \101 is 65, while \400 is
      // 256 and fails the byte limit below.
      if (s.size() < 2) return std::nullopt;
      for (size_t j = 0; j < 2; j++) {
        int x = static_cast<int>(static_cast<unsigned char>(s[j])) - '0';
        if (x < 0 || x > 7) return std::nullopt;
        v = (v << 3) | x;
      }
      s.remove_prefix(2);
      if (v > 255) return std::nullopt;
      value = v;
      break;
    }
    case '\\': value = '\\'; break;
    case '\'':
    case '"':
      if (c != static_cast<unsigned char>(quote)) return std::nullopt;
      value = c;
      break;
    default:
      return std::nullopt;
  }
  return UnquotedChar{value, multibyte, s};
}

std::optional<std::string> Unquote(std::string_view s) {
  std::string out;
  std::string_view rem;
  // Text after the closing quote makes the whole input invalid.
  if (!unquote(s, true, &out, &rem) || !rem.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> QuotedPrefix(std::string_view s) {
  std::string out;
  std::string_view rem;
  if (!unquote(s, false, &out, &rem)) return std::nullopt;
  return out;
}

}  // namespace zerl::gostd::strconv
