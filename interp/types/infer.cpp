// Calls of generic functions: explicit and partial instantiation, type argument inference from
// the arguments (unification, then core types of the constraints, then the default types of
// untyped constant arguments).
#include "interp/types/checker_impl.h"

namespace zerl::types {

namespace {
// Position of t in tps, compared by pointer, or -1 for null and for types that are not one of
// these parameters. Parameters of another function with the same name do not match.
int tparam_index(Type* t, const std::vector<TypeParam*>& tps) {
  if (auto* p = t ? t->as<TypeParam>() : nullptr)
    for (size_t i = 0; i < tps.size(); i++)
      if (tps[i] == p) return int(i);
  return -1;
}

// "T", "T and U", "T, U, and V"
std::string tparams_string(const std::vector<TypeParam*>& tps) {
  std::string s;
  for (size_t i = 0; i < tps.size(); i++) {
    if (i) s += tps.size() == 2 ? " and " : (i + 1 == tps.size() ? ", and " : ", ");
    s += tps[i]->obj->name;
  }
  return s;
}

// Finds the function object behind a callee such as F, pkg.F, F[int] or (F)[int], and gives null
// for other expressions. It has to run before set_instance, which replaces the object stored in
// the identifier.
Func* generic_object(Expr* fun) {
  Expr* f = unparen(fun);
  if (auto* ie = f->as<IndexExpr>()) f = unparen(ie->x);
  if (auto* id = f->as<Ident>()) return id->obj ? id->obj->as<Func>() : nullptr;
  if (auto* se = f->as<SelectorExpr>()) return se->sel->obj ? se->sel->obj->as<Func>() : nullptr;
  return nullptr;
}
}  // namespace

// Makes x and y match by filling in bound, which runs parallel to tps with null for unknown.
// Either side may hold the parameters. Bindings made before a mismatch are not undone, so a false
// result has to end the inference, as it does in infer.
bool Impl::unify(Type* x, Type* y, const std::vector<TypeParam*>& tps, std::vector<Type*>& bound, int depth) {
  // The depth limit stops parameters bound to types that mention each other from recursing
  // forever; such a pair counts as a mismatch.
  if (!x || !y || depth > 64) return false;
  int ix = tparam_index(x, tps), iy = tparam_index(y, tps);
  if (ix >= 0 && iy >= 0) {
    if (ix == iy) return true;
    if (bound[ix] && bound[iy]) return unify(bound[ix], bound[iy], tps, bound, depth + 1);
    if (bound[ix]) bound[iy] = bound[ix];
    else if (bound[iy]) bound[ix] = bound[iy];
    return true;
  }
  if (ix >= 0 || iy >= 0) {
    int i = ix >= 0 ? ix : iy;
    Type* other = ix >= 0 ? y : x;
    // The first type seen for a parameter is kept, and later ones have to unify with it. For f(a,
    // b T) called with an int and a string, T becomes int and the string then fails.
    if (!bound[i]) {
      bound[i] = other;
      return true;
    }
    return unify(bound[i], other, tps, bound, depth + 1);
  }
  if (x == y) return true;
  auto *nx = x->as<Named>(), *ny = y->as<Named>();
  if (nx && ny) {
    // Instances of one generic type are matched by their type arguments: List[T] against List[int]
    // binds T to int.
    if (nx->origin && nx->origin == ny->origin && nx->targs.size() == ny->targs.size()) {
      for (size_t i = 0; i < nx->targs.size(); i++)
        if (!unify(nx->targs[i], ny->targs[i], tps, bound, depth + 1)) return false;
      return true;
    }
    // Two different defined types do not match through their underlying types, even if those are
    // equal.
    return identical(x, y);
  }
  // inexact unification: a defined type matches a type literal through its underlying type
  if (nx && !y->as<Basic>() && y->kind != TypeKind::TypeParam) x = x->underlying();
  // Basic types are excluded, so a defined type based on int does not match int. A parameter []T
  // does match a type defined as []int, and T becomes int.
  if (ny && !x->as<Basic>() && x->kind != TypeKind::TypeParam) y = y->underlying();
  if (x->kind != y->kind) return false;
  switch (x->kind) {
    case TypeKind::Pointer: return unify(x->as<Pointer>()->elem, y->as<Pointer>()->elem, tps, bound, depth + 1);
    case TypeKind::Slice: return unify(x->as<Slice>()->elem, y->as<Slice>()->elem, tps, bound, depth + 1);
    case TypeKind::Array:
      return x->as<Array>()->len == y->as<Array>()->len &&
             unify(x->as<Array>()->elem, y->as<Array>()->elem, tps, bound, depth + 1);
    case TypeKind::Map:
      return unify(x->as<Map>()->key, y->as<Map>()->key, tps, bound, depth + 1) &&
             unify(x->as<Map>()->elem, y->as<Map>()->elem, tps, bound, depth + 1);
    case TypeKind::Chan: {
      auto *a = x->as<Chan>(), *b = y->as<Chan>();
      // Differing directions are accepted if one side is bidirectional, as such a channel can be
      // assigned to a directional one. Send-only against receive-only fails.
      if (a->dir != b->dir && a->dir != syntax::ChanDir::Both && b->dir != syntax::ChanDir::Both) return false;
      return unify(a->elem, b->elem, tps, bound, depth + 1);
    }
    case TypeKind::Tuple: {
      auto *a = x->as<Tuple>(), *b = y->as<Tuple>();
      if (a->len() != b->len()) return false;
      for (size_t i = 0; i < a->len(); i++)
        if (!unify(a->at(i), b->at(i), tps, bound, depth + 1)) return false;
      return true;
    }
    case TypeKind::Signature: {
      auto *a = x->as<Signature>(), *b = y->as<Signature>();
      return a->variadic == b->variadic && unify(a->params, b->params, tps, bound, depth + 1) &&
             unify(a->results, b->results, tps, bound, depth + 1);
    }
    case TypeKind::Struct: {
      auto *a = x->as<Struct>(), *b = y->as<Struct>();
      if (a->fields.size() != b->fields.size()) return false;
      for (size_t i = 0; i < a->fields.size(); i++) {
        Var *f = a->fields[i], *g = b->fields[i];
        // Names, embedding and tags must agree before field types are unified, because they are
        // part of a struct type's identity.
        if (f->embedded != g->embedded || f->id() != g->id() || a->tags[i] != b->tags[i]) return false;
        if (!unify(f->type, g->type, tps, bound, depth + 1)) return false;
      }
      return true;
    }
    default:
      return identical(x, y);
  }
}

// On entry targs holds the explicit type arguments, with null for the rest. On success every entry
// is filled; on failure an error has been reported and targs is unchanged, since the work is done
// on a copy. Whether the results satisfy their constraints is left to verify_targs in the callers.
bool Impl::infer(Pos pos, const std::vector<TypeParam*>& tps, std::vector<Type*>& targs, Signature* sig,
                 const std::vector<Operand>& args, bool dots) {
  size_t n = tps.size();
  std::vector<Type*> bound = targs;
  bound.resize(n);
  size_t npars = sig->params->len();
  // Maps an argument to its parameter type. For f(a T, b ...U), argument 0 gives T and arguments
  // 1, 2 and 3 give U; with dots, argument 1 gives the slice type itself. The argument count must
  // have been checked before.
  auto par_of = [&](size_t i) -> Type* {
    if (sig->variadic && !dots && i + 1 >= npars) return sig->params->at(npars - 1)->as<Slice>()->elem;
    return sig->params->at(i);
  };
  auto unknowns = [&] {
    size_t k = 0;
    for (Type* t : bound) k += t == nullptr;
    return k;
  };
  auto subst_map = [&] {
    std::unordered_map<TypeParam*, Type*> m;
    for (size_t i = 0; i < n; i++)
      if (bound[i]) m[tps[i]] = bound[i];
    return m;
  };
  auto mismatch = [&](const std::string& kind, Type* par, Type* targ, const Operand& a) {
    Pos at = start_pos(a.expr);
    bool all_failed = true;
    for (Type* t : bound) all_failed = all_failed && !t;
    std::string head = kind + " " + tstr(targ) + " of " + estr(a.expr) + " does not match ";
    if (all_failed) {
      error(at, head + tstr(par) + " (cannot infer " + tparams_string(tps) + ")");
      return;
    }
    Type* inferred = subst(par, subst_map());
    // subst returns the same pointer when it replaced nothing, and then there is no inferred type
    // worth showing.
    if (inferred != par) error(at, head + "inferred type " + tstr(inferred) + " for " + tstr(par));
    else error(at, head + tstr(par));
  };
  // core types of the constraints
  auto core_step = [&]() -> bool {
    // One binding can make another possible, so the passes repeat until the number of unknowns
    // stops falling, which also guarantees an end.
    for (size_t left = unknowns(); left > 0;) {
      for (size_t i = 0; i < n; i++) {
        auto* it = tps[i]->constraint ? tps[i]->constraint->underlying()->as<Interface>() : nullptr;
        if (!it) continue;
        bool all = true;
        auto terms = type_set_terms(it, &all);
        if (all || terms.empty()) continue;
        Term core = terms[0];
        bool single = terms.size() == 1;
        // Several terms have a core type if they share one underlying type. ~[]int alone gives
        // []int, while int | string gives none and the parameter is skipped.
        if (!single) {
          Type* u = terms[0].type->underlying();
          bool same = true;
          for (auto& t : terms) same = same && identical(t.type->underlying(), u);
          if (!same) continue;
          core = Term{true, u};
        }
        // A parameter that is already bound can reveal others: with S ~[]E and S bound to a type
        // defined as []int, the name is dropped because of the tilde and E becomes int.
        if (Type* tx = bound[i]) {
          if (core.tilde && tx->kind != TypeKind::TypeParam) tx = tx->underlying();
          if (!unify(tx, core.type, tps, bound, 0)) {
            error(pos, tps[i]->obj->name + " does not match " + (core.tilde ? "~" : "") + tstr(core.type));
            return false;
          }
        } else if (single && !core.tilde) {
          // An unbound parameter takes the core type only for a single term without tilde, because
          // a tilde admits many types and none of them can be picked.
          bound[i] = core.type;
        }
      }
      size_t now = unknowns();
      if (now == left) break;
      left = now;
    }
    return true;
  };

  // arguments of named types first, so that the order of arguments does not change whether a
  // defined type or its underlying type is inferred
  std::vector<size_t> order, unnamed;
  for (size_t i = 0; i < args.size(); i++) {
    Type* t = args[i].type;
    bool has_name = t && (t->kind == TypeKind::Basic || t->kind == TypeKind::Named || t->kind == TypeKind::TypeParam);
    (has_name ? order : unnamed).push_back(i);
  }
  order.insert(order.end(), unnamed.begin(), unnamed.end());
  // explicit type arguments are not unified with the arguments (assignability applies there)
  auto known = subst_map();
  std::vector<size_t> untyped;
  for (size_t i : order) {
    // Explicit arguments are substituted first. For F[T, U](a T, b U) called as F[int](x, y), the
    // first parameter is plain int and is skipped below, and U is still inferred from y.
    Type* pt = known.empty() ? par_of(i) : subst(par_of(i), known);
    if (!parameterized(pt) || args[i].invalid()) continue;
    if (!is_untyped(args[i].type)) {
      if (!unify(pt, args[i].type, tps, bound, 0)) {
        mismatch("type", pt, args[i].type, args[i]);
        return false;
      }
    } else if (tparam_index(pt, tps) >= 0) {
      // An untyped constant is kept for later, and only if its parameter type is a bare type
      // parameter, so that typed arguments decide first.
      untyped.push_back(i);
    }
  }
  if (unknowns() && !core_step()) return false;
  if (unknowns()) {
    // The snapshot separates parameters bound by typed arguments, for which the constants are
    // skipped, from those bound in this loop. In f(1, "a") with both of type T, 1 binds T to int
    // and "a" then fails as string.
    std::vector<Type*> before = bound;
    for (size_t i : untyped) {
      int k = tparam_index(par_of(i), tps);
      if (before[k]) continue;
      Type* d = default_type(args[i].type);
      // The default type of nil is itself untyped, so nil binds nothing.
      if (is_untyped(d)) continue;
      if (!unify(par_of(i), d, tps, bound, 0)) {
        mismatch("default type", par_of(i), d, args[i]);
        return false;
      }
    }
    // The default types may have bound a parameter whose constraint now reveals another one.
    if (unknowns() && !core_step()) return false;
  }
  // inferred types may still mention other type parameters ([S ~[]E, E any]): substitute until
  // nothing changes; a type that keeps mentioning its own parameter is not inferred
  for (size_t round = 0; round <= n; round++) {
    auto m = subst_map();
    bool changed = false;
    for (size_t i = 0; i < n; i++) {
      if (!bound[i] || !parameterized(bound[i])) continue;
      Type* t = subst(bound[i], m);
      if (t != bound[i]) changed = true;
      bound[i] = t;
    }
    if (!changed) break;
  }
  for (size_t i = 0; i < n; i++) {
    if (bound[i] && parameterized(bound[i])) {
      // Being parameterized is not an error in itself, since a call inside another generic
      // function may pass that function's parameters. Replacing each of this function's own
      // parameters by a marker type shows whether one of them is left.
      bool own = false;
      for (TypeParam* tp : tps)
        if (subst(bound[i], {{tp, invalid_type()}}) != bound[i]) own = true;
      if (own) bound[i] = nullptr;
    }
    if (!bound[i]) {
      error(pos, "cannot infer " + tps[i]->obj->name + " (" + where(tps[i]->obj->pos) + ")");
      return false;
    }
  }
  targs = bound;
  return true;
}

// Rewrites the callee after instantiation. It walks down through parentheses and indices, giving
// each node the instance's type, and stores the instance as the object of the final identifier, so
// that later passes see the instance and not the generic function.
void Impl::set_instance(Expr* fun, Func* inst) {
  for (Expr* f = fun; f;) {
    f->type = inst->type;
    f->mode = ExprMode::Value;
    if (auto* p = f->as<ParenExpr>()) f = p->x;
    else if (auto* ie = f->as<IndexExpr>()) f = ie->x;
    else if (auto* id = f->as<Ident>()) {
      id->obj = inst;
      break;
    } else if (auto* se = f->as<SelectorExpr>()) {
      se->sel->obj = inst;
      se->sel->type = inst->type;
      break;
    } else {
      break;
    }
  }
}

// Instantiates a generic function written with type arguments, either as a value or as the callee
// of a call. x arrives with the generic signature and leaves with the instance's, or invalid,
// except for a partial list inside a call.
void Impl::func_instance(Operand& x, IndexExpr* e, bool in_call) {
  Func* gen = generic_object(e);
  auto* gsig = x.type->as<Signature>();
  x.expr = e;
  std::vector<Type*> targs = type_list(e->indices);
  if (!gen || targs.empty()) {
    x.mode = ExprMode::Invalid;
    return;
  }
  auto& g = generic_of(gen);
  size_t want = g.tparams.size();
  if (targs.size() > want) {
    error(e->indices[want]->pos, "got " + std::to_string(targs.size()) + " type arguments but want " + std::to_string(want));
    x.mode = ExprMode::Invalid;
    return;
  }
  if (targs.size() < want) {
    if (in_call) {
      // x keeps the generic signature here. The list is stored under this node, and generic_call
      // finds it by the callee without parentheses.
      partial_targs[e] = targs;  // the call infers the rest
      return;
    }
    std::vector<Type*> all = targs;
    // Without a call there are no arguments to learn from, so the constraints must supply the
    // rest: for F[S ~[]E, E any], F[[]int] gives E = int.
    all.resize(want);
    if (!infer(e->pos, g.tparams, all, gsig, {}, false)) {
      x.mode = ExprMode::Invalid;
      return;
    }
    targs = all;
  }
  std::vector<Pos> poss;
  // Inferred type arguments have no source position of their own, so errors about them point to
  // the whole index expression.
  for (size_t i = 0; i < want; i++) poss.push_back(i < e->indices.size() ? e->indices[i]->pos : e->pos);
  if (!verify_targs(g.tparams, targs, poss)) {
    x.mode = ExprMode::Invalid;
    return;
  }
  Func* inst = instantiate_func(gen, targs);
  if (!inst) {
    x.mode = ExprMode::Invalid;
    return;
  }
  set_instance(e, inst);
  x.mode = ExprMode::Value;
  x.type = inst->type;
}

// Handles a call whose callee is still generic: explicit arguments are fetched, the rest inferred,
// the instance created, and then the ordinary argument check runs against the instance's
// signature.
void Impl::generic_call(Operand& x, CallExpr* e) {
  Func* gen = generic_object(e->fun);
  auto* gsig = x.type->as<Signature>();
  x.expr = e;
  if (!gen || !generics.count(gen)) {
    use_exprs(e->args);
    x.mode = ExprMode::Invalid;
    return;
  }
  auto& g = generic_of(gen);
  std::vector<Type*> targs;
  size_t nexplicit = 0;
  Expr* callee = unparen(e->fun);
  if (auto it = partial_targs.find(callee); it != partial_targs.end()) {
    targs = it->second;
    nexplicit = targs.size();
    // The entry is consumed, so a stored partial list serves one call.
    partial_targs.erase(it);
  }
  // The padding is null, which infer reads as still unknown.
  targs.resize(g.tparams.size());
  std::vector<Operand> args;
  bool tuple;
  // Arguments are evaluated once, here. The same operands serve inference and the final check, so
  // errors inside them are not reported twice.
  args_list(args, e->args, &tuple);
  for (auto& a : args)
    if (a.invalid()) {
      x.mode = ExprMode::Invalid;
      return;
    }
  std::string fname = estr(e->fun);
  size_t npars = gsig->params->len(), nargs = args.size();
  bool dots = e->has_dots();
  // A variadic function without dots may omit its last parameter. For two parameters one argument
  // is enough, and writing nargs + 1 avoids subtracting from an unsigned zero. infer depends on
  // this check when it looks up parameters by position.
  bool count_ok = dots || !gsig->variadic ? nargs == npars : nargs + 1 >= npars;
  if (!count_ok || (dots && !gsig->variadic)) {
    arguments(e, gsig, args, tuple, fname);  // reports the mismatch
    x.mode = ExprMode::Invalid;
    return;
  }
  Pos at = e->lparen.valid() ? e->lparen : e->pos;
  if (!infer(at, g.tparams, targs, gsig, args, dots)) {
    x.mode = ExprMode::Invalid;
    return;
  }
  std::vector<Pos> poss;
  auto* ie = callee->as<IndexExpr>();
  // Errors point to the written type argument where there is one and to the call's parenthesis for
  // inferred ones.
  for (size_t i = 0; i < targs.size(); i++) poss.push_back(ie && i < nexplicit ? ie->indices[i]->pos : at);
  if (!verify_targs(g.tparams, targs, poss)) {
    x.mode = ExprMode::Invalid;
    return;
  }
  Func* inst = instantiate_func(gen, targs);
  if (!inst) {
    x.mode = ExprMode::Invalid;
    return;
  }
  set_instance(e->fun, inst);
  auto* sig = inst->sig();
  // Assignability is settled here against concrete parameter types, including for arguments that
  // inference skipped because their parameter needed nothing inferred.
  arguments(e, sig, args, tuple, fname);
  size_t nr = sig->results->len();
  // No result gives an empty tuple that cannot be used as a value, a single result is unwrapped to
  // its own type, and several stay together as a tuple.
  if (nr == 0) {
    x.mode = ExprMode::NoValue;
    x.type = ctx.tuple({});
  } else if (nr == 1) {
    x.mode = ExprMode::Value;
    x.type = sig->results->at(0);
  } else {
    x.mode = ExprMode::Value;
    x.type = sig->results;
  }
}

}  // namespace zerl::types
