// Go's math algorithms in Go's order of operations (see gomath.h). Constants that Go folds
// exactly from untyped expressions are written out as their float64 values.
#include "stdlib/math/gomath.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace zerl::gostd::math {

namespace {
// The memcpy keeps the reinterpretation defined behaviour; reading a double through a uint64_t
// pointer would break the aliasing rules.
uint64_t bits_of(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}
double from_bits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, 8);
  return x;
}
// Go's shifts: counts of 64 or more give 0.
uint64_t shl(uint64_t v, unsigned n) { return n >= 64 ? 0 : v << n; }
// C++ leaves a shift by 64 undefined, and trig_reduce does ask for one: with bs == 0 it needs
// shr(m, 64) to give 0, so that the joined word is simply m[digit].
uint64_t shr(uint64_t v, unsigned n) { return n >= 64 ? 0 : v >> n; }
constexpr double Pi = 3.14159265358979323846264338327950288419716939937510582097494459;
}  // namespace

// math.Log as Go's amd64 assembly computes it: the fraction and exponent straight from the
// bits (subnormals are not renormalised), the reduction taken at f1 <= √2/2.
double go_log(double x) {
  // ln 2 is split in two. The high part ends in zero bits, so k * Ln2Hi is exact, and the low part
  // restores the digits it lacks.
  constexpr double Ln2Hi = 6.93147180369123816490e-01, Ln2Lo = 1.90821492927058770002e-10;
  constexpr double L1 = 6.666666666666735130e-01, L2 = 3.999999999940941908e-01,
                   L3 = 2.857142874366239149e-01, L4 = 2.222219843214978396e-01,
                   L5 = 1.818357216161805012e-01, L6 = 1.531383769920937332e-01,
                   L7 = 1.479819860511658591e-01;
  int64_t bits;
  std::memcpy(&bits, &x, 8);
  // The sign bit is masked off so that both zeros give -Inf. This has to come before the bits < 0
  // test, which would otherwise turn -0 into NaN.
  if ((bits & ~(int64_t(1) << 63)) == 0) return -INFINITY;
  if (bits < 0) {
    // Go's NaN() bits
    uint64_t nan = 0x7FF8000000000001;
    std::memcpy(&x, &nan, 8);
    return x;
  }
  // Negative values are gone by here, so an exponent field of 0x7FF means +Inf or a NaN with a
  // clear sign bit; both are returned unchanged.
  if (bits >= int64_t(0x7FF0000000000000)) return x;
  // Forcing the exponent field to 0x3FE puts the fraction in [0.5, 1). For x = 8, f1 = 0.5 and k =
  // 0x402 - 0x3FE = 4; the step below makes that f1 = 1, k = 3, so f = 0 and the result is 3 * ln
  // 2.
  uint64_t fb = (uint64_t(bits) & 0x000FFFFFFFFFFFFF) | 0x3FE0000000000000;
  double f1;
  std::memcpy(&f1, &fb, 8);
  double k = double(int((bits >> 52) & 0x7FF) - 0x3FE);
  if (f1 <= 7.07106781186547524401e-01) {
    f1 *= 2;
    k -= 1;
  }
  double f = f1 - 1;
  double s = f / (2 + f);
  double s2 = s * s;
  double s4 = s2 * s2;
  double t1 = s2 * (L1 + s4 * (L3 + s4 * (L5 + s4 * L7)));
  double t2 = s4 * (L2 + s4 * (L4 + s4 * L6));
  double R = t1 + t2;
  double hfsq = 0.5 * f * f;
  // The small terms are summed first and k * Ln2Hi is added last. Regrouping would be equal on
  // paper but would change the low bits.
  return k * Ln2Hi - ((hfsq - (s * (hfsq + R) + k * Ln2Lo)) - f);
}

// math.Exp as Go's amd64 assembly computes it: k = round(x/ln2), the remainder scaled by 1/16
// into a Taylor polynomial, squared back four times, then scaled by 2**k. Go takes fused
// multiply-adds where the processor has AVX and FMA, and so does this.
double go_exp(double x) {
  constexpr double LOG2E = 1.4426950408889634073599246810018920;
  constexpr double LN2U = 0.69314718055966295651160180568695068359375;
  constexpr double LN2L = 0.28235290563031577122588448175013436025525412068e-12;
  constexpr double Overflow = 7.09782712893384e+02;
  constexpr double C[] = {2.4801587301587301587e-5, 1.9841269841269841270e-4, 1.3888888888888888889e-3,
                          8.3333333333333333333e-3, 4.1666666666666666667e-2, 1.6666666666666666667e-1,
                          0.5, 1.0};
  // Tested once, on the first call. The two branches round differently, so the last bits of a
  // result can depend on the processor.
  static const bool fma = __builtin_cpu_supports("avx") && __builtin_cpu_supports("fma");
  if (std::isnan(x) || x == INFINITY) return x;
  if (x == -INFINITY) return 0;
  if (x > Overflow) return INFINITY;
  // CVTSD2SL: round to nearest even, the "integer indefinite" value out of range
  double kr = std::nearbyint(LOG2E * x);
  // Only very negative x can leave the int32 range here, since large positive x has returned
  // already. For x = -1e10, k becomes INT32_MIN, and the e < -52 test below returns 0. The
  // exponent is widened to int64_t before the bias is added.
  int32_t k = (kr >= -2147483648.0 && kr <= 2147483647.0) ? int32_t(kr) : INT32_MIN;
  double kd = double(k);
  double r, p;
  if (fma) {
    // Subtracting k * ln 2 in two parts leaves a remainder of at most about ln2/2 in size; after
    // the 1/16 scaling it is at most about 0.022, small enough for eight Taylor terms.
    r = std::fma(-kd, LN2U, x);
    r = std::fma(-kd, LN2L, r) * 0.0625;
    p = C[0];
    for (int i = 1; i < 8; i++) p = std::fma(p, r, C[i]);
    // The coefficients run from 1/8! to 1/1!, so r * p is e**r - 1. Working with e**r - 1 keeps
    // digits that adding 1 early would round away.
    r *= p;
    // With r standing for E - 1, r * (r + 2) is E*E - 1, so each pass squares. Three squarings
    // happen here, and the fourth is fused with the final + 1 on the next line.
    for (int i = 0; i < 3; i++) r *= r + 2.0;
    r = std::fma(r, r + 2.0, 1.0);
  } else {
    // volatile stops the compiler from fusing the product with the subtraction that follows, which
    // would round once instead of twice.
    volatile double t = LN2U * kd;  // two roundings, as MULSD then SUBSD
    r = x - t;
    t = LN2L * kd;
    r = (r - t) * 0.0625;
    p = C[0];
    for (int i = 1; i < 8; i++) {
      t = p * r;
      p = t + C[i];
    }
    r *= p;
    for (int i = 0; i < 4; i++) {
      t = r + 2.0;
      r *= t;
    }
    r += 1.0;
  }
  int64_t e = int64_t(k) + 0x3FF;
  if (e >= 0x7FF) return INFINITY;
  uint64_t bits;
  double scale;
  // For a subnormal result 2**k has no normal exponent field, so the scaling is done in two
  // factors. With k = -1030, e is -7: the first factor is 2**-8 and the second, with e = 1, is
  // 2**-1022. The first product stays normal, so precision is lost only in the last
  // multiplication.
  if (e <= 0) {
    if (e < -52) return 0;
    bits = uint64_t(e + 0x3FE) << 52;
    std::memcpy(&scale, &bits, 8);
    r *= scale;
    e = 1;
  }
  bits = uint64_t(e) << 52;
  std::memcpy(&scale, &bits, 8);
  return r * scale;
}

