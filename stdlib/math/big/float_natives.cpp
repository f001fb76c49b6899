// math/big natives for Float: exact arithmetic on GMP integers, then rounding to the receiver's
// precision and mode; conversion to decimal and hexadecimal text.
#include <gmpxx.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "stdlib/bind.h"
#include "stdlib/math/big/bignum.h"
#include "stdlib/natives.h"

namespace zerl::stdlib::big {

namespace {

// Bounds of the int32 exp field, held as int64 so that a 64-bit exponent can be checked before it
// is narrowed.
constexpr int64_t kMaxExp = INT32_MAX, kMinExp = INT32_MIN;

// mpz_sizeinbase reports 1 for zero, so zero needs its own case to get length 0.
int64_t bitlen(const mpz_class& m) { return mpz_sgn(m.get_mpz_t()) ? int64_t(mpz_sizeinbase(m.get_mpz_t(), 2)) : 0; }

// x's magnitude as m·2**e.
void load(const Float* x, mpz_class& m, int64_t& e) {
  // The view borrows the script's limbs, while mpz_class copies them. Callers can therefore change
  // m freely, and z may be the same object as x.
  __mpz_struct t;
  m = mpz_class(view(&t, x->mant));
  // The limbs read as an integer are 0.mant scaled up by 64 bits per limb. For 1.0 the single limb
  // is 2**63 and exp is 1, so e is 1 - 64 = -63.
  e = int64_t(x->exp) - 64 * int64_t(x->mant.size());
}

int8_t acc_of(bool above) { return above ? 1 : -1; }

// Stores ±m·2**e (m > 0; `sticky`: the exact value's magnitude is a little above it), rounded
// to z's precision and mode.
void store(Float* z, bool neg, mpz_class m, int64_t e, bool sticky) {
  z->neg = neg;
  z->acc = 0;
  int64_t bl = bitlen(m);
  // With the value written as 0.1... × 2**exp, exp is e + bl; m = 1, e = 0 gives 0.5 × 2**1. Below
  // the range the result becomes zero, which lies above a negative value and below a positive one.
  if (e + bl < kMinExp) {
    z->form = kZero;
    z->acc = acc_of(neg);
    return;
  }
  if (e + bl > kMaxExp) {
    z->form = kInf;
    z->acc = acc_of(!neg);
    return;
  }
  z->form = kFinite;
  int64_t prec = z->prec;
  // The rounding code below needs at least prec + 1 bits. The shift adds a zero rounding bit, so
  // sticky alone marks the result as inexact.
  if (sticky && bl <= prec) {  // make room for the rounding bit
    mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(prec + 1 - bl));
    e -= prec + 1 - bl;
    bl = prec + 1;
  }
  if (bl > prec) {
    // r is the index of the first dropped bit. For m = 1011b at precision 2, r = 1, rbit is 1 and
    // bit 0 makes it sticky. The kept 10b then rounds to nearest as 11b with e raised by 2, so 11
    // becomes 12.
    int64_t r = bl - prec - 1;
    bool rbit = mpz_tstbit(m.get_mpz_t(), mp_bitcnt_t(r));
    if (!sticky && r > 0) sticky = mpz_scan1(m.get_mpz_t(), 0) < mp_bitcnt_t(r);
    mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(r + 1));
    e += r + 1;
    if (rbit || sticky) {
      bool inc = false;
      switch (z->mode) {
        case kToNegativeInf: inc = neg; break;
        case kToZero: break;
        case kNearestEven: inc = rbit && (sticky || mpz_odd_p(m.get_mpz_t())); break;
        case kNearestAway: inc = rbit; break;
        case kAwayFromZero: inc = true; break;
        case kToPositiveInf: inc = !neg; break;
        default: break;
      }
      // inc grows the magnitude, which moves a positive value up and a negative one down, so the
      // sign flips the accuracy.
      z->acc = acc_of(inc != neg);
      if (inc) {
        mpz_add_ui(m.get_mpz_t(), m.get_mpz_t(), 1);
        // A carry out of the top, such as 11b + 1 = 100b, leaves one bit too many. The bit shifted
        // out is zero, so nothing is lost.
        if (bitlen(m) > prec) {
          mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), 1);
          e++;
        }
      }
    }
  }
  bl = bitlen(m);
  // The carry may have pushed the exponent past the limit after the first check. acc was already
  // set by that rounding step.
  if (e + bl > kMaxExp) {
    z->form = kInf;
    return;
  }
  z->exp = int32_t(e + bl);
  // Normalise: the top bit at the top of the top limb, low zero limbs dropped.
  mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t((64 - bl % 64) % 64));
  // The bit length is now a multiple of 64. Dropping low zero limbs needs no change to exp,
  // because exp is measured from the top of the mantissa.
  size_t skip = mpz_scan1(m.get_mpz_t(), 0) / 64;
  mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(skip * 64));
  z->mant = to_nat(m.get_mpz_t(), z->mant);
}

