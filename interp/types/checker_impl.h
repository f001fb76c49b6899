// Internal state and operations of the type checker, shared by its source files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "interp/types/checker.h"
#include "interp/types/context.h"
#include "interp/types/typestring.h"

namespace zerl::types {

using namespace zerl::syntax;

// Whether the calling thread's stack is nearly used up (deeply nested source): recursive
// checking stops with an error instead of overflowing.
bool stack_nearly_full();
void set_stack_limit();

// The result of checking an expression.
struct Operand {
  ExprMode mode = ExprMode::Invalid;
  Expr* expr = nullptr;
  Type* type = nullptr;
  const Constant* val = nullptr;
  BuiltinId builtin = BuiltinId::Append;
  bool invalid() const { return mode == ExprMode::Invalid; }
};

// A package-level object's declaration.
struct DeclInfo {
  Scope* file_scope = nullptr;
  std::vector<Var*> lhs;            // all vars of a `var a, b = f()` spec
  Expr* vtype = nullptr;            // declared type of a const or var
  Expr* init = nullptr;             // initializer of a const or var
  ValueSpec* spec = nullptr;
  TypeSpec* tspec = nullptr;
  FuncDecl* fdecl = nullptr;
  int iota = 0;
  int order = 0;                    // source order among package-level objects
  bool instance = false;            // the declaration of a generic's instance
  std::vector<Object*> deps;        // package-level vars and funcs used by the initializer/body
  std::unordered_set<Object*> dep_set;
  void add_dep(Object* o) {
    if (dep_set.insert(o).second) deps.push_back(o);
  }
};

// A function body being checked.
struct FuncEnv {
  Signature* sig = nullptr;
  DeclInfo* decl = nullptr;          // the package-level declaration this code belongs to
  std::vector<Var*> locals;          // for "declared but not used"
  bool has_labels = false;
};

struct CheckerImpl {
  Checker* self;
  Context ctx;
  Importer* importer;
  Package* pkg = nullptr;
  std::string pkg_path = "main";
  Scope* prelude = nullptr;     // between the universe and the package scope (Checker::set_prelude)
  Scope* top = nullptr;         // package scope
  Scope* file_scope = nullptr;  // imports of the current file
  File* file = nullptr;
  bool script = false;

  // state of the expression/statement being checked
  Scope* scope = nullptr;
  FuncEnv* fenv = nullptr;
  DeclInfo* decl = nullptr;      // package-level declaration whose dependencies are collected
  const Constant* iota = nullptr;
  Pos error_pos;  // when valid, errors are reported here (constants repeating an earlier spec)
  int order_counter = 0;

  std::unordered_map<Object*, DeclInfo*> decls;
  std::vector<std::unique_ptr<DeclInfo>> decl_store;
  enum class Color : uint8_t { White, Grey, Black };
  std::unordered_map<Object*, Color> color;
  std::vector<Object*> obj_path;     // objects being declared, for cycle reports
  std::vector<std::function<void()>> later;  // function bodies, checked after the declarations
  std::vector<Expr*> untyped;        // expressions recorded with an untyped type
  std::unordered_set<Expr*> lhs_shift;  // untyped constant lhs of a non-constant shift
  std::vector<Named*> named_to_validate;
  std::vector<Var*> pkg_vars;        // package-level vars with initializers, in source order
  std::vector<PkgName*> imports_seen;
  std::unordered_map<Object*, PkgName*> dot_imports;  // objects of dot-imported packages
  std::vector<Node*> script_stmts;
  std::vector<Ident*> defining_idents;  // package-level var names, typed after their declarations
  std::vector<Stmt*> breakables, continuables;  // enclosing statements of unlabeled break/continue
  std::unordered_set<std::string> reported;  // suppress duplicates at one position
  bool too_deep = false;                     // nesting exhausted the stack (reported once)
  bool nested_too_deep(Pos pos) {
    if (!stack_nearly_full()) return false;
    if (!too_deep) error(pos, "expression or statement nested too deeply");
    too_deep = true;
    return true;
  }

  explicit CheckerImpl(Checker* c, Importer* imp) : self(c), importer(imp) {}

  // ---- errors ----
  void error(Pos pos, std::string msg);
  void soft_error(Pos pos, std::string msg) { error(pos, std::move(msg)); }
  std::string tstr(Type* t) { return type_string(t, pkg); }
  // "file:line:col" of a position in the file being checked, for follow-up lines of messages.
  std::string where(Pos p) {
    return (file ? file->filename : std::string()) + ":" + std::to_string(p.line) + ":" + std::to_string(p.col);
  }
  std::string estr(Expr* e);
  std::string describe(const Operand& x);

