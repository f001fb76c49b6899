// Interface values: boxing, conversions and type assertions.
#include "interp/runtime/iface.h"

#include <cstring>

#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"

namespace zerl::rt {

// Builds interface values and takes them apart again. A pointer-shaped value is kept in the data
// word itself, any other is copied to collected memory, and unbox hides the difference from the
// assertions. Assertions to a concrete type compare type pointers; those to an interface look up
// an itab, whose absence means that a method is missing.
GoEface box(const RType* t, const void* value) {
  if (!t) return GoEface{nullptr, nullptr};
  if (t->is_direct()) {
    void* w;
    std::memcpy(&w, value, sizeof w);
    return GoEface{t, w};
  }
  void* p = gc_alloc(size_t(t->size), t->has_pointers);
  if (t->size) std::memcpy(p, value, size_t(t->size));
  return GoEface{t, p};
}

GoIface eface_to_iface(const RType* inter, GoEface e) {
  // A nil interface stays nil in the new type and needs no itab.
  if (!e.type) return GoIface{nullptr, nullptr};
  std::string missing;
  const Itab* tab = itab_of(inter, e.type, &missing);
  if (!tab) panic_type_assertion(nullptr, e.type, inter, missing);
  return GoIface{tab, e.data};
}

bool implements(const RType* inter, const RType* t) {
  if (!t) return false;
  if (inter->imethods.empty()) return true;
  return itab_of(inter, t) != nullptr;
}

void assert_type(const RType* src_iface, GoEface x, const RType* t, void* out) {
  if (x.type != t) panic_type_assertion(src_iface, x.type, t);
  // For a pointer-shaped type, unbox points into the local x, so the bytes must be copied out
  // before returning.
  std::memcpy(out, unbox(x), size_t(t->size));
}

bool assert_type_ok(GoEface x, const RType* t, void* out) {
  // Types match by address, so two descriptors of the same type would count as different.
  if (x.type != t) {
    std::memset(out, 0, size_t(t->size));
    return false;
  }
  std::memcpy(out, unbox(x), size_t(t->size));
  return true;
}

GoEface assert_eface(const RType* src_iface, GoEface x, const RType* inter) {
  if (!x.type) panic_type_assertion(nullptr, nullptr, inter);
  // The empty interface accepts every non-nil operand, so no lookup is made.
  if (!inter->imethods.empty()) {
    std::string missing;
    if (!itab_of(inter, x.type, &missing)) panic_type_assertion(src_iface, x.type, inter, missing);
  }
  return x;
}

bool assert_eface_ok(GoEface x, const RType* inter, GoEface* out) {
  if (!x.type || !implements(inter, x.type)) {
    *out = GoEface{nullptr, nullptr};
    return false;
  }
  *out = x;
  return true;
}

GoIface assert_iface(const RType* src_iface, GoEface x, const RType* inter) {
  // Go reports a nil operand of an interface-to-interface assertion without the source type.
  if (!x.type) panic_type_assertion(nullptr, nullptr, inter);
  std::string missing;
  const Itab* tab = itab_of(inter, x.type, &missing);
  if (!tab) panic_type_assertion(src_iface, x.type, inter, missing);
  return GoIface{tab, x.data};
}

bool assert_iface_ok(GoEface x, const RType* inter, GoIface* out) {
  // A nil operand fails like a missing method, without a panic.
  const Itab* tab = x.type ? itab_of(inter, x.type) : nullptr;
  if (!tab) {
    *out = GoIface{nullptr, nullptr};
    return false;
  }
  *out = GoIface{tab, x.data};
  return true;
}

}  // namespace zerl::rt