void round(Float* z) {
  if (!z) go::detail::raise_nil();
  // Zero and infinity have no mantissa to round and are left as they are, acc included.
  if (z->form != kFinite) return;
  mpz_class m;
  int64_t e;
  load(z, m, e);
  store(z, z->neg, m, e, false);
}

void set_int(Float* z, const Int* x) {
  if (!z || !x) go::detail::raise_nil();
  __mpz_struct t;
  // x must be nonzero, since store relies on m having a top bit.
  store(z, x->neg, mpz_class(view(&t, x->abs)), 0, false);
}

// x + y (or x - y) of finite operands.
void add(Float* z, const Float* x, const Float* y, bool sub) {
  if (!z || !x || !y) go::detail::raise_nil();
  mpz_class mx, my;
  int64_t ex, ey;
  load(x, mx, ex);
  load(y, my, ey);
  // Both operands are brought to the smaller exponent by left shifts, so no bits are lost and the
  // sum is rounded once, in store.
  int64_t e = std::min(ex, ey);
  mpz_mul_2exp(mx.get_mpz_t(), mx.get_mpz_t(), mp_bitcnt_t(ex - e));
  mpz_mul_2exp(my.get_mpz_t(), my.get_mpz_t(), mp_bitcnt_t(ey - e));
  if (x->neg) mx = -mx;
  // Subtraction flips y's sign: y is negated when it is negative or sub is set, but not when both
  // hold.
  if (y->neg != sub) my = -my;
  mpz_class s = mx + my;
  // store needs m > 0, so exact cancellation is settled here as an exact, non-negative zero in
  // every mode.
  if (mpz_sgn(s.get_mpz_t()) == 0) {
    z->form = kZero;
    z->neg = false;
    z->acc = 0;
    return;
  }
  bool neg = mpz_sgn(s.get_mpz_t()) < 0;
  store(z, neg, abs(s), e, false);
}

void mul(Float* z, const Float* x, const Float* y) {
  if (!z || !x || !y) go::detail::raise_nil();
  mpz_class mx, my;
  int64_t ex, ey;
  load(x, mx, ex);
  load(y, my, ey);
  store(z, x->neg != y->neg, mx * my, ex + ey, false);
}

void quo(Float* z, const Float* x, const Float* y) {
  if (!z || !x || !y) go::detail::raise_nil();
  mpz_class mx, my;
  int64_t ex, ey;
  load(x, mx, ex);
  load(y, my, ey);
  // The shift gives the quotient at least prec + 2 bits, so the rounding bit lies inside it and
  // the remainder matters just as sticky. For 1/3 at precision 2, k = 5 and 32/3 is 10 remainder
  // 2. 1010b then rounds to nearest as 11b × 2**-3 = 0.375.
  int64_t k = std::max<int64_t>(0, int64_t(z->prec) + 2 + bitlen(my) - bitlen(mx));
  mpz_mul_2exp(mx.get_mpz_t(), mx.get_mpz_t(), mp_bitcnt_t(k));
  mpz_class q, r;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), mx.get_mpz_t(), my.get_mpz_t());
  store(z, x->neg != y->neg, q, ex - ey - k, mpz_sgn(r.get_mpz_t()) != 0);
}

