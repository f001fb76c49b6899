// Go types and objects, as the type checker builds them and the compiler and runtime read them.
//
// All Types, Objects, Scopes and Packages are owned by a Universe-wide Context (see checker.h)
// and live as long as the interpreter. Types are compared by identity with `identical()`;
// basic types, and composite types built through Context's constructors, are canonical only
// where documented.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "interp/syntax/ast.h"

namespace zerl::types {

class Object;
class Var;
class Func;
class TypeName;
class Package;
class TypeParam;
class Scope;
struct Constant;

enum class TypeKind : uint8_t {
  Basic,
  Pointer,
  Array,
  Slice,
  Map,
  Chan,
  Struct,
  Signature,
  Interface,
  Tuple,
  Named,
  TypeParam,
};

enum class BasicKind : uint8_t {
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
  String,
  UnsafePointer,
  // untyped kinds
  UntypedBool,
  UntypedInt,
  UntypedRune,
  UntypedFloat,
  UntypedComplex,
  UntypedString,
  UntypedNil,
};

class Type {
 public:
  const TypeKind kind;
  explicit Type(TypeKind k) : kind(k) {}
  virtual ~Type() = default;
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  // The underlying type (itself for all but Named and TypeParam).
  Type* underlying();

  template <class T>
  T* as() {
    return kind == T::Kind ? static_cast<T*>(this) : nullptr;
  }
  // The underlying type as T, or null.
  template <class T>
  T* under_as() {
    return underlying()->as<T>();
  }

  // Go amd64 layout; computed on first use.
  int64_t size();
  int64_t align();

  // Go's spelling of the type relative to no package ("main.T", "[]int", "map[string]interface {}",
  // "func(int) (string, error)", "struct { X int }"), as %T and error messages print it.
  std::string str();

  // Cache slot for the runtime's type descriptor of this type.
  void* rtype = nullptr;

 protected:
  int64_t size_ = -1;
  int64_t align_ = -1;
  friend struct Layout;
};

class Basic : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Basic;
  const BasicKind bkind;
  const std::string name;  // "int", "untyped int", "byte" for the alias object's type is uint8
  Basic(BasicKind k, std::string n) : Type(Kind), bkind(k), name(std::move(n)) {}
  bool is_untyped() const { return bkind >= BasicKind::UntypedBool; }
  bool is_integer() const;   // typed or untyped integers, runes
  bool is_unsigned() const;  // uint kinds and uintptr
  bool is_float() const;
  bool is_complex() const;
  bool is_numeric() const { return is_integer() || is_float() || is_complex(); }
  bool is_string() const { return bkind == BasicKind::String || bkind == BasicKind::UntypedString; }
  bool is_boolean() const { return bkind == BasicKind::Bool || bkind == BasicKind::UntypedBool; }
};

class Pointer : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Pointer;
  Type* const elem;
  explicit Pointer(Type* e) : Type(Kind), elem(e) {}
};

class Array : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Array;
  Type* const elem;
  const int64_t len;
  Array(Type* e, int64_t n) : Type(Kind), elem(e), len(n) {}
};

class Slice : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Slice;
  Type* const elem;
  explicit Slice(Type* e) : Type(Kind), elem(e) {}
};

class Map : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Map;
  Type* const key;
  Type* const elem;
  Map(Type* k, Type* e) : Type(Kind), key(k), elem(e) {}
};

class Chan : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Chan;
  const syntax::ChanDir dir;
  Type* const elem;
  Chan(syntax::ChanDir d, Type* e) : Type(Kind), dir(d), elem(e) {}
};

class Struct : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Struct;
  std::vector<Var*> fields;      // Var::is_field set; Var::embedded for embedded fields
  std::vector<std::string> tags;  // one per field ("" when none), unquoted
  // Byte offset of each field (Go amd64 layout); computed with the size.
  const std::vector<int64_t>& offsets();
  Struct() : Type(Kind) {}

 private:
  std::vector<int64_t> offsets_;
  friend struct Layout;
};

