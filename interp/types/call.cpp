// Calls, arguments and selectors (fields, methods, qualified identifiers, method expressions).
#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

// A sole argument is checked with multi_expr because it may be a call with several results, as in
// f(g()): each result then becomes its own operand and *tuple is set. With two or more arguments
// each one goes through expr and yields one operand.
void Impl::args_list(std::vector<Operand>& out, const std::vector<Expr*>& args, bool* tuple) {
  *tuple = false;
  if (args.size() == 1) {
    Operand x;
    multi_expr(x, args[0]);
    if (!x.invalid() && x.type->kind == TypeKind::Tuple) {
      *tuple = true;
      for (Var* v : x.type->as<Tuple>()->vars) {
        Operand y;
        y.mode = ExprMode::Value;
        // All operands of an unpacked tuple share the one argument expression, so an error about
        // any of them is placed at that inner call.
        y.expr = args[0];
        y.type = v->type;
        out.push_back(y);
      }
      return;
    }
    // An operand that failed is still pushed. arguments() looks for it and gives up quietly.
    out.push_back(x);
    return;
  }
  for (Expr* a : args) {
    Operand x;
    expr(x, a);
    out.push_back(x);
  }
}

namespace {
std::string types_of(Impl& c, const std::vector<Operand>& args) {
  std::string s = "(";
  for (size_t i = 0; i < args.size(); i++) {
    if (i) s += ", ";
    // An untyped numeric argument prints as "number", because its default type would suggest a
    // choice the caller never wrote. For f(1, nil) the list reads "(number, nil)".
    if (is_untyped(args[i].type) && is_numeric(args[i].type)) s += "number";
    else if (is_nil_type(args[i].type)) s += "nil";
    else s += c.tstr(default_type(args[i].type));
  }
  return s + ")";
}
std::string params_of(Impl& c, Signature* sig) {
  std::string s = "(";
  for (size_t i = 0; i < sig->params->len(); i++) {
    if (i) s += ", ";
    // The last parameter of a variadic signature is stored as a slice, so its element type is
    // printed after "..." to match the way it was declared.
    if (sig->variadic && i + 1 == sig->params->len()) s += "..." + c.tstr(sig->params->at(i)->as<Slice>()->elem);
    else s += c.tstr(sig->params->at(i));
  }
  return s + ")";
}
}  // namespace

// Checks the operands from args_list against the parameters: first the use of "...", then the
// count, then each assignment. It returns nothing, and call() goes on to set the result type even
// when errors were reported here.
void Impl::arguments(CallExpr* e, Signature* sig, std::vector<Operand>& args, bool tuple, const std::string& fname) {
  // One invalid operand ends the whole check, so no count or type error is piled on top of it.
  for (auto& a : args)
    if (a.invalid()) return;
  size_t npars = sig->params->len(), nargs = args.size();
  bool dots = e->has_dots();
  if (dots) {
    if (!sig->variadic) {
      error(e->ellipsis, "cannot use ... in call to non-variadic " + fname);
      return;
    }
    if (tuple) {
      error(e->ellipsis, "cannot use ... with multi-valued expression");
      return;
    }
  }
  // For two parameters of which the last is variadic, one argument is enough (1 >= 2 - 1), but
  // with "..." exactly two are needed. The subtraction is unsigned and relies on a variadic
  // signature having at least one parameter.
  bool ok = dots || !sig->variadic ? nargs == npars : nargs >= npars - 1;
  if (!ok) {
    // Too few arguments are reported at the last one given, or at the call if there is none. Too
    // many are reported at the first surplus one: with one parameter and three arguments that is
    // args[1].
    Pos at = nargs < npars ? (nargs ? args[nargs - 1].expr->pos : e->pos)
                           : args[npars].expr->pos;
    std::string msg = nargs < npars ? "not enough arguments in call to " : "too many arguments in call to ";
    error(at, msg + fname + "\n\thave " + types_of(*this, args) + "\n\twant " + params_of(*this, sig));
    return;
  }
  std::string ctxs = "argument to " + fname;
  for (size_t i = 0; i < nargs; i++) {
    Type* t;
    // Without "..." each argument from the variadic position on is checked against the element
    // type. With "..." the slice itself is passed, so the slice type applies.
    if (sig->variadic && !dots && i >= npars - 1) t = sig->params->at(npars - 1)->as<Slice>()->elem;
    else t = sig->params->at(i);
    assignment(args[i], t, ctxs);
  }
}

