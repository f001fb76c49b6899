// The runtime's error types (package runtime's Error, TypeAssertionError, errorString, plainError,
// boundsError) with Go's texts, panic raising, and the report of an unrecovered panic.
#include "interp/runtime/panic.h"

#include <mutex>

#include "interp/runtime/call.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/print.h"
#include "interp/runtime/rtype.h"
#include "interp/runtime/string.h"
#include "interp/types/checker.h"
#include "interp/types/context.h"

namespace zerl::rt {

using namespace zerl::types;

namespace {

// In Go layout, as package runtime declares them.
struct BoundsError {
  // Field order and widths mirror the boundsError struct that RuntimeTypes declares to the
  // checker; change both together.
  int64_t x;
  int64_t y;
  bool is_signed;
  uint8_t code;
};
// Mirrors the declared TypeAssertionError. The three descriptor pointers occupy the fields
// declared there as uintptr. An empty missing selects the type mismatch text, a non-empty one the
// missing method text.
struct TypeAssertion {
  const RType* iface;
  const RType* concrete;
  const RType* asserted;
  GoString missing;
};

// Picks a template by code and by the sign of x, then replaces %x and %y. Code Index with x=5, y=3
// gives "runtime error: index out of range [5] with length 3"; a signed x=-1 gives "runtime error:
// index out of range [-1]".
std::string bounds_text(const BoundsError& e) {
  // Indexed by BoundsCode, so the order here and in neg_fmts must follow the enum.
  static const char* const fmts[] = {
      "index out of range [%x] with length %y",
      "slice bounds out of range [:%x] with length %y",
      "slice bounds out of range [:%x] with capacity %y",
      "slice bounds out of range [%x:%y]",
      "slice bounds out of range [::%x] with length %y",
      "slice bounds out of range [::%x] with capacity %y",
      "slice bounds out of range [:%x:%y]",
      "slice bounds out of range [%x:%y:]",
      "cannot convert slice with length %y to pointer to array with length %x",
  };
  static const char* const neg_fmts[] = {
      "index out of range [%x]",
      "slice bounds out of range [:%x]",
      "slice bounds out of range [:%x]",
      "slice bounds out of range [%x:]",
      "slice bounds out of range [::%x]",
      "slice bounds out of range [::%x]",
      "slice bounds out of range [:%x:]",
      "slice bounds out of range [%x::]",
      "cannot convert slice with length %y to pointer to array with length %x",
  };
  // Both tables have nine entries; a code of 9 or more falls back to the Index text instead of
  // reading past the end.
  int code = e.code < 9 ? e.code : 0;
  const char* f = e.is_signed && e.x < 0 ? neg_fmts[code] : fmts[code];
  std::string out = "runtime error: ";
  for (const char* p = f; *p; p++) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    p++;
    // An unsigned x is stored in an int64_t, so it is converted back before printing: stored bits
    // of -1 print as 18446744073709551615.
    if (*p == 'x') out += e.is_signed ? std::to_string(e.x) : std::to_string(uint64_t(e.x));
    else out += std::to_string(e.y);
  }
  return out;
}

// Needs a non-null asserted, which is read unconditionally; iface and concrete may be null.
std::string assertion_text(const TypeAssertion& e) {
  std::string inter = e.iface ? e.iface->str : "interface";
  std::string as = e.asserted->str;
  if (!e.concrete) return "interface conversion: " + inter + " is nil, not " + as;
  std::string cs = e.concrete->str;
  if (e.missing.len == 0) {
    std::string msg = "interface conversion: " + inter + " is " + cs + ", not " + as;
    // Two distinct types can print the same name, which would read as "is main.T, not main.T"; the
    // suffix says how they differ.
    if (cs == as) {
      if (e.concrete->pkg_path != e.asserted->pkg_path) msg += " (types from different packages)";
      else msg += " (types from different scopes)";
    }
    return msg;
  }
  return "interface conversion: " + cs + " is not " + as + ": missing method " + std::string(view(e.missing));
}

void set_string_result(void* results, const std::string& s) { *static_cast<GoString*>(results) = make_string(s); }

// For the value receiver methods, recv is the address of the value, and results points at the slot
// for the single string result.
void bounds_error_method(void* recv, const void*, void* results) {
  set_string_result(results, bounds_text(*static_cast<BoundsError*>(recv)));
}
void error_string_method(void* recv, const void*, void* results) {
  set_string_result(results, "runtime error: " + std::string(view(*static_cast<GoString*>(recv))));
}
void plain_error_method(void* recv, const void*, void* results) { *static_cast<GoString*>(results) = *static_cast<GoString*>(recv); }
// The receiver type is a pointer here, so recv is the *TypeAssertionError itself and can be null.
void assertion_method(void* recv, const void*, void* results) {
  // a script's own (*runtime.TypeAssertionError) may be nil or zero
  if (!recv || !static_cast<TypeAssertion*>(recv)->asserted) panic_nil_deref();
  set_string_result(results, assertion_text(*static_cast<TypeAssertion*>(recv)));
}
// RuntimeError only marks a type as a runtime.Error; it has no result, so nothing is written.
void runtime_error_method(void*, const void*, void*) {}

// The checker's view of these types together with their descriptors. Code below recognises runtime
// errors by comparing descriptor pointers with these fields, so values must be boxed with exactly
// these descriptors.
struct RuntimeTypes {
  Context ctx;
  Package* pkg;
  Named* error_iface;
  const RType* error;  // the universe's error
  const RType* rt_error;
  const RType* bounds;
  const RType* error_string;
  const RType* plain;
  const RType* assertion;  // *TypeAssertionError
  const RType* func_string;  // func() string

