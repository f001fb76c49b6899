// The views' run-time side: host error values, Go types shared by all interpreters, calls into
// script code and the pool of trampolines for run-time callables.
#include <array>
#include <cmath>
#include <map>
#include <mutex>

#include "interp/host/table.h"
#include "interp/runtime/call.h"
#include "interp/runtime/panic.h"
#include "interp/types/checker.h"
#include "interp/types/context.h"

namespace zerl::go {

namespace T = zerl::types;

namespace {

// The host's error type, *errors.errorString as errors.New makes it, shared by every interpreter.
struct HostTypes {
  T::Context ctx;
  const rt::RType* error_string_ptr = nullptr;  // *errorString
  const rt::RType* error = nullptr;             // error
  // Guards ctx and maps once slice_type and map_type start adding types from several threads. The
  // constructor needs no lock, as the function-local static in host_types is initialized by one
  // thread.
  std::mutex mu;
  std::map<std::pair<T::Type*, T::Type*>, T::Map*> maps;

  static void error_method(void* recv, const void*, void* results) {
    *static_cast<rt::GoString*>(results) = *static_cast<rt::GoString*>(recv);  // s is the first field
  }

  // Builds by hand the type graph of "type errorString struct { s string }" and "func (e
  // *errorString) Error() string", with error_method as the method's native body.
  HostTypes() {
    T::Package* pkg = ctx.make_package();
    pkg->path = pkg->name = "errors";
    pkg->scope = ctx.make_scope(nullptr);
    auto* st = ctx.make_type<T::Struct>();
    auto* f = ctx.make_obj<T::Var>("s");
    f->type = T::basic(T::BasicKind::String);
    f->pkg = pkg;
    f->is_field = true;
    st->fields.push_back(f);
    st->tags.push_back("");
    auto* n = ctx.make_type<T::Named>();
    auto* obj = ctx.make_obj<T::TypeName>("errorString");
    obj->type = n;
    obj->pkg = pkg;
    n->obj = obj;
    n->under = st;
    pkg->scope->insert(obj);
    auto* m = ctx.make_obj<T::Func>("Error");
    auto* recv = ctx.make_obj<T::Var>("e");
    recv->type = ctx.pointer(n);
    auto* sig = ctx.make_type<T::Signature>();
    sig->recv = recv;
    sig->params = ctx.tuple({});
    auto* res = ctx.make_obj<T::Var>("");
    res->type = T::basic(T::BasicKind::String);
    sig->results = ctx.tuple({res});
    m->type = sig;
    m->pkg = pkg;
    m->ptr_recv = true;
    n->methods.push_back(m);
    rt::register_native_method(m, &error_method);
    error_string_ptr = rt::type_of(ctx.pointer(n));
    error = rt::type_of(T::universe_error());
  }
};

HostTypes& host_types() {
  // Allocated once and not deleted, so no destructor runs at exit while error values or types
  // still point into ctx.
  static HostTypes* h = new HostTypes();
  return *h;
}

}  // namespace

String String::make(std::string_view v) { return String(rt::make_string(v)); }

// The allocation is a bare GoString because errorString's only field is that string. Each call
// makes a new one, so two errors with the same text hold different data pointers.
Error Error::make(std::string_view text) {
  HostTypes& h = host_types();
  auto* p = static_cast<rt::GoString*>(rt::gc_alloc(sizeof(rt::GoString), true));
  *p = rt::make_string(text);
  return Error(rt::GoIface{rt::itab_of(h.error, h.error_string_ptr), p});
}

// Calls Error through the itab, so it works for any dynamic type, not just errorString. A nil
// error gives "", the same as an error whose text is empty.
std::string Error::text() const {
  if (!i_.itab) return "";
  int i = detail::method_index(i_.itab, "Error");
  rt::GoString r{nullptr, 0};
  detail::call_method(i_.itab, i, i_.data, nullptr, &r);
  return std::string(rt::view(r));
}

Any Error::value() const { return Any(rt::iface_to_eface(i_)); }
Any Iface::value() const { return Any(rt::iface_to_eface(i_)); }

std::string Any::type_name() const { return e_.type ? e_.type->str : "<nil>"; }
const void* Any::data() const { return rt::unbox(e_); }

namespace detail {

types::Type* basic_type(int kind) { return T::basic(T::BasicKind(kind)); }
types::Type* string_type() { return T::basic(T::BasicKind::String); }
types::Type* any_type() { return T::universe_any(); }
types::Type* error_type() { return T::universe_error(); }

types::Type* slice_type(types::Type* elem) {
  HostTypes& h = host_types();
  std::lock_guard lk(h.mu);
  return h.ctx.slice(elem);
}

types::Type* map_type(types::Type* key, types::Type* elem) {
  HostTypes& h = host_types();
  std::lock_guard lk(h.mu);
  // A new pair inserts a null slot, filled below through the reference; a repeated pair finds the
  // same Map, so equal key and element pointers give one type pointer.
  T::Map*& m = h.maps[{key, elem}];
  if (!m) m = h.ctx.make_type<T::Map>(key, elem);
  return m;
}

const rt::RType* rtype(types::Type* t) { return t ? rt::type_of(t) : nullptr; }

// Unlike rtype, which passes null through, this throws; with what = "slice" the text reads "a
// slice of host types needs a go:: view".
const rt::RType* required_rtype(types::Type* t, const char* what) {
  if (!t) throw std::logic_error(std::string("host binding: a ") + what + " of host types needs a go:: view");
  return rt::type_of(t);
}

void raise(std::string_view text) {
  Error e = Error::make(text);
  throw rt::GoPanic{rt::iface_to_eface(e.raw())};
}

void raise_nil() { rt::panic_nil_deref(); }

// The position in imethods is also the index into the itab's methods: for Close, Read, "Read"
// gives 1.
int method_index(const rt::Itab* t, std::string_view name) {
  const auto& ms = t->inter->imethods;
  for (size_t i = 0; i < ms.size(); i++)
    if (ms[i].name == name) return int(i);
  throw std::logic_error("host binding: interface " + t->inter->str + " has no method " + std::string(name));
}

// The index is not checked here, so it must come from method_index for the same interface.
void call_method(const rt::Itab* t, int index, void* data, const void* args, void* results) {
  rt::call_method(t->type, t->methods[index], data, args, results);
}

void call_func(void* closure, const void* args, void* results) { rt::call_func(closure, args, results); }

}  // namespace detail
}  // namespace zerl::go

