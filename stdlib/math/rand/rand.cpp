// Rand's draws over a Source, the ziggurat normal and exponential draws, and the global Rand.
#include <cmath>
#include <cstring>

#include "stdlib/math/rand/rand.h"

namespace zerl::gostd::rand {

namespace {

#include "stdlib/math/rand/tables.inc"

// Where the tails of the normal and the exponential draw begin; strip 0 falls back to sampling
// beyond these points.
constexpr double kRn = 3.442619855899;
constexpr double kRe = 7.69711747013104972;

// math.Log as Go computes it on amd64 (its assembly takes the reduction step at f1 <= √2/2),
// so that the rare tail draws match Go's bit for bit. x is in (0, 1) here.
double goLog(double x) {
  constexpr double Ln2Hi = 6.93147180369123816490e-01, Ln2Lo = 1.90821492927058770002e-10;
  constexpr double L1 = 6.666666666666735130e-01, L2 = 3.999999999940941908e-01,
                   L3 = 2.857142874366239149e-01, L4 = 2.222219843214978396e-01,
                   L5 = 1.818357216161805012e-01, L6 = 1.531383769920937332e-01,
                   L7 = 1.479819860511658591e-01;
  if (std::isnan(x) || x == INFINITY) return x;
  if (x < 0) return NAN;
  if (x == 0) return -INFINITY;
  int ki;
  double f1 = std::frexp(x, &ki);
  // Brings f1 into (√2/2, √2] so that f stays small for the series. For x = 0.3, frexp gives 0.6
  // and -1, which become 1.2 and -2.
  if (f1 <= 7.07106781186547524401e-01) {
    f1 *= 2;
    ki--;
  }
  double f = f1 - 1;
  double k = double(ki);
  double s = f / (2 + f);
  double s2 = s * s;
  double s4 = s2 * s2;
  // The odd and even terms are summed separately. Regrouping them, or the final expression, can
  // change the last bit and so the stream.
  double t1 = s2 * (L1 + s4 * (L3 + s4 * (L5 + s4 * L7)));
  double t2 = s4 * (L2 + s4 * (L4 + s4 * L6));
  double R = t1 + t2;
  double hfsq = 0.5 * f * f;
  return k * Ln2Hi - ((hfsq - (s * (hfsq + R) + k * Ln2Lo)) - f);
}

// Negates in unsigned arithmetic, so INT32_MIN gives 2147483648 instead of overflowing.
uint32_t absInt32(int32_t i) { return i < 0 ? uint32_t(0) - uint32_t(i) : uint32_t(i); }

}  // namespace

Rand::Rand(std::shared_ptr<Source> src) : src_(std::move(src)) {
  // Both casts are done once here. The raw pointers borrow from src_, which keeps the object
  // alive, and stay null when the source is not of that kind.
  s64_ = dynamic_cast<Source64*>(src_.get());
  locked_ = dynamic_cast<LockedSource*>(src_.get());
}

void Rand::Seed(int64_t seed) {
  // The locked source reseeds and clears read_pos_ under its own mutex, because concurrent Read
  // calls use the same field.
  if (locked_) {
    locked_->SeedPos(seed, &read_pos_);
    return;
  }
  src_->Seed(seed);
  // Position 0 makes the next Read draw afresh, so the stale read_val_ needs no clearing.
  read_pos_ = 0;
}

uint64_t Rand::Uint64() {
  if (s64_) return s64_->Uint64();
  // Without a 64-bit source, the first draw's top 32 bits form the low half and the second draw's
  // low 32 bits the high half. Separate statements fix which draw comes first.
  uint64_t lo = uint64_t(Int63()) >> 31;
  return lo | uint64_t(Int63()) << 32;
}

int64_t Rand::Int63n(int64_t n, const char** panic) {
  if (n <= 0) {
    if (panic) *panic = "invalid argument to Int63n";
    return 0;
  }
  if ((n & (n - 1)) == 0) return Int63() & (n - 1);
  // The largest value for which max + 1 is a multiple of n. Values above it are redrawn, since
  // they would favour small remainders.
  int64_t max = int64_t((uint64_t(1) << 63) - 1 - (uint64_t(1) << 63) % uint64_t(n));
  int64_t v = Int63();
  while (v > max) v = Int63();
  return v % n;
}

int32_t Rand::Int31n(int32_t n, const char** panic) {
  if (n <= 0) {
    if (panic) *panic = "invalid argument to Int31n";
    return 0;
  }
  if ((n & (n - 1)) == 0) return Int31() & (n - 1);
  // For n = 10, 2**31 % 10 is 8, so max is 2147483639 and the top eight values are redrawn.
  int32_t max = int32_t((uint32_t(1) << 31) - 1 - (uint32_t(1) << 31) % uint32_t(n));
  int32_t v = Int31();
  while (v > max) v = Int31();
  return v % n;
}

int32_t Rand::int31n(int32_t n) {
  uint32_t v = Uint32();
  // The high half of the product is the result and the low half decides rejection. The threshold
  // is 2**32 mod n (6 for n = 10) and always below n, so the costly modulo is skipped unless low <
  // n.
  uint64_t prod = uint64_t(v) * uint64_t(n);
  uint32_t low = uint32_t(prod);
  if (low < uint32_t(n)) {
    uint32_t thresh = (uint32_t(0) - uint32_t(n)) % uint32_t(n);
    while (low < thresh) {
      v = Uint32();
      prod = uint64_t(v) * uint64_t(n);
      low = uint32_t(prod);
    }
  }
  return int32_t(prod >> 32);
}

int64_t Rand::Intn(int64_t n, const char** panic) {
  if (n <= 0) {
    if (panic) *panic = "invalid argument to Intn";
    return 0;
  }
  // The cutoff is part of the value stream: the two functions take different bits of a draw, so
  // moving it changes the results for a given seed.
  if (n <= INT32_MAX) return Int31n(int32_t(n));
  return Int63n(n);
}

double Rand::Float64() {
  // Go 1 divides Int63 by 2**63 and draws again on the rare rounding up to 1.
  for (;;) {
    double f = double(Int63()) / 9223372036854775808.0;
    if (f != 1) return f;
  }
}

float Rand::Float32() {
  for (;;) {
    // A double just below 1 can round to 1 as a float, hence a second check and redraw.
    float f = float(Float64());
    if (f != 1) return f;
  }
}

std::vector<int64_t> Rand::Perm(int64_t n, const char** panic) {
  if (n < 0) {
    if (panic) *panic = "makeslice: len out of range";
    return {};
  }
  std::vector<int64_t> m(size_t(n), 0);
  // i == 0 swaps m[0] with itself; Go keeps that draw for its value stream.
  for (int64_t i = 0; i < n; i++) {
    // Builds the permutation while filling it: the old m[j] moves to the end and i takes its
    // place. With {1, 0}, i = 2 and j = 0, the result is {2, 0, 1}.
    int64_t j = Intn(i + 1);
    m[size_t(i)] = m[size_t(j)];
    m[size_t(j)] = i;
  }
  return m;
}

void Rand::Shuffle(int64_t n, const std::function<void(int64_t, int64_t)>& swap, const char** panic) {
  if (n < 0) {
    if (panic) *panic = "invalid argument to Shuffle";
    return;
  }
  int64_t i = n - 1;
  // Only positions whose bound i + 1 exceeds INT32_MAX need 63-bit draws. A length of 0 or 1 draws
  // nothing, and swap may be called with equal indexes.
  for (; i > int64_t(INT32_MAX) - 1; i--) swap(i, Int63n(i + 1));
  for (; i > 0; i--) swap(i, int31n(int32_t(i + 1)));
}

double Rand::NormFloat64() {
  for (;;) {
    int32_t j = int32_t(Uint32());  // possibly negative
    // One draw supplies both the strip number, from its low seven bits, and the signed position
    // within the strip.
    int32_t i = j & 0x7F;
    double x = double(j) * double(kWn[i]);
    if (absInt32(j) < kKn[i]) return x;  // more than 99% of the draws
    // Strip 0 has to leave here, because the test below reads kFn[i - 1].
    if (i == 0) {
      // The base strip's tail.
      for (;;) {
        x = -goLog(Float64()) * (1.0 / kRn);
        double y = -goLog(Float64());
        if (y + y >= x * x) break;
      }
      return j > 0 ? kRn + x : -kRn - x;
    }
    // Picks a random height between the strip's two edges and accepts x if it lies under the
    // curve. The float conversions affect which draws are accepted, and a rejection starts over
    // with a new Uint32.
    if (kFn[i] + float(Float64()) * (kFn[i - 1] - kFn[i]) < float(std::exp(-.5 * x * x))) return x;
  }
}

double Rand::ExpFloat64() {
  for (;;) {
    uint32_t j = Uint32();
    uint32_t i = j & 0xFF;
    double x = double(j) * double(kWe[i]);
    if (j < kKe[i]) return x;
    // An exponential's tail has the same shape as the whole, so one shifted draw is enough, with
    // no rejection loop.
    if (i == 0) return kRe - goLog(Float64());
    if (kFe[i] + float(Float64()) * (kFe[i - 1] - kFe[i]) < float(std::exp(-x))) return x;
  }
}

int64_t Rand::Read(uint8_t* p, int64_t n) {
  if (locked_) return locked_->Read(p, n, &read_val_, &read_pos_);
  int8_t pos = read_pos_;
  int64_t val = read_val_;
  for (int64_t i = 0; i < n; i++) {
    // Each 63-bit draw yields seven bytes, lowest first, and its top seven bits go unused. Reading
    // 10 bytes from a fresh state draws twice and leaves four bytes for the next call.
    if (pos == 0) {
      val = src_->Int63();
      pos = 7;
    }
    p[i] = uint8_t(val);
    val >>= 8;
    pos--;
  }
  read_pos_ = pos;
  read_val_ = val;
  return n;
}

Rand& Global() {
  // Never deleted, so it stays usable while other static objects are destroyed. Initialisation of
  // a local static is thread-safe.
  static Rand* g = new Rand(std::make_shared<LockedSource>());
  return *g;
}

}  // namespace zerl::gostd::rand
