// The C++ <-> Go type mapping. Conv<T> says, for a C++ type T used in a host signature, field or
// variable: its Go representation in memory (Slot), its Go spelling, and the conversions both
// ways. Specialise Conv for a C++ type of your own to bind it (for example an error struct).
//
//   C++                                   Go
//   bool, int8_t .. int64_t, uint8_t ..   bool, int8 .. int64, uint8 .. uint64
//   go::Int, go::Uint, go::Rune           int, uint, rune
//   double, float                         float64, float32
//   std::string, std::string_view         string (copied; a view param is valid during the call)
//   std::vector<T>, std::map<K, V>        []T, map[K]V (converted element by element)
//   go::String, go::Slice<T>, go::Map..   views (no copy)
//   go::Any, go::Error, go::Func<Sig>     interface{}, error, func
//   a registered record, enum or Iface    its name in the table (a Slot is the value itself)
//   T* of a registered type               *T
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "interp/host/values.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/rtype.h"
#include "interp/runtime/string.h"

namespace zerl::types {
class Type;
}

namespace zerl::go {

// Resolves the Go name of a registered host type while a table renders its declarations.
class TypeNames {
 public:
  virtual ~TypeNames() = default;
  virtual void named(std::string& out, const std::type_info& t) const = 0;
};

namespace detail {
// Go types with a predeclared spelling, shared by every interpreter (for boxing and maps).
types::Type* basic_type(int kind);  // a types::BasicKind
types::Type* string_type();
types::Type* any_type();
types::Type* error_type();
types::Type* slice_type(types::Type* elem);
types::Type* map_type(types::Type* key, types::Type* elem);
const rt::RType* rtype(types::Type* t);  // null for null
// T's Go type, or a C++ exception naming T when it has none shared by all interpreters.
const rt::RType* required_rtype(types::Type* t, const char* what);
// Raises a Go panic whose value is an error with this text.
[[noreturn]] void raise(std::string_view text);
[[noreturn]] void raise_nil();
// Index of the method named `name` in the itab's interface; a C++ exception when absent.
int method_index(const rt::Itab* t, std::string_view name);
void call_method(const rt::Itab* t, int index, void* data, const void* args, void* results);
void call_func(void* closure, const void* args, void* results);

constexpr size_t align_up(size_t n, size_t a) { return (n + a - 1) / a * a; }
}  // namespace detail

// Every C++ type without a specialisation below is a registered host type: a record (a struct
// whose layout equals the Go struct's), an enum (a named integer type) or a host interface
// (derived from go::Iface), named by the table that registers it.
template <class T, class = void>
struct Conv {
  static_assert(std::is_class_v<T> || std::is_enum_v<T>, "this C++ type has no Go mapping");
  static_assert(std::is_trivially_copyable_v<T>, "a host record holds Go-layout fields only");
  using Slot = T;
  static constexpr bool pointers = !std::is_enum_v<T>;
  static T in(const Slot& s) { return s; }
  static void out(Slot& s, const T& v) { std::memcpy(static_cast<void*>(&s), &v, sizeof(T)); }
  static void go(std::string& out, const TypeNames& n) { n.named(out, typeid(T)); }
  static types::Type* gotype() { return nullptr; }
};

// *T of a registered type T.
template <class T>
struct Conv<T*> {
  static_assert(std::is_class_v<T> || std::is_enum_v<T>, "pointers map only to registered host types");
  using Slot = T*;
  static constexpr bool pointers = true;
  static T* in(const Slot& s) { return s; }
  static void out(Slot& s, T* v) { s = v; }
  static void go(std::string& out, const TypeNames& n) {
    out += "*";
    Conv<T>::go(out, n);
  }
  static types::Type* gotype() { return nullptr; }
};

template <class T>
struct Conv<const T*> : Conv<T*> {};

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

// ---- predeclared types ----

template <class T, int K>
struct ConvBasic {
  using Slot = T;
  static constexpr bool pointers = false;
  static T in(const Slot& s) { return s; }
  static void out(Slot& s, const T& v) { s = v; }
  static types::Type* gotype() { return detail::basic_type(K); }
};

// The BasicKind numbers of interp/types/type.h.
#define ZERL_HOST_BASIC(T, K, NAME)                                          \
  template <>                                                                \
  struct Conv<T> : ConvBasic<T, K> {                                         \
    static void go(std::string& out, const TypeNames&) { out += NAME; }      \
  };
ZERL_HOST_BASIC(bool, 1, "bool")
ZERL_HOST_BASIC(Int, 2, "int")
ZERL_HOST_BASIC(signed char, 3, "int8")
ZERL_HOST_BASIC(short, 4, "int16")
ZERL_HOST_BASIC(int, 5, "int32")
ZERL_HOST_BASIC(long, 6, "int64")
ZERL_HOST_BASIC(Uint, 7, "uint")
ZERL_HOST_BASIC(unsigned char, 8, "uint8")
ZERL_HOST_BASIC(unsigned short, 9, "uint16")
ZERL_HOST_BASIC(unsigned int, 10, "uint32")
ZERL_HOST_BASIC(unsigned long, 11, "uint64")
ZERL_HOST_BASIC(float, 13, "float32")
ZERL_HOST_BASIC(double, 14, "float64")
#undef ZERL_HOST_BASIC

template <>
struct Conv<Rune> {
  using Slot = int32_t;
  static constexpr bool pointers = false;
  static Rune in(const Slot& s) { return Rune(s); }
  static void out(Slot& s, const Rune& v) { s = int32_t(v); }
  static void go(std::string& out, const TypeNames&) { out += "rune"; }
  static types::Type* gotype() { return detail::basic_type(5); }
};

struct ConvStringBase {
  using Slot = rt::GoString;
  static constexpr bool pointers = true;
  static void go(std::string& out, const TypeNames&) { out += "string"; }
  static types::Type* gotype() { return detail::string_type(); }
};
template <>
struct Conv<std::string> : ConvStringBase {
  static std::string in(const Slot& s) { return std::string(rt::view(s)); }
  static void out(Slot& s, const std::string& v) { s = rt::make_string(v); }
};
template <>
struct Conv<std::string_view> : ConvStringBase {
  static std::string_view in(const Slot& s) { return rt::view(s); }
  static void out(Slot& s, std::string_view v) { s = rt::make_string(v); }
};
template <>
struct Conv<String> : ConvStringBase {
  static String in(const Slot& s) { return String(s); }
  static void out(Slot& s, const String& v) { s = v.raw(); }
};

template <>
struct Conv<Any> {
  using Slot = rt::GoEface;
  static constexpr bool pointers = true;
  static Any in(const Slot& s) { return Any(s); }
  static void out(Slot& s, const Any& v) { s = v.raw(); }
  static void go(std::string& out, const TypeNames&) { out += "interface{}"; }
  static types::Type* gotype() { return detail::any_type(); }
};

template <>
struct Conv<Error> {
  using Slot = rt::GoIface;
  static constexpr bool pointers = true;
  static Error in(const Slot& s) { return Error(s); }
  static void out(Slot& s, const Error& v) { s = v.raw(); }
  static void go(std::string& out, const TypeNames&) { out += "error"; }
  static types::Type* gotype() { return detail::error_type(); }
};

// ---- composites ----

template <class T>
struct Conv<std::vector<T>> {
  using E = Conv<T>;
  using Slot = rt::GoSlice;
  static constexpr bool pointers = true;
  static std::vector<T> in(const Slot& s) {
    std::vector<T> v;
    v.reserve(size_t(s.len));
    auto* p = static_cast<const typename E::Slot*>(s.ptr);
    for (int64_t i = 0; i < s.len; i++) v.push_back(E::in(p[i]));
    return v;
  }
  static void out(Slot& s, const std::vector<T>& v) {
    if (v.empty()) {
      s = rt::GoSlice{nullptr, 0, 0};
      return;
    }
    auto* p = static_cast<typename E::Slot*>(rt::gc_alloc(sizeof(typename E::Slot) * v.size(), E::pointers));
    s = rt::GoSlice{p, int64_t(v.size()), int64_t(v.size())};  // the frame slot keeps p alive
    for (size_t i = 0; i < v.size(); i++) E::out(p[i], v[i]);
  }
  static void go(std::string& out, const TypeNames& n) {
    out += "[]";
    E::go(out, n);
  }
  static types::Type* gotype() {
    types::Type* e = E::gotype();
    return e ? detail::slice_type(e) : nullptr;
  }
};

// Whether a C++ type's bytes are the Go value's (a field of a record, a variable view, an
// element of go::Slice).
template <class T>
struct InGoLayout : std::bool_constant<std::is_same_v<typename Conv<T>::Slot, T>> {};
template <>
struct InGoLayout<String> : std::true_type {};
template <>
struct InGoLayout<Any> : std::true_type {};
template <>
struct InGoLayout<Error> : std::true_type {};
template <class T>
struct InGoLayout<Slice<T>> : std::true_type {};
template <class K, class V>
struct InGoLayout<Map<K, V>> : std::true_type {};
template <class Sig>
struct InGoLayout<Func<Sig>> : std::true_type {};

template <class T>
struct Conv<Slice<T>> {
  static_assert(InGoLayout<T>::value, "go::Slice<T> needs T in Go layout");
  using Slot = rt::GoSlice;
  static constexpr bool pointers = true;
  static Slice<T> in(const Slot& s) { return Slice<T>(s); }
  static void out(Slot& s, const Slice<T>& v) { s = v.raw(); }
  static void go(std::string& out, const TypeNames& n) {
    out += "[]";
    Conv<T>::go(out, n);
  }
  static types::Type* gotype() {
    types::Type* e = Conv<T>::gotype();
    return e ? detail::slice_type(e) : nullptr;
  }
};

template <class K, class V>
struct ConvMapBase {
  using Slot = rt::GoMap*;
  static constexpr bool pointers = true;
  static void go(std::string& out, const TypeNames& n) {
    out += "map[";
    Conv<K>::go(out, n);
    out += "]";
    Conv<V>::go(out, n);
  }
  static types::Type* gotype() {
    types::Type* k = Conv<K>::gotype();
    types::Type* v = Conv<V>::gotype();
    return k && v ? detail::map_type(k, v) : nullptr;
  }
  static const rt::RType* rtype() { return detail::required_rtype(gotype(), "map"); }
};

template <class K, class V>
struct Conv<std::map<K, V>> : ConvMapBase<K, V> {
  using Slot = rt::GoMap*;
  static std::map<K, V> in(const Slot& s) {
    std::map<K, V> m;
    Map<K, V>(s).each([&](K k, V v) { m.emplace(std::move(k), std::move(v)); });
    return m;
  }
  static void out(Slot& s, const std::map<K, V>& v) {
    auto m = Map<K, V>::make();
    s = m.raw();
    for (auto& [k, e] : v) m.set(k, e);
  }
};

template <class K, class V>
struct Conv<Map<K, V>> : ConvMapBase<K, V> {
  using Slot = rt::GoMap*;
  static Map<K, V> in(const Slot& s) { return Map<K, V>(s); }
  static void out(Slot& s, const Map<K, V>& v) { s = v.raw(); }
};

// ---- function values and signatures ----

// The Go text of a parameter list and result list for C++ parameter types A... and result R.
template <class R>
struct Results {
  using Slots = std::tuple<typename Conv<std::decay_t<R>>::Slot>;
  static void go(std::string& out, const TypeNames& n) {
    out += " ";
    Conv<std::decay_t<R>>::go(out, n);
  }
};
template <>
struct Results<void> {
  using Slots = std::tuple<>;
  static void go(std::string&, const TypeNames&) {}
};
template <class... R>
struct Results<std::tuple<R...>> {
  using Slots = std::tuple<typename Conv<std::decay_t<R>>::Slot...>;
  static void go(std::string& out, const TypeNames& n) {
    if constexpr (sizeof...(R) > 0) {
      out += " (";
      bool first = true;
      ((out += first ? "" : ", ", first = false, Conv<std::decay_t<R>>::go(out, n)), ...);
      out += ")";
    }
  }
};

template <class T>
struct IsVariadic : std::false_type {};
template <class T>
struct IsVariadic<Variadic<T>> : std::true_type {};

// Offsets of values laid out as a Go struct of the given slots.
template <class... S>
struct Layout {
  static constexpr size_t count = sizeof...(S);
  static constexpr std::array<size_t, sizeof...(S)> offsets = [] {
    std::array<size_t, sizeof...(S)> o{};
    size_t off = 0, i = 0;
    ((off = detail::align_up(off, alignof(S)), o[i++] = off, off += sizeof(S)), ...);
    (void)i;
    return o;
  }();
  static constexpr size_t align = std::max({size_t(1), alignof(S)...});
  static constexpr size_t size = [] {
    size_t off = 0;
    ((off = detail::align_up(off, alignof(S)) + sizeof(S)), ...);
    return detail::align_up(off, std::max({size_t(1), alignof(S)...}));
  }();
};
template <class Tuple>
struct LayoutOf;
template <class... S>
struct LayoutOf<std::tuple<S...>> : Layout<S...> {};

template <class... A>
void go_params(std::string& out, const TypeNames& n) {
  out += "(";
  bool first = true;
  ((out += first ? "" : ", ", first = false, Conv<std::decay_t<A>>::go(out, n)), ...);
  out += ")";
}

template <class R, class... A>
struct Conv<Func<R(A...)>> {
  using Slot = void*;
  static constexpr bool pointers = true;
  static Func<R(A...)> in(const Slot& s) { return Func<R(A...)>(s); }
  static void out(Slot& s, const Func<R(A...)>& v) { s = v.raw(); }
  static void go(std::string& out, const TypeNames& n) {
    out += "func";
    go_params<A...>(out, n);
    Results<R>::go(out, n);
  }
  static types::Type* gotype() { return nullptr; }
};

template <class T>
class Variadic {
 public:
  using Elem = typename Conv<T>::Slot;
  Variadic() = default;
  explicit Variadic(rt::GoSlice s) : s_(s) {}
  int64_t size() const { return s_.len; }
  bool empty() const { return s_.len == 0; }
  T operator[](int64_t i) const {
    if (i < 0 || i >= s_.len) rt::panic_index(i, s_.len);
    return Conv<T>::in(static_cast<const Elem*>(s_.ptr)[i]);
  }
  struct iterator {
    const Elem* p;
    T operator*() const { return Conv<T>::in(*p); }
    iterator& operator++() {
      ++p;
      return *this;
    }
    bool operator!=(const iterator& o) const { return p != o.p; }
  };
  iterator begin() const { return {static_cast<const Elem*>(s_.ptr)}; }
  iterator end() const { return {static_cast<const Elem*>(s_.ptr) + s_.len}; }
  const rt::GoSlice& raw() const { return s_; }