  // Wraps each type in an unnamed Var, since signatures hold tuples of variables and not bare
  // types.
  Signature* sig(std::vector<Type*> params, std::vector<Type*> results) {
    auto* s = ctx.make_type<Signature>();
    std::vector<Var*> ps, rs;
    for (Type* t : params) {
      ps.push_back(ctx.make_obj<Var>(""));
      ps.back()->type = t;
    }
    for (Type* t : results) {
      rs.push_back(ctx.make_obj<Var>(""));
      rs.back()->type = t;
    }
    s->params = ctx.tuple(ps);
    s->results = ctx.tuple(rs);
    return s;
  }
  // Links the type and its name object both ways and enters the name in the package scope, so pkg
  // and its scope must exist first.
  Named* named(const char* name, Type* under) {
    auto* n = ctx.make_type<Named>();
    auto* obj = ctx.make_obj<TypeName>(name);
    obj->type = n;
    obj->pkg = pkg;
    n->obj = obj;
    n->under = under;
    pkg->scope->insert(obj);
    return n;
  }
  void method(Named* n, const char* name, bool ptr, Signature* s, NativeMethod fn) {
    auto* m = ctx.make_obj<Func>(name);
    auto* recv = ctx.make_obj<Var>("e");
    recv->type = ptr ? static_cast<Type*>(ctx.pointer(n)) : n;
    // The receiver is stored in the signature, and callers pass one signature for several methods,
    // so each method gets its own copy.
    auto* s2 = ctx.make_type<Signature>();
    s2->recv = recv;
    s2->params = s->params;
    s2->results = s->results;
    m->type = s2;
    m->pkg = pkg;
    m->ptr_recv = ptr;
    n->methods.push_back(m);
    // Ties the declared method, which has no Go body, to the C++ function that implements it.
    register_native_method(m, fn);
  }
  Var* field(const char* name, Type* t) {
    auto* v = ctx.make_obj<Var>(name);
    v->type = t;
    v->pkg = pkg;
    v->is_field = true;
    return v;
  }
  Struct* structure(std::vector<Var*> fields) {
    auto* s = ctx.make_type<Struct>();
    s->fields = std::move(fields);
    // Keeps tags parallel to fields. The size is read from s->fields because the parameter has
    // already been moved from.
    s->tags.assign(s->fields.size(), "");
    return s;
  }

