// math natives over <cmath>.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

#define F1(name, expr)                                                      \
  stdlib::native("math", name, [](const void* p, void* r) {           \
    double x = *static_cast<const double*>(p);                              \
    *static_cast<double*>(r) = (expr);                                      \
  })
#define F2(name, expr)                                                      \
  stdlib::native("math", name, [](const void* p, void* r) {           \
    double x = static_cast<const double*>(p)[0], y = static_cast<const double*>(p)[1]; \
    *static_cast<double*>(r) = (expr);                                      \
  })

namespace {
// math.Log as Go's amd64 assembly computes it: the fraction and exponent straight from the
// bits (subnormals are not renormalised), the reduction taken at f1 <= √2/2.
double go_log(double x) {
  constexpr double Ln2Hi = 6.93147180369123816490e-01, Ln2Lo = 1.90821492927058770002e-10;
  constexpr double L1 = 6.666666666666735130e-01, L2 = 3.999999999940941908e-01,
                   L3 = 2.857142874366239149e-01, L4 = 2.222219843214978396e-01,
                   L5 = 1.818357216161805012e-01, L6 = 1.531383769920937332e-01,
                   L7 = 1.479819860511658591e-01;
  int64_t bits;
  std::memcpy(&bits, &x, 8);
  if ((bits & ~(int64_t(1) << 63)) == 0) return -INFINITY;
  if (bits < 0) {
    // Go's NaN() bits
    uint64_t nan = 0x7FF8000000000001;
    std::memcpy(&x, &nan, 8);
    return x;
  }
  if (bits >= int64_t(0x7FF0000000000000)) return x;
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
  static const bool fma = __builtin_cpu_supports("avx") && __builtin_cpu_supports("fma");
  if (std::isnan(x) || x == INFINITY) return x;
  if (x == -INFINITY) return 0;
  if (x > Overflow) return INFINITY;
  // CVTSD2SL: round to nearest even, the "integer indefinite" value out of range
  double kr = std::nearbyint(LOG2E * x);
  int32_t k = (kr >= -2147483648.0 && kr <= 2147483647.0) ? int32_t(kr) : INT32_MIN;
  double kd = double(k);
  double r, p;
  if (fma) {
    r = std::fma(-kd, LN2U, x);
    r = std::fma(-kd, LN2L, r) * 0.0625;
    p = C[0];
    for (int i = 1; i < 8; i++) p = std::fma(p, r, C[i]);
    r *= p;
    for (int i = 0; i < 3; i++) r *= r + 2.0;
    r = std::fma(r, r + 2.0, 1.0);
  } else {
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

double go_nan() {
  uint64_t bits = 0x7FF8000000000001;  // Go's NaN()
  double x;
  std::memcpy(&x, &bits, 8);
  return x;
}

// Go's Sin, Cos and Tan reduce 0 <= x < 2**29 to an octant j (x/(π/4) made even) and a
// remainder z in [-π/4, π/4], subtracting π/4 in three parts. Larger arguments take the C
// library's reduction here.
constexpr double kTrigLimit = 1 << 29;

struct Octant {
  uint64_t j;
  double z;
};

Octant octant(double x) {
  constexpr double PI4A = 7.85398125648498535156e-1, PI4B = 3.77489470793079817668e-8,
                   PI4C = 2.69515142907905952645e-15;
  constexpr double FourOverPi = 1.27323954473516268615107010698011489627567716592365;
  uint64_t j = uint64_t(x * FourOverPi);
  double y = double(j);
  if (j & 1) {
    j++;
    y++;
  }
  return {j, ((x - y * PI4A) - y * PI4B) - y * PI4C};
}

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

double go_sin(double x) {
  if (x == 0 || std::isnan(x)) return x;
  if (std::isinf(x)) return go_nan();
  bool neg = x < 0;
  x = std::fabs(x);
  if (x >= kTrigLimit) return neg ? -std::sin(x) : std::sin(x);
  auto [j, z] = octant(x);
  j &= 7;
  if (j > 3) {
    neg = !neg;
    j -= 4;
  }
  double zz = z * z;
  double y = (j == 1 || j == 2) ? cos_poly(zz) : sin_poly(z, zz);
  return neg ? -y : y;
}

double go_cos(double x) {
  if (std::isnan(x) || std::isinf(x)) return go_nan();
  x = std::fabs(x);
  if (x >= kTrigLimit) return std::cos(x);
  auto [j, z] = octant(x);
  j &= 7;
  bool neg = false;
  if (j > 3) {
    j -= 4;
    neg = !neg;
  }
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
  if (x >= kTrigLimit) return neg ? -std::tan(x) : std::tan(x);
  auto [j, z] = octant(x);
  double zz = z * z;
  double y = z;
  if (zz > 1e-14)
    y = z + z * (zz * (((P[0] * zz) + P[1]) * zz + P[2]) / ((((zz + Q[0]) * zz + Q[1]) * zz + Q[2]) * zz + Q[3]));
  if (j & 2) y = -1 / y;
  return neg ? -y : y;
}

// Log10 and Log2 as Go derives them from Log (1/Ln10 and 1/Ln2 rounded once, as Go's
// constants are).
double go_log10(double x) { return go_log(x) * 0.434294481903251827651128918916605082294397; }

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
}  // namespace

void register_math_natives() {
  F1("Sqrt", std::sqrt(x));
  F1("Exp", go_exp(x));
  F1("Exp2", std::exp2(x));
  F1("Expm1", std::expm1(x));
  F1("Log", go_log(x));
  F1("Log2", go_log2(x));
  F1("Log10", go_log10(x));
  F1("Log1p", std::log1p(x));
  F1("Floor", std::floor(x));
  F1("Ceil", std::ceil(x));
  F1("Trunc", std::trunc(x));
  F1("Round", go_round(x));
  F1("RoundToEven", std::nearbyint(x));
  F1("Abs", std::fabs(x));
  F1("Sin", go_sin(x));
  F1("Cos", go_cos(x));
  F1("Tan", go_tan(x));
  F1("Asin", std::asin(x));
  F1("Acos", std::acos(x));
  F1("Atan", std::atan(x));
  F2("Atan2", std::atan2(x, y));
  F2("Hypot", std::hypot(x, y));
  F2("Mod", std::fmod(x, y));
  F2("Remainder", std::remainder(x, y));
  F2("Copysign", std::copysign(x, y));
  F2("Nextafter", std::nextafter(x, y));
  F1("Gamma", std::tgamma(x));
  F1("Acosh", std::acosh(x));
  F1("Asinh", std::asinh(x));
  F1("Atanh", std::atanh(x));
  F1("Erfc", std::erfc(x));
  F1("J0", ::j0(x));
  F1("J1", ::j1(x));
  F1("Y0", x < 0 ? NAN : ::y0(x));
  F1("Y1", x < 0 ? NAN : ::y1(x));
  F1("Logb", std::logb(x));
  stdlib::native("math", "FMA", [](const void* p, void* r) {
    auto* a = static_cast<const double*>(p);
    *static_cast<double*>(r) = std::fma(a[0], a[1], a[2]);
  });
  struct IntF {
    int64_t n;
    double x;
  };
  stdlib::native("math", "jn", [](const void* p, void* r) {
    auto* a = static_cast<const IntF*>(p);
    *static_cast<double*>(r) = ::jn(int(a->n), a->x);
  });
  stdlib::native("math", "yn", [](const void* p, void* r) {
    auto* a = static_cast<const IntF*>(p);
    *static_cast<double*>(r) = ::yn(int(a->n), a->x);
  });
  stdlib::native("math", "Lgamma", [](const void* p, void* r) {
    struct Res {
      double v;
      int64_t sign;
    };
    int sign = 1;
    double v = ::lgamma_r(*static_cast<const double*>(p), &sign);
    *static_cast<Res*>(r) = Res{v, sign};
  });
  stdlib::native("math", "Nextafter32", [](const void* p, void* r) {
    auto* a = static_cast<const float*>(p);
    *static_cast<float*>(r) = std::nextafter(a[0], a[1]);
  });
  F1("Erf", std::erf(x));
  stdlib::native("math", "Float64bits", [](const void* p, void* r) { std::memcpy(r, p, 8); });
  stdlib::native("math", "Float64frombits", [](const void* p, void* r) { std::memcpy(r, p, 8); });
  stdlib::native("math", "Float32bits", [](const void* p, void* r) { std::memcpy(r, p, 4); });
  stdlib::native("math", "Float32frombits", [](const void* p, void* r) { std::memcpy(r, p, 4); });
  stdlib::native("math", "Frexp", [](const void* p, void* r) {
    int e = 0;
    double f = *static_cast<const double*>(p);
    double fr = std::frexp(f, &e);
    static_cast<double*>(r)[0] = fr;
    static_cast<int64_t*>(r)[1] = (std::isinf(f) || std::isnan(f) || f == 0) ? 0 : e;
  });
  stdlib::native("math", "Ldexp", [](const void* p, void* r) {
    double f = static_cast<const double*>(p)[0];
    int64_t e = static_cast<const int64_t*>(p)[1];
    *static_cast<double*>(r) = std::ldexp(f, int(std::max<int64_t>(-100000, std::min<int64_t>(100000, e))));
  });
  stdlib::native("math", "Modf", [](const void* p, void* r) {
    double ip;
    double f = *static_cast<const double*>(p);
    double fr = std::modf(f, &ip);
    static_cast<double*>(r)[0] = ip;
    static_cast<double*>(r)[1] = fr;
  });
}

}  // namespace zerl::stdlib
