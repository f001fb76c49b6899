// Arbitrary-precision constant arithmetic, literal values and Go's rendering of constants.
#include "interp/types/constant.h"

#include <cmath>
#include <cstdio>

namespace zerl::types {

using syntax::Tok;

namespace {

// A rational's numerator and denominator can grow with each operation, so this bound keeps exact
// arithmetic affordable. Values past it trade exactness for a fixed 512-bit mantissa.
constexpr int kMaxRatBits = 4096;  // past this a Float is held in 512-bit binary floating point
constexpr int kBigPrec = 512;
constexpr int64_t kMaxBinExp = 2147483647;

// mpz_sizeinbase reports 1 for zero, so zero is handled apart. The sign is ignored: 5 and -5 both
// give 3.
size_t bits(const mpz_class& z) { return z == 0 ? 0 : mpz_sizeinbase(z.get_mpz_t(), 2); }

// Widens an Int or either form of Float to 512-bit floating point. A Complex must not be passed,
// since only its real part would be read.
mpf_class to_mpf(const Constant& c) {
  mpf_class f(0, kBigPrec);
  if (c.kind == Constant::Int) {
    f = mpf_class(c.i, kBigPrec);
  } else if (c.big) {
    f = c.bf;
  } else {
    mpf_set_q(f.get_mpf_t(), c.re.get_mpq_t());
  }
  return f;
}

// Keeps a Float's rational small, moving it to or from the big representation.
void norm_float(Constant& c) {
  // A Float lives in exactly one of two fields, chosen by c.big: re when exact, bf when big. The
  // field given up is reset where it could hold a large number, and code that reads a Float must
  // test big first.
  if (c.kind != Constant::Float) return;
  if (!c.big) {
    // Either part alone can trigger the move, so a fraction near 1 with a huge numerator and
    // denominator also becomes big, although its value is moderate.
    if (bits(c.re.get_num()) >= kMaxRatBits || bits(c.re.get_den()) >= kMaxRatBits) {
      c.bf = mpf_class(0, kBigPrec);
      mpf_set_q(c.bf.get_mpf_t(), c.re.get_mpq_t());
      c.big = true;
      c.re = 0;
    }
    return;
  }
  if (c.bf == 0) {
    c.big = false;
    c.re = 0;
    return;
  }
  long e;
  mpf_get_d_2exp(&e, c.bf.get_mpf_t());
  // The value is d * 2^e with 0.5 <= |d| < 1. Returning to a rational needs -3584 < e < 3584,
  // which is 512 bits inside the limit. That margin leaves room for the mantissa bits, so the
  // rational does not normally cross the limit again at once.
  if (e > -kMaxRatBits + kBigPrec && e < kMaxRatBits - kBigPrec) {
    mpq_set_f(c.re.get_mpq_t(), c.bf.get_mpf_t());
    c.big = false;
  }
}

// Starts out big and lets norm_float decide, so a result that has come back into ordinary range,
// such as the quotient of two huge values, is stored as a rational again.
Constant float_from_mpf(const mpf_class& f) {
  Constant c;
  c.kind = Constant::Float;
  c.big = true;
  c.bf = mpf_class(f, kBigPrec);
  norm_float(c);
  return c;
}

int digit_val(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  // 99 is above any base in use, so callers need just one test, d >= base, to reject both
  // non-digits and digits too large for the base.
  return 99;
}

void utf8_append(std::string& out, uint32_t r) {
  // Surrogates and values above 0x10FFFF have no UTF-8 form and are written as U+FFFD.
  if (r > 0x10FFFF || (r >= 0xD800 && r < 0xE000)) r = 0xFFFD;
  if (r < 0x80) {
    out += char(r);
  } else if (r < 0x800) {
    out += char(0xC0 | (r >> 6));
    out += char(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += char(0xE0 | (r >> 12));
    out += char(0x80 | ((r >> 6) & 0x3F));
    out += char(0x80 | (r & 0x3F));
  } else {
    out += char(0xF0 | (r >> 18));
    out += char(0x80 | ((r >> 12) & 0x3F));
    out += char(0x80 | ((r >> 6) & 0x3F));
    out += char(0x80 | (r & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length (1 for an invalid byte, *r = 0xFFFD).
int utf8_decode(std::string_view s, size_t i, uint32_t* r) {
  unsigned char c = s[i];
  // The count of leading one bits in the first byte gives the length. A stray continuation byte
  // (10xxxxxx) or a byte from 0xF8 up matches no pattern and gives 0.
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 1) {
    *r = c;
    return 1;
  }
  if (n == 0 || i + n > s.size()) {
    *r = 0xFFFD;
    return 1;
  }
  // The shift strips the length marker: n = 3 gives mask 0x0F. For E2 82 AC this starts with 2,
  // and the loop adds six bits per byte to reach 0x20AC.
  uint32_t v = c & (0x7F >> n);
  for (int k = 1; k < n; k++) {
    unsigned char d = s[i + k];
    if ((d & 0xC0) != 0x80) {
      *r = 0xFFFD;
      return 1;
    }
    v = v << 6 | (d & 0x3F);
  }
  static const uint32_t minv[5] = {0, 0, 0x80, 0x800, 0x10000};
  // minv holds the smallest value that needs n bytes, so overlong forms are refused: C0 80 decodes
  // to 0, which is below 0x80. Length 1 on failure makes the caller step over one byte and try
  // again at the next.
  if (v < minv[n] || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) {
    *r = 0xFFFD;
    return 1;
  }
  *r = v;
  return n;
}

// Decodes the characters between the quotes; for rune literals *rune receives the one value.
bool unquote_body(std::string_view body, char quote, std::string* out, uint32_t* rune, int* count,
                  std::string* err) {
  *count = 0;
  // Each turn consumes one source character or one whole escape and adds one to *count, which is
  // how const_from_literal recognises a rune literal with several characters. On failure *out may
  // already hold a decoded prefix.
  for (size_t i = 0; i < body.size();) {
    char c = body[i];
    (*count)++;
    if (c != '\\') {
      uint32_t r;
      int n = utf8_decode(body, i, &r);
      // The source bytes are copied as they stand, so an invalid byte survives in the string even
      // though *rune reports 0xFFFD for it.
      out->append(body.substr(i, n));
      *rune = r;
      i += n;
      continue;
    }
    if (i + 1 >= body.size()) {
      *err = "invalid escape sequence";
      return false;
    }
    char e = body[i + 1];
    i += 2;
    uint32_t v = 0;
    int nd = 0, base = 16;
    bool is_byte = false;
    switch (e) {
      case 'a': v = 7; break;
      case 'b': v = 8; break;
      case 'f': v = 12; break;
      case 'n': v = 10; break;
      case 'r': v = 13; break;
      case 't': v = 9; break;
      case 'v': v = 11; break;
      case '\\': v = '\\'; break;
      case '\'':
      case '"':
        // Only the quote that delimits the literal may be escaped: \' is an error inside a string,
        // and \" is an error inside a rune literal.
        if (e != quote) {
          *err = "unknown escape sequence";
          return false;
        }
        v = e;
        break;
      case 'x': nd = 2, is_byte = true; break;
      case 'u': nd = 4; break;
      case 'U': nd = 8; break;
      default:
        if (e >= '0' && e <= '7') {
          nd = 3, base = 8, is_byte = true;
          // An octal escape has no letter after the backslash, so e is already its first digit.
          // Stepping back lets the digit loop read all three: \101 gives 1*64 + 0*8 + 1 = 65.
          i--;
          break;
        }
        *err = "unknown escape sequence";
        return false;
    }
    if (nd) {
      for (int k = 0; k < nd; k++, i++) {
        // Running off the end of the body counts as a bad digit, so a short escape such as \x4 is
        // an error and nothing is read past the end.
        int d = i < body.size() ? digit_val(body[i]) : 99;
        if (d >= base) {
          *err = "invalid escape sequence";
          return false;
        }
        v = v * base + d;
      }
      // Three octal digits reach 511, but the escape stands for one byte. Two hex digits cannot
      // exceed 255 and need no such test.
      if (base == 8 && v > 255) {
        *err = "octal escape value > 255";
        return false;
      }
      if (!is_byte && (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000))) {
        *err = "escape sequence is invalid Unicode code point";
        return false;
      }
    }
    *rune = v;
    if (is_byte)
      *out += char(v);
    else
      utf8_append(*out, v);
  }
  return true;
}

std::string fmt_g(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", d);
  return buf;
}

// Renders six significant digits. Values that fit a double go through %g; the rest are formatted
// from the 512-bit form, whose exponent range is far wider.
std::string float_str(const Constant& c) {
  if (!c.big) {
    double d = mpq_get_d(c.re.get_mpq_t());
    Constant r;
    double dd;
    // The second condition catches a nonzero value that rounds to 0 as a double, such as 1e-400,
    // so that it is not printed as 0.
    if (const_round_float(c, 53, &r, &dd) && (dd == 0) == (c.re == 0)) return fmt_g(dd);
    (void)d;
  }
  mpf_class f = to_mpf(c);
  if (f == 0) return "0";
  mp_exp_t e;
  // GMP returns bare digits with the radix point before the first one: 1e400 yields "1" with e =
  // 401. Scientific notation puts the point after the first digit, hence the e - 1 below.
  std::string digits = f.get_str(e, 10, 6);
  std::string out;
  if (digits[0] == '-') {
    out += '-';
    digits.erase(0, 1);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  out += digits.substr(0, 1);
  if (digits.size() > 1) out.append(".").append(digits, 1, std::string::npos);
  long x = long(e) - 1;
  out += x < 0 ? "e-" : "e+";
  out += std::to_string(x < 0 ? -x : x);
  return out;
}

}  // namespace

Constant Constant::make_bool(bool v) {
  Constant c;
  c.kind = Bool;
  c.b = v;
  return c;
}
Constant Constant::make_string(std::string v) {
  Constant c;
  c.kind = String;
  c.s = std::move(v);
  return c;
}
Constant Constant::make_int(mpz_class v) {
  Constant c;
  c.kind = Int;
  c.i = std::move(v);
  return c;
}
// Lowest terms come first: norm_float measures the parts' sizes, and const_to_int recognises whole
// numbers by a denominator of 1.
Constant Constant::make_float(mpq_class v) {
  Constant c;
  c.kind = Float;
  c.re = std::move(v);
  c.re.canonicalize();
  norm_float(c);
  return c;
}
// Unlike make_float this does not reduce the parts, so they must already be in lowest terms for
// mpq comparisons to work. Complex parts are always rationals and have no big form.
Constant Constant::make_complex(mpq_class re, mpq_class im) {
  Constant c;
  c.kind = Complex;
  c.re = std::move(re);
  c.im = std::move(im);
  return c;
}

bool Constant::is_zero() const {
  switch (kind) {
    case Int: return i == 0;
    case Float: return big ? bf == 0 : re == 0;
    case Complex: return re == 0 && im == 0;
    default: return false;
  }
}

// Complex and non-numeric constants have no sign and give 0, the same as a numeric zero.
int Constant::sign() const {
  switch (kind) {
    case Int: return sgn(i);
    case Float: return big ? sgn(bf) : sgn(re);
    default: return 0;
  }
}

int64_t Constant::to_int64() const {
  // A value too large for a signed word keeps its low bits, so with a 64-bit long 2^64-1 comes
  // back as -1, the same bit pattern.
  if (kind == Int) return i.fits_slong_p() ? i.get_si() : int64_t(mpz_get_ui(i.get_mpz_t()));
  // A Float or Complex with a whole value is converted exactly and recurses once as an Int.
  // Anything else goes through double and loses its fraction: 2.5 gives 2.
  Constant c = const_to_int(*this);
  if (c.kind == Int) return c.to_int64();
  return int64_t(to_double());
}

uint64_t Constant::to_uint64() const {
  if (kind == Int) {
    // Negative values wrap to two's complement, so -1 becomes 2^64-1.
    if (sgn(i) < 0) return uint64_t(i.get_si());
    return mpz_get_ui(i.get_mpz_t());
  }
  Constant c = const_to_int(*this);
  if (c.kind == Int) return c.to_uint64();
  return uint64_t(to_double());
}

double Constant::to_double() const {
  Constant r;
  double d = 0;
  if (kind == Complex) return real();
  // Rounding fails when the magnitude is beyond the double range, and the result is then an
  // infinity with the constant's sign.
  if (!const_round_float(*this, 53, &r, &d)) return sign() < 0 ? -HUGE_VAL : HUGE_VAL;
  return d;
}

float Constant::to_float() const {
  Constant r;
  double d = 0;
  Constant x = kind == Complex ? Constant::make_float(re) : *this;
  // Rounds straight from the exact value to 24 bits. Going through double first would round twice
  // and could land on a neighbouring float.
  if (!const_round_float(x, 24, &r, &d)) return x.sign() < 0 ? -HUGE_VALF : HUGE_VALF;
  return float(d);
}

double Constant::real() const {
  if (kind == Complex) return Constant::make_float(re).to_double();
  return to_double();
}

double Constant::imag() const {
  if (kind == Complex) return Constant::make_float(im).to_double();
  return 0;
}

std::string Constant::str() const {
  switch (kind) {
    case Unknown: return "unknown";
    case Bool: return b ? "true" : "false";
    case String: {
      // go/constant shortens long strings.
      std::string q = quote_string(s);
      if (q.size() > 72) {
        size_t n = 0, i = 0;
        // Stepping by whole decoded sequences means the cut cannot fall inside a multi-byte
        // character. The text is quoted again afterwards, so no escape is split either.
        for (; i < s.size() && n < 68 - 3; n++) {
          uint32_t r;
          i += utf8_decode(s, i, &r);
        }
        q = quote_string(s.substr(0, i));
        q.insert(q.size() - 1, "...");
      }
      return q;
    }
    case Int: return i.get_str();
    case Float: return float_str(*this);
    case Complex:
    {
      std::string out = "(";
      out.append(float_str(Constant::make_float(re))).append(" + ").append(float_str(Constant::make_float(im)));
      return out.append("i)");
    }
  }
  return "?";
}

std::string quote_string(std::string_view s) {
  std::string out = "\"";
  static const char hex[] = "0123456789abcdef";
  for (size_t i = 0; i < s.size();) {
    uint32_t r;
    int n = utf8_decode(s, i, &r);
    unsigned char c = s[i];
    // Length 1 tells a byte that failed to decode from a genuine U+FFFD in the text, which takes
    // three bytes and is copied through below.
    if (r == 0xFFFD && n == 1 && c >= 0x80) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else if (r == '"' || r == '\\') {
      out += '\\';
      out += char(r);
    } else if (r >= 0x20 && r < 0x7F) {
      out += char(r);
    } else if (r < 0x80) {
      switch (r) {
        case 7: out += "\\a"; break;
        case 8: out += "\\b"; break;
        case 12: out += "\\f"; break;
        case 10: out += "\\n"; break;
        case 13: out += "\\r"; break;
        case 9: out += "\\t"; break;
        case 11: out += "\\v"; break;
        default:
          out += "\\x";
          out += hex[r >> 4];
          out += hex[r & 15];
      }
    } else if (r < 0xA0 || r == 0xAD || r == 0xFEFF) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u%04x", r);
      out += buf;
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out + "\"";
}

// Expects the literal with its quotes still on. The first character selects the rules and the last
// is dropped without being compared to it.
bool unquote_literal(std::string_view lit, std::string* out, std::string* err) {
  out->clear();
  if (lit.size() < 2) {
    *err = "malformed literal";
    return false;
  }
  char q = lit[0];
  std::string_view body = lit.substr(1, lit.size() - 2);
  // Raw strings have no escapes; the one change is that carriage returns are dropped.
  if (q == '`') {
    for (char c : body)
      if (c != '\r') *out += c;
    return true;
  }
  uint32_t rune = 0;
  int count = 0;
  return unquote_body(body, q, out, &rune, &count, err);
}

// Turns a literal's source text into a constant. *out is assigned only on success, while a false
// return leaves a message in *err.
bool const_from_literal(Tok kind, std::string_view lit, Constant* out, std::string* err) {
  if (kind == Tok::String) {
    std::string s;
    if (!unquote_literal(lit, &s, err)) return false;
    *out = Constant::make_string(std::move(s));
    return true;
  }
  if (kind == Tok::Char) {
    if (lit.size() < 2) {
      *err = "malformed rune literal";
      return false;
    }
    std::string s;
    uint32_t rune = 0;
    int count = 0;
    if (!unquote_body(lit.substr(1, lit.size() - 2), '\'', &s, &rune, &count, err)) return false;
    if (count != 1) {
      *err = count == 0 ? "empty rune literal or unescaped ' in rune literal" : "more than one character in rune literal";
      return false;
    }
    *out = Constant::make_int(mpz_class(rune));
    return true;
  }
  std::string t;
  for (char c : lit)
    if (c != '_') t += c;
  bool imag = kind == Tok::Imag;
  // An Imag token ends in its i suffix, which is removed so that the rest parses as an ordinary
  // number.
  if (imag) t.pop_back();
  int base = 10;
  size_t p = 0;
  if (t.size() > 1 && t[0] == '0') {
    char x = t[1] | 0x20;
    if (x == 'x') base = 16, p = 2;
    else if (x == 'b') base = 2, p = 2;
    else if (x == 'o') base = 8, p = 2;
  }
  bool is_float = false;
  for (size_t k = p; k < t.size(); k++) {
    char c = t[k] | 0x20;
    // The letter e marks an exponent only in decimal, because in hex it is a digit; hex uses p
    // instead.
    if (c == '.' || (base == 10 && c == 'e') || (base == 16 && c == 'p')) is_float = true;
  }
  Constant v;
  if (!is_float) {
    // A leading 0 means octal, so 010 is 8, but an imaginary literal stays decimal: 010i is 10i. A
    // digit such as the 8 in 08 then makes set_str fail and the literal is rejected.
    if (base == 10 && t.size() > 1 && t[0] == '0' && !imag) base = 8, p = 1;
    mpz_class z;
    std::string digits = t.substr(p);
    if (digits.empty() || z.set_str(digits, base) != 0) {
      *err = "malformed constant: " + std::string(lit);
      return false;
    }
    v = Constant::make_int(z);
  } else {
    // mantissa digits, then a decimal (or binary, for hex) exponent
    mpz_class mant = 0;
    int64_t exp = 0;
    bool dot = false;
    size_t k = p;
    for (; k < t.size(); k++) {
      char c = t[k];
      if (c == '.') {
        dot = true;
        continue;
      }
      int d = digit_val(c);
      if (d >= base) break;
      mant = mant * base + d;
      // The mantissa is gathered as one integer and each digit after the point lowers the
      // exponent, by one power of ten or by four powers of two. 1.5e3 gives mant 15 and exp -1 + 3
      // = 2; 0x1.8p1 gives mant 24 and exp -4 + 1 = -3, which is 3.
      if (dot) exp -= base == 16 ? 4 : 1;
    }
    if (k < t.size()) {
      k++;  // e or p
      bool neg = false;
      if (k < t.size() && (t[k] == '+' || t[k] == '-')) neg = t[k++] == '-';
      int64_t e = 0;
      for (; k < t.size(); k++) {
        if (t[k] < '0' || t[k] > '9') {
          *err = "malformed constant: " + std::string(lit);
          return false;
        }
        // Digits stop counting once e reaches 2^40. That is already far past kMaxBinExp, and it
        // keeps e from overflowing however long the exponent is.
        if (e < int64_t(1) << 40) e = e * 10 + (t[k] - '0');
      }
      exp += neg ? -e : e;
    }
    // Estimates the scale in powers of two (3.3219... is log2 of 10) before any power is computed,
    // so an absurd exponent is refused or flushed to zero cheaply.
    double bin_exp = base == 16 ? double(exp) : double(exp) * 3.321928094887362;
    if (mant == 0) {
      v = Constant::make_float(0);
    } else if (bin_exp + double(bits(mant)) > double(kMaxBinExp)) {
      *err = "malformed constant: " + std::string(lit);
      return false;
    } else if (bin_exp < -double(kMaxBinExp)) {
      v = Constant::make_float(0);
    } else if (std::fabs(bin_exp) < 2 * kMaxRatBits) {
      // Moderate exponents are built exactly, and make_float then picks the form: 1e400 stays
      // rational, while 1e2000 needs about 6645 bits and becomes big. 1e3000 has an estimate near
      // 9966, above 8192, and takes the floating-point path below.
      mpq_class q(mant);
      if (base == 16) {
        if (exp > 0) mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), exp);
        else mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), -exp);
      } else {
        mpz_class pw;
        mpz_ui_pow_ui(pw.get_mpz_t(), 10, exp < 0 ? -exp : exp);
        if (exp >= 0) q *= pw;
        else q /= pw;
      }
      v = Constant::make_float(q);
    } else {
      mpf_class f(mant, kBigPrec);
      if (base == 16) {
        if (exp > 0) mpf_mul_2exp(f.get_mpf_t(), f.get_mpf_t(), exp);
        else mpf_div_2exp(f.get_mpf_t(), f.get_mpf_t(), -exp);
      } else {
        mpf_class pw(10, kBigPrec);
        mpf_pow_ui(pw.get_mpf_t(), pw.get_mpf_t(), exp < 0 ? -exp : exp);
        if (exp >= 0) f *= pw;
        else f /= pw;
      }
      v = float_from_mpf(f);
    }
  }
  if (imag) {
    Constant f = const_to_float(v);
    if (f.big) {
      // complex parts are exact rationals: a tiny part underflows to zero
      if (sgn(f.bf) != 0 && mpf_cmp_d(f.bf.get_mpf_t(), 1.0) < 0 && mpf_cmp_d(f.bf.get_mpf_t(), -1.0) > 0) {
        *out = Constant::make_complex(0, 0);
        return true;
      }
      *err = "complex constant too large: " + std::string(lit);
      return false;
    }
    *out = Constant::make_complex(0, f.re);
    return true;
  }
  *out = v;
  return true;
}

// Converts only when nothing is lost: 2.0 gives 2, while 2.5 or a nonzero imaginary part gives an
// unknown constant, which callers detect by its kind.
Constant const_to_int(const Constant& x) {
  switch (x.kind) {
    case Constant::Int: return x;
    case Constant::Float: {
      if (x.big) {
        if (!mpf_integer_p(x.bf.get_mpf_t())) return {};
        long e;
        mpf_get_d_2exp(&e, x.bf.get_mpf_t());
        if (e > 65536) return {};  // far beyond any integer constant's precision
        mpz_class z(x.bf);
        return Constant::make_int(z);
      }
      if (x.re.get_den() != 1) return {};
      return Constant::make_int(x.re.get_num());
    }
    case Constant::Complex:
      if (x.im != 0) return {};
      return const_to_int(Constant::make_float(x.re));
    default: return {};
  }
}

Constant const_to_float(const Constant& x) {
  switch (x.kind) {
    case Constant::Int: return Constant::make_float(mpq_class(x.i));
    case Constant::Float: return x;
    case Constant::Complex:
      // Dropping a nonzero imaginary part would change the value, so that case gives an unknown
      // constant.
      if (x.im != 0) return {};
      return Constant::make_float(x.re);
    default: return {};
  }
}

Constant const_to_complex(const Constant& x) {
  switch (x.kind) {
    case Constant::Int: return Constant::make_complex(mpq_class(x.i), 0);
    case Constant::Float: {
      if (x.big) {
        // complex parts are exact rationals: a tiny value becomes zero, a huge one unknown
        long e;
        mpf_get_d_2exp(&e, x.bf.get_mpf_t());
        if (e < 0) return Constant::make_complex(0, 0);
        return {};
      }
      return Constant::make_complex(x.re, 0);
    }
    case Constant::Complex: return x;
    default: return {};
  }
}

size_t const_bitlen(const Constant& x) { return x.kind == Constant::Int ? bits(x.i) : 0; }

// Rounds to the nearest value with mant bits, ties to even, using integers only. mant 24 selects
// single-precision limits and any other value the double ones. Returns false on overflow or for a
// non-numeric constant; otherwise *d and *out hold the same rounded value.
bool const_round_float(const Constant& x0, int mant, Constant* out, double* d) {
  Constant x = const_to_float(x0);
  const int emin = mant == 24 ? -149 : -1074;  // exponent of the smallest denormal
  const int emax = mant == 24 ? 128 : 1024;
  if (x.kind != Constant::Float) return false;
  if (x.big) {
    long e;
    mpf_get_d_2exp(&e, x.bf.get_mpf_t());
    if (e > emax) return false;
    // Such a value is below half the smallest denormal, so it would round to zero anyway;
    // returning now avoids building a huge denominator.
    if (e < emin - 2) {
      *out = Constant::make_float(0);
      *d = 0;
      return true;
    }
    mpq_class q;
    mpq_set_f(q.get_mpq_t(), x.bf.get_mpf_t());
    x = Constant::make_float(q);
    x.big = false;
    x.re = q;
  }
  const mpq_class& q = x.re;
  if (q == 0) {
    *out = Constant::make_float(0);
    *d = 0;
    return true;
  }
  mpz_class num = abs(q.get_num()), den = q.get_den();
  // The difference in bit lengths is either the wanted exponent or one too high, and one
  // comparison settles it. For 1/10 it is 1 - 4 = -3; 1 << 3 = 8 is less than 10, so e = -4.
  long nb = long(bits(num)) - long(bits(den));
  // e with 2^e <= |q| < 2^(e+1)
  long e = nb;
  {
    mpz_class a = num, b = den;
    if (nb >= 0) b <<= nb;
    else a <<= -nb;
    if (a < b) e = nb - 1;
  }
  // u is the weight of the last mantissa bit. Clamping it to emin gives denormals fewer
  // significant bits. For 1/10 with 53 bits, u = -4 - 52 = -56.
  long u = e - (mant - 1);
  if (u < emin) u = emin;
  mpz_class N = num, D = den;
  if (u < 0) N <<= -u;
  else D <<= u;
  mpz_class n, r;
  mpz_tdiv_qr(n.get_mpz_t(), r.get_mpz_t(), N.get_mpz_t(), D.get_mpz_t());
  // Compares twice the remainder with the divisor, that is, the dropped part with one half. For
  // 1/10, 2^56/10 ends in .6, so n is rounded up to 7205759403792794.
  int c = cmp(mpz_class(r * 2), D);
  if (c > 0 || (c == 0 && mpz_odd_p(n.get_mpz_t()))) n += 1;
  // Tested after rounding because a carry can lengthen n: a value just under 2^1024 rounds to n =
  // 2^53 with u = 971, and 54 + 971 exceeds 1024.
  if (n != 0 && long(bits(n)) + u > emax) return false;
  double m = n.get_d();
  *d = std::ldexp(m, int(u));
  if (sgn(q) < 0) *d = -*d;
  mpq_class res(n);
  if (u > 0) mpq_mul_2exp(res.get_mpq_t(), res.get_mpq_t(), u);
  else mpq_div_2exp(res.get_mpq_t(), res.get_mpq_t(), -u);
  if (sgn(q) < 0) res = -res;
  *out = Constant::make_float(res);
  return true;
}

namespace {

// Orders the numeric kinds so that the larger rank is the common kind of two operands. Callers
// deal with Unknown, String and Bool beforehand, since those would fall into rank 2.
int rank(Constant::Kind k) { return k == Constant::Int ? 0 : k == Constant::Float ? 1 : 2; }

Constant promote(const Constant& x, int r) {
  if (r == 0) return x;
  if (r == 1) return const_to_float(x);
  return const_to_complex(x);
}

}  // namespace

// Returns false only for division or remainder by zero, leaving *out untouched. An operator that
// does not apply to the operands' numeric kind returns true with an unknown constant.
bool const_binary(Tok op, const Constant& x0, const Constant& y0, Constant* out) {
  if (x0.kind == Constant::Unknown || y0.kind == Constant::Unknown) {
    *out = {};
    return true;
  }
  // The operator is not examined for strings, which are always concatenated, and for booleans
  // anything but LAnd is taken as LOr. y0 must be of the same kind as x0.
  if (x0.kind == Constant::String) {
    *out = Constant::make_string(x0.s + y0.s);
    return true;
  }
  if (x0.kind == Constant::Bool) {
    *out = Constant::make_bool(op == Tok::LAnd ? (x0.b && y0.b) : (x0.b || y0.b));
    return true;
  }
  int r = std::max(rank(x0.kind), rank(y0.kind));
  Constant x = promote(x0, r), y = promote(y0, r);
  if ((op == Tok::Quo || op == Tok::Rem) && y.is_zero()) return false;
  if (r == 0) {
    mpz_class z;
    switch (op) {
      case Tok::Add: z = x.i + y.i; break;
      case Tok::Sub: z = x.i - y.i; break;
      case Tok::Mul: z = x.i * y.i; break;
      // Integer division truncates toward zero and the remainder takes the dividend's sign: -7 / 2
      // is -3 with remainder -1. Once one operand is a Float the quotient is exact instead, so 7 /
      // 2.0 is 7/2.
      case Tok::Quo: mpz_tdiv_q(z.get_mpz_t(), x.i.get_mpz_t(), y.i.get_mpz_t()); break;
      case Tok::Rem: mpz_tdiv_r(z.get_mpz_t(), x.i.get_mpz_t(), y.i.get_mpz_t()); break;
      case Tok::And: z = x.i & y.i; break;
      case Tok::Or: z = x.i | y.i; break;
      case Tok::Xor: z = x.i ^ y.i; break;
      case Tok::AndNot: z = x.i & ~y.i; break;
      default: *out = {}; return true;
    }
    *out = Constant::make_int(z);
    return true;
  }
  if (r == 1) {
    // One big operand is enough to move the whole operation to 512-bit floating point;
    // float_from_mpf returns the result to a rational if it is small enough.
    if (x.big || y.big) {
      mpf_class a = to_mpf(x), b = to_mpf(y), z(0, kBigPrec);
      switch (op) {
        case Tok::Add: z = a + b; break;
        case Tok::Sub: z = a - b; break;
        case Tok::Mul: z = a * b; break;
        case Tok::Quo: z = a / b; break;
        default: *out = {}; return true;
      }
      *out = float_from_mpf(z);
      return true;
    }
    mpq_class z;
    switch (op) {
      case Tok::Add: z = x.re + y.re; break;
      case Tok::Sub: z = x.re - y.re; break;
      case Tok::Mul: z = x.re * y.re; break;
      case Tok::Quo: z = x.re / y.re; break;
      default: *out = {}; return true;
    }
    *out = Constant::make_float(z);
    return true;
  }
  mpq_class a = x.re, b = x.im, c = y.re, d = y.im, re, im;
  switch (op) {
    case Tok::Add: re = a + c, im = b + d; break;
    case Tok::Sub: re = a - c, im = b - d; break;
    case Tok::Mul: re = a * c - b * d, im = b * c + a * d; break;
    case Tok::Quo: {
      mpq_class s = c * c + d * d;
      re = (a * c + b * d) / s;
      im = (b * c - a * d) / s;
      break;
    }
    default: *out = {}; return true;
  }
  *out = Constant::make_complex(re, im);
  return true;
}

// An unknown operand makes every comparison false, Neq included.
bool const_compare(Tok op, const Constant& x0, const Constant& y0) {
  int c = 0;
  if (x0.kind == Constant::Unknown || y0.kind == Constant::Unknown) return false;
  if (x0.kind == Constant::Bool) {
    c = x0.b == y0.b ? 0 : 1;
  } else if (x0.kind == Constant::String) {
    c = x0.s.compare(y0.s);
  } else {
    int r = std::max(rank(x0.kind), rank(y0.kind));
    Constant x = promote(x0, r), y = promote(y0, r);
    if (r == 0) {
      c = cmp(x.i, y.i);
    } else if (r == 1) {
      c = (x.big || y.big) ? cmp(to_mpf(x), to_mpf(y)) : cmp(x.re, y.re);
    } else {
      // Complex values, like booleans above, have no order: c is just 0 or 1, so only Eql and Neq
      // give a meaningful answer.
      c = (x.re == y.re && x.im == y.im) ? 0 : 1;
    }
  }
  switch (op) {
    case Tok::Eql: return c == 0;
    case Tok::Neq: return c != 0;
    case Tok::Lss: return c < 0;
    case Tok::Leq: return c <= 0;
    case Tok::Gtr: return c > 0;
    case Tok::Geq: return c >= 0;
    default: return false;
  }
}

Constant const_unary(Tok op, const Constant& x, int uint_bits) {
  switch (op) {
    case Tok::Add: return x;
    case Tok::Sub:
      switch (x.kind) {
        case Constant::Int: return Constant::make_int(-x.i);
        case Constant::Float: {
          Constant c = x;
          // Negation leaves the size of the number unchanged, so the constant keeps its form
          // without another norm_float.
          if (c.big) c.bf = -c.bf;
          else c.re = -c.re;
          return c;
        }
        case Constant::Complex: return Constant::make_complex(-x.re, -x.im);
        default: return {};
      }
    case Tok::Xor: {
      if (x.kind != Constant::Int) return {};
      if (uint_bits > 0) {
        // An unsigned complement must stay within its width: with uint_bits 8, ^5 is 5 ^ 255 =
        // 250. With uint_bits 0 the width is unlimited and ^5 is -6.
        mpz_class mask = (mpz_class(1) << uint_bits) - 1;
        return Constant::make_int(x.i ^ mask);
      }
      return Constant::make_int(~x.i);
    }
    case Tok::Not:
      if (x.kind != Constant::Bool) return {};
      return Constant::make_bool(!x.b);
    default: return {};
  }
}

Constant const_shift(Tok op, const Constant& x0, uint64_t s) {
  // A Float with a whole value may be shifted, so 1.0 << 3 gives the Int 8. Right shifts round
  // toward negative infinity like an arithmetic shift: -5 >> 1 is -3, where division would give
  // -2.
  Constant x = const_to_int(x0);
  if (x.kind != Constant::Int) return {};
  mpz_class z;
  if (op == Tok::Shl) mpz_mul_2exp(z.get_mpz_t(), x.i.get_mpz_t(), s);
  else mpz_fdiv_q_2exp(z.get_mpz_t(), x.i.get_mpz_t(), s);
  return Constant::make_int(z);
}

}  // namespace zerl::types
