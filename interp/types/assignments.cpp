// Assignability, assignments, variable initialization, := and return.
#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

// Decides whether a value may be stored in a place of a given type, and records in the syntax tree
// the types and constants settled on the way. The common step is assignment: it turns away
// operands that are not single values, gives untyped ones a type and then asks assignable.
// init_var and assign_var apply it to one left side, while init_vars and assign_vars pair up whole
// lists. short_var_decl builds its variables first, passes them through init_vars and declares
// them last. A failed operand is set to Invalid, which the later steps accept in silence so that
// one mistake gives one message.
bool Impl::assignable(Operand& x, Type* T, std::string* reason) {
  // Invalid operands and types count as assignable, so that an earlier error does not bring a
  // second one here.
  if (x.invalid() || is_invalid(T) || is_invalid(x.type)) return true;
  Type* V = x.type;
  if (identical(V, T)) return true;
  Type* Vu = V->underlying();
  Type* Tu = T->underlying();
  if (is_untyped(V)) {
    switch (Tu->kind) {
      case TypeKind::Basic: {
        auto* tb = static_cast<Basic*>(Tu);
        // Among the basic types only unsafe.Pointer takes nil; the pointer-like kinds are handled
        // further down.
        if (is_nil_type(V)) return tb->bkind == BasicKind::UnsafePointer;
        // A constant is judged by its value, not only its kind. The converted value and the code
        // are dropped here, because assignment gets its own from implicit_type.
        if (x.mode == ExprMode::Constant) {
          const Constant* v;
          int code;
          return representable(x, tb, &v, &code);
        }
        auto* vb = static_cast<Basic*>(Vu);
        // What remains is an untyped value without a known constant, such as the bool from a
        // comparison, so matching the kind of type is enough.
        if (vb->bkind == BasicKind::UntypedBool) return tb->is_boolean();
        if (vb->is_numeric()) return tb->is_numeric();
        if (vb->is_string()) return tb->is_string();
        return false;
      }
      case TypeKind::Interface:
        if (is_nil_type(V)) return true;
        // An untyped value enters an interface as its default type, so for the constant 1 it is
        // int that must implement T.
        return implements(default_type(V), T, reason);
      case TypeKind::Pointer:
      case TypeKind::Signature:
      case TypeKind::Slice:
      case TypeKind::Map:
      case TypeKind::Chan:
        return is_nil_type(V);
      default:
        return false;
    }
  }
  // Equal underlying types suffice only if one side has no name. With type S []int, a []int value
  // fits S, but a value of another named type over []int does not.
  if (identical(Vu, Tu) && (!is_named(V) || !is_named(T))) return true;
  if (Tu->kind == TypeKind::Interface) {
    std::string r;
    if (implements(V, T, &r)) return true;
    if (reason) *reason = r;
    return false;
  }
  if (Vu->kind == TypeKind::Interface) {
    std::string r;
    // The reverse test only improves the message: the interface value might hold a T, but getting
    // it out takes a type assertion. The answer stays false.
    if (implements(T, V, &r) && reason) *reason = "need type assertion";
    return false;
  }
  // A two-way channel may lose a direction: chan int fits <-chan int. As above, the types may not
  // both be named.
  if (auto* vc = Vu->as<Chan>()) {
    if (auto* tc = Tu->as<Chan>(); tc && vc->dir == ChanDir::Both && identical(vc->elem, tc->elem))
      return !is_named(V) || !is_named(T);
  }
  return false;
}

