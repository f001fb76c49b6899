// Generic functions and types: type parameter lists, instantiation, constraint satisfaction and
// substitution. An instance is checked on its own copy of the generic declaration, with the type
// parameters' names bound to the type arguments, so that the compiler only sees concrete code.
#include "interp/syntax/clone.h"
#include "interp/syntax/printer.h"
#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

namespace {
// Nesting counts instantiations open on the call stack; generation counts how many instances led
// to this one through queued bodies. A generic function whose body calls itself with `[]T` never
// deepens the stack, because bodies wait in `later`, so the generation limit is what ends it.
constexpr int kMaxInstanceNesting = 64;
constexpr int kMaxInstanceGeneration = 32;

// The type parameter names of a method's receiver: T, U of `(l *List[T, U])`.
std::vector<std::string> recv_tparam_names(FuncDecl* fd) {
  // The result is empty without a receiver or without a bracketed list, which is how
  // generic_method tells the two kinds of method apart. An index that is not an identifier yields
  // "_", so positions still line up with the type arguments.
  std::vector<std::string> out;
  if (!fd->recv || fd->recv->list.empty()) return out;
  Expr* rt = unparen(fd->recv->list[0]->ftype);
  if (auto* s = rt->as<StarExpr>()) rt = unparen(s->x);
  if (auto* ie = rt->as<IndexExpr>())
    for (Expr* x : ie->indices) out.push_back(x->as<Ident>() ? x->as<Ident>()->name : "_");
  return out;
}

// `func (l *List[_]) M()`: the copy's receiver names the parameter, so that it can be bound
void name_blank_recv_tparams(FuncDecl* fd) {
  // The caller must pass a method with a receiver, since `recv` is not checked here. In `List[_,
  // V]` the blank becomes "_ 0"; the space keeps it from clashing with a name in source. This must
  // run before recv_tparam_names is read for binding, because bind_tparams skips a plain "_".
  Expr* rt = unparen(fd->recv->list[0]->ftype);
  if (auto* s = rt->as<StarExpr>()) rt = unparen(s->x);
  if (auto* ie = rt->as<IndexExpr>())
    for (size_t i = 0; i < ie->indices.size(); i++)
      if (auto* id = ie->indices[i]->as<Ident>(); id && id->name == "_") id->name = "_ " + std::to_string(i);
}

// Compares position by position with `identical`, not by pointer, so two separately built `[]int`
// types find the same instance.
bool same_targs(const std::vector<Type*>& a, const std::vector<Type*>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (!identical(a[i], b[i])) return false;
  return true;
}
}  // namespace

// Reports whether a type parameter occurs anywhere in the written form of `t`. It decides whether
// an instance gets methods and whether an argument is checked against its constraint.
bool parameterized(Type* t, int depth) {
  // A null type, such as that of a term without a type, counts as free of parameters, and so does
  // anything nested deeper than 64.
  if (!t || depth > 64) return false;
  switch (t->kind) {
    case TypeKind::TypeParam: return true;
    case TypeKind::Pointer: return parameterized(t->as<Pointer>()->elem, depth + 1);
    case TypeKind::Slice: return parameterized(t->as<Slice>()->elem, depth + 1);
    case TypeKind::Array: return parameterized(t->as<Array>()->elem, depth + 1);
    case TypeKind::Chan: return parameterized(t->as<Chan>()->elem, depth + 1);
    case TypeKind::Map: return parameterized(t->as<Map>()->key, depth + 1) || parameterized(t->as<Map>()->elem, depth + 1);
    case TypeKind::Tuple:
      for (Var* v : t->as<Tuple>()->vars)
        if (parameterized(v->type, depth + 1)) return true;
      return false;
    case TypeKind::Signature:
      return parameterized(t->as<Signature>()->params, depth + 1) || parameterized(t->as<Signature>()->results, depth + 1);
    case TypeKind::Struct:
      for (Var* f : t->as<Struct>()->fields)
        if (parameterized(f->type, depth + 1)) return true;
      return false;
    case TypeKind::Interface: {
      auto* it = t->as<Interface>();
      for (Func* f : it->methods)
        if (parameterized(f->type, depth + 1)) return true;
      for (Type* e : it->embeddeds)
        if (parameterized(e, depth + 1)) return true;
      for (auto& u : it->unions)
        for (auto& tm : u)
          if (parameterized(tm.type, depth + 1)) return true;
      return false;
    }
    // A named type is judged by its type arguments, not by its underlying type, so a recursive
    // type does not lead the walk back into itself.
    case TypeKind::Named:
      for (Type* a : t->as<Named>()->targs)
        if (parameterized(a, depth + 1)) return true;
      return false;
    default: return false;
  }
}

