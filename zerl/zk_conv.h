// Conversions of the toolkit's plain C++ result types for the script tables: zk::Error as Go's
// error, std::optional lists and maps as nil or non-nil values, and an adaptor that gives a
// function's int64_t parameters and results Go's int.
#pragma once

#include <optional>
#include <tuple>
#include <type_traits>

#include "interp/host/table.h"
#include "zk/goerr.h"

namespace zerl::go {

template <>
struct Conv<zk::Error> {
  using Slot = rt::GoIface;
  static constexpr bool pointers = true;
  static zk::Error in(const Slot& s) {
    Error e(s);
    if (e.is_nil()) return {};
    return zk::NewError(e.text());
  }
  static void out(Slot& s, const zk::Error& e) { s = e ? Error::make(e.text).raw() : Slot{nullptr, nullptr}; }
  static void go(std::string& out, const TypeNames&) { out += "error"; }
  static types::Type* gotype() { return detail::error_type(); }
};

// A list or map that may be absent: nullopt is nil; a present empty list is a non-nil one.
template <class T>
struct Conv<std::optional<T>> {
  using E = Conv<T>;
  using Slot = typename E::Slot;
  static constexpr bool pointers = E::pointers;
  static bool is_nil(const Slot& s) {
    if constexpr (std::is_same_v<Slot, rt::GoSlice>) return s.ptr == nullptr;
    else if constexpr (std::is_pointer_v<Slot>) return s == nullptr;
    else return false;
  }
  static std::optional<T> in(const Slot& s) {
    if (is_nil(s)) return std::nullopt;
    return E::in(s);
  }
  static void out(Slot& s, const std::optional<T>& v) {
    s = Slot{};
    if (!v) return;
    E::out(s, *v);
    if constexpr (std::is_same_v<Slot, rt::GoSlice>) {
      static uint8_t zerobase;
      if (!s.ptr) s.ptr = &zerobase;
    }
  }
  static void go(std::string& out, const TypeNames& n) { E::go(out, n); }
  static types::Type* gotype() { return E::gotype(); }
};

}  // namespace zerl::go

namespace zerl::zerlbind {

// int64_t (C++'s long) is Go's int64; a toolkit function whose Go signature says int gets go::Int.
template <class T>
struct AsInt {
  using type = T;
};
template <>
struct AsInt<int64_t> {
  using type = go::Int;
};
template <class... T>
struct AsInt<std::tuple<T...>> {
  using type = std::tuple<typename AsInt<T>::type...>;
};

template <auto F, class Sig = typename host::detail::FnTraits<decltype(F)>::Sig>
struct IntFn;
template <auto F, class R, class... A>
struct IntFn<F, R(A...)> {
  static typename AsInt<R>::type call(typename AsInt<std::decay_t<A>>::type... a) {
    if constexpr (std::is_void_v<R>)
      F(a...);
    else
      return typename AsInt<R>::type(F(a...));
  }
};

}  // namespace zerl::zerlbind