// T may be null, which means there is no target type, as for the blank identifier or the arguments
// of print. On failure x.mode becomes Invalid, and callers test that instead of a return value.
void Impl::assignment(Operand& x, Type* T, const std::string& context) {
  single_value(x);
  switch (x.mode) {
    case ExprMode::Invalid: return;
    case ExprMode::Constant:
    case ExprMode::Variable:
    case ExprMode::MapIndex:
    case ExprMode::Value:
    case ExprMode::CommaOk: break;
    // Operands that carry no value, for example a type or a built-in that is not called, end up
    // here.
    default:
      error(start_pos(x.expr), "cannot assign " + describe(x) + " to " + (T ? tstr(T) : "_") + " in " + context);
      x.mode = ExprMode::Invalid;
      return;
  }
  if (x.type->kind == TypeKind::Tuple) {
    error(start_pos(x.expr), "multiple-value " + estr(x.expr) + " (value of type " + tstr(x.type) + ") in single-value context");
    x.mode = ExprMode::Invalid;
    return;
  }
  if (is_untyped(x.type)) {
    Type* target = T;
    // Without a concrete target the value takes its default type: 1 stored in an interface or in _
    // becomes an int.
    if (!T || is_interface(T)) {
      if (!T && is_nil_type(x.type)) {
        error(start_pos(x.expr), "use of untyped nil in " + context);
        x.mode = ExprMode::Invalid;
        return;
      }
      // Nil has no default type, so it takes the interface type itself and needs no further check.
      if (T && is_nil_type(x.type)) {
        x.type = T;
        update_expr_type(x.expr, T, true);
        return;
      }
      target = default_type(x.type);
    }
    Type* nt;
    const Constant* v;
    int code;
    if (!implicit_type(x, target, &nt, &v, &code)) {
      std::string msg = "cannot use " + describe(x) + " as " + tstr(target) + " value in " + context;
      // The code from implicit_type only chooses the suffix of the message: 1 for a lost fraction,
      // 2 for a value out of range.
      if (code == 1) msg += " (truncated)";
      else if (code == 2) msg += " (overflows)";
      error(start_pos(x.expr), msg);
      x.mode = ExprMode::Invalid;
      return;
    }
    // A converted constant has to replace the old one both in the operand and in the tree node, or
    // the two would disagree about the value.
    if (v) {
      x.val = v;
      if (x.expr) x.expr->cval = v;
    }
    if (nt != x.type) {
      x.type = nt;
      update_expr_type(x.expr, nt, true);
    }
  }
  if (!T) return;
  std::string reason;
  // This runs after untyped values got their type, so for an interface target it tests the default
  // type chosen above.
  if (!assignable(x, T, &reason)) {
    std::string msg = "cannot use " + describe(x) + " as type " + tstr(T) + " in " + context;
    if (!reason.empty()) msg += ":\n\t" + reason;
    error(start_pos(x.expr), msg);
    x.mode = ExprMode::Invalid;
  }
}

// A null lhs->type asks for the type to be inferred from x; otherwise x must fit the declared
// type. On return lhs->type is set on every path, if only to the invalid type.
void Impl::init_var(Var* lhs, Operand& x, const std::string& context) {
  if (x.invalid() || is_invalid(x.type)) {
    if (!lhs->type) lhs->type = invalid_type();
    lhs->used = true;
    return;
  }
  if (!lhs->type) {
    Type* t = x.type;
    if (is_untyped(t)) {
      if (is_nil_type(t)) {
        error(start_pos(x.expr), "use of untyped nil in " + context);
        lhs->type = invalid_type();
        return;
      }
      t = default_type(t);
    }
    lhs->type = t;
  }
  // Needed even when the type was just inferred from x: this call writes the final type of an
  // untyped initializer into the tree and rejects operands that are not values.
  assignment(x, lhs->type, context);
  if (x.invalid()) lhs->used = true;  // no follow-on "declared but not used"
}