// Picks the checker of the package that declares `o`, and falls back to this one when the object
// has no package or its package has no owner. The instances of an imported generic are thus kept
// in one table, that of the declaring package.
Impl* Impl::owner_of(Object* o) {
  return o->pkg && o->pkg->owner && o->pkg != pkg ? static_cast<Impl*>(o->pkg->owner) : this;
}

Impl::Generic& Impl::generic_of(Object* o) { return owner_of(o)->generics[o]; }

// A method of a generic type, in terms of the type's parameters (named as its receiver names
// them): its signature's mistakes are reported once.
void Impl::generic_method_sig(FuncDecl* fd, DeclInfo* d) {
  Expr* rt = unparen(fd->recv->list[0]->ftype);
  if (auto* s = rt->as<StarExpr>()) rt = unparen(s->x);
  auto* ie = rt->as<IndexExpr>();
  auto* id = ie ? unparen(ie->x)->as<Ident>() : nullptr;
  Object* o = id ? d->file_scope->lookup(id->name) : nullptr;
  auto* tn = o ? o->as<TypeName>() : nullptr;
  if (!tn) return;
  // The base type is declared first because its type and its parameter list are read right below.
  obj_decl(tn);
  if (!is_generic_type(tn->type)) return;
  auto& g = generic_of(tn);
  // For `type Pair[K, V any]`, a receiver `*Pair[K]` gives 1 against 2 and is reported here,
  // before the names are paired with the parameters.
  if (ie->indices.size() != g.tparams.size()) {
    error(ie->x->pos, "got " + std::to_string(ie->indices.size()) + " type parameters, but receiver base type declares " +
                          std::to_string(g.tparams.size()));
    return;
  }
  name_blank_recv_tparams(fd);
  // The receiver's names are bound to the type's own parameters: with `List[T]` and a receiver
  // `List[U]`, `U` becomes an alias of `T`.
  std::vector<Type*> own(g.tparams.begin(), g.tparams.end());
  Scope* tscope = bind_tparams(d->file_scope, recv_tparam_names(fd), own);
  Scope* fscope = ctx.make_scope(tscope);
  fscope->is_func = true;
  Scope* saved = scope;
  scope = tscope;
  // The resulting signature is dropped; the copies made for each instance build their own with
  // concrete types.
  func_type(fd->ftype, fd->recv, fscope, nullptr);
  scope = saved;
}

bool Impl::generic_method(FuncDecl* fd) { return !recv_tparam_names(fd).empty(); }

