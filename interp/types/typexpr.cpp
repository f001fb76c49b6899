// Identifiers and type expressions.
#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

// Marks the variable used and decides whether it is captured by a closure. The walk goes outwards
// from the current scope and stops at the scope that declares v; meeting a function scope before
// that means the use is in an inner function. A parameter used in its own function isn't captured,
// because its declaring scope ends the loop before is_func is tested.
void Impl::use_var(Var* v) {
  v->used = true;
  // Without this exit, the walk from inside a function towards a global would cross that
  // function's scope and mark the global captured.
  if (v->is_global || v->is_field) return;
  for (Scope* s = scope; s && s != v->parent; s = s->parent)
    if (s->is_func) {
      v->captured = true;
      return;
    }
}

// The operand starts out Invalid and becomes usable only once its case has succeeded, so any early
// return leaves a result the callers can reject by its mode.
void Impl::ident(Operand& x, Ident* e, bool want_type) {
  x.mode = ExprMode::Invalid;
  x.expr = e;
  x.type = invalid_type();
  if (e->name == "_") {
    error(e->pos, want_type ? "cannot use _ as type" : "cannot use _ as value");
    return;
  }
  Object* obj = scope->lookup(e->name);
  if (!obj) {
    error(e->pos, "undefined: " + e->name);
    return;
  }
  // Set before the later failure paths, because typ_internal inspects id->obj to decide whether a
  // message is still due.
  e->obj = obj;
  if (!dot_imports.empty())
    if (auto it = dot_imports.find(obj); it != dot_imports.end()) it->second->used = true;
  // Declarations are checked on demand, which lets a name be used ahead of its position in the
  // source. This has to come before the switch, which reads obj->type. A dependency is recorded
  // only for package-level variables and functions, and only while some declaration is being
  // checked.
  if (decls.count(obj)) {
    obj_decl(obj);
    if (decl && (obj->kind == ObjKind::Var || obj->kind == ObjKind::Func) && obj->parent == top) decl->add_dep(obj);
  }
  switch (obj->kind) {
    case ObjKind::PkgName:
      error(e->pos, "use of package " + obj->name + " without selector");
      return;
    case ObjKind::Const: {
      auto* c = static_cast<Const*>(obj);
      // iota has no fixed value: it comes from the checker's current state, which is null outside
      // a constant declaration.
      if (obj == universe_iota()) {
        if (!iota) {
          error(e->pos, "cannot use iota outside constant declaration");
          return;
        }
        x.val = iota;
      } else {
        x.val = c->value;
      }
      if (!obj->type || is_invalid(obj->type) || !x.val) return;
      x.mode = ExprMode::Constant;
      x.type = obj->type;
      return;
    }
    case ObjKind::TypeName:
      if (!obj->type) {
        // an alias used while its own declaration is being checked (type F = func(T) where T
        // refers to F): its type is the right-hand side, which a named type in between makes
        // resolvable
        auto it = decls.find(obj);
        // alias_reentry allows one nested attempt per alias. For type F = func(F), resolving the
        // right-hand side meets F again, finds it in the set and reports a recursive type instead
        // of recursing forever.
        if (it != decls.end() && it->second->tspec && it->second->tspec->is_alias() && !alias_reentry.count(obj)) {
          alias_reentry.insert(obj);
          Scope* saved = scope;
          // The right-hand side must be resolved where the alias was declared; in the scope of the
          // use, a local name could shadow the one meant. The caller's scope is put back right
          // after.
          scope = it->second->file_scope;
          Type* t = typ(it->second->tspec->ttype);
          scope = saved;
          alias_reentry.erase(obj);
          // The nested check may already have filled in the type. The first one is kept so that
          // users of the alias share one object.
          if (!obj->type) obj->type = t;
        }
        if (!obj->type) {
          error(e->pos, "invalid recursive type " + obj->name);
          return;
        }
      }
      x.mode = ExprMode::TypeExpr;
      x.type = obj->type;
      if (obj == universe_comparable() && !want_type) return;
      return;
    case ObjKind::Var: {
      auto* v = static_cast<Var*>(obj);
      use_var(v);
      if (!obj->type) return;
      x.mode = ExprMode::Variable;
      x.type = obj->type;
      if (is_invalid(x.type)) x.mode = ExprMode::Invalid;
      return;
    }
    case ObjKind::Func:
      if (!obj->type || is_invalid(obj->type)) return;
      x.mode = ExprMode::Value;
      x.type = obj->type;
      return;
    // A builtin has no type of its own, so it is identified by its id and the type stays invalid.
    case ObjKind::Builtin:
      x.mode = ExprMode::Builtin;
      x.builtin = static_cast<Builtin*>(obj)->id;
      x.type = invalid_type();
      return;
    case ObjKind::Nil:
      x.mode = ExprMode::Value;
      x.type = basic(BasicKind::UntypedNil);
      return;
    default:
      return;
  }
}

