// Go values in memory: the representations of strings, slices and interfaces (Go's amd64
// layout), shared by the runtime, the VM and the host layer.
#pragma once

#include <cstdint>
#include <string_view>

namespace zerl::rt {

struct RType;
struct Itab;

// string: bytes are immutable and usually GC-allocated (atomic); ptr may be null when len == 0.
struct GoString {
  const uint8_t* ptr;
  int64_t len;
};

// []T
struct GoSlice {
  void* ptr;
  int64_t len;
  int64_t cap;
};

// interface{}: type is null for the nil interface. `data` holds the value itself when the type is
// pointer-shaped (see is_direct in iface.h), else points to a GC-allocated copy that is never
// mutated after boxing.
struct GoEface {
  const RType* type;
  void* data;
};

// A non-empty interface: itab is null for the nil interface.
struct GoIface {
  const Itab* itab;
  void* data;
};

struct GoComplex64 {
  float re, im;
};
struct GoComplex128 {
  double re, im;
};

inline std::string_view view(GoString s) {
  return s.len ? std::string_view(reinterpret_cast<const char*>(s.ptr), size_t(s.len)) : std::string_view();
}

static_assert(sizeof(GoString) == 16 && sizeof(GoSlice) == 24 && sizeof(GoEface) == 16 &&
              sizeof(GoIface) == 16);

}  // namespace zerl::rt