// Works in two passes: the first declares the names, the second resolves the constraints, so a
// constraint may mention a later parameter, as in `[S ~[]E, E any]`. `str` receives the list as
// text in that same form.
std::vector<TypeParam*> Impl::declare_tparams(FieldList* fl, Scope* sc, std::string* str) {
  std::vector<TypeParam*> out;
  str->clear();
  str->push_back('[');
  for (Field* f : fl->list)
    for (Ident* id : f->names) {
      auto* tn = ctx.make_obj<TypeName>(id->name);
      tn->pos = id->pos;
      tn->pkg = pkg;
      auto* tp = ctx.make_type<TypeParam>();
      tp->obj = tn;
      tp->index = int(out.size());
      tn->type = tp;
      id->obj = tn;
      // A blank or redeclared parameter still gets its index and its place in `out`; otherwise
      // later parameters would pair with the wrong arguments.
      if (id->name != "_" && sc->insert(tn)) error(id->pos, id->name + " redeclared in this block");
      out.push_back(tp);
    }
  Scope* saved = scope;
  scope = sc;
  size_t k = 0;
  bool first = true;
  for (Field* f : fl->list) {
    for (size_t i = 0; i < f->names.size(); i++) {
      if (!first) *str += ", ";
      first = false;
      *str += f->names[i]->name;
    }
    *str += ' ';
    *str += syntax::expr_string(f->ftype);
    // the constraint: an interface, or a union / non-interface type standing for interface{ it }
    Expr* ce = unparen(f->ftype);
    Type* c = nullptr;
    constraint_ctx++;
    // `~int | string` parses as a binary expression and `~int` as a unary one. Both are read as a
    // union and wrapped in a new interface.
    if (ce->kind == NodeKind::BinaryExpr || ce->kind == NodeKind::UnaryExpr) {
      auto* it = ctx.make_type<Interface>();
      it->has_type_terms = true;
      it->unions.push_back(union_terms(ce));
      c = it;
    } else {
      c = typ(ce);
      // A plain type becomes a one-term union without tilde: `[P int]` admits exactly `int`.
      if (!is_invalid(c) && !c->underlying()->as<Interface>()) {
        auto* it = ctx.make_type<Interface>();
        it->has_type_terms = true;
        it->unions.push_back({Term{false, c}});
        c = it;
      }
    }
    constraint_ctx--;
    // A constraint that failed to resolve becomes `any`, which satisfies accepts for each
    // argument, so one mistake does not cause more errors at the uses.
    if (is_invalid(c)) c = universe_any();
    // `k` runs through `out` in the order of the first pass, and names declared together share one
    // constraint object: in `[K, V any]` both get the same `any`.
    for (size_t i = 0; i < f->names.size(); i++) out[k++]->constraint = c;
  }
  scope = saved;
  *str += "]";
  return out;
}

// Binds names as aliases, so `T` in a copied declaration is the argument type itself and not a new
// type. The new scope lies inside `parent` and shadows its names. Pairing stops at the shorter
// list.
Scope* Impl::bind_tparams(Scope* parent, const std::vector<std::string>& names, const std::vector<Type*>& targs) {
  Scope* sc = ctx.make_scope(parent);
  for (size_t i = 0; i < names.size() && i < targs.size(); i++) {
    if (names[i] == "_") continue;
    auto* tn = ctx.make_obj<TypeName>(names[i]);
    tn->is_alias = true;
    tn->pkg = pkg;
    tn->type = targs[i];
    sc->insert(tn);
  }
  return sc;
}

// Returns a type for each expression, or an empty list if one of them is invalid; callers take
// empty as failure. The loop goes on after a bad one, so the rest are still resolved.
std::vector<Type*> Impl::type_list(const std::vector<Expr*>& xs) {
  std::vector<Type*> out;
  bool ok = true;
  for (Expr* x : xs) {
    Type* t = typ(x);
    if (is_invalid(t)) ok = false;
    out.push_back(t);
  }
  if (!ok) out.clear();
  return out;
}

// `x` must hold a generic named type. The argument count is checked before the constraints, and
// the constraints before the instance is made, because instantiate_type checks neither.
Type* Impl::instance_type_expr(IndexExpr* e, Operand& x) {
  auto* gen = x.type->as<Named>();
  std::vector<Type*> targs = type_list(e->indices);
  if (targs.empty()) return invalid_type();
  auto& g = generic_of(gen->obj);
  if (targs.size() != g.tparams.size()) {
    error(e->x->pos, "got " + std::to_string(targs.size()) + " arguments but " + std::to_string(g.tparams.size()) +
                         " type parameters");
    return invalid_type();
  }
  // Kept parallel to `targs`, so that a failed constraint is reported at the argument that caused
  // it.
  std::vector<Pos> poss;
  for (Expr* i : e->indices) poss.push_back(i->pos);
  if (!verify_targs(g.tparams, targs, poss)) return invalid_type();
  return instantiate_type(gen, targs, e->pos);
}

