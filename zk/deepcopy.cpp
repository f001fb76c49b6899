#include "zk/deepcopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "interp/runtime/chan.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/slice.h"
#include "interp/types/type.h"

namespace zerl::zk {

namespace {

using rt::Kind;
using rt::RType;

void* alloc(const RType* t) { return rt::gc_alloc(size_t(std::max<int64_t>(t->size, 1)), t->has_pointers); }

// A pointer to a record of a host table: a resource (a database handle, a client) to share.
bool host_record(const RType* t) {
  auto* n = t->type ? t->type->as<types::Named>() : nullptr;
  return n && n->obj && n->obj->pkg && n->obj->pkg->is_host;
}

class Copier {
 public:
  // Copies the value at src (of type t) into dst, which holds a plain copy of it or zeros.
  void copy(const RType* t, const void* src, void* dst) {
    switch (t->kind) {
      case Kind::Array: {
        if (t->len == 0) break;
        const RType* e = t->elem;
        for (int64_t i = 0; i < t->len; i++)
          copy(e, static_cast<const uint8_t*>(src) + i * e->size, static_cast<uint8_t*>(dst) + i * e->size);
        break;
      }
      case Kind::Chan: {
        auto* c = *static_cast<rt::Chan* const*>(src);
        *static_cast<rt::Chan**>(dst) = rt::chan_make(t->elem, c ? rt::chan_cap(c) : 0);
        break;
      }
      case Kind::Map: {
        auto* m = *static_cast<rt::GoMap* const*>(src);
        if (!m) {
          *static_cast<rt::GoMap**>(dst) = nullptr;
          break;
        }
        if (void* tied = ancestor(m)) {
          *static_cast<void**>(dst) = tied;
          break;
        }
        rt::GoMap* out = rt::make_map(t, rt::map_len(m));
        path_.push_back({m, out});
        rt::MapIter it{};
        rt::map_iter_init(t, m, &it);
        void* elem = alloc(t->elem);
        while (rt::map_iter_next(&it)) {
          std::memset(elem, 0, size_t(t->elem->size));
          std::memcpy(elem, it.elem, size_t(t->elem->size));
          copy(t->elem, it.elem, elem);
          std::memcpy(rt::map_assign(t, out, it.key), elem, size_t(t->elem->size));
        }
        path_.pop_back();
        *static_cast<rt::GoMap**>(dst) = out;
        break;
      }
      case Kind::Pointer: {
        void* p = *static_cast<void* const*>(src);
        if (!p || host_record(t->elem)) {
          *static_cast<void**>(dst) = p;
          break;
        }
        if (void* tied = ancestor(p)) {
          *static_cast<void**>(dst) = tied;
          break;
        }
        void* out = alloc(t->elem);
        std::memcpy(out, p, size_t(t->elem->size));
        path_.push_back({p, out});
        copy(t->elem, p, out);
        path_.pop_back();
        *static_cast<void**>(dst) = out;
        break;
      }
      case Kind::Slice: {
        auto s = *static_cast<const rt::GoSlice*>(src);
        if (!s.ptr) {
          *static_cast<rt::GoSlice*>(dst) = s;
          break;
        }
        if (void* tied = ancestor(s.ptr)) {
          *static_cast<rt::GoSlice*>(dst) = *static_cast<rt::GoSlice*>(tied);
          break;
        }
        // Built by appending, element by element, as the copy's capacity should come out. A slice
        // that contains itself (a recursive slice type) ties to the copy as far as it is built.
        auto* out = static_cast<rt::GoSlice*>(rt::gc_alloc(sizeof(rt::GoSlice), true));
        *out = rt::GoSlice{nullptr, 0, 0};
        path_.push_back({s.ptr, out});
        const RType* e = t->elem;
        void* elem = alloc(e);
        for (int64_t i = 0; i < s.len; i++) {
          const void* from = static_cast<const uint8_t*>(s.ptr) + i * e->size;
          std::memcpy(elem, from, size_t(e->size));
          copy(e, from, elem);
          *out = rt::append_n(e, *out, elem, 1);
        }
        if (s.len == 0) *out = rt::make_slice(e, 0, 0);
        path_.pop_back();
        *static_cast<rt::GoSlice*>(dst) = *out;
        break;
      }
      case Kind::Struct:
        for (auto& f : t->fields)
          copy(f.type, static_cast<const uint8_t*>(src) + f.offset, static_cast<uint8_t*>(dst) + f.offset);
        break;
      default:
        break;  // dst already holds the plain copy: numbers, texts, functions, interface contents
    }
  }

 private:
  struct Step {
    const void* from;
    void* to;
  };
  // The copy of a value being copied further up the path (a cycle), or null.
  void* ancestor(const void* p) const {
    for (auto& s : path_)
      if (s.from == p) return s.to;
    return nullptr;
  }
  std::vector<Step> path_;
};

// The deep copy of the value at p (of type t), in new memory.
void* clone(const RType* t, const void* p) {
  void* out = alloc(t);
  std::memcpy(out, p, size_t(t->size));
  Copier().copy(t, p, out);
  return out;
}

}  // namespace

go::Any DeepClone(go::Any v) {
  if (v.is_nil()) return {};
  const RType* t = v.type();
  return go::Any(rt::box(t, clone(t, rt::unbox(v.raw()))));
}

go::Error DeepCopyFromTo(go::Any src, go::Any dst) {
  if (src.is_nil()) return {};
  if (dst.is_nil()) return go::Error::make("FromTo: copy target is nil, it should be a valid pointer");
  const RType* dt = dst.type();
  if (dt->kind != Kind::Pointer) return go::Error::make("FromTo: copy target type " + dt->str + " and not a pointer");
  const RType* st = src.type();
  const void* from = rt::unbox(src.raw());
  if (st->kind == Kind::Pointer) {
    from = *static_cast<void* const*>(from);
    if (!from) return {};
    st = st->elem;
  }
  void* target = *static_cast<void* const*>(rt::unbox(dst.raw()));
  if (!target) go::detail::raise("reflect: call of reflect.Value.Set on zero Value");
  const RType* want = dt->elem;
  void* copy = clone(st, from);
  if (want == st) {
    std::memcpy(target, copy, size_t(st->size));
  } else if (want->is_empty_interface() || (want->is_interface() && rt::implements(want, st))) {
    rt::GoEface e = rt::box(st, copy);
    if (want->is_empty_interface())
      *static_cast<rt::GoEface*>(target) = e;
    else
      *static_cast<rt::GoIface*>(target) = rt::eface_to_iface(want, e);
  } else {
    go::detail::raise("reflect.Set: value of type " + st->str + " is not assignable to type " + want->str);
  }
  return {};
}

}  // namespace zerl::zk