// Returns null if x came in invalid or lhs cannot be assigned to. Otherwise it returns x.type,
// even when the final assignment reported a mismatch, so a non-null result does not prove success.
Type* Impl::assign_var(Expr* lhs, Operand& x) {
  if (x.invalid()) {
    // The left side is still checked for its own errors. This must come before the test below,
    // which reads the id->obj that name lookup leaves behind.
    use_expr(lhs);
    if (auto* id = unparen(lhs)->as<Ident>(); id && id->obj && id->obj->kind == ObjKind::Var)
      static_cast<Var*>(id->obj)->used = true;
    return nullptr;
  }
  Expr* l = unparen(lhs);
  if (auto* id = l->as<Ident>(); id && id->is_blank()) {
    id->obj = nullptr;
    id->mode = ExprMode::Invalid;
    // The blank identifier has no type to match, but the null target still gives an untyped value
    // its default type and rejects _ = nil.
    assignment(x, nullptr, "assignment");
    return x.type;
  }
  // assigning to a variable is not a use of it
  Var* v = nullptr;
  // Checking lhs as an expression can set the used flag, so it is saved here and put back after
  // expr. With x := 1; x = 2 the variable x thus stays unused. Only a bare name is treated this
  // way; in p.f = 1 the variable p does count as used.
  bool used = false;
  if (auto* id = l->as<Ident>()) {
    if (Object* o = scope->lookup(id->name); o && o->kind == ObjKind::Var) {
      v = static_cast<Var*>(o);
      used = v->used;
    }
  }
  Operand z;
  expr(z, lhs);
  if (v) v->used = used;
  if (z.invalid()) return nullptr;
  if (z.mode != ExprMode::Variable && z.mode != ExprMode::MapIndex) {
    if (v) v->used = true;
    // m[k].f gets its own message, since a map element can be replaced as a whole but its fields
    // cannot be set in place.
    if (auto* sel = l->as<SelectorExpr>(); sel && sel->x->mode == ExprMode::MapIndex) {
      error(lhs->pos, "cannot assign to struct field " + estr(lhs) + " in map");
      return nullptr;
    }
    error(start_pos(lhs), "cannot assign to " + describe(z));
    return nullptr;
  }
  assignment(x, z.type, "assignment");
  if (x.invalid() && v) v->used = true;  // no follow-on "declared but not used"
  return x.type;
}

void Impl::assign_error(size_t nl, size_t nr, Pos pos, Expr* rhs0) {
  std::string vars = std::to_string(nl) + " variable" + (nl == 1 ? "" : "s");
  // The first right-hand expression, if there is one, is a better place for the message than the
  // statement.
  if (rhs0) pos = rhs0->pos;
  if (nr == 1 && rhs0) {
    // For a single call the count comes from its result tuple: a, b := f() with three results
    // reports "2 variables but f returns 3 values". A call whose type is not a tuple counts as one
    // value.
    if (auto* call = unparen(rhs0)->as<CallExpr>()) {
      size_t n = 1;
      if (call->type && call->type->kind == TypeKind::Tuple) n = call->type->as<Tuple>()->len();
      error(pos, "assignment mismatch: " + vars + " but " + estr(call->fun) + " returns " + std::to_string(n) +
                     " value" + (n == 1 ? "" : "s"));
      return;
    }
  }
  error(pos, "assignment mismatch: " + vars + " but " + std::to_string(nr) + " value" + (nr == 1 ? "" : "s"));
}

namespace {
// The comma-ok form of an expression gets the tuple type (T, bool).
void record_comma_ok(Impl& c, Expr* e, Type* t) {
  auto* a = c.ctx.make_obj<Var>("");
  a->type = t;
  auto* b = c.ctx.make_obj<Var>("");
  b->type = basic(BasicKind::Bool);
  Tuple* tt = c.ctx.tuple({a, b});
  // Each layer of parentheses gets the tuple too: for ((m[k])) all three nodes carry it.
  for (Expr* x = e;;) {
    x->type = tt;
    auto* p = x->as<ParenExpr>();
    if (!p) break;
    x = p->x;
  }
}
}  // namespace