// Returns one named type per distinct argument list, creating it on first use. Callers must have
// checked the arguments' count and constraints.
Type* Impl::instantiate_type(Named* gen, const std::vector<Type*>& targs, Pos pos) {
  // The owning checker makes the instance, with its own scopes and tables. Method declarations are
  // then queued in its `later`, not in this checker's, so that queue is run here.
  if (Impl* o = owner_of(gen->obj); o != this) {
    Type* t = o->instantiate_type(gen, targs, pos);
    o->process_later();
    return t;
  }
  auto& g = generic_of(gen->obj);
  // The lookup precedes the limits, so an instance that already exists is still found when a limit
  // has been reached.
  for (auto& [args, o] : g.instances)
    if (same_targs(args, targs)) return o->type;
  if (inst_nesting >= kMaxInstanceNesting || inst_gen >= kMaxInstanceGeneration) {
    error(g.tparams.empty() ? pos : g.tparams[0]->obj->pos, "instantiation cycle");
    return invalid_type();
  }
  auto* tn = ctx.make_obj<TypeName>(gen->obj->name);
  tn->pkg = gen->obj->pkg;
  tn->pos = gen->obj->pos;
  auto* n = ctx.make_type<Named>();
  n->obj = tn;
  tn->type = n;
  n->origin = gen;
  n->targs = targs;
  // Registered before the type expression is resolved: the field `next *List[T]` asks for
  // `List[int]` again while `List[int]` is being built, and must get this same `n`, although its
  // underlying type is not set yet.
  g.instances.push_back({targs, tn});
  gen_of[tn] = inst_gen + 1;
  // a type argument that is still a type parameter (List[T] in a generic signature) makes an
  // instance that only serves inference and substitution: no methods, no checks
  bool concrete = true;
  for (Type* t : targs)
    if (parameterized(t)) concrete = false;
  std::vector<std::string> names;
  for (TypeParam* tp : g.tparams) names.push_back(tp->obj->name);
  if (concrete) {
    for (FuncDecl* fd : methods_of[gen->obj]) {
      if (fd->name->name == "_") continue;
      // Each instance needs its own tree, because checking writes into the nodes, such as the
      // name's object just below.
      auto* cl = syntax::clone(inst_arena, fd);
      name_blank_recv_tparams(cl);
      auto* m = ctx.make_obj<Func>(fd->name->name);
      m->pkg = pkg;
      m->pos = fd->name->pos;
      m->decl = cl;
      cl->name->obj = m;
      auto* d = decl_store.emplace_back(std::make_unique<DeclInfo>()).get();
      // A method may name the parameters differently from the type, so its scope is built from its
      // own receiver: for `func (l *List[E]) Len()` on `List[int]`, `E` is bound to `int`.
      d->file_scope = bind_tparams(g.file_scope, recv_tparam_names(cl), targs);
      d->fdecl = cl;
      d->instance = true;
      d->order = order_counter++;
      gen_of[m] = inst_gen + 1;
      decls[m] = d;
      color[m] = Color::White;
      bool dup = false;
      // A second method of the same name is kept out of the method set, but its declaration is
      // still queued and checked.
      for (Func* prev : n->methods) dup = dup || prev->name == m->name;
      if (!dup) n->methods.push_back(m);
      self->funcs_.push_back(cl);
      // Delayed because the signature and receiver can refer to `n`, whose underlying type is not
      // known at this point.
      later.push_back([this, m] { obj_decl(m); });
    }
  }
  // Instantiation can be triggered from inside a function body. The type expression must see the
  // generic's file scope and no enclosing function, so both are swapped out and restored
  // afterwards.
  Scope* saved = scope;
  FuncEnv* saved_env = fenv;
  scope = bind_tparams(g.file_scope, names, targs);
  fenv = nullptr;
  inst_nesting++;
  Expr* te = syntax::clone(inst_arena, g.tspec->ttype);
  Type* rhs = defined_type(te, n);
  inst_nesting--;
  scope = saved;
  fenv = saved_env;
  Type* u = rhs->underlying();
  // The right-hand side may be a named type that is itself unfinished. Then `n` waits in
  // `pending_under` with a null underlying type; a type that resolves to itself is made invalid
  // instead.
  if (auto* rn = u->as<Named>()) {
    if (rn == n) u = invalid_type();
    else {
      pending_under[rn].push_back(n);
      u = nullptr;
    }
  }
  n->under = u;
  // Both steps need the underlying type, so they are left out while `n` is still waiting for it.
  if (u) {
    resolve_pending(n);
    validate_named(n);
  }
  return n;
}

