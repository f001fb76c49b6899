// Host tables: packages written in C++ that scripts import. A Table maps exported names to host
// symbols of six kinds (function, settable variable view, typed constant, untyped constant, type,
// interface adapter record); the Go signatures come from the C++ ones (see convert.h).
//
//   auto t = std::make_shared<host::Table>("zk");
//   t->func<&zk::Trim>("Trim");                       // std::string(std::string): func(string) string
//   t->func("Add", [](go::Int a, go::Int b) { return a + b; });  // any callable
//   t->var("DebugModeG", &zk::DebugModeG);            // the host's own storage
//   t->untyped("QZDEF_BUFFER_LEN", "1000", host::Literal::Int);
//   t->constant("EXP_TABLE_SIZE", int64_t(1000));
//   t->type<QZResult>("QZResult").field("Status", &QZResult::Status).method<&QZResult::Ok>("Ok");
//   t->interface<Writer>("Writer").method<&Writer::Write>("Write");  // and its record _Writer
//   registry["zk"] = t;  interp.use(host::provider(registry));
//
// A table renders itself as Go declarations (bodiless functions bound to natives) that the
// interpreter checks and compiles as any package; the natives belong to the table, so two tables
// under one import path at different times never meet. A table is built once, before it is
// handed to interpreters, and is read-only afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "interp/host/convert.h"
#include "interp/interp.h"

namespace zerl::host {

using NativeFn = void (*)(const void* params, void* results);  // interp/vm/func.h's NativeFn

// What a Go signature looks like and how its arguments are laid out (checked against the
// checker's layout when a table is bound).
struct SigInfo {
  void (*params)(std::vector<std::string>& out, const go::TypeNames& n);  // one type text each
  void (*results)(std::string& out, const go::TypeNames& n);              // "", " T", " (T, U)"
  size_t nresults;
  bool variadic;
  std::vector<size_t> param_offsets, result_offsets;
  size_t params_size, results_size;
};

enum class Literal { Int, Float, Imaginary, Rune, String, Bool };

namespace detail {

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Sig = R(A...);
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> {
  using Sig = R(A...);
  using Class = C;
  static constexpr bool is_const = true;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Sig = R(A...);
  using Class = C;
  static constexpr bool is_const = false;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...) const> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};

template <class Sig>
struct SigOf;
template <class R, class... A>
struct SigOf<R(A...)> {
  static void params(std::vector<std::string>& out, const go::TypeNames& n) {
    (
        [&] {
          std::string s;
          go::Conv<std::decay_t<A>>::go(s, n);
          out.push_back(std::move(s));
        }(),
        ...);
  }
  static void results(std::string& out, const go::TypeNames& n) { go::Results<R>::go(out, n); }
  static const SigInfo* info() {
    using I = go::Invoker<R(A...)>;
    static const SigInfo s{&params,
                           &results,
                           I::Res::count,
                           I::variadic,
                           std::vector<size_t>(I::Params::offsets.begin(), I::Params::offsets.end()),
                           std::vector<size_t>(I::Res::offsets.begin(), I::Res::offsets.end()),
                           I::Params::size,
                           I::Res::size};
    return &s;
  }
};

// A C++ exception leaving host code becomes a Go panic with its text.
[[noreturn]] void raise_exception(const std::exception& e);

template <class Sig, class Callable>
void native_call(const void* p, void* r) {
  Callable f;
  try {
    go::Invoker<Sig>::run(f, p, r);
  } catch (const std::exception& e) {
    raise_exception(e);
  }
}

template <auto F>
struct CallFn {
  template <class... X>
  decltype(auto) operator()(X&&... x) const {
    return F(std::forward<X>(x)...);
  }
};

// A member function as a function of its receiver: const members take the value, others a
// pointer (a nil pointer raises Go's nil dereference panic).
template <auto MF, class Sig>
struct CallMember;
template <auto MF, class R, class... A>
struct CallMember<MF, R(A...)> {
  using C = typename FnTraits<decltype(MF)>::Class;
  using Recv = std::conditional_t<FnTraits<decltype(MF)>::is_const, C, C*>;
  using Sig = R(Recv, A...);
  template <class... X>
  R operator()(Recv recv, X&&... x) const {
    if constexpr (std::is_pointer_v<Recv>) {
      if (!recv) go::detail::raise_nil();
      return (recv->*MF)(std::forward<X>(x)...);
    } else {
      return (recv.*MF)(std::forward<X>(x)...);
    }
  }
};

// Natives over run-time callables (lambdas with captures, std::function): a fixed pool of
// trampolines, each bound to one callable while its table lives.
struct Callable {
  virtual ~Callable() = default;
  virtual void call(const void* p, void* r) = 0;
};
template <class Sig, class F>
struct CallableOf : Callable {
  F f;
  explicit CallableOf(F fn) : f(std::move(fn)) {}
  void call(const void* p, void* r) override {
    try {
      go::Invoker<Sig>::run(f, p, r);
    } catch (const std::exception& e) {
      raise_exception(e);
    }
  }
};
// A trampoline for c, or null when the pool is used up (it holds thousands).
NativeFn acquire_trampoline(Callable* c);
void release_trampoline(NativeFn fn);

template <class T, class M>
size_t member_offset(M T::*mp) {
  alignas(T) unsigned char buf[sizeof(T)] = {};
  auto* p = reinterpret_cast<T*>(buf);
  return size_t(reinterpret_cast<unsigned char*>(&(p->*mp)) - buf);
}

template <class Sig>
Sig* func_base(const go::Func<Sig>*);
void* func_base(...);

}  // namespace detail

