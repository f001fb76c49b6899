// math natives: Go's own algorithms (gomath.h) where the C library's results differ, <cmath>
// where they agree.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "interp/vm/native.h"
#include "stdlib/math/gomath.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

// The lambda captures nothing, so expr may use only x and globals. p points at the packed
// arguments and r at the result slot.
#define F1(name, expr)                                                      \
  stdlib::native("math", name, [](const void* p, void* r) {           \
    double x = *static_cast<const double*>(p);                              \
    *static_cast<double*>(r) = (expr);                                      \
  })
// Reads two adjacent doubles: the script's first argument becomes x and its second y, whatever the
// Go function calls them.
#define F2(name, expr)                                                      \
  stdlib::native("math", name, [](const void* p, void* r) {           \
    double x = static_cast<const double*>(p)[0], y = static_cast<const double*>(p)[1]; \
    *static_cast<double*>(r) = (expr);                                      \
  })

using namespace zerl::gostd::math;

void register_math_natives() {
  F1("Sqrt", std::sqrt(x));
  F1("Exp", go_exp(x));
  F1("Exp2", go_exp2(x));
  F1("Expm1", go_expm1(x));
  F1("Log", go_log(x));
  F1("Log2", go_log2(x));
  F1("Log10", go_log10(x));
  F1("Log1p", go_log1p(x));
  F1("Floor", std::floor(x));
  F1("Ceil", std::ceil(x));
  F1("Trunc", std::trunc(x));
  F1("Round", go_round(x));
  // nearbyint follows the current rounding mode, so this holds only while the mode is the default
  // round-to-nearest: 2.5 gives 2 and 3.5 gives 4.
  F1("RoundToEven", std::nearbyint(x));
  F1("Abs", std::fabs(x));
  F1("Sin", go_sin(x));
  F1("Cos", go_cos(x));
  F1("Tan", go_tan(x));
  F1("Asin", go_asin(x));
  F1("Acos", go_acos(x));
  F1("Atan", go_atan(x));
  // Go's Atan2 takes y first, so the macro's x carries the ordinate, and passing x, y unchanged
  // matches go_atan2(y, x).
  F2("Atan2", go_atan2(x, y));
  F2("Hypot", go_hypot(x, y));
  F2("Mod", go_mod(x, y));
  F2("Remainder", go_remainder(x, y));
  F2("Copysign", std::copysign(x, y));
  F2("Nextafter", std::nextafter(x, y));
  F1("Acosh", go_acosh(x));
  F1("Asinh", go_asinh(x));
  F1("Atanh", go_atanh(x));
  F1("Erfc", go_erfc(x));
  F1("J0", go_j0(x));
  F1("J1", go_j1(x));
  F1("Y0", go_y0(x));
  F1("Y1", go_y1(x));
  F1("Logb", std::logb(x));
  stdlib::native("math", "FMA", [](const void* p, void* r) {
    auto* a = static_cast<const double*>(p);
    *static_cast<double*>(r) = std::fma(a[0], a[1], a[2]);
  });
  // Mirrors the argument layout of jn and yn: an integer order in the first eight bytes, then the
  // double. F2 can't serve here because it would read the integer's bits as a double.
  struct IntF {
    int64_t n;
    double x;
  };
  stdlib::native("math", "jn", [](const void* p, void* r) {
    auto* a = static_cast<const IntF*>(p);
    *static_cast<double*>(r) = go_jn(a->n, a->x);
  });
  stdlib::native("math", "yn", [](const void* p, void* r) {
    auto* a = static_cast<const IntF*>(p);
    *static_cast<double*>(r) = go_yn(a->n, a->x);
  });
  stdlib::native("math", "Lgamma", [](const void* p, void* r) {
    // Two results in adjacent eight-byte slots. The sign is widened from int so that the whole
    // second slot is written.
    struct Res {
      double v;
      int64_t sign;
    };
    int sign = 1;
    double v = go_lgamma(*static_cast<const double*>(p), &sign);
    *static_cast<Res*>(r) = Res{v, sign};
  });
  // The float overload steps by one float32 place; a double step would be lost when rounded back
  // to float.
  stdlib::native("math", "Nextafter32", [](const void* p, void* r) {
    auto* a = static_cast<const float*>(p);
    *static_cast<float*>(r) = std::nextafter(a[0], a[1]);
  });
  F1("Erf", go_erf(x));
  // These four copy bits and convert nothing, so NaN payloads and the sign of zero survive.
  stdlib::native("math", "Float64bits", [](const void* p, void* r) { std::memcpy(r, p, 8); });
  stdlib::native("math", "Float64frombits", [](const void* p, void* r) { std::memcpy(r, p, 8); });
  stdlib::native("math", "Float32bits", [](const void* p, void* r) { std::memcpy(r, p, 4); });
  stdlib::native("math", "Float32frombits", [](const void* p, void* r) { std::memcpy(r, p, 4); });
  stdlib::native("math", "Frexp", [](const void* p, void* r) {
    int e = 0;
    double f = *static_cast<const double*>(p);
    double fr = std::frexp(f, &e);
    static_cast<double*>(r)[0] = fr;
    // std::frexp leaves the exponent unspecified for infinities and NaN, so 0 is stored for them.
    // An ordinary 8 gives 0.5 and 4.
    static_cast<int64_t*>(r)[1] = (std::isinf(f) || std::isnan(f) || f == 0) ? 0 : e;
  });
  stdlib::native("math", "Ldexp", [](const void* p, void* r) {
    double f = static_cast<const double*>(p)[0];
    // Clamped before narrowing to int, since 1<<32 would otherwise wrap to 0 and return f
    // unchanged. A shift of 100000 already takes any finite nonzero double to infinity or zero, so
    // the clamp changes no result.
    int64_t e = static_cast<const int64_t*>(p)[1];
    *static_cast<double*>(r) = std::ldexp(f, int(std::max<int64_t>(-100000, std::min<int64_t>(100000, e))));
  });
  stdlib::native("math", "Modf", [](const void* p, void* r) {
    double fr;
    double ip = go_modf(*static_cast<const double*>(p), &fr);
    static_cast<double*>(r)[0] = ip;
    static_cast<double*>(r)[1] = fr;
  });
}

}  // namespace zerl::stdlib