// Gives one fixed NaN bit pattern. Some functions return this for a NaN argument (go_cos, go_erf),
// while others hand the argument's own NaN back (go_sin, go_exp), so the two are not
// interchangeable when bits are compared.
double go_nan() {
  uint64_t bits = 0x7FF8000000000001;  // Go's NaN()
  double x;
  std::memcpy(&x, &bits, 8);
  return x;
}

// Go's Sin, Cos and Tan reduce 0 <= x < 2**29 to an octant j (x/(π/4) made even) and a
// remainder z in [-π/4, π/4], subtracting π/4 in three parts; larger arguments by trig_reduce.
namespace {
// Below this limit j stays under 2**30 (2**29 * 4/π is about 6.8e8), which fits in the zero bits
// at the end of PI4A, so y * PI4A is exact.
constexpr double kTrigLimit = 1 << 29;

// j is even. From the direct path it counts octants from zero and may exceed 7, while trig_reduce
// delivers it already modulo 8; the users mask it or test a low bit.
struct Octant {
  uint64_t j;
  double z;
};

// Needs x finite and not negative, since converting a negative double to uint64_t is undefined;
// the callers strip the sign, NaN and infinities first. For x = 3, x * 4/π is 3.82, so j = 3 is
// raised to 4 and z = 3 - π = -0.1416.
Octant octant(double x) {
  if (x >= kTrigLimit) {
    Octant o;
    trig_reduce(x, &o.j, &o.z);
    return o;
  }
  constexpr double PI4A = 7.85398125648498535156e-1, PI4B = 3.77489470793079817668e-8,
                   PI4C = 2.69515142907905952645e-15;
  constexpr double FourOverPi = 1.27323954473516268615107010698011489627567716592365;
  uint64_t j = uint64_t(x * FourOverPi);
  double y = double(j);
  // Moving an odd octant up to the next even one makes z negative but keeps it within π/4, so one
  // pair of polynomials serves everywhere.
  if (j & 1) {
    j++;
    y++;
  }
  // The subtraction order matters: the largest part cancels first, and the two smaller parts then
  // restore the bits missing from PI4A.
  return {j, ((x - y * PI4A) - y * PI4B) - y * PI4C};
}

// Meant for |z| <= π/4, with zz = z * z. Keeping z as a separate leading term preserves the
// accuracy and sign of small arguments.
double sin_poly(double z, double zz) {
  constexpr double S[] = {1.58962301576546568060e-10, -2.50507477628578072866e-8, 2.75573136213857245213e-6,
                          -1.98412698295895385996e-4, 8.33333333332211858878e-3, -1.66666666666666307295e-1};
  return z + z * zz * (((((S[0] * zz + S[1]) * zz + S[2]) * zz + S[3]) * zz + S[4]) * zz + S[5]);
}

double cos_poly(double zz) {
  constexpr double C[] = {-1.13585365213876817300e-11, 2.08757008419747316778e-9, -2.75573141792967388112e-7,
                          2.48015872888517045348e-5, -1.38888888888730564116e-3, 4.16666666666665929218e-2};
  return 1.0 - 0.5 * zz + zz * zz * (((((C[0] * zz + C[1]) * zz + C[2]) * zz + C[3]) * zz + C[4]) * zz + C[5]);
}

}  // namespace

double go_sin(double x) {
  // Returning x itself keeps the sign of -0.
  if (x == 0 || std::isnan(x)) return x;
  if (std::isinf(x)) return go_nan();
  bool neg = x < 0;
  x = std::fabs(x);
  auto [j, z] = octant(x);
  j &= 7;
  // Half a turn further on, the sine is the same with the opposite sign, so octants 4 to 7 fold
  // onto 0 to 3.
  if (j > 3) {
    neg = !neg;
    j -= 4;
  }
  double zz = z * z;
  // octant yields even j, so after folding it is 0 or 2, and 2 means a quarter turn: sin(z + π/2)
  // = cos z. For x = 3, j = 4 folds to 0 with the sign flipped, giving -sin(-0.1416) = 0.1411.
  double y = (j == 1 || j == 2) ? cos_poly(zz) : sin_poly(z, zz);
  return neg ? -y : y;
}

double go_cos(double x) {
  if (std::isnan(x) || std::isinf(x)) return go_nan();
  x = std::fabs(x);
  auto [j, z] = octant(x);
  j &= 7;
  bool neg = false;
  if (j > 3) {
    j -= 4;
    neg = !neg;
  }
  // cos(z + π/2) = -sin z, hence one more sign flip in octant 2. For x = 2, j = 2 and z = 0.4292,
  // which gives -sin(0.4292) = -0.4161.
  if (j > 1) neg = !neg;
  double zz = z * z;
  double y = (j == 1 || j == 2) ? sin_poly(z, zz) : cos_poly(zz);
  return neg ? -y : y;
}

double go_tan(double x) {
  constexpr double P[] = {-1.30936939181383777646e4, 1.15351664838587416140e6, -1.79565251976484877988e7};
  constexpr double Q[] = {1.36812963470692954678e4, -1.32089234440210967447e6, 2.50083801823357915839e7,
                          -5.38695755929454629881e7};
  if (x == 0 || std::isnan(x)) return x;
  if (std::isinf(x)) return go_nan();
  bool neg = x < 0;
  x = std::fabs(x);
  auto [j, z] = octant(x);
  double zz = z * z;
  double y = z;
  if (zz > 1e-14)
    y = z + z * (zz * (((P[0] * zz) + P[1]) * zz + P[2]) / ((((zz + Q[0]) * zz + Q[1]) * zz + Q[2]) * zz + Q[3]));
  // tan(z + π/2) = -1/tan z. The tangent repeats every half turn, so the bit of j worth 4 does not
  // matter and no masking is needed.
  if (j & 2) y = -1 / y;
  return neg ? -y : y;
}