// Unlike the type version, this returns null on an instantiation cycle, so callers must test the
// result. Constraints are not checked here.
Func* Impl::instantiate_func(Func* gen, const std::vector<Type*>& targs) {
  if (Impl* o = owner_of(gen); o != this) {
    Func* f = o->instantiate_func(gen, targs);
    o->process_later();
    return f;
  }
  auto& g = generic_of(gen);
  for (auto& [args, o] : g.instances)
    if (same_targs(args, targs)) return static_cast<Func*>(o);
  if (inst_nesting >= kMaxInstanceNesting || inst_gen >= kMaxInstanceGeneration) {
    error(g.tparams.empty() ? gen->pos : g.tparams[0]->obj->pos, "instantiation cycle");
    return nullptr;
  }
  FuncDecl* fd = gen->decl;
  auto* cl = syntax::clone(inst_arena, fd);
  // Without its parameter list the copy is an ordinary function, and the parameters' names are
  // found through `tscope`.
  cl->ftype->type_params = nullptr;
  auto* f = ctx.make_obj<Func>(gen->name);
  f->pkg = gen->pkg;
  f->pos = gen->pos;
  f->decl = cl;
  cl->name->obj = f;
  // Entered in the table before the signature and body are checked, so a recursive call with the
  // same arguments finds `f` and does not start a new copy.
  g.instances.push_back({targs, f});
  std::vector<std::string> names;
  for (TypeParam* tp : g.tparams) names.push_back(tp->obj->name);
  Scope* tscope = bind_tparams(g.file_scope, names, targs);
  Scope* fscope = ctx.make_scope(tscope);
  fscope->is_func = true;
  Scope* saved = scope;
  scope = tscope;
  inst_nesting++;
  Signature* sig = func_type(cl->ftype, nullptr, fscope, nullptr);
  inst_nesting--;
  scope = saved;
  f->type = sig;
  self->funcs_.push_back(cl);
  // Computed now, because `inst_gen` may hold another value by the time the queued body runs.
  int gen_no = inst_gen + 1;
  gen_of[f] = gen_no;
  if (cl->body) {
    DeclInfo* d = g.decl;
    // The body is checked in the scope that func_type was given for the parameters. While it runs,
    // `inst_gen` is this instance's number, so what the body instantiates counts one higher: from
    // `F[int]` at 1, `F[[]int]` is 2. Both values are restored for the next queued item.
    later.push_back([this, sig, cl, d, fscope, gen_no] {
      Scope* saved_scope = scope;
      int saved_gen = inst_gen;
      scope = fscope;
      inst_gen = gen_no;
      func_body(sig, cl->body, d, fscope);
      inst_gen = saved_gen;
      scope = saved_scope;
    });
  }
  return f;
}

bool Impl::verify_targs(const std::vector<TypeParam*>& tps, const std::vector<Type*>& targs,
                        const std::vector<Pos>& poss) {
  // The map is complete before the first check, because a constraint can mention other parameters.
  // For `[S ~[]E, E any]` with `[]int` and `int`, the constraint of `S` becomes `~[]int`. Checking
  // stops at the first failure.
  std::unordered_map<TypeParam*, Type*> m;
  for (size_t i = 0; i < tps.size() && i < targs.size(); i++) m[tps[i]] = targs[i];
  for (size_t i = 0; i < tps.size() && i < targs.size(); i++) {
    // arguments that are themselves type parameters (in a generic signature) are not checked
    if (parameterized(targs[i])) continue;
    std::string why;
    if (!satisfies(targs[i], subst(tps[i]->constraint, m), &why)) {
      error(i < poss.size() ? poss[i] : Pos(), why);
      return false;
    }
  }
  return true;
}