// The integer part of a finite x's magnitude.
Nat to_int(const Float* x) {
  if (!x) go::detail::raise_nil();
  mpz_class m;
  int64_t e;
  load(x, m, e);
  // A negative e means the low -e bits are the fraction. Shifting them out truncates the
  // magnitude: 2.5 has e = -62 and yields 2.
  if (e >= 0)
    mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(e));
  else
    mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(-e));
  return to_nat(m.get_mpz_t());
}

// A finite x's magnitude as a reduced fraction a/b.
std::tuple<Nat, Nat> to_rat(const Float* x) {
  if (!x) go::detail::raise_nil();
  mpz_class m, b = 1;
  int64_t e;
  load(x, m, e);
  if (e >= 0) {
    mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(e));
  } else {
    // The denominator is a power of two, so cancelling shared twos is the whole reduction. For
    // 2.5, tz = 61 and -e = 62, which leaves 5 over 2**1.
    int64_t tz = std::min<int64_t>(int64_t(mpz_scan1(m.get_mpz_t(), 0)), -e);
    mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(tz));
    mpz_mul_2exp(b.get_mpz_t(), b.get_mpz_t(), mp_bitcnt_t(-e - tz));
  }
  return {to_nat(m.get_mpz_t()), to_nat(b.get_mpz_t())};
}

}  // namespace

std::tuple<double, int> round_to_float(mpz_class m, int64_t e, bool sticky, bool f32) {
  const int64_t mbits = f32 ? 24 : 53, emin = f32 ? -126 : -1022, emax = f32 ? 127 : 1023;
  // With sticky set the exact value is a little above zero, so the returned zero is below it.
  if (mpz_sgn(m.get_mpz_t()) == 0) return {0.0, sticky ? -1 : 0};
  int64_t lead = e + bitlen(m) - 1;
  if (lead > emax) return {INFINITY, 1};
  // low is the exponent of the last kept bit. It follows the leading bit for normal results but
  // stops at the subnormal limit, -1074 for float64, where fewer bits are kept.
  int64_t low = std::max(lead - (mbits - 1), emin - (mbits - 1));
  // Widening m guarantees at least one bit below the kept ones, so bit d - 1 exists for the
  // rounding test.
  if (e > low - 1) {
    mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(e - (low - 1)));
    e = low - 1;
  }
  int64_t d = low - e;  // >= 1: bits below the kept ones
  bool rbit = mpz_tstbit(m.get_mpz_t(), mp_bitcnt_t(d - 1));
  if (!sticky && d > 1) sticky = mpz_scan1(m.get_mpz_t(), 0) < mp_bitcnt_t(d - 1);
  mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(d));
  bool inc = rbit && (sticky || mpz_odd_p(m.get_mpz_t()));
  if (inc) mpz_add_ui(m.get_mpz_t(), m.get_mpz_t(), 1);
  int dir = rbit || sticky ? (inc ? 1 : -1) : 0;
  // All bits fell below the smallest subnormal and were not rounded up, so dir is -1 here.
  if (mpz_sgn(m.get_mpz_t()) == 0) return {0.0, dir};
  if (low + bitlen(m) - 1 > emax) return {INFINITY, 1};
  // m is at most 2**53 here, so mpz_get_d is exact, and low keeps ldexp from rounding a second
  // time.
  return {std::ldexp(mpz_get_d(m.get_mpz_t()), int(low)), dir};
}