// Log10 and Log2 as Go derives them from Log (1/Ln10 and 1/Ln2 rounded once, as Go's
// constants are).
double go_log10(double x) { return go_log(x) * 0.434294481903251827651128918916605082294397; }

// Splitting off the exponent makes powers of two exact: 8 is 0.5 * 2**4, so the result is 4 - 1 =
// 3 with no logarithm taken. For 10 it is log2(0.625) + 4 = 3.3219. frexp also normalises
// subnormals, so go_log sees a normal fraction. Zero, infinities and NaN go straight to go_log.
double go_log2(double x) {
  if (x == 0 || std::isinf(x) || std::isnan(x)) return go_log(x);
  int e = 0;
  double frac = std::frexp(x, &e);
  if (frac == 0.5) return double(e - 1);
  return go_log(frac) * 1.44269504088896340735992468100189213742664595 + double(e);
}

double go_round(double x) {
  // half away from zero
  return std::round(x);
}

namespace {
// 4/π in binary, 1216 bits, for trig_reduce.
constexpr uint64_t kFourOverPi[] = {
    0x0000000000000001, 0x45f306dc9c882a53, 0xf84eafa3ea69bb81, 0xb6c52b3278872083, 0xfca2c757bd778ac3,
    0x6e48dc74849ba5c0, 0x0c925dd413a32439, 0xfc3bd63962534e7d, 0xd1046bea5d768909, 0xd338e04d68befc82,
    0x7323ac7306a673e9, 0x3908bf177bf25076, 0x3ff12fffbc0b301f, 0xde5e2316b414da3e, 0xda6cfd9e4f96136e,
    0x9e8c7ecd3cbfd45a, 0xea4f758fd7cbe2f6, 0x7a0e73ef14a525d4, 0xd7f6bf623f1aba10, 0xac06608df8f6d757,
};
}  // namespace

// Payne-Hanek reduction for positive finite x: multiplies the mantissa by just the stretch of 4/π
// bits that can affect the octant modulo 8 and its fraction. j_out receives an even octant from 0
// to 6, and z_out a remainder within π/4 of zero.
void trig_reduce(double x, uint64_t* j_out, double* z_out) {
  constexpr double PI4 = Pi / 4;
  if (x < PI4) {
    *j_out = 0;
    *z_out = x;
    return;
  }
  uint64_t ix = bits_of(x);
  // Treats the mantissa as a 53-bit integer, so that x = ix * 2**exp. The largest double has exp =
  // 971, giving digit = 1032 / 64 = 16, so the highest index read is digit + 3 = 19, the last
  // entry of the table.
  int exp = int((ix >> 52) & 0x7FF) - 1023 - 52;
  ix = (ix & ~(uint64_t(0x7FF) << 52)) | (uint64_t(1) << 52);
  // The 192 bits of 4/π that matter for x's exponent, times x's mantissa.
  unsigned digit = unsigned(exp + 61) / 64, bs = unsigned(exp + 61) % 64;
  const uint64_t* m = kFourOverPi;
  uint64_t z0 = shl(m[digit], bs) | shr(m[digit + 1], 64 - bs);
  uint64_t z1 = shl(m[digit + 1], bs) | shr(m[digit + 2], 64 - bs);
  uint64_t z2 = shl(m[digit + 2], bs) | shr(m[digit + 3], 64 - bs);
  using u128 = unsigned __int128;
  // Of the 192-bit product only the upper part is formed, so the low half of z2 * ix is dropped.
  uint64_t z2hi = uint64_t((u128(z2) * ix) >> 64);
  u128 p1 = u128(z1) * ix;
  uint64_t z1hi = uint64_t(p1 >> 64), z1lo = uint64_t(p1);
  // This product is meant to wrap. The lost high bits are multiples of 8 octants, that is whole
  // turns, which do not change the angle.
  uint64_t z0lo = z0 * ix;
  uint64_t lo = z1lo + z2hi;
  // An unsigned sum smaller than one of its operands has wrapped, so the comparison supplies the
  // carry from lo into hi.
  uint64_t hi = z0lo + z1hi + (lo < z1lo ? 1 : 0);
  // The top three bits are the octant, 0 to 7; the binary point lies just below them.
  uint64_t j = hi >> 61;
  // The fraction: the remaining bits as a float64 in [0, 1).
  hi = hi << 3 | lo >> 61;
  // __builtin_clzll is undefined for 0, hence the explicit 64.
  unsigned lz = unsigned(hi ? __builtin_clzll(hi) : 64);
  // The position of the leading 1 sets the exponent: a fraction of binary 0.1 has lz = 0, so e =
  // 1022, which stands for 0.5. The shift by lz + 1 then drops that 1, which a double does not
  // store, and refills from lo.
  uint64_t e = uint64_t(1023 - (lz + 1));
  hi = shl(hi, lz + 1) | shr(lo, 64 - (lz + 1));
  hi >>= 64 - 52;
  hi |= e << 52;
  double z = from_bits(hi);
  // As in octant, an odd j moves up one and z becomes z - 1. With j = 7 and z = 0.25, j wraps to 0
  // and z is -0.75, still in units of π/4.
  if (j & 1) {
    j++;
    j &= 7;
    z--;
  }
  *j_out = j;
  *z_out = z * PI4;
}

namespace {
// Rational approximation of atan for small arguments. It is odd in x, so it also serves the
// slightly negative values, down to about -0.2, that satan passes for x just above 0.66.
double xatan(double x) {
  constexpr double P0 = -8.750608600031904122785e-01, P1 = -1.615753718733365076637e+01,
                   P2 = -7.500855792314704667340e+01, P3 = -1.228866684490136173410e+02,
                   P4 = -6.485021904942025371773e+01, Q0 = +2.485846490142306297962e+01,
                   Q1 = +1.650270098316988542046e+02, Q2 = +4.328810604912902668951e+02,
                   Q3 = +4.853903996359136964868e+02, Q4 = +1.945506571482613964425e+02;
  double z = x * x;
  z = z * ((((P0 * z + P1) * z + P2) * z + P3) * z + P4) / (((((z + Q0) * z + Q1) * z + Q2) * z + Q3) * z + Q4);
  return x * z + x;
}

// atan of x >= 0, reduced to [0, 0.66].
double satan(double x) {
  // Pi / 2 as a double falls short of π/2 by about this much; adding it at the end recovers
  // accuracy. The middle range is built on π/4 and so adds half.
  constexpr double Morebits = 6.123233995736765886130e-17;  // π/2 = Pi/2 + Morebits
  constexpr double Tan3pio8 = 2.41421356237309504880;
  if (x <= 0.66) return xatan(x);
  // For large x, atan x = π/2 - atan(1/x), with 1/x below 0.415. The middle range uses atan x =
  // π/4 + atan((x-1)/(x+1)), so x = 1 gives π/4 directly.
  if (x > Tan3pio8) return Pi / 2 - xatan(1 / x) + Morebits;
  return Pi / 4 + xatan((x - 1) / (x + 1)) + 0.5 * Morebits;
}
}  // namespace