  // Order matters: the package and scope come first, then the named types, then their methods, and
  // the descriptors are requested last, when the types are complete.
  RuntimeTypes() {
    pkg = ctx.make_package();
    pkg->path = pkg->name = "runtime";
    pkg->scope = ctx.make_scope(nullptr);
    Type* str = basic(BasicKind::String);
    Signature* error_sig = sig({}, {str});
    Signature* void_sig = sig({}, {});

    // type Error interface { error; RuntimeError() }
    auto* it = ctx.make_type<Interface>();
    // Embedding the universe's error supplies the Error method, so only RuntimeError is declared
    // explicitly.
    it->embeddeds.push_back(universe_error());
    auto* rm = ctx.make_obj<Func>("RuntimeError");
    rm->type = void_sig;
    rm->pkg = pkg;
    it->methods.push_back(rm);
    error_iface = named("Error", it);

    Named* bounds_n = named("boundsError", structure({field("x", basic(BasicKind::Int64)),
                                                      field("y", basic(BasicKind::Int)),
                                                      field("signed", basic(BasicKind::Bool)),
                                                      field("code", basic(BasicKind::Uint8))}));
    Named* errstr_n = named("errorString", str);
    Named* plain_n = named("plainError", str);
    Type* uptr = basic(BasicKind::Uintptr);
    Named* assert_n = named("TypeAssertionError", structure({field("_interface", uptr), field("concrete", uptr),
                                                             field("asserted", uptr), field("missingMethod", str)}));
    using P = std::pair<Named*, NativeMethod>;
    for (auto [n, fn] : {P{bounds_n, bounds_error_method}, P{errstr_n, error_string_method},
                         P{plain_n, plain_error_method}}) {
      method(n, "Error", false, error_sig, fn);
      method(n, "RuntimeError", false, void_sig, runtime_error_method);
    }
    // With pointer receivers only *TypeAssertionError implements runtime.Error, hence the
    // descriptor taken below is that of the pointer type.
    method(assert_n, "Error", true, error_sig, assertion_method);
    method(assert_n, "RuntimeError", true, void_sig, runtime_error_method);

    error = type_of(universe_error());
    rt_error = type_of(error_iface);
    bounds = type_of(bounds_n);
    error_string = type_of(errstr_n);
    plain = type_of(plain_n);
    assertion = type_of(ctx.pointer(assert_n));
    func_string = type_of(error_sig);
  }
};

// Built on first use and never destroyed, so the descriptors stay valid even while other static
// objects are torn down.
RuntimeTypes& rtt() {
  static RuntimeTypes* t = new RuntimeTypes();
  return *t;
}

GoEface string_error(const RType* t, std::string_view msg) {
  GoString s = make_string(msg);
  return box(t, &s);
}

// Calls v's Error or String method when it has one; returns whether it did.
bool call_text_method(GoEface v, std::string* out) {
  if (!v.type) return false;
  const RType* fs = rtt().func_string;
  const RMethod* m = find_method(v.type, "Error");
  // A method named Error with a different signature does not count, and String is tried instead.
  // The signature check compares descriptor pointers.
  if (!m || m->type != fs) m = find_method(v.type, "String");
  if (!m || m->type != fs) return false;
  GoString r{nullptr, 0};
  // This may run a script's own method, which can itself panic; the GoPanic then passes through to
  // panic_value_text.
  call_method(v.type, m, v.data, nullptr, &r);
  *out = std::string(view(r));
  return true;
}

// Go's printany after the Error/String conversion.
void print_any(std::string& out, GoEface v) {
  const RType* t = v.type;
  if (!t) {
    out += "nil";
    return;
  }
  bool basic = t->kind <= Kind::Complex128 || t->kind == Kind::String;
  // Predeclared types have a name but no package path. An int 5 prints as 5, while a main.N
  // holding 5 prints as main.N(5).
  bool predeclared = t->named && t->pkg_path.empty();
  if (basic && predeclared) {
    print_operand(out, t, unbox(v));
    return;
  }
  if (t->kind == Kind::String) {
    out += t->str + "(\"";
    print_operand(out, t, unbox(v));
    out += "\")";
  } else if (t->is_complex()) {
    // No parentheses are added, because Go's print already encloses a complex number in them.
    out += t->str;
    print_operand(out, t, unbox(v));
  } else if (basic) {
    out += t->str + "(";
    print_operand(out, t, unbox(v));
    out += ")";
  } else {
    out += "(" + t->str + ") ";
    print_pointer(out, v.data);
  }
}

}  // namespace

void panic_value(GoEface v) { throw GoPanic{v}; }

