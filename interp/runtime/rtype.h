// Run-time type descriptors: one RType per Go type (identical types share one), built lazily from
// the checker's types. They serve interfaces, maps, fmt, print and the host layer.
//
// A descriptor of a type that involves an interpreter's own named types belongs to that
// interpreter (its packages' types::Package::rt_owner) and is freed with it by release_owner.
// The others (built only from predeclared and runtime types: []int, map[string]error) belong to
// the process and are shared by all interpreters; they hold copies of their checker types, so
// they never point into an interpreter's memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interp/runtime/value.h"

namespace zerl::types {
class Type;
class Func;
class Signature;
}  // namespace zerl::types

namespace zerl::rt {

// reflect.Kind's order.
enum class Kind : uint8_t {
  Invalid,
  Bool,
  Int,
  Int8,
  Int16,
  Int32,
  Int64,
  Uint,
  Uint8,
  Uint16,
  Uint32,
  Uint64,
  Uintptr,
  Float32,
  Float64,
  Complex64,
  Complex128,
  Array,
  Chan,
  Func,
  Interface,
  Map,
  Pointer,
  Slice,
  String,
  Struct,
  UnsafePointer,
};

// a == b for two values of type t (both pointers to values in Go layout). May raise a Go panic
// (comparing interfaces holding uncomparable dynamic types).
using EqualFn = bool (*)(const RType* t, const void* a, const void* b);
// Hash of the value at p; equal values hash equally. May raise a Go panic (unhashable dynamic type).
using HashFn = uint64_t (*)(const RType* t, const void* p, uint64_t seed);
// A method implemented in C++ (the runtime's own error types): recv is the interface data word,
// args/results the method's parameters/results laid out as structs.
using NativeMethod = void (*)(void* recv, const void* args, void* results);

struct RField {
  std::string name;      // an embedded field's name is its type's name
  std::string pkg_path;  // the declaring package's path when the name is unexported, else ""
  const RType* type;
  int64_t offset;
  std::string tag;
  bool embedded;
  bool exported;
};

// A method of an interface type.
struct RIMethod {
  std::string name;
  std::string pkg_path;  // for unexported names
  const RType* type;     // func type without receiver
};

// A method in a concrete type's method set (promoted methods included).
struct RMethod {
  std::string name;
  std::string pkg_path;      // for unexported names
  const RType* type;         // func type without receiver
  types::Func* obj;          // the declared method (null for a native-only method)
  std::vector<int> path;     // embedded field indices from the receiver type to the declaring type
  bool indirect;             // the path dereferences a pointer (the receiver or an embedded *T)
  bool ptr_recv;             // declared with a pointer receiver
  bool via_interface;        // promoted from an embedded interface field (obj is its method)
  NativeMethod native;       // set for the runtime's own types
  // The VM's entry for calls through an interface (the callee gets the interface data word as its
  // receiver); obtained through the method hook, see method_entry() in call.h.
  mutable void* entry;
};

struct RType {
  Kind kind = Kind::Invalid;
  bool has_pointers = false;
  bool comparable = false;
  bool named = false;
  int64_t size = 0;
  int64_t align = 1;
  EqualFn equal = nullptr;  // null when not comparable
  HashFn hash = nullptr;    // null when not comparable
  std::string str;          // Go's spelling for %T: "main.T", "[]int", "map[string]interface {}"
  std::string name;         // a named type's name ("T", "int"); "" for unnamed types
  std::string pkg_path;     // a named type's package path ("main"); "" for predeclared types

  const RType* elem = nullptr;  // pointer, slice, array, chan, map
  const RType* key = nullptr;   // map
  int64_t len = 0;              // array
  int chan_dir = 0;             // 0 both, 1 send-only, 2 receive-only
  std::vector<RField> fields;   // struct
  std::vector<const RType*> params, results;  // func
  bool variadic = false;                      // func
  std::vector<RIMethod> imethods;             // interface, in types::Interface::all_methods() order
  // The method set: value-receiver methods (and promoted ones) for T, all methods for *T;
  // sorted by Go's method order (exported before unexported, then by name, as Object::id sorts).
  std::vector<RMethod> methods;

  types::Type* type = nullptr;  // the checker's type (null for purely native types)
  uint32_t owner = 0;           // the interpreter it belongs to; 0: the process
  mutable const RType* ptr_to = nullptr;  // cached *T

  bool is_direct() const {
    return kind == Kind::Pointer || kind == Kind::Map || kind == Kind::Chan || kind == Kind::Func ||
           kind == Kind::UnsafePointer;
  }
  bool is_integer() const { return kind >= Kind::Int && kind <= Kind::Uintptr; }
  bool is_signed() const { return kind >= Kind::Int && kind <= Kind::Int64; }
  bool is_unsigned() const { return kind >= Kind::Uint && kind <= Kind::Uintptr; }
  bool is_float() const { return kind == Kind::Float32 || kind == Kind::Float64; }
  bool is_complex() const { return kind == Kind::Complex64 || kind == Kind::Complex128; }
  bool is_interface() const { return kind == Kind::Interface; }
  bool is_empty_interface() const { return kind == Kind::Interface && imethods.empty(); }
};

// The descriptor of t (cached in t->rtype; identical types give the same RType). Thread-safe.
const RType* type_of(types::Type* t);
// *t's descriptor.
const RType* pointer_to(const RType* t);

// The method named `name` in t's method set, or null. Unexported names match only with pkg_path.
const RMethod* find_method(const RType* t, std::string_view name, std::string_view pkg_path = "");

// An interface's method table for a dynamic type; fun[i] is the entry for inter->imethods[i].
struct Itab {
  const RType* inter;
  const RType* type;
  const RMethod* const* methods;  // the dynamic type's methods, in the order of fun
  void* fun[];
};

// The Itab for (inter, type), or null when type does not implement inter; cached. Thread-safe.
// *missing (when given) receives the name of the first missing method.
const Itab* itab_of(const RType* inter, const RType* type, std::string* missing = nullptr);

// A fresh owner id for an interpreter's packages (never 0, never reused).
uint32_t new_owner();
// Frees the descriptors (and itabs) of owner. Nothing may use them any more: every goroutine
// that ran the owner's code has ended.
void release_owner(uint32_t owner);
// Tables keyed by descriptors register a hook to forget those being freed. The hook runs with
// the descriptor lock held; it must not build descriptors.
using ReleaseHook = void (*)(const std::vector<const RType*>& gone);
void add_release_hook(ReleaseHook h);
// Descriptors alive (for tests).
size_t descriptor_count();

// Binds a declared method to a C++ implementation: RMethods for it get m.native set.
void register_native_method(types::Func* method, NativeMethod fn);
// The C++ implementation bound to a declared method, or null.
NativeMethod native_method_of(types::Func* method);

// Integer values of a numeric kind read as int64/uint64/double (for print and fmt).
int64_t load_int(const RType* t, const void* p);
uint64_t load_uint(const RType* t, const void* p);
double load_float(const RType* t, const void* p);

}  // namespace zerl::rt
