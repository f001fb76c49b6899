// Declarations: package-level objects in dependency order, local declarations, function bodies
// and the initialization order of package-level variables.
#include <algorithm>
#include <set>
#include <tuple>

#include "interp/types/checker_impl.h"

namespace zerl::types {

// Resolves one package-level object on demand. Grey marks an object whose declaration is in
// progress and Black one that is finished, so a call that meets Grey has come round a cycle, and
// one that meets Black has nothing to do.
void Impl::obj_decl(Object* obj) {
  auto it = decls.find(obj);
  if (it == decls.end()) return;
  Color& c = color[obj];
  if (c == Color::Black) return;
  if (c == Color::Grey) {
    // A cycle: valid through types and functions, not for constants and untyped variables.
    switch (obj->kind) {
      case ObjKind::Const:
      case ObjKind::Var:
        // A cycle is harmless once the type is known. For var x int = f(), var_decl sets x's type
        // before it checks f(), so a reference back to x passes; var x = x has no type yet and is
        // reported.
        if (!obj->type) {
          // reported at the cycle's first declaration, as Go does
          auto at = std::find(obj_path.begin(), obj_path.end(), obj);
          Object* first = obj;
          for (; at != obj_path.end(); ++at)
            if ((*at)->kind == obj->kind && (*at)->pos < first->pos) first = *at;
          error(first->pos, "initialization loop for " + first->name);
          obj->type = invalid_type();
        }
        break;
      case ObjKind::TypeName:
        if (!obj->type && !(it->second->tspec && it->second->tspec->is_alias())) {
          error(obj->pos, "invalid recursive type " + obj->name);
          obj->type = invalid_type();
        }
        break;
      case ObjKind::Func:
        if (!obj->type) {
          error(obj->pos, "invalid cycle in declaration of " + obj->name);
          obj->type = invalid_type();
        }
        break;
      default:
        break;
    }
    return;
  }
  c = Color::Grey;
  DeclInfo* d = it->second;
  // A declaration can be reached while another one or a function body is being checked. It must
  // see only its file scope and no enclosing function, declaration or iota, so the whole state is
  // put aside here and restored after the switch.
  Scope* saved_scope = scope;
  FuncEnv* saved_env = fenv;
  DeclInfo* saved_decl = decl;
  const Constant* saved_iota = iota;
  scope = d->file_scope;
  fenv = nullptr;
  decl = nullptr;
  iota = nullptr;
  obj_path.push_back(obj);
  switch (obj->kind) {
    case ObjKind::Const:
      // In a spec that repeats an earlier one, as B does in const ( A = iota; B ), the expression
      // belongs to A's line. error_pos moves messages to B's name and has to be cleared again
      // afterwards.
      if (d->spec && d->spec->values.empty() && !d->spec->vtype) error_pos = obj->pos;
      const_decl(static_cast<Const*>(obj), d->vtype, d->init, d->iota);
      error_pos = Pos();
      break;
    case ObjKind::Var:
      decl = d;
      var_decl(static_cast<Var*>(obj), d->lhs, d->vtype, d->init);
      break;
    case ObjKind::TypeName:
      type_decl(static_cast<TypeName*>(obj), d->tspec);
      break;
    case ObjKind::Func:
      func_decl(static_cast<Func*>(obj), d);
      break;
    default:
      break;
  }
  obj_path.pop_back();
  scope = saved_scope;
  fenv = saved_env;
  decl = saved_decl;
  iota = saved_iota;
  color[obj] = Color::Black;
}

// Each exit restores iota and leaves obj with a type and a value. On failure the value is an
// Unknown constant, so later uses find something to read instead of a null pointer.
void Impl::const_decl(Const* obj, Expr* vtype, Expr* init, int iota_val) {
  const Constant* saved = iota;
  iota = cnst(Constant::make_int(iota_val));
  Type* t = nullptr;
  if (vtype) {
    t = typ(vtype);
    if (!is_invalid(t) && !is_const_type(t)) {
      error(vtype->pos, "invalid constant type " + tstr(t));
      obj->type = invalid_type();
      obj->value = cnst(Constant());
      iota = saved;
      return;
    }
  }
  Operand x;
  if (init) {
    expr(x, init);
    if (!x.invalid() && x.mode != ExprMode::Constant) {
      error(init->pos, describe(x) + " is not constant");
      x.mode = ExprMode::Invalid;
    }
  }
  if (x.invalid()) {
    obj->type = t ? t : invalid_type();
    obj->value = cnst(Constant());
    iota = saved;
    return;
  }
  if (t) assignment(x, t, "constant declaration");
  if (x.invalid()) {
    obj->type = t ? t : invalid_type();
    obj->value = cnst(Constant());
  } else {
    // The type is read after assignment has run, so a declared type has already been applied.
    // Without one, x.type is taken as the expression gave it, and const c = 1 stays untyped.
    obj->type = x.type;
    obj->value = x.val;
  }
  iota = saved;
}

void Impl::var_decl(Var* obj, std::vector<Var*> lhs, Expr* vtype, Expr* init) {
  if (lhs.empty()) lhs = {obj};
  Type* t = nullptr;
  if (vtype) {
    // The declared type goes to the variables before init is looked at, which is what lets
    // obj_decl accept a cycle that leads back to one of them.
    t = typ(vtype);
    for (Var* v : lhs) v->type = t;
  }
  if (!init) {
    if (!vtype) obj->type = invalid_type();
    return;
  }
  if (lhs.size() == 1) {
    Operand x;
    multi_expr(x, init);
    // A call can yield a tuple. One variable cannot take a tuple of zero or several values, so
    // anything but length 1 is an error, and obj gets invalid_type unless a declared type is
    // already there.
    if (!x.invalid() && x.type->kind == TypeKind::Tuple && x.type->as<Tuple>()->len() != 1) {
      assign_error(1, 1, init->pos, init);
      if (!obj->type) obj->type = invalid_type();
      return;
    }
    init_var(obj, x, "variable declaration");
    return;
  }
  // var a, b = f(): all variables are declared together
  for (Var* v : lhs) color[v] = Color::Grey;
  // While the variables are Grey, a reference from init back to one of them lands in obj_decl's
  // cycle branch instead of starting this declaration again. Black afterwards makes obj_decl
  // return at once for the siblings, so f() is checked once.
  init_vars(lhs, {init}, init->pos);
  for (Var* v : lhs) color[v] = Color::Black;
}

namespace {
// Whether t contains `target` by value (not through a pointer, slice, map, chan, func or
// interface): an invalid recursive type.
bool contains_by_value(Type* t, Named* target, std::vector<Named*>& path) {
  // path holds the names now being expanded and stops the walk from circling in a recursive type
  // other than target. A name with no underlying type yet counts as not containing target. For
  // type T struct{ a [2]T } the walk goes struct, array, T and answers true; a *T field ends it
  // with false.
  if (auto* n = t->as<Named>()) {
    if (n == target) return true;
    if (std::find(path.begin(), path.end(), n) != path.end()) return false;
    if (!n->under) return false;
    path.push_back(n);
    bool r = contains_by_value(n->under, target, path);
    path.pop_back();
    return r;
  }
  if (auto* a = t->as<Array>()) return contains_by_value(a->elem, target, path);
  if (auto* s = t->as<Struct>()) {
    for (auto* f : s->fields)
      if (f->type && contains_by_value(f->type, target, path)) return true;
  }
  return false;
}
}  // namespace

void Impl::validate_named(Named* n) {
  std::vector<Named*> path;
  // The walk starts at n->under because starting at n would match the target immediately. Putting
  // invalid_type in its place cuts the loop for code that later follows the type by value.
  if (n->under && contains_by_value(n->under, n, path)) {
    error(n->obj->pos, "invalid recursive type " + n->obj->name);
    n->under = invalid_type();
  }
}

void Impl::resolve_pending(Named* n) {
  auto it = pending_under.find(n);
  if (it == pending_under.end()) return;
  // The list is moved out and its entry erased before the loop, since the recursive calls change
  // pending_under too. Recursion serves chains: if T3 waits for T2 and T2 for T1, resolving T1
  // fills T2, which then fills T3.
  auto waiting = std::move(it->second);
  pending_under.erase(it);
  for (Named* w : waiting) {
    if (w->under) continue;
    w->under = n->under;
    validate_named(w);
    resolve_pending(w);
  }
}

void Impl::report_cycle(Object* member) {
  // the cycle is the part of obj_path from `member` on; Go reports it at its first declaration
  auto it = std::find(obj_path.begin(), obj_path.end(), member);
  Object* first = member;
  for (; it != obj_path.end(); ++it)
    if ((*it)->pos < first->pos) first = *it;
  error(first->pos, "invalid recursive type " + first->name);
}

// Handles three forms: a generic type gets a placeholder and an entry in generics, an alias takes
// over the type on its right, and any other spec makes a new Named whose underlying type may have
// to wait for another declaration.
void Impl::type_decl(TypeName* obj, TypeSpec* spec) {
  if (spec->type_params && !spec->type_params->list.empty()) {
    // checked per instance (instantiate_type)
    auto* n = ctx.make_type<Named>();
    n->obj = obj;
    n->under = invalid_type();
    obj->type = n;
    auto& g = generics[obj];
    // The entry keeps the scope and syntax that instances are built from. The placeholder n has no
    // usable underlying type of its own, only its type parameters.
    g.file_scope = scope;
    g.tspec = spec;
    Scope* tscope = ctx.make_scope(scope);
    g.tparams = declare_tparams(spec->type_params, tscope, &g.params_str);
    n->tparams = g.tparams;
    if (spec->is_alias()) error(spec->name->pos, "generic type cannot be alias");
    // the declaration in terms of its type parameters, for its mistakes (instances use copies)
    later.push_back([this, spec, tscope] {
      Scope* saved = scope;
      scope = tscope;
      typ(spec->ttype);
      scope = saved;
    });
    return;
  }
  if (spec->is_alias()) {
    obj->is_alias = true;
    obj->type = nullptr;
    Type* t = typ(spec->ttype);
    if (!obj->type) obj->type = t;
    return;
  }
  auto* n = ctx.make_type<Named>();
  n->obj = obj;
  // Set before the right-hand side is resolved, so that type T struct{ next *T } finds this Named
  // when it reaches T inside itself.
  obj->type = n;
  // Methods are attached before the underlying type is resolved, so that references to T's
  // methods from within its own declaration resolve.
  for (FuncDecl* fd : methods_of[obj]) {
    auto* m = static_cast<Func*>(fd->name->obj);
    if (!m) continue;
    if (fd->name->name == "_") continue;
    bool dup = false;
    // The first method of a name stays. Each later one is reported with the position of the
    // earlier one and left out of n->methods, so the list holds no name twice. Methods called _
    // were skipped above and may repeat.
    for (Func* prev : n->methods)
      if (prev->name == m->name) {
        error(m->pos, obj->name + "." + m->name + " redeclared in this block\n\t" + where(prev->pos) + ": other declaration of " + m->name);
        dup = true;
      }
    if (!dup) n->methods.push_back(m);
  }
  Expr* rt = unparen(spec->ttype);
  bool rhs_is_name = rt->kind == NodeKind::Ident || rt->kind == NodeKind::SelectorExpr;
  // Only a right-hand side that is a bare name is entered here. That separates type A B; type B A,
  // where no underlying type exists, from a name whose struct or other literal is still being
  // worked out and will be known later.
  if (rhs_is_name) names_resolving.insert(n);
  Type* rhs = defined_type(spec->ttype, n);
  names_resolving.erase(n);
  Type* u = rhs->underlying();
  // An underlying type that is still a Named means that type's own declaration has not finished.
  // Either the names form a loop, or n has to wait for rn.
  if (auto* rn = u->as<Named>()) {
    if (names_resolving.count(rn) || rn == n) {
      // type A B; type B A: no underlying type
      report_cycle(rn->obj);
      u = invalid_type();
    } else {
      // the named type's own declaration is still resolving its underlying type (type T2 T1
      // while T1 struct{ next *T2 } is being declared): take it over when it is known
      pending_under[rn].push_back(n);
      u = nullptr;
    }
  }
  if (broken_named.count(n)) u = invalid_type();
  n->under = u;
  // Waiting types are handed u before n is validated, so they get the resolved type and not the
  // invalid_type that validate_named may store in n. The clash test below also reads u, so it
  // still runs for a type rejected as recursive.
  if (u) resolve_pending(n);
  if (u) validate_named(n);
  if (auto* st = u ? u->as<Struct>() : nullptr) {
    for (Func* m : n->methods)
      for (Var* f : st->fields)
        if (f->name == m->name) error(m->pos, "field and method with the same name " + m->name);
  }
}

void Impl::func_decl(Func* obj, DeclInfo* d) {
  FuncDecl* fd = d->fdecl;
  // Gives obj a non-null type before anything else, so that the early returns below, and a cycle
  // that comes back during the signature, find one.
  obj->type = invalid_type();
  if (fd->recv && generic_method(fd) && !d->instance) {
    generic_method_sig(fd, d);  // the body is checked with each instance of its type
    return;
  }
  if (fd->ftype->type_params && !fd->ftype->type_params->list.empty()) {
    if (fd->recv) {
      error(fd->ftype->type_params->pos, "methods cannot have type parameters");
      return;
    }
    // the signature in terms of the type parameters, for inference; the body is checked per instance
    auto& g = generics[obj];
    g.file_scope = d->file_scope;
    g.decl = d;
    d->instance = true;
    Scope* tscope = ctx.make_scope(d->file_scope);
    g.tparams = declare_tparams(fd->ftype->type_params, tscope, &g.params_str);
    // The parameter scope sits inside the type parameter scope, so in func F[T any](x T) the T of
    // the parameter is found one level out.
    Scope* fscope = ctx.make_scope(tscope);
    fscope->is_func = true;
    Scope* saved = scope;
    scope = tscope;
    auto* sig = func_type(fd->ftype, nullptr, fscope, nullptr);
    scope = saved;
    sig->tparams = g.tparams;
    obj->type = sig;
    if (!fd->body) error(fd->name->pos, "missing function body");
    return;
  }
  Scope* fscope = ctx.make_scope(d->file_scope);
  fscope->is_func = true;
  Var* recv = nullptr;
  Scope* saved_scope = scope;
  scope = d->file_scope;  // an instance's method sees its receiver's type arguments
  Signature* sig = func_type(fd->ftype, fd->recv, fscope, &recv);
  scope = saved_scope;
  obj->type = sig;
  if (fd->recv) {
    obj->ptr_recv = false;
    Type* rt = recv ? recv->type : nullptr;
    if (rt && !is_invalid(rt)) {
      Type* base = rt;
      if (auto* p = rt->as<Pointer>()) {
        // Methods belong to the named type under the pointer: for func (p *T) M() base becomes T
        // and ptr_recv records the star.
        base = p->elem;
        obj->ptr_recv = true;
      }
      auto* nb = base->as<Named>();
      if (!nb || !nb->obj || nb->obj->pkg != pkg) {
        std::string what = nb ? "cannot define new methods on non-local type " + tstr(base)
                              : "invalid receiver type " + tstr(rt);
        // int is not a Named, so nb is null for it, yet it gets the wording for non-local types
        // instead of "invalid receiver type".
        if (!nb && base->kind == TypeKind::Basic) what = "cannot define new methods on non-local type " + tstr(base);
        Expr* rte = fd->recv->list.empty() ? nullptr : fd->recv->list[0]->ftype;
        error(rte ? rte->pos : fd->recv->pos, what);
      } else if (nb->under && (nb->under->kind == TypeKind::Pointer || nb->under->kind == TypeKind::Interface)) {
        error(fd->recv->pos, "invalid receiver type " + tstr(rt) +
                                 (nb->under->kind == TypeKind::Pointer ? " (pointer or interface type)" : " (pointer or interface type)"));
      } else if (std::find(nb->methods.begin(), nb->methods.end(), obj) == nb->methods.end() && obj->name != "_" &&
                 std::find(methods_of[nb->obj].begin(), methods_of[nb->obj].end(), fd) == methods_of[nb->obj].end()) {
        // methods on an alias of a local named type
        bool dup = false;
        // type_decl attaches the methods listed for the type's own name. One declared through an
        // alias is not in that list, so it is added here, after the same test for a repeated name.
        for (Func* m : nb->methods)
          if (m->name == obj->name) dup = true;
        if (dup) error(obj->pos, nb->obj->name + "." + obj->name + " redeclared in this block");
        else nb->methods.push_back(obj);
      }
    }
  }
  if (!fd->body) return;
  auto git = gen_of.find(obj);
  int gen_no = git == gen_of.end() ? 0 : git->second;
  // The body is queued, not checked now, so the signature is in place before any statement can
  // refer back to the function. The generation number is copied into the closure and put in
  // inst_gen just while this body runs.
  later.push_back([this, sig, fd, d, fscope, gen_no] {
    Scope* saved_scope = scope;
    int saved_gen = inst_gen;
    scope = fscope;
    inst_gen = gen_no;
    func_body(sig, fd->body, d, fscope);
    inst_gen = saved_gen;
    scope = saved_scope;
  });
}

void Impl::func_body(Signature* sig, BlockStmt* body, DeclInfo* d, Scope* fscope) {
  // env lives on this stack frame, so fenv must be set back before returning or it would point at
  // a dead object.
  FuncEnv env;
  env.sig = sig;
  env.decl = d;
  FuncEnv* saved_env = fenv;
  Scope* saved_scope = scope;
  DeclInfo* saved_decl = decl;
  const Constant* saved_iota = iota;
  fenv = &env;
  scope = fscope;
  decl = d;
  bool inst = d && d->instance;
  if (inst) inst_body_depth++;
  auto saved_breaks = std::move(breakables);
  auto saved_conts = std::move(continuables);
  // A moved-from container has no promised content, so both are cleared. Otherwise break or
  // continue in this body could find the targets of a body being checked around it.
  breakables.clear();
  continuables.clear();
  stmt_list(body->list, 0);
  breakables = std::move(saved_breaks);
  continuables = std::move(saved_conts);
  labels(body->list);
  if (sig->results->len() > 0 && !is_terminating_list(body->list, "")) error(body->rbrace, "missing return");
  // Runs after all the statements, because only then do the used flags tell which locals were
  // read.
  usage(&env);
  if (inst) inst_body_depth--;
  fenv = saved_env;
  scope = saved_scope;
  decl = saved_decl;
  iota = saved_iota;
}

void Impl::usage(FuncEnv* env) {
  std::vector<Var*> unused;
  for (Var* v : env->locals)
    if (!v->used && v->name != "_" && !v->is_global) unused.push_back(v);
  std::sort(unused.begin(), unused.end(), [](Var* a, Var* b) { return a->pos < b->pos; });
  for (Var* v : unused) soft_error(v->pos, v->name + " declared but not used");
}

// The order of declaring and checking sets what a name refers to. Constants and variables are
// declared after their initializers, so in var x = x the right side is an outer x; a type is
// declared first, so it can refer to itself.
void Impl::decl_stmt(GenDecl* g) {
  bool global = script && scope == top;
  switch (g->tok) {
    case Tok::Const:
      for (Spec* s : g->specs) {
        auto* vs = s->as<ValueSpec>();
        if (!vs) continue;
        // A spec without values or type borrows the expressions of implicit_from but keeps its own
        // iota. In const ( A, B = iota, iota+10; C, D ) the second spec has iota 1, which gives C
        // = 1 and D = 11.
        ValueSpec* src = vs->values.empty() && !vs->vtype && vs->implicit_from ? vs->implicit_from : vs;
        std::vector<Const*> objs;
        for (size_t i = 0; i < vs->names.size(); i++) {
          auto* c = ctx.make_obj<Const>(vs->names[i]->name);
          c->pos = vs->names[i]->pos;
          c->pkg = pkg;
          Expr* init = i < src->values.size() ? src->values[i] : nullptr;
          // Testing for equality reports only the first name without a value: const a, b, c = 1
          // gives one error, at b, and none at c.
          if (!init && i == src->values.size()) error(vs->names[i]->pos, "missing init expr for const declaration");
          if (src != vs) error_pos = c->pos;
          const_decl(c, src->vtype, init, vs->iota);
          error_pos = Pos();
          objs.push_back(c);
        }
        if (vs == src && src->values.size() > vs->names.size()) error(src->values[vs->names.size()]->pos, "extra init expr");
        for (size_t i = 0; i < objs.size(); i++) declare_local(vs->names[i], objs[i]);
      }
      break;
    case Tok::Type:
      for (Spec* s : g->specs) {
        auto* ts = s->as<TypeSpec>();
        if (!ts) continue;
        auto* tn = ctx.make_obj<TypeName>(ts->name->name);
        tn->pos = ts->name->pos;
        tn->pkg = pkg;
        declare_local(ts->name, tn);
        type_decl(tn, ts);
      }
      break;
    case Tok::Var:
      for (Spec* s : g->specs) {
        auto* vs = s->as<ValueSpec>();
        if (!vs) continue;
        std::vector<Var*> lhs;
        for (auto* id : vs->names) {
          auto* v = ctx.make_obj<Var>(id->name);
          v->pos = id->pos;
          v->pkg = pkg;
          v->is_global = global;
          id->obj = v;
          lhs.push_back(v);
        }
        Type* t = vs->vtype ? typ(vs->vtype) : nullptr;
        if (t)
          for (Var* v : lhs) v->type = t;
        if (!vs->values.empty()) {
          if (vs->values.size() == lhs.size()) {
            for (size_t i = 0; i < lhs.size(); i++) {
              Operand x;
              expr(x, vs->values[i]);
              init_var(lhs[i], x, "variable declaration");
            }
          } else {
            init_vars(lhs, vs->values, vs->pos);
          }
        } else if (!t) {
          for (Var* v : lhs) v->type = invalid_type();
        }
        for (size_t i = 0; i < lhs.size(); i++) {
          declare_local(vs->names[i], lhs[i]);
          // usage reads this list, so script globals, which stay out of it, are not reported as
          // unused.
          if (!global && fenv) fenv->locals.push_back(lhs[i]);
        }
      }
      break;
    default:
      break;
  }
}

// Go's initialization order: a graph of the package's variables and functions with the
// functions taken out (their dependencies passed on to their users); repeatedly the variable
// with the fewest dependencies left, the earliest in source order among equals. False (nothing
// recorded) when that meets a cycle.
bool Impl::init_order_by_priority() {
  struct Node {
    Object* obj;
    DeclInfo* d;
    // succ holds the nodes this one depends on and pred the nodes that depend on it. Both point
    // into the nodes map, whose elements keep their address; the edges are added once every node
    // is there.
    std::unordered_set<Node*> succ, pred;
    int ndeps = 0;
  };
  std::unordered_map<Object*, Node> nodes;
  for (auto& [o, d] : decls)
    if ((o->kind == ObjKind::Var || o->kind == ObjKind::Func) && o->pkg == pkg) nodes[o] = Node{o, d, {}, {}, 0};
  for (auto& [o, n] : nodes)
    for (Object* dep : n.d->deps)
      if (auto it = nodes.find(dep); it != nodes.end()) {
        n.succ.insert(&it->second);
        it->second.pred.insert(&n);
      }
  auto order_of = [](const Node* n) { return std::make_pair(n->d->order, n->obj->pos); };
  std::vector<Node*> funcs, vars;
  for (auto& [o, n] : nodes) (o->kind == ObjKind::Func ? funcs : vars).push_back(&n);
  auto by_order = [&](Node* a, Node* b) { return order_of(a) < order_of(b); };
  std::sort(funcs.begin(), funcs.end(), by_order);
  std::sort(vars.begin(), vars.end(), by_order);
  // Taking out function f links each user of f to each thing f uses: with b = f() and f reading c,
  // b -> f -> c becomes b -> c. Links from f to itself are skipped, which also keeps f's own sets
  // unchanged while they are being iterated.
  for (Node* f : funcs) {
    for (Node* p : f->pred) {
      if (p == f) continue;
      for (Node* s : f->succ)
        if (s != f) {
          p->succ.insert(s);
          s->pred.insert(p);
        }
      p->succ.erase(f);
    }
    for (Node* s : f->succ) s->pred.erase(f);
  }
  // The node pointer at the end keeps two entries from comparing equal, and it is how the loop
  // below gets from a key back to its node.
  auto key = [&](Node* n) { return std::make_tuple(n->ndeps, order_of(n), n); };
  std::set<decltype(key(nullptr))> queue;
  for (Node* n : vars) {
    n->ndeps = int(n->succ.size());
    queue.insert(key(n));
  }
  std::vector<Checker::Initializer> out;
  std::unordered_set<DeclInfo*> emitted;
  while (!queue.empty()) {
    Node* n = std::get<2>(*queue.begin());
    queue.erase(queue.begin());
    if (n->ndeps > 0) return false;  // a cycle: the caller reports it
    for (Node* p : n->pred) {
      // ndeps is part of the key, so the entry must leave the set before the count changes and go
      // back in afterwards; changing it in place would break the set's order. For a = b, b = f()
      // with f reading c, and c = 1, the counts 1, 1, 0 give c, b, a.
      if (p->obj->kind == ObjKind::Func || !queue.erase(key(p))) continue;
      p->ndeps--;
      queue.insert(key(p));
    }
    DeclInfo* d = n->d;
    // A variable without an initializer still passes through the queue to release its users, but
    // emits nothing. For var a, b = f() the shared DeclInfo is emitted once, with the first of the
    // two.
    if (!d->init || d->lhs.empty() || !emitted.insert(d).second) continue;
    out.push_back(Checker::Initializer{d->lhs, d->init});
  }
  // Results are copied out only on success, so after a false return init_order can fill
  // init_order_ from the start.
  for (auto& i : out) self->init_order_.push_back(std::move(i));
  return true;
}

// Package-level variable initialization order: repeatedly the earliest variable in
// declaration order whose dependencies (through functions) are all initialized.
void Impl::init_order() {
  std::vector<std::pair<int, DeclInfo*>> vars;
  std::unordered_set<DeclInfo*> seen;
  for (auto& [o, d] : decls) {
    if (o->kind != ObjKind::Var || !d->init || d->lhs.empty()) continue;
    if (o->pkg != pkg) continue;
    if (seen.insert(d).second) vars.push_back({d->order, d});
  }
  if (vars.empty()) return;
  // decls is walked in no fixed order, so sorting by declaration order is what makes the outcome
  // repeatable.
  std::sort(vars.begin(), vars.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // transitive variable dependencies of each initializer
  std::unordered_map<DeclInfo*, std::vector<Var*>> var_deps;
  bool cycle_reported = false;
  for (auto& [_, d] : vars) {
    std::vector<Var*> out;
    std::unordered_set<Object*> visited;
    std::vector<Object*> stack(d->deps.begin(), d->deps.end());
    bool self_cycle = false;
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (!visited.insert(o).second) continue;
      // The search passes through functions but stops at variables, which wait for their own
      // initializers. Meeting one of d's own variables is a loop, as in var x = f() where f reads
      // x.
      if (auto* v = o->as<Var>()) {
        if (std::find(d->lhs.begin(), d->lhs.end(), v) != d->lhs.end()) {
          self_cycle = true;
          continue;
        }
        out.push_back(v);
        continue;
      }
      auto it = decls.find(o);
      if (it != decls.end())
        for (Object* x : it->second->deps) stack.push_back(x);
    }
    if (self_cycle && !d->lhs.empty()) {
      cycle_reported = true;
      error(d->lhs[0]->pos, "initialization loop for " + d->lhs[0]->name);
    }
    var_deps[d] = out;
  }
  // The loop below is the fallback for programs with an initialization cycle. It still records
  // every initializer, so init_order_ is complete even after an error.
  if (!cycle_reported && init_order_by_priority()) return;
  std::unordered_set<Var*> done;
  std::vector<bool> emitted(vars.size());
  size_t left = vars.size();
  while (left) {
    bool progress = false;
    for (size_t i = 0; i < vars.size(); i++) {
      if (emitted[i]) continue;
      DeclInfo* d = vars[i].second;
      bool ready = true;
      for (Var* v : var_deps[d]) {
        auto it = decls.find(v);
        if (it == decls.end() || !it->second->init) continue;  // zero-initialized
        if (!done.count(v)) {
          ready = false;
          break;
        }
      }
      if (!ready) continue;
      emitted[i] = true;
      left--;
      progress = true;
      for (Var* v : d->lhs) done.insert(v);
      self->init_order_.push_back(Checker::Initializer{d->lhs, d->init});
      // Starting over from the first variable lets an earlier one that has just become ready go
      // before later ones. For a = b, b = 1, c = 2 the order is b, a, c.
      break;
    }
    if (!progress) {
      bool first = !cycle_reported;
      if (first) {
        // find the cycle: follow uninitialized dependencies from the first blocked variable
        std::unordered_set<DeclInfo*> on_path;
        DeclInfo* at = nullptr;
        for (size_t i = 0; i < vars.size(); i++) {
          if (emitted[i]) continue;
          DeclInfo* d = vars[i].second;
          while (d) {
            // The first declaration met twice lies on the cycle, while the starting one may only
            // lead into it. For a = b, b = c, c = b the walk goes a, b, c, b and reports b.
            if (!on_path.insert(d).second) {
              at = d;
              break;
            }
            DeclInfo* next = nullptr;
            for (Var* w : var_deps[d]) {
              auto jt = decls.find(w);
              if (jt != decls.end() && jt->second->init && !done.count(w)) {
                next = jt->second;
                break;
              }
            }
            d = next;
          }
          break;
        }
        Var* v0 = (at ? at : vars[0].second)->lhs[0];
        error(v0->pos, "initialization loop for " + v0->name);
        first = false;
      }
      // The blocked initializers are recorded in declaration order, which brings left to zero and
      // ends the outer loop.
      for (size_t i = 0; i < vars.size(); i++)
        if (!emitted[i]) {
          DeclInfo* d = vars[i].second;
          if (first) error(d->lhs[0]->pos, "initialization loop for " + d->lhs[0]->name);
          first = false;
          emitted[i] = true;
          left--;
          self->init_order_.push_back(Checker::Initializer{d->lhs, d->init});
        }
    }
  }
}

}  // namespace zerl::types
