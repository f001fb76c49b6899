// Go's math functions as Go 1.19 computes them on amd64, bit for bit, where the C library's
// results differ in the last place: Go's own algorithms in Go's order of operations, and what
// Go's amd64 assembly computes for Exp, Log and Hypot.
#pragma once

#include <cstdint>

namespace zerl::gostd::math {

double go_nan();  // Go's NaN() bits
double go_exp(double x);
double go_exp2(double x);
double go_expm1(double x);
double go_log(double x);
double go_log2(double x);
double go_log10(double x);
double go_log1p(double x);
double go_round(double x);
double go_sin(double x);
double go_cos(double x);
double go_tan(double x);
double go_asin(double x);
double go_acos(double x);
double go_atan(double x);
double go_atan2(double y, double x);
double go_asinh(double x);
double go_acosh(double x);
double go_atanh(double x);
double go_hypot(double p, double q);
double go_mod(double x, double y);
double go_remainder(double x, double y);
double go_erf(double x);
double go_erfc(double x);
double go_lgamma(double x, int* sign);
double go_j0(double x);
double go_j1(double x);
double go_y0(double x);
double go_y1(double x);
double go_jn(int64_t n, double x);
double go_yn(int64_t n, double x);
// Modf: for ±Inf the fraction is NaN, as Go's subtraction gives.
double go_modf(double x, double* frac);

// The reduction of x >= 2**29 to an octant j in [0, 7] and a remainder z, with 4/π to 1216
// bits (Payne and Hanek's method, as Go does it).
void trig_reduce(double x, uint64_t* j, double* z);

}  // namespace zerl::gostd::math