  // ---- check.cpp ----
  bool check_file(File* f);
  void collect_objects(File* f);
  void import_spec(ImportSpec* s);
  void declare(Scope* s, Ident* id, Object* obj);
  void declare_pkg_obj(Ident* id, Object* obj, DeclInfo* d);
  void process_later();
  void finish_untyped();
  void unused_imports();
  void script_top(File* f);

  // ---- decl.cpp ----
  void obj_decl(Object* obj);
  void const_decl(Const* obj, Expr* vtype, Expr* init, int iota);
  void var_decl(Var* obj, std::vector<Var*> lhs, Expr* vtype, Expr* init);
  void type_decl(TypeName* obj, TypeSpec* spec);
  void func_decl(Func* obj, DeclInfo* d);
  void collect_methods(TypeName* obj);
  void decl_stmt(GenDecl* d);
  void func_body(Signature* sig, BlockStmt* body, DeclInfo* d, Scope* fscope);
  void usage(FuncEnv* env);
  void init_order();
  bool init_order_by_priority();
  void validate_named(Named* n);
  void report_cycle(Object* member);
  void resolve_pending(Named* n);
  std::unordered_set<Named*> names_resolving;  // named types whose rhs is a type name being resolved
  std::unordered_map<Named*, std::vector<Named*>> pending_under;
  std::unordered_set<Named*> broken_named;
  std::unordered_set<Object*> reported_cycles;
  std::unordered_set<Object*> alias_reentry;  // named types whose declaration failed
  std::unordered_map<TypeName*, std::vector<FuncDecl*>> methods_of;

  // ---- typexpr.cpp ----
  Type* typ(Expr* e);                      // a type expression; invalid type on error
  Type* typ_internal(Expr* e, Named* def);
  Type* defined_type(Expr* e, Named* def);
  void ident(Operand& x, Ident* e, bool want_type);
  Signature* func_type(FuncType* ft, FieldList* recv, Scope* fscope, Var** recv_var);
  Struct* struct_type(StructType* st);
  Interface* interface_type(InterfaceType* it, Named* def);
  std::vector<Term> union_terms(Expr* e);
  // The terms of an interface's type set (the intersection of its unions and of its embedded
  // interfaces'); *all when it has none (every type, as far as terms go).
  std::vector<Term> type_set_terms(Interface* it, bool* all = nullptr);
  int64_t array_length(Expr* e);
  std::vector<Var*> collect_params(FieldList* fl, Scope* sc, bool variadic_ok, bool* variadic, bool is_result);
  Type* invalid_type() { return basic(BasicKind::Invalid); }

  // ---- expr.cpp ----
  void expr(Operand& x, Expr* e);                   // a single value
  void multi_expr(Operand& x, Expr* e);             // a value or a tuple
  void expr_or_type(Operand& x, Expr* e);
  void raw_expr(Operand& x, Expr* e, Type* hint, bool allow_generic);
  void expr_internal(Operand& x, Expr* e, Type* hint);
  void expr_with_hint(Operand& x, Expr* e, Type* hint);
  void record(Operand& x);
  void unary(Operand& x, UnaryExpr* e);
  void binary(Operand& x, Expr* e, Expr* lhs, Expr* rhs, Tok op, Pos oppos);
  void binary_rest(Operand& x, Expr* e, Expr* rhs, Tok op, Pos oppos);  // x: the checked lhs
  void shift(Operand& x, Operand& y, Expr* e, Tok op);
  void comparison(Operand& x, Operand& y, Tok op, Expr* e);
  void match_types(Operand& x, Operand& y);
  void convert_untyped(Operand& x, Type* target);
  bool implicit_type(Operand& x, Type* target, Type** out, const Constant** val, int* code);
  void update_expr_type(Expr* e, Type* t, bool final);
  void set_expr_type(Expr* e, Type* t, bool final);
  bool representable(Operand& x, Basic* t, const Constant** out, int* code);
  void check_representable(Operand& x, Basic* t);
  void overflow(Operand& x, Pos pos);
  void composite_lit(Operand& x, CompositeLit* e, Type* hint);
  void index_expr(Operand& x, IndexExpr* e);
  void slice_expr(Operand& x, SliceExpr* e);
  bool index(Expr* e, int64_t max, int64_t* val, bool allow_neg_const = false);
  void type_assert(Operand& x, TypeAssertExpr* e);
  void func_lit(Operand& x, FuncLit* e);
  void basic_lit(Operand& x, BasicLit* e);
  void single_value(Operand& x);
  void use_exprs(const std::vector<Expr*>& es);
  void use_expr(Expr* e);
  const Constant* cnst(Constant c) { return ctx.make_const(std::move(c)); }
  void mark_addr_taken(Expr* e);
  void use_var(Var* v);

