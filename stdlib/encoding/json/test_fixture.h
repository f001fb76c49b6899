// Test types for the JSON engine, built as the checker would build them, with marshaling methods
// implemented in C++. The same types written in Go gave the tests' expected texts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/slice.h"
#include "interp/runtime/string.h"
#include "interp/runtime/test_types.h"
#include "stdlib/encoding/json/json.h"

namespace zerl::gostd::json::testing {

using namespace zerl::rt;
using rt::testing::TypeBuilder;
using BK = types::BasicKind;

// Builds Go types and values by hand so that tests can run the JSON engine on them without
// compiling Go source. The Fixture constructor describes the types through TypeBuilder and
// attaches C++ lambdas as their methods; the helpers after it allocate values of such types and
// box them as interface values. The lambdas get receiver, arguments and results as raw pointers,
// so they depend on the memory layout of the Go signatures they stand behind.
inline GoSlice bytes_of(std::string_view s) {
  GoSlice b = make_slice(type_of(types::basic(BK::Uint8)), int64_t(s.size()), int64_t(s.size()));
  if (!s.empty()) std::memcpy(b.ptr, s.data(), s.size());
  return b;
}

struct Fixture {
  // Declared first because the initializers of the members below call it, and members are
  // initialized in declaration order.
  TypeBuilder tb;
  types::Type *Int = tb.b(BK::Int), *Str = tb.b(BK::String), *F64 = tb.b(BK::Float64);
  types::Type *F32 = tb.b(BK::Float32), *Bool = tb.b(BK::Bool), *Bytes = tb.slice(tb.b(BK::Uint8));
  types::Named *T, *Inner, *Ptr, *Outer, *A1, *B1, *Both, *M, *K, *PT, *Bad, *BadJ, *Node, *Holder;
  types::Named *ErrorString, *Number, *Raw, *Tagged;
  types::Signature *marshal_sig, *unmarshal_sig;

  Fixture() {
    // Both results share one result area: the byte slice takes the first 24 bytes and the error
    // follows, which is why Bad's MarshalJSON writes its error at offset 24.
    marshal_sig = tb.sig({}, {Bytes, tb.error()});
    unmarshal_sig = tb.sig({Bytes}, {tb.error()});
    ErrorString = tb.named("errorString", tb.strct({{"s", Str}}));
    // The struct has a single field at offset 0, so the receiver pointer can be read directly as a
    // GoString.
    tb.method(ErrorString, "Error", true, tb.func_string(), [](void* r, const void*, void* res) {
      *static_cast<GoString*>(res) = *static_cast<GoString*>(r);
    });
    // Covers the tag forms: renamed, dropped when empty, written as a string under the Go name
    // (C), no tag, unexported (h) and excluded with "-".
    T = tb.named("T", tb.strct({{"A", Int, false, "json:\"a\""},
                                {"B", Str, false, "json:\"b,omitempty\""},
                                {"C", F64, false, "json:\",string\""},
                                {"D", Bytes},
                                {"E", tb.ptr(Int)},
                                {"F", tb.any()},
                                {"G", tb.map(Str, Int), false, "json:\",omitempty\""},
                                {"h", Int},
                                {"Skip", Int, false, "json:\"-\""}}));
    Inner = tb.named("Inner", tb.strct({{"X", Int}, {"Y", Int, false, "json:\"y\""}}));
    Ptr = tb.named("Ptr", tb.strct({{"P", Int}}));
    // By Go's embedding rules Outer's own X hides the X of Inner, which lies deeper, while y is
    // still promoted. The embedded pointer adds the case where the promoted field P sits behind a
    // nil.
    Outer = tb.named("Outer", tb.strct({{"Inner", Inner, true}, {"X", Str}, {"Ptr", tb.ptr(Ptr), true}}));
    A1 = tb.named("A1", tb.strct({{"N", Int}}));
    B1 = tb.named("B1", tb.strct({{"N", Int}}));
    // N comes from A1 and B1 at the same depth with no tag to prefer one, so under Go's rules
    // neither appears in the JSON and Z is left.
    Both = tb.named("Both", tb.strct({{"A1", A1, true}, {"B1", B1, true}, {"Z", Int}}));
    M = tb.named("M", Int);
    // M(5) gives "m5" with the quotes among the returned bytes, since MarshalJSON has to return
    // complete JSON. K's MarshalText returns bare text, k5.
    tb.method(M, "MarshalJSON", false, marshal_sig, [](void* r, const void*, void* res) {
      set_bytes(res, "\"m" + std::to_string(*static_cast<int64_t*>(r)) + "\"");
    });
    K = tb.named("K", Int);
    tb.method(K, "MarshalText", false, marshal_sig, [](void* r, const void*, void* res) {
      set_bytes(res, "k" + std::to_string(*static_cast<int64_t*>(r)));
    });
    // UnmarshalText of *K reads "k<n>" and fails on anything else.
    tb.method(K, "UnmarshalText", true, unmarshal_sig, [](void* r, const void* a, void* res) {
      auto* b = static_cast<const GoSlice*>(a);
      std::string s(static_cast<const char*>(b->ptr), size_t(b->len));
      if (s.size() < 2 || s[0] != 'k') return set_error(res, "bad K " + s);
      *static_cast<int64_t*>(r) = std::stoll(s.substr(1));
    });
    PT = tb.named("PT", tb.strct({{"V", Int}}));
    // With a pointer receiver the method belongs to *PT, so in Go a PT value reaches it only when
    // addressable. Holder has V and PV to show both cases.
    tb.method(PT, "MarshalText", true, marshal_sig, [](void*, const void*, void* res) { set_bytes(res, "pt"); });
    Bad = tb.named("Bad", tb.strct({}));
    tb.method(Bad, "MarshalJSON", false, marshal_sig, [](void*, const void*, void* res) {
      set_bytes(res, "");
      set_error(static_cast<char*>(res) + 24, "boom");
    });
    // UnmarshalJSON of *Bad fails with the text it got.
    tb.method(Bad, "UnmarshalJSON", true, unmarshal_sig, [](void*, const void* a, void* res) {
      auto* b = static_cast<const GoSlice*>(a);
      set_error(res, "got " + std::string(static_cast<const char*>(b->ptr), size_t(b->len)));
    });
    BadJ = tb.named("BadJ", tb.strct({}));
    // Reports no error but returns bytes that are not valid JSON, unlike Bad, which returns an
    // error.
    tb.method(BadJ, "MarshalJSON", false, marshal_sig, [](void*, const void*, void* res) { set_bytes(res, "x"); });
    // The struct refers to its own type, so Node is created with an empty body first and gets the
    // real one once a pointer to it can be formed.
    Node = tb.named("Node", tb.strct({}));
    Node->under = tb.strct({{"Next", tb.ptr(Node)}});
    Holder = tb.named("Holder", tb.strct({{"V", PT}, {"PV", tb.ptr(PT)}, {"M", M}, {"KM", tb.map(K, Int)}}));
    auto* jpkg = tb.package("encoding/json");
    jpkg->name = "json";
    Number = tb.named("Number", Str, jpkg);
    Raw = tb.named("RawMessage", Bytes, jpkg);
    set_number_type(type_of(Number));
    // The string option is tried on an integer, a pointer, a string and a bool. The name in the
    // tag of Bad contains a quote, which Go does not accept in a key, so the field name is used;
    // the letter ü is accepted.
    Tagged = tb.named("Tagged", tb.strct({{"I", Int, false, "json:\"i,string\""},
                                          {"P", tb.ptr(Int), false, "json:\"p,string\""},
                                          {"S", Str, false, "json:\"s,string\""},
                                          {"B", Bool, false, "json:\",string\""},
                                          {"Om", tb.slice(Int), false, "json:\",omitempty\""},
                                          {"Oz", F64, false, "json:\"oz,omitempty\""},
                                          {"Bad", Int, false, "json:\"a\\\"b\""},
                                          {"U", tb.b(BK::Uint8), false, "json:\"ü\""}}));
  }

