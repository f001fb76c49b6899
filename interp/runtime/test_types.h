// Test helper: builds checker types directly, as the checker would, for runtime and fmt tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/rtype.h"
#include "interp/types/checker.h"
#include "interp/types/context.h"

namespace zerl::rt::testing {

// Builds checker type graphs by hand, so that a test can get types without parsing or checking Go
// source. Composite types, objects and scopes come from ctx, while basic types, any and error come
// from the shared types library. The results of one call feed the next: tuples make signatures,
// and signatures make methods and interfaces. pkg is the package given to objects when a call
// names no other. box_of then turns a finished type and a C++ value into an interface value.
struct TypeBuilder {
  types::Context ctx;
  types::Package* pkg;

  explicit TypeBuilder(const char* path = "main") {
    gc_init();
    pkg = package(path);
  }
  types::Package* package(const char* path) {
    auto* p = ctx.make_package();
    // The whole path doubles as the name: "a/b" gives a package named "a/b", not "b".
    p->path = p->name = path;
    p->scope = ctx.make_scope(nullptr);
    return p;
  }
  static types::Type* b(types::BasicKind k) { return types::basic(k); }
  types::Type* ptr(types::Type* e) { return ctx.make_type<types::Pointer>(e); }
  types::Type* slice(types::Type* e) { return ctx.make_type<types::Slice>(e); }
  types::Type* array(types::Type* e, int64_t n) { return ctx.make_type<types::Array>(e, n); }
  types::Type* map(types::Type* k, types::Type* v) { return ctx.make_type<types::Map>(k, v); }
  types::Type* chan(syntax::ChanDir d, types::Type* e) { return ctx.make_type<types::Chan>(d, e); }
  types::Type* any() { return types::universe_any(); }
  types::Type* error() { return types::universe_error(); }

  struct F {
    std::string name;
    types::Type* type;
    bool embedded = false;
    std::string tag = "";
  };
  types::Struct* strct(std::vector<F> fields, types::Package* in = nullptr) {
    auto* s = ctx.make_type<types::Struct>();
    for (auto& f : fields) {
      auto* v = ctx.make_obj<types::Var>(f.name);
      v->type = f.type;
      // Go treats unexported field names from different packages as different, so pass `in` to
      // build such a pair.
      v->pkg = in ? in : pkg;
      v->is_field = true;
      v->embedded = f.embedded;
      s->fields.push_back(v);
      // Pushed for untagged fields too, so that tags[i] stays the tag of fields[i].
      s->tags.push_back(f.tag);
    }
    return s;
  }
  types::Tuple* tuple(std::vector<types::Type*> ts) {
    std::vector<types::Var*> vs;
    for (auto* t : ts) {
      vs.push_back(ctx.make_obj<types::Var>(""));
      vs.back()->type = t;
    }
    return ctx.tuple(vs);
  }
  types::Signature* sig(std::vector<types::Type*> params, std::vector<types::Type*> results, bool variadic = false) {
    auto* s = ctx.make_type<types::Signature>();
    s->params = tuple(std::move(params));
    s->results = tuple(std::move(results));
    // Only the flag is recorded; the last parameter's type is stored as given, not wrapped in a
    // slice.
    s->variadic = variadic;
    return s;
  }
  types::Named* named(const char* name, types::Type* under, types::Package* in = nullptr) {
    auto* n = ctx.make_type<types::Named>();
    auto* obj = ctx.make_obj<types::TypeName>(name);
    obj->type = n;
    obj->pkg = in ? in : pkg;
    n->obj = obj;
    // Passing a Named as `under` takes what lies beneath it, so no Named is stored as another's
    // underlying type. `under` must not be null.
    n->under = under->underlying();
    return n;
  }
  // A method; `native` (when given) implements it in C++.
  types::Func* method(types::Named* n, const char* name, bool ptr_recv, types::Signature* s,
                      NativeMethod native = nullptr) {
    auto* m = ctx.make_obj<types::Func>(name);
    auto* recv = ctx.make_obj<types::Var>("r");
    recv->type = ptr_recv ? ptr(n) : static_cast<types::Type*>(n);
    // A fresh signature carries the receiver, so one `s` can serve several methods; the parameter
    // and result tuples are shared.
    auto* s2 = ctx.make_type<types::Signature>();
    s2->recv = recv;
    s2->params = s->params;
    s2->results = s->results;
    s2->variadic = s->variadic;
    m->type = s2;
    m->pkg = n->obj->pkg;
    m->ptr_recv = ptr_recv;
    n->methods.push_back(m);
    if (native) register_native_method(m, native);
    return m;
  }
  types::Interface* iface(std::vector<std::pair<const char*, types::Signature*>> methods,
                          std::vector<types::Type*> embeddeds = {}) {
    auto* it = ctx.make_type<types::Interface>();
    for (auto& [name, s] : methods) {
      auto* m = ctx.make_obj<types::Func>(name);
      // Used directly and without a receiver, unlike in method().
      m->type = s;
      m->pkg = pkg;
      it->methods.push_back(m);
    }
    it->embeddeds = std::move(embeddeds);
    return it;
  }
  types::Signature* func_string() { return sig({}, {b(types::BasicKind::String)}); }
};

template <class T>
GoEface box_of(types::Type* t, const T& v) {
  // Only an address is passed, so T must have the Go layout of t: a plain 5 deduces a 4-byte int,
  // and an 8-byte Go int needs int64_t(5).
  return box(type_of(t), &v);
}

}  // namespace zerl::rt::testing