// Zero is returned as is to keep its sign. NaN fails the comparisons here and in satan, and comes
// out as NaN through the arithmetic.
double go_atan(double x) {
  if (x == 0) return x;
  return x > 0 ? satan(x) : -satan(-x);
}

double go_asin(double x) {
  if (x == 0) return x;
  bool sign = x < 0;
  if (sign) x = -x;
  if (x > 1) return go_nan();
  double t = std::sqrt(1 - x * x);
  // The smaller of the two legs goes on top when x is large, so x = 1 gives satan(0) and hence π/2
  // rather than a division by t = 0. For x = 0.5, t is 0.866 and satan(0.577) is 0.5236.
  t = x > 0.7 ? Pi / 2 - satan(t / x) : satan(x / t);
  return sign ? -t : t;
}

double go_acos(double x) { return Pi / 2 - go_asin(x); }

double go_atan2(double y, double x) {
  constexpr double ThreePi4 = 2.356194490192345;  // 3π/4 rounded once
  if (std::isnan(y) || std::isnan(x)) return go_nan();
  // The sign bit of x is tested because -0 compares equal to 0 yet must give ±π, while +0 gives
  // ±0. copysign carries the sign of y through, zeros included.
  if (y == 0) return (x >= 0 && !std::signbit(x)) ? std::copysign(0.0, y) : std::copysign(Pi, y);
  if (x == 0) return std::copysign(Pi / 2, y);
  // Zeros and infinities have to be settled before y / x is formed, since an infinity over an
  // infinity would be NaN.
  if (std::isinf(x)) {
    if (x > 0) return std::isinf(y) ? std::copysign(Pi / 4, y) : std::copysign(0.0, y);
    return std::isinf(y) ? std::copysign(ThreePi4, y) : std::copysign(Pi, y);
  }
  if (std::isinf(y)) return std::copysign(Pi / 2, y);
  double q = go_atan(y / x);
  // go_atan covers only the right half plane, so for negative x the angle is shifted by π. (1, -1)
  // gives q = -π/4 and then 3π/4; (-1, -1) gives π/4 and then -3π/4.
  if (x < 0) return q <= 0 ? q + Pi : q - Pi;
  return q;
}

double go_asinh(double x) {
  constexpr double Ln2 = 6.93147180559945286227e-01, NearZero = 1.0 / (1 << 28), Large = 1 << 28;
  if (std::isnan(x) || std::isinf(x)) return x;
  bool sign = x < 0;
  if (sign) x = -x;
  double t;
  // Above 2**28 the + 1 under the root is negligible, so asinh x is ln(2x), taken as ln x + ln 2
  // so that neither x * x nor 2 * x can overflow. At the other end, below 2**-28, the function
  // equals x to working precision.
  if (x > Large) t = go_log(x) + Ln2;
  else if (x > 2) t = go_log(2 * x + 1 / (std::sqrt(x * x + 1) + x));
  else if (x < NearZero) t = x;
  else t = go_log1p(x + x * x / (1 + std::sqrt(1 + x * x)));
  return sign ? -t : t;
}

double go_acosh(double x) {
  constexpr double Ln2 = 0.6931471805599453, Large = 1 << 28;
  if (x < 1 || std::isnan(x)) return go_nan();
  if (x == 1) return 0;
  if (x >= Large) return go_log(x) + Ln2;
  if (x > 2) return go_log(2 * x - 1 / (x + std::sqrt(x * x - 1)));
  // Near 1 the work is done in t = x - 1, because x*x - 1 equals 2t + t*t and that form loses no
  // digits to cancellation. For x = 1.5 it is log1p(0.5 + 1.118) = 0.9624.
  double t = x - 1;
  return go_log1p(t + std::sqrt(2 * t + t * t));
}

double go_atanh(double x) {
  constexpr double NearZero = 1.0 / (1 << 28);
  if (x < -1 || x > 1 || std::isnan(x)) return go_nan();
  // The poles are handled first, as the formulas below divide by 1 - x.
  if (x == 1) return INFINITY;
  if (x == -1) return -INFINITY;
  bool sign = x < 0;
  if (sign) x = -x;
  double t;
  if (x < NearZero) {
    t = x;
  } else if (x < 0.5) {
    t = x + x;
    // t + t * x / (1 - x) is 2x / (1 - x) rewritten so that the leading term 2x stays exact for
    // small x. Both forms give half of log1p; at x = 0.5 that is 0.5 * ln 3 = 0.5493.
    t = 0.5 * go_log1p(t + t * x / (1 - x));
  } else {
    t = 0.5 * go_log1p((x + x) / (1 - x));
  }
  return sign ? -t : t;
}