namespace {
// Structs and arrays are comparable if their parts are; slices, maps and functions fall to the
// default and are refused. `seen` makes a type that is met again count as comparable, so it is not
// walked twice.
bool strictly_comparable(Type* t, std::vector<Type*>& seen) {
  for (Type* s : seen)
    if (s == t) return true;
  Type* u = t->underlying();
  switch (u->kind) {
    case TypeKind::Basic: return static_cast<Basic*>(u)->bkind != BasicKind::UntypedNil;
    case TypeKind::Pointer:
    case TypeKind::Chan: return true;
    case TypeKind::Struct:
      seen.push_back(t);
      for (Var* f : u->as<Struct>()->fields)
        if (!strictly_comparable(f->type, seen)) return false;
      return true;
    case TypeKind::Array:
      seen.push_back(t);
      return strictly_comparable(u->as<Array>()->elem, seen);
    default: return false;
  }
}

// True for the `comparable` constraint itself and for an interface that embeds it at some level.
// The depth limit ends the walk when interfaces embed each other in a circle.
bool is_comparable_iface(Interface* it, int depth = 0) {
  if (it->is_comparable_constraint) return true;
  if (depth > 32) return false;
  for (Type* e : it->embeddeds)
    if (auto* ei = e->underlying()->as<Interface>(); ei && is_comparable_iface(ei, depth + 1)) return true;
  return false;
}

// A term without a type admits everything. With `type ID int`, the term `~int` includes `ID`,
// while plain `int` does not.
bool term_includes(const Term& tm, Type* t) {
  if (!tm.type) return true;
  return tm.tilde ? identical(tm.type, t->underlying()) : identical(tm.type, t);
}

// The intersection of two terms, when not empty.
bool term_meet(const Term& x, const Term& y, Term* out) {
  // `out` is written only when the result is true. The narrower term wins: `~int` with `ID`,
  // defined as `int`, gives `ID`, while plain `int` with `ID` gives nothing.
  if (!x.type) return *out = y, true;
  if (!y.type) return *out = x, true;
  if (x.tilde && y.tilde) return identical(x.type, y.type) ? (*out = x, true) : false;
  if (x.tilde) return identical(x.type, y.type->underlying()) ? (*out = y, true) : false;
  if (y.tilde) return identical(x.type->underlying(), y.type) ? (*out = x, true) : false;
  return identical(x.type, y.type) ? (*out = x, true) : false;
}
}  // namespace

// Reduces an interface to the terms its types must match. An empty result has two meanings, told
// apart by `all_out`: true means no restriction, false means that no type fits.
std::vector<Term> Impl::type_set_terms(Interface* it, bool* all_out) {
  bool all = true;
  std::vector<Term> cur;
  // The first restricting union is taken as it is, and later ones are intersected with it pair by
  // pair: `~int | ~string` followed by `int | bool` leaves `int`.
  auto meet = [&](const std::vector<Term>& u) {
    for (const Term& t : u)
      if (!t.type) return;  // the union holds every type
    if (all) {
      cur = u;
      all = false;
      return;
    }
    std::vector<Term> next;
    for (const Term& a : cur)
      for (const Term& b : u) {
        Term m;
        if (term_meet(a, b, &m)) next.push_back(m);
      }
    cur = std::move(next);
  };
  for (auto& u : it->unions) meet(u);
  for (Type* e : it->embeddeds)
    if (auto* ei = e->underlying()->as<Interface>(); ei && ei != it) {
      bool a = true;
      auto sub = type_set_terms(ei, &a);
      // An embedded interface without terms, such as one with methods alone, restricts nothing.
      // Its empty list must not be met with `cur`, since that would empty the set.
      if (!a) meet(sub);
    }
  if (all_out) *all_out = all;
  return cur;
}