namespace {

std::tuple<double, int8_t> to_float(const Float* x, bool f32) {
  if (!x) go::detail::raise_nil();
  mpz_class m;
  int64_t e;
  load(x, m, e);
  auto [f, dir] = round_to_float(m, e, false, f32);
  // dir compares magnitudes; for a negative x a larger magnitude is a smaller value, so it is
  // reversed.
  int8_t acc = dir == 0 ? 0 : acc_of((dir > 0) != x->neg);
  return {x->neg ? -f : f, acc};
}

// ---- parsing ----

// 5**n as Go's parser builds it: exact up to 5**27, beyond that by squaring at precision prec.
void pow5(mpz_class& m, int64_t& e, uint64_t n, uint32_t prec) {
  if (n <= 27) {
    mpz_ui_pow_ui(m.get_mpz_t(), 5, n);
    e = 0;
    return;
  }
  // f is copied while the mantissa is still empty. store reuses the target's array, so z and f
  // must each get their own.
  Float z{prec, kNearestEven, 0, kFinite, false, Nat(), 0}, f = z;
  auto set = [](Float& v, unsigned long u) {
    mpz_class t(u);
    store(&v, false, t, 0, false);
  };
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 5, 27);
  store(&z, false, p, 0, false);
  set(f, 5);
  // z already holds 5**27, and the loop multiplies in the rest while f runs through 5, 5**2, 5**4
  // and so on. For n = 30 the rest is 3 = 11b, so z is multiplied by 5 and then 25.
  n -= 27;
  while (n > 0) {
    if (n & 1) {
      if (z.form == kFinite && f.form == kFinite) mul(&z, &z, &f);
      else z.form = kInf;
    }
    // f may overflow in a squaring that no later bit uses; z turns infinite just when a set bit
    // needs such an f.
    if (f.form == kFinite) mul(&f, &f, &f);
    n >>= 1;
  }
  if (z.form != kFinite) {  // beyond the exponent range
    m = 0;
    // INT64_MAX marks overflow for set_parsed, which must test it before using m or e.
    e = INT64_MAX;
    return;
  }
  load(&z, m, e);
}

// z = mant·2**exp2·5**exp5, rounded to z's precision (set) and mode. False on exponent overflow.
bool set_parsed(Float* z, Nat mant, int64_t exp2, int64_t exp5) {
  if (!z) go::detail::raise_nil();
  __mpz_struct t;
  mpz_class m(view(&t, mant));
  // z's neg, prec and mode are inputs here. This range check covers mant·2**exp2 alone, before the
  // power of five is applied.
  int64_t top = exp2 + bitlen(m);
  if (top < kMinExp || top > kMaxExp) return false;
  if (exp5 == 0) {
    store(z, z->neg, m, exp2, false);
    return true;
  }
  mpz_class p;
  int64_t pe;
  // The power may itself be rounded, so 64 extra bits keep its error far below z's last bit. acc
  // then describes the rounding against this approximate power.
  pow5(p, pe, uint64_t(exp5 < 0 ? -exp5 : exp5), z->prec + 64);
  if (pe == INT64_MAX) {  // 5**n overflowed to infinity
    z->acc = 0;
    z->form = exp5 > 0 ? kInf : kZero;
    return true;
  }
  if (exp5 > 0) {
    store(z, z->neg, m * p, exp2 + pe, false);
    return true;
  }
  // As in quo, the quotient gets at least prec + 2 bits and the remainder becomes sticky.
  int64_t k = std::max<int64_t>(0, int64_t(z->prec) + 2 + bitlen(p) - bitlen(m));
  mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(k));
  mpz_class q, r;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), m.get_mpz_t(), p.get_mpz_t());
  store(z, z->neg, q, exp2 - pe - k, mpz_sgn(r.get_mpz_t()) != 0);
  return true;
}

// ---- text ----

// Decimal digits (no trailing zeros) with the decimal point before digit `exp`.
struct Decimal {
  // The value is 0.mant × 10**exp, so 12.5 is "125" with exp 2. An empty mant is zero.
  std::string mant;
  int64_t exp = 0;