  // ---- call.cpp ----
  void call(Operand& x, CallExpr* e);
  void arguments(CallExpr* e, Signature* sig, std::vector<Operand>& args, bool dots, const std::string& fname);
  void args_list(std::vector<Operand>& out, const std::vector<Expr*>& args, bool* comma_ok_tuple);
  void selector(Operand& x, SelectorExpr* e);
  void builtin(Operand& x, CallExpr* e, BuiltinId id);

  // ---- conversions.cpp ----
  void conversion(Operand& x, Type* t, Expr* call);
  bool convertible(Operand& x, Type* t);

  // ---- assignments.cpp ----
  bool assignable(Operand& x, Type* t, std::string* reason);
  void assignment(Operand& x, Type* t, const std::string& context);
  void init_var(Var* lhs, Operand& x, const std::string& context);
  Type* assign_var(Expr* lhs, Operand& x);
  void init_vars(const std::vector<Var*>& lhs, const std::vector<Expr*>& rhs, Pos pos);
  void assign_vars(const std::vector<Expr*>& lhs, const std::vector<Expr*>& rhs, Pos pos);
  void short_var_decl(AssignStmt* s);
  void assign_error(size_t nl, size_t nr, Pos pos, Expr* rhs0);
  void return_stmt(ReturnStmt* s);

  // ---- lookup.cpp ----
  struct LookupResult {
    Object* obj = nullptr;
    std::vector<int> index;
    bool indirect = false;
    bool ambiguous = false;
    bool needs_ptr = false;  // only *T's method set has the method and x is not addressable
  };
  LookupResult lookup(Type* t, bool addressable, const std::string& name, Package* p);
  // A method of iface that t lacks (null when t implements it); *wrong_type when the method
  // exists with another signature, *ptr_recv when only *t has it.
  Func* missing_method(Type* t, Interface* iface, bool static_, Func** alt, bool* ptr_recv);
  bool implements(Type* t, Type* iface, std::string* reason);
  std::string missing_reason(Type* t, Type* iface, Func* m, Func* alt, bool ptr_recv);
  bool assertable_to(Interface* xi, Type* t, std::string* reason, Type* named = nullptr);

  // ---- instantiate.cpp, infer.cpp: generics ----
  // A generic function or type. Its body (a function's, or a type's underlying type and
  // methods) is checked once per distinct list of type arguments, on a copy of the declaration
  // in which the type parameters' names denote the arguments; the compiler then sees only
  // ordinary, concrete functions and types.
  struct Generic {
    std::vector<TypeParam*> tparams;
    Scope* file_scope = nullptr;
    DeclInfo* decl = nullptr;
    std::string params_str;  // "[T any]" for messages
    TypeSpec* tspec = nullptr;  // a generic type's declaration
    std::vector<std::pair<std::vector<Type*>, Object*>> instances;  // a Func, or a TypeName
  };
  std::unordered_map<Object*, Generic> generics;
  // A generic of another package is instantiated by the checker of that package.
  CheckerImpl* owner_of(Object* o);
  Generic& generic_of(Object* o);
  syntax::Arena inst_arena;           // the copies of generic declarations
  int inst_body_depth = 0;            // > 0 while the body of an instance is checked
  int inst_nesting = 0;               // instances whose declaration is being checked
  // How many instance bodies led to an instance (an unbounded chain, f[T] instantiating
  // f[[]T], is an instantiation cycle); inst_gen is that of the body being checked.
  int inst_gen = 0;
  std::unordered_map<Object*, int> gen_of;
  int constraint_ctx = 0;             // > 0 in a constraint, where `comparable` may appear
  bool generic_ok_next = false;
  Expr* partial_ok_for = nullptr;     // an IndexExpr that may instantiate partially (a call's callee)       // the next raw_expr may yield an uninstantiated generic
  std::unordered_map<Expr*, std::vector<Type*>> partial_targs;  // F[int] of F[T, U any] in a call
  std::vector<TypeParam*> declare_tparams(FieldList* fl, Scope* sc, std::string* str);
  bool is_generic_func(Type* t) {
    auto* s = t ? t->as<Signature>() : nullptr;
    return s && !s->tparams.empty();
  }
  static bool is_generic_type(Type* t) {
    auto* n = t ? t->as<Named>() : nullptr;
    return n && !n->tparams.empty();
  }
  bool generic_method(FuncDecl* fd);
  void generic_method_sig(FuncDecl* fd, DeclInfo* d);
  bool unify(Type* x, Type* y, const std::vector<TypeParam*>& tps, std::vector<Type*>& bound, int depth);
  Type* instantiate_type(Named* gen, const std::vector<Type*>& targs, Pos pos);
  Type* instance_type_expr(IndexExpr* e, Operand& x);  // x: the generic type
  Func* instantiate_func(Func* gen, const std::vector<Type*>& targs);
  Scope* bind_tparams(Scope* parent, const std::vector<std::string>& names, const std::vector<Type*>& targs);
  bool verify_targs(const std::vector<TypeParam*>& tps, const std::vector<Type*>& targs,
                    const std::vector<Pos>& poss);
  bool satisfies(Type* t, Type* constraint, std::string* why);
  Type* subst(Type* t, const std::unordered_map<TypeParam*, Type*>& m);
  std::vector<Type*> type_list(const std::vector<Expr*>& xs);
  void func_instance(Operand& x, IndexExpr* e, bool in_call);
  bool infer(Pos pos, const std::vector<TypeParam*>& tps, std::vector<Type*>& targs, Signature* sig,
             const std::vector<Operand>& args, bool dots);
  void generic_call(Operand& x, CallExpr* e);
  void set_instance(Expr* fun, Func* inst);

