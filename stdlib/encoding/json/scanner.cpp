// The JSON byte scanner (Go's state machine and texts), validation, Compact, Indent, HTMLEscape.
#include <cstring>

#include "stdlib/encoding/json/internal.h"
#include "stdlib/strconv/strconv.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::json {
namespace detail {
namespace {

// Recognises JSON one byte at a time and builds validation, compaction and indenting on that.
// Scanner::step moves state_ on by one byte and returns a code for what the byte meant, while
// parse_ keeps a stack of the open containers. Drivers feed the bytes in order, stop at ScanError
// and must finish with eof(), which decides whether the text was complete. They also advance the
// scanner's byte count themselves where error offsets matter. The first error sticks and is read
// through error(). HTMLEscape and is_valid_number work on the text directly, without the scanner.
inline bool is_space(uint8_t c) { return c <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n'); }
inline bool is_hex(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
const char kHex[] = "0123456789abcdef";

}  // namespace

// The byte is taken as a code point, not as part of a UTF-8 sequence, so 0xFF prints as 'ÿ'. Both
// quote characters are handled up front because Quote escapes for double quotes, which are swapped
// for single ones afterwards.
std::string quote_char(uint8_t c) {
  if (c == '\'') return "'\\''";
  if (c == '"') return "'\"'";
  std::string r;
  utf8::AppendRune(r, c);
  std::string q = strconv::Quote(r);
  q.front() = '\'';
  q.back() = '\'';
  return q;
}

// Leaves the byte count alone, so offsets go on counting across a reset.
void Scanner::reset() {
  state_ = BeginValue;
  parse_.clear();
  err_ = false;
  end_top_ = false;
}

// Meaningful only after a failure, since the message and offset are set by fail and eof.
Error Scanner::error() const {
  Error e;
  e.kind = ErrorKind::Syntax;
  e.text = msg_;
  e.offset = err_offset_;
  return e;
}

int Scanner::fail(uint8_t c, const char* context) {
  state_ = Failed;
  err_ = true;
  msg_ = "invalid character " + quote_char(c) + " " + context;
  // The caller counts a byte before passing it to step, so the offset includes the bad byte: "x"
  // fails at 1.
  err_offset_ = bytes;
  return ScanError;
}

int Scanner::eof() {
  if (err_) return ScanError;
  if (end_top_) return ScanEnd;
  // A top-level number has no end mark of its own, so a space is fed to finish it: "12" completes
  // here, while "-" or "tru" fails on that space.
  step(' ');
  if (end_top_) return ScanEnd;
  // An error raised by the space stays as it is. Without one the text stopped inside a container
  // or string, as in "[1,2".
  if (!err_) {
    err_ = true;
    msg_ = "unexpected end of JSON input";
    err_offset_ = bytes;
  }
  return ScanError;
}

int Scanner::push(uint8_t c, Parse p, int success) {
  parse_.push_back(p);
  // Checked after the push, so a depth equal to the limit is still accepted. On failure fail
  // replaces the state that begin_value has just set.
  if (parse_.size() <= kMaxNestingDepth) return success;
  return fail(c, "exceeded max depth");
}

void Scanner::pop() {
  parse_.pop_back();
  // Closing the outermost container completes the text at once, without waiting for another byte
  // as a top-level number must.
  if (parse_.empty()) {
    state_ = EndTop;
    end_top_ = true;
  } else {
    state_ = EndValue;
  }
}

int Scanner::begin_value(uint8_t c) {
  if (is_space(c)) return ScanSkipSpace;
  switch (c) {
    case '{':
      state_ = BeginStringOrEmpty;
      // The stack entry says what the container expects next: an object starts with a key, an
      // array with a value.
      return push(c, ObjectKey, ScanBeginObject);
    case '[':
      state_ = BeginValueOrEmpty;
      return push(c, ArrayValue, ScanBeginArray);
    case '"': state_ = InString; return ScanBeginLiteral;
    case '-': state_ = Neg; return ScanBeginLiteral;
    case '0': state_ = Zero; return ScanBeginLiteral;
    case 't': state_ = T; return ScanBeginLiteral;
    case 'f': state_ = F; return ScanBeginLiteral;
    case 'n': state_ = N; return ScanBeginLiteral;
  }
  // Zero has a state of its own above because no digit may follow it; "01" is refused at the 1.
  if (c >= '1' && c <= '9') {
    state_ = One;
    return ScanBeginLiteral;
  }
  return fail(c, "looking for beginning of value");
}

// Returns ScanEnd even for a bad byte, whose error is only recorded. The next step or eof()
// reports it, and a caller reading one value out of a longer text can stop here and ignore it.
int Scanner::end_top(uint8_t c) {
  if (!is_space(c)) fail(c, "after top-level value");
  return ScanEnd;
}

int Scanner::end_value(uint8_t c) { return state_end_value(c); }

int Scanner::state_end_value(uint8_t c) {
  size_t n = parse_.size();
  // No container is open, so a top-level literal has just ended and c is already the byte behind
  // it.
  if (n == 0) {
    state_ = EndTop;
    end_top_ = true;
    return end_top(c);
  }
  if (is_space(c)) {
    state_ = EndValue;
    return ScanSkipSpace;
  }
  switch (parse_[n - 1]) {
    case ObjectKey:
      if (c == ':') {
        // Key and value share one stack entry that switches roles, so the stack size equals the
        // nesting depth.
        parse_[n - 1] = ObjectValue;
        state_ = BeginValue;
        return ScanObjectKey;
      }
      return fail(c, "after object key");
    case ObjectValue:
      if (c == ',') {
        parse_[n - 1] = ObjectKey;
        // A key is now required, unlike right after '{', which is why {"a":1,} is rejected.
        state_ = BeginString;
        return ScanObjectValue;
      }
      if (c == '}') {
        pop();
        return ScanEndObject;
      }
      return fail(c, "after object key:value pair");
    case ArrayValue:
      if (c == ',') {
        // Likewise a value must follow the comma, so "[1,]" is an error though "[]" is not.
        state_ = BeginValue;
        return ScanArrayValue;
      }
      if (c == ']') {
        pop();
        return ScanEndArray;
      }
      return fail(c, "after array element");
  }
  return fail(c, "");
}

// Continues a number whose integer part is complete; One comes here too after its last digit. Any
// other byte has ended the number and is judged as what follows a value.
int Scanner::zero(uint8_t c) {
  if (c == '.') {
    state_ = Dot;
    return ScanContinue;
  }
  if (c == 'e' || c == 'E') {
    state_ = E;
    return ScanContinue;
  }
  return state_end_value(c);
}

int Scanner::step(uint8_t c) {
  // Takes one letter of true, false or null; the context names the letter that was expected.
  auto lit = [&](uint8_t want, State next, const char* context) {
    if (c == want) {
      state_ = next;
      return int(ScanContinue);
    }
    return fail(c, context);
  };
  switch (state_) {
    case BeginValue: return begin_value(c);
    case BeginValueOrEmpty:
      if (is_space(c)) return ScanSkipSpace;
      if (c == ']') return state_end_value(c);
      return begin_value(c);
    case BeginStringOrEmpty:
      if (is_space(c)) return ScanSkipSpace;
      if (c == '}') {
        // '}' is accepted only after a value, so the entry is switched first to let "{}" close.
        parse_.back() = ObjectValue;
        return state_end_value(c);
      }
      [[fallthrough]];
    case BeginString:
      if (is_space(c)) return ScanSkipSpace;
      if (c == '"') {
        state_ = InString;
        return ScanBeginLiteral;
      }
      return fail(c, "looking for beginning of object key string");
    case EndValue: return state_end_value(c);
    case EndTop: return end_top(c);
    case InString:
      if (c == '"') {
        // The closing quote still counts as part of the literal; what comes next is decided by the
        // byte after it.
        state_ = EndValue;
        return ScanContinue;
      }
      if (c == '\\') {
        state_ = InStringEsc;
        return ScanContinue;
      }
      // Bytes from 0x80 up pass without a UTF-8 check.
      if (c < 0x20) return fail(c, "in string literal");
      return ScanContinue;
    case InStringEsc:
      switch (c) {
        case 'b': case 'f': case 'n': case 'r': case 't': case '\\': case '/': case '"':
          state_ = InString;
          return ScanContinue;
        case 'u':
          state_ = EscU;
          return ScanContinue;
      }
      return fail(c, "in string escape code");
    case EscU: case EscU1: case EscU12: case EscU123:
      if (is_hex(c)) {
        // Adding 1 relies on the four escape states standing next to each other in the enum, in
        // this order.
        state_ = state_ == EscU123 ? InString : State(state_ + 1);
        return ScanContinue;
      }
      return fail(c, "in \\u hexadecimal character escape");
    case Neg:
      if (c == '0') {
        state_ = Zero;
        return ScanContinue;
      }
      if (c >= '1' && c <= '9') {
        state_ = One;
        return ScanContinue;
      }
      return fail(c, "in numeric literal");
    case One:
      if (is_digit(c)) return ScanContinue;
      return zero(c);
    case Zero: return zero(c);
    case Dot:
      if (is_digit(c)) {
        state_ = Dot0;
        return ScanContinue;
      }
      return fail(c, "after decimal point in numeric literal");
    case Dot0:
      if (is_digit(c)) return ScanContinue;
      if (c == 'e' || c == 'E') {
        state_ = E;
        return ScanContinue;
      }
      return state_end_value(c);
    case E:
      if (c == '+' || c == '-') {
        state_ = ESign;
        return ScanContinue;
      }
      // The sign is optional, so a digit directly after the 'e' is handled as if a sign had come
      // first.
      [[fallthrough]];
    case ESign:
      if (is_digit(c)) {
        state_ = E0;
        return ScanContinue;
      }
      return fail(c, "in exponent of numeric literal");
    case E0:
      if (is_digit(c)) return ScanContinue;
      return state_end_value(c);
    case T: return lit('r', Tr, "in literal true (expecting 'r')");
    case Tr: return lit('u', Tru, "in literal true (expecting 'u')");
    case Tru: return lit('e', EndValue, "in literal true (expecting 'e')");
    case F: return lit('a', Fa, "in literal false (expecting 'a')");
    case Fa: return lit('l', Fal, "in literal false (expecting 'l')");
    case Fal: return lit('s', Fals, "in literal false (expecting 's')");
    case Fals: return lit('e', EndValue, "in literal false (expecting 'e')");
    case N: return lit('u', Nu, "in literal null (expecting 'u')");
    case Nu: return lit('l', Nul, "in literal null (expecting 'l')");
    case Nul: return lit('l', EndValue, "in literal null (expecting 'l')");
    // Later bytes cannot overwrite the first error's message or offset.
    case Failed: return ScanError;
  }
  return ScanError;
}

Error check_valid(std::string_view data) {
  Scanner s;
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  size_t n = data.size();
  for (size_t i = 0; i < n; i++) {
    // Counted before the step, as fail expects.
    s.bytes++;
    int op = s.step(p[i]);
    if (op == ScanError) return s.error();
    // Inside a string only quotes, backslashes and control bytes change the state.
    if (s.in_string()) {
      size_t j = i + 1;
      while (j < n && p[j] != '"' && p[j] != '\\' && p[j] >= 0x20) j++;
      // Bytes jumped over never reach step but must count towards offsets. In "abc" with its
      // quotes, i = 0 and j = 4, so 3 are added and the closing quote becomes byte 5.
      s.bytes += int64_t(j - i - 1);
      // The loop's increment then lands on j, the byte that needs a real step.
      i = j - 1;
    }
  }
  if (s.eof() == ScanError) return s.error();
  return {};
}

// Appends src without its insignificant spaces; with escape set it also rewrites characters that
// are troublesome inside HTML. On error dst gets its old length back.
Error compact(std::string& dst, std::string_view src, bool escape) {
  size_t orig = dst.size();
  Scanner scan;
  const auto* s = reinterpret_cast<const uint8_t*>(src.data());
  // Bytes from start up to i are accepted but not yet copied, so whole runs are appended at once.
  size_t start = 0;
  for (size_t i = 0; i < src.size(); i++) {
    uint8_t c = s[i];
    // In valid JSON these occur only inside strings. Elsewhere the scanner rejects them below, and
    // what was written is rolled back.
    if (escape && (c == '<' || c == '>' || c == '&')) {
      if (start < i) dst.append(src.data() + start, i - start);
      dst += "\\u00";
      dst += kHex[c >> 4];
      dst += kHex[c & 0xF];
      start = i + 1;
    }
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9; clearing the lowest bit matches both, and the
    // low half of the last byte gives the final 8 or 9. The two bytes after this one still go
    // through the scanner but are no longer copied.
    if (escape && c == 0xE2 && i + 2 < src.size() && s[i + 1] == 0x80 && (s[i + 2] & ~1) == 0xA8) {
      if (start < i) dst.append(src.data() + start, i - start);
      dst += "\\u202";
      dst += kHex[s[i + 2] & 0xF];
      start = i + 3;
    }
    int v = scan.step(c);
    // Relies on the enum order: codes from ScanSkipSpace upwards mean that the byte is not part of
    // the output.
    if (v >= ScanSkipSpace) {
      if (v == ScanError) break;
      if (start < i) dst.append(src.data() + start, i - start);
      start = i + 1;
    }
  }
  if (scan.eof() == ScanError) {
    dst.resize(orig);
    return scan.error();
  }
  if (start < src.size()) dst.append(src.data() + start, src.size() - start);
  return {};
}

namespace {
void newline(std::string& dst, std::string_view prefix, std::string_view ind, int depth) {
  dst += '\n';
  dst += prefix;
  for (int i = 0; i < depth; i++) dst += ind;
}
}  // namespace

// Lays src out again with one item per line, starting from the given depth; its own spaces between
// tokens are dropped. The first line gets neither prefix nor indent.
Error indent(std::string& dst, std::string_view src, std::string_view prefix, std::string_view ind, int depth) {
  size_t orig = dst.size();
  Scanner scan;
  // Set after an opening bracket to put off the line break until something follows, so that "{}"
  // and "[]" stay together.
  bool need_indent = false;
  for (unsigned char c : src) {
    scan.bytes++;
    int v = scan.step(c);
    if (v == ScanSkipSpace) continue;
    if (v == ScanError) break;
    // The container has content after all. For "[1]" at depth 0 the break and one indent are
    // written before the 1, and ']' goes back to depth 0.
    if (need_indent && v != ScanEndObject && v != ScanEndArray) {
      need_indent = false;
      depth++;
      newline(dst, prefix, ind, depth);
    }
    // Bytes inside a literal are copied here, so a comma or brace within a string never reaches
    // the switch.
    if (v == ScanContinue) {
      dst += char(c);
      continue;
    }
    switch (c) {
      case '{': case '[':
        need_indent = true;
        dst += char(c);
        break;
      case ',':
        dst += char(c);
        newline(dst, prefix, ind, depth);
        break;
      case ':':
        dst += ": ";
        break;
      case '}': case ']':
        // An empty container never raised the depth, so there is nothing to lower.
        if (need_indent) {
          need_indent = false;
        } else {
          depth--;
          newline(dst, prefix, ind, depth);
        }
        dst += char(c);
        break;
      default:
        // Takes the first byte of a literal, and also spaces after the top-level value: those
        // arrive as ScanEnd, not ScanSkipSpace, and are kept.
        dst += char(c);
    }
  }
  if (scan.eof() == ScanError) {
    // Drops the partial output but keeps what the caller had in dst before.
    dst.resize(orig);
    return scan.error();
  }
  return {};
}

// Strips the parts of a JSON number from the front; the text is valid if nothing is left over.
// "01" leaves "1" and "1." leaves ".", so both fail.
bool is_valid_number(std::string_view s) {
  if (s.empty()) return false;
  if (s[0] == '-') {
    s.remove_prefix(1);
    if (s.empty()) return false;
  }
  auto digits = [&] {
    while (!s.empty() && is_digit(uint8_t(s[0]))) s.remove_prefix(1);
  };
  if (s[0] == '0') {
    s.remove_prefix(1);
  } else if (s[0] >= '1' && s[0] <= '9') {
    s.remove_prefix(1);
    digits();
  } else {
    return false;
  }
  if (s.size() >= 2 && s[0] == '.' && is_digit(uint8_t(s[1]))) {
    s.remove_prefix(2);
    digits();
  }
  if (s.size() >= 2 && (s[0] == 'e' || s[0] == 'E')) {
    s.remove_prefix(1);
    if (s[0] == '+' || s[0] == '-') {
      s.remove_prefix(1);
      // Catches "1e+", which would otherwise be used up completely and pass.
      if (s.empty()) return false;
    }
    digits();
  }
  return s.empty();
}

}  // namespace detail

// An Error is true when it holds a failure, hence the negation.
bool Valid(std::string_view data) { return !detail::check_valid(data); }

Error Compact(std::string& dst, std::string_view src) { return detail::compact(dst, src, false); }

Error Indent(std::string& dst, std::string_view src, std::string_view prefix, std::string_view indent) {
  return detail::indent(dst, src, prefix, indent, 0);
}

void HTMLEscape(std::string& dst, std::string_view src) {
  const auto* s = reinterpret_cast<const uint8_t*>(src.data());
  size_t start = 0;
  for (size_t i = 0; i < src.size(); i++) {
    uint8_t c = s[i];
    if (c == '<' || c == '>' || c == '&') {
      if (start < i) dst.append(src.data() + start, i - start);
      dst += "\\u00";
      dst += detail::kHex[c >> 4];
      dst += detail::kHex[c & 0xF];
      start = i + 1;
    }
    if (c == 0xE2 && i + 2 < src.size() && s[i + 1] == 0x80 && (s[i + 2] & ~1) == 0xA8) {
      if (start < i) dst.append(src.data() + start, i - start);
      dst += "\\u202";
      dst += detail::kHex[s[i + 2] & 0xF];
      start = i + 3;
    }
  }
  // Copies the run after the last escape, or all of src if nothing was escaped.
  if (start < src.size()) dst.append(src.data() + start, src.size() - start);
}

}  // namespace zerl::gostd::json