double go_expm1(double x) {
  constexpr double Othreshold = 7.09782712893383973096e+02, Ln2X56 = 3.88162421113569373274e+01,
                   Ln2HalfX3 = 1.03972077083991796413e+00, Ln2Half = 3.46573590279972654709e-01,
                   Ln2Hi = 6.93147180369123816490e-01, Ln2Lo = 1.90821492927058770002e-10,
                   InvLn2 = 1.44269504088896338700e+00, Tiny = 1.0 / (uint64_t(1) << 54);
  constexpr double Q1 = -3.33333333333331316428e-02, Q2 = 1.58730158725481460165e-03,
                   Q3 = -7.93650757867487942473e-05, Q4 = 4.00821782732936239552e-06,
                   Q5 = -2.01099218183624371326e-07;
  if (std::isnan(x) || x == INFINITY) return x;
  if (x == -INFINITY) return -1;
  double absx = x;
  bool sign = x < 0;
  if (sign) absx = -absx;
  // From 56 * ln 2 upward, e**x for negative x is too small to alter -1, so the answer is -1
  // outright.
  if (absx >= Ln2X56) {
    if (sign) return -1;
    if (absx >= Othreshold) return INFINITY;
  }
  double c = 0;
  int64_t k = 0;
  if (absx > Ln2Half) {
    double hi, lo;
    // Below 1.5 * ln 2 the nearest multiple is ±1, so one addition or subtraction replaces the
    // multiplications.
    if (absx < Ln2HalfX3) {
      if (!sign) {
        hi = x - Ln2Hi;
        lo = Ln2Lo;
        k = 1;
      } else {
        hi = x + Ln2Hi;
        lo = -Ln2Lo;
        k = -1;
      }
    } else {
      // The conversion truncates toward zero, so adding or subtracting 0.5 first rounds to
      // nearest. For x = -3, -4.33 - 0.5 = -4.83 gives k = -4 and a remainder of about -0.227.
      k = sign ? int64_t(InvLn2 * x - 0.5) : int64_t(InvLn2 * x + 0.5);
      double t = double(k);
      hi = x - t * Ln2Hi;
      lo = t * Ln2Lo;
    }
    x = hi - lo;
    // c is the rounding error made in hi - lo. It is folded into e further down; without it the
    // reduced argument would be slightly off.
    c = (hi - x) - lo;
  } else if (absx < Tiny) {
    return x;
  }
  double hfx = 0.5 * x;
  double hxs = x * hfx;
  double r1 = 1 + hxs * (Q1 + hxs * (Q2 + hxs * (Q3 + hxs * (Q4 + hxs * Q5))));
  double t = 3 - r1 * hfx;
  double e = hxs * ((r1 - t) / (6.0 - x * t));
  // With no reduction done, c is 0 and no scaling is needed.
  if (k == 0) return x - (x * e - hxs);
  e = (x * (e - c) - c);
  e -= hxs;
  if (k == -1) return 0.5 * (x - e) - 0.5;
  if (k == 1) {
    if (x < -0.25) return -2 * (e - (x + 0.5));
    return 1 + 2 * (x - e);
  }
  if (k <= -2 || k > 56) {
    double y = 1 - (e - x);
    // Adding k to the exponent field multiplies by 2**k. A negative k works too, because the
    // unsigned addition wraps round to a subtraction.
    return from_bits(bits_of(y) + (uint64_t(k) << 52)) - 1;
  }
  if (k < 20) {
    // The -1 is taken before scaling, as 1 - 2**-k, so its digits are not lost: for k = 3 this is
    // 0.875, and scaling by 8 gives 7 = 2**3 - 1 plus the scaled x - e.
    double t2 = from_bits(0x3ff0000000000000 - (uint64_t(0x20000000000000) >> unsigned(k)));  // 1-2**-k
    double y = t2 - (e - x);
    return from_bits(bits_of(y) + (uint64_t(k) << 52));
  }
  // For k from 20 to 56, 2**-k is small, so it is combined with the small e first and the 1 is
  // added last.
  double t2 = from_bits(uint64_t(0x3ff - k) << 52);  // 2**-k
  double y = x - (e + t2);
  y++;
  return from_bits(bits_of(y) + (uint64_t(k) << 52));
}

double go_log1p(double x) {
  constexpr double Sqrt2M1 = 4.142135623730950488017e-01, Sqrt2HalfM1 = -2.928932188134524755992e-01,
                   Small = 1.0 / (1 << 29), Tiny = 1.0 / (uint64_t(1) << 54), Two53 = double(uint64_t(1) << 53),
                   Ln2Hi = 6.93147180369123816490e-01, Ln2Lo = 1.90821492927058770002e-10;
  constexpr double Lp1 = 6.666666666666735130e-01, Lp2 = 3.999999999940941908e-01,
                   Lp3 = 2.857142874366239149e-01, Lp4 = 2.222219843214978396e-01,
                   Lp5 = 1.818357216161805012e-01, Lp6 = 1.531383769920937332e-01,
                   Lp7 = 1.479819860511658591e-01;
  if (x < -1 || std::isnan(x)) return go_nan();
  if (x == -1) return -INFINITY;
  if (x == INFINITY) return INFINITY;
  double absx = std::fabs(x);
  double f = 0;
  uint64_t iu = 0;
  int64_t k = 1;
  if (absx < Sqrt2M1) {
    if (absx < Small) {
      // Below 2**-54 the square term cannot show in the result; returning x also keeps -0. Up to
      // 2**-29 two terms of the series suffice.
      if (absx < Tiny) return x;
      return x - x * x * 0.5;
    }
    // Between about -0.293 and 0.414, 1 + x needs no scaling and f is x itself, exact. Setting iu
    // to 1 merely keeps the iu == 0 shortcut below from being taken.
    if (x > Sqrt2HalfM1) {
      k = 0;
      f = x;
      iu = 1;
    }
  }
  double c = 0;
  if (k != 0) {
    double u;
    if (absx < Two53) {
      u = 1.0 + x;
      iu = bits_of(u);
      k = int64_t((iu >> 52) - 1023);
      // Forming u = 1 + x rounds. c recovers the lost part, grouped according to which of 1 and x
      // is the larger, and c / u is its effect on the logarithm.
      c = k > 0 ? 1.0 - (u - x) : x - (u - 1.0);
      c /= u;
    } else {
      u = x;
      iu = bits_of(u);
      k = int64_t((iu >> 52) - 1023);
      c = 0;
    }
    iu &= 0x000fffffffffffff;
    // Compares the mantissa with that of √2 so that u ends up roughly between √2/2 and √2. For x =
    // 3, u = 4 gives k = 2 and a zero mantissa, hence f = 0 and the result 2 * ln 2.
    if (iu < 0x0006a09e667f3bcd) {
      u = from_bits(iu | 0x3ff0000000000000);
    } else {
      k++;
      u = from_bits(iu | 0x3fe0000000000000);
      iu = (0x0010000000000000 - iu) >> 2;
    }
    f = u - 1.0;
  }
  double hfsq = 0.5 * f * f;
  double fk = double(k);
  // iu is 0 when f is exactly 0 or, after the halving branch, when u lies within three steps of
  // 2**-53 below 1. A short series is then enough.
  if (iu == 0) {
    if (f == 0) {
      if (k == 0) return 0;
      c += fk * Ln2Lo;
      return fk * Ln2Hi + c;
    }
    double R = hfsq * (1.0 - 0.66666666666666666 * f);
    if (k == 0) return f - R;
    return fk * Ln2Hi - ((R - (fk * Ln2Lo + c)) - f);
  }
  double s = f / (2.0 + f);
  double z = s * s;
  double R = z * (Lp1 + z * (Lp2 + z * (Lp3 + z * (Lp4 + z * (Lp5 + z * (Lp6 + z * Lp7))))));
  if (k == 0) return f - (hfsq - s * (hfsq + R));
  // The low part of k * ln 2 and the correction c join the small terms before the large k * Ln2Hi
  // is brought in.
  return fk * Ln2Hi - ((hfsq - (s * (hfsq + R) + (fk * Ln2Lo + c))) - f);
}