Type* Impl::typ(Expr* e) { return defined_type(e, nullptr); }

// Records the result on the expression even when it is invalid. def is the named type being
// declared, if any; it reaches interface literals and passes through parentheses, while element
// types go through typ and so drop it.
Type* Impl::defined_type(Expr* e, Named* def) {
  Type* t = typ_internal(e, def);
  e->type = t;
  e->mode = ExprMode::TypeExpr;
  return t;
}

Type* Impl::typ_internal(Expr* e, Named* def) {
  // Type expressions recurse once per level of nesting, so the depth is checked before going
  // further down.
  if (nested_too_deep(e->pos)) return invalid_type();
  switch (e->kind) {
    case NodeKind::BadExpr:
      return invalid_type();
    case NodeKind::Ident: {
      Operand x;
      ident(x, static_cast<Ident*>(e), true);
      if (x.mode == ExprMode::TypeExpr) {
        if (is_generic_type(x.type)) {
          error(e->pos, "cannot use generic type " + estr(e) + generic_of(x.type->as<Named>()->obj).params_str + " without instantiation");
          return invalid_type();
        }
        // comparable is accepted inside a constraint, where constraint_ctx is above zero, and as
        // the direct right-hand side of a type declaration, where def is set.
        if (auto* n = x.type->as<Named>(); n && n->obj == universe_comparable() && !constraint_ctx && !def) {
          error(e->pos, "cannot use type comparable outside a type constraint: interface is (or embeds) comparable");
          return invalid_type();
        }
        // The same two exemptions hold for any interface with type terms. A type parameter is let
        // through as well, even if under_as finds an interface for it, since it is usable as an
        // ordinary type.
        if (auto* it = x.type->under_as<Interface>(); it && !def && !constraint_ctx && x.type->kind != TypeKind::TypeParam &&
                                                         (it->has_type_terms || it->is_comparable_constraint)) {
          // constraint interfaces are only for type parameters
          error(e->pos, "cannot use type " + estr(e) + " outside a type constraint: interface " +
                            (it->has_type_terms ? "contains type constraints" : "is (or embeds) comparable"));
          return invalid_type();
        }
        return x.type;
      }
      auto* id = static_cast<Ident*>(e);
      // Avoids a second message for names ident has already reported: an undefined name has no
      // obj, and package names and failed type names are excluded by kind. A variable whose own
      // type is invalid still gets "is not a type".
      if (x.mode != ExprMode::Invalid || (id->obj && id->obj->kind != ObjKind::TypeName && id->obj->kind != ObjKind::PkgName))
        error(e->pos, estr(e) + " is not a type");
      return invalid_type();
    }
    case NodeKind::SelectorExpr: {
      Operand x;
      selector(x, static_cast<SelectorExpr*>(e));
      if (x.mode == ExprMode::TypeExpr && is_generic_type(x.type)) {
        error(e->pos, "cannot use generic type " + estr(e) + generic_of(x.type->as<Named>()->obj).params_str + " without instantiation");
        return invalid_type();
      }
      if (x.mode == ExprMode::TypeExpr) return x.type;
      if (x.mode != ExprMode::Invalid) error(e->pos, estr(e) + " is not a type");
      return invalid_type();
    }
    case NodeKind::IndexExpr: {
      auto* ie = static_cast<IndexExpr*>(e);
      Operand x;
      // Has to be set right before the base is checked: here a generic name without arguments is
      // expected, because the arguments follow in the index.
      generic_ok_next = true;
      expr_or_type(x, ie->x);
      if (x.invalid()) return invalid_type();
      if (x.mode != ExprMode::TypeExpr) {
        error(e->pos, estr(e) + " is not a type");
        return invalid_type();
      }
      if (!is_generic_type(x.type)) {
        error(ie->x->pos, tstr(x.type) + " is not a generic type");
        return invalid_type();
      }
      return instance_type_expr(ie, x);
    }
    case NodeKind::ParenExpr:
      return defined_type(static_cast<ParenExpr*>(e)->x, def);
    case NodeKind::ArrayType: {
      auto* a = static_cast<ArrayType*>(e);
      // A missing length means a slice type.
      if (!a->len) {
        Type* elt = typ(a->elt);
        if (is_invalid(elt)) return invalid_type();
        return ctx.slice(elt);
      }
      if (a->len->kind == NodeKind::Ellipsis) {
        error(a->len->pos, "invalid use of [...] array (outside a composite literal)");
        // The element is still checked, so mistakes inside it are reported along with the
        // misplaced dots.
        typ(a->elt);
        return invalid_type();
      }
      int64_t n = array_length(a->len);
      Type* elt = typ(a->elt);
      // The length and the element have both been checked by now, so errors in either are reported
      // before giving up.
      if (n < 0 || is_invalid(elt)) return invalid_type();
      auto* arr = ctx.make_type<Array>(elt, n);
      // Put off because the element may be a named type whose declaration isn't finished, and its
      // size is needed. The product is taken in 128 bits: 8-byte elements times a length of 2^62
      // is 2^65, which would wrap to 0 in 64 bits and pass the 2^50 limit.
      later.push_back([this, arr, a] {
        if (is_invalid(arr->elem)) return;
        if ((__int128)arr->elem->size() * arr->len >= ((__int128)1 << 50))
          error(a->pos, "type " + tstr(arr) + " larger than address space");
      });
      return arr;
    }
    case NodeKind::Ellipsis:
      error(e->pos, "invalid use of ...");
      return invalid_type();
    case NodeKind::StructType:
      return struct_type(static_cast<StructType*>(e));
    case NodeKind::StarExpr: {
      Type* elt = typ(static_cast<StarExpr*>(e)->x);
      if (is_invalid(elt)) return invalid_type();
      return ctx.pointer(elt);
    }
    case NodeKind::FuncType: {
      // A function type gets its own scope, so its parameter names neither leak into the
      // surrounding scope nor clash with names there.
      Scope* sc = ctx.make_scope(scope);
      sc->is_func = true;
      return func_type(static_cast<FuncType*>(e), nullptr, sc, nullptr);
    }
    case NodeKind::InterfaceType:
      return interface_type(static_cast<InterfaceType*>(e), def);
    case NodeKind::MapType: {
      auto* m = static_cast<MapType*>(e);
      Type* k = typ(m->key);
      Type* v = typ(m->value);
      if (is_invalid(k) || is_invalid(v)) return invalid_type();
      Type* ku = k->underlying();
      // False for a named key whose underlying type isn't known yet, as in type T struct { m
      // map[T]int }. Whether T is comparable can't be told until the struct is complete, so that
      // test is deferred.
      bool resolved = !(k->kind == TypeKind::Named && !k->as<Named>()->under);
      if (resolved && !comparable(k) && ku->kind != TypeKind::TypeParam) {
        error(m->key->pos, "invalid map key type " + tstr(k));
        return invalid_type();
      }
      if (!resolved) {
        // The Map has already been handed out when this runs, so a bad key is only reported and
        // doesn't turn the type invalid.
        later.push_back([this, k, m] {
          if (!comparable(k)) error(m->key->pos, "invalid map key type " + tstr(k));
        });
      }
      return ctx.make_type<Map>(k, v);
    }
    case NodeKind::ChanType: {
      auto* c = static_cast<ChanType*>(e);
      Type* elt = typ(c->value);
      if (is_invalid(elt)) return invalid_type();
      // Deferred for the same reason as array sizes. The limit is exclusive: an element of 65535
      // bytes passes and one of 65536 doesn't.
      later.push_back([this, elt, c] {
        if (!is_invalid(elt) && elt->size() >= (1 << 16)) error(c->pos, "channel element type too large (>64kB)");
      });
      return ctx.make_type<Chan>(c->dir, elt);
    }
    // Anything else is checked as an ordinary expression first, so its own errors come out; the
    // "not a type" message is added only if it was otherwise valid.
    default: {
      Operand x;
      raw_expr(x, e, nullptr, false);
      if (x.mode != ExprMode::Invalid) error(e->pos, estr(e) + " is not a type");
      return invalid_type();
    }
  }
}