// Checks the callee first, since its mode decides what the parentheses mean: a conversion, a
// builtin or a real call. On return x describes the result.
void Impl::call(Operand& x, CallExpr* e) {
  generic_ok_next = true;
  expr_or_type(x, e->fun);
  if (x.mode == ExprMode::Value && is_generic_func(x.type)) {
    generic_call(x, e);
    return;
  }
  switch (x.mode) {
    case ExprMode::Invalid:
      use_exprs(e->args);
      x.expr = e;
      return;
    case ExprMode::TypeExpr: {
      Type* t = x.type;
      // Set up front so that the early error returns below leave x invalid. expr_with_hint then
      // fills x anew from the argument, which is why the target type is kept in t.
      x.mode = ExprMode::Invalid;
      if (e->args.size() != 1) {
        if (e->args.empty())
          error(e->rparen.valid() ? e->rparen : e->pos, "missing argument in conversion to " + tstr(t));
        else
          error(e->args[1]->pos, "too many arguments in conversion to " + tstr(t));
        use_exprs(e->args);
        return;
      }
      if (e->has_dots()) {
        error(e->args[0]->pos, "invalid use of ... in conversion to " + tstr(t));
        use_exprs(e->args);
        return;
      }
      expr_with_hint(x, e->args[0], t);
      if (x.invalid()) return;
      // Such an interface can only serve as a constraint, so no value can be converted to it.
      if (t->under_as<Interface>() && t->under_as<Interface>()->has_type_terms) {
        error(e->pos, "cannot use interface " + tstr(t) + " in conversion (contains specific type constraints or is comparable)");
        x.mode = ExprMode::Invalid;
        return;
      }
      conversion(x, t, e);
      x.expr = e;
      return;
    }
    case ExprMode::Builtin:
      // The arguments have not been checked at this point. The builtin gets the whole call and has
      // to deal with them itself.
      builtin(x, e, x.builtin);
      x.expr = e;
      return;
    default:
      break;
  }
  // Looks at the underlying type, so a value of a named function type can be called too.
  auto* sig = x.type->under_as<Signature>();
  if (!sig) {
    error(e->pos, "invalid operation: cannot call non-function " + describe(x));
    use_exprs(e->args);
    x.mode = ExprMode::Invalid;
    return;
  }
  std::vector<Operand> args;
  bool tuple;
  args_list(args, e->args, &tuple);
  arguments(e, sig, args, tuple, estr(e->fun));
  x.expr = e;
  size_t nr = sig->results->len();
  if (nr == 0) {
    x.mode = ExprMode::NoValue;
    x.type = ctx.tuple({});
  } else if (nr == 1) {
    x.mode = ExprMode::Value;
    x.type = sig->results->at(0);
  } else {
    x.mode = ExprMode::Value;
    // Several results stay together as the signature's tuple, which is the form args_list unpacks
    // when this call is the sole argument of another.
    x.type = sig->results;
  }
}

