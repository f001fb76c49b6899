// math/big natives: the script's Int and Float in Go layout, and their conversion to GMP values.
// A nat is a []Word of little-endian 64-bit limbs without leading zero limbs; GMP reads it in
// place (mpz_roinit_n) and results are copied back into collected memory.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <tuple>

#include "interp/host/values.h"

namespace zerl::stdlib::big {

static_assert(sizeof(mp_limb_t) == 8, "math/big needs 64-bit limbs");
using Nat = go::Slice<mp_limb_t>;

struct Int {
  bool neg;
  Nat abs;
};

struct Rat {
  Int a, b;  // b.abs empty means a denominator of 1
};

enum Form : uint8_t { kZero, kFinite, kInf };
enum Mode : uint8_t { kNearestEven, kNearestAway, kToZero, kAwayFromZero, kToNegativeInf, kToPositiveInf };

// value = 0.mant × 2**exp, with the mantissa's top bit set in its top limb.
struct Float {
  uint32_t prec;
  uint8_t mode;
  int8_t acc;
  uint8_t form;
  bool neg;
  Nat mant;
  int32_t exp;
};

// A read-only GMP view of a nat (with a sign).
inline mpz_srcptr view(mpz_ptr tmp, const Nat& n, bool neg = false) {
  static const mp_limb_t zero = 0;
  int64_t len = n.size();
  while (len > 0 && n.data()[len - 1] == 0) len--;
  return mpz_roinit_n(tmp, len ? n.data() : &zero, neg ? -len : len);
}
inline mpz_srcptr view(mpz_ptr tmp, const Int* x) { return view(tmp, x->abs, x->neg); }

// |r| as a nat, reusing `into`'s array when it is large enough.
Nat to_nat(mpz_srcptr r, Nat into = Nat());
void store(Int* z, mpz_srcptr r);

// The float64 (or float32) nearest to m·2**e (ties to even; `sticky`: a little above it), and
// -1, 0 or +1 as its magnitude is below, equal to or above the exact one.
std::tuple<double, int> round_to_float(mpz_class m, int64_t e, bool sticky, bool f32);

void register_big_float_natives();

}  // namespace zerl::stdlib::big