// Returns the length, or -1 after a failure, which the caller turns into an invalid type. Zero is
// a valid length.
int64_t Impl::array_length(Expr* e) {
  Operand x;
  expr(x, e);
  if (x.invalid()) return -1;
  if (x.mode != ExprMode::Constant) {
    error(e->pos, "array length " + estr(e) + " (" + (x.mode == ExprMode::Variable ? "variable" : "value") +
                      " of type " + tstr(x.type) + ") must be constant");
    return -1;
  }
  // An untyped constant of any kind may serve if its value is whole: 2.0 converts to 2, while 2.5
  // doesn't become an Int and falls through to the messages below. A typed float constant is
  // refused even when whole.
  if (is_untyped(x.type) || is_integer(x.type)) {
    Constant v = const_to_int(*x.val);
    if (v.kind == Constant::Int) {
      if (sgn(v.i) < 0) {
        error(e->pos, "invalid array length " + estr(e) + " (untyped int constant " + v.str() + ")");
        return -1;
      }
      // get_si is exact only for values that fit a long, so larger ones must be turned away first.
      if (!v.i.fits_slong_p()) {
        error(e->pos, "invalid array length " + estr(e));
        return -1;
      }
      // A length that is still untyped is given its final type, int.
      if (is_untyped(x.type)) update_expr_type(e, basic(BasicKind::Int), true);
      return v.i.get_si();
    }
  }
  // describe must begin with the expression's text followed by at least two more characters; those
  // are cut off here because the message has already written them.
  if (is_integer(x.type) || is_untyped(x.type))
    error(e->pos, "array length " + estr(e) + " (" + describe(x).substr(estr(e).size() + 2));
  else
    error(e->pos, "array length " + describe(x) + " must be integer");
  return -1;
}