// Tests the cheap and general conditions first: no restriction at all, an empty type set, methods,
// then comparability and terms. `why` is written only when the result is false.
bool Impl::satisfies(Type* t, Type* constraint, std::string* why) {
  auto* ti = constraint->underlying()->as<Interface>();
  // Invalid types pass, so that a type already found bad does not also fail its constraint.
  if (!ti || is_invalid(t) || is_invalid(t->underlying())) return true;
  auto name = [&](Type* x) { return x == universe_any() ? std::string("any") : tstr(x); };
  std::string cname = constraint == universe_comparable()->type ? "comparable" : name(constraint);
  bool all = true;
  std::vector<Term> terms = type_set_terms(ti, &all);
  bool cmp = is_comparable_iface(ti);
  if (ti->all_methods().empty() && all && !cmp) return true;
  if (!all && terms.empty()) {
    *why = "cannot implement " + cname + " (empty type set)";
    return false;
  }
  if (!ti->all_methods().empty()) {
    Func* alt = nullptr;
    bool pr = false;
    if (Func* m = missing_method(t, ti, true, &alt, &pr)) {
      *why = missing_reason(t, constraint, m, alt, pr);
      return false;
    }
  }
  // A comparability failure is held back, so that a mismatch with the terms, which gives a more
  // precise message, is reported first.
  std::string pending;
  std::vector<Type*> seen;
  if (cmp && !strictly_comparable(t, seen)) pending = name(t) + " does not implement comparable";
  if (all) {
    if (!pending.empty()) *why = pending;
    return pending.empty();
  }
  if (t->underlying()->as<Interface>()) {
    *why = name(t) + " does not implement " + cname;
    return false;
  }
  bool in = false;
  Type* alt = nullptr;
  for (const Term& tm : terms) {
    if (term_includes(tm, t)) {
      in = true;
      break;
    }
    // Remembers a term that would match with a tilde, for the hint in the message: `type ID int`
    // against `int | string` suggests `~` for `int`. The term's type must be its own underlying
    // type, as a tilde requires.
    if (!alt && !tm.tilde && tm.type && identical(tm.type, tm.type->underlying()) && term_includes(Term{true, tm.type}, t))
      alt = tm.type;
  }
  if (!in) {
    if (alt) {
      *why = name(t) + " does not implement " + cname + " (possibly missing ~ for " + tstr(alt) + " in constraint " + cname + ")";
    } else {
      // Builds the list for the message, for example `~int | ~string`.
      std::string ts;
      for (size_t i = 0; i < terms.size(); i++) {
        if (i) ts += " | ";
        if (terms[i].tilde) ts += '~';
        ts += tstr(terms[i].type);
      }
      *why = name(t) + " does not implement " + cname + " (" + name(t) + " missing in " + ts + ")";
    }
    return false;
  }
  if (!pending.empty()) *why = pending;
  return pending.empty();
}

