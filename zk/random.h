// The toolkit's randomness: draws from the process-wide source of math/rand (seeded once more
// by the first Randomize), random texts, shuffles and permutations, the xorshift generator
// RandomX, and two functions on float lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zk/listfmt.h"

namespace zerl::zk {

// Seeds the shared source with the Unix time in seconds, once per process.
void Randomize();

// 0..n-1 (Intn for int, Int63n for int64); 0 without a draw for n <= 0.
int64_t GetRandomIntLessThan(int64_t n);
int64_t GetRandomInt64LessThan(int64_t n);
// min..max, both included; min when max < min. A span wider than the int64 range is drawn
// uniformly from 64-bit draws.
int64_t GetRandomIntInRange(int64_t min, int64_t max);
int64_t GetRandomInt64InRange(int64_t min, int64_t max);

std::string GenerateRandomString(int64_t min_len, int64_t max_len, bool upper, bool lower, bool digits,
                                 bool special, bool space, bool reserved);

// times swaps of two distinct positions, in place; List is any random-access list of texts
// (a std::vector, or a binding's view of a script's slice).
template <class List>
void ShuffleStringArray(List& list, int64_t times) {
  Randomize();
  int64_t n = int64_t(list.size());
  if (n < 2) return;
  for (int64_t done = 0; done < times;) {
    int64_t i = GetRandomIntLessThan(n), j = GetRandomIntLessThan(n);
    if (i == j) continue;
    auto t = std::move(list[size_t(i)]);
    list[size_t(i)] = std::move(list[size_t(j)]);
    list[size_t(j)] = std::move(t);
    done++;
  }
}

// Random permutations: position after position, the k-th of the items not yet taken.
std::vector<std::string> GetRandomizeStringArrayCopy(const std::vector<std::string>& list);
std::vector<int64_t> GetRandomizeIntArrayCopy(const std::vector<int64_t>& list);
std::vector<int64_t> GetRandomizeInt64ArrayCopy(const std::vector<int64_t>& list);

// count distinct rows in the order drawn; every row when count exceeds them, none when negative.
Rows GetRandomSubDualList(const Rows* rows, int64_t count);
std::vector<double> GenerateRandomFloats(int64_t count);

// Rows joined; each "first<item_sep>second", numbered "1. " ... when asked. An absent list gives "".
std::string JoinDualList(const Rows* rows, std::string_view row_sep, std::string_view item_sep, bool numbered);

std::optional<std::vector<double>> Float32ArrayToFloat64Array(const std::vector<float>* a);
// Computed with 53-bit floats of unlimited exponent. -1 for an absent list, lengths that
// differ, a zero vector or an element that is not finite.
double CalCosineSimilarityBetweenFloatsBig(const std::vector<double>* a, const std::vector<double>* b);

// A 64-bit xorshift generator (13, 17, 5) of its own; one object per thread.
struct RandomX {
  uint64_t r = 0;

  // The Unix time in nanoseconds with its low 16 bits cleared.
  void Randomize();
  int64_t Int64();
  int64_t Int() { return Int64(); }
  // A multiple of 1e-9 in [0, 1).
  double Float64();
  // 0..|n|-1; 0 for n of 0 or -1 (the state still advances).
  int64_t Int64N(int64_t n);

 private:
  uint64_t step();
};

RandomX NewRandomGenerator();

}  // namespace zerl::zk