// Builds one Var per parameter in source order. "a, b int" yields two sharing one Type, and a
// field without names yields one unnamed Var. *variadic is only ever set to true, so the caller
// must initialise it to false.
std::vector<Var*> Impl::collect_params(FieldList* fl, Scope* sc, bool variadic_ok, bool* variadic, bool is_result) {
  std::vector<Var*> out;
  if (!fl) return out;
  for (size_t i = 0; i < fl->list.size(); i++) {
    Field* f = fl->list[i];
    Expr* te = f->ftype;
    Type* t;
    if (auto* el = te ? te->as<Ellipsis>() : nullptr) {
      Type* elt = el->elt ? typ(el->elt) : invalid_type();
      t = ctx.slice(elt);
      // typ_internal rejects an Ellipsis node, so its type and mode are recorded by hand here
      // instead of through typ.
      el->type = t;
      el->mode = ExprMode::TypeExpr;
      // Only the last field may be variadic, and with at most one name: "a, b ...int" is refused.
      // After the error the parameter keeps its slice type, so checking can go on.
      if (variadic_ok && i + 1 == fl->list.size() && f->names.size() <= 1) {
        *variadic = true;
      } else {
        error(el->pos, is_result ? "can only use ... with final parameter in list" : "can only use ... with final parameter in list");
      }
    } else {
      t = te ? typ(te) : invalid_type();
    }
    if (f->names.empty()) {
      auto* v = ctx.make_obj<Var>("");
      v->type = t;
      v->is_param = true;
      v->pos = f->pos;
      v->pkg = pkg;
      // Go doesn't report unused parameters, so they start out as used.
      v->used = true;
      out.push_back(v);
      continue;
    }
    for (Ident* id : f->names) {
      auto* v = ctx.make_obj<Var>(id->name);
      v->type = t;
      v->is_param = true;
      v->pos = id->pos;
      v->pkg = pkg;
      v->used = true;
      id->obj = v;
      id->type = t;
      id->mode = ExprMode::Variable;
      // Blank names stay out of the scope and may therefore repeat. A redeclared name is reported
      // but still added to the result, which keeps the parameter count right.
      if (sc && id->name != "_") {
        if (sc->insert(v)) error(id->pos, id->name + " redeclared in this block");
      }
      out.push_back(v);
    }
  }
  return out;
}