class Table;

// Fields and methods of a host record or enum type.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(Table& t, size_t index) : t_(t), i_(index) {}
  // A field: its C++ member must have the Go layout of its type (go::String, not std::string).
  template <class MP>
  TypeBuilder& field(std::string name, MP member);
  // An embedded field (named by its type).
  template <class MP>
  TypeBuilder& embed(MP member);
  // A method: a member function (const: value receiver; otherwise pointer receiver) or a free
  // function whose first parameter is the receiver (T or const T&: value; T*: pointer).
  template <auto F>
  TypeBuilder& method(std::string name);

 private:
  Table& t_;
  size_t i_;
};

// The methods of a host interface type (in the interface's order); also makes its adapter record.
template <class T>
class IfaceBuilder {
 public:
  IfaceBuilder(Table& t, size_t index) : t_(t), i_(index) {}
  // A member function of T that forwards with call<R>(name, ...).
  template <auto MF>
  IfaceBuilder& method(std::string name);

 private:
  Table& t_;
  size_t i_;
};

class Table : public go::TypeNames {
 public:
  // Symbol kinds; Source marks a name that the table's own Go text declares.
  enum class Kind { Func, Var, Const, Untyped, Type, Interface, Source };

  // package_name: the Go package name scripts see by default ("zk" for "…/morvik/zk").
  explicit Table(std::string package_name);
  ~Table() override;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // A function bound at compile time (the fastest call): F is a function pointer or a
  // captureless lambda.
  template <auto F>
  Table& func(std::string name) {
    using Sig = typename detail::FnTraits<decltype(F)>::Sig;
    return add_func(std::move(name), &detail::native_call<Sig, detail::CallFn<F>>, detail::SigOf<Sig>::info());
  }
  // Any callable, bound at run time (lambdas with captures, std::function).
  template <class F>
  Table& func(std::string name, F f) {
    using Sig = typename detail::FnTraits<std::decay_t<F>>::Sig;
    auto c = std::make_unique<detail::CallableOf<Sig, std::decay_t<F>>>(std::move(f));
    NativeFn fn = detail::acquire_trampoline(c.get());
    if (!fn) {
      error(name + ": no free host trampoline (too many run-time callables)");
      return *this;
    }
    callables_.push_back(std::move(c));
    trampolines_.push_back(fn);
    return add_func(std::move(name), fn, detail::SigOf<Sig>::info());
  }

  // A settable variable view: scripts read and assign *storage itself. T is a Go-layout type
  // (bool, int64_t, double, go::String, a record pointer ...); storage must outlive every
  // interpreter and be static or collected memory when it holds pointers.
  template <class T>
  Table& var(std::string name, T* storage) {
    static_assert(go::InGoLayout<T>::value, "a variable view needs a Go-layout type");
    Entry e{Kind::Var, std::move(name)};
    e.storage = storage;
    e.size = sizeof(T);
    e.type = &render_type<T>;
    return add(std::move(e));
  }

