// Maps: keys of every comparable kind, nil maps, and iteration while the map changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "interp/runtime/map.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/string.h"
#include "interp/runtime/test_types.h"

namespace zerl::rt {
namespace {

using testing::TypeBuilder;
using BK = types::BasicKind;

TypeBuilder& tb() {
  static TypeBuilder* b = new TypeBuilder();
  return *b;
}
const RType* map_type(types::Type* k, types::Type* v) { return type_of(tb().map(k, v)); }

std::string panic_text(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const GoPanic& p) {
    return panic_value_text(p.value);
  }
  return "no panic";
}

TEST(Map, AgreesWithStdMapUnderChurn) {
  const RType* mt = map_type(types::basic(BK::String), types::basic(BK::Int));
  GoMap* m = make_map(mt);
  std::map<std::string, int64_t> want;
  uint64_t seed = 1;
  for (int i = 0; i < 20000; i++) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    std::string k = "k" + std::to_string((seed >> 33) % 3000);
    GoString key = make_string(k);
    if ((seed >> 20) % 3 == 0) {
      map_delete(mt, m, &key);
      want.erase(k);
    } else {
      *static_cast<int64_t*>(map_assign(mt, m, &key)) = i;
      want[k] = i;
    }
  }
  ASSERT_EQ(map_len(m), int64_t(want.size()));
  for (auto& [k, v] : want) {
    GoString key = make_string(k);
    auto* e = static_cast<int64_t*>(map_access(mt, m, &key));
    ASSERT_NE(e, nullptr) << k;
    EXPECT_EQ(*e, v);
  }
  GoString absent = make_string("absent");
  EXPECT_EQ(map_access(mt, m, &absent), nullptr);
  map_clear(mt, m);
  EXPECT_EQ(map_len(m), 0);
}

TEST(Map, FloatInterfaceAndCompositeKeys) {
  auto& t = tb();
  const RType* mf = map_type(types::basic(BK::Float64), types::basic(BK::Int));
  GoMap* m = make_map(mf);
  double nan = std::nan(""), pz = 0.0, nz = -0.0;
  for (int i = 0; i < 3; i++) *static_cast<int64_t*>(map_assign(mf, m, &nan)) = i;
  EXPECT_EQ(map_len(m), 3);  // every NaN is a new key
  EXPECT_EQ(map_access(mf, m, &nan), nullptr);
  map_delete(mf, m, &nan);
  EXPECT_EQ(map_len(m), 3);
  *static_cast<int64_t*>(map_assign(mf, m, &pz)) = 1;
  *static_cast<int64_t*>(map_assign(mf, m, &nz)) = 2;
  EXPECT_EQ(map_len(m), 4);  // +0 and -0 are one key
  EXPECT_EQ(*static_cast<int64_t*>(map_access(mf, m, &pz)), 2);

  // interface{} keys: equal values of different dynamic types are different keys.
  const RType* mi = map_type(t.any(), types::basic(BK::Int));
  GoMap* im = make_map(mi);
  int64_t one = 1;
  int32_t one32 = 1;
  GoString s = make_string("1");
  GoEface keys[] = {box(type_of(types::basic(BK::Int)), &one), box(type_of(types::basic(BK::Int32)), &one32),
                    box(type_of(types::basic(BK::String)), &s), GoEface{nullptr, nullptr}};
  for (auto& k : keys) *static_cast<int64_t*>(map_assign(mi, im, &k)) = 1;
  EXPECT_EQ(map_len(im), 4);
  int64_t one_again = 1;
  GoEface k2 = box(type_of(types::basic(BK::Int)), &one_again);
  EXPECT_NE(map_access(mi, im, &k2), nullptr);
  GoSlice sl{nullptr, 0, 0};
  GoEface bad = box(type_of(t.slice(types::basic(BK::Int))), &sl);
  const char* unhashable = "runtime error: hash of unhashable type []int";
  EXPECT_EQ(panic_text([&] { map_assign(mi, im, &bad); }), unhashable);
  EXPECT_EQ(panic_text([&] { map_access(mi, nullptr, &bad); }), unhashable);  // even on a nil map
  EXPECT_EQ(panic_text([&] { map_delete(mi, nullptr, &bad); }), unhashable);

  // Struct and array keys compare by value.
  auto* st = t.strct({{"a", types::basic(BK::Int)}, {"s", types::basic(BK::String)}});
  const RType* ms = map_type(st, types::basic(BK::Bool));
  GoMap* sm = make_map(ms, 100);
  struct K {
    int64_t a;
    GoString s;
  } k1{1, make_string("x")}, k1b{1, make_string("x")}, k3{1, make_string("y")};
  *static_cast<bool*>(map_assign(ms, sm, &k1)) = true;
  EXPECT_NE(map_access(ms, sm, &k1b), nullptr);
  EXPECT_EQ(map_access(ms, sm, &k3), nullptr);
}