  // Positions outside the digits read as '0', so numbers of different lengths can be compared
  // digit by digit.
  char at(int64_t i) const { return i >= 0 && i < int64_t(mant.size()) ? mant[size_t(i)] : '0'; }
  void trim() {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (mant.empty()) exp = 0;
  }
  // m·2**shift exactly.
  void init(mpz_class m, int64_t shift) {
    mant.clear();
    exp = 0;
    if (mpz_sgn(m.get_mpz_t()) == 0) return;
    int64_t tz = int64_t(mpz_scan1(m.get_mpz_t(), 0));
    if (shift < 0) {
      // Cancelling twos first keeps the power of five below as small as possible.
      int64_t s = std::min(tz, -shift);
      mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(s));
      shift += s;
    }
    int64_t point = 0;
    if (shift > 0) {
      mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(shift));
    } else if (shift < 0) {  // m/2**k == m·5**k / 10**k
      mpz_class p;
      mpz_ui_pow_ui(p.get_mpz_t(), 5, (unsigned long)(-shift));
      m *= p;
      // For 5·2**-1, m becomes 5·5 = 25 and point is -1, so mant is "25" and exp is 2 - 1 = 1,
      // which is 2.5.
      point = shift;
    }
    mant = m.get_str(10);
    exp = int64_t(mant.size()) + point;
    trim();
  }
  bool should_round_up(size_t n) const {
    // A final 5 is an exact tie because trailing zeros were trimmed, and it goes to the even
    // digit: "125" cut to two digits gives "12", "135" gives "14".
    if (mant[n] == '5' && n + 1 == mant.size()) return n > 0 && (mant[n - 1] - '0') % 2;
    return mant[n] >= '5';
  }
  void round(int64_t n) {
    if (n < 0 || n >= int64_t(mant.size())) return;
    if (should_round_up(size_t(n)))
      round_up(n);
    else
      round_down(n);
  }
  void round_up(int64_t n) {
    if (n < 0 || n >= int64_t(mant.size())) return;
    while (n > 0 && mant[size_t(n - 1)] >= '9') n--;
    // The kept digits were all nines, so the carry makes a new leading 1: "9996" cut to three
    // digits becomes "1" with exp one higher.
    if (n == 0) {
      mant = "1";
      exp++;
      return;
    }
    mant[size_t(n - 1)]++;
    mant.resize(size_t(n));
  }
  void round_down(int64_t n) {
    if (n < 0 || n >= int64_t(mant.size())) return;
    mant.resize(size_t(n));
    trim();
  }
};

// The shortest decimal that rounds back to x at x's precision.
void round_shortest(Decimal& d, const Float* x) {
  if (d.mant.empty()) return;
  mpz_class m;
  int64_t e;
  load(x, m, e);
  // m·2**e with m's lowest bit worth half an ulp at x's precision.
  int64_t s = bitlen(m) - int64_t(x->prec + 1);
  if (s < 0)
    mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(-s));
  else
    mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(s));
  e += s;
  Decimal lower, upper;
  // These are the values half an ulp on either side of x. The loop looks for the shortest prefix
  // of d, cut or bumped up, that stays between them.
  lower.init(m - 1, e);
  upper.init(m + 1, e);
  // Bit 1 is the last bit of x's own mantissa. When it is 0, a tie rounds to x, so the bounds
  // themselves are acceptable.
  bool inclusive = !mpz_tstbit(m.get_mpz_t(), 1);
  // For 0.8125 at precision 4 the bounds are 0.78125 and 0.84375. At the first digit lower has 7
  // and d has 8, so cutting is allowed and the result is 0.8.
  for (size_t i = 0; i < d.mant.size(); i++) {
    char l = lower.at(int64_t(i)), c = d.mant[i], u = upper.at(int64_t(i));
    // Cutting after this digit stays above lower if the digits differ, or hits it exactly if lower
    // ends here. Bumping the digit needs room below upper in the same way.
    bool okdown = l != c || (inclusive && i + 1 == lower.mant.size());
    bool okup = c != u && (inclusive || c + 1 < u || i + 1 < upper.mant.size());
    if (okdown && okup) {
      d.round(int64_t(i + 1));
      return;
    }
    if (okdown) {
      d.round_down(int64_t(i + 1));
      return;
    }
    if (okup) {
      d.round_up(int64_t(i + 1));
      return;
    }
  }
}

