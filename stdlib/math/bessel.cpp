// Bessel functions of the first and second kinds as Go computes them: rational approximations
// below 2, the asymptotic form with Go's P and Q tables above, and recurrences for order n.
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "stdlib/math/gomath.h"

namespace zerl::gostd::math {

namespace {
// Above this, the order 0 and 1 functions drop the P and Q corrections: P is 1 and Q is 0 to
// double precision.
constexpr double Two129 = 680564733841876926926749214863536422912.0;  // 2**129
// From here on go_jn and go_yn use the leading asymptotic term alone instead of a recurrence.
constexpr double Two302 = 8.148143905337944e+90;                      // 2**302
constexpr double InvSqrtPi = 0.5641895835477563;                      // 1/SqrtPi
constexpr double TwoOverPi = 0.6366197723675814;                      // 2/Pi
// Largest range in which x + x stays finite; the pair functions test against it before taking
// cos(2x).
constexpr double HalfMax = 8.988465674311579e+307;                    // MaxFloat64/2

// Evaluates a polynomial whose coefficients are listed from the constant term up; the list must
// not be empty. For {1, 2, 3} at z = 2, h goes 3, then 2 + 2*3 = 8, then 1 + 2*8 = 17.
double horner(double z, std::initializer_list<double> c) {
  const double* e = c.end() - 1;
  double h = *e;
  while (e != c.begin()) h = *--e + z * h;
  return h;
}
// p[0] + z*(p[1] + ... + z*p[5]) over a table
double horner6(double z, const double* p) { return horner(z, {p[0], p[1], p[2], p[3], p[4], p[5]}); }

// In the tables below, R holds a numerator and S a denominator whose leading 1 is left out and
// supplied at the call. The final digit names the interval: 8 for x >= 8, 5 from 4.5454, 3 from
// 2.8571 and 2 from 2. A table is valid only on its own interval, so R and S must be switched
// together.
constexpr double p0R8[6] = {
    0.00000000000000000000e+00, -7.03124999999900357484e-02, -8.08167041275349795626e+00,
    -2.57063105679704847262e+02, -2.48521641009428822144e+03, -5.25304380490729545272e+03,
};
constexpr double p0S8[5] = {
    1.16534364619668181717e+02, 3.83374475364121826715e+03, 4.05978572648472545552e+04,
    1.16752972564375915681e+05, 4.76277284146730962675e+04,
};
constexpr double p0R5[6] = {
    -1.14125464691894502584e-11, -7.03124940873599280078e-02, -4.15961064470587782438e+00,
    -6.76747652265167261021e+01, -3.31231299649172967747e+02, -3.46433388365604912451e+02,
};
constexpr double p0S5[5] = {
    6.07539382692300335975e+01, 1.05125230595704579173e+03, 5.97897094333855784498e+03,
    9.62544514357774460223e+03, 2.40605815922939109441e+03,
};
constexpr double p0R3[6] = {
    -2.54704601771951915620e-09, -7.03119616381481654654e-02, -2.40903221549529611423e+00,
    -2.19659774734883086467e+01, -5.80791704701737572236e+01, -3.14479470594888503854e+01,
};
constexpr double p0S3[5] = {
    3.58560338055209726349e+01, 3.61513983050303863820e+02, 1.19360783792111533330e+03,
    1.12799679856907414432e+03, 1.73580930813335754692e+02,
};
constexpr double p0R2[6] = {
    -8.87534333032526411254e-08, -7.03030995483624743247e-02, -1.45073846780952986357e+00,
    -7.63569613823527770791e+00, -1.11931668860356747786e+01, -3.23364579351335335033e+00,
};
constexpr double p0S2[5] = {
    2.22202997532088808441e+01, 1.36206794218215208048e+02, 2.70470278658083486789e+02,
    1.53875394208320329881e+02, 1.46576176948256193810e+01,
};
constexpr double q0R8[6] = {
    0.00000000000000000000e+00, 7.32421874999935051953e-02, 1.17682064682252693899e+01,
    5.57673380256401856059e+02, 8.85919720756468632317e+03, 3.70146267776887834771e+04,
};
// The Q denominators have six stored coefficients where the P ones have five, so the two kinds
// cannot be swapped.
constexpr double q0S8[6] = {
    1.63776026895689824414e+02, 8.09834494656449805916e+03, 1.42538291419120476348e+05,
    8.03309257119514397345e+05, 8.40501579819060512818e+05, -3.43899293537866615225e+05,
};
constexpr double q0R5[6] = {
    1.84085963594515531381e-11, 7.32421766612684765896e-02, 5.83563508962056953777e+00,
    1.35111577286449829671e+02, 1.02724376596164097464e+03, 1.98997785864605384631e+03,
};
constexpr double q0S5[6] = {
    8.27766102236537761883e+01, 2.07781416421392987104e+03, 1.88472887785718085070e+04,
    5.67511122894947329769e+04, 3.59767538425114471465e+04, -5.35434275601944773371e+03,
};
constexpr double q0R3[6] = {
    4.37741014089738620906e-09, 7.32411180042911447163e-02, 3.34423137516170720929e+00,
    4.26218440745412650017e+01, 1.70808091340565596283e+02, 1.66733948696651168575e+02,
};
constexpr double q0S3[6] = {
    4.87588729724587182091e+01, 7.09689221056606015736e+02, 3.70414822620111362994e+03,
    6.46042516752568917582e+03, 2.51633368920368957333e+03, -1.49247451836156386662e+02,
};
constexpr double q0R2[6] = {
    1.50444444886983272379e-07, 7.32234265963079278272e-02, 1.99819174093815998816e+00,
    1.44956029347885735348e+01, 3.16662317504781540833e+01, 1.62527075710929267416e+01,
};
constexpr double q0S2[6] = {
    3.03655848355219184498e+01, 2.69348118608049844624e+02, 8.44783757595320139444e+02,
    8.82935845112488550512e+02, 2.12666388511798828631e+02, -5.31095493882666946917e+00,
};
constexpr double p1R8[6] = {
    0.00000000000000000000e+00, 1.17187499999988647970e-01, 1.32394806593073575129e+01,
    4.12051854307378562225e+02, 3.87474538913960532227e+03, 7.91447954031891731574e+03,
};
constexpr double p1S8[5] = {
    1.14207370375678408436e+02, 3.65093083420853463394e+03, 3.69562060269033463555e+04,
    9.76027935934950801311e+04, 3.08042720627888811578e+04,
};
constexpr double p1R5[6] = {
    1.31990519556243522749e-11, 1.17187493190614097638e-01, 6.80275127868432871736e+00,
    1.08308182990189109773e+02, 5.17636139533199752805e+02, 5.28715201363337541807e+02,
};
constexpr double p1S5[5] = {
    5.92805987221131331921e+01, 9.91401418733614377743e+02, 5.35326695291487976647e+03,
    7.84469031749551231769e+03, 1.50404688810361062679e+03,
};
constexpr double p1R3[6] = {
    3.02503916137373618024e-09, 1.17186865567253592491e-01, 3.93297750033315640650e+00,
    3.51194035591636932736e+01, 9.10550110750781271918e+01, 4.85590685197364919645e+01,
};
constexpr double p1S3[5] = {
    3.47913095001251519989e+01, 3.36762458747825746741e+02, 1.04687139975775130551e+03,
    8.90811346398256432622e+02, 1.03787932439639277504e+02,
};
constexpr double p1R2[6] = {
    1.07710830106873743082e-07, 1.17176219462683348094e-01, 2.36851496667608785174e+00,
    1.22426109148261232917e+01, 1.76939711271687727390e+01, 5.07352312588818499250e+00,
};
constexpr double p1S2[5] = {
    2.14364859363821409488e+01, 1.25290227168402751090e+02, 2.32276469057162813669e+02,
    1.17679373287147100768e+02, 8.36463893371618283368e+00,
};
constexpr double q1R8[6] = {
    0.00000000000000000000e+00, -1.02539062499992714161e-01, -1.62717534544589987888e+01,
    -7.59601722513950107896e+02, -1.18498066702429587167e+04, -4.84385124285750353010e+04,
};
constexpr double q1S8[6] = {
    1.61395369700722909556e+02, 7.82538599923348465381e+03, 1.33875336287249578163e+05,
    7.19657723683240939863e+05, 6.66601232617776375264e+05, -2.94490264303834643215e+05,
};
constexpr double q1R5[6] = {
    -2.08979931141764104297e-11, -1.02539050241375426231e-01, -8.05644828123936029840e+00,
    -1.83669607474888380239e+02, -1.37319376065508163265e+03, -2.61244440453215656817e+03,
};
constexpr double q1S5[6] = {
    8.12765501384335777857e+01, 1.99179873460485964642e+03, 1.74684851924908907677e+04,
    4.98514270910352279316e+04, 2.79480751638918118260e+04, -4.71918354795128470869e+03,
};
constexpr double q1R3[6] = {
    -5.07831226461766561369e-09, -1.02537829820837089745e-01, -4.61011581139473403113e+00,
    -5.78472216562783643212e+01, -2.28244540737631695038e+02, -2.19210128478909325622e+02,
};
constexpr double q1S3[6] = {
    4.76651550323729509273e+01, 6.73865112676699709482e+02, 3.38015286679526343505e+03,
    5.54772909720722782367e+03, 1.90311919338810798763e+03, -1.35201191444307340817e+02,
};
constexpr double q1R2[6] = {
    -1.78381727510958865572e-07, -1.02517042607985553460e-01, -2.75220568278187460720e+00,
    -1.96636162643703720221e+01, -4.23253133372830490089e+01, -2.13719211703704061733e+01,
};
constexpr double q1S2[6] = {
    2.95333629060523854548e+01, 2.52981549982190529136e+02, 7.57502834868645436472e+02,
    7.39393205320467245656e+02, 1.55949003336666123687e+02, -4.95949898822628210127e+00,
};

// The asymptotic forms' P and Q for orders 0 and 1, on x >= 2.
double pzero(double x) {
  // Starts with the lowest interval and moves up by x; x = 5 picks the R5 and S5 pair. The
  // interval bounds must match those the tables were fitted for.
  const double *p = p0R2, *q = p0S2;
  if (x >= 8) p = p0R8, q = p0S8;
  else if (x >= 4.5454) p = p0R5, q = p0S5;
  else if (x >= 2.8571) p = p0R3, q = p0S3;
  // The fits are in 1/x², so z is at most 0.25 here and shrinks as x grows.
  double z = 1 / (x * x);
  double r = horner6(z, p);
  double s = horner(z, {1, q[0], q[1], q[2], q[3], q[4]});
  // P tends to 1 for large x; the rational part is only a small correction to it.
  return 1 + r / s;
}

double qzero(double x) {
  const double *p = q0R2, *q = q0S2;
  if (x >= 8) p = q0R8, q = q0S8;
  else if (x >= 4.5454) p = q0R5, q = q0S5;
  else if (x >= 2.8571) p = q0R3, q = q0S3;
  double z = 1 / (x * x);
  double r = horner6(z, p);
  double s = horner(z, {1, q[0], q[1], q[2], q[3], q[4], q[5]});
  // Q tends to -1/(8x), hence the constant -0.125 and the division by x outside the fit.
  return (-0.125 + r / s) / x;
}

double pone(double x) {
  // Same scheme as pzero, with the order 1 tables.
  const double *p = p1R2, *q = p1S2;
  if (x >= 8) p = p1R8, q = p1S8;
  else if (x >= 4.5454) p = p1R5, q = p1S5;
  else if (x >= 2.8571) p = p1R3, q = p1S3;
  double z = 1 / (x * x);
  double r = horner6(z, p);
  double s = horner(z, {1.0, q[0], q[1], q[2], q[3], q[4]});
  return 1 + r / s;
}

double qone(double x) {
  // Same scheme as qzero; the order 1 limit is 3/(8x), which gives the 0.375 in the return.
  const double *p = q1R2, *q = q1S2;
  if (x >= 8) p = q1R8, q = q1S8;
  else if (x >= 4.5454) p = q1R5, q = q1S5;
  else if (x >= 2.8571) p = q1R3, q = q1S3;
  double z = 1 / (x * x);
  double r = horner6(z, p);
  double s = horner(z, {1, q[0], q[1], q[2], q[3], q[4], q[5]});
  return (0.375 + r / s) / x;
}

// sin(x) ± cos(x) for x >= 2, one of them through cos(2x) to avoid cancellation.
struct SinCosPair {
  double ss, cc;
};
SinCosPair order0_pair(double x) {
  double s = go_sin(x), c = go_cos(x);
  // These are the sine and cosine of x - π/4, each scaled by √2. The callers make up for that
  // factor by using 1/√π in place of √(2/π).
  double ss = s - c, cc = s + c;
  // For larger x the doubling would overflow to infinity, whose cosine is NaN, so the direct sums
  // are kept.
  if (x < HalfMax) {
    // Uses (s - c)(s + c) = -cos(2x). When s and c have opposite signs s + c cancels, so it is
    // found by dividing by the large s - c; otherwise the roles swap. At x = 2, s = 0.909 and c =
    // -0.416, so ss = 1.325 and cc = 0.654 / 1.325 = 0.493.
    double z = -go_cos(x + x);
    if (s * c < 0) cc = z / ss;
    else ss = z / cc;
  }
  return {ss, cc};
}
SinCosPair order1_pair(double x) {
  double s = go_sin(x), c = go_cos(x);
  // Order 1 shifts the phase by a further quarter turn. The product (-s - c)(s - c) is then
  // +cos(2x), and equal signs of s and c are what make s - c cancel.
  double ss = -s - c, cc = s - c;
  if (x < HalfMax) {
    double z = go_cos(x + x);
    if (s * c > 0) cc = z / ss;
    else ss = z / cc;
  }
  return {ss, cc};
}
}  // namespace

double go_j0(double x) {
  constexpr double TwoM27 = 1.0 / (1 << 27), TwoM13 = 1.0 / (1 << 13);
  constexpr double R02 = 1.56249999999999947958e-02, R03 = -1.89979294238854721751e-04,
                   R04 = 1.82954049532700665670e-06, R05 = -4.61832688532103189199e-09,
                   S01 = 1.56191029464890010492e-02, S02 = 1.16926784663337450260e-04,
                   S03 = 5.13546550207318111446e-07, S04 = 1.16614003333790000205e-09;
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return 0;
  if (x == 0) return 1;
  // J0 is even, so the sign can be dropped for good.
  x = std::fabs(x);
  if (x >= 2) {
    auto [ss, cc] = order0_pair(x);
    if (x > Two129) return InvSqrtPi * cc / std::sqrt(x);
    // The asymptotic form is P times the cosine part minus Q times the sine part; go_y0 combines
    // the same four values the other way round.
    double u = pzero(x), v = qzero(x);
    return InvSqrtPi * (u * cc - v * ss) / std::sqrt(x);
  }
  if (x < TwoM13) {
    // Below 2**-27 the term x²/4 is under 2**-56 and vanishes against 1. Up to 2**-13 that term is
    // enough, as the next one, x⁴/64, is under 2**-58.
    if (x < TwoM27) return 1;
    return 1 - 0.25 * x * x;
  }
  double z = x * x;
  // r already carries one factor z, and the returns multiply by z again, so the fitted part starts
  // at x⁴.
  double r = z * horner(z, {R02, R03, R04, R05});
  double s = horner(z, {1, S01, S02, S03, S04});
  if (x < 1) return 1 + z * (-0.25 + (r / s));
  // From 1 up, 1 - x²/4 is computed as (1 + u)(1 - u), which loses less when the result gets
  // small. At x = 1.5, u = 0.75 and 1.75 * 0.25 = 0.4375.
  double u = 0.5 * x;
  return (1 + u) * (1 - u) + z * (r / s);
}

double go_y0(double x) {
  constexpr double TwoM27 = 1.0 / (1 << 27);
  constexpr double U00 = -7.38042951086872317523e-02, U01 = 1.76666452509181115538e-01,
                   U02 = -1.38185671945596898896e-02, U03 = 3.47453432093683650238e-04,
                   U04 = -3.81407053724364161125e-06, U05 = 1.95590137035022920206e-08,
                   U06 = -3.98205194132103398453e-11, V01 = 1.27304834834123699328e-02,
                   V02 = 7.60068627350353253702e-05, V03 = 2.59150851840457805467e-07,
                   V04 = 4.41110311332675467403e-10;
  // Y0 is real only for positive x. The NaN, infinity and zero cases must go before the logarithm
  // and the divisions below.
  if (x < 0 || std::isnan(x)) return go_nan();
  if (x == INFINITY) return 0;
  if (x == 0) return -INFINITY;
  if (x >= 2) {
    auto [ss, cc] = order0_pair(x);
    if (x > Two129) return InvSqrtPi * ss / std::sqrt(x);
    double u = pzero(x), v = qzero(x);
    return InvSqrtPi * (u * ss + v * cc) / std::sqrt(x);
  }
  // For tiny x the fit reduces to its constant term and J0 to 1, which leaves the constant plus
  // the logarithm.
  if (x <= TwoM27) return U00 + TwoOverPi * go_log(x);
  double z = x * x;
  double u = horner(z, {U00, U01, U02, U03, U04, U05, U06});
  double v = horner(z, {1, V01, V02, V03, V04});
  // The singular part of Y0 is (2/π)·J0(x)·ln x; the fit u/v covers only the smooth remainder. Any
  // change to go_j0 below 2 therefore changes this result too.
  return u / v + TwoOverPi * go_j0(x) * go_log(x);
}

double go_j1(double x) {
  constexpr double TwoM27 = 1.0 / (1 << 27);
  constexpr double R00 = -6.25000000000000000000e-02, R01 = 1.40705666955189706048e-03,
                   R02 = -1.59955631084035597520e-05, R03 = 4.96727999609584448412e-08,
                   S01 = 1.91537599538363460805e-02, S02 = 1.85946785588630915560e-04,
                   S03 = 1.17718464042623683263e-06, S04 = 5.04636257076217042715e-09,
                   S05 = 1.23542274426137913908e-11;
  if (std::isnan(x)) return x;
  if (std::isinf(x) || x == 0) return 0;
  bool sign = x < 0;
  if (sign) x = -x;
  double z;
  if (x >= 2) {
    auto [ss, cc] = order1_pair(x);
    if (x > Two129) {
      z = InvSqrtPi * cc / std::sqrt(x);
    } else {
      double u = pone(x), v = qone(x);
      z = InvSqrtPi * (u * cc - v * ss) / std::sqrt(x);
    }
    // J1 is odd, so the sign taken off above is put back on the result.
    return sign ? -z : z;
  }
  if (x < TwoM27) return 0.5 * x;
  z = x * x;
  double r = z * horner(z, {R00, R01, R02, R03});
  double s = horner(z, {1.0, S01, S02, S03, S04, S05});
  // The fitted part is x³ times a ratio: z gives two factors of x and this line the third. It
  // corrects the leading term x/2.
  r *= x;
  z = 0.5 * x + r / s;
  return sign ? -z : z;
}

double go_y1(double x) {
  constexpr double TwoM54 = 1.0 / (uint64_t(1) << 54);
  constexpr double U00 = -1.96057090646238940668e-01, U01 = 5.04438716639811282616e-02,
                   U02 = -1.91256895875763547298e-03, U03 = 2.35252600561610495928e-05,
                   U04 = -9.19099158039878874504e-08, V00 = 1.99167318236649903973e-02,
                   V01 = 2.02552581025135171496e-04, V02 = 1.35608801097516229404e-06,
                   V03 = 6.22741452364621501295e-09, V04 = 1.66559246207992079114e-11;
  if (x < 0 || std::isnan(x)) return go_nan();
  if (x == INFINITY) return 0;
  if (x == 0) return -INFINITY;
  if (x >= 2) {
    auto [ss, cc] = order1_pair(x);
    if (x > Two129) return InvSqrtPi * ss / std::sqrt(x);
    double u = pone(x), v = qone(x);
    return InvSqrtPi * (u * ss + v * cc) / std::sqrt(x);
  }
  // Near zero the pole -2/(πx) outweighs all other terms.
  if (x <= TwoM54) return -TwoOverPi / x;
  double z = x * x;
  double u = horner(z, {U00, U01, U02, U03, U04});
  double v = horner(z, {1, V00, V01, V02, V03, V04});
  // Both singular parts, the logarithm and the pole 1/x, are added explicitly, so u/v has only the
  // smooth rest to fit.
  return x * (u / v) + TwoOverPi * (go_j1(x) * go_log(x) - 1 / x);
}

double go_jn(int64_t n, double x) {
  constexpr double TwoM29 = 1.0 / (1 << 29);
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return 0;
  if (n == 0) return go_j0(x);
  if (x == 0) return 0;
  // J of order -n at x equals J of order n at -x, so a negative order becomes a flipped argument.
  if (n < 0) n = -n, x = -x;
  if (n == 1) return go_j1(x);
  bool sign = false;
  if (x < 0) {
    x = -x;
    // Odd orders are odd functions. For n = -3 and x = 2 the previous step gives n = 3, x = -2;
    // here x becomes 2 and sign is set, so the result is -J3(2).
    sign = n & 1;
  }
  double b;
  // Stepping up in order is stable only while the order does not exceed x; past that, rounding
  // errors grow faster than J itself, so the other branches avoid it.
  if (double(n) <= x) {
    if (x >= Two302) {
      double s = go_sin(x), c = go_cos(x), t = 0;
      // Each order turns the phase by a quarter, so only n modulo 4 matters.
      switch (n & 3) {
        case 0: t = c + s; break;
        case 1: t = -c + s; break;
        case 2: t = -c - s; break;
        case 3: t = c - s; break;
      }
      b = InvSqrtPi * t / std::sqrt(x);
    } else {
      // forward recurrence from J0 and J1
      b = go_j1(x);
      double a = go_j0(x);
      for (int64_t i = 1; i < n; i++) {
        // J(i+1) = (2i/x)·J(i) - J(i-1). a and b hold two neighbouring orders; for n = 3 the loop
        // runs twice and b ends as J3.
        double nb = b * (double(i + i) / x) - a;
        a = b;
        b = nb;
      }
    }
  } else if (x < TwoM29) {
    // With x/2 below 2**-30, the 34th power is under 2**-1020, and dividing by 34! takes it below
    // the smallest double, so the result is zero.
    if (n > 33) {
      b = 0;
    } else {
      // For tiny x the first series term, (x/2)^n / n!, is enough. b collects the power and a the
      // factorial; n = 2 gives t*t / 2.
      double t = x * 0.5;
      b = t;
      double a = 1.0;
      for (int64_t i = 2; i <= n; i++) {
        a *= double(i);
        b *= t;
      }
      b /= a;
    }
  } else {
    // backward recurrence from a continued fraction's start
    double w = double(n + n) / x, h = 2 / x;
    double q0 = w, z = w + h, q1 = w * z - 1;
    int64_t k = 1;
    // Finds how deep the continued fraction must go: k grows until the trial denominator q1
    // reaches 1e9, when further terms no longer matter.
    while (q1 < 1e9) {
      k++;
      z += h;
      double nq = z * q1 - q0;
      q0 = q1;
      q1 = nq;
    }
    int64_t m = n + n;
    double t = 0.0;
    // Evaluates the fraction from its deepest term outwards, down to i = 2n. t is then the ratio
    // J(n)/J(n-1).
    for (int64_t i = 2 * (n + k); i >= m; i -= 2) t = 1 / (double(i) / x - t);
    double a = t;
    // a and b now stand for J(n) and J(n-1) up to a common unknown factor, with b set to 1.
    b = 1;
    double tmp = double(n);
    double v = 2 / x;
    // Estimates the logarithm of how large the downward recurrence will grow, as n·ln(2n/x). At
    // about 709.78, the logarithm of the largest double, it could overflow, so rescaling is turned
    // on.
    tmp = tmp * go_log(std::fabs(v * tmp));
    bool rescale = !(tmp < 7.09782712893383973096e+02);
    for (int64_t i = n - 1; i > 0; i--) {
      double di = double(i + i);
      double nb = b * di / x - a;
      a = b;
      b = nb;
      if (rescale && b > 1e100) {
        // Dividing a, t and b by the same value keeps their ratios, which are all the final step
        // uses. b must be reset last, since a and t are divided by its old value.
        a /= b;
        t /= b;
        b = 1;
      }
    }
    // The loop has carried b down to order 0, so the known J0(x) fixes the common factor: J(n) =
    // t·J0(x)/b.
    b = t * go_j0(x) / b;
  }
  return sign ? -b : b;
}

double go_yn(int64_t n, double x) {
  if (x < 0 || std::isnan(x)) return go_nan();
  if (x == INFINITY) return 0;
  if (n == 0) return go_y0(x);
  // Order 0 has already returned. At zero Y is -infinity, but odd negative orders flip the sign,
  // so n = -3 gives +infinity.
  if (x == 0) return (n < 0 && (n & 1)) ? INFINITY : -INFINITY;
  bool sign = false;
  if (n < 0) {
    n = -n;
    // Y of order -n is (-1)^n times Y of order n; the parity is the same before and after the
    // negation.
    sign = n & 1;
  }
  if (n == 1) return sign ? -go_y1(x) : go_y1(x);
  double b;
  // Unlike go_jn, there is no test of n against x: Y grows with the order once n passes x, so
  // stepping upwards stays stable.
  if (x >= Two302) {
    double s = go_sin(x), c = go_cos(x), t = 0;
    switch (n & 3) {
      case 0: t = s - c; break;
      case 1: t = -s - c; break;
      case 2: t = -s + c; break;
      case 3: t = s + c; break;
    }
    b = InvSqrtPi * t / std::sqrt(x);
  } else {
    double a = go_y0(x);
    b = go_y1(x);
    // Stops as soon as b is -infinity. Another two steps would subtract infinity from infinity and
    // turn the correct result into NaN.
    for (int64_t i = 1; i < n && b != -INFINITY; i++) {
      double nb = (double(i + i) / x) * b - a;
      a = b;
      b = nb;
    }
  }
  return sign ? -b : b;
}

}  // namespace zerl::gostd::math