 private:
  rt::GoSlice s_{nullptr, 0, 0};
};

template <class T>
struct Conv<Variadic<T>> {
  using Slot = rt::GoSlice;
  static constexpr bool pointers = true;
  static Variadic<T> in(const Slot& s) { return Variadic<T>(s); }
  static void out(Slot& s, const Variadic<T>& v) { s = v.raw(); }
  static void go(std::string& out, const TypeNames& n) {
    out += "...";
    Conv<T>::go(out, n);
  }
  static types::Type* gotype() { return nullptr; }
};

// ---- calls: Go argument structs to C++ calls and back ----

template <class Sig>
struct Invoker;
template <class R, class... A>
struct Invoker<R(A...)> {
  template <template <class...> class X>
  using Args = X<A...>;
  using Params = Layout<typename Conv<std::decay_t<A>>::Slot...>;
  using Res = LayoutOf<typename Results<R>::Slots>;
  static constexpr bool variadic = [] {
    if constexpr (sizeof...(A) == 0) return false;
    else return IsVariadic<std::decay_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>>::value;
  }();

  template <size_t I>
  static auto arg(const uint8_t* p) {
    using T = std::decay_t<std::tuple_element_t<I, std::tuple<A...>>>;
    return Conv<T>::in(*reinterpret_cast<const typename Conv<T>::Slot*>(p + Params::offsets[I]));
  }
  template <class F, size_t... I>
  static void run(F& f, const void* params, void* results, std::index_sequence<I...>) {
    auto* p = static_cast<const uint8_t*>(params);
    if constexpr (std::is_void_v<R>) {
      f(arg<I>(p)...);
      (void)p;
    } else {
      store(static_cast<uint8_t*>(results), f(arg<I>(p)...));
    }
  }
  // Calls f with the arguments in params; writes its results.
  template <class F>
  static void run(F& f, const void* params, void* results) {
    run(f, params, results, std::index_sequence_for<A...>{});
  }

