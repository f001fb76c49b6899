/*
 * Converts integers and booleans to and from Go text, and renders NumError messages. ParseInt
 * strips the sign and leaves the magnitude to ParseUint, while Atoi handles short decimal input
 * itself and passes the rest to ParseInt. Errors are relabelled on the way out, so they name the
 * outer function and quote its full input. An integer range error still returns the nearest limit
 * of the requested width; the other integer errors return 0.
 */
#include <charconv>

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::strconv {

namespace {

inline unsigned char lower(unsigned char c) { return c | ('x' - 'X'); }

NumError numError(const char* fn, std::string_view s, NumError::Kind k, int arg = 0) {
  return NumError{fn, std::string(s), k, arg};
}

}  // namespace

std::string NumError::Err() const {
  switch (kind) {
    case Syntax: return "invalid syntax";
    case Range: return "value out of range";
    case Base: return "invalid base " + std::to_string(arg);
    case BitSize: return "invalid bit size " + std::to_string(arg);
  }
  return "";
}

// Gives, for example, strconv.Atoi: parsing "x": invalid syntax.
std::string NumError::Error() const { return "strconv." + func + ": parsing " + Quote(num) + ": " + Err(); }

// Underscores may only separate digits (or follow a base prefix).
bool underscoreOK(std::string_view s) {
  // saw is the class of the previous character: '^' at the start, '0' for a digit or base prefix,
  // '_' for an underscore, '!' for anything else. "0x_1" passes, "1__2" fails at the second
  // underscore and "1_.5" fails at the dot.
  char saw = '^';
  size_t i = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  bool hex = false;
  if (s.size() >= 2 && s[0] == '0' && (lower(s[1]) == 'b' || lower(s[1]) == 'o' || lower(s[1]) == 'x')) {
    i = 2;
    saw = '0';
    hex = lower(s[1]) == 'x';
  }
  for (; i < s.size(); i++) {
    unsigned char c = s[i];
    if (('0' <= c && c <= '9') || (hex && 'a' <= lower(c) && lower(c) <= 'f')) {
      saw = '0';
      continue;
    }
    if (c == '_') {
      if (saw != '0') return false;
      saw = '_';
      continue;
    }
    if (saw == '_') return false;
    saw = '!';
  }
  // A trailing underscore has no digit after it.
  return saw != '_';
}

Result<bool> ParseBool(std::string_view s) {
  if (s == "1" || s == "t" || s == "T" || s == "true" || s == "TRUE" || s == "True") return {true, {}};
  if (s == "0" || s == "f" || s == "F" || s == "false" || s == "FALSE" || s == "False") return {false, {}};
  return {false, numError("ParseBool", s, NumError::Syntax)};
}

Result<uint64_t> ParseUint(std::string_view s, int base, int bitSize) {
  const char* fn = "ParseUint";
  if (s.empty()) return {0, numError(fn, s, NumError::Syntax)};
  bool base0 = base == 0;
  std::string_view s0 = s;
  if (base == 0) {
    base = 10;
    if (s[0] == '0') {
      // The length test wants a digit after the prefix. A bare "0x" falls through to octal, where
      // 'x' is then rejected, and a bare "0" leaves nothing to loop over and yields 0.
      if (s.size() >= 3 && lower(s[1]) == 'b') {
        base = 2;
        s.remove_prefix(2);
      } else if (s.size() >= 3 && lower(s[1]) == 'o') {
        base = 8;
        s.remove_prefix(2);
      } else if (s.size() >= 3 && lower(s[1]) == 'x') {
        base = 16;
        s.remove_prefix(2);
      } else {
        base = 8;
        s.remove_prefix(1);
      }
    }
  } else if (base < 2 || base > 36) {
    return {0, numError(fn, s0, NumError::Base, base)};
  }
  if (bitSize == 0) {
    bitSize = IntSize;
  } else if (bitSize < 0 || bitSize > 64) {
    return {0, numError(fn, s0, NumError::BitSize, bitSize)};
  }
  // The smallest n for which n * base no longer fits in 64 bits; for base 10 it is
  // 1844674407370955162.
  const uint64_t cutoff = UINT64_MAX / static_cast<uint64_t>(base) + 1;
  // Width 64 is handled apart because shifting a 64-bit value by 64 is undefined.
  const uint64_t maxVal = bitSize == 64 ? UINT64_MAX : (uint64_t(1) << bitSize) - 1;
  bool underscores = false;
  uint64_t n = 0;
  for (unsigned char c : s) {
    unsigned d;
    if (c == '_' && base0) {
      underscores = true;
      continue;
    } else if ('0' <= c && c <= '9') {
      d = c - '0';
    } else if ('a' <= lower(c) && lower(c) <= 'z') {
      d = lower(c) - 'a' + 10;
    } else {
      return {0, numError(fn, s0, NumError::Syntax)};
    }
    if (d >= static_cast<unsigned>(base)) return {0, numError(fn, s0, NumError::Syntax)};
    // Returns at the first overflow, so a bad character further on is not noticed.
    if (n >= cutoff) return {maxVal, numError(fn, s0, NumError::Range)};
    n *= static_cast<uint64_t>(base);
    uint64_t n1 = n + d;
    // The first test catches wraparound in the addition, the second a narrower width: with bitSize
    // 8, "256" reaches 250 + 6 > 255 and returns 255 with a range error.
    if (n1 < n || n1 > maxVal) return {maxVal, numError(fn, s0, NumError::Range)};
    n = n1;
  }
  // Checks s0 and not s, since an underscore may directly follow the removed prefix.
  if (underscores && !underscoreOK(s0)) return {0, numError(fn, s0, NumError::Syntax)};
  return {n, {}};
}

Result<int64_t> ParseInt(std::string_view s, int base, int bitSize) {
  const char* fn = "ParseInt";
  if (s.empty()) return {0, numError(fn, s, NumError::Syntax)};
  std::string_view s0 = s;
  bool neg = false;
  if (s[0] == '+') {
    s.remove_prefix(1);
  } else if (s[0] == '-') {
    neg = true;
    s.remove_prefix(1);
  }
  Result<uint64_t> u = ParseUint(s, base, bitSize);
  // Range errors pass through: the capped value is at least the signed cutoff, so the tests below
  // report them with the signed limit. Bad widths end here, which keeps the shift below within 0
  // to 63.
  if (u.err && u.err->kind != NumError::Range) {
    u.err->func = fn;
    u.err->num = std::string(s0);
    return {0, std::move(u.err)};
  }
  if (bitSize == 0) bitSize = IntSize;
  // Negative numbers reach one further than positive ones. With bitSize 8 the cutoff is 128:
  // "-128" is accepted, "128" returns 127 and "-129" returns -128, both with a range error.
  uint64_t cutoff = uint64_t(1) << (bitSize - 1);
  if (!neg && u.value >= cutoff) return {static_cast<int64_t>(cutoff - 1), numError(fn, s0, NumError::Range)};
  if (neg && u.value > cutoff) return {static_cast<int64_t>(-cutoff), numError(fn, s0, NumError::Range)};
  int64_t n = static_cast<int64_t>(u.value);
  // Negating in unsigned arithmetic lets 2^63 become the lowest int64_t without signed overflow.
  return {neg ? static_cast<int64_t>(0 - u.value) : n, {}};
}

Result<int64_t> Atoi(std::string_view s) {
  // At most 18 digits stay below 10^18, well inside int64_t.
  if (!s.empty() && s.size() < 19) {
    // Fast path: cannot overflow.
    std::string_view d = s;
    if (d[0] == '-' || d[0] == '+') {
      d.remove_prefix(1);
      if (d.empty()) return {0, numError("Atoi", s, NumError::Syntax)};
    }
    int64_t n = 0;
    for (unsigned char c : d) {
      // Characters below '0' wrap to large unsigned values, so one test rejects both sides.
      unsigned v = c - '0';
      if (v > 9) return {0, numError("Atoi", s, NumError::Syntax)};
      n = n * 10 + v;
    }
    return {s[0] == '-' ? -n : n, {}};
  }
  Result<int64_t> r = ParseInt(s, 10, 0);
  if (r.err) r.err->func = "Atoi";
  return r;
}

std::string FormatBool(bool b) { return b ? "true" : "false"; }

void AppendUint(std::string& dst, uint64_t i, int base) {
  // A base outside 2 to 36 leaves dst unchanged, so FormatUint then returns an empty string.
  if (base < 2 || base > 36) return;
  // Room for 64 binary digits, the longest case, so to_chars cannot run out of space. AppendInt
  // needs one more for the sign.
  char buf[65];
  auto res = std::to_chars(buf, buf + sizeof buf, i, base);
  dst.append(buf, res.ptr);
}

void AppendInt(std::string& dst, int64_t i, int base) {
  if (base < 2 || base > 36) return;
  char buf[66];
  auto res = std::to_chars(buf, buf + sizeof buf, i, base);
  dst.append(buf, res.ptr);
}

std::string FormatUint(uint64_t i, int base) {
  std::string s;
  AppendUint(s, i, base);
  return s;
}

std::string FormatInt(int64_t i, int base) {
  std::string s;
  AppendInt(s, i, base);
  return s;
}

std::string Itoa(int64_t i) { return FormatInt(i, 10); }

}  // namespace zerl::gostd::strconv
