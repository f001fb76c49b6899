// reflect natives over the runtime's type descriptors: type queries, types built at run time,
// and the memory, map, channel and call operations under reflect.Value.
#include <cstring>
#include <map>
#include <set>
#include <mutex>
#include <tuple>
#include <vector>

#include <gc/gc.h>

#include "interp/runtime/call.h"
#include "interp/runtime/chan.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/rtype.h"
#include "interp/runtime/select.h"
#include "interp/runtime/slice.h"
#include "interp/types/checker.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "interp/vm/vm.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {

using rt::Kind;
using rt::RType;

// Tables keyed by descriptors; they forget those that an interpreter's end frees.
std::mutex g_wrap_mu, g_built_mu, g_made_mu;
std::map<const RType*, void*> g_wrappers;
std::map<std::tuple<char, const RType*, const RType*, int64_t>, const RType*> g_built;
std::map<const RType*, vm::Func*> g_made_entries;

void forget(const std::vector<const RType*>& gone) {
  std::set<const RType*> set(gone.begin(), gone.end());
  {
    std::lock_guard lk(g_wrap_mu);
    for (const RType* t : gone)
      if (auto it = g_wrappers.find(t); it != g_wrappers.end()) {
        GC_FREE(it->second);
        g_wrappers.erase(it);
      }
  }
  {
    std::lock_guard lk(g_built_mu);
    std::erase_if(g_built, [&](const auto& e) {
      return set.count(std::get<1>(e.first)) || set.count(std::get<2>(e.first)) || set.count(e.second);
    });
  }
  std::lock_guard lk(g_made_mu);
  for (const RType* t : gone)
    if (auto it = g_made_entries.find(t); it != g_made_entries.end()) {
      delete it->second;
      g_made_entries.erase(it);
    }
}

void watch_releases() {
  static bool once = (rt::add_release_hook(&forget), true);
  (void)once;
}

// The one *reflect.rtype object of each descriptor (so that Type values compare equal).
void* wrapper(const RType* t) {
  if (!t) return nullptr;
  watch_releases();
  auto& cache = g_wrappers;
  std::lock_guard lk(g_wrap_mu);
  void*& w = cache[t];
  if (!w) {
    w = GC_MALLOC_UNCOLLECTABLE(8);
    *static_cast<const RType**>(w) = t;
  }
  return w;
}

// The descriptor behind a *rtype argument.
const RType* unwrap(void* w) { return w ? *static_cast<const RType* const*>(w) : nullptr; }

// reflect.Value in memory.
struct RValue {
  void* typ;
  void* ptr;
  uint64_t flag;
};

RValue make_value(const RType* t, void* p) { return RValue{wrapper(t), p, uint64_t(t->kind)}; }

void* alloc_value(const RType* t) { return rt::gc_alloc(size_t(t->size), t->has_pointers); }

void* new_word(void* w) {
  auto* c = static_cast<void**>(GC_MALLOC(8));
  *c = w;
  return c;
}

// A pointer to memory holding the value an interface holds (never the interface's own box for
// pointer-shaped values, whose word is copied into a cell).
void* value_ptr(const rt::GoEface& e) { return e.type->is_direct() ? new_word(e.data) : e.data; }

rt::GoEface load_iface(const RType* t, const void* p) {
  if (t->is_empty_interface()) return *static_cast<const rt::GoEface*>(p);
  return rt::iface_to_eface(*static_cast<const rt::GoIface*>(p));
}

types::Type* checker_type(const RType* t) {
  if (!t->type) rt::panic_plain("reflect: type " + t->str + " cannot be composed");
  return t->type;
}

// Built types, by (operation, operands): the checker's types are made once per combination.
const RType* built(char op, const RType* a, const RType* b, int64_t n, types::Type* (*make)(const RType*, const RType*, int64_t)) {
  watch_releases();
  auto& cache = g_built;
  std::unique_lock lk(g_built_mu);
  auto key = std::make_tuple(op, a, b, n);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  lk.unlock();
  const RType* r = rt::type_of(make(a, b, n));
  lk.lock();
  return cache[key] = r;
}