// The shapes are tried in order: one to one, equal counts, then a single right side that fills
// several variables as a comma-ok pair or as a result tuple. Paths that give up call invalidate,
// so the variables have a type and cause no "declared but not used" message.
void Impl::init_vars(const std::vector<Var*>& lhs, const std::vector<Expr*>& rhs, Pos pos) {
  auto invalidate = [&] {
    for (Var* v : lhs) {
      if (!v->type) v->type = invalid_type();
      v->used = true;
    }
  };
  if (lhs.size() == 1 && rhs.size() == 1) {
    Operand x;
    // multi_expr lets a call with several results through, so that the mismatch can be reported
    // with its count. The length test also catches a tuple of no values.
    multi_expr(x, rhs[0]);
    if (!x.invalid() && x.type->kind == TypeKind::Tuple && x.type->as<Tuple>()->len() != 1) {
      invalidate();
      assign_error(1, 1, pos, rhs[0]);
      return;
    }
    init_var(lhs[0], x, "assignment");
    return;
  }
  if (lhs.size() == rhs.size()) {
    for (size_t i = 0; i < lhs.size(); i++) {
      Operand x;
      expr(x, rhs[i]);
      init_var(lhs[i], x, "assignment");
    }
    return;
  }
  if (rhs.size() != 1) {
    use_exprs(rhs);
    invalidate();
    assign_error(lhs.size(), rhs.size(), pos, rhs.empty() ? nullptr : rhs[0]);
    return;
  }
  Operand x;
  multi_expr(x, rhs[0]);
  if (x.invalid()) {
    invalidate();
    return;
  }
  if (lhs.size() == 2 && (x.mode == ExprMode::MapIndex || x.mode == ExprMode::CommaOk)) {
    // The type is saved first because init_var works on x by reference and may change it.
    Type* vt = x.type;
    init_var(lhs[0], x, "assignment");
    Var* v1 = lhs[1];
    // The second value is a bool: a variable without a type becomes bool, and a declared one must
    // be boolean or an interface.
    if (!v1->type) v1->type = basic(BasicKind::Bool);
    else if (!is_boolean(v1->type) && !is_interface(v1->type) && !is_invalid(v1->type))
      error(rhs[0]->pos, "cannot use " + estr(rhs[0]) + " (untyped bool value) as " + tstr(v1->type) + " value in assignment");
    record_comma_ok(*this, rhs[0], vt);
    return;
  }
  if (auto* t = x.type->as<Tuple>(); t && t->len() == lhs.size()) {
    for (size_t i = 0; i < lhs.size(); i++) {
      Operand y;
      y.mode = ExprMode::Value;
      // The values of a tuple share the call as their expression, so an error on one of them
      // points at the call.
      y.expr = rhs[0];
      y.type = t->at(i);
      init_var(lhs[i], y, "assignment");
    }
    return;
  }
  invalidate();
  assign_error(lhs.size(), 1, pos, rhs[0]);
}

