// math/rand natives over the C++ core (zerl_rand): sources and Rands live in collected cells;
// a Rand over a script Source calls its methods.
#include "interp/runtime/iface.h"
#include "stdlib/bind.h"
#include "stdlib/math/rand/rand.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
namespace gr = gostd::rand;
// An opaque pointer type for the bindings. Source cells and Rand cells share it, so the compiler
// can't tell them apart and each native must be given the right kind.
struct Cell {};

// A script's Source (an interface value the script's Rand also keeps alive).
class ScriptSource : public gr::Source {
 public:
  explicit ScriptSource(rt::GoIface i) : i_(i) {}
  int64_t Int63() override { return call<int64_t>("Int63"); }
  void Seed(int64_t seed) override { call<void>("Seed", seed); }

 protected:
  template <class R, class... A>
  R call(std::string_view name, A... a) {
    // The method is found by name in the interface's table on each call, then invoked with i_.data
    // as its receiver.
    int idx = go::detail::method_index(i_.itab, name);
    using I = go::Invoker<R(A...)>;
    return I::call_go([&](const void* p, void* r) { go::detail::call_method(i_.itab, idx, i_.data, p, r); },
                      std::index_sequence_for<A...>{}, a...);
  }
  rt::GoIface i_;
};
// Deriving from Source64 is what lets Rand's dynamic_cast find a 64-bit source, so that
// Rand::Uint64 uses the script's Uint64 instead of joining two Int63 draws. The script value is
// held in a member because also inheriting ScriptSource would bring in a second Source base.
class ScriptSource64 final : public gr::Source64 {
 public:
  explicit ScriptSource64(rt::GoIface i) : s_(i) {}
  int64_t Int63() override { return s_.Int63(); }
  void Seed(int64_t seed) override { s_.Seed(seed); }
  uint64_t Uint64() override { return s_.call64(); }

 private:
  // Opens up the protected call template for the one extra method.
  struct S : ScriptSource {
    using ScriptSource::ScriptSource;
    uint64_t call64() { return call<uint64_t>("Uint64"); }
  } s_;
};

gr::Source& src(Cell* c) {
  // A nil cell raises Go's nil error here, before the handle is read.
  if (!c) go::detail::raise_nil();
  return *Handle<gr::Source>::get(c);
}
gr::Rand& rnd(Cell* c) {
  if (!c) go::detail::raise_nil();
  return *Handle<gr::Rand>::get(c);
}
Cell* cell_of(std::shared_ptr<gr::Rand> r) { return static_cast<Cell*>(Handle<gr::Rand>::make(std::move(r))); }

// The process-wide Rand, not owned by any cell.
Cell* global_cell() {
  // The empty deleter keeps the handle from freeing the Rand that Global() holds. One cell is made
  // on first use and returned from then on.
  static Cell* c = cell_of(std::shared_ptr<gr::Rand>(&gr::Global(), [](gr::Rand*) {}));
  return c;
}
}  // namespace

void register_rand_natives() {
  const char* P = "math/rand";
  bind<[](int64_t seed) {
    return static_cast<Cell*>(Handle<gr::Source>::make(std::make_shared<gr::RngSource>(seed)));
  }>(P, "newSource");
  bind<[](Cell* c) { return src(c).Int63(); }>(P, "sourceInt63");
  // The static_cast relies on newSource being the only binding here that makes Source cells, and
  // it always stores an RngSource. A new kind of source cell would break this.
  bind<[](Cell* c) { return static_cast<gr::RngSource&>(src(c)).Uint64(); }>(P, "sourceUint64");
  bind<[](Cell* c, int64_t seed) { src(c).Seed(seed); }>(P, "sourceSeed");
  bind<[](Cell* c) {
    // Copies the shared_ptr, so the Rand keeps the source alive independently of its cell. Draws
    // through either one advance the same stream.
    std::shared_ptr<gr::Source> s = *static_cast<const Handle<gr::Source>*>(static_cast<const void*>(c))->obj;
    return cell_of(std::make_shared<gr::Rand>(std::move(s)));
  }>(P, "randOver");
  bind<[](go::Error s, bool has64) {
    std::shared_ptr<gr::Source> impl;
    if (s.is_nil()) go::detail::raise_nil();
    // has64 comes from the caller and picks the wrapper. It must be true only if the script's
    // value has a Uint64 method, since that is looked up by name later.
    if (has64)
      impl = std::make_shared<ScriptSource64>(s.raw());
    else
      impl = std::make_shared<ScriptSource>(s.raw());
    return cell_of(std::make_shared<gr::Rand>(std::move(impl)));
  }>(P, "randScript");
  bind<&global_cell>(P, "globalCell");
  bind<[](Cell* c, int64_t seed) { rnd(c).Seed(seed); }>(P, "randSeed");
  bind<[](Cell* c) { return rnd(c).Int63(); }>(P, "randInt63");
  bind<[](Cell* c) { return rnd(c).Uint32(); }>(P, "randUint32");
  bind<[](Cell* c) { return rnd(c).Uint64(); }>(P, "randUint64");
  bind<[](Cell* c) { return rnd(c).Int31(); }>(P, "randInt31");
  bind<[](Cell* c) { return go::Int(rnd(c).Int()); }>(P, "randInt");
  // The bounded draws pass no panic pointer, so n must already be positive: a bad n just returns 0
  // here, with no message.
  bind<[](Cell* c, int64_t n) { return rnd(c).Int63n(n); }>(P, "randInt63n");
  bind<[](Cell* c, int32_t n) { return rnd(c).Int31n(n); }>(P, "randInt31n");
  bind<[](Cell* c, go::Int n) { return go::Int(rnd(c).Intn(n)); }>(P, "randIntn");
  bind<[](Cell* c) { return rnd(c).Float64(); }>(P, "randFloat64");
  bind<[](Cell* c) { return rnd(c).Float32(); }>(P, "randFloat32");
  bind<[](Cell* c) { return rnd(c).NormFloat64(); }>(P, "randNormFloat64");
  bind<[](Cell* c) { return rnd(c).ExpFloat64(); }>(P, "randExpFloat64");
  bind<[](Cell* c, go::Slice<go::Int> m) {
    // The slice's length sets the size of the permutation, so the caller allocates it and the
    // values are copied in.
    auto v = rnd(c).Perm(m.size());
    for (size_t i = 0; i < v.size(); i++) m.data()[i] = v[i];
  }>(P, "randPerm");
  bind<[](Cell* c, go::Int n, go::Func<void(go::Int, go::Int)> swap) {
    // Capturing by reference is fine because Shuffle finishes all its calls to swap before it
    // returns.
    rnd(c).Shuffle(n, [&](int64_t i, int64_t j) { swap(i, j); });
  }>(P, "randShuffle");
  bind<[](Cell* c, go::Slice<uint8_t> p) { return go::Int(rnd(c).Read(p.data(), p.size())); }>(P, "randRead");
}

}  // namespace zerl::stdlib