// ---- call layout: [results][params], each field at its alignment ----

int64_t align_up(int64_t x, int64_t a) { return (x + a - 1) / a * a; }

struct Layout {
  std::vector<int64_t> params, results;
  int64_t params_off = 0, params_size = 0, results_size = 0;
};

Layout layout_of(const RType* ft) {
  Layout L;
  int64_t off = 0;
  for (auto* r : ft->results) {
    off = align_up(off, r->align);
    L.results.push_back(off);
    off += r->size;
  }
  L.results_size = align_up(off, 8);
  L.params_off = L.results_size;
  off = 0;
  int64_t maxa = 1;
  for (auto* p : ft->params) {
    off = align_up(off, p->align);
    L.params.push_back(off);
    off += p->size;
    maxa = std::max(maxa, p->align);
  }
  L.params_size = align_up(off, maxa);
  return L;
}

// ---- DeepEqual ----

struct Visit {
  const void *a, *b;
  const RType* t;
};

bool deep(const RType* t, const void* a, const void* b, std::vector<Visit>& seen) {
  switch (t->kind) {
    case Kind::Array: {
      int64_t es = t->elem->size;
      for (int64_t i = 0; i < t->len; i++)
        if (!deep(t->elem, static_cast<const uint8_t*>(a) + i * es, static_cast<const uint8_t*>(b) + i * es, seen))
          return false;
      return true;
    }
    case Kind::Slice: {
      auto* x = static_cast<const rt::GoSlice*>(a);
      auto* y = static_cast<const rt::GoSlice*>(b);
      if ((x->ptr == nullptr) != (y->ptr == nullptr) || x->len != y->len) return false;
      if (x->ptr == y->ptr) return true;
      for (auto& v : seen)
        if (v.a == x->ptr && v.b == y->ptr && v.t == t) return true;
      seen.push_back({x->ptr, y->ptr, t});
      int64_t es = t->elem->size;
      for (int64_t i = 0; i < x->len; i++)
        if (!deep(t->elem, static_cast<const uint8_t*>(x->ptr) + i * es, static_cast<const uint8_t*>(y->ptr) + i * es,
                  seen))
          return false;
      return true;
    }
    case Kind::Interface: {
      rt::GoEface x = load_iface(t, a), y = load_iface(t, b);
      if (!x.type || !y.type) return x.type == y.type;
      if (x.type != y.type) return false;
      return deep(x.type, rt::unbox(x), rt::unbox(y), seen);
    }
    case Kind::Pointer: {
      void* x = *static_cast<void* const*>(a);
      void* y = *static_cast<void* const*>(b);
      if (x == y) return true;
      if (!x || !y) return false;
      for (auto& v : seen)
        if (v.a == x && v.b == y && v.t == t) return true;
      seen.push_back({x, y, t});
      return deep(t->elem, x, y, seen);
    }
    case Kind::Struct:
      for (auto& f : t->fields)
        if (!deep(f.type, static_cast<const uint8_t*>(a) + f.offset, static_cast<const uint8_t*>(b) + f.offset, seen))
          return false;
      return true;
    case Kind::Map: {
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
    case Kind::Func:
      return *static_cast<void* const*>(a) == nullptr && *static_cast<void* const*>(b) == nullptr;
    default: return rt::values_equal(t, a, b);
  }
}

bool is_zero(const RType* t, const uint8_t* p) {
  switch (t->kind) {
    case Kind::Array:
      for (int64_t i = 0; i < t->len; i++)
        if (!is_zero(t->elem, p + i * t->elem->size)) return false;
      return true;
    case Kind::Struct:
      for (auto& f : t->fields)
        if (!is_zero(f.type, p + f.offset)) return false;
      return true;
    case Kind::String: return reinterpret_cast<const rt::GoString*>(p)->len == 0;
    case Kind::Slice: return reinterpret_cast<const rt::GoSlice*>(p)->ptr == nullptr;
    case Kind::Interface: return *reinterpret_cast<void* const*>(p) == nullptr;
    default:
      for (int64_t i = 0; i < t->size; i++)
        if (p[i]) return false;
      return true;
  }
}

// ---- assignability and convertibility, as reflect decides them ----

bool same_underlying(const RType* a, const RType* b, bool ignore_tags) {
  if (a == b) return true;
  if (a->kind != b->kind || !a->type || !b->type) return false;
  types::Type* x = a->type->underlying();
  types::Type* y = b->type->underlying();
  return ignore_tags ? types::identical_ignore_tags(x, y) : types::identical(x, y);
}

bool type_implements(const RType* inter, const RType* t) {
  if (!t->is_interface()) return rt::implements(inter, t);
  for (auto& m : inter->imethods) {
    bool found = false;
    for (auto& n : t->imethods)
      if (n.name == m.name && n.pkg_path == m.pkg_path && n.type == m.type) found = true;
    if (!found) return false;
  }
  return true;
}

bool assignable(const RType* from, const RType* to) {
  if (from == to) return true;
  if (to->is_interface()) return type_implements(to, from);
  if (from->named && to->named) return false;
  if (from->kind == Kind::Chan && to->kind == Kind::Chan && from->chan_dir == 0 && from->elem == to->elem) return true;
  return same_underlying(from, to, false);
}

bool byte_or_rune_slice(const RType* t) {
  return t->kind == Kind::Slice && (t->elem->kind == Kind::Uint8 || t->elem->kind == Kind::Int32) &&
         t->elem->pkg_path.empty();
}

bool convertible(const RType* from, const RType* to) {
  auto numeric = [](const RType* t) { return t->is_integer() || t->is_float(); };
  if (numeric(from) && numeric(to)) return true;
  if (from->is_complex() && to->is_complex()) return true;
  if (from->is_integer() && to->kind == Kind::String) return true;
  if (byte_or_rune_slice(from) && to->kind == Kind::String) return true;
  if (from->kind == Kind::String && byte_or_rune_slice(to)) return true;
  if (from->kind == Kind::Slice && to->kind == Kind::Pointer && to->elem->kind == Kind::Array &&
      to->elem->elem == from->elem)
    return true;
  if (same_underlying(from, to, true)) return true;
  if (from->kind == Kind::Pointer && to->kind == Kind::Pointer && !from->named && !to->named &&
      same_underlying(from->elem, to->elem, true))
    return true;
  return to->is_interface() && type_implements(to, from);
}

// ---- method values and made functions ----

// A method value: the method's interface entry bound to a receiver word.
void* bind(void* entry, void* recv_word) {
  auto* c = static_cast<vm::Closure*>(GC_MALLOC(sizeof(vm::Closure) + 16));
  c->fn = vm::bound_func();
  c->slots[0] = entry;
  c->slots[1] = recv_word;
  return c;
}

struct MadeFunc {
  const RType* ft;
  void* fn;  // func([]Value) []Value
};

std::string closure_name(void* fn) {
  auto* c = static_cast<vm::Closure*>(fn);
  return c && c->fn ? c->fn->name : "closure";
}

// The body of every function made by MakeFunc: the arguments as Values in, results checked out.
void made_func_call(void* recv, const void* params, void* results) {
  vm::Thread* th = vm::Thread::current();
  vm::Panic* by = th->deferred_by();  // read first: any other native call clears it
  auto* mf = static_cast<MadeFunc*>(recv);
  const RType* ft = mf->ft;
  Layout L = layout_of(ft);
  size_t n = ft->params.size();
  auto* argv = static_cast<RValue*>(GC_MALLOC(sizeof(RValue) * (n ? n : 1)));
  for (size_t i = 0; i < n; i++) {
    const RType* pt = ft->params[i];
    void* cell = alloc_value(pt);
    std::memcpy(cell, static_cast<const uint8_t*>(params) + L.params[i], size_t(pt->size));
    argv[i] = make_value(pt, cell);
  }
  rt::GoSlice args{argv, int64_t(n), int64_t(n)};
  rt::GoSlice res{};
  th->call(mf->fn, nullptr, nullptr, &args, &res, by);
  if (size_t(res.len) != ft->results.size())
    rt::panic_plain("reflect: wrong return count from function created by MakeFunc");
  auto* rv = static_cast<RValue*>(res.ptr);
  for (size_t i = 0; i < ft->results.size(); i++) {
    const RType* want = ft->results[i];
    const RType* have = unwrap(rv[i].typ);
    void* dst = static_cast<uint8_t*>(results) + L.results[i];
    if (!have) rt::panic_plain("reflect: function created by MakeFunc using " + closure_name(mf->fn) + " returned zero Value");
    if (rv[i].flag & (1 << 5 | 1 << 6))
      rt::panic_plain("reflect: function created by MakeFunc using " + closure_name(mf->fn) +
                      " returned value obtained from unexported field");
    if (have == want || (!want->is_interface() && assignable(have, want))) {
      std::memcpy(dst, rv[i].ptr, size_t(want->size));
    } else if (want->is_interface() && assignable(have, want)) {
      rt::GoEface e = have->is_interface() ? load_iface(have, rv[i].ptr) : rt::box(have, rv[i].ptr);
      if (want->is_empty_interface())
        *static_cast<rt::GoEface*>(dst) = e;
      else
        *static_cast<rt::GoIface*>(dst) = e.type ? rt::GoIface{rt::itab_of(want, e.type), e.data} : rt::GoIface{};
    } else {
      rt::panic_plain("reflect.MakeFunc: value of type " + have->str + " is not assignable to type " + want->str);
    }
  }
}

// The made-function entry for a func type: a native method whose receiver word is a MadeFunc.
vm::Func* made_func_entry(const RType* ft) {
  watch_releases();
  auto& cache = g_made_entries;
  std::lock_guard lk(g_made_mu);
  vm::Func*& f = cache[ft];
  if (!f) {
    Layout L = layout_of(ft);
    f = new vm::Func;
    f->name = "reflect.makeFuncStub";
    f->file = "reflect";
    f->kind = vm::FuncKind::NativeMethod;
    f->results_size = int32_t(L.results_size);
    f->params_off = int32_t(L.params_off);
    f->params_size = int32_t(L.params_size);
    f->recv_off = int32_t(align_up(L.params_off + L.params_size, 8));
    f->recv_size = 8;
    f->frame_size = f->recv_off + 8;
    f->native_method = made_func_call;
    f->finish();
  }
  return f;
}

// ---- argument and result structs of the natives ----

template <class T>
T& arg(const void* p, size_t off) {
  return *reinterpret_cast<T*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(p)) + off);
}
template <class T>
T& res(void* p, size_t off) {
  return *reinterpret_cast<T*>(static_cast<uint8_t*>(p) + off);
}

