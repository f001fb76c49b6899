// The lagged Fibonacci source and the locked source of the top-level functions.
#include "stdlib/math/rand/rand.h"

namespace zerl::gostd::rand {

namespace {

#include "stdlib/math/rand/tables.inc"

constexpr int32_t kInt32Max = 2147483647;

// x[n+1] = 48271 * x[n] mod (2**31 - 1), by Schrage's method so nothing overflows 32 bits.
int32_t seedrand(int32_t x) {
  // A * Q + R equals 2**31 - 1, and lo stays below Q, so A * lo fits in 32 bits. For x = 44488, hi
  // is 1 and lo is 0, giving -3399, which the correction turns into 2147480248.
  constexpr int32_t A = 48271, Q = 44488, R = 3399;
  int32_t hi = x / Q;
  int32_t lo = x % Q;
  x = A * lo - R * hi;
  if (x < 0) x += kInt32Max;
  return x;
}

}  // namespace

void RngSource::Seed(int64_t seed) {
  tap_ = 0;
  feed_ = kLen - kTap;
  // The remainder keeps the sign, so -1 becomes 2147483646 after the addition. Zero must be
  // replaced because seedrand would return 0 forever.
  seed %= kInt32Max;
  if (seed < 0) seed += kInt32Max;
  if (seed == 0) seed = 89482311;
  int32_t x = int32_t(seed);
  // The twenty negative steps only advance x; after that each entry uses three steps.
  for (int i = -20; i < kLen; i++) {
    x = seedrand(x);
    if (i >= 0) {
      // Shifts on the unsigned value: Go's int64 shifts wrap the same way.
      uint64_t u = uint64_t(int64_t(x)) << 40;
      x = seedrand(x);
      u ^= uint64_t(int64_t(x)) << 20;
      x = seedrand(x);
      u ^= uint64_t(int64_t(x));
      u ^= uint64_t(kRngCooked[i]);
      vec_[i] = int64_t(u);
    }
  }
}

uint64_t RngSource::Uint64() {
  // Both indexes move down before use, so the first draw after seeding adds entries 333 and 606.
  // The sum replaces the feed entry, and unsigned addition lets it wrap.
  if (--tap_ < 0) tap_ += kLen;
  if (--feed_ < 0) feed_ += kLen;
  uint64_t x = uint64_t(vec_[feed_]) + uint64_t(vec_[tap_]);
  vec_[feed_] = int64_t(x);
  return x;
}

int64_t LockedSource::Int63() {
  std::lock_guard<std::mutex> g(mu_);
  return src_.Int63();
}

uint64_t LockedSource::Uint64() {
  std::lock_guard<std::mutex> g(mu_);
  return src_.Uint64();
}

void LockedSource::Seed(int64_t seed) {
  std::lock_guard<std::mutex> g(mu_);
  src_.Seed(seed);
}

void LockedSource::SeedPos(int64_t seed, int8_t* read_pos) {
  std::lock_guard<std::mutex> g(mu_);
  src_.Seed(seed);
  *read_pos = 0;
}

int64_t LockedSource::Read(uint8_t* p, int64_t n, int64_t* read_val, int8_t* read_pos) {
  // Held for the whole buffer, so concurrent reads don't interleave. It calls src_ directly, as
  // this class's own Int63 would lock the non-recursive mutex again.
  std::lock_guard<std::mutex> g(mu_);
  int8_t pos = *read_pos;
  int64_t val = *read_val;
  for (int64_t i = 0; i < n; i++) {
    if (pos == 0) {
      val = src_.Int63();
      pos = 7;
    }
    p[i] = uint8_t(val);
    val >>= 8;
    pos--;
  }
  *read_pos = pos;
  *read_val = val;
  return n;
}

std::shared_ptr<Source> NewSource(int64_t seed) { return std::make_shared<RngSource>(seed); }

}  // namespace zerl::gostd::rand
