// math/big natives for Int and Rat over GMP.
#include <gmpxx.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "stdlib/bind.h"
#include "stdlib/math/big/bignum.h"
#include "stdlib/natives.h"

namespace zerl::stdlib::big {

Nat to_nat(mpz_srcptr r, Nat into) {
  int64_t n = int64_t(mpz_size(r));
  if (n == 0) return into.cap() ? Nat(rt::GoSlice{into.data(), 0, into.cap()}) : Nat();
  Nat out = into.cap() >= n ? Nat(rt::GoSlice{into.data(), n, into.cap()}) : Nat::make(n);
  std::memcpy(out.data(), mpz_limbs_read(r), size_t(n) * sizeof(mp_limb_t));
  return out;
}

void store(Int* z, mpz_srcptr r) {
  z->abs = to_nat(r, z->abs);
  z->neg = mpz_sgn(r) < 0;
}

namespace {

// Results beyond this many bits are refused with a panic rather than left to GMP, which aborts
// the process when an allocation fails.
constexpr uint64_t kMaxBits = uint64_t(1) << 36;

void check_bits(uint64_t bits) {
  if (bits > kMaxBits) go::detail::raise("math/big: result too large");
}

// Operands are read before z is written, so z may be x or y.
template <void (*Op)(mpz_ptr, mpz_srcptr, mpz_srcptr)>
void binary(Int* z, const Int* x, const Int* y) {
  if (!z || !x || !y) go::detail::raise_nil();
  __mpz_struct tx, ty;
  mpz_class r;
  Op(r.get_mpz_t(), view(&tx, x), view(&ty, y));
  store(z, r.get_mpz_t());
}

void andnot(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {
  mpz_com(r, y);
  mpz_and(r, x, r);
}

int cmp(const Int* x, const Int* y) {
  if (!x || !y) go::detail::raise_nil();
  __mpz_struct tx, ty;
  int c = mpz_cmp(view(&tx, x), view(&ty, y));
  return c < 0 ? -1 : c > 0;
}

int cmp_abs(const Int* x, const Int* y) {
  if (!x || !y) go::detail::raise_nil();
  __mpz_struct tx, ty;
  int c = mpz_cmp(view(&tx, x->abs), view(&ty, y->abs));
  return c < 0 ? -1 : c > 0;
}

void quo_rem(Int* z, Int* r, const Int* x, const Int* y) {
  if (!z || !r || !x || !y) go::detail::raise_nil();
  __mpz_struct tx, ty;
  mpz_class q, m;
  mpz_tdiv_qr(q.get_mpz_t(), m.get_mpz_t(), view(&tx, x), view(&ty, y));
  store(z, q.get_mpz_t());
  store(r, m.get_mpz_t());
}

void shift(Int* z, const Int* x, go::Uint n, bool left) {
  if (!z || !x) go::detail::raise_nil();
  __mpz_struct tx;
  mpz_class r;
  if (left && x->abs.size()) check_bits(uint64_t(x->abs.size()) * 64 + n);
  if (left)
    mpz_mul_2exp(r.get_mpz_t(), view(&tx, x), mp_bitcnt_t(n));
  else
    mpz_fdiv_q_2exp(r.get_mpz_t(), view(&tx, x), mp_bitcnt_t(n));  // rounds toward -Inf as Go
  store(z, r.get_mpz_t());
}

void com(Int* z, const Int* x) {
  if (!z || !x) go::detail::raise_nil();
  __mpz_struct tx;
  mpz_class r;
  mpz_com(r.get_mpz_t(), view(&tx, x));
  store(z, r.get_mpz_t());
}

// GMP's bit operations on negative values use two's complement, as Go's do.
void set_bit(Int* z, const Int* x, go::Int i, go::Uint b) {
  if (!z || !x) go::detail::raise_nil();
  __mpz_struct tx;
  check_bits(uint64_t(i));
  mpz_class r(view(&tx, x));
  if (b)
    mpz_setbit(r.get_mpz_t(), mp_bitcnt_t(i));
  else
    mpz_clrbit(r.get_mpz_t(), mp_bitcnt_t(i));
  store(z, r.get_mpz_t());
}

go::Uint bit(const Int* x, go::Int i) {
  if (!x) go::detail::raise_nil();
  __mpz_struct tx;
  return go::Uint(mpz_tstbit(view(&tx, x), mp_bitcnt_t(i)));
}

void isqrt(Int* z, const Int* x) {
  if (!z || !x) go::detail::raise_nil();
  __mpz_struct tx;
  mpz_class r;
  mpz_sqrt(r.get_mpz_t(), view(&tx, x));
  store(z, r.get_mpz_t());
}

// x**y mod m of magnitudes; an empty m means no modulus.
Nat exp_nn(Nat x, Nat y, Nat m) {
  __mpz_struct tx, ty, tm;
  mpz_srcptr mx = view(&tx, x), my = view(&ty, y), mm = view(&tm, m);
  mpz_class r;
  if (mpz_cmp_ui(mm, 1) == 0) return Nat();
  if (mpz_sgn(my) == 0) {
    r = 1;
  } else if (mpz_sgn(mm) != 0) {
    mpz_powm(r.get_mpz_t(), mx, my, mm);
  } else {
    if (!mpz_fits_ulong_p(my)) {
      // Only 0 and 1 have powers this large that fit in memory.
      if (mpz_cmp_ui(mx, 1) > 0) check_bits(UINT64_MAX);
      mpz_set(r.get_mpz_t(), mx);
    } else {
      if (mpz_cmp_ui(mx, 1) > 0) {
        check_bits(mpz_get_ui(my));
        check_bits(uint64_t(mpz_sizeinbase(mx, 2) - 1) * mpz_get_ui(my));
      }
      mpz_pow_ui(r.get_mpz_t(), mx, mpz_get_ui(my));
    }
  }
  return to_nat(r.get_mpz_t());
}

// z = gcd(a, b) with cofactors x and y (either may be null) for a and b both nonzero.
void gcd(Int* z, Int* x, Int* y, const Int* a, const Int* b) {
  if (!z || !a || !b) go::detail::raise_nil();
  __mpz_struct ta, tb;
  mpz_class g, s, t;
  mpz_srcptr ma = view(&ta, a), mb = view(&tb, b);
  if (x || y)
    mpz_gcdext(g.get_mpz_t(), s.get_mpz_t(), t.get_mpz_t(), ma, mb);
  else
    mpz_gcd(g.get_mpz_t(), ma, mb);
  if (x) store(x, s.get_mpz_t());
  if (y) store(y, t.get_mpz_t());
  store(z, g.get_mpz_t());
}

bool probably_prime(const Int* x, go::Int n) {
  if (!x) go::detail::raise_nil();
  __mpz_struct tx;
  mpz_srcptr m = view(&tx, x);
  if (mpz_sgn(m) <= 0) return false;
  // GMP runs a Baillie-PSW test and then reps-24 Miller-Rabin rounds.
  return mpz_probab_prime_p(m, int(std::min<go::Int>(n, 1000)) + 24) > 0;
}

int jacobi(const Int* x, const Int* y) {
  if (!x || !y) go::detail::raise_nil();
  __mpz_struct tx, ty;
  return mpz_kronecker(view(&tx, x), view(&ty, y));
}

// The product of a..b for 0 < a <= b, by halves.
void range_product(mpz_ptr r, uint64_t a, uint64_t b) {
  if (b - a < 8) {
    mpz_set_ui(r, a);
    for (uint64_t i = a + 1; i <= b && i > a; i++) mpz_mul_ui(r, r, i);
    return;
  }
  uint64_t m = a + (b - a) / 2;
  mpz_class hi;
  range_product(r, a, m);
  range_product(hi.get_mpz_t(), m + 1, b);
  mpz_mul(r, r, hi.get_mpz_t());
}

Nat mul_range(uint64_t a, uint64_t b) {
  mpz_class r;
  range_product(r.get_mpz_t(), a, b);
  return to_nat(r.get_mpz_t());
}

Nat set_bytes(go::Slice<uint8_t> buf) {
  mpz_class r;
  if (buf.size()) mpz_import(r.get_mpz_t(), size_t(buf.size()), 1, 1, 1, 0, buf.data());
  return to_nat(r.get_mpz_t());
}

// Writes |x| big-endian at the end of buf (already zeroed); false when it does not fit.
bool fill_bytes(Nat x, go::Slice<uint8_t> buf) {
  __mpz_struct tx;
  mpz_srcptr m = view(&tx, x);
  size_t n = (mpz_sizeinbase(m, 2) + 7) / 8;
  if (mpz_sgn(m) == 0) return true;
  if (n > size_t(buf.size())) return false;
  size_t count = 0;
  mpz_export(buf.data() + buf.size() - n, &count, 1, 1, 1, 0, m);
  return true;
}

// Go's digits are 0-9a-zA-Z; GMP's are 0-9A-Za-z above base 36.
void swap_case(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  }
}

std::string text(Nat x, bool neg, go::Int base) {
  __mpz_struct tx;
  mpz_srcptr m = view(&tx, x, neg);
  std::string s(mpz_sizeinbase(m, int(base)) + 2, '\0');
  mpz_get_str(s.data(), int(base), m);
  s.resize(std::strlen(s.c_str()));
  if (base > 36) swap_case(s);
  return s;
}

// A nat from digit values (each < base) as the scanner found them.
Nat from_digits(go::Slice<uint8_t> digits, go::Int base) {
  static const char kGmp[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string s(size_t(digits.size()), '0');
  for (int64_t i = 0; i < digits.size(); i++) s[size_t(i)] = kGmp[digits.data()[i]];
  if (s.empty()) return Nat();
  mpz_class r;
  mpz_set_str(r.get_mpz_t(), s.c_str(), int(base));
  return to_nat(r.get_mpz_t());
}

// Reduces a fraction with nonzero numerator and denominator to lowest terms.
void rat_norm(Rat* z) {
  if (!z) go::detail::raise_nil();
  __mpz_struct ta, tb;
  mpz_srcptr a = view(&ta, z->a.abs), b = view(&tb, z->b.abs);
  mpz_class g;
  mpz_gcd(g.get_mpz_t(), a, b);
  if (mpz_cmp_ui(g.get_mpz_t(), 1) == 0) return;
  mpz_class qa, qb;
  mpz_divexact(qa.get_mpz_t(), a, g.get_mpz_t());
  mpz_divexact(qb.get_mpz_t(), b, g.get_mpz_t());
  z->a.abs = to_nat(qa.get_mpz_t(), z->a.abs);
  z->b.abs = to_nat(qb.get_mpz_t(), z->b.abs);
}

// The float nearest to a/b (ties to even) and whether it is exact.
std::tuple<double, bool> quo_to_float(Nat an, Nat bn, bool neg, bool f32) {
  __mpz_struct ta, tb;
  mpz_srcptr a = view(&ta, an), b = view(&tb, bn);
  if (mpz_sgn(a) == 0) return {0.0, true};
  int64_t k = std::max<int64_t>(0, 64 + int64_t(mpz_sizeinbase(b, 2)) - int64_t(mpz_sizeinbase(a, 2)));
  mpz_class num, q, r;
  mpz_mul_2exp(num.get_mpz_t(), a, mp_bitcnt_t(k));
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), b);
  auto [f, dir] = round_to_float(q, -k, mpz_sgn(r.get_mpz_t()) != 0, f32);
  return {neg ? -f : f, dir == 0};
}

}  // namespace

}  // namespace zerl::stdlib::big