const RType* D(const void* p, size_t off = 0) { return arg<const RType*>(p, off); }  // uintptr desc
const RType* W(const void* p, size_t off = 0) { return unwrap(arg<void*>(p, off)); }  // *rtype

#define NATIVE(name) stdlib::native("reflect", name, [](const void* a, [[maybe_unused]] void* r)

void register_type_natives() {
  NATIVE("typeOf") { res<void*>(r, 0) = wrapper(arg<rt::GoEface>(a, 0).type); });
  NATIVE("descString") { res<rt::GoString>(r, 0) = vm::gostr(D(a)->str); });
  NATIVE("descName") { res<rt::GoString>(r, 0) = vm::gostr(D(a)->name); });
  NATIVE("descPkgPath") { res<rt::GoString>(r, 0) = vm::gostr(D(a)->pkg_path); });
  NATIVE("descKind") { res<int64_t>(r, 0) = int64_t(D(a)->kind); });
  NATIVE("descSize") { res<int64_t>(r, 0) = D(a)->size; });
  NATIVE("descAlign") { res<int64_t>(r, 0) = D(a)->align; });
  NATIVE("descElem") { res<void*>(r, 0) = wrapper(D(a)->elem); });
  NATIVE("descKey") { res<void*>(r, 0) = wrapper(D(a)->key); });
  NATIVE("descLen") { res<int64_t>(r, 0) = D(a)->len; });
  NATIVE("descNumField") { res<int64_t>(r, 0) = int64_t(D(a)->fields.size()); });
  NATIVE("descComparable") { res<bool>(r, 0) = D(a)->comparable; });
  NATIVE("descNumIn") { res<int64_t>(r, 0) = int64_t(D(a)->params.size()); });
  NATIVE("descNumOut") { res<int64_t>(r, 0) = int64_t(D(a)->results.size()); });
  NATIVE("descIn") { res<void*>(r, 0) = wrapper(D(a)->params[size_t(arg<int64_t>(a, 8))]); });
  NATIVE("descOut") { res<void*>(r, 0) = wrapper(D(a)->results[size_t(arg<int64_t>(a, 8))]); });
  NATIVE("descVariadic") { res<bool>(r, 0) = D(a)->variadic; });
  NATIVE("descChanDir") { res<int64_t>(r, 0) = D(a)->chan_dir; });
  NATIVE("descField") {
    const rt::RField& f = D(a)->fields[size_t(arg<int64_t>(a, 8))];
    res<rt::GoString>(r, 0) = vm::gostr(f.name);
    res<rt::GoString>(r, 16) = vm::gostr(f.pkg_path);
    res<void*>(r, 32) = wrapper(f.type);
    res<rt::GoString>(r, 40) = vm::gostr(f.tag);
    res<int64_t>(r, 56) = f.offset;
    res<bool>(r, 64) = f.embedded;
  });
  NATIVE("descNumMethod") {
    const RType* t = D(a);
    int64_t n = 0;
    if (t->is_interface())
      n = int64_t(t->imethods.size());
    else
      for (auto& m : t->methods) n += m.pkg_path.empty();
    res<int64_t>(r, 0) = n;
  });
  NATIVE("descMethod") {
    const RType* t = D(a);
    size_t i = size_t(arg<int64_t>(a, 8));
    if (t->is_interface()) {
      const rt::RIMethod& m = t->imethods[i];
      res<rt::GoString>(r, 0) = vm::gostr(m.name);
      res<rt::GoString>(r, 16) = vm::gostr(m.pkg_path);
      res<void*>(r, 32) = wrapper(m.type);
      res<void*>(r, 40) = nullptr;
      return;
    }
    const rt::RMethod& m = t->methods[i];
    // the method expression's type: the receiver first
    const RType* mt = m.type;
    if (t->type && m.type->type) {
      auto* ms = m.type->type->underlying()->as<types::Signature>();
      auto* sig = new types::Signature;
      sig->params = new types::Tuple;
      auto* rv = new types::Var("");
      rv->type = t->type;
      sig->params->vars.push_back(rv);
      for (auto* v : ms->params->vars) sig->params->vars.push_back(v);
      sig->results = ms->results;
      sig->variadic = ms->variadic;
      mt = rt::type_of(sig);
    }
    res<rt::GoString>(r, 0) = vm::gostr(m.name);
    res<rt::GoString>(r, 16) = vm::gostr(m.pkg_path);
    res<void*>(r, 32) = wrapper(mt);
    res<void*>(r, 40) = rt::method_expr(t, &m);
  });
  NATIVE("descImplements") { res<bool>(r, 0) = type_implements(D(a, 8), D(a)); });
  NATIVE("descAssignable") { res<bool>(r, 0) = assignable(D(a), D(a, 8)); });
  NATIVE("descConvertible") { res<bool>(r, 0) = convertible(D(a), D(a, 8)); });
  NATIVE("ptrTo") { res<void*>(r, 0) = wrapper(rt::pointer_to(D(a))); });
  NATIVE("sliceOf") {
    res<void*>(r, 0) = wrapper(built('s', D(a), nullptr, 0, [](const RType* e, const RType*, int64_t) -> types::Type* {
      return new types::Slice(checker_type(e));
    }));
  });
  NATIVE("arrayOf") {
    res<void*>(r, 0) = wrapper(built('a', D(a, 8), nullptr, arg<int64_t>(a, 0),
                                     [](const RType* e, const RType*, int64_t n) -> types::Type* {
                                       return new types::Array(checker_type(e), n);
                                     }));
  });
  NATIVE("mapOf") {
    res<void*>(r, 0) = wrapper(built('m', D(a), D(a, 8), 0, [](const RType* k, const RType* e, int64_t) -> types::Type* {
      return new types::Map(checker_type(k), checker_type(e));
    }));
  });
  NATIVE("chanOf") {
    res<void*>(r, 0) = wrapper(built('c', D(a, 8), nullptr, arg<int64_t>(a, 0),
                                     [](const RType* e, const RType*, int64_t d) -> types::Type* {
                                       auto dir = d == 1 ? syntax::ChanDir::Send
                                                  : d == 2 ? syntax::ChanDir::Recv
                                                           : syntax::ChanDir::Both;
                                       return new types::Chan(dir, checker_type(e));
                                     }));
  });
  NATIVE("funcOf") {
    auto tuple = [](const rt::GoSlice& s) {
      auto* t = new types::Tuple;
      for (int64_t i = 0; i < s.len; i++) {
        auto* v = new types::Var("");
        v->type = checker_type(static_cast<const RType* const*>(s.ptr)[i]);
        t->vars.push_back(v);
      }
      return t;
    };
    auto* sig = new types::Signature;
    sig->params = tuple(arg<rt::GoSlice>(a, 0));
    sig->results = tuple(arg<rt::GoSlice>(a, 24));
    sig->variadic = arg<bool>(a, 48);
    res<void*>(r, 0) = wrapper(rt::type_of(sig));
  });
  NATIVE("structOf") {
    // The packages of unexported field names, one per path.
    static std::mutex mu;
    static std::map<std::string, types::Package*> pkgs;
    auto strs = [&](int64_t off) { return static_cast<const rt::GoString*>(arg<rt::GoSlice>(a, off).ptr); };
    const rt::GoSlice& ts = arg<rt::GoSlice>(a, 72);
    auto* descs = static_cast<const RType* const*>(ts.ptr);
    auto* embedded = static_cast<const bool*>(arg<rt::GoSlice>(a, 96).ptr);
    auto* st = new types::Struct;
    for (int64_t i = 0; i < ts.len; i++) {
      auto* v = new types::Var(std::string(rt::view(strs(0)[i])));
      v->is_field = true;
      v->embedded = embedded[i];
      v->type = checker_type(descs[i]);
      if (std::string path(rt::view(strs(24)[i])); !path.empty()) {
        std::lock_guard lk(mu);
        types::Package*& p = pkgs[path];
        if (!p) {
          p = new types::Package;
          p->path = path;
          p->name = path.substr(path.rfind('/') + 1);
        }
        v->pkg = p;
      }
      st->fields.push_back(v);
      st->tags.emplace_back(rt::view(strs(48)[i]));
    }
    res<void*>(r, 0) = wrapper(rt::type_of(st));
  });
  NATIVE("DeepEqual") {
    auto* e = static_cast<const rt::GoEface*>(a);
    std::vector<Visit> seen;
    bool eq;
    if (!e[0].type || !e[1].type)
      eq = e[0].type == e[1].type;
    else
      eq = e[0].type == e[1].type && deep(e[0].type, rt::unbox(e[0]), rt::unbox(e[1]), seen);
    res<bool>(r, 0) = eq;
  });
}