// Replaces the parameters found in `m` and leaves others alone. If nothing changes it returns the
// same pointer, and the cases below depend on that: they compare pointers to decide between the
// original and a rebuilt type.
Type* Impl::subst(Type* t, const std::unordered_map<TypeParam*, Type*>& m) {
  if (!t) return t;
  // Copies the variables even when none changes; `changed` tells the caller whether to use the
  // copy or keep the original type.
  auto tuple = [&](Tuple* tp, bool* changed) {
    std::vector<Var*> vs;
    for (Var* v : tp->vars) {
      Type* nt = subst(v->type, m);
      if (nt != v->type) *changed = true;
      auto* nv = ctx.make_obj<Var>(v->name);
      nv->type = nt;
      nv->pos = v->pos;
      nv->pkg = v->pkg;
      nv->is_param = v->is_param;
      nv->used = true;
      vs.push_back(nv);
    }
    return ctx.tuple(std::move(vs));
  };
  switch (t->kind) {
    // The replacement is not substituted again, so mapping `T` to `[]T` gives `[]T` and ends
    // there.
    case TypeKind::TypeParam: {
      auto it = m.find(static_cast<TypeParam*>(t));
      return it != m.end() ? it->second : t;
    }
    case TypeKind::Basic: return t;
    case TypeKind::Pointer: {
      Type* e = subst(t->as<Pointer>()->elem, m);
      return e == t->as<Pointer>()->elem ? t : ctx.pointer(e);
    }
    case TypeKind::Slice: {
      Type* e = subst(t->as<Slice>()->elem, m);
      return e == t->as<Slice>()->elem ? t : ctx.slice(e);
    }
    case TypeKind::Array: {
      auto* a = t->as<Array>();
      Type* e = subst(a->elem, m);
      return e == a->elem ? t : ctx.make_type<Array>(e, a->len);
    }
    case TypeKind::Map: {
      auto* a = t->as<Map>();
      Type* k = subst(a->key, m);
      Type* e = subst(a->elem, m);
      return k == a->key && e == a->elem ? t : ctx.make_type<Map>(k, e);
    }
    case TypeKind::Chan: {
      auto* a = t->as<Chan>();
      Type* e = subst(a->elem, m);
      return e == a->elem ? t : ctx.make_type<Chan>(a->dir, e);
    }
    case TypeKind::Tuple: {
      bool changed = false;
      Tuple* nt = tuple(t->as<Tuple>(), &changed);
      return changed ? nt : t;
    }
    case TypeKind::Signature: {
      auto* s = t->as<Signature>();
      bool changed = false;
      auto* ns = ctx.make_type<Signature>();
      ns->params = tuple(s->params, &changed);
      ns->results = tuple(s->results, &changed);
      ns->variadic = s->variadic;
      ns->recv = s->recv;
      return changed ? ns : t;
    }
    case TypeKind::Struct: {
      auto* s = t->as<Struct>();
      bool changed = false;
      auto* ns = ctx.make_type<Struct>();
      for (Var* f : s->fields) {
        Type* nt = subst(f->type, m);
        if (nt != f->type) changed = true;
        auto* nf = ctx.make_obj<Var>(f->name);
        nf->type = nt;
        nf->is_field = true;
        nf->embedded = f->embedded;
        nf->pos = f->pos;
        nf->pkg = f->pkg;
        nf->used = true;
        ns->fields.push_back(nf);
      }
      ns->tags = s->tags;
      return changed ? ns : t;
    }
    case TypeKind::Interface: {
      auto* it = t->as<Interface>();
      bool changed = false;
      auto* ni = ctx.make_type<Interface>();
      for (Func* f : it->methods) {
        Type* nt = subst(f->type, m);
        // A method whose signature is unchanged is shared with the original interface; otherwise a
        // new object is made, so the original keeps its generic signature.
        if (nt == f->type) {
          ni->methods.push_back(f);
          continue;
        }
        changed = true;
        auto* nf = ctx.make_obj<Func>(f->name);
        nf->pkg = f->pkg;
        nf->pos = f->pos;
        nf->type = nt;
        ni->methods.push_back(nf);
      }
      for (Type* e : it->embeddeds) {
        Type* ne = subst(e, m);
        if (ne != e) changed = true;
        ni->embeddeds.push_back(ne);
      }
      for (auto& u : it->unions) {
        std::vector<Term> nu;
        for (const Term& tm : u) {
          Type* nt = tm.type ? subst(tm.type, m) : nullptr;
          if (nt != tm.type) changed = true;
          nu.push_back(Term{tm.tilde, nt});
        }
        ni->unions.push_back(std::move(nu));
      }
      // These flags must be carried over, because verify_targs passes the substituted constraint
      // to satisfies, which looks for the comparable mark on it.
      ni->has_type_terms = it->has_type_terms;
      ni->is_comparable_constraint = it->is_comparable_constraint;
      return changed ? ni : t;
    }
    case TypeKind::Named: {
      auto* n = t->as<Named>();
      // A named type without arguments is returned as it is, without looking into its underlying
      // type, so recursive types end here.
      if (n->targs.empty()) return t;
      bool changed = false;
      std::vector<Type*> na;
      for (Type* a : n->targs) {
        Type* x = subst(a, m);
        if (x != a) changed = true;
        na.push_back(x);
      }
      if (!changed) return t;
      // `List[T]` with `T` mapped to `int` becomes the shared instance `List[int]`, created if it
      // is not there yet. If parameters remain in `na`, the instance gets no methods.
      return instantiate_type(n->origin, na, Pos());
    }
  }
  return t;
}

}  // namespace zerl::types