void Impl::assign_vars(const std::vector<Expr*>& lhs, const std::vector<Expr*>& rhs, Pos pos) {
  if (lhs.size() == 1 && rhs.size() == 1) {
    Operand x;
    multi_expr(x, rhs[0]);
    if (!x.invalid() && x.type->kind == TypeKind::Tuple && x.type->as<Tuple>()->len() != 1) {
      // The left side is still visited on the failing paths, so that errors inside it are reported
      // and its names count as used.
      use_expr(lhs[0]);
      assign_error(1, 1, pos, rhs[0]);
      return;
    }
    if (x.invalid()) {
      use_expr(lhs[0]);
      return;
    }
    assign_var(lhs[0], x);
    return;
  }
  if (lhs.size() == rhs.size()) {
    // All right sides are checked before the first left side, unlike in init_vars, which finishes
    // one pair at a time.
    std::vector<Operand> xs(rhs.size());
    for (size_t i = 0; i < rhs.size(); i++) expr(xs[i], rhs[i]);
    for (size_t i = 0; i < lhs.size(); i++) {
      if (xs[i].invalid()) {
        use_expr(lhs[i]);
        continue;
      }
      assign_var(lhs[i], xs[i]);
    }
    return;
  }
  if (rhs.size() != 1) {
    use_exprs(lhs);
    use_exprs(rhs);
    assign_error(lhs.size(), rhs.size(), pos, rhs.empty() ? nullptr : rhs[0]);
    return;
  }
  Operand x;
  multi_expr(x, rhs[0]);
  if (x.invalid()) {
    use_exprs(lhs);
    return;
  }
  if (lhs.size() == 2 && (x.mode == ExprMode::MapIndex || x.mode == ExprMode::CommaOk)) {
    Type* vt = x.type;
    assign_var(lhs[0], x);
    Operand ok;
    ok.mode = ExprMode::Value;
    ok.expr = nullptr;
    ok.type = basic(BasicKind::UntypedBool);
    Expr* l1 = unparen(lhs[1]);
    if (auto* id = l1->as<Ident>(); id && id->is_blank()) {
      id->obj = nullptr;
    } else {
      Operand z;
      Var* v = nullptr;
      bool used = false;
      // As in assign_var, the used flag is saved and restored, because storing ok in a variable
      // does not use it.
      if (auto* id2 = l1->as<Ident>())
        if (Object* o = scope->lookup(id2->name); o && o->kind == ObjKind::Var) v = static_cast<Var*>(o), used = v->used;
      expr(z, lhs[1]);
      if (v) v->used = used;
      // The type is tested before the place, so a target that is wrong in both ways gives one
      // message.
      if (!z.invalid() && !is_boolean(z.type) && !is_interface(z.type))
        error(lhs[1]->pos, "cannot use " + estr(rhs[0]) + " (untyped bool value) as " + tstr(z.type) + " value in assignment");
      else if (!z.invalid() && z.mode != ExprMode::Variable && z.mode != ExprMode::MapIndex)
        error(start_pos(lhs[1]), "cannot assign to " + describe(z));
    }
    record_comma_ok(*this, rhs[0], vt);
    return;
  }
  if (auto* t = x.type->as<Tuple>(); t && t->len() == lhs.size()) {
    for (size_t i = 0; i < lhs.size(); i++) {
      Operand y;
      y.mode = ExprMode::Value;
      y.expr = rhs[0];
      y.type = t->at(i);
      assign_var(lhs[i], y);
    }
    return;
  }
  use_exprs(lhs);
  assign_error(lhs.size(), 1, pos, rhs[0]);
}

void Impl::short_var_decl(AssignStmt* s) {
  // At the top level of a script := always makes new globals: existing names are not looked up,
  // and the check for at least one new variable is off.
  bool global = script && scope == top;
  std::vector<Var*> lhs_vars;
  std::vector<Var*> new_vars;
  std::vector<Ident*> new_ids;
  std::unordered_set<std::string> seen;
  bool bad = false;
  for (Expr* l : s->lhs) {
    auto* id = l->as<Ident>();
    if (!id) {
      use_expr(l);
      error(l->pos, "non-name " + estr(l) + " on left side of :=");
      bad = true;
      // Placeholders keep lhs_vars as long as s->lhs. Without them init_vars would report a false
      // count mismatch on top of this error.
      lhs_vars.push_back(ctx.make_obj<Var>("_"));
      continue;
    }
    if (!id->is_blank() && !seen.insert(id->name).second) {
      error(id->pos, id->name + " repeated on left side of :=");
      bad = true;
      lhs_vars.push_back(ctx.make_obj<Var>("_"));
      continue;
    }
    // Only the innermost scope is searched, so a name from an outer scope is shadowed by a new
    // variable and not assigned to.
    Object* prev = id->is_blank() || global ? nullptr : scope->lookup_local(id->name);
    if (prev) {
      id->obj = prev;
      if (auto* v = prev->as<Var>()) {
        // A reused variable already has a type, so init_vars checks the new value against it and
        // does not infer one.
        lhs_vars.push_back(v);
      } else {
        error(id->pos, "cannot assign to " + id->name);
        bad = true;
        lhs_vars.push_back(ctx.make_obj<Var>("_"));
      }
      continue;
    }
    auto* v = ctx.make_obj<Var>(id->name);
    v->pos = id->pos;
    v->pkg = pkg;
    v->is_global = global;
    id->obj = v;
    lhs_vars.push_back(v);
    if (!id->is_blank()) {
      new_vars.push_back(v);
      new_ids.push_back(id);
    } else {
      v->used = true;
    }
  }
  // The right sides are checked before the new names are declared, so in x := x + 1 the x on the
  // right is the outer one.
  init_vars(lhs_vars, s->rhs, s->pos);
  if (new_vars.empty() && !bad && !global)
    soft_error(s->tok_pos.valid() ? s->tok_pos : s->pos, "no new variables on left side of :=");
  for (size_t i = 0; i < new_vars.size(); i++) {
    declare_local(new_ids[i], new_vars[i]);
    if (!global && fenv) fenv->locals.push_back(new_vars[i]);
  }
}

