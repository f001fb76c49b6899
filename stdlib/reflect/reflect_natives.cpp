// reflect natives over the runtime's type descriptors.
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <gc/gc.h>

#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/rtype.h"
#include "interp/types/checker.h"
#include "interp/vm/native.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {

// The one *reflect.rtype object of each descriptor (so that Type values compare equal).
void* wrapper(const rt::RType* t) {
  if (!t) return nullptr;
  static std::mutex mu;
  static std::map<const rt::RType*, void*> cache;
  std::lock_guard lk(mu);
  void*& w = cache[t];
  if (!w) {
    w = GC_MALLOC_UNCOLLECTABLE(8);
    *static_cast<const rt::RType**>(w) = t;
  }
  return w;
}

const rt::RType* desc(const void* p) { return *static_cast<const rt::RType* const*>(p); }

struct Visit {
  const void *a, *b;
  const rt::RType* t;
};

bool deep(const rt::RType* t, const void* a, const void* b, std::vector<Visit>& seen) {
  switch (t->kind) {
    case rt::Kind::Array: {
      int64_t es = t->elem->size;
      for (int64_t i = 0; i < t->len; i++)
        if (!deep(t->elem, static_cast<const uint8_t*>(a) + i * es, static_cast<const uint8_t*>(b) + i * es, seen))
          return false;
      return true;
    }
    case rt::Kind::Slice: {
      auto* x = static_cast<const rt::GoSlice*>(a);
      auto* y = static_cast<const rt::GoSlice*>(b);
      if ((x->ptr == nullptr) != (y->ptr == nullptr) || x->len != y->len) return false;
      if (x->ptr == y->ptr) return true;
      int64_t es = t->elem->size;
      for (int64_t i = 0; i < x->len; i++)
        if (!deep(t->elem, static_cast<const uint8_t*>(x->ptr) + i * es, static_cast<const uint8_t*>(y->ptr) + i * es,
                  seen))
          return false;
      return true;
    }
    case rt::Kind::Interface: {
      rt::GoEface x, y;
      if (t->is_empty_interface()) {
        x = *static_cast<const rt::GoEface*>(a);
        y = *static_cast<const rt::GoEface*>(b);
      } else {
        x = rt::iface_to_eface(*static_cast<const rt::GoIface*>(a));
        y = rt::iface_to_eface(*static_cast<const rt::GoIface*>(b));
      }
      if (!x.type || !y.type) return x.type == y.type;
      if (x.type != y.type) return false;
      return deep(x.type, rt::unbox(x), rt::unbox(y), seen);
    }
    case rt::Kind::Pointer: {
      void* x = *static_cast<void* const*>(a);
      void* y = *static_cast<void* const*>(b);
      if (x == y) return true;
      if (!x || !y) return false;
      for (auto& v : seen)
        if (v.a == x && v.b == y && v.t == t) return true;
      seen.push_back({x, y, t});
      return deep(t->elem, x, y, seen);
    }
    case rt::Kind::Struct:
      for (auto& f : t->fields)
        if (!deep(f.type, static_cast<const uint8_t*>(a) + f.offset, static_cast<const uint8_t*>(b) + f.offset, seen))
          return false;
      return true;
    case rt::Kind::Map: {
      auto* x = *static_cast<rt::GoMap* const*>(a);
      auto* y = *static_cast<rt::GoMap* const*>(b);
      if ((x == nullptr) != (y == nullptr) || rt::map_len(x) != rt::map_len(y)) return false;
      if (x == y) return true;
      for (auto& v : seen)
        if (v.a == x && v.b == y && v.t == t) return true;
      seen.push_back({x, y, t});
      auto* it = static_cast<rt::MapIter*>(rt::gc_alloc(sizeof(rt::MapIter), true));
      rt::map_iter_init(t, x, it);
      while (rt::map_iter_next(it)) {
        void* v2 = rt::map_access(t, y, it->key);
        if (!v2 || !deep(t->elem, it->elem, v2, seen)) return false;
      }
      return true;
    }
    case rt::Kind::Func:
      return *static_cast<void* const*>(a) == nullptr && *static_cast<void* const*>(b) == nullptr;
    default: return rt::values_equal(t, a, b);
  }
}

