#include "zk/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "stdlib/math/rand/rand.h"

namespace zerl::zk {
namespace {

// The toolkit's draws come from math/rand's shared source; after the once-only Randomize a
// test seeds that source itself, so the expected values are Go's for the same seed.
void SeedShared(int64_t seed) {
  Randomize();
  gostd::rand::Seed(seed);
}

TEST(Random, DrawsFollowGosStreamForTheSeed) {
  SeedShared(42);
  EXPECT_EQ(GetRandomIntLessThan(100), 5);
  EXPECT_EQ(GetRandomIntLessThan(100), 87);
  EXPECT_EQ(GetRandomIntLessThan(100), 68);
  EXPECT_EQ(GetRandomInt64LessThan(100), 9);
  EXPECT_EQ(GetRandomInt64LessThan(100), 57);
  EXPECT_EQ(GetRandomInt64LessThan(100), 61);
  EXPECT_EQ(GetRandomIntInRange(10, 20), 20);
  EXPECT_EQ(GetRandomInt64InRange(10, 20), 19);
  EXPECT_EQ(GenerateRandomString(4, 8, true, true, true, false, false, false), "tz5ZqU9");
  EXPECT_EQ(GetRandomizeIntArrayCopy({1, 2, 3, 4, 5, 6}), (std::vector<int64_t>{3, 2, 6, 5, 1, 4}));
  EXPECT_EQ(GetRandomizeInt64ArrayCopy({1, 2, 3, 4, 5, 6}), (std::vector<int64_t>{4, 1, 5, 6, 3, 2}));
  std::vector<std::string> s{"a", "b", "c", "d", "e"};
  ShuffleStringArray(s, 3);
  EXPECT_EQ(s, (std::vector<std::string>{"a", "b", "d", "c", "e"}));
  Rows rows{{"0"}, {"1"}, {"2"}, {"3"}, {"4"}};
  EXPECT_EQ(GetRandomSubDualList(&rows, 3), (Rows{{"2"}, {"0"}, {"4"}}));
  EXPECT_EQ(GenerateRandomFloats(1), std::vector<double>{0.05684660777989169});
}

TEST(Random, RangesAtTheirEdges) {
  const struct {
    int64_t min, max;
  } cases[] = {
      {5, 5}, {3, 1}, {-7, -7}, {INT64_MIN, INT64_MIN + 1}, {INT64_MAX - 1, INT64_MAX},
      {INT64_MIN, INT64_MAX}, {-1, INT64_MAX}, {INT64_MIN, 0}, {-2000000000, 2000000000},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 50; i++) {
      int64_t a = GetRandomIntInRange(c.min, c.max), b = GetRandomInt64InRange(c.min, c.max);
      if (c.max < c.min) {
        ASSERT_EQ(a, c.min);
        ASSERT_EQ(b, c.min);
      } else {
        ASSERT_TRUE(a >= c.min && a <= c.max) << c.min << ".." << c.max << ": " << a;
        ASSERT_TRUE(b >= c.min && b <= c.max) << c.min << ".." << c.max << ": " << b;
      }
    }
  }
  for (int64_t n : {int64_t(1), int64_t(0), int64_t(-5), INT64_MIN}) {
    int64_t want = 0;
    EXPECT_EQ(GetRandomIntLessThan(n), want) << n;
    EXPECT_EQ(GetRandomInt64LessThan(n), want) << n;
  }
  // A two-value range gives both values.
  bool seen[2] = {false, false};
  for (int i = 0; i < 200; i++) seen[GetRandomIntInRange(INT64_MAX - 1, INT64_MAX) - (INT64_MAX - 1)] = true;
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(Random, GenerateRandomStringClassesAndBadLengths) {
  const struct {
    int64_t min, max;
    bool u, l, d, sp, s, r;
    std::string alphabet;  // "" when the result must be empty
  } cases[] = {
      {4, 4, true, false, false, false, false, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {1, 30, false, false, true, false, false, false, "0123456789"},
      {10, 10, false, false, false, true, true, false, "!@#$%^&*-=[]{}. "},
      {10, 10, false, false, false, false, false, true, "/\\:*\"<>|(),+?;"},
      {0, 5, true, true, true, true, true, true, ""},
      {6, 5, true, true, true, true, true, true, ""},
      {-3, -1, true, false, false, false, false, false, ""},
      {3, 3, false, false, false, false, false, false, ""},
  };
  for (const auto& c : cases) {
    std::string s = GenerateRandomString(c.min, c.max, c.u, c.l, c.d, c.sp, c.s, c.r);
    if (c.alphabet.empty()) {
      EXPECT_EQ(s, "") << c.min << " " << c.max;
      continue;
    }
    EXPECT_GE(int64_t(s.size()), c.min);
    EXPECT_LE(int64_t(s.size()), c.max);
    EXPECT_EQ(s.find_first_not_of(c.alphabet), std::string::npos) << s;
  }
  EXPECT_EQ(std::string("!@#$%^&*-=[]{}.").size(), 15u);
  EXPECT_EQ(std::string("/\\:*\"<>|(),+?;").size(), 14u);
}

TEST(Random, ShufflesAndPermutations) {
  std::vector<std::string> none, one{"x"}, two{"a", "b"};
  ShuffleStringArray(none, 5);
  ShuffleStringArray(one, 5);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<std::string>{"x"});
  for (int i = 0; i < 10; i++) {
    std::vector<std::string> t = two;
    ShuffleStringArray(t, 1);
    EXPECT_EQ(t, (std::vector<std::string>{"b", "a"}));
  }
  std::vector<std::string> same{"a", "b", "c"};
  ShuffleStringArray(same, 0);
  ShuffleStringArray(same, -4);
  EXPECT_EQ(same, (std::vector<std::string>{"a", "b", "c"}));

  std::vector<int64_t> orig{1, 2, 3};
  auto p = GetRandomizeIntArrayCopy(orig);
  EXPECT_EQ(orig, (std::vector<int64_t>{1, 2, 3}));
  std::sort(p.begin(), p.end());
  EXPECT_EQ(p, orig);
  EXPECT_TRUE(GetRandomizeIntArrayCopy({}).empty());
  EXPECT_TRUE(GetRandomizeStringArrayCopy({}).empty());
}

// The k-th remaining item is found by a tree; the plain removal from a list must agree.
TEST(Random, PermutedCopyEqualsOrderKeepingRemoval) {
  for (int64_t n : {1, 2, 7, 64, 65, 1000}) {
    std::vector<std::string> list;
    for (int64_t i = 0; i < n; i++) list.push_back(std::to_string(i));
    SeedShared(n);
    auto got = GetRandomizeStringArrayCopy(list);
    SeedShared(n);
    std::vector<std::string> work = list, want;
    while (!work.empty()) {
      int64_t k = gostd::rand::Intn(int64_t(work.size()));
      want.push_back(work[size_t(k)]);
      work.erase(work.begin() + k);
    }
    EXPECT_EQ(got, want) << n;
  }
  std::vector<int64_t> big(200000);
  for (size_t i = 0; i < big.size(); i++) big[i] = int64_t(i);
  auto p = GetRandomizeInt64ArrayCopy(big);
  std::sort(p.begin(), p.end());
  EXPECT_EQ(p, big);
}

TEST(Random, SubDualList) {
  Rows rows{{"a", "1"}, {"b", "2"}, {"c", "3"}};
  auto all = GetRandomSubDualList(&rows, 10);
  ASSERT_EQ(all.size(), 3u);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, rows);
  EXPECT_TRUE(GetRandomSubDualList(&rows, -1).empty());
  EXPECT_TRUE(GetRandomSubDualList(&rows, 0).empty());
  EXPECT_TRUE(GetRandomSubDualList(nullptr, 3).empty());
  EXPECT_EQ(GetRandomSubDualList(&rows, 2).size(), 2u);
}

TEST(Random, JoinDualList) {
  Rows two{{"a", "1"}, {"b", "2"}};
  Rows ragged{{"a"}, {}, {"x", "y", "z"}};
  Rows empty;
  const struct {
    const Rows* rows;
    const char *row_sep, *item_sep;
    bool numbered;
    const char* want;
  } cases[] = {
      {&two, "\n", "=", true, "1. a=1\n2. b=2"},
      {&two, ";", ":", false, "a:1;b:2"},
      {&ragged, "|", "=", false, "a=|=|x=y"},
      {&empty, "\n", "=", true, ""},
      {nullptr, "\n", "=", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinDualList(c.rows, c.row_sep, c.item_sep, c.numbered), c.want);
}

TEST(Random, FloatLists) {
  std::vector<float> f{1.5f, -0.1f};
  auto d = Float32ArrayToFloat64Array(&f);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(*d, (std::vector<double>{1.5, double(-0.1f)}));
  EXPECT_FALSE(Float32ArrayToFloat64Array(nullptr).has_value());

  using V = std::vector<double>;
  V a10{1, 0}, a01{0, 1}, a34{3, 4}, a68{6, 8}, a3{1, 2, 3}, zero{0, 0}, none, nan{NAN, 1}, inf{INFINITY, 1};
  V huge{1e300, 1e300}, huge2{1e300, -1e300}, tiny{1e-300, 2e-300}, tiny2{2e-300, 4e-300};
  const struct {
    const V *a, *b;
    double want;
  } cases[] = {
      {&a10, &a01, 0}, {&a34, &a68, 1}, {&a10, &a3, -1}, {nullptr, &a10, -1}, {&a10, nullptr, -1},
      {&zero, &a10, -1}, {&none, &none, -1}, {&nan, &a10, -1}, {&inf, &a10, -1},
      // Beyond the double range the sums stay exact in their exponent.
      {&huge, &huge, 1}, {&huge, &huge2, 0}, {&tiny, &tiny2, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CalCosineSimilarityBetweenFloatsBig(c.a, c.b), c.want);

  // Inside the double range every step rounds as double arithmetic does.
  gostd::rand::Rand r(gostd::rand::NewSource(3));
  for (int k = 0; k < 2000; k++) {
    V x, y;
    size_t n = size_t(1 + r.Intn(12));
    for (size_t i = 0; i < n; i++) {
      x.push_back((r.Float64() - 0.5) * std::ldexp(1.0, int(r.Intn(40)) - 20));
      y.push_back((r.Float64() - 0.5) * std::ldexp(1.0, int(r.Intn(40)) - 20));
    }
    double dot = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; i++) {
      dot += x[i] * y[i];
      xx += x[i] * x[i];
      yy += y[i] * y[i];
    }
    double want = dot / (std::sqrt(xx) * std::sqrt(yy));
    ASSERT_EQ(std::bit_cast<uint64_t>(CalCosineSimilarityBetweenFloatsBig(&x, &y)), std::bit_cast<uint64_t>(want))
        << k;
  }
}

TEST(Random, RandomX) {
  RandomX x;
  x.r = 1;
  EXPECT_EQ(x.Int64(), (int64_t(1) << 0) | (int64_t(1) << 5) | (int64_t(1) << 13) | (int64_t(1) << 18));
  for (int64_t n : {int64_t(0), int64_t(-1)}) {
    uint64_t before = x.r;
    EXPECT_EQ(x.Int64N(n), 0);
    EXPECT_NE(x.r, before);
  }
  for (int i = 0; i < 1000; i++) {
    int64_t v = x.Int64N(-7);
    ASSERT_TRUE(v >= 0 && v < 7) << v;
    ASSERT_GE(x.Int64N(INT64_MIN), 0);
    double f = x.Float64();
    ASSERT_TRUE(f >= 0 && f <= 0.999999999) << f;
    ASSERT_EQ(std::round(f * 1e9) / 1e9, f);
  }
  bool negative = false;
  for (int i = 0; i < 100; i++) negative |= x.Int() < 0;
  EXPECT_TRUE(negative);
  RandomX z;
  EXPECT_EQ(z.Int64(), 0);  // zero stays zero
  RandomX g = NewRandomGenerator();
  EXPECT_NE(g.r, 0u);
  EXPECT_EQ(g.r & 0xFFFF, 0u);
}

}  // namespace
}  // namespace zerl::zk