double go_exp2(double x) {
  constexpr double Ln2Hi = 6.93147180369123816490e-01, Ln2Lo = 1.90821492927058770002e-10;
  constexpr double Overflow = 1.0239999999999999e+03, Underflow = -1.0740e+03;
  constexpr double P1 = 1.66666666666666657415e-01, P2 = -2.77777777770155933842e-03,
                   P3 = 6.61375632143793436117e-05, P4 = -1.65339022054652515390e-06,
                   P5 = 4.13813679705723846039e-08;
  if (std::isnan(x) || x == INFINITY) return x;
  if (x == -INFINITY) return 0;
  if (x > Overflow) return INFINITY;
  if (x < Underflow) return 0;
  int64_t k = 0;
  // Rounds half away from zero, leaving t within 0.5 of zero. For x = 3.7, k = 4 and t = -0.3, so
  // y is about 0.8123 and y * 2**4 about 12.996.
  if (x > 0) k = int64_t(x + 0.5);
  else if (x < 0) k = int64_t(x - 0.5);
  double t = x - double(k);
  double hi = t * Ln2Hi;
  double lo = -t * Ln2Lo;
  // e**r × 2**k, r = hi - lo
  double r = hi - lo;
  double tt = r * r;
  double c = r - tt * (P1 + tt * (P2 + tt * (P3 + tt * (P4 + tt * P5))));
  double y = 1 - ((lo - (r * c) / (2 - c)) - hi);
  // ldexp copes with subnormal results, down to the Underflow bound of -1074, where adding to the
  // exponent bits would not.
  return std::ldexp(y, int(k));
}

double go_hypot(double p, double q) {
  p = std::fabs(p);
  q = std::fabs(q);
  // Infinity is tested before NaN, so an infinite side wins even when the other is NaN.
  if (std::isinf(p) || std::isinf(q)) return INFINITY;
  if (std::isnan(p) || std::isnan(q)) return go_nan();
  if (p == 0 && q == 0) return 0;
  // max * sqrt(1 + (min/max)**2), as the amd64 assembly computes it
  double mx = p > q ? p : q, mn = p > q ? q : p;
  // The ratio is at most 1, so its square cannot overflow as p * p could. The both-zero case has
  // returned already, so this is not 0 / 0. Sides 3 and 4 give 0.75, then 4 * 1.25 = 5.
  double r = mn / mx;
  return mx * std::sqrt(r * r + 1.0);
}

double go_mod(double x, double y) {
  if (y == 0 || std::isinf(x) || std::isnan(x) || std::isnan(y)) return go_nan();
  y = std::fabs(y);
  int yexp;
  double yfr = std::frexp(y, &yexp);
  double r = x < 0 ? -x : x;
  // Each pass subtracts the largest y * 2**n that does not exceed r; comparing the fractions
  // decides whether n must drop by one. For 17 mod 5, 17 - 10 = 7, then 7 - 5 = 2. An infinite y
  // skips the loop and x comes back unchanged. The result takes the sign of x.
  while (r >= y) {
    int rexp;
    double rfr = std::frexp(r, &rexp);
    if (rfr < yfr) rexp--;
    r = r - std::ldexp(y, rexp - yexp);
  }
  return x < 0 ? -r : r;
}

double go_remainder(double x, double y) {
  constexpr double Tiny = 4.45014771701440276618e-308, HalfMax = 8.988465674311579e+307;  // MaxFloat64/2
  if (std::isnan(x) || std::isnan(y) || std::isinf(x) || y == 0) return go_nan();
  if (std::isinf(y)) return x;
  bool sign = x < 0;
  if (sign) x = -x;
  if (y < 0) y = -y;
  if (x == y) return sign ? -0.0 : 0.0;
  // Reducing by 2y rather than y preserves whether the quotient is odd or even, which ties need.
  // The guard avoids overflow in y + y; above HalfMax, x is already below 2y.
  if (y <= HalfMax) x = go_mod(x, y + y);
  // Halving so small a y could lose its last bit, so x is doubled for the comparison instead.
  if (y < Tiny) {
    if (x + x > y) {
      x -= y;
      if (x + x >= y) x -= y;
    }
  } else {
    double yHalf = 0.5 * y;
    // The first test is strict and the second is not, which sends ties to the even quotient. With
    // y = 2, x = 1 stays 1 (quotient 0), while x = 3 becomes 1 and then -1 (quotient 2). For 5 and
    // 3 the steps are 5, 2, -1.
    if (x > yHalf) {
      x -= y;
      if (x >= yHalf) x -= y;
    }
  }
  return sign ? -x : x;
}

double go_modf(double x, double* frac) {
  // std::modf would give a zero fraction for an infinity; here it is NaN.
  if (std::isinf(x)) {
    *frac = go_nan();
    return x;
  }
  double ip;
  *frac = std::modf(x, &ip);
  return ip;
}

namespace {
// c[0] + z*(c[1] + z*(... + z*c[n-1])), in Go's nesting.
template <size_t N>
double poly(double z, const double (&c)[N]) {
  double h = c[N - 1];
  // Horner's rule from the top coefficient down. i is unsigned, so the test and decrement are
  // joined to let index 0 run and then stop.
  for (size_t i = N - 1; i-- > 0;) h = c[i] + z * h;
  return h;
}

// erx is a rounded value near erf(1) that the fit around x = 1 corrects; efx is 2/√π - 1, the
// slope of erf at 0 less 1, and efx8 is eight times that.
constexpr double erx = 8.45062911510467529297e-01, efx = 1.28379167095512586316e-01, efx8 = 1.02703333676410069053e+00;
// The tables pair up as numerator and denominator by range: kPP/kQQ in x*x below 0.84375, kPA/kQA
// in x - 1 up to 1.25, then kRA/kSA and kRB/kSB in 1/(x*x), split at 1/0.35.
constexpr double kPP[] = {
    1.28379167095512558561e-01, -3.25042107247001499370e-01, -2.84817495755985104766e-02,
    -5.77027029648944159157e-03, -2.37630166566501626084e-05,
};
constexpr double kQQ[] = {
    1, 3.97917223959155352819e-01, 6.50222499887672944485e-02, 5.08130628187576562776e-03,
    1.32494738004321644526e-04, -3.96022827877536812320e-06,
};
constexpr double kPA[] = {
    -2.36211856075265944077e-03, 4.14856118683748331666e-01, -3.72207876035701323847e-01,
    3.18346619901161753674e-01, -1.10894694282396677476e-01, 3.54783043256182359371e-02,
    -2.16637559486879084300e-03,
};
constexpr double kQA[] = {
    1, 1.06420880400844228286e-01, 5.40397917702171048937e-01, 7.18286544141962662868e-02,
    1.26171219808761642112e-01, 1.36370839120290507362e-02, 1.19844998467991074170e-02,
};
constexpr double kRA[] = {
    -9.86494403484714822705e-03, -6.93858572707181764372e-01, -1.05586262253232909814e+01,
    -6.23753324503260060396e+01, -1.62396669462573470355e+02, -1.84605092906711035994e+02,
    -8.12874355063065934246e+01, -9.81432934416914548592e+00,
};
constexpr double kSA[] = {
    1, 1.96512716674392571292e+01, 1.37657754143519042600e+02, 4.34565877475229228821e+02,
    6.45387271733267880336e+02, 4.29008140027567833386e+02, 1.08635005541779435134e+02,
    6.57024977031928170135e+00, -6.04244152148580987438e-02,
};
constexpr double kRB[] = {
    -9.86494292470009928597e-03, -7.99283237680523006574e-01, -1.77579549177547519889e+01,
    -1.60636384855821916062e+02, -6.37566443368389627722e+02, -1.02509513161107724954e+03,
    -4.83519191608651397019e+02,
};
constexpr double kSB[] = {
    1, 3.03380607434824582924e+01, 3.25792512996573918826e+02, 1.53672958608443695994e+03,
    3.19985821950859553908e+03, 2.55305040643316442583e+03, 4.74528541206955367215e+02,
    -2.24409524465858183362e+01,
};

// erfc(x) = exp(-x*x - 0.5625 + R/S)/x for 1.25 <= x < 28, x > 0.
double erfc_tail(double x) {
  double s = 1 / (x * x);
  double R, S;
  if (x < 2.857142857142857) {  // 1/0.35
    R = poly(s, kRA);
    S = poly(s, kSA);
  } else {
    R = poly(s, kRB);
    S = poly(s, kSB);
  }
  double z = from_bits(bits_of(x) & 0xffffffff00000000);  // x to 20 bits
  // z has its low 32 bits cleared, so z * z is exact; (z - x) * (z + x) then puts back z*z - x*x
  // in the second exponential. Squaring x directly would lose digits that exp magnifies. The
  // division by x is left to the callers.
  return go_exp(-z * z - 0.5625) * go_exp((z - x) * (z + x) + R / S);
}
}  // namespace