const rt::GoEface& arg_eface(const void* p) { return *static_cast<const rt::GoEface*>(p); }

const rt::GoEface& need(const void* p) {
  const rt::GoEface& e = arg_eface(p);
  if (!e.type) rt::panic_plain("reflect: call of reflect.Value method on zero Value");
  return e;
}

rt::GoEface boxed(const rt::RType* t, const void* v) { return rt::box(t, v); }

}  // namespace

#define DESC(name, T, expr)                                                       \
  vm::register_native("reflect", name, [](const void* p, void* r) {               \
    const rt::RType* t = desc(p);                                                 \
    *static_cast<T*>(r) = (expr);                                                 \
  })

void register_reflect_natives() {
  vm::register_native("reflect", "typeOf", [](const void* p, void* r) {
    *static_cast<void**>(r) = wrapper(arg_eface(p).type);
  });
  DESC("descString", rt::GoString, vm::gostr(t->str));
  DESC("descName", rt::GoString, vm::gostr(t->name));
  DESC("descPkgPath", rt::GoString, vm::gostr(t->pkg_path));
  DESC("descKind", int64_t, int64_t(t->kind));
  DESC("descSize", int64_t, t->size);
  DESC("descElem", void*, wrapper(t->elem));
  DESC("descKey", void*, wrapper(t->key));
  DESC("descLen", int64_t, t->len);
  DESC("descNumField", int64_t, int64_t(t->fields.size()));
  DESC("descNumMethod", int64_t, int64_t(t->is_interface() ? t->imethods.size() : t->methods.size()));
  DESC("descComparable", bool, t->comparable);
  vm::register_native("reflect", "DeepEqual", [](const void* p, void* r) {
    auto* a = static_cast<const rt::GoEface*>(p);
    std::vector<Visit> seen;
    bool eq;
    if (!a[0].type || !a[1].type)
      eq = a[0].type == a[1].type;
    else
      eq = a[0].type == a[1].type && deep(a[0].type, rt::unbox(a[0]), rt::unbox(a[1]), seen);
    *static_cast<bool*>(r) = eq;
  });
  vm::register_native("reflect", "valInt", [](const void* p, void* r) {
    const auto& e = need(p);
    *static_cast<int64_t*>(r) = rt::load_int(e.type, rt::unbox(e));
  });
  vm::register_native("reflect", "valUint", [](const void* p, void* r) {
    const auto& e = need(p);
    *static_cast<uint64_t*>(r) = rt::load_uint(e.type, rt::unbox(e));
  });
  vm::register_native("reflect", "valFloat", [](const void* p, void* r) {
    const auto& e = need(p);
    *static_cast<double*>(r) = rt::load_float(e.type, rt::unbox(e));
  });
  vm::register_native("reflect", "valComplex", [](const void* p, void* r) {
    const auto& e = need(p);
    auto* out = static_cast<double*>(r);
    if (e.type->kind == rt::Kind::Complex64) {
      auto* c = static_cast<const float*>(rt::unbox(e));
      out[0] = c[0];
      out[1] = c[1];
    } else if (e.type->kind == rt::Kind::Complex128) {
      std::memcpy(out, rt::unbox(e), 16);
    } else {
      rt::panic_plain("reflect: call of reflect.Value.Complex on " + e.type->str + " Value");
    }
  });
  vm::register_native("reflect", "valString", [](const void* p, void* r) {
    *static_cast<rt::GoString*>(r) = *static_cast<const rt::GoString*>(rt::unbox(need(p)));
  });
  vm::register_native("reflect", "valBool", [](const void* p, void* r) {
    *static_cast<bool*>(r) = *static_cast<const bool*>(rt::unbox(need(p)));
  });
  vm::register_native("reflect", "valLen", [](const void* p, void* r) {
    const auto& e = need(p);
    const void* v = rt::unbox(e);
    int64_t n = 0;
    switch (e.type->kind) {
      case rt::Kind::String: n = static_cast<const rt::GoString*>(v)->len; break;
      case rt::Kind::Slice: n = static_cast<const rt::GoSlice*>(v)->len; break;
      case rt::Kind::Array: n = e.type->len; break;
      case rt::Kind::Map: n = rt::map_len(*static_cast<rt::GoMap* const*>(v)); break;
      default: rt::panic_plain("reflect: call of reflect.Value.Len on " + e.type->str + " Value");
    }
    *static_cast<int64_t*>(r) = n;
  });
  vm::register_native("reflect", "valIndex", [](const void* p, void* r) {
    struct A {
      rt::GoEface e;
      int64_t i;
    };
    auto* a = static_cast<const A*>(p);
    const rt::RType* t = a->e.type;
    const void* v = rt::unbox(need(p));
    rt::GoEface out{};
    if (t->kind == rt::Kind::Slice) {
      auto* s = static_cast<const rt::GoSlice*>(v);
      if (uint64_t(a->i) >= uint64_t(s->len)) rt::panic_plain("reflect: slice index out of range");
      out = boxed(t->elem, static_cast<const uint8_t*>(s->ptr) + a->i * t->elem->size);
    } else if (t->kind == rt::Kind::Array) {
      if (uint64_t(a->i) >= uint64_t(t->len)) rt::panic_plain("reflect: array index out of range");
      out = boxed(t->elem, static_cast<const uint8_t*>(v) + a->i * t->elem->size);
    } else if (t->kind == rt::Kind::String) {
      auto* s = static_cast<const rt::GoString*>(v);
      if (uint64_t(a->i) >= uint64_t(s->len)) rt::panic_plain("reflect: string index out of range");
      uint8_t c = s->ptr[a->i];
      out = boxed(rt::type_of(types::basic(types::BasicKind::Uint8)), &c);
    } else {
      rt::panic_plain("reflect: call of reflect.Value.Index on " + t->str + " Value");
    }
    *static_cast<rt::GoEface*>(r) = out;
  });
  vm::register_native("reflect", "valField", [](const void* p, void* r) {
    struct A {
      rt::GoEface e;
      int64_t i;
    };
    auto* a = static_cast<const A*>(p);
    const rt::RType* t = need(p).type;
    if (t->kind != rt::Kind::Struct) rt::panic_plain("reflect: call of reflect.Value.Field on " + t->str + " Value");
    if (uint64_t(a->i) >= t->fields.size()) rt::panic_plain("reflect: Field index out of range");
    const auto& f = t->fields[size_t(a->i)];
    *static_cast<rt::GoEface*>(r) = boxed(f.type, static_cast<const uint8_t*>(rt::unbox(a->e)) + f.offset);
  });
  vm::register_native("reflect", "valElem", [](const void* p, void* r) {
    const auto& e = need(p);
    rt::GoEface out{};
    if (e.type->kind == rt::Kind::Pointer) {
      if (e.data) out = boxed(e.type->elem, e.data);
    } else if (e.type->kind == rt::Kind::Interface) {
      out = *static_cast<const rt::GoEface*>(e.data);
    } else {
      rt::panic_plain("reflect: call of reflect.Value.Elem on " + e.type->str + " Value");
    }
    *static_cast<rt::GoEface*>(r) = out;
  });
  vm::register_native("reflect", "valIsNil", [](const void* p, void* r) {
    const auto& e = need(p);
    bool nil;
    switch (e.type->kind) {
      case rt::Kind::Pointer: case rt::Kind::Map: case rt::Kind::Chan: case rt::Kind::Func:
      case rt::Kind::UnsafePointer: nil = e.data == nullptr; break;
      case rt::Kind::Slice: nil = static_cast<const rt::GoSlice*>(e.data)->ptr == nullptr; break;
      default: rt::panic_plain("reflect: call of reflect.Value.IsNil on " + e.type->str + " Value");
    }
    *static_cast<bool*>(r) = nil;
  });
}

}  // namespace zerl::stdlib
