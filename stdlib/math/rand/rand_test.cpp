// Value streams against Go 1.19's math/rand for the same seeds.
#include "stdlib/math/rand/rand.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <thread>

namespace zerl::gostd::rand {
namespace {

// One row of expected values per seed. Floating-point results are held as bit patterns, so a
// difference in the last place fails, and read10 is ten bytes in hex.
struct FirstDraws {
  int64_t seed;
  int64_t int63;
  uint64_t uint64;
  int32_t int31n10;
  int64_t intn1000;
  int64_t int63nBig;
  uint64_t float64;
  uint32_t float32;
  int64_t perm[5];
  int64_t shuffled[6];
  uint64_t norm, exp;
  const char* read10;
};

// From Go: each draw in this order on rand.New(rand.NewSource(seed)).
const FirstDraws kFirst[] = {
    {1, 5577006791947779410, 8674665223082153551u, 7, 59, 616259697814, 4604361571815343962, 1032219828, {2,4,3,1,0}, {2,0,3,4,5,1}, 4604772469913523884, 4604639045523773250, "738dd7a9e28bf921119c"},
    {0, 8717895732742165505, 2259404117704393152u, 3, 506, 562735643451, 4598886435801486244, 1044713120, {3,0,4,2,1}, {3,4,0,2,1,5}, 4580903858463174808, 4612145738727556085, "cc4ea3ae5e88526a9f4a"},
    {-1, 3644962268338389676, 9773543399016688047u, 4, 76, 392402988584, 4599306519249850700, 1064250774, {2,4,0,1,3}, {0,5,1,2,3,4}, 13830903374312505906u, 4605260464552877906, "8b72e8a91c8cf9ddeea3"},
    {42, 3440579354231278675, 9832119173398632219u, 8, 750, 945740718586, 4600574616728871227, 1062213815, {1,3,4,2,0}, {4,3,1,5,0,2}, 13832343214518864610u, 4608079339517420771, "1b82a751108a42ed3c90"},
    // 2**31-1 folds to 0, which seeds as 0 does.
    {2147483647, 8717895732742165505, 2259404117704393152u, 3, 506, 562735643451, 4598886435801486244, 1044713120, {3,0,4,2,1}, {3,4,0,2,1,5}, 4580903858463174808, 4612145738727556085, "cc4ea3ae5e88526a9f4a"},
    {1099511627776, 5470237361722394362, 6322525149314491254u, 5, 73, 3708196340, 4603839598199440609, 1049436643, {4,3,2,0,1}, {2,3,4,1,5,0}, 13822507509631693688u, 4605271677187163164, "c63a9cc0027f25be90e4"},
    {INT64_MIN, 7681445645332086223, 16000530077514976911u, 5, 678, 904717033788, 4589901172851943358, 1058229462, {1,3,2,0,4}, {2,4,0,1,5,3}, 13813733218162448104u, 4607495284112366121, "cbbf01265bf66ffd8970"},
};

// Writes the high nibble first, so ten bytes give the twenty digits of read10.
std::string Hex(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

TEST(Rand, FirstDrawsEqualGo) {
  // All draws in a row share one Rand, so their order is part of the expected data. Moving, adding
  // or dropping one shifts every value after it.
  for (const auto& c : kFirst) {
    SCOPED_TRACE(c.seed);
    Rand r(NewSource(c.seed));
    EXPECT_EQ(r.Int63(), c.int63);
    EXPECT_EQ(r.Uint64(), c.uint64);
    EXPECT_EQ(r.Int31n(10), c.int31n10);
    EXPECT_EQ(r.Intn(1000), c.intn1000);
    // The bound is above INT32_MAX and odd, so this takes the rejection path of Int63n and not the
    // power-of-two mask.
    EXPECT_EQ(r.Int63n(1000000000007), c.int63nBig);
    EXPECT_EQ(std::bit_cast<uint64_t>(r.Float64()), c.float64);
    EXPECT_EQ(std::bit_cast<uint32_t>(r.Float32()), c.float32);
    EXPECT_EQ(r.Perm(5), std::vector<int64_t>(c.perm, c.perm + 5));
    std::vector<int64_t> s{0, 1, 2, 3, 4, 5};
    // The callback does the swapping on s; Shuffle itself only supplies index pairs.
    r.Shuffle(6, [&](int64_t i, int64_t j) { std::swap(s[size_t(i)], s[size_t(j)]); });
    EXPECT_EQ(s, std::vector<int64_t>(c.shuffled, c.shuffled + 6));
    EXPECT_EQ(std::bit_cast<uint64_t>(r.NormFloat64()), c.norm);
    EXPECT_EQ(std::bit_cast<uint64_t>(r.ExpFloat64()), c.exp);
    uint8_t buf[10];
    // Ten bytes need two source draws, so this also checks that a second draw follows on correctly
    // after the first seven bytes.
    EXPECT_EQ(r.Read(buf, 10), 10);
    EXPECT_EQ(Hex(buf, 10), c.read10);
  }
}

// An FNV-1a style hash over eight bytes per value, lowest byte first. Narrower values are widened
// too, so a single byte from Read adds seven zero bytes, and the expected digests depend on that.
struct Fnv {
  uint64_t h = 14695981039346656037ull;
  void add(uint64_t v) {
    for (int i = 0; i < 8; i++) {
      h ^= uint8_t(v >> (8 * i));
      h *= 1099511628211ull;
    }
  }
};

// A long mixed run (the ziggurat tails, both Intn paths, Perm, Shuffle, Read carrying bytes
// over calls), hashed the same way by a Go program.
TEST(Rand, LongRunDigestEqualsGo) {
  const struct {
    int64_t seed;
    uint64_t digest;
  } cases[] = {
      {1, 0x6861698f368667a6ull},
      {7, 0xeddc7b05486aec63ull},
      {-123456789, 0x47269a01784cc0e5ull},
      {1700000000, 0x6b145aa0b8910240ull},
  };
  for (const auto& c : cases) {
    Rand r(NewSource(c.seed));
    Fnv h;
    for (int64_t i = 0; i < 100000; i++) {
      h.add(uint64_t(r.Int63()));
      // Bounds run from 1 to 1000, which covers both the power-of-two mask and the remainder path
      // of Int31n.
      h.add(uint64_t(r.Intn(i % 1000 + 1)));
      // Always above INT32_MAX, so Intn hands over to Int63n.
      h.add(uint64_t(r.Intn((int64_t(1) << 40) + i)));
      // Just above 2**62 only one multiple of n fits below 2**63, so nearly half the draws are
      // rejected and the redraw loop gets real use. At i = 0 the bound is a power of two and is
      // masked.
      h.add(uint64_t(r.Int63n((int64_t(1) << 62) + i)));
      h.add(uint64_t(r.Int31n(int32_t(i % 7 + 1))));
      h.add(std::bit_cast<uint64_t>(r.Float64()));
      h.add(std::bit_cast<uint32_t>(r.Float32()));
      h.add(std::bit_cast<uint64_t>(r.NormFloat64()));
      h.add(std::bit_cast<uint64_t>(r.ExpFloat64()));
      h.add(r.Uint32());
      // Sizes vary with i: at 0 Read gets an empty buffer and draws nothing, while at 1000 Perm
      // has 13 entries, Shuffle 16 and Read 10 bytes. Leftover bytes wait in the Rand while
      // thousands of other draws go by.
      if (i % 1000 == 0) {
        for (int64_t v : r.Perm(i % 13 + 1)) h.add(uint64_t(v));
        std::vector<int64_t> s(size_t(i % 17 + 2));
        for (size_t k = 0; k < s.size(); k++) s[k] = int64_t(k);
        r.Shuffle(int64_t(s.size()), [&](int64_t a, int64_t b) { std::swap(s[size_t(a)], s[size_t(b)]); });
        for (int64_t v : s) h.add(uint64_t(v));
        std::vector<uint8_t> b(size_t(i % 11));
        r.Read(b.data(), int64_t(b.size()));
        for (uint8_t v : b) h.add(v);
      }
    }
    // A digest only shows that something diverged; the first-draws test is the one that tells
    // which method did.
    EXPECT_EQ(h.h, c.digest) << "seed " << c.seed;
  }
}

// The top-level functions start as if seeded with 1, and Seed restarts them (Read's carried
// bytes included).
TEST(Rand, GlobalSourceStartsAtSeedOneAndReseeds) {
  // The first round needs an untouched global Rand, so no earlier test in the process may draw
  // from it. Each round reads 3000 bytes, leaving three of the last draw's seven, so the second
  // round matches only if Seed drops them.
  for (int round = 0; round < 2; round++) {
    Fnv h;
    for (int i = 0; i < 1000; i++) {
      h.add(uint64_t(Int63()));
      h.add(uint64_t(Intn(100)));
      uint8_t b[3];
      Read(b, 3);
      for (uint8_t v : b) h.add(v);
    }
    EXPECT_EQ(h.h, 0x331374af14ab53fbull) << "round " << round;
    Seed(1);
  }
}

TEST(Rand, BadArgumentsGiveGoPanicTexts) {
  Rand r(NewSource(1));
  const struct {
    const char* want;
    // The lambdas share r by reference, so the last check of this test can see whether a bad call
    // advanced it.
    std::function<void(const char**)> call;
  } cases[] = {
      {"invalid argument to Intn", [&](const char** p) { r.Intn(0, p); }},
      {"invalid argument to Intn", [&](const char** p) { r.Intn(-5, p); }},
      {"invalid argument to Int63n", [&](const char** p) { r.Int63n(INT64_MIN, p); }},
      {"invalid argument to Int31n", [&](const char** p) { r.Int31n(0, p); }},
      {"invalid argument to Shuffle", [&](const char** p) { r.Shuffle(-1, [](int64_t, int64_t) {}, p); }},
      {"makeslice: len out of range", [&](const char** p) { r.Perm(-1, p); }},
  };
  for (const auto& c : cases) {
    // Reset for each case, so that text left by the previous one can't satisfy the checks.
    const char* panic = nullptr;
    c.call(&panic);
    // ASSERT ends the test here, before a null pointer reaches the string comparison.
    ASSERT_NE(panic, nullptr) << c.want;
    EXPECT_STREQ(panic, c.want);
  }
  // Good arguments leave the text alone; a panic draws nothing.
  const char* panic = nullptr;
  Rand fresh(NewSource(1));
  EXPECT_EQ(fresh.Intn(1000, &panic), 81);
  EXPECT_EQ(panic, nullptr);
  // r still gives 81, the first value of a fresh seed-1 stream, which proves that none of the
  // failed calls drew.
  EXPECT_EQ(r.Intn(1000), 81);
}

TEST(Rand, GlobalDrawsFromManyThreads) {
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; t++)
    ts.emplace_back([] {
      // Thread interleaving makes the values unpredictable, so only their range is checked. A bad
      // value aborts the whole process instead of recording a test failure.
      for (int i = 0; i < 20000; i++) {
        int64_t v = Intn(10);
        if (v < 0 || v >= 10) std::abort();
      }
    });
  for (auto& t : ts) t.join();
}

}  // namespace
}  // namespace zerl::gostd::rand