  static void set_bytes(void* res, std::string_view s) { *static_cast<GoSlice*>(res) = bytes_of(s); }
  static void set_error(void* res, std::string_view msg);

  // A zeroed value of type t and field access by name.
  struct Value {
    const RType* t;
    char* p;
    template <class V>
    Value& set(const char* field, V v) {
      for (auto& f : t->fields)
        if (f.name == field) {
          static_assert(std::is_trivially_copyable_v<V>);
          // The value must have the field's exact size: an Int field takes int64_t(1), whereas a
          // plain 1 is a four-byte int and fails the test.
          EXPECT_EQ(size_t(f.type->size), sizeof(V)) << field;
          std::memcpy(p + f.offset, &v, sizeof(V));
          return *this;
        }
      ADD_FAILURE() << "no field " << field;
      return *this;
    }
    // For a direct type the interface's data word is the value itself, so it is loaded from p; for
    // other types the word points at the storage.
    GoEface eface() const { return GoEface{t, t->is_direct() ? *reinterpret_cast<void**>(p) : p}; }
    GoEface pointer() const { return GoEface{pointer_to(t), p}; }
  };
  Value make(types::Type* t) {
    const RType* rt = type_of(t);
    // An empty struct has size 0, so at least one byte is requested to have an address to point
    // to.
    return Value{rt, static_cast<char*>(gc_alloc(size_t(rt->size ? rt->size : 1), true))};
  }

  GoEface i(int64_t v) { return rt::testing::box_of(Int, v); }
  GoEface s(std::string_view v) { return rt::testing::box_of(Str, make_string(v)); }
  GoEface f(double v) { return rt::testing::box_of(F64, v); }
  template <class V>
  GoEface v(types::Type* t, V x) { return rt::testing::box_of(t, x); }
  template <class KV, class VV>
  GoMap* map(types::Type* kt, types::Type* vt, std::vector<std::pair<KV, VV>> kvs) {
    const RType* mt = type_of(tb.map(kt, vt));
    GoMap* m = make_map(mt);
    // map_assign returns the slot for the key, and a repeated key overwrites the earlier value. KV
    // and VV must have the layout of kt and vt, as the casts check nothing.
    for (auto& [k, x] : kvs) *static_cast<VV*>(map_assign(mt, m, &k)) = x;
    return m;
  }
  template <class V>
  GoSlice slice(types::Type* elem, std::vector<V> xs) {
    GoSlice sl = make_slice(type_of(elem), int64_t(xs.size()), int64_t(xs.size()));
    // Copies raw bytes, so V must match elem in size and layout; slice(Int, ...) needs int64_t
    // elements.
    if (!xs.empty()) std::memcpy(sl.ptr, xs.data(), xs.size() * sizeof(V));
    return sl;
  }
  int64_t* int_ptr(int64_t v) {
    auto* p = static_cast<int64_t*>(gc_alloc_atomic(8));
    *p = v;
    return p;
  }
};

// Descriptors live as long as the process, so the types behind them must too.
Fixture& fixture();

// Marshal's text, or "ERR " and the error text.
std::string marshal(GoEface v, const EncodeOptions& o = {});

}  // namespace zerl::gostd::json::testing