  // ---- stmt.cpp ----
  void stmt_list(const std::vector<Stmt*>& list, int ctxt);
  void stmt(Stmt* s, int ctxt);
  void open_scope(Node* n);
  void close_scope();
  void simple_stmt(Stmt* s);
  void switch_stmt(SwitchStmt* s, int ctxt);
  void type_switch_stmt(TypeSwitchStmt* s, int ctxt);
  void select_stmt(SelectStmt* s, int ctxt);
  void range_stmt(RangeStmt* s, int ctxt);
  void for_stmt(ForStmt* s, int ctxt);
  void labels(const std::vector<Stmt*>& body);
  bool is_terminating(Stmt* s, const std::string& label);
  bool is_terminating_list(const std::vector<Stmt*>& list, const std::string& label);
  void declare_local(Ident* id, Object* obj, Scope* s = nullptr);
  Var* new_local_var(Ident* id, Type* t);
};

using Impl = CheckerImpl;

// Statement context flags.
enum StmtCtx : int {
  kBreakOk = 1,
  kContinueOk = 2,
  kFallthroughOk = 4,
  kFinalSwitchCase = 8,
  kInScriptTop = 16,
};

inline bool is_untyped(Type* t) {
  auto* b = t ? t->as<Basic>() : nullptr;
  return b && b->is_untyped();
}
inline bool is_invalid(Type* t) {
  auto* b = t ? t->as<Basic>() : nullptr;
  return !t || (b && b->bkind == BasicKind::Invalid);
}
inline Basic* under_basic(Type* t) { return t ? t->underlying()->as<Basic>() : nullptr; }
inline bool is_interface(Type* t) { return t && t->underlying()->kind == TypeKind::Interface; }
inline bool has_nil(Type* t) {
  Type* u = t->underlying();
  switch (u->kind) {
    case TypeKind::Pointer:
    case TypeKind::Slice:
    case TypeKind::Map:
    case TypeKind::Chan:
    case TypeKind::Signature:
    case TypeKind::Interface: return true;
    case TypeKind::Basic: return static_cast<Basic*>(u)->bkind == BasicKind::UnsafePointer;
    default: return false;
  }
}
inline bool is_named(Type* t) { return t->kind == TypeKind::Named || t->kind == TypeKind::Basic; }
inline bool is_numeric(Type* t) { auto* b = under_basic(t); return b && b->is_numeric(); }
inline bool is_integer(Type* t) { auto* b = under_basic(t); return b && b->is_integer(); }
inline bool is_unsigned(Type* t) { auto* b = under_basic(t); return b && b->is_unsigned(); }
inline bool is_float(Type* t) { auto* b = under_basic(t); return b && b->is_float(); }
inline bool is_complex(Type* t) { auto* b = under_basic(t); return b && b->is_complex(); }
inline bool is_string(Type* t) { auto* b = under_basic(t); return b && b->is_string(); }
inline bool is_boolean(Type* t) { auto* b = under_basic(t); return b && b->is_boolean(); }
inline bool is_const_type(Type* t) {
  auto* b = under_basic(t);
  return b && (b->is_numeric() || b->is_string() || b->is_boolean());
}
inline bool is_nil_type(Type* t) {
  auto* b = t ? t->as<Basic>() : nullptr;
  return b && b->bkind == BasicKind::UntypedNil;
}
Expr* unparen(Expr* e);
// The position of an expression's first token (a binary expression's own position is its
// operator's): where the compiler reports errors about an operand.
inline Pos start_pos(Expr* e) {
  while (e && e->kind == NodeKind::BinaryExpr) e = static_cast<BinaryExpr*>(e)->x;
  return e ? e->pos : Pos();
}
bool is_nil_operand(const Operand& o);
// Whether t mentions a type parameter.
bool parameterized(Type* t, int depth = 0);

}  // namespace zerl::types
