/*
 * Formats floating-point values in Go's b, e, f, g and x styles. AppendFloat splits the bits into
 * sign, exponent and mantissa, and writes NaN, infinities and the binary and hex forms straight
 * from them. For the others std::to_chars rounds the absolute value, fromScientific or fromFixed
 * reduces its text to Digits, and formatDigits picks the layout. Digits only points into
 * AppendFloat's buffers, so it must not outlive that call.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::strconv {

namespace {

// Decimal digits d[0..nd) with the decimal point before digit dp; no leading or
// trailing zeros; zero has nd == 0.
struct Digits {
  // Not owned. 123.45 is "12345" with nd 5 and dp 3; 0.05 is "5" with nd 1 and dp -1.
  const char* d;
  int nd, dp;
};

// Reads to_chars' "D.DDDe±X" (scientific) into digits.
Digits fromScientific(char* buf, char* end) {
  char* e = std::find(buf, end, 'e');
  int exp = 0;
  // std::from_chars takes a '-' but not a '+', so a plus is stepped over.
  std::from_chars(e + 1 + (e[1] == '+'), end, exp);
  // Drop the point: shift the fraction left over it.
  int nd = 1;
  if (e - buf > 1) {
    // For "1.25e+02" the two fraction digits move left to give "125", so nd is 3 and dp is 2 + 1 =
    // 3.
    std::memmove(buf + 1, buf + 2, e - buf - 2);
    nd = static_cast<int>(e - buf - 1);
  }
  while (nd > 0 && buf[nd - 1] == '0') nd--;
  if (nd == 0) return {buf, 0, 0};
  return {buf, nd, exp + 1};
}

// Reads to_chars' "DDD.DDD" (fixed) into digits.
Digits fromFixed(char* buf, char* end) {
  char* point = std::find(buf, end, '.');
  int dp = static_cast<int>(point - buf);
  if (point != end) {
    std::memmove(point, point + 1, end - point - 1);
    end--;
  }
  char* p = buf;
  // Each leading zero dropped moves the point left. "0.050" becomes "0050" with dp 1, then "5"
  // with dp -1 once both ends are trimmed.
  while (p < end && *p == '0') {
    p++;
    dp--;
  }
  while (end > p && end[-1] == '0') end--;
  if (p == end) return {p, 0, 0};
  return {p, static_cast<int>(end - p), dp};
}

void appendExp(std::string& dst, int exp, int minDigits) {
  dst.push_back(exp < 0 ? '-' : '+');
  if (exp < 0) exp = -exp;
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, exp);
  // Pads the exponent to minDigits: 5 is written +05, while 300 stays +300.
  for (int k = static_cast<int>(r.ptr - buf); k < minDigits; k++) dst.push_back('0');
  dst.append(buf, r.ptr);
}

void fmtE(std::string& dst, bool neg, Digits d, int prec, char fmt) {
  if (neg) dst.push_back('-');
  dst.push_back(d.nd != 0 ? d.d[0] : '0');
  if (prec > 0) {
    dst.push_back('.');
    int m = std::min(d.nd, prec + 1);
    if (m > 1) dst.append(d.d + 1, m - 1);
    // Zeros fill what the digits do not cover: "15" with prec 4 gives "1.5" and three zeros. The
    // max counts the '0' already written when there are no digits.
    dst.append(static_cast<size_t>(prec + 1 - std::max(m, 1)), '0');
  }
  dst.push_back(fmt);
  appendExp(dst, d.nd == 0 ? 0 : d.dp - 1, 2);
}

void fmtF(std::string& dst, bool neg, Digits d, int prec) {
  if (neg) dst.push_back('-');
  if (d.dp > 0) {
    int m = std::min(d.nd, d.dp);
    dst.append(d.d, m);
    // Trimmed trailing zeros of the integer part come back here: "12" with dp 4 prints 1200.
    dst.append(static_cast<size_t>(d.dp - m), '0');
  } else {
    dst.push_back('0');
  }
  if (prec > 0) {
    dst.push_back('.');
    for (int i = 0; i < prec; i++) {
      // j is negative between the point and the first digit, and at or past nd after the last one;
      // both print '0'. With dp -1 and digit "5", prec 2 gives 0.05.
      int j = d.dp + i;
      dst.push_back(0 <= j && j < d.nd ? d.d[j] : '0');
    }
  }
}

void formatDigits(std::string& dst, bool shortest, bool neg, Digits d, int prec, char fmt) {
  switch (fmt) {
    case 'e':
    case 'E':
      return fmtE(dst, neg, d, prec, fmt);
    case 'f':
      return fmtF(dst, neg, d, prec);
    case 'g':
    case 'G': {
      int eprec = prec;
      // A precision beyond the available digits must not hold back the exponent form, unless the
      // integer part itself has trimmed zeros.
      if (eprec > d.nd && d.nd >= d.dp) eprec = d.nd;
      // %e is used if the exponent from the conversion is less than -4 or greater than or
      // equal to the precision; shortest uses 6 as the precision for this decision.
      if (shortest) eprec = 6;
      int exp = d.dp - 1;
      if (exp < -4 || exp >= eprec) {
        // Capping at nd keeps %g from padding with zeros; fmtE counts only digits after the point,
        // hence the minus one.
        if (prec > d.nd) prec = d.nd;
        return fmtE(dst, neg, d, prec - 1, fmt == 'g' ? 'e' : 'E');
      }
      // With room for a fraction, only the digits present are printed: 1.5 at prec 5 gives prec 2
      // and one decimal.
      if (prec > d.dp) prec = d.nd;
      return fmtF(dst, neg, d, std::max(prec - d.dp, 0));
    }
  }
  // An unknown format letter is echoed after a '%'.
  dst.push_back('%');
  dst.push_back(fmt);
}

// %b: mantissa "p" binary exponent.
void fmtB(std::string& dst, bool neg, uint64_t mant, int exp, int mantbits) {
  if (neg) dst.push_back('-');
  AppendUint(dst, mant, 10);
  dst.push_back('p');
  // The mantissa is printed as a whole integer, so its fraction bits move into the exponent: 1.0
  // as a float64 is 4503599627370496p-52.
  exp -= mantbits;
  if (exp >= 0) dst.push_back('+');
  AppendInt(dst, exp, 10);
}

// %x: -0x1.hhhhp±dd, mantissa rounded to prec hex digits (ties to even).
void fmtX(std::string& dst, int prec, char fmt, bool neg, uint64_t mant, int exp, int mantbits) {
  if (mant == 0) exp = 0;
  // Puts the leading 1 at bit 60, with 15 hex digits of fraction below it and spare bits above for
  // a rounding carry. The loop then normalizes denormals.
  mant <<= 60 - mantbits;
  while (mant != 0 && (mant & (uint64_t(1) << 60)) == 0) {
    mant <<= 1;
    exp--;
  }
  if (prec >= 0 && prec < 15) {
    unsigned shift = static_cast<unsigned>(prec * 4);
    // extra holds the bits to be dropped, scaled so that half is 2^59. ORing in the last kept bit
    // makes an exact tie round up only when the mantissa is odd. With prec 0, 1.5 rounds to 2, and
    // the carry test below turns that into 1 with exp raised by one.
    uint64_t extra = (mant << shift) & ((uint64_t(1) << 60) - 1);
    mant >>= 60 - shift;
    if ((extra | (mant & 1)) > (uint64_t(1) << 59)) mant++;
    mant <<= 60 - shift;
    if (mant & (uint64_t(1) << 61)) {
      mant >>= 1;
      exp++;
    }
  }
  const char* hex = fmt == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  if (neg) dst.push_back('-');
  dst.push_back('0');
  dst.push_back(fmt);
  dst.push_back(static_cast<char>('0' + ((mant >> 60) & 1)));
  // Pushes the leading digit out, so the next hex digit is always in the top four bits.
  mant <<= 4;
  if (prec < 0 && mant != 0) {
    dst.push_back('.');
    while (mant != 0) {
      dst.push_back(hex[(mant >> 60) & 15]);
      mant <<= 4;
    }
  } else if (prec > 0) {
    dst.push_back('.');
    for (int i = 0; i < prec; i++) {
      dst.push_back(hex[(mant >> 60) & 15]);
      mant <<= 4;
    }
  }
  dst.push_back(fmt == 'X' ? 'P' : 'p');
  appendExp(dst, exp, 2);
}

}  // namespace

void AppendFloat(std::string& dst, double val, char fmt, int prec, int bitSize) {
  const bool f32 = bitSize == 32;
  const int mantbits = f32 ? 23 : 52, expbits = f32 ? 8 : 11, bias = f32 ? -127 : -1023;
  uint64_t bits;
  float v32 = static_cast<float>(val);
  if (f32) {
    uint32_t b;
    std::memcpy(&b, &v32, 4);
    bits = b;
  } else {
    std::memcpy(&bits, &val, 8);
  }
  const bool neg = (bits >> (expbits + mantbits)) != 0;
  int exp = static_cast<int>(bits >> mantbits) & ((1 << expbits) - 1);
  uint64_t mant = bits & ((uint64_t(1) << mantbits) - 1);
  if (exp == (1 << expbits) - 1) {
    dst += mant != 0 ? "NaN" : neg ? "-Inf" : "+Inf";
    return;
  }
  // A zero exponent field means the same scale as field 1 but with no implicit top bit.
  if (exp == 0) {
    exp++;  // denormal
  } else {
    mant |= uint64_t(1) << mantbits;
  }
  exp += bias;
  if (fmt == 'b') return fmtB(dst, neg, mant, exp, mantbits);
  if (fmt == 'x' || fmt == 'X') return fmtX(dst, prec, fmt, neg, mant, exp, mantbits);

  const double a = f32 ? std::fabs(static_cast<double>(v32)) : std::fabs(val);
  const bool shortest = prec < 0;
  // Shortest scientific output of a double needs at most 23 characters before the sign.
  char small[48];
  char local[512];
  std::string big;
  // A buffer of n bytes: on the stack unless the precision is large.
  auto scratch = [&](size_t n) -> char* {
    if (n <= sizeof local) return local;
    big.resize(n);
    return big.data();
  };
  Digits d;
  if (shortest) {
    // A float32 must use the float overload: as a double, 0.1f would need many more digits than
    // "0.1" to round-trip.
    std::to_chars_result r = f32 ? std::to_chars(small, small + sizeof small, std::fabs(v32), std::chars_format::scientific)
                                 : std::to_chars(small, small + sizeof small, a, std::chars_format::scientific);
    d = fromScientific(small, r.ptr);
    switch (fmt) {
      // The shortest digits set the precision, so the layout code neither cuts nor pads them.
      case 'e': case 'E': prec = std::max(d.nd - 1, 0); break;
      case 'f': prec = std::max(d.nd - d.dp, 0); break;
      case 'g': case 'G': prec = d.nd; break;
    }
  } else if (fmt == 'f') {
    // The largest double has 309 digits before the point, so 330 leaves room for it and the point.
    char* buf = scratch(static_cast<size_t>(prec) + 330);
    std::to_chars_result r = std::to_chars(buf, buf + static_cast<size_t>(prec) + 330, a, std::chars_format::fixed, prec);
    d = fromFixed(buf, r.ptr);
  } else {
    int digits = 1;
    if (fmt == 'e' || fmt == 'E') {
      digits = prec + 1;
    } else if (fmt == 'g' || fmt == 'G') {
      if (prec == 0) prec = 1;
      digits = prec;
    }
    // The extra 16 bytes cover the point and an exponent such as e+308.
    char* buf = scratch(static_cast<size_t>(digits) + 16);
    std::to_chars_result r =
        std::to_chars(buf, buf + static_cast<size_t>(digits) + 16, a, std::chars_format::scientific, digits - 1);
    d = fromScientific(buf, r.ptr);
  }
  formatDigits(dst, shortest, neg, d, prec, fmt);
}

std::string FormatFloat(double f, char fmt, int prec, int bitSize) {
  std::string s;
  AppendFloat(s, f, fmt, prec, bitSize);
  return s;
}

std::string FormatComplex(std::complex<double> c, char fmt, int prec, int bitSize) {
  bitSize = bitSize == 64 ? 32 : 64;
  std::string s(1, '(');
  AppendFloat(s, c.real(), fmt, prec, bitSize);
  size_t im = s.size();
  AppendFloat(s, c.imag(), fmt, prec, bitSize);
  // The imaginary part needs an explicit sign. Infinities and negative values bring their own;
  // other values, NaN among them, get a '+'.
  if (s[im] != '+' && s[im] != '-') s.insert(im, 1, '+');
  s += "i)";
  return s;
}

}  // namespace zerl::gostd::strconv