  template <class V>
  static void store(uint8_t* r, const V& v) {
    if constexpr (IsTuple<R>::value)
      store_tuple(r, v, std::make_index_sequence<std::tuple_size_v<R>>{});
    else
      Conv<std::decay_t<R>>::out(*reinterpret_cast<typename Conv<std::decay_t<R>>::Slot*>(r), v);
  }
  template <class V, size_t... I>
  static void store_tuple(uint8_t* r, const V& v, std::index_sequence<I...>) {
    (Conv<std::decay_t<std::tuple_element_t<I, R>>>::out(
         *reinterpret_cast<typename Conv<std::decay_t<std::tuple_element_t<I, R>>>::Slot*>(r + Res::offsets[I]),
         std::get<I>(v)),
     ...);
  }

  // The reverse direction: C++ calling Go code. Lays out a (the callee's arguments), runs call
  // and converts its results.
  template <class Call, size_t... I>
  static R call_go(Call&& call, std::index_sequence<I...>, const std::decay_t<A>&... a) {
    alignas(16) uint8_t params[Params::size ? Params::size : 1] = {};
    alignas(16) uint8_t results[Res::size ? Res::size : 1] = {};
    (Conv<std::decay_t<A>>::out(*reinterpret_cast<typename Conv<std::decay_t<A>>::Slot*>(params + Params::offsets[I]), a),
     ...);
    call(Params::size ? params : nullptr, Res::size ? results : nullptr);
    if constexpr (std::is_void_v<R>) {
      return;
    } else if constexpr (IsTuple<R>::value) {
      return load_tuple(results, std::make_index_sequence<std::tuple_size_v<R>>{});
    } else {
      return Conv<std::decay_t<R>>::in(*reinterpret_cast<typename Conv<std::decay_t<R>>::Slot*>(results));
    }
  }
  template <size_t... I>
  static R load_tuple(const uint8_t* r, std::index_sequence<I...>) {
    return R{Conv<std::decay_t<std::tuple_element_t<I, R>>>::in(
        *reinterpret_cast<const typename Conv<std::decay_t<std::tuple_element_t<I, R>>>::Slot*>(r + Res::offsets[I]))...};
  }

