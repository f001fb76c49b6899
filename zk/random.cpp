#include "zk/random.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <exception>

#include "stdlib/math/rand/rand.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::zk {

namespace rnd = gostd::rand;

namespace {

// Set by the first Randomize; two threads racing on it both seed, which does no harm.
std::atomic<bool> seeded{false};

// lo + a uniform draw from 0..span (span as unsigned, so every int64 range fits).
int64_t DrawSpan(int64_t lo, uint64_t span, bool int64_draw) {
  if (span < uint64_t(INT64_MAX)) {
    int64_t n = int64_t(span) + 1;
    return int64_t(uint64_t(lo) + uint64_t(int64_draw ? rnd::Int63n(n) : rnd::Intn(n)));
  }
  uint64_t v = rnd::Uint64();
  while (v > span) v = rnd::Uint64();  // span+1 > 2**63: at most half the draws are refused
  return int64_t(uint64_t(lo) + v);
}

int64_t InRange(int64_t min, int64_t max, bool int64_draw) {
  Randomize();
  if (max < min) return min;
  return DrawSpan(min, uint64_t(max) - uint64_t(min), int64_draw);
}

// The positions not yet taken, as a Fenwick tree of counts: the k-th of them in O(log n).
class Remaining {
 public:
  explicit Remaining(size_t n) : t_(n + 1, 0) {
    for (size_t i = 1; i <= n; i++) {
      t_[i] += 1;
      size_t j = i + (i & (~i + 1));
      if (j <= n) t_[j] += t_[i];
    }
    top_ = 1;
    while (top_ * 2 <= n) top_ *= 2;
  }
  // Removes and returns the position of the k-th (from 0) remaining item.
  size_t Take(int64_t k) {
    size_t pos = 0;
    int64_t rest = k;
    for (size_t step = top_; step > 0; step /= 2) {
      size_t next = pos + step;
      if (next < t_.size() && t_[next] <= rest) {
        pos = next;
        rest -= t_[next];
      }
    }
    for (size_t i = pos + 1; i < t_.size(); i += i & (~i + 1)) t_[i]--;
    return pos;
  }

 private:
  std::vector<int64_t> t_;
  size_t top_;
};

template <class T>
std::vector<T> PermutedCopy(const std::vector<T>& list, bool int64_draw) {
  Randomize();
  std::vector<T> out;
  out.reserve(list.size());
  Remaining rest(list.size());
  for (size_t left = list.size(); left > 0; left--) {
    int64_t n = int64_t(left);
    int64_t k = int64_draw ? rnd::Int63n(n) : rnd::Intn(n);
    out.push_back(list[rest.Take(k)]);
  }
  return out;
}

// A binary float with a 53-bit significand and an exponent without bounds: m * 2**e with
// m = 0 or 0.5 <= |m| < 1. Each operation rounds once, to nearest with ties to even, because
// the double operation on the significands neither overflows nor underflows.
struct BigFloat {
  double m = 0;
  int64_t e = 0;

  static BigFloat Of(double x) {
    int e;
    double m = std::frexp(x, &e);
    return Norm(m, e);
  }
  static BigFloat Norm(double m, int64_t e) {
    if (m == 0) return {};
    int d;
    m = std::frexp(m, &d);
    return {m, e + d};
  }
  friend BigFloat operator*(BigFloat a, BigFloat b) { return Norm(a.m * b.m, a.e + b.e); }
  friend BigFloat operator/(BigFloat a, BigFloat b) { return Norm(a.m / b.m, a.e - b.e); }
  friend BigFloat operator+(BigFloat a, BigFloat b) {
    if (a.m == 0) return b;
    if (b.m == 0) return a;
    if (a.e < b.e) std::swap(a, b);
    // Beyond 60 bits the smaller is below a quarter of the larger's last place: it cannot move
    // the rounded sum. Within them its scaled significand is exact.
    if (a.e - b.e > 60) return a;
    return Norm(a.m + std::ldexp(b.m, int(b.e - a.e)), a.e);
  }
  BigFloat Sqrt() const {
    if (m == 0) return {};
    double mm = m;
    int64_t ee = e;
    if (ee % 2 != 0) {
      mm *= 2;
      ee -= 1;
    }
    return Norm(std::sqrt(mm), ee / 2);
  }
  double ToDouble() const {
    if (e > 2000) return std::copysign(INFINITY, m);
    if (e < -2000) return std::copysign(0.0, m);
    return std::ldexp(m, int(e));  // one rounding, into the subnormals if need be
  }
};

}  // namespace

void Randomize() {
  if (seeded.load(std::memory_order_relaxed)) return;
  rnd::Seed(int64_t(std::time(nullptr)));
  seeded.store(true, std::memory_order_relaxed);
}

int64_t GetRandomIntLessThan(int64_t n) {
  Randomize();
  return n <= 0 ? 0 : rnd::Intn(n);
}

int64_t GetRandomInt64LessThan(int64_t n) {
  Randomize();
  return n <= 0 ? 0 : rnd::Int63n(n);
}