double go_erf(double x) {
  constexpr double VeryTiny = 2.848094538889218e-306, Small = 1.0 / (1 << 28);
  if (std::isnan(x)) return go_nan();
  if (x == INFINITY) return 1;
  if (x == -INFINITY) return -1;
  bool sign = x < 0;
  if (sign) x = -x;
  if (x < 0.84375) {
    double t;
    if (x < Small) {
      // For the tiniest x, efx * x alone could fall into the subnormals, so the sum is formed at
      // eight times its size and scaled back.
      t = x < VeryTiny ? 0.125 * (8.0 * x + efx8 * x) : x + efx * x;
    } else {
      double z = x * x;
      double y = poly(z, kPP) / poly(z, kQQ);
      t = x + x * y;
    }
    return sign ? -t : t;
  }
  if (x < 1.25) {
    double s = x - 1;
    double P = poly(s, kPA), Q = poly(s, kQA);
    return sign ? -erx - P / Q : erx + P / Q;
  }
  // From 6 upward erfc is about 2e-17 or less, too small to move 1.
  if (x >= 6) return sign ? -1 : 1;
  double r = erfc_tail(x);
  return sign ? r / x - 1 : 1 - r / x;
}

double go_erfc(double x) {
  constexpr double Tiny = 1.0 / (uint64_t(1) << 56);
  if (std::isnan(x)) return go_nan();
  if (x == INFINITY) return 0;
  if (x == -INFINITY) return 2;
  bool sign = x < 0;
  if (sign) x = -x;
  if (x < 0.84375) {
    double t;
    if (x < Tiny) {
      t = x;
    } else {
      double z = x * x;
      double y = poly(z, kPP) / poly(z, kQQ);
      // t holds erf(x). From 0.25 upward it is built around 0.5 so that 1 - t keeps more of its
      // digits.
      t = x < 0.25 ? x + x * y : 0.5 + (x * y + (x - 0.5));
    }
    return sign ? 1 + t : 1 - t;
  }
  if (x < 1.25) {
    double s = x - 1;
    double P = poly(s, kPA), Q = poly(s, kQA);
    return sign ? 1 + erx + P / Q : 1 - erx - P / Q;
  }
  if (x < 28) {
    // For arguments below -6 the missing part is too small to alter 2, so the exponentials are
    // skipped.
    if (sign && x > 6 && x >= 2.857142857142857) return 2;
    double r = erfc_tail(x);
    return sign ? 2 - r / x : r / x;
  }
  // From 28 upward erfc(x) is below the smallest double.
  return sign ? 2 : 0;
}

namespace {
// Coefficients of even and odd index feed two separate polynomials in y*y, so the order of the
// entries matters.
constexpr double kLgA[] = {
    7.72156649015328655494e-02, 3.22467033424113591611e-01, 6.73523010531292681824e-02,
    2.05808084325167332806e-02, 7.38555086081402883957e-03, 2.89051383673415629091e-03,
    1.19270763183362067845e-03, 5.10069792153511336608e-04, 2.20862790713908385557e-04,
    1.08011567247583939954e-04, 2.52144565451257326939e-05, 4.48640949618915160150e-05,
};
constexpr double kLgR[] = {
    1.0, 1.39200533467621045958e+00, 7.21935547567138069525e-01, 1.71933865632803078993e-01,
    1.86459191715652901344e-02, 7.77942496381893596434e-04, 7.32668430744625636189e-06,
};
constexpr double kLgS[] = {
    -7.72156649015328655494e-02, 2.14982415960608852501e-01, 3.25778796408930981787e-01,
    1.46350472652464452805e-01, 2.66422703033638609560e-02, 1.84028451407337715652e-03,
    3.19475326584100867617e-05,
};
// Read with a stride of three into three polynomials in y**3.
constexpr double kLgT[] = {
    4.83836122723810047042e-01, -1.47587722994593911752e-01, 6.46249402391333854778e-02,
    -3.27885410759859649565e-02, 1.79706750811820387126e-02, -1.03142241298341437450e-02,
    6.10053870246291332635e-03, -3.68452016781138256760e-03, 2.25964780900612472250e-03,
    -1.40346469989232843813e-03, 8.81081882437654011382e-04, -5.38595305356740546715e-04,
    3.15632070903625950361e-04, -3.12754168375120860518e-04, 3.35529192635519073543e-04,
};
constexpr double kLgU[] = {
    -7.72156649015328655494e-02, 6.32827064025093366517e-01, 1.45492250137234768737e+00,
    9.77717527963372745603e-01, 2.28963728064692451092e-01, 1.33810918536787660377e-02,
};
constexpr double kLgV[] = {
    1.0, 2.45597793713041134822e+00, 2.12848976379893395361e+00, 7.69285150456672783825e-01,
    1.04222645593369134254e-01, 3.21709242282423911810e-03,
};
constexpr double kLgW[] = {
    4.18938533204672725052e-01, 8.33333333333329678849e-02, -2.77777777728775536470e-03,
    7.93650558643019558500e-04, -5.95187557450339963135e-04, 8.36339918996282139126e-04,
    -1.63092934096575273989e-03,
};

// The same Horner scheme as poly, for coefficients picked out at the call. The list must not be
// empty.
double polyl(double z, std::initializer_list<double> c) {
  const double* e = c.end() - 1;
  double h = *e;
  while (e != c.begin()) h = *--e + z * h;
  return h;
}

// sin(πx) for x > 0, by the quarter period of x mod 2.
double sin_pi(double x) {
  constexpr double Two52 = double(uint64_t(1) << 52), Two53 = double(uint64_t(1) << 53);
  // The value returned is the negative of sin(πx), here and at the end: x = 0.5 gives -1.
  // go_lgamma relies on that sign.
  if (x < 0.25) return -go_sin(Pi * x);
  double z = std::floor(x);
  int64_t n;
  if (z != x) {
    x = go_mod(x, 2);
    n = int64_t(x * 4);
  } else if (x >= Two53) {
    x = 0;
    n = 0;
  } else {
    // Adding 2**52 moves the units digit into the lowest mantissa bit, so that bit tells odd from
    // even. An even integer ends up as case 0 and an odd one as case 4, and both give a zero sine.
    if (x < Two52) z = x + Two52;
    n = int64_t(1 & bits_of(z));
    x = double(n);
    n <<= 2;
  }
  // n is the quarter of a unit that x falls in. Each case shifts the argument to within π/4 of
  // zero, where little accuracy is lost.
  switch (n) {
    case 0: x = go_sin(Pi * x); break;
    case 1: case 2: x = go_cos(Pi * (0.5 - x)); break;
    case 3: case 4: x = go_sin(Pi * (1 - x)); break;
    case 5: case 6: x = -go_cos(Pi * (x - 1.5)); break;
    default: x = go_sin(Pi * (x - 2));
  }
  return -x;
}
}  // namespace

