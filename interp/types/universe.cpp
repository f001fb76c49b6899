// The universe scope: predeclared types, constants, nil, built-in functions and package unsafe.
#include "interp/types/universe.h"

#include "interp/types/context.h"

namespace zerl::types {

namespace {

// Builds the outermost Go scope once, then hands out pointers into it through the free functions
// at the end. The constructor fills the table of basic types first, because the declarations after
// it take their types from there. It then declares the named types, constants, nil and built-ins,
// and last gives package unsafe a scope of its own. Types and objects are made through ctx, which
// lives as long as the single Universe, so callers may keep the pointers and compare them by
// address.
struct Universe {
  Context ctx;
  Scope* scope = nullptr;
  // Indexed by the kind's numeric value, so UntypedNil has to stay the highest kind. A kind left
  // out of the table below would stay null here.
  Basic* basics[int(BasicKind::UntypedNil) + 1] = {};
  Basic *byte_ = nullptr, *rune_ = nullptr;
  Named* error = nullptr;
  Interface* any = nullptr;
  Package* unsafe = nullptr;
  TypeName* comparable = nullptr;

  Universe() {
    scope = ctx.make_scope(nullptr);
    struct B {
      BasicKind k;
      const char* name;
    };
    static const B bs[] = {
        {BasicKind::Invalid, "invalid type"}, {BasicKind::Bool, "bool"},
        {BasicKind::Int, "int"},              {BasicKind::Int8, "int8"},
        {BasicKind::Int16, "int16"},          {BasicKind::Int32, "int32"},
        {BasicKind::Int64, "int64"},          {BasicKind::Uint, "uint"},
        {BasicKind::Uint8, "uint8"},          {BasicKind::Uint16, "uint16"},
        {BasicKind::Uint32, "uint32"},        {BasicKind::Uint64, "uint64"},
        {BasicKind::Uintptr, "uintptr"},      {BasicKind::Float32, "float32"},
        {BasicKind::Float64, "float64"},      {BasicKind::Complex64, "complex64"},
        {BasicKind::Complex128, "complex128"}, {BasicKind::String, "string"},
        {BasicKind::UnsafePointer, "unsafe.Pointer"}, {BasicKind::UntypedBool, "untyped bool"},
        {BasicKind::UntypedInt, "untyped int"}, {BasicKind::UntypedRune, "untyped rune"},
        {BasicKind::UntypedFloat, "untyped float"}, {BasicKind::UntypedComplex, "untyped complex"},
        {BasicKind::UntypedString, "untyped string"}, {BasicKind::UntypedNil, "untyped nil"},
    };
    for (auto& b : bs) basics[int(b.k)] = ctx.make_type<Basic>(b.k, b.name);
    for (auto& b : bs) {
      // Relies on enumerator order: kinds from UnsafePointer upwards get no name in this scope.
      // Thus "uintptr" is declared, while "untyped int" is reachable only through basic(). Pointer
      // is declared in unsafe's scope instead.
      if (b.k == BasicKind::Invalid || b.k >= BasicKind::UnsafePointer) continue;
      def_type(b.name, basics[int(b.k)]);
    }
    // byte and rune are identical to uint8 and int32 but keep their own spelling in messages.
    byte_ = ctx.make_type<Basic>(BasicKind::Uint8, "byte");
    // A second Basic of kind Int32, so its address differs from basics[Int32]. Identity between
    // such twins has to be decided by kind, not by pointer.
    rune_ = ctx.make_type<Basic>(BasicKind::Int32, "rune");
    def_type("byte", byte_)->is_alias = true;
    def_type("rune", rune_)->is_alias = true;

    any = ctx.make_type<Interface>();
    def_type("any", any)->is_alias = true;

    // type error interface { Error() string }
    error = ctx.make_type<Named>();
    auto* err_obj = def_type("error", error);
    // Type and name refer to each other. The Named must exist before def_type can use it, so this
    // half of the link is set afterwards.
    error->obj = err_obj;
    auto* iface = ctx.make_type<Interface>();
    auto* m = ctx.make_obj<Func>("Error");
    auto* sig = ctx.make_type<Signature>();
    sig->params = ctx.tuple({});
    auto* res = ctx.make_obj<Var>("");
    res->type = basics[int(BasicKind::String)];
    res->is_param = true;
    sig->results = ctx.tuple({res});
    auto* recv = ctx.make_obj<Var>("");
    // This closes a cycle: error, its interface, the method Error, its signature, the receiver,
    // and error again. Code that walks types has to stop at the Named or it won't end.
    recv->type = error;
    recv->is_param = true;
    sig->recv = recv;
    m->type = sig;
    iface->methods.push_back(m);
    error->under = iface;

    auto* cmp_iface = ctx.make_type<Interface>();
    // With no methods either, this interface differs from the one behind any only by these two
    // flags.
    cmp_iface->is_comparable_constraint = true;
    cmp_iface->has_type_terms = true;
    auto* cmp = ctx.make_type<Named>();
    comparable = def_type("comparable", cmp);
    cmp->obj = comparable;
    cmp->under = cmp_iface;

    def_const("true", BasicKind::UntypedBool, Constant::make_bool(true));
    def_const("false", BasicKind::UntypedBool, Constant::make_bool(false));
    // Go gives iota a value that depends on its place in a const group, so this 0 can't serve
    // every use. universe_iota() returns the object so that it can be recognised.
    def_const("iota", BasicKind::UntypedInt, Constant::make_int(0));
    auto* nil = ctx.make_obj<Nil>();
    nil->type = basics[int(BasicKind::UntypedNil)];
    scope->insert(nil);

    struct F {
      const char* name;
      BuiltinId id;
    };
    static const F fs[] = {
        {"append", BuiltinId::Append}, {"cap", BuiltinId::Cap},         {"close", BuiltinId::Close},
        {"complex", BuiltinId::Complex}, {"copy", BuiltinId::Copy},     {"delete", BuiltinId::Delete},
        {"imag", BuiltinId::Imag},     {"len", BuiltinId::Len},         {"make", BuiltinId::Make},
        {"new", BuiltinId::New},       {"panic", BuiltinId::Panic},     {"print", BuiltinId::Print},
        {"println", BuiltinId::Println}, {"real", BuiltinId::Real},     {"recover", BuiltinId::Recover},
    };
    for (auto& f : fs) {
      auto* b = ctx.make_obj<Builtin>(f.name, f.id);
      b->type = basics[0];
      scope->insert(b);
    }

    unsafe = ctx.make_package();
    unsafe->path = unsafe->name = "unsafe";
    // The null parent keeps a lookup of a name such as unsafe.int from continuing into the
    // universe scope and finding int there.
    unsafe->scope = ctx.make_scope(nullptr);
    auto* ptr = ctx.make_obj<TypeName>("Pointer");
    ptr->type = basics[int(BasicKind::UnsafePointer)];
    ptr->pkg = unsafe;
    unsafe->scope->insert(ptr);
    static const F us[] = {{"Add", BuiltinId::Add},       {"Alignof", BuiltinId::Alignof},
                           {"Offsetof", BuiltinId::Offsetof}, {"Sizeof", BuiltinId::Sizeof},
                           {"Slice", BuiltinId::Slice}};
    for (auto& f : us) {
      auto* b = ctx.make_obj<Builtin>(f.name, f.id);
      b->type = basics[0];
      b->pkg = unsafe;
      unsafe->scope->insert(b);
    }
  }