// Receiver, parameters and results are collected in that order into one scope, so a name repeated
// between them, as in func (a T) f(a int), is reported at its later position.
Signature* Impl::func_type(FuncType* ft, FieldList* recv, Scope* fscope, Var** recv_var) {
  auto* sig = ctx.make_type<Signature>();
  if (recv) {
    bool dummy = false;
    auto rs = collect_params(recv, fscope, false, &dummy, false);
    // With several receivers the first is kept after the error, so the method can still be
    // checked.
    if (rs.size() != 1) {
      error(recv->pos, rs.empty() ? "method has no receiver" : "method has multiple receivers");
    }
    if (!rs.empty()) {
      sig->recv = rs[0];
      if (recv_var) *recv_var = rs[0];
    }
  }
  // dummy only fills the argument for the results. They are collected with variadic_ok off, so it
  // is never written.
  bool variadic = false, dummy = false;
  sig->params = ctx.tuple(collect_params(ft->params, fscope, true, &variadic, false));
  sig->results = ctx.tuple(collect_params(ft->results, fscope, false, &dummy, true));
  sig->variadic = variadic;
  ft->type = sig;
  ft->mode = ExprMode::TypeExpr;
  return sig;
}

Struct* Impl::struct_type(StructType* st) {
  auto* s = ctx.make_type<Struct>();
  std::unordered_map<std::string, Var*> seen;
  // Appends to fields and tags together, even for a duplicate name, so the two stay the same
  // length. Blank fields skip the duplicate test and may repeat.
  auto add = [&](Ident* id, const std::string& name, Type* t, bool embedded, const std::string& tag, Pos pos) {
    auto* v = ctx.make_obj<Var>(name);
    v->is_field = true;
    v->embedded = embedded;
    v->type = t;
    v->pos = pos;
    v->pkg = pkg;
    v->used = true;
    if (id) id->obj = v;
    if (name != "_") {
      auto [it, ok] = seen.emplace(name, v);
      if (!ok) error(pos, name + " redeclared");
    }
    s->fields.push_back(v);
    s->tags.push_back(tag);
  };
  if (!st->fields) return s;
  for (Field* f : st->fields->list) {
    Type* t = typ(f->ftype);
    std::string tag;
    if (f->tag) {
      std::string err;
      unquote_literal(f->tag->value, &tag, &err);
    }
    if (!f->names.empty()) {
      // "X, Y int" makes two fields that share the type and the tag.
      for (Ident* id : f->names) add(id, id->name, t, false, tag, id->pos);
      continue;
    }
    // embedded field: T, *T, pkg.T or *pkg.T
    Expr* te = unparen(f->ftype);
    bool ptr = false;
    // Peels the syntax down to the bare name that becomes the field name: *pkg.T gives T and
    // *List[int] gives List. The field's type remains t, taken from the whole expression.
    if (auto* se = te->as<StarExpr>()) {
      te = unparen(se->x);
      ptr = true;
    }
    if (auto* ie = te->as<IndexExpr>()) te = unparen(ie->x);  // an instance of a generic type
    std::string name;
    if (auto* id = te->as<Ident>()) name = id->name;
    else if (auto* sel = te->as<SelectorExpr>()) name = sel->sel->name;
    else {
      error(f->ftype->pos, "embedded field type must be a type name");
      // The placeholder keeps the field in place, and as a blank name it can't cause a
      // redeclaration error.
      name.assign(1, '_');
    }
    // These tests need underlying types, which may not be set until the surrounding declarations
    // are finished. Given type P *int, both P and *P are refused as embedded fields, as are a
    // pointer to an interface and unsafe.Pointer.
    if (!is_invalid(t)) later.push_back([this, t, ptr, f] {
      Type* base = ptr ? t->as<Pointer>() ? t->as<Pointer>()->elem : t : t;
      Type* u = base->underlying();
      if (ptr && u->kind == TypeKind::Interface) {
        error(f->ftype->pos, "embedded field type cannot be a pointer to an interface");
      } else if (ptr && u->kind == TypeKind::Pointer) {
        error(f->ftype->pos, "embedded field type cannot be a pointer");
      } else if (!ptr && base->kind == TypeKind::Named && u->kind == TypeKind::Pointer) {
        error(f->ftype->pos, "embedded field type cannot be a pointer");
      } else if (u->kind == TypeKind::Basic && static_cast<Basic*>(u)->bkind == BasicKind::UnsafePointer) {
        error(f->ftype->pos, "embedded field type cannot be unsafe.Pointer");
      }
    });
    add(nullptr, name, t, true, tag, f->ftype->pos);
  }
  return s;
}