void fmt_e(std::string& buf, char fmt, int64_t prec, const Decimal& d) {
  buf += d.mant.empty() ? '0' : d.mant[0];
  if (prec > 0) {
    buf += '.';
    int64_t i = 1, m = std::min<int64_t>(int64_t(d.mant.size()), prec + 1);
    if (i < m) {
      buf.append(d.mant, size_t(i), size_t(m - i));
      i = m;
    }
    for (; i <= prec; i++) buf += '0';
  }
  buf += fmt;
  // d.exp puts the point before the first digit, while this notation puts it after, hence one
  // less.
  int64_t exp = d.mant.empty() ? 0 : d.exp - 1;
  buf += exp < 0 ? '-' : '+';
  if (exp < 0) exp = -exp;
  if (exp < 10) buf += '0';
  buf += std::to_string(exp);
}

void fmt_f(std::string& buf, int64_t prec, const Decimal& d) {
  if (d.exp > 0) {
    int64_t m = std::min<int64_t>(int64_t(d.mant.size()), d.exp);
    buf.append(d.mant, 0, size_t(m));
    for (; m < d.exp; m++) buf += '0';
  } else {
    buf += '0';
  }
  if (prec > 0) {
    buf += '.';
    // With a negative d.exp, at() supplies the zeros after the point: "5" with exp -1 prints 0.05.
    for (int64_t i = 0; i < prec; i++) buf += d.at(d.exp + i);
  }
}

std::string exp_text(int64_t e, bool pad) {
  std::string s = e >= 0 ? "+" : "-";
  if (pad && e > -10 && e < 10) s += '0';
  return s + std::to_string(e < 0 ? -e : e);
}

// The mantissa as an integer of exactly n bits (x finite).
mpz_class mant_bits(const Float* x, int64_t n) {
  __mpz_struct t;
  mpz_class m(view(&t, x->mant));
  int64_t w = 64 * int64_t(x->mant.size());
  if (w < n)
    mpz_mul_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(n - w));
  else if (w > n)
    mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), mp_bitcnt_t(w - n));
  return m;
}

std::string fmt_x(const Float* x, int64_t prec) {
  if (x->form == kZero) {
    std::string s = "0x0";
    if (prec > 0) s += "." + std::string(size_t(prec), '0');
    return s + "p+00";
  }
  int64_t n;
  if (prec < 0) {
    __mpz_struct t;
    mpz_srcptr m = view(&t, x->mant);
    int64_t minprec = 64 * int64_t(x->mant.size()) - int64_t(mpz_scan1(m, 0));
    // One leading bit plus whole hex digits: minprec 3 gives n = 5, minprec 6 gives n = 9.
    n = 1 + (minprec - 1 + 3) / 4 * 4;
  } else {
    n = 1 + 4 * prec;
  }
  // Rounding happens in a scratch Float of precision n, so x stays unchanged while its mode and
  // sign still apply.
  Float r{uint32_t(n), x->mode, 0, kFinite, x->neg, Nat(), 0};
  mpz_class xm;
  int64_t xe;
  load(x, xm, xe);
  store(&r, x->neg, xm, xe, false);
  if (r.form == kInf) return "+Inf";
  // For 2.5 the five bits are 10100b = 14 in hex, which prints as 0x1.4p+01. The exponent drops by
  // one because the leading 1 moves in front of the point.
  mpz_class m = mant_bits(&r, n);
  std::string hm = m.get_str(16);
  std::string s = "0x1";
  if (hm.size() > 1) s += "." + hm.substr(1);
  return s + "p" + exp_text(int64_t(r.exp) - 1, true);
}