namespace zerl::stdlib {

void register_big_natives() {
  using namespace big;
  constexpr std::string_view P = "math/big";
  bind<&binary<mpz_add>>(P, "intAdd");
  bind<&binary<mpz_sub>>(P, "intSub");
  bind<&binary<mpz_mul>>(P, "intMul");
  bind<&binary<mpz_tdiv_q>>(P, "intQuo");
  bind<&binary<mpz_tdiv_r>>(P, "intRem");
  bind<&binary<mpz_and>>(P, "intAnd");
  bind<&binary<mpz_ior>>(P, "intOr");
  bind<&binary<mpz_xor>>(P, "intXor");
  bind<&binary<andnot>>(P, "intAndNot");
  bind<&quo_rem>(P, "intQuoRem");
  bind<&cmp>(P, "intCmp");
  bind<&cmp_abs>(P, "intCmpAbs");
  bind<[](Int* z, const Int* x, go::Uint n) { shift(z, x, n, true); }>(P, "intLsh");
  bind<[](Int* z, const Int* x, go::Uint n) { shift(z, x, n, false); }>(P, "intRsh");
  bind<&com>(P, "intNot");
  bind<&set_bit>(P, "intSetBit");
  bind<&bit>(P, "intBit");
  bind<&isqrt>(P, "intSqrt");
  bind<&exp_nn>(P, "natExp");
  bind<&gcd>(P, "intGCD");
  bind<&probably_prime>(P, "intProbablyPrime");
  bind<&jacobi>(P, "intJacobi");
  bind<&mul_range>(P, "natMulRange");
  bind<&set_bytes>(P, "natSetBytes");
  bind<&fill_bytes>(P, "natFillBytes");
  bind<&text>(P, "natText");
  bind<&from_digits>(P, "natDigits");
  bind<&rat_norm>(P, "ratNorm");
  bind<&quo_to_float>(P, "quoToFloat");
  register_big_float_natives();
}

}  // namespace zerl::stdlib