// An ordered list of variables: parameter and result lists, and multi-value expressions.
class Tuple : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Tuple;
  std::vector<Var*> vars;
  Tuple() : Type(Kind) {}
  size_t len() const { return vars.size(); }
  Type* at(size_t i) const;
};

class Signature : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Signature;
  Var* recv = nullptr;     // non-null for methods (method expressions have it as first param instead)
  Tuple* params = nullptr;   // never null
  Tuple* results = nullptr;  // never null
  bool variadic = false;     // the last parameter is ...T (its type is []T)
  // A generic function's type parameters; its instances (and every other signature) have none.
  std::vector<TypeParam*> tparams;
  Signature() : Type(Kind) {}
};

// A term of a type set: T, or ~T (every type whose underlying type is T).
struct Term {
  bool tilde = false;
  Type* type = nullptr;
};

class Interface : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Interface;
  std::vector<Func*> methods;     // explicitly declared methods
  std::vector<Type*> embeddeds;   // embedded interfaces (and type-set terms of constraints)
  // The complete method set, sorted as Go sorts it (by Object::id()); filled by complete().
  const std::vector<Func*>& all_methods();
  bool is_empty() { return all_methods().empty() && !has_type_terms; }
  bool has_type_terms = false;  // a constraint interface with ~T / unions / comparable
  bool is_comparable_constraint = false;
  // The unions of type terms among the embedded elements (`~int | ~string`, a single `int`);
  // the type set is the intersection of theirs, of the embedded interfaces' and of the methods'.
  std::vector<std::vector<Term>> unions;
  Interface() : Type(Kind) {}

 private:
  bool complete_ = false;
  bool computing_ = false;
  std::vector<Func*> all_;
  friend class Checker;
};

class Named : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::Named;
  TypeName* obj = nullptr;
  Type* under = nullptr;            // resolved underlying type (never a Named)
  std::vector<Func*> methods;       // declared methods, in source order
  // A generic type: its type parameters (the type itself is never a value's type). An instance
  // (List[int]): the generic type and the type arguments; instances with identical arguments are
  // one Named.
  std::vector<TypeParam*> tparams;
  Named* origin = nullptr;
  std::vector<Type*> targs;
  // Unique for the life of the process, unlike the address: the runtime keys descriptors by it,
  // so a type made after another interpreter's types were freed never meets their descriptors.
  const uint64_t serial = next_serial();
  Named() : Type(Kind) {}

 private:
  static uint64_t next_serial() {
    static std::atomic<uint64_t> n{0};
    return ++n;
  }
};

class TypeParam : public Type {
 public:
  static constexpr TypeKind Kind = TypeKind::TypeParam;
  TypeName* obj = nullptr;
  Type* constraint = nullptr;
  int index = 0;
  TypeParam() : Type(Kind) {}
};

// ---- objects ----

enum class ObjKind : uint8_t { Var, Const, TypeName, Func, PkgName, Builtin, Label, Nil };

class Object {
 public:
  const ObjKind kind;
  std::string name;
  Type* type = nullptr;
  Package* pkg = nullptr;  // null for universe objects
  syntax::Pos pos;
  Scope* parent = nullptr;  // the scope the object was declared in
  Object(ObjKind k, std::string n) : kind(k), name(std::move(n)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool exported() const;
  // The name, qualified by the package path when unexported (Go's Id: "main.x" vs "X").
  std::string id() const;

  template <class T>
  T* as() {
    return kind == T::Kind ? static_cast<T*>(this) : nullptr;
  }
};

class Var : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::Var;
  bool is_field = false;
  bool embedded = false;   // an embedded struct field
  bool is_param = false;   // a parameter, result or receiver
  bool is_global = false;  // a package-level variable (including top-level script variables)
  // Set by the checker: the variable is referenced from a function literal nested inside the
  // function that declares it, or its address is taken (&v, a pointer-method call on v, v[:] of
  // an array). The compiler keeps such a variable in the heap.
  bool captured = false;
  bool addr_taken = false;
  bool used = false;
  void* host = nullptr;  // a host variable's storage (a settable view), else null
  Var(std::string n) : Object(Kind, std::move(n)) {}
};