  static void go_signature(std::string& out, const TypeNames& n) {
    go_params<A...>(out, n);
    Results<R>::go(out, n);
  }
};

// ---- the views' operations ----

template <class T>
Slice<T> Slice<T>::make(int64_t len, int64_t cap) {
  if (cap < len) cap = len;
  void* p = cap ? rt::gc_alloc(sizeof(T) * size_t(cap), Conv<T>::pointers) : nullptr;
  return Slice(rt::GoSlice{p, len, cap});
}

template <class T>
T& Slice<T>::operator[](int64_t i) const {
  if (i < 0 || i >= s_.len) rt::panic_index(i, s_.len);
  return data()[i];
}

template <class T>
Any Any::of(const T& v) {
  typename Conv<T>::Slot s{};
  Conv<T>::out(s, v);
  return Any(rt::box(detail::required_rtype(Conv<T>::gotype(), "interface{} value"), &s));
}

template <class T>
std::optional<T> Any::get() const {
  types::Type* t = Conv<T>::gotype();
  if (!t || !e_.type || e_.type != detail::rtype(t)) return std::nullopt;
  return Conv<T>::in(*static_cast<const typename Conv<T>::Slot*>(data()));
}

template <class K, class V>
Map<K, V> Map<K, V>::make() {
  return Map(rt::make_map(Conv<Map<K, V>>::rtype()));
}

template <class K, class V>
std::optional<V> Map<K, V>::get(const K& k) const {
  typename Conv<K>::Slot ks{};
  Conv<K>::out(ks, k);
  void* e = rt::map_access(Conv<Map<K, V>>::rtype(), m_, &ks);
  if (!e) return std::nullopt;
  return Conv<V>::in(*static_cast<const typename Conv<V>::Slot*>(e));
}

template <class K, class V>
void Map<K, V>::set(const K& k, const V& v) {
  typename Conv<K>::Slot ks{};
  Conv<K>::out(ks, k);
  typename Conv<V>::Slot vs{};
  Conv<V>::out(vs, v);
  void* e = rt::map_assign(Conv<Map<K, V>>::rtype(), m_, &ks);
  std::memcpy(e, &vs, sizeof vs);
}

template <class K, class V>
void Map<K, V>::erase(const K& k) {
  typename Conv<K>::Slot ks{};
  Conv<K>::out(ks, k);
  rt::map_delete(Conv<Map<K, V>>::rtype(), m_, &ks);
}

template <class K, class V>
template <class F>
void Map<K, V>::each(F&& f) const {
  if (!m_) return;
  rt::MapIter it{};
  rt::map_iter_init(Conv<Map<K, V>>::rtype(), m_, &it);
  while (rt::map_iter_next(&it))
    f(Conv<K>::in(*static_cast<const typename Conv<K>::Slot*>(it.key)),
      Conv<V>::in(*static_cast<const typename Conv<V>::Slot*>(it.elem)));
}

template <class R, class... A>
R Func<R(A...)>::operator()(A... a) const {
  if (!closure_) detail::raise_nil();
  void* c = closure_;
  return Invoker<R(A...)>::call_go([c](const void* p, void* r) { detail::call_func(c, p, r); },
                                   std::index_sequence_for<A...>{}, a...);
}

template <class R, class... A>
R Iface::call(std::string_view method, const A&... a) const {
  if (!i_.itab) detail::raise_nil();
  int idx = detail::method_index(i_.itab, method);
  const rt::Itab* t = i_.itab;
  void* d = i_.data;
  return Invoker<R(A...)>::call_go([t, idx, d](const void* p, void* r) { detail::call_method(t, idx, d, p, r); },
                                   std::index_sequence_for<A...>{}, a...);
}

}  // namespace zerl::go
