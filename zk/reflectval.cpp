#include "zk/reflectval.h"

#include <gc/gc_allocator.h>

#include <cstring>
#include <map>
#include <mutex>

#include "interp/runtime/iface.h"
#include "interp/runtime/rtype.h"
#include "interp/types/type.h"

namespace zerl::zk {

namespace {

// The store's values hold collected pointers: its nodes live in collected memory, the map
// object itself in static storage (a root).
using Store = std::map<std::string, rt::GoEface, std::less<>,
                       gc_allocator<std::pair<const std::string, rt::GoEface>>>;
std::mutex g_store_mu;
Store g_store;

bool nillable(const rt::RType* t) {
  return t->is_direct() || t->kind == rt::Kind::Slice || t->kind == rt::Kind::Interface;
}

// Go's assignability of a value of type v to a variable of type t, t not an interface.
bool assignable(const rt::RType* v, const rt::RType* t) {
  if (v == t) return true;
  if (v->named && t->named) return false;
  if (!v->type || !t->type) return false;
  if (types::identical(v->type->underlying(), t->type->underlying())) return true;
  // a bidirectional channel to a channel type of the same element
  return v->kind == rt::Kind::Chan && t->kind == rt::Kind::Chan && v->chan_dir == 0 && v->elem == t->elem &&
         !(v->named && t->named);
}

}  // namespace

void SetVar(std::string_view name, go::Any value) {
  std::lock_guard lk(g_store_mu);
  g_store.insert_or_assign(std::string(name), value.raw());
}

go::Any GetVar(std::string_view name) {
  rt::GoEface v{};
  {
    std::lock_guard lk(g_store_mu);
    auto it = g_store.find(name);
    if (it != g_store.end()) v = it->second;
  }
  return go::Any(v);
}

void SetValue(go::Any p, go::Any v) {
  const rt::RType* pt = p.type();
  if (!pt || pt->kind != rt::Kind::Pointer)
    go::detail::raise("setValue: the first argument of type " + p.type_name() + " is not a pointer");
  void* dst = p.raw().data;
  if (!dst) go::detail::raise("setValue: the pointer is nil");
  const rt::RType* t = pt->elem;
  const rt::RType* vt = v.type();
  if (!vt) {
    if (!nillable(t)) go::detail::raise("setValue: nil is not assignable to type " + t->str);
    std::memset(dst, 0, size_t(t->size));
    return;
  }
  if (t->kind == rt::Kind::Interface) {
    if (t->imethods.empty()) {
      *static_cast<rt::GoEface*>(dst) = v.raw();
      return;
    }
    std::string missing;
    const rt::Itab* tab = rt::itab_of(t, vt, &missing);
    if (!tab)
      go::detail::raise("setValue: value of type " + vt->str + " is not assignable to type " + t->str +
                        " (missing method " + missing + ")");
    *static_cast<rt::GoIface*>(dst) = rt::GoIface{tab, v.raw().data};
    return;
  }
  if (!assignable(vt, t))
    go::detail::raise("setValue: value of type " + vt->str + " is not assignable to type " + t->str);
  std::memmove(dst, rt::unbox(v.raw()), size_t(t->size));
}

go::Any GetValue(go::Any v) {
  const rt::RType* t = v.type();
  if (!t || t->kind != rt::Kind::Pointer) return v;
  const void* p = v.raw().data;
  if (!p) return go::Any();
  const rt::RType* e = t->elem;
  if (e->kind == rt::Kind::Interface) {
    // the pointee's dynamic value, as reflect's Elem().Interface() gives it
    if (e->imethods.empty()) return go::Any(*static_cast<const rt::GoEface*>(p));
    return go::Any(rt::iface_to_eface(*static_cast<const rt::GoIface*>(p)));
  }
  return go::Any(rt::box(e, p));
}

std::string TypeOfValue(go::Any v) { return v.type_name(); }

std::string TypeOfValueReflect(go::Any v) { return v.type() ? v.type()->str : "<nil>"; }

namespace {

template <class T>
bool xor_of(go::Any a, go::Any b, go::Any* out) {
  std::optional<T> x = a.get<T>();
  if (!x) return false;
  std::optional<T> y = b.get<T>();
  if (!y)
    go::detail::raise("bitXor: operands of different types " + a.type_name() + " and " + b.type_name());
  *out = go::Any::of<T>(T(*x ^ *y));
  return true;
}

}  // namespace

go::Any BitXor(go::Any a, go::Any b) {
  go::Any r;
  if (xor_of<go::Int>(a, b, &r) || xor_of<int8_t>(a, b, &r) || xor_of<int16_t>(a, b, &r) ||
      xor_of<int32_t>(a, b, &r) || xor_of<int64_t>(a, b, &r) || xor_of<go::Uint>(a, b, &r) ||
      xor_of<uint8_t>(a, b, &r) || xor_of<uint16_t>(a, b, &r) || xor_of<uint32_t>(a, b, &r) ||
      xor_of<uint64_t>(a, b, &r))
    return r;
  return go::Any::of<go::Int>(0);
}

go::Slice<go::Any> RemoveItemsInArray(go::Slice<go::Any> list, go::Int start, go::Int end) {
  int64_t n = list.size();
  if (start < 0 || start >= n || end < 0 || end >= n || end < start) return {};
  go::Any* d = list.data();
  int64_t gone = end - start + 1;
  std::memmove(static_cast<void*>(d + start), d + end + 1, sizeof(go::Any) * size_t(n - end - 1));
  return go::Slice<go::Any>(rt::GoSlice{d, n - gone, list.cap()});
}

}  // namespace zerl::zk