GoEface bounds_error(BoundsCode code, int64_t x, int64_t y, bool x_signed) {
  BoundsError e{x, y, x_signed, uint8_t(code)};
  return box(rtt().bounds, &e);
}

GoEface error_string(std::string_view msg) { return string_error(rtt().error_string, msg); }
GoEface plain_error(std::string_view msg) { return string_error(rtt().plain, msg); }

GoEface type_assertion_error(const RType* iface, const RType* concrete, const RType* asserted,
                             std::string_view missing_method) {
  // The interface's data word is this pointer itself, so the struct must outlive the call and is
  // allocated from the collector's heap.
  auto* e = static_cast<TypeAssertion*>(gc_alloc_ptrs(sizeof(TypeAssertion)));
  *e = TypeAssertion{iface, concrete, asserted, make_string(missing_method)};
  return GoEface{rtt().assertion, e};
}

void panic_bounds(BoundsCode code, int64_t x, int64_t y, bool x_signed) {
  panic_value(bounds_error(code, x, y, x_signed));
}
void panic_index(int64_t x, int64_t len) { panic_bounds(BoundsCode::Index, x, len); }
void panic_divide() { panic_value(error_string("integer divide by zero")); }
void panic_nil_deref() { panic_value(error_string("invalid memory address or nil pointer dereference")); }
// A plain error, so the text carries no "runtime error: " prefix.
void panic_nil_map() { panic_value(plain_error("assignment to entry in nil map")); }
void panic_negative_shift() { panic_value(error_string("negative shift amount")); }
void panic_error_string(std::string_view msg) { panic_value(error_string(msg)); }
void panic_plain(std::string_view msg) { panic_value(plain_error(msg)); }
void panic_type_assertion(const RType* iface, const RType* concrete, const RType* asserted,
                          std::string_view missing_method) {
  panic_value(type_assertion_error(iface, concrete, asserted, missing_method));
}
void panic_nil_value_method(std::string_view pkg, std::string_view type, std::string_view method) {
  panic_plain("value method " + std::string(pkg) + "." + std::string(type) + "." + std::string(method) +
              " called using nil *" + std::string(type) + " pointer");
}

// Formats directly from the data without calling the value's methods. A nil interface matches none
// of the descriptors and gives "".
std::string runtime_error_text(GoEface v) {
  auto& r = rtt();
  if (v.type == r.bounds) return bounds_text(*static_cast<BoundsError*>(v.data));
  if (v.type == r.error_string) return "runtime error: " + std::string(view(*static_cast<GoString*>(v.data)));
  if (v.type == r.plain) return std::string(view(*static_cast<GoString*>(v.data)));
  if (v.type == r.assertion) return assertion_text(*static_cast<TypeAssertion*>(v.data));
  return "";
}

std::string panic_value_text(GoEface v) {
  std::string text;
  try {
    if (call_text_method(v, &text)) return text;
  } catch (const GoPanic& p) {
    // The nested panic's value is not formatted through its own methods, so a failing Error method
    // cannot recurse. A panic("boom") inside Error ends in ": boom", a panic(5) in ": type int".
    GoEface r = p.value;
    if (r.type && r.type->kind == Kind::String && r.type->named && r.type->pkg_path.empty())
      return "panic while printing panic value: " + std::string(view(*static_cast<GoString*>(r.data)));
    return "panic while printing panic value: type " + (r.type ? r.type->str : std::string("nil"));
  }
  // text is still empty here, since call_text_method writes it only on success.
  print_any(text, v);
  return text;
}

std::string panic_report(const PanicRecord* chain, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; i++) {
    // A goexit record prints nothing itself.
    if (chain[i].goexit) continue;
    // The tab marks a panic that follows another printed one; after a goexit record the line
    // starts unindented.
    if (i > 0 && !chain[i - 1].goexit) out += '\t';
    out += "panic: " + panic_value_text(chain[i].value);
    if (chain[i].recovered) out += " [recovered]";
    out += '\n';
  }
  return out;
}

Package* runtime_package() { return rtt().pkg; }
const RType* error_type() { return rtt().error; }
const RType* runtime_error_type() { return rtt().rt_error; }

}  // namespace zerl::rt