void register_value_natives() {
  NATIVE("unpackEface") {
    const rt::GoEface& e = arg<rt::GoEface>(a, 0);
    res<void*>(r, 0) = wrapper(e.type);
    res<void*>(r, 8) = e.type ? value_ptr(e) : nullptr;
  });
  NATIVE("packEface") {
    const RType* t = W(a);
    void* p = arg<void*>(a, 8);
    res<rt::GoEface>(r, 0) = t->is_interface() ? load_iface(t, p) : rt::box(t, p);
  });
  NATIVE("ifaceElem") {
    rt::GoEface e = load_iface(W(a), arg<void*>(a, 8));
    res<void*>(r, 0) = wrapper(e.type);
    res<void*>(r, 8) = e.type ? value_ptr(e) : nullptr;
  });
  NATIVE("storeIface") {
    const RType* t = W(a);
    void* dst = arg<void*>(a, 8);
    const rt::GoEface& x = arg<rt::GoEface>(a, 16);
    if (t->is_empty_interface())
      *static_cast<rt::GoEface*>(dst) = x;
    else
      *static_cast<rt::GoIface*>(dst) = x.type ? rt::GoIface{rt::itab_of(t, x.type), x.data} : rt::GoIface{};
  });
  NATIVE("unsafe_New") { res<void*>(r, 0) = alloc_value(W(a)); });
  NATIVE("typedmemmove") {
    const RType* t = W(a);
    void* dst = arg<void*>(a, 8);
    void* src = arg<void*>(a, 16);
    if (t->size && dst != src) std::memmove(dst, src, size_t(t->size));
  });
  NATIVE("newWord") { res<void*>(r, 0) = new_word(arg<void*>(a, 0)); });
  NATIVE("isZero") { res<bool>(r, 0) = is_zero(W(a), static_cast<const uint8_t*>(arg<void*>(a, 8))); });
  NATIVE("callFunc") {
    const RType* ft = W(a);
    void* fn = arg<void*>(a, 8);
    const rt::GoSlice& in = arg<rt::GoSlice>(a, 16);
    Layout L = layout_of(ft);
    auto* params = static_cast<uint8_t*>(GC_MALLOC(size_t(std::max<int64_t>(L.params_size, 8))));
    auto* results = static_cast<uint8_t*>(GC_MALLOC(size_t(std::max<int64_t>(L.results_size, 8))));
    for (size_t i = 0; i < ft->params.size(); i++)
      std::memcpy(params + L.params[i], static_cast<void* const*>(in.ptr)[i], size_t(ft->params[i]->size));
    rt::call_func(fn, params, results);
    size_t n = ft->results.size();
    auto* out = static_cast<void**>(GC_MALLOC(8 * (n ? n : 1)));
    for (size_t i = 0; i < n; i++) {
      out[i] = alloc_value(ft->results[i]);
      std::memcpy(out[i], results + L.results[i], size_t(ft->results[i]->size));
    }
    res<rt::GoSlice>(r, 0) = rt::GoSlice{out, int64_t(n), int64_t(n)};
  });
  NATIVE("methodValue") {
    const RType* t = W(a);
    void* p = arg<void*>(a, 8);
    size_t i = size_t(arg<int64_t>(a, 16));
    if (t->is_interface()) {
      rt::GoEface e = load_iface(t, p);
      const rt::RIMethod& im = t->imethods[i];
      const rt::RMethod* m = rt::find_method(e.type, im.name, im.pkg_path);
      if (!m) rt::panic_plain("reflect: method " + im.name + " not found");
      res<void*>(r, 0) = bind(rt::method_entry(e.type, m), e.data);
      res<void*>(r, 8) = wrapper(im.type);
      return;
    }
    const rt::RMethod& m = t->methods[i];
    void* word;
    if (t->is_direct()) {
      word = *static_cast<void**>(p);
    } else {
      word = alloc_value(t);  // a method value copies its receiver
      std::memcpy(word, p, size_t(t->size));
    }
    res<void*>(r, 0) = bind(rt::method_entry(t, &m), word);
    res<void*>(r, 8) = wrapper(m.type);
  });
  NATIVE("makeFunc") {
    const RType* ft = W(a);
    auto* mf = static_cast<MadeFunc*>(GC_MALLOC(sizeof(MadeFunc)));
    mf->ft = ft;
    mf->fn = arg<void*>(a, 8);
    res<void*>(r, 0) = bind(made_func_entry(ft), mf);
  });
  NATIVE("funcCode") {
    auto* c = static_cast<vm::Closure*>(arg<void*>(a, 0));
    const vm::Func* f = c ? c->fn : nullptr;
    if (f && f->kind == vm::FuncKind::Bound) f = static_cast<const vm::Func*>(c->slots[0]);
    res<uintptr_t>(r, 0) = !f ? 0 : f->kind == vm::FuncKind::Bytecode ? uintptr_t(f->body->code.data()) : uintptr_t(f);
  });
  NATIVE("mapaccess") {
    res<void*>(r, 0) = rt::map_access(W(a), arg<rt::GoMap*>(a, 8), arg<void*>(a, 16));
  });
  NATIVE("mapassign") {
    const RType* t = W(a);
    void* slot = rt::map_assign(t, arg<rt::GoMap*>(a, 8), arg<void*>(a, 16));
    std::memcpy(slot, arg<void*>(a, 24), size_t(t->elem->size));
  });
  NATIVE("mapdelete") { rt::map_delete(W(a), arg<rt::GoMap*>(a, 8), arg<void*>(a, 16)); });
  NATIVE("maplen") { res<int64_t>(r, 0) = rt::map_len(arg<rt::GoMap*>(a, 0)); });
  NATIVE("makemap") { res<void*>(r, 0) = rt::make_map(W(a), arg<int64_t>(a, 8)); });
  NATIVE("mapiterinit") {
    auto* it = static_cast<rt::MapIter*>(GC_MALLOC(sizeof(rt::MapIter)));
    rt::map_iter_init(W(a), arg<rt::GoMap*>(a, 8), it);
    res<void*>(r, 0) = it;
  });
  NATIVE("mapiternext") { res<bool>(r, 0) = rt::map_iter_next(arg<rt::MapIter*>(a, 0)); });
  NATIVE("mapiterkey") { res<void*>(r, 0) = arg<rt::MapIter*>(a, 0)->key; });
  NATIVE("mapiterelem") { res<void*>(r, 0) = arg<rt::MapIter*>(a, 0)->elem; });
  NATIVE("makeslice") {
    const RType* t = W(a);
    auto* s = static_cast<rt::GoSlice*>(GC_MALLOC(sizeof(rt::GoSlice)));
    *s = rt::make_slice(t->elem, arg<int64_t>(a, 8), arg<int64_t>(a, 16));
    res<void*>(r, 0) = s;
  });
  NATIVE("growslice") {
    const RType* t = W(a);
    auto* s = arg<rt::GoSlice*>(a, 8);
    int64_t n = arg<int64_t>(a, 16);
    if (s->len + n > s->cap) *s = rt::growslice(t->elem, *s, s->len + n);
    s->len += n;
  });
  NATIVE("chanmake") { res<void*>(r, 0) = rt::chan_make(W(a)->elem, arg<int64_t>(a, 8)); });
  NATIVE("chansend") {
    auto* c = arg<rt::Chan*>(a, 0);
    void* v = arg<void*>(a, 8);
    if (arg<bool>(a, 16)) {
      res<bool>(r, 0) = rt::chan_try_send(c, v);
    } else {
      rt::chan_send(c, v);
      res<bool>(r, 0) = true;
    }
  });
  NATIVE("chanrecv") {
    auto* c = arg<rt::Chan*>(a, 0);
    void* v = arg<void*>(a, 8);
    bool ok = false;
    if (arg<bool>(a, 16)) {
      res<bool>(r, 0) = rt::chan_try_recv(c, v, &ok);
    } else {
      ok = rt::chan_recv(c, v);
      res<bool>(r, 0) = true;
    }
    res<bool>(r, 1) = ok;
  });
  NATIVE("rselect") {
    auto cases = arg<rt::GoSlice>(a, 0);
    res<int64_t>(r, 0) = rt::select(static_cast<rt::SelectCase*>(cases.ptr), cases.len, arg<bool>(a, 24));
  });
  NATIVE("chanclose") { rt::chan_close(arg<rt::Chan*>(a, 0)); });
  NATIVE("chanlen") { res<int64_t>(r, 0) = rt::chan_len(arg<rt::Chan*>(a, 0)); });
  NATIVE("chancap") { res<int64_t>(r, 0) = rt::chan_cap(arg<rt::Chan*>(a, 0)); });
}

#undef NATIVE

}  // namespace

void register_reflect_natives() {
  register_type_natives();
  register_value_natives();
}

}  // namespace zerl::stdlib