namespace zerl::host::detail {

void raise_exception(const std::exception& e) { go::detail::raise(e.what()); }

namespace {

// The limit is shared by every table in the process. NativeFn has no context argument, so each
// bound callable needs a function of its own.
constexpr size_t kTrampolines = 2048;
// Null marks a free slot. The pointers don't own; the table's callables_ does.
Callable* g_bound[kTrampolines];
std::mutex g_pool_mu;

template <size_t I>
void trampoline(const void* p, void* r) {
  // Read without the lock, so the slot must stay bound for as long as the native can be called.
  g_bound[I]->call(p, r);
}
template <size_t... I>
constexpr std::array<NativeFn, sizeof...(I)> make_trampolines(std::index_sequence<I...>) {
  return {&trampoline<I>...};
}
constexpr std::array<NativeFn, kTrampolines> kPool = make_trampolines(std::make_index_sequence<kTrampolines>{});

}  // namespace

// Takes the lowest free slot: with 0 and 1 taken it returns kPool[2], and once 0 is released the
// next call reuses it.
NativeFn acquire_trampoline(Callable* c) {
  std::lock_guard lk(g_pool_mu);
  for (size_t i = 0; i < kTrampolines; i++)
    if (!g_bound[i]) {
      g_bound[i] = c;
      return kPool[i];
    }
  return nullptr;
}

// Frees the slot without deleting the callable; an fn outside the pool changes nothing.
void release_trampoline(NativeFn fn) {
  std::lock_guard lk(g_pool_mu);
  for (size_t i = 0; i < kTrampolines; i++)
    if (kPool[i] == fn) g_bound[i] = nullptr;
}

}  // namespace zerl::host::detail