class Const : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::Const;
  const Constant* value = nullptr;
  Const(std::string n) : Object(Kind, std::move(n)) {}
};

class TypeName : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::TypeName;
  bool is_alias = false;
  TypeName(std::string n) : Object(Kind, std::move(n)) {}
};

class Func : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::Func;
  syntax::FuncDecl* decl = nullptr;  // null for host functions and interface methods
  bool ptr_recv = false;             // a method with a pointer receiver
  void* host = nullptr;              // a host function's binding, else null
  Func(std::string n) : Object(Kind, std::move(n)) {}
  Signature* sig() { return static_cast<Signature*>(type); }
};

class PkgName : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::PkgName;
  Package* imported = nullptr;
  bool used = false;
  PkgName(std::string n) : Object(Kind, std::move(n)) {}
};

enum class BuiltinId : uint8_t {
  Append,
  Cap,
  Close,
  Complex,
  Copy,
  Delete,
  Imag,
  Len,
  Make,
  New,
  Panic,
  Print,
  Println,
  Real,
  Recover,
  // unsafe
  Add,
  Alignof,
  Offsetof,
  Sizeof,
  Slice,
};

class Builtin : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::Builtin;
  BuiltinId id;
  Builtin(std::string n, BuiltinId i) : Object(Kind, std::move(n)), id(i) {}
};

class Label : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::Label;
  syntax::LabeledStmt* stmt = nullptr;
  bool used = false;
  Label(std::string n) : Object(Kind, std::move(n)) {}
};

class Nil : public Object {
 public:
  static constexpr ObjKind Kind = ObjKind::Nil;
  Nil() : Object(Kind, "nil") {}
};

class Scope {
 public:
  Scope* parent = nullptr;
  std::vector<Scope*> children;
  bool is_func = false;  // the outermost scope of a function body (parameters live here)
  explicit Scope(Scope* p) : parent(p) {}

  Object* lookup_local(std::string_view name) const;
  // Lookup through the parents.
  Object* lookup(std::string_view name) const;
  // Inserts obj; returns the object already declared under that name, or null.
  Object* insert(Object* obj);
  // Replaces any earlier object of the same name (script text may declare a name again).
  void replace(Object* obj);
  const std::map<std::string, Object*, std::less<>>& names() const { return names_; }
  // Puts back names() as an earlier copy had them.
  void restore(std::map<std::string, Object*, std::less<>> names) { names_ = std::move(names); }

 private:
  std::map<std::string, Object*, std::less<>> names_;
};

class Package {
 public:
  void* owner = nullptr;  // the checker that declared the package (it makes its generics' instances)
  std::string path;  // "main" for scripts, the import path otherwise
  std::string name;
  Scope* scope = nullptr;
  bool is_host = false;       // a table of host symbols
  void* host_table = nullptr;  // the host layer's table, when is_host
  // The runtime's owner of descriptors of this package's types: the interpreter that loaded it,
  // whose end frees them (0: the process).
  uint32_t rt_owner = 0;
};

// ---- selections ----

struct Selection {
  enum Kind : uint8_t {
    FieldVal,    // x.f is a struct field
    MethodVal,   // x.m is a method value or call
    MethodExpr,  // T.m is a method expression
  };
  Kind kind;
  Type* recv = nullptr;  // the type of x
  Object* obj = nullptr;  // a Var (field) or Func (method)
  // The path of field indices from x's type to the field or method, through embedded fields;
  // the last entry is the field's index (FieldVal) or the method's index among the named
  // type's declared methods / the interface's all_methods() (MethodVal, MethodExpr).
  std::vector<int> index;
  bool indirect = false;  // a pointer was dereferenced along the path
};

// ---- type relations ----

bool identical(Type* a, Type* b);
// Identity that ignores struct tags (for conversions).
bool identical_ignore_tags(Type* a, Type* b);
bool comparable(Type* t);
// Default type of an untyped type (untyped int -> int ...); t itself otherwise.
Type* default_type(Type* t);

}  // namespace zerl::types