  // Returns the new object so that the caller can mark it as an alias or link a Named back to it.
  TypeName* def_type(const char* name, Type* t) {
    auto* o = ctx.make_obj<TypeName>(name);
    o->type = t;
    scope->insert(o);
    return o;
  }

  // Reads basics, so it may run only after the table has been filled.
  void def_const(const char* name, BasicKind k, Constant v) {
    auto* o = ctx.make_obj<Const>(name);
    o->type = basics[int(k)];
    o->value = ctx.make_const(std::move(v));
    scope->insert(o);
  }
};

// The static is constructed on the first call, and C++ makes concurrent first calls wait for it.
// The constructor must not call basic() or the other accessors, since that would re-enter this
// initialisation; it uses its own members instead.
Universe& universe() {
  static Universe u;
  return u;
}

}  // namespace

Basic* basic(BasicKind k) { return universe().basics[int(k)]; }
Basic* universe_byte() { return universe().byte_; }
Basic* universe_rune() { return universe().rune_; }
Type* universe_error() { return universe().error; }
Type* universe_any() { return universe().any; }
Scope* universe_scope() { return universe().scope; }
Package* unsafe_package() { return universe().unsafe; }
// Found by name on each call, unlike its neighbours, which return a stored member.
Object* universe_iota() { return universe().scope->lookup_local("iota"); }
TypeName* universe_comparable() { return universe().comparable; }

}  // namespace zerl::types