void Impl::return_stmt(ReturnStmt* s) {
  if (!fenv || !fenv->sig) {
    error(s->pos, "return outside function");
    use_exprs(s->results);
    return;
  }
  Tuple* res = fenv->sig->results;
  auto want = [&] {
    std::string w = "(";
    for (size_t i = 0; i < res->len(); i++) w += (i ? ", " : "") + tstr(res->at(i));
    return w + ")";
  };
  if (s->results.empty()) {
    // A bare return needs named results. Looking at the first is enough, as Go has either all
    // results named or none.
    if (res->len() > 0 && res->vars[0]->name.empty()) {
      error(s->pos, "not enough return values\n\thave ()\n\twant " + want());
    } else {
      for (Var* v : res->vars) {
        // If the name now leads to another object, an inner declaration hides the result: after
        // err := g() in a nested block, a bare return there would not return that err.
        Object* o = scope->lookup(v->name);
        if (o && o != v && v->name != "_")
          error(s->pos, "result parameter " + v->name + " not in scope at return\n\t" + where(o->pos) +
                            ": inner declaration of var " + v->name + " " + tstr(o->type));
      }
    }
    return;
  }
  if (res->len() == 0) {
    std::vector<Operand> ops;
    for (Expr* e : s->results) {
      Operand x;
      expr(x, e);
      if (x.invalid()) return;
      ops.push_back(x);
    }
    std::string have = "(";
    // Untyped numbers are shown as "number", other values by type, so return 1, "a" reads "have
    // (number, string)".
    for (size_t i = 0; i < ops.size(); i++)
      have += (i ? ", " : "") + (is_untyped(ops[i].type) && is_numeric(ops[i].type) ? std::string("number")
                                                                                     : tstr(default_type(ops[i].type)));
    error(s->results[0]->pos, "too many return values\n\thave " + have + ")\n\twant ()");
    return;
  }
  std::vector<Operand> ops;
  // return f() may pass on several results. They are spread into one operand each, so the count
  // and type checks below treat them like separate expressions.
  if (s->results.size() == 1 && res->len() > 1) {
    Operand x;
    multi_expr(x, s->results[0]);
    if (x.invalid()) return;
    if (auto* t = x.type->as<Tuple>()) {
      for (Var* v : t->vars) {
        Operand y;
        y.mode = ExprMode::Value;
        y.expr = s->results[0];
        y.type = v->type;
        ops.push_back(y);
      }
    } else {
      ops.push_back(x);
    }
  } else {
    for (Expr* e : s->results) {
      Operand x;
      expr(x, e);
      ops.push_back(x);
    }
  }
  if (ops.size() != res->len()) {
    // With an invalid operand the error is already out, and a count message would only add noise.
    for (auto& o : ops)
      if (o.invalid()) return;
    std::string have = "(";
    for (size_t i = 0; i < ops.size(); i++)
      have += (i ? ", " : "") +
              (is_untyped(ops[i].type) && is_numeric(ops[i].type) ? std::string("number") : tstr(default_type(ops[i].type)));
    error(s->results[0]->pos, std::string(ops.size() < res->len() ? "not enough" : "too many") +
                                  " return values\n\thave " + have + ")\n\twant " + want());
    return;
  }
  for (size_t i = 0; i < ops.size(); i++) assignment(ops[i], res->at(i), "return statement");
}

}  // namespace zerl::types