// Flattens A | B | C into terms with an explicit stack, so a long union doesn't deepen the
// recursion here. The right side is pushed first and the left popped first, which keeps source
// order: (A | B) | C yields A, B, C.
std::vector<Term> Impl::union_terms(Expr* e) {
  std::vector<Term> out;
  std::vector<Expr*> stack{e};
  while (!stack.empty()) {
    Expr* x = unparen(stack.back());
    stack.pop_back();
    if (auto* b = x->as<BinaryExpr>(); b && b->op == Tok::Or) {
      stack.push_back(b->y);
      stack.push_back(b->x);
      continue;
    }
    bool tilde = false;
    if (auto* u = x->as<UnaryExpr>(); u && u->op == Tok::Tilde) {
      tilde = true;
      x = u->x;
    }
    // A counter, not a flag, because constraints can nest. While it is raised, typ accepts
    // interfaces that are otherwise barred outside constraints.
    constraint_ctx++;
    Type* t = typ(x);
    constraint_ctx--;
    if (is_invalid(t)) continue;
    if (auto* it = t->underlying()->as<Interface>(); it && !tilde) {
      // a constraint in a union contributes its own terms
      if (it->unions.empty()) {
        // The null type is the marker that makes interface_type drop the whole union.
        out.push_back(Term{false, nullptr});  // any type at all
        continue;
      }
      for (const Term& tm : type_set_terms(it)) out.push_back(tm);
      continue;
    }
    out.push_back(Term{tilde, t});
  }
  return out;
}