double go_lgamma(double x, int* sign) {
  constexpr double Two52 = double(uint64_t(1) << 52),
                   Two58 = double(uint64_t(1) << 58), Tiny = 1.0 / 1180591620717411303424.0,  // 2**-70
                   Tc = 1.46163214496836224576e+00, Tf = -1.21486290535849611461e-01,
                   Tt = -3.63867699703950536541e-18;
  const double *A = kLgA, *R = kLgR, *S = kLgS, *T = kLgT, *U = kLgU, *V = kLgV, *W = kLgW;
  *sign = 1;
  if (std::isnan(x) || std::isinf(x)) return x;
  if (x == 0) return INFINITY;
  bool neg = x < 0;
  if (neg) x = -x;
  if (x < Tiny) {
    if (neg) *sign = -1;
    return -go_log(x);
  }
  double nadj = 0;
  if (neg) {
    // A double this large is an integer, and gamma has poles at the negative integers. The t == 0
    // test below catches the smaller ones.
    if (x >= Two52) return INFINITY;
    double t = sin_pi(x);
    if (t == 0) return INFINITY;
    // Reflection: the log for -x is this term less the log for x, applied at the end. For -0.5, t
    // = -1 gives ln(2π) = 1.8379, less 0.5724 leaves 1.2655, and *sign becomes -1.
    nadj = go_log(Pi / std::fabs(t * x));
    if (t < 0) *sign = -1;
  }
  double lg;
  if (x == 1 || x == 2) {
    return 0;
  } else if (x < 2) {
    double y;
    int i;
    if (x <= 0.9) {
      // Uses lgamma(x) = lgamma(x + 1) - ln x, so y below is chosen as if for x + 1. i selects the
      // expansion: 0 near 2, 1 near the minimum at Tc, 2 near 1.
      lg = -go_log(x);
      if (x >= 0.7316321449683623) {  // Ymin - 1 + 0.27
        y = 1 - x;
        i = 0;
      } else if (x >= 0.19163214496836226) {  // Ymin - 1 - 0.27
        y = x - 0.46163214496836225;  // Tc - 1
        i = 1;
      } else {
        y = x;
        i = 2;
      }
    } else {
      lg = 0;
      if (x >= 1.7316321449683623) {  // Ymin + 0.27
        y = 2 - x;
        i = 0;
      } else if (x >= 1.1916321449683622) {  // Ymin - 0.27
        y = x - Tc;
        i = 1;
      } else {
        y = x - 1;
        i = 2;
      }
    }
    if (i == 0) {
      double z = y * y;
      double p1 = polyl(z, {A[0], A[2], A[4], A[6], A[8], A[10]});
      double p2 = z * polyl(z, {A[1], A[3], A[5], A[7], A[9], A[11]});
      double p = y * p1 + p2;
      lg += (p - 0.5 * y);
    } else if (i == 1) {
      double z = y * y;
      double w = z * y;
      double p1 = polyl(w, {T[0], T[3], T[6], T[9], T[12]});
      double p2 = polyl(w, {T[1], T[4], T[7], T[10], T[13]});
      double p3 = polyl(w, {T[2], T[5], T[8], T[11], T[14]});
      double p = z * p1 - (Tt - w * (p2 + y * p3));
      lg += (Tf + p);
    } else {
      double p1 = y * polyl(y, {U[0], U[1], U[2], U[3], U[4], U[5]});
      double p2 = polyl(y, {1, V[1], V[2], V[3], V[4], V[5]});
      lg += (-0.5 * y + p1 / p2);
    }
  } else if (x < 8) {
    // i is 2 to 7 and y the fraction; p / q approximates lgamma(2 + y), and the switch makes up
    // the difference.
    int i = int(x);
    double y = x - double(i);
    double p = y * polyl(y, {S[0], S[1], S[2], S[3], S[4], S[5], S[6]});
    double q = polyl(y, {1, R[1], R[2], R[3], R[4], R[5], R[6]});
    lg = 0.5 * y + p / q;
    double z = 1.0;  // lgamma(1+s) = log(s) + lgamma(s)
    switch (i) {
      // The cases fall through to multiply the factors between 2 + y and x, so one logarithm
      // suffices. For 5.5, z = 4.5 * 3.5 * 2.5 = 39.375 and lg = 0.2847 + 3.6731 = 3.9578. For i =
      // 2 no factor is needed.
      case 7: z *= (y + 6); [[fallthrough]];
      case 6: z *= (y + 5); [[fallthrough]];
      case 5: z *= (y + 4); [[fallthrough]];
      case 4: z *= (y + 3); [[fallthrough]];
      case 3:
        z *= (y + 2);
        lg += go_log(z);
    }
  } else if (x < Two58) {
    double t = go_log(x);
    double z = 1 / x;
    double y = z * z;
    // Stirling's series in 1/x. W[0] is ln(2π)/2 - 0.5, the constant that fits the (x - 0.5) * (t
    // - 1) grouping.
    double w = W[0] + z * polyl(y, {W[1], W[2], W[3], W[4], W[5], W[6]});
    lg = (x - 0.5) * (t - 1) + w;
  } else {
    // From 2**58 upward the remaining Stirling terms are lost in rounding.
    lg = x * (go_log(x) - 1);
  }
  if (neg) lg = nadj - lg;
  return lg;
}

}  // namespace zerl::gostd::math