// x's text without its sign in format 'e', 'E', 'f', 'g', 'G', 'b', 'p' or 'x' (x not infinite).
std::string text(const Float* x, uint8_t format, go::Int prec) {
  if (!x) go::detail::raise_nil();
  char fmt = char(format);
  if (fmt == 'b') {
    if (x->form == kZero) return "0";
    // The mantissa is printed as a prec-bit integer, so 1 at precision 3 is 4p-2.
    return mant_bits(x, x->prec).get_str(10) + "p" + exp_text(int64_t(x->exp) - int64_t(x->prec), false);
  }
  if (fmt == 'p') {
    if (x->form == kZero) return "0";
    __mpz_struct t;
    std::string h = mpz_class(view(&t, x->mant)).get_str(16);
    while (!h.empty() && h.back() == '0') h.pop_back();
    return "0x." + h + "p" + exp_text(x->exp, false);
  }
  if (fmt == 'x') return fmt_x(x, prec);
  Decimal d;
  if (x->form == kFinite) {
    mpz_class m;
    int64_t e;
    load(x, m, e);
    d.init(m, e);
  }
  bool shortest = false;
  if (prec < 0) {
    // After shortening, prec is set to the digit count that prints what remains without padding.
    shortest = true;
    round_shortest(d, x);
    switch (fmt) {
      case 'e': case 'E': prec = int64_t(d.mant.size()) - 1; break;
      case 'f': prec = std::max<int64_t>(int64_t(d.mant.size()) - d.exp, 0); break;
      case 'g': case 'G': prec = int64_t(d.mant.size()); break;
    }
  } else {
    switch (fmt) {
      case 'e': case 'E': d.round(1 + prec); break;
      case 'f': d.round(d.exp + prec); break;
      case 'g': case 'G':
        if (prec == 0) prec = 1;
        d.round(prec);
        break;
    }
  }
  std::string buf;
  switch (fmt) {
    case 'e': case 'E': fmt_e(buf, fmt, prec, d); break;
    case 'f': fmt_f(buf, prec, d); break;
    case 'g': case 'G': {
      int64_t n = int64_t(d.mant.size());
      int64_t eprec = prec;
      // When more digits are asked for than exist and they cover the integer part, the digit count
      // becomes the limit for exponent form. Shortest output uses 6 instead, so 1234567 prints as
      // 1.234567e+06.
      if (eprec > n && n >= d.exp) eprec = n;
      if (shortest) eprec = 6;
      int64_t exp = d.exp - 1;
      if (exp < -4 || exp >= eprec) {
        if (prec > n) prec = n;
        fmt_e(buf, char(fmt + 'e' - 'g'), prec - 1, d);
      } else {
        // Unused precision is dropped so no zeros are padded: "125" with exp 2 and prec 10 gets
        // prec 3, one decimal, and prints 12.5.
        if (prec > d.exp) prec = n;
        fmt_f(buf, std::max<int64_t>(prec - d.exp, 0), d);
      }
      break;
    }
  }
  return buf;
}

}  // namespace

void register_big_float_natives() {
  constexpr std::string_view P = "math/big";
  bind<&round>(P, "floatRound");
  bind<&set_int>(P, "floatSetInt");
  // One native serves both addition and subtraction, chosen by the last argument.
  bind<&add>(P, "floatAdd");
  bind<&mul>(P, "floatMul");
  bind<&quo>(P, "floatQuo");
  bind<&to_int>(P, "floatInt");
  bind<&to_rat>(P, "floatRat");
  bind<&to_float>(P, "floatFloat");
  bind<&set_parsed>(P, "floatSetParsed");
  bind<&text>(P, "floatText");
}

}  // namespace zerl::stdlib::big