// Builds the interface from its explicit methods and embedded elements. Method receivers get the
// named type being declared, or the interface itself when the literal stands alone.
Interface* Impl::interface_type(InterfaceType* it, Named* def) {
  auto* iface = ctx.make_type<Interface>();
  if (!it->methods) return iface;
  Type* recv_type = def ? static_cast<Type*>(def) : iface;
  std::unordered_map<std::string, Func*> seen;
  // Explicit names must be unique even when the signatures agree. seen also covers methods from
  // embedded interfaces, where a repeat is allowed as long as the types are identical.
  std::unordered_set<std::string> explicit_names;
  for (Field* f : it->methods->list) {
    if (!f->names.empty()) {
      Ident* id = f->names[0];
      auto* ft = f->ftype ? f->ftype->as<FuncType>() : nullptr;
      if (!ft) continue;
      // Each method has its own function scope, so parameter names can repeat from one method to
      // the next.
      Scope* sc = ctx.make_scope(scope);
      sc->is_func = true;
      Signature* sig = func_type(ft, nullptr, sc, nullptr);
      auto* recv = ctx.make_obj<Var>("");
      recv->type = recv_type;
      recv->is_param = true;
      sig->recv = recv;
      auto* m = ctx.make_obj<Func>(id->name);
      m->type = sig;
      m->pos = id->pos;
      m->pkg = pkg;
      id->obj = m;
      if (id->name == "_") {
        error(id->pos, "methods must have a unique non-blank name");
        continue;
      }
      if (!explicit_names.insert(id->name).second) {
        error(id->pos, "duplicate method " + id->name);
        continue;
      }
      if (auto [it2, fresh] = seen.emplace(id->name, m); !fresh && !identical(it2->second->type, m->type))
        error(id->pos, "duplicate method " + id->name);
      iface->methods.push_back(m);
      continue;
    }
    // embedded element: an interface, or a type-set term (~T, A | B, a non-interface type)
    Expr* te = f->ftype;
    if (te->kind == NodeKind::BinaryExpr || te->kind == NodeKind::UnaryExpr) {
      auto u = union_terms(te);
      bool every_type = false;  // `any | int`: no restriction
      // One unrestricted term lifts the restriction from the whole union, which is then not
      // recorded.
      for (const Term& t : u) every_type = every_type || !t.type;
      if (!every_type) {
        iface->has_type_terms = true;
        // Each union element becomes one entry, so A | B is a single entry with two terms,
        // separate from those of other elements.
        iface->unions.push_back(std::move(u));
      }
      continue;
    }
    constraint_ctx++;
    Type* t = typ(te);
    constraint_ctx--;
    if (is_invalid(t)) continue;
    if (auto* n = t->as<Named>(); n && n->under && is_invalid(n->under)) continue;
    if (auto* n = t->as<Named>(); n && !n->under) {
      // declared further up the current declaration chain: an embedding cycle if it embeds
      // this interface in turn; checked once both are complete
      iface->embeddeds.push_back(t);
      later.push_back([this, iface, t, te, def] {
        if (!t->underlying()->as<Interface>()) {
          if (!is_invalid(t->underlying())) error(te->pos, "interface contains type constraints");
          return;
        }
        std::vector<Interface*> stack{t->underlying()->as<Interface>()};
        // Stops the walk from looping on a cycle that doesn't pass through iface.
        std::unordered_set<Interface*> seen_if;
        while (!stack.empty()) {
          Interface* x = stack.back();
          stack.pop_back();
          if (x == iface) {
            auto* n = t->as<Named>();
            Object* first = n->obj;
            // The error goes to whichever of the two types is declared first. When A embeds B and
            // B embeds A, both checks can find the cycle; they settle on the same type, and
            // reported_cycles lets only the first message out.
            if (def && def->obj && def->obj->pos < first->pos) first = def->obj;
            if (reported_cycles.insert(first).second) error(first->pos, "invalid recursive type " + first->name);
            return;
          }
          if (!seen_if.insert(x).second) continue;
          for (Type* e : x->embeddeds)
            if (auto* ei = e->underlying()->as<Interface>()) stack.push_back(ei);
        }
      });
      continue;
    }
    // A plain non-interface type is treated as a union with a single term.
    if (t->underlying()->kind != TypeKind::Interface) {
      iface->has_type_terms = true;
      iface->unions.push_back({Term{false, t}});
      continue;
    }
    auto* ei = t->underlying()->as<Interface>();
    // Both flags are passed upwards, so an interface that merely embeds a constraint is also
    // refused as an ordinary type by typ_internal.
    if (ei->has_type_terms) iface->has_type_terms = true;
    if (ei->is_comparable_constraint) iface->is_comparable_constraint = true;
    iface->embeddeds.push_back(t);
    // Embedded methods are entered in seen for conflict checks but not copied to iface->methods.
    // The same Func arriving by two routes, as when two embedded interfaces share a third, is
    // recognised by its pointer and accepted.
    for (Func* m : ei->all_methods()) {
      auto [it2, fresh] = seen.emplace(m->name, m);
      if (!fresh && it2->second != m && !identical(it2->second->type, m->type))
        error(te->pos, "duplicate method " + m->name);
    }
  }
  return iface;
}

}  // namespace zerl::types
