/*
 * Parses Go floating-point and complex text into doubles. parsePrefix tries the infinity and NaN
 * words first, then lets readFloat scan the syntax and report where the number ends. Hex literals
 * are rounded from the scanned mantissa by hexToFloat, while decimal ones go back to their digit
 * text and through std::from_chars. ParseFloat demands that this prefix be the whole input, and
 * ParseComplex runs it once or twice to pick up the real and imaginary parts.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::strconv {

// Defined in atoi.cpp. The declaration has to stay outside the unnamed namespace below, or it
// would name a different function.
bool underscoreOK(std::string_view s);

namespace {

// Sets bit 0x20, which folds 'X' (0x58) to 'x' (0x78). It alters other characters too, so compare
// the result only with letters.
inline unsigned char lower(unsigned char c) { return c | ('x' - 'X'); }

NumError floatError(std::string_view s, NumError::Kind k) { return NumError{"ParseFloat", std::string(s), k, 0}; }

// "inf", "infinity" (with optional sign, any case) and "nan"; n is the length matched.
bool special(std::string_view s, double* f, size_t* n) {
  if (s.empty()) return false;
  auto prefixLen = [](std::string_view a, std::string_view word) {
    size_t k = 0;
    while (k < a.size() && k < word.size() && lower(a[k]) == word[k]) k++;
    return k;
  };
  int sign = 1;
  size_t nsign = 0;
  char c = s[0];
  if (c == '+' || c == '-') {
    if (c == '-') sign = -1;
    nsign = 1;
    s.remove_prefix(1);
    // After a sign only the infinity words are tried, so "+nan" matches nothing here and later
    // fails as a syntax error.
    c = 'i';
  }
  if (c == 'i' || c == 'I') {
    size_t k = prefixLen(s, "infinity");
    // A partial match of 4 to 7 letters counts as plain "inf". In "infi" k is 4 and drops to 3,
    // which leaves the final "i" for ParseComplex to read as the imaginary suffix.
    if (k > 3 && k < 8) k = 3;
    if (k == 3 || k == 8) {
      *f = sign * std::numeric_limits<double>::infinity();
      *n = nsign + k;
      return true;
    }
  } else if (c == 'n' || c == 'N') {
    if (prefixLen(s, "nan") == 3) {
      *f = std::numeric_limits<double>::quiet_NaN();
      *n = 3;
      return true;
    }
  }
  return false;
}

// The syntax of a float literal as Go reads it: the prefix length consumed, and for hex
// the leading 16 digits as a mantissa with a binary exponent.
struct Scan {
  bool ok = false;
  size_t n = 0;
  // trunc records that a nonzero digit did not fit in mant; hexToFloat needs it to break ties
  // correctly.
  bool neg = false, hex = false, trunc = false, underscores = false, nonzero = false;
  size_t digitsStart = 0;  // after the sign (and the 0x prefix)
  uint64_t mant = 0;
  int exp = 0;  // hex: value = mant * 2^exp
  int dp = 0;   // decimal point position relative to the significant digits
};

// On bad syntax ok stays false, but n still says where the scan stopped.
Scan readFloat(std::string_view s) {
  Scan r;
  size_t i = 0;
  if (s.empty()) return r;
  if (s[0] == '+') {
    i++;
  } else if (s[0] == '-') {
    r.neg = true;
    i++;
  }
  uint64_t base = 10;
  // 19 decimal digits always fit in 64 bits, and 16 hex digits fill them exactly, so mant cannot
  // overflow.
  int maxMantDigits = 19;
  char expChar = 'e';
  // Something must follow the "0x"; a bare "0x" is read as the number 0 with "x" left over.
  if (i + 2 < s.size() && s[i] == '0' && lower(s[i + 1]) == 'x') {
    base = 16;
    maxMantDigits = 16;
    i += 2;
    expChar = 'p';
    r.hex = true;
  }
  r.digitsStart = i;
  bool sawdot = false, sawdigits = false;
  int nd = 0, ndMant = 0, dp = 0;
  for (; i < s.size(); i++) {
    unsigned char c = s[i];
    if (c == '_') {
      r.underscores = true;
      continue;
    }
    if (c == '.') {
      if (sawdot) break;
      sawdot = true;
      dp = nd;
      continue;
    }
    unsigned d;
    if ('0' <= c && c <= '9') {
      d = c - '0';
    } else if (base == 16 && 'a' <= lower(c) && lower(c) <= 'f') {
      d = lower(c) - 'a' + 10;
    } else {
      break;
    }
    sawdigits = true;
    // Leading zeros are not significant but move the point. For "0.05" the dot resets dp to 0, the
    // next zero makes it -1, and the 5 gives mant 5, so exp is -1 - 1 = -2.
    if (d == 0 && nd == 0) {  // leading zeros
      dp--;
      continue;
    }
    nd++;
    if (ndMant < maxMantDigits) {
      r.mant = r.mant * base + d;
      ndMant++;
    } else if (d != 0) {
      r.trunc = true;
    }
  }
  if (!sawdigits) {
    r.n = i;
    return r;
  }
  if (!sawdot) dp = nd;
  if (base == 16) {
    // A hex digit is four bits, so both counts become bits before the binary exponent is added.
    // "0x1.8p3" has mant 0x18, dp 4 + 3 = 7 and ndMant 8, so exp is -1 and the value 24 / 2 = 12.
    dp *= 4;
    ndMant *= 4;
  }
  if (i < s.size() && lower(s[i]) == expChar) {
    i++;
    if (i >= s.size()) {
      r.n = i;
      return r;
    }
    int esign = 1;
    if (s[i] == '+') {
      i++;
    } else if (s[i] == '-') {
      i++;
      esign = -1;
    }
    // An exponent letter without digits fails the whole number; "1e" is not accepted as "1".
    if (i >= s.size() || s[i] < '0' || s[i] > '9') {
      r.n = i;
      return r;
    }
    int e = 0;
    for (; i < s.size() && (('0' <= s[i] && s[i] <= '9') || s[i] == '_'); i++) {
      if (s[i] == '_') {
        r.underscores = true;
        continue;
      }
      // Once e reaches 10000 further digits are consumed but ignored, so a long exponent cannot
      // overflow int.
      if (e < 10000) e = e * 10 + (s[i] - '0');
    }
    dp += e * esign;
  } else if (base == 16) {
    // A hex mantissa must have a p exponent, so ok stays false.
    r.n = i;
    return r;
  }
  r.n = i;
  r.nonzero = r.mant != 0;
  if (r.mant != 0) r.exp = dp - ndMant;
  r.dp = dp;
  // The check sees the sign, base prefix and exponent as well, since an underscore's neighbours
  // decide whether it is legal.
  if (r.underscores && !underscoreOK(s.substr(0, i))) return r;
  r.ok = true;
  return r;
}

struct FloatInfo {
  // bias is stored negative: the exponent field is exp - bias.
  int mantbits, expbits, bias;
};
constexpr FloatInfo kFloat32 = {23, 8, -127};
constexpr FloatInfo kFloat64 = {52, 11, -1023};

// Rounds mant * 2^exp (trunc: nonzero bits were dropped) to the nearest float, ties to even.
double hexToFloat(uint64_t mant, int exp, bool neg, bool trunc, const FloatInfo& flt, bool* overflow) {
  const int maxExp = (1 << flt.expbits) + flt.bias - 2;
  const int minExp = flt.bias + 1;
  // From here the value is mant * 2^(exp - mantbits), as if the point stood just above the
  // mantbits fraction bits.
  exp += flt.mantbits;
  // Keep two extra bits (round and sticky) below the mantissa.
  while (mant != 0 && (mant >> (flt.mantbits + 2)) == 0) {
    mant <<= 1;
    exp--;
  }
  // Dropped digits only matter as "something nonzero below", which the lowest bit can carry.
  if (trunc) mant |= 1;
  while ((mant >> (1 + flt.mantbits + 2)) != 0) {
    // The bit shifted out is ORed into the new lowest bit, so a nonzero remainder is never lost
    // before rounding.
    mant = (mant >> 1) | (mant & 1);
    exp++;
  }
  // Denormal: shift right until the exponent is in range.
  while (mant > 1 && exp < minExp - 2) {
    mant = (mant >> 1) | (mant & 1);
    exp++;
  }
  // The two low bits are half and sticky, and the lowest kept bit is ORed in. The result is 3 when
  // the remainder is above half, or exactly half with an odd mantissa; an exact half over an even
  // mantissa gives 2 and rounds down.
  uint64_t round = mant & 3;
  mant >>= 2;
  round |= mant & 1;
  exp += 2;
  if (round == 3) {
    mant++;
    // Rounding up an all-ones mantissa carries into a new top bit, so it is halved and the
    // exponent raised.
    if (mant == uint64_t(1) << (1 + flt.mantbits)) {
      mant >>= 1;
      exp++;
    }
  }
  // Without the implicit top bit the value is denormal or zero, and this makes its exponent field
  // 0.
  if ((mant >> flt.mantbits) == 0) exp = flt.bias;
  *overflow = false;
  if (exp > maxExp) {
    // An empty fraction with an all-ones exponent field encodes infinity; the sign is still added
    // below.
    mant = uint64_t(1) << flt.mantbits;
    exp = maxExp + 1;
    *overflow = true;
  }
  uint64_t bits = mant & ((uint64_t(1) << flt.mantbits) - 1);
  bits |= static_cast<uint64_t>((exp - flt.bias) & ((1 << flt.expbits) - 1)) << flt.mantbits;
  if (neg) bits |= uint64_t(1) << flt.mantbits << flt.expbits;
  if (flt.mantbits == kFloat32.mantbits) {
    uint32_t b32 = static_cast<uint32_t>(bits);
    float f;
    std::memcpy(&f, &b32, 4);
    return f;
  }
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// F is the target width, so a float32 is rounded once from the text and not a second time from a
// double. On failure *out is not the limit value; the caller has to choose it.
template <class F>
bool fromChars(const char* b, const char* e, double* out) {
  F v{};
  auto res = std::from_chars(b, e, v, std::chars_format::general);
  *out = v;
  return res.ec == std::errc();
}

// Parses the longest float prefix of s; n is its length.
Result<double> parsePrefix(std::string_view s, int bitSize, size_t* n) {
  double f;
  if (special(s, &f, n)) return {f, {}};
  Scan sc = readFloat(s);
  *n = sc.n;
  if (!sc.ok) return {0, floatError(s, NumError::Syntax)};
  const bool f32 = bitSize == 32;
  if (sc.hex) {
    bool overflow;
    double v = hexToFloat(sc.mant, sc.exp, sc.neg, sc.trunc, f32 ? kFloat32 : kFloat64, &overflow);
    if (overflow) return {v, floatError(s.substr(0, sc.n), NumError::Range)};
    return {v, {}};
  }
  // Returning here keeps the sign of "-0" and means that a failed conversion below can only
  // concern a nonzero number.
  if (!sc.nonzero) return {sc.neg ? -0.0 : 0.0, {}};
  // The sign is left out because std::from_chars does not accept a '+'; it is put back at the end.
  std::string_view digits = s.substr(sc.digitsStart, sc.n - sc.digitsStart);
  std::string clean;
  if (sc.underscores) {
    clean.reserve(digits.size());
    for (char c : digits)
      if (c != '_') clean.push_back(c);
    digits = clean;
  }
  double v;
  bool inRange = f32 ? fromChars<float>(digits.data(), digits.data() + digits.size(), &v)
                     : fromChars<double>(digits.data(), digits.data() + digits.size(), &v);
  Result<double> r;
  // from_chars reports overflow and underflow alike, so the point position tells them apart:
  // "1e400" has dp 401 and becomes infinity, "1e-400" has dp -399 and becomes 0.
  if (inRange) {
    r.value = v;
  } else if (sc.dp > 0) {
    r.value = std::numeric_limits<double>::infinity();
    r.err = floatError(s, NumError::Range);
  } else {
    r.value = 0;  // underflow is not an error
  }
  if (sc.neg) r.value = -r.value;
  return r;
}

}  // namespace

Result<double> ParseFloat(std::string_view s, int bitSize) {
  size_t n;
  Result<double> r = parsePrefix(s, bitSize, &n);
  // Leftover text outranks a range error, so "1e999x" is a syntax error with value 0.
  if (n != s.size() && (r.ok() || r.err->kind != NumError::Syntax)) return {0, floatError(s, NumError::Syntax)};
  if (r.err) r.err->num = std::string(s);
  return r;
}

// Accepts N, Ni and N+Ni or N-Ni, optionally in one pair of parentheses. A lone number followed by
// "i" is returned as the imaginary part.
Result<std::complex<double>> ParseComplex(std::string_view s, int bitSize) {
  const int size = bitSize == 64 ? 32 : 64;  // complex64 has float32 parts
  const std::string_view orig = s;
  auto syntax = [&]() {
    return Result<std::complex<double>>{{}, NumError{"ParseComplex", std::string(orig), NumError::Syntax, 0}};
  };
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  std::optional<NumError> pending;  // a range error is reported only if the rest parses
  // A part's syntax error ends the parse; its range error waits.
  auto part = [&](std::string_view t, double* v, size_t* n) {
    Result<double> r = parsePrefix(t, size, n);
    *v = r.value;
    if (!r.err) return true;
    r.err->func = "ParseComplex";
    r.err->num = std::string(orig);
    if (r.err->kind != NumError::Range) return false;
    pending = r.err;
    return true;
  };
  double re, im;
  size_t n;
  if (!part(s, &re, &n)) return syntax();
  s.remove_prefix(n);
  if (s.empty()) return {{re, 0}, pending};
  switch (s[0]) {
    case '+':
      // "1+2i" drops the '+' and parses "2i", and "1+-2i" goes on with "-2i". For "1++2i" both
      // signs stay, so the next part fails.
      if (s.size() > 1 && s[1] != '+') s.remove_prefix(1);  // keep a sign that is not a second '+'
      break;
    case '-':
      break;
    case 'i':
      if (s.size() == 1) return {{0, re}, pending};
      [[fallthrough]];
    default:
      return syntax();
  }
  if (!part(s, &im, &n)) return syntax();
  s.remove_prefix(n);
  if (s != "i") return syntax();
  return {{re, im}, pending};
}

}  // namespace zerl::gostd::strconv