  // A typed constant (integers, floats, bool, strings, registered enums).
  template <class T>
  Table& constant(std::string name, const T& value) {
    Entry e{Kind::Const, std::move(name)};
    if constexpr (std::is_enum_v<T>) {
      e.literal = std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      e.literal = value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!float_literal(double(value), &e.literal)) return error(e.name + ": not a finite constant");
    } else if constexpr (std::is_integral_v<T>) {
      e.literal = std::to_string(value);
    } else {
      e.literal = quote(std::string_view(value));
      e.type = &render_type<std::string>;
      return add(std::move(e));
    }
    e.type = &render_type<T>;
    return add(std::move(e));
  }
  // An untyped constant from its literal text ("1000", "6.5", "'x'", "\"text\"", "true").
  Table& untyped(std::string name, std::string literal, Literal kind);

  // A host record (fields and methods through the builder) or a named integer type (an enum).
  template <class T>
  TypeBuilder<T> type(std::string name) {
    Entry e{Kind::Type, std::move(name)};
    e.id = &typeid(T);
    e.size = sizeof(T);
    e.align = alignof(T);
    if constexpr (std::is_enum_v<T>) {
      e.type = &render_type<std::underlying_type_t<T>>;
    } else if constexpr (!std::is_same_v<decltype(detail::func_base(static_cast<T*>(nullptr))), void*>) {
      using Sig = std::remove_pointer_t<decltype(detail::func_base(static_cast<T*>(nullptr)))>;
      e.type = &render_type<go::Func<Sig>>;
    } else {
      e.record = true;
    }
    return TypeBuilder<T>(*this, add_index(std::move(e)));
  }
  // A host interface type T (derived from go::Iface) and its adapter record "_" + name.
  template <class T>
  IfaceBuilder<T> interface(std::string name) {
    static_assert(std::is_base_of_v<go::Iface, T> && sizeof(T) == sizeof(go::Iface), "derive from go::Iface");
    Entry e{Kind::Interface, std::move(name)};
    e.id = &typeid(T);
    e.size = sizeof(T);
    e.align = alignof(T);
    return IfaceBuilder<T>(*this, add_index(std::move(e)));
  }
  // A type of another package, spelled `qualified` ("io.Writer"), which the table imports.
  template <class T>
  Table& extern_type(std::string qualified, std::string import_path) {
    externs_[std::type_index(typeid(T))] = std::move(qualified);
    return import(std::move(import_path));
  }
  Table& import(std::string path);
  // Extra Go declarations of the package (helpers that are simpler in Go).
  Table& source(std::string go_decls);
  // The package as one whole Go file (package clause, imports, declarations) instead of rendered
  // declarations: a Go package whose bodiless functions the table's natives implement. Its
  // unexported names stay unexported. Such a table holds natives only.
  Table& file(std::string go_text);
  // The native of the bodiless function `name` of the table's own Go text (file() or source()).
  // A C++ signature is checked against the Go declaration's layout when the table is bound.
  template <auto F>
  Table& native(std::string name) {
    using Sig = typename detail::FnTraits<decltype(F)>::Sig;
    return add_native(std::move(name), &detail::native_call<Sig, detail::CallFn<F>>, detail::SigOf<Sig>::info());
  }
  // A native in the VM's ABI (Go-layout parameter and result structs), bound unchecked.
  Table& native(std::string name, NativeFn fn) { return add_native(std::move(name), fn, nullptr); }
  // A name that source() declares, listed among the table's keys as a symbol of the given kind.
  Table& declared(std::string name, Kind as = Kind::Func);

  const std::string& package_name() const { return package_; }
  // The table's keys: every symbol and adapter record, no hidden helper (a function whose name
  // begins with "zerlhost_" is one: the table's own Go source calls it).
  std::vector<std::string> names() const;
  bool has(std::string_view name) const;
  // The kind of a key's symbol (Func, Var, Const, Untyped, Type or Interface); false when absent.
  bool kind_of(std::string_view name, Kind* kind) const;
  // Mistakes found while registering ("" when none); a table with any fails to import.
  const std::vector<std::string>& errors() const { return errors_; }

  // The package's Go declarations.
  std::string go_source() const;
  // Binds the checked package's functions and variables; checks every layout.
  bool bind(types::Package* pkg, std::string* err) const;

  void named(std::string& out, const std::type_info& t) const override;

  // internal: builders
  struct Method {
    std::string name;
    const SigInfo* sig;  // with the receiver as first parameter for types; without for interfaces
    NativeFn native = nullptr;
    bool ptr_recv = false;
  };
  struct Field {
    std::string name;
    size_t offset;
    void (*type)(std::string&, const go::TypeNames&);
    bool embedded;
  };
  struct Entry {
    Entry(Kind k, std::string n) : kind(k), name(std::move(n)) {}
    Kind kind;
    std::string name;
    NativeFn native = nullptr;
    const SigInfo* sig = nullptr;
    void* storage = nullptr;
    size_t size = 0, align = 0;
    void (*type)(std::string&, const go::TypeNames&) = nullptr;
    std::string literal;
    const std::type_info* id = nullptr;
    bool record = false;
    bool dead = false;  // a rejected registration
    Kind declared_as = Kind::Func;  // a Source entry: what its Go text declares
    std::vector<Field> fields;
    std::vector<Method> methods;
  };
  Entry& entry(size_t i) { return entries_[i]; }
  Table& error(std::string msg) {
    errors_.push_back(package_ + ": " + std::move(msg));
    return *this;
  }
  template <class T>
  static void render_type(std::string& out, const go::TypeNames& n) {
    go::Conv<T>::go(out, n);
  }
  static std::string hidden_name(const std::string& type, const std::string& method);

 private:
  Table& add_func(std::string name, NativeFn fn, const SigInfo* sig);
  Table& add_native(std::string name, NativeFn fn, const SigInfo* sig);
  Table& add(Entry e) {
    add_index(std::move(e));
    return *this;
  }
  size_t add_index(Entry e);
  static std::string quote(std::string_view s);
  static bool float_literal(double v, std::string* out);

  std::string package_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> by_name_;
  std::unordered_map<std::type_index, std::string> type_names_, externs_;
  std::vector<std::string> imports_;
  std::string extra_;
  std::string file_;
  bool has_file_ = false;
  struct Native {
    std::string name;
    NativeFn fn;
    const SigInfo* sig;  // null: unchecked
  };
  std::vector<Native> natives_;
  std::vector<std::unique_ptr<detail::Callable>> callables_;
  std::vector<NativeFn> trampolines_;
  mutable std::vector<std::string> errors_;
  mutable std::mutex errors_mu_;
};