// Tries a package name first, then a method expression on a type, and last a field or method of a
// value. The object found is stored in e->sel->obj, and for the last two forms e->selection holds
// the path to it.
void Impl::selector(Operand& x, SelectorExpr* e) {
  const std::string& sel = e->sel->name;
  if (auto* id = unparen(e->x)->as<Ident>()) {
    // The lookup starts at the current scope, so a local variable with the same name as an import
    // hides the package and falls through to the ordinary case.
    Object* o = scope->lookup(id->name);
    if (auto* pn = o ? o->as<PkgName>() : nullptr) {
      id->obj = pn;
      pn->used = true;
      id->mode = ExprMode::Invalid;
      Package* p = pn->imported;
      // Looks in the package's own scope without its parents, so predeclared names cannot be
      // reached through a package name.
      Object* m = p->scope->lookup_local(sel);
      x.expr = e;
      if (!m || (!m->exported() && !p->is_host)) {
        if (m && !m->exported()) error(e->sel->pos, "name " + sel + " not exported by package " + p->name);
        else error(e->sel->pos, "undefined: " + pn->name + "." + sel);
        x.mode = ExprMode::Invalid;
        return;
      }
      e->sel->obj = m;
      switch (m->kind) {
        case ObjKind::Const:
          x.mode = ExprMode::Constant;
          x.type = m->type;
          x.val = static_cast<Const*>(m)->value;
          break;
        case ObjKind::TypeName:
          x.mode = ExprMode::TypeExpr;
          x.type = m->type;
          break;
        case ObjKind::Var:
          x.mode = ExprMode::Variable;
          x.type = m->type;
          break;
        case ObjKind::Func:
          x.mode = ExprMode::Value;
          x.type = m->type;
          break;
        case ObjKind::Builtin:
          x.mode = ExprMode::Builtin;
          x.builtin = static_cast<Builtin*>(m)->id;
          // A placeholder type rather than null: the null check after the switch would otherwise
          // turn the builtin invalid.
          x.type = invalid_type();
          break;
        default:
          x.mode = ExprMode::Invalid;
      }
      if (!x.type) x.mode = ExprMode::Invalid;
      e->sel->mode = x.mode;
      e->sel->type = x.type;
      return;
    }
  }
  expr_or_type(x, e->x);
  if (x.invalid()) {
    x.expr = e;
    return;
  }
  if (x.mode == ExprMode::TypeExpr) {
    // method expression T.m
    Type* t = x.type;
    // The operand is a type, so it is passed as not addressable. The result may also be a field,
    // which the cast to Func turns into null and the "has no method" error.
    LookupResult r = lookup(t, false, sel, pkg);
    auto* m = r.obj ? r.obj->as<Func>() : nullptr;
    if (!m) {
      if (r.needs_ptr) {
        error(e->sel->pos, "invalid method expression " + estr(e) + " (needs pointer receiver (*" + tstr(t) + ")." + sel + ")");
      } else {
        error(e->sel->pos, estr(e) + " undefined (type " + tstr(t) + " has no method " + sel + ")");
      }
      x.mode = ExprMode::Invalid;
      x.expr = e;
      return;
    }
    // The method may not have been declared yet when it is used ahead of its turn, so its
    // signature is resolved on demand.
    if (!m->type) obj_decl(m);
    if (decl && decls.count(m)) decl->add_dep(m);
    auto* msig = m->sig();
    if (!msig || is_invalid(m->type)) {
      x.mode = ExprMode::Invalid;
      return;
    }
    e->sel->obj = m;
    auto* s = ctx.make_selection();
    s->kind = Selection::MethodExpr;
    s->recv = t;
    s->obj = m;
    s->index = r.index;
    s->indirect = r.indirect;
    e->selection = s;
    // Builds a new signature with the receiver as first parameter: for a method func(int) string
    // on T, T.m has type func(T, int) string. The method's own signature is left untouched.
    auto* fsig = ctx.make_type<Signature>();
    auto* rv = ctx.make_obj<Var>("");
    rv->type = t;
    rv->is_param = true;
    std::vector<Var*> ps{rv};
    for (Var* p : msig->params->vars) ps.push_back(p);
    fsig->params = ctx.tuple(ps);
    fsig->results = msig->results;
    fsig->variadic = msig->variadic;
    x.mode = ExprMode::Value;
    x.type = fsig;
    x.expr = e;
    return;
  }
  Type* t = x.type;
  if (is_invalid(t->underlying())) {
    x.mode = ExprMode::Invalid;
    x.expr = e;
    return;
  }
  if (is_nil_type(t)) {
    error(e->pos, "invalid operation: " + estr(e) + " (nil has no field or method " + sel + ")");
    x.mode = ExprMode::Invalid;
    return;
  }
  LookupResult r = lookup(t, x.mode == ExprMode::Variable, sel, pkg);
  if (!r.obj) {
    x.expr = e;
    if (r.ambiguous) {
      error(e->sel->pos, "ambiguous selector " + estr(e));
    } else if (r.needs_ptr) {
      error(e->sel->pos, "cannot call pointer method " + sel + " on " + tstr(t));
    } else {
      std::string why;
      if (auto* p = t->underlying()->as<Pointer>(); p && p->elem->underlying()->kind == TypeKind::Interface) {
        why = "type " + tstr(t) + " is pointer to interface, not interface";
      } else {
        why = "type " + tstr(t) + " has no field or method " + sel;
        // a hint for a differently capitalized name
        std::string alt = sel;
        // Flips the case of an ASCII first letter by 32, so "name" is tried as "Name". Any other
        // first character leaves alt equal to sel, which suppresses the hint.
        if (!alt.empty()) alt[0] = (alt[0] >= 'a' && alt[0] <= 'z') ? char(alt[0] - 32) : (alt[0] >= 'A' && alt[0] <= 'Z') ? char(alt[0] + 32) : alt[0];
        LookupResult r2 = lookup(t, true, alt, pkg);
        if (alt != sel && r2.obj) why += ", but does have " + alt;
      }
      error(e->sel->pos, estr(e) + " undefined (" + why + ")");
    }
    x.mode = ExprMode::Invalid;
    return;
  }
  e->sel->obj = r.obj;
  auto* s = ctx.make_selection();
  s->recv = t;
  s->obj = r.obj;
  s->index = r.index;
  s->indirect = r.indirect;
  e->selection = s;
  if (auto* f = r.obj->as<Var>()) {
    s->kind = Selection::FieldVal;
    // A field can be assigned if its operand can, or if the path to it went through a pointer. So
    // a field of a struct returned by a call is just a value, but through a returned pointer it is
    // a variable.
    x.mode = (x.mode == ExprMode::Variable || r.indirect) ? ExprMode::Variable : ExprMode::Value;
    x.type = f->type;
    x.expr = e;
    return;
  }
  auto* m = static_cast<Func*>(r.obj);
  if (!m->type) obj_decl(m);
  if (decl && decls.count(m)) decl->add_dep(m);
  s->kind = Selection::MethodVal;
  if (!m->type || is_invalid(m->type)) {
    x.mode = ExprMode::Invalid;
    return;
  }
  // Calling a pointer method on a non-pointer operand implicitly takes its address, so the operand
  // is marked as if & had been written.
  if (m->ptr_recv && !r.indirect) mark_addr_taken(e->x);
  auto* msig = m->sig();
  // The method value's type leaves out the receiver, which is already bound. The selection
  // recorded above keeps the link to it.
  auto* vsig = ctx.make_type<Signature>();
  vsig->params = msig->params;
  vsig->results = msig->results;
  vsig->variadic = msig->variadic;
  x.mode = ExprMode::Value;
  x.type = vsig;
  x.expr = e;
}

}  // namespace zerl::types
