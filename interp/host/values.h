// C++ views of script values in Go's memory layout: what host code uses where it must not copy
// or where it changes a script's value in place. Each view is exactly the Go value's bytes, so a
// host record (a C++ struct whose layout equals the Go struct's) may hold them as fields.
//
// The views hold pointers into the collected heap: keep them on the stack, in collected memory or
// in static storage (a root), never in malloc'd memory such as a std:: container's buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "interp/runtime/map.h"
#include "interp/runtime/value.h"

namespace zerl::go {

using Int = long long;            // Go int (int64_t is long: Go int64)
using Uint = unsigned long long;  // Go uint (uint64_t is unsigned long: Go uint64)
using Rune = char32_t;            // Go rune

// string
class String {
 public:
  String() = default;
  String(rt::GoString s) : s_(s) {}
  // Over static bytes, without a copy (for host variables' initial values).
  template <size_t N>
  String(const char (&lit)[N]) : s_{reinterpret_cast<const uint8_t*>(lit), int64_t(N - 1)} {}
  static String make(std::string_view v);  // a collected copy

  std::string_view view() const { return rt::view(s_); }
  std::string str() const { return std::string(view()); }
  int64_t size() const { return s_.len; }
  bool empty() const { return s_.len == 0; }
  const rt::GoString& raw() const { return s_; }

 private:
  rt::GoString s_{nullptr, 0};
};

// []T where T is an element in Go layout (int64_t, go::String, a host record ...).
template <class T>
class Slice {
 public:
  Slice() = default;
  Slice(rt::GoSlice s) : s_(s) {}
  // make([]T, len, cap): zeroed, collected memory.
  static Slice make(int64_t len, int64_t cap = -1);

  T* data() const { return static_cast<T*>(s_.ptr); }
  int64_t size() const { return s_.len; }
  int64_t cap() const { return s_.cap; }
  bool is_nil() const { return s_.ptr == nullptr; }
  // Go's index check: a bad index raises "index out of range" in the script.
  T& operator[](int64_t i) const;
  T* begin() const { return data(); }
  T* end() const { return data() + s_.len; }
  const rt::GoSlice& raw() const { return s_; }

 private:
  rt::GoSlice s_{nullptr, 0, 0};
};

// interface{}
class Any {
 public:
  Any() = default;
  Any(rt::GoEface e) : e_(e) {}
  // A value of a type with a predeclared Go spelling (integers, float64, string, []string,
  // map[string]int ...), boxed.
  template <class T>
  static Any of(const T& v);
  // The value when its dynamic type is exactly T's Go type, else nothing.
  template <class T>
  std::optional<T> get() const;

  bool is_nil() const { return e_.type == nullptr; }
  const rt::RType* type() const { return e_.type; }
  std::string type_name() const;  // as %T prints it; "<nil>" for nil
  const void* data() const;       // the value's bytes
  const rt::GoEface& raw() const { return e_; }

 private:
  rt::GoEface e_{nullptr, nullptr};
};

// error: nil, or any script or host error value.
class Error {
 public:
  Error() = default;
  Error(rt::GoIface i) : i_(i) {}
  // A new error with this text (as errors.New makes one).
  static Error make(std::string_view text);
  bool is_nil() const { return i_.itab == nullptr; }
  explicit operator bool() const { return !is_nil(); }  // true when there is an error
  std::string text() const;  // Error(); "" for nil. A panic inside it goes on as a panic.
  Any value() const;         // the dynamic value
  const rt::GoIface& raw() const { return i_; }

 private:
  rt::GoIface i_{nullptr, nullptr};
};

// map[K]V with K, V C++ types that have a predeclared Go spelling (see Any::of).
template <class K, class V>
class Map {
 public:
  Map() = default;
  explicit Map(rt::GoMap* m) : m_(m) {}
  static Map make();
  bool is_nil() const { return m_ == nullptr; }
  int64_t size() const { return rt::map_len(m_); }
  std::optional<V> get(const K& k) const;
  void set(const K& k, const V& v);  // raises Go's panic on a nil map
  void erase(const K& k);
  // f(K, V) for every entry, in Go's random order.
  template <class F>
  void each(F&& f) const;
  rt::GoMap* raw() const { return m_; }

 private:
  rt::GoMap* m_ = nullptr;
};

// A func value; calling it runs the script function on the calling thread. A panic that the
// script does not recover goes on through the C++ caller as a C++ exception (never catch it with
// catch (...)) and reaches the script that called the host function as the same panic.
template <class Sig>
class Func;
template <class R, class... A>
class Func<R(A...)> {
 public:
  Func() = default;
  explicit Func(void* closure) : closure_(closure) {}
  bool is_nil() const { return closure_ == nullptr; }
  R operator()(A... a) const;  // a nil func raises the nil dereference panic
  void* raw() const { return closure_; }

 private:
  void* closure_ = nullptr;
};

// A host interface type: derive a struct without data members and give it the interface's
// methods, each forwarding with call<R>("Name", args...). The value may be a script value (a
// script type with those methods) or a host value; calls run on the calling thread.
class Iface {
 public:
  bool is_nil() const { return i_.itab == nullptr; }
  Any value() const;  // the dynamic value
  const rt::GoIface& raw() const { return i_; }
  void set_raw(rt::GoIface i) { i_ = i; }

 protected:
  template <class R, class... A>
  R call(std::string_view method, const A&... a) const;

 private:
  rt::GoIface i_{nullptr, nullptr};
};

// The trailing ...T parameter of a variadic host function: a view of the script's slice whose
// elements convert to T on access.
template <class T>
class Variadic;

}  // namespace zerl::go