// The script package registry: import path -> table. One table may stand under several keys:
// they are one package to scripts (imported under the longest key).
using Registry = std::map<std::string, std::shared_ptr<Table>, std::less<>>;

// A package provider over the registry's tables as they are now: entries replaced later reach
// only providers made afterwards. Register it with Interpreter::use.
std::shared_ptr<PackageProvider> provider(const Registry& registry);

// ---- builders ----

template <class MP>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
  using Type = M;
};

template <class T>
template <class MP>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, MP member) {
  using M = typename MemberOf<MP>::Type;
  static_assert(std::is_same_v<typename MemberOf<MP>::Class, T>, "a field of another type");
  static_assert(go::InGoLayout<M>::value, "a record field needs a Go-layout type");
  t_.entry(i_).fields.push_back({std::move(name), detail::member_offset(member), &Table::render_type<M>, false});
  return *this;
}

template <class T>
template <class MP>
TypeBuilder<T>& TypeBuilder<T>::embed(MP member) {
  using M = typename MemberOf<MP>::Type;
  static_assert(go::InGoLayout<M>::value, "an embedded field needs a Go-layout type");
  t_.entry(i_).fields.push_back({"", detail::member_offset(member), &Table::render_type<M>, true});
  return *this;
}

template <class T>
template <auto F>
TypeBuilder<T>& TypeBuilder<T>::method(std::string name) {
  using Tr = detail::FnTraits<decltype(F)>;
  Table::Method m;
  m.name = std::move(name);
  if constexpr (std::is_member_function_pointer_v<decltype(F)>) {
    static_assert(std::is_same_v<typename Tr::Class, T>, "a method of another type");
    using CM = detail::CallMember<F, typename Tr::Sig>;
    m.sig = detail::SigOf<typename CM::Sig>::info();
    m.native = &detail::native_call<typename CM::Sig, CM>;
    m.ptr_recv = !Tr::is_const;
  } else {
    using Sig = typename Tr::Sig;
    m.sig = detail::SigOf<Sig>::info();
    m.native = &detail::native_call<Sig, detail::CallFn<F>>;
    using R0 = std::decay_t<std::tuple_element_t<0, typename go::Invoker<Sig>::template Args<std::tuple>>>;
    static_assert(std::is_same_v<R0, T> || std::is_same_v<R0, T*> || std::is_same_v<R0, const T*>,
                  "the first parameter is the receiver");
    m.ptr_recv = std::is_pointer_v<R0>;
  }
  t_.entry(i_).methods.push_back(std::move(m));
  return *this;
}

template <class T>
template <auto MF>
IfaceBuilder<T>& IfaceBuilder<T>::method(std::string name) {
  using Tr = detail::FnTraits<decltype(MF)>;
  static_assert(std::is_member_function_pointer_v<decltype(MF)> && Tr::is_const, "a const member of the interface");
  Table::Method m;
  m.name = std::move(name);
  m.sig = detail::SigOf<typename Tr::Sig>::info();
  t_.entry(i_).methods.push_back(std::move(m));
  return *this;
}

}  // namespace zerl::host
