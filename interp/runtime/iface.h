// Interfaces: boxing values, conversions, type assertions, equality and hashing.
#pragma once

#include <cstdint>

#include "interp/runtime/rtype.h"
#include "interp/runtime/value.h"

namespace zerl::rt {

// Boxes the value at `value` (of type t) as interface{}: pointer-shaped types store the word itself,
// others a GC-allocated copy.
GoEface box(const RType* t, const void* value);
// Pointer to the value an interface holds (the data word's address for pointer-shaped types).
inline const void* unbox(const GoEface& e) {
  return e.type && e.type->is_direct() ? static_cast<const void*>(&e.data) : e.data;
}

inline GoEface iface_to_eface(GoIface i) { return GoEface{i.itab ? i.itab->type : nullptr, i.data}; }
// Converts to a non-empty interface type (static conversion: the itab must exist).
GoIface eface_to_iface(const RType* inter, GoEface e);

// x.(T) for a concrete T: copies the value to `out` (t->size bytes). Without ok, a mismatch panics
// with *runtime.TypeAssertionError; with ok, returns false and zeroes out. src_iface: x's static
// interface type (for the message).
void assert_type(const RType* src_iface, GoEface x, const RType* t, void* out);
bool assert_type_ok(GoEface x, const RType* t, void* out);
// x.(I) for an interface I: to an empty interface result (eface) or a non-empty one (iface).
GoEface assert_eface(const RType* src_iface, GoEface x, const RType* inter);
bool assert_eface_ok(GoEface x, const RType* inter, GoEface* out);
GoIface assert_iface(const RType* src_iface, GoEface x, const RType* inter);
bool assert_iface_ok(GoEface x, const RType* inter, GoIface* out);

// Does dynamic type t implement inter?
bool implements(const RType* inter, const RType* t);

// Interface comparison: equal dynamic types and values; panics
// "runtime error: comparing uncomparable type []int" for uncomparable dynamic types.
bool eface_equal(GoEface a, GoEface b);
inline bool iface_equal(GoIface a, GoIface b) { return eface_equal(iface_to_eface(a), iface_to_eface(b)); }
// Hash by dynamic type; panics "runtime error: hash of unhashable type []int".
uint64_t eface_hash(GoEface a, uint64_t seed);

// Equality and hashing of any comparable type (t->equal / t->hash with the nil checks).
bool values_equal(const RType* t, const void* a, const void* b);
uint64_t value_hash(const RType* t, const void* p, uint64_t seed);

}  // namespace zerl::rt