int64_t GetRandomIntInRange(int64_t min, int64_t max) { return InRange(min, max, false); }
int64_t GetRandomInt64InRange(int64_t min, int64_t max) { return InRange(min, max, true); }

std::string GenerateRandomString(int64_t min_len, int64_t max_len, bool upper, bool lower, bool digits,
                                 bool special, bool space, bool reserved) {
  Randomize();
  if (min_len < 1 || max_len < 1 || max_len < min_len) return {};
  std::string alphabet;
  if (upper) alphabet += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (lower) alphabet += "abcdefghijklmnopqrstuvwxyz";
  if (digits) alphabet += "0123456789";
  if (special) alphabet += "!@#$%^&*-=[]{}.";
  if (space) alphabet += " ";
  if (reserved) alphabet += "/\\:*\"<>|(),+?;";
  if (alphabet.empty()) return {};
  int64_t len = min_len + rnd::Intn(max_len - min_len + 1);
  std::string out;
  try {
    out.reserve(size_t(len));
  } catch (const std::exception&) {
    return {};  // a length beyond memory
  }
  for (int64_t i = 0; i < len; i++) out += alphabet[size_t(rnd::Intn(int64_t(alphabet.size())))];
  return out;
}

std::vector<std::string> GetRandomizeStringArrayCopy(const std::vector<std::string>& list) {
  return PermutedCopy(list, false);
}
std::vector<int64_t> GetRandomizeIntArrayCopy(const std::vector<int64_t>& list) { return PermutedCopy(list, false); }
std::vector<int64_t> GetRandomizeInt64ArrayCopy(const std::vector<int64_t>& list) { return PermutedCopy(list, true); }

Rows GetRandomSubDualList(const Rows* rows, int64_t count) {
  Randomize();
  Rows out;
  int64_t n = rows ? int64_t(rows->size()) : 0;
  int64_t m = count < 0 ? 0 : std::min(count, n);
  std::vector<bool> taken(size_t(n), false);
  out.reserve(size_t(m));
  while (int64_t(out.size()) < m) {
    int64_t k = rnd::Intn(n);
    if (taken[size_t(k)]) continue;
    taken[size_t(k)] = true;
    out.push_back((*rows)[size_t(k)]);
  }
  return out;
}

std::vector<double> GenerateRandomFloats(int64_t count) {
  Randomize();
  std::vector<double> out;
  if (count <= 0) return out;
  try {
    out.reserve(size_t(count));
  } catch (const std::exception&) {
    return out;  // a count beyond memory
  }
  for (int64_t i = 0; i < count; i++) out.push_back(rnd::Float64());
  return out;
}

std::string JoinDualList(const Rows* rows, std::string_view row_sep, std::string_view item_sep, bool numbered) {
  std::string out;
  if (!rows) return out;
  for (size_t i = 0; i < rows->size(); i++) {
    const auto& row = (*rows)[i];
    if (i > 0) out += row_sep;
    if (numbered) {
      out += gostd::strconv::Itoa(int64_t(i + 1));
      out += ". ";
    }
    if (row.size() > 0) out += row[0];
    out += item_sep;
    if (row.size() > 1) out += row[1];
  }
  return out;
}

std::optional<std::vector<double>> Float32ArrayToFloat64Array(const std::vector<float>* a) {
  if (!a) return std::nullopt;
  return std::vector<double>(a->begin(), a->end());
}

double CalCosineSimilarityBetweenFloatsBig(const std::vector<double>* a, const std::vector<double>* b) {
  if (!a || !b || a->size() != b->size()) return -1;
  BigFloat dot, aa, bb;
  for (size_t i = 0; i < a->size(); i++) {
    double x = (*a)[i], y = (*b)[i];
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;
    BigFloat bx = BigFloat::Of(x), by = BigFloat::Of(y);
    dot = dot + bx * by;
    aa = aa + bx * bx;
    bb = bb + by * by;
  }
  if (aa.m == 0 || bb.m == 0) return -1;
  return (dot / (aa.Sqrt() * bb.Sqrt())).ToDouble();
}

uint64_t RandomX::step() {
  r ^= r << 13;
  r ^= r >> 17;
  r ^= r << 5;
  return r;
}

void RandomX::Randomize() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  uint64_t ns = uint64_t(int64_t(ts.tv_sec)) * 1000000000u + uint64_t(ts.tv_nsec);
  r = ns & ~uint64_t(0xFFFF);
}

int64_t RandomX::Int64() { return int64_t(step()); }

double RandomX::Float64() {
  int64_t v = int64_t(step()) % 1000000000;
  if (v < 0) v = -v;
  return double(v) / 1e9;
}

int64_t RandomX::Int64N(int64_t n) {
  int64_t v = int64_t(step());
  if (n == 0 || n == -1) return 0;
  int64_t m = v % n;
  return m < 0 ? -m : m;
}

RandomX NewRandomGenerator() {
  RandomX x;
  x.Randomize();
  return x;
}

}  // namespace zerl::zk