TEST(Map, NilMapReadsAndWrites) {
  const RType* mt = map_type(types::basic(BK::Int), types::basic(BK::Int));
  int64_t k = 1;
  EXPECT_EQ(map_access(mt, nullptr, &k), nullptr);
  EXPECT_EQ(map_len(nullptr), 0);
  map_delete(mt, nullptr, &k);
  MapIter it;
  map_iter_init(mt, nullptr, &it);
  EXPECT_FALSE(map_iter_next(&it));
  EXPECT_EQ(panic_text([&] { map_assign(mt, nullptr, &k); }), "assignment to entry in nil map");
  EXPECT_EQ(map_len(make_map(mt, -1)), 0);  // a negative hint is ignored, as Go does
}

// Runs one iteration over keys 0..n-1, calling body after each produced key.
std::vector<int64_t> iterate(const RType* mt, GoMap* m, const std::function<void(int64_t)>& body) {
  std::vector<int64_t> seen;
  MapIter it;
  map_iter_init(mt, m, &it);
  while (map_iter_next(&it)) {
    int64_t k = *static_cast<int64_t*>(it.key);
    EXPECT_EQ(*static_cast<int64_t*>(it.elem), k * 10);
    seen.push_back(k);
    body(k);
  }
  return seen;
}

TEST(Map, IterationToleratesChanges) {
  const RType* mt = map_type(types::basic(BK::Int), types::basic(BK::Int));
  auto fill = [&](int n) {
    GoMap* m = make_map(mt);
    for (int64_t k = 0; k < n; k++) *static_cast<int64_t*>(map_assign(mt, m, &k)) = k * 10;
    return m;
  };
  // Every key once; the start position varies between iterations.
  GoMap* m = fill(50);
  std::set<std::vector<int64_t>> orders;
  for (int i = 0; i < 10; i++) {
    auto seen = iterate(mt, m, [](int64_t) {});
    EXPECT_EQ(std::set<int64_t>(seen.begin(), seen.end()).size(), 50u);
    EXPECT_EQ(seen.size(), 50u);
    orders.insert(seen);
  }
  EXPECT_GT(orders.size(), 1u);

  // Deleting keys not yet reached hides them; deleting every key while iterating ends the loop.
  m = fill(100);
  // After the first key, all others of its parity go; then the first key of the other parity
  // removes the rest.
  auto seen = iterate(mt, m, [&](int64_t k) {
    for (int64_t d = k % 2; d < 100; d += 2)
      if (d != k) map_delete(mt, m, &d);
  });
  EXPECT_LE(seen.size(), 2u);

  // Inserting while iterating forces growth and compaction; no key is produced twice and every
  // original key that survives is produced.
  m = fill(64);
  int64_t next = 1000;
  std::set<int64_t> produced;
  seen = iterate(mt, m, [&](int64_t k) {
    EXPECT_TRUE(produced.insert(k).second) << "key produced twice: " << k;
    if (k < 1000 && k % 2 == 0) {
      int64_t odd = k + 1;
      map_delete(mt, m, &odd);
      for (int i = 0; i < 3; i++, next++) *static_cast<int64_t*>(map_assign(mt, m, &next)) = next * 10;
    }
  });
  for (int64_t k = 0; k < 64; k++) {
    bool alive = map_access(mt, m, &k) != nullptr;
    if (alive) {
      EXPECT_TRUE(produced.count(k)) << "surviving key not produced: " << k;
    }
  }
}

}  // namespace
}  // namespace zerl::rt
