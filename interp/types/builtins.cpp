// Calls of built-in functions, including package unsafe's.
#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

namespace {

// Checks calls of built-in functions and describes the result in the operand x: its mode, its type
// and, where the call can be folded, its constant value. Impl::builtin first spreads a multi-value
// call over the parameters, then presets x to Invalid and switches on the built-in, so a case that
// returns early after an error leaves x invalid. The cases share a few lambdas for fetching
// arguments, checking their number and checking sizes. has_call_or_recv serves len and cap, which
// are constant for an array only if nothing has to run to obtain it. Arguments with untyped values
// get their final type in the tree here as well.
const char* builtin_name(BuiltinId id) {
  switch (id) {
    case BuiltinId::Append: return "append";
    case BuiltinId::Cap: return "cap";
    case BuiltinId::Close: return "close";
    case BuiltinId::Complex: return "complex";
    case BuiltinId::Copy: return "copy";
    case BuiltinId::Delete: return "delete";
    case BuiltinId::Imag: return "imag";
    case BuiltinId::Len: return "len";
    case BuiltinId::Make: return "make";
    case BuiltinId::New: return "new";
    case BuiltinId::Panic: return "panic";
    case BuiltinId::Print: return "print";
    case BuiltinId::Println: return "println";
    case BuiltinId::Real: return "real";
    case BuiltinId::Recover: return "recover";
    case BuiltinId::Add: return "unsafe.Add";
    case BuiltinId::Alignof: return "unsafe.Alignof";
    case BuiltinId::Offsetof: return "unsafe.Offsetof";
    case BuiltinId::Sizeof: return "unsafe.Sizeof";
    case BuiltinId::Slice: return "unsafe.Slice";
  }
  return "?";
}

// Whether e contains a function call or channel receive (len/cap of such an array is not
// constant).
bool has_call_or_recv(Expr* e) {
  // Null is allowed, so that missing slice bounds can be passed in directly. The stack test ends
  // the recursion on very deeply nested expressions.
  if (!e || stack_nearly_full()) return false;
  switch (e->kind) {
    case NodeKind::CallExpr: {
      auto* c = static_cast<CallExpr*>(e);
      // A conversion such as T(x) is written like a call but runs no function, so only its operand
      // matters.
      if (c->fun->mode == ExprMode::TypeExpr) return has_call_or_recv(c->args.empty() ? nullptr : c->args[0]);
      if (c->fun->mode == ExprMode::Builtin) {
        for (Expr* a : c->args)
          if (has_call_or_recv(a)) return true;
        // A built-in folded to a constant leaves nothing to run, so len of a fixed array does not
        // count, but len of a slice does. This needs the argument's modes to be set, so the
        // expression must have been checked before.
        return c->mode != ExprMode::Constant;
      }
      return true;
    }
    case NodeKind::UnaryExpr: {
      auto* u = static_cast<UnaryExpr*>(e);
      return u->op == Tok::Arrow || has_call_or_recv(u->x);
    }
    case NodeKind::BinaryExpr:
      return has_call_or_recv(static_cast<BinaryExpr*>(e)->x) || has_call_or_recv(static_cast<BinaryExpr*>(e)->y);
    case NodeKind::ParenExpr: return has_call_or_recv(static_cast<ParenExpr*>(e)->x);
    case NodeKind::SelectorExpr: return has_call_or_recv(static_cast<SelectorExpr*>(e)->x);
    case NodeKind::IndexExpr: {
      auto* ix = static_cast<IndexExpr*>(e);
      for (Expr* i : ix->indices)
        if (has_call_or_recv(i)) return true;
      return has_call_or_recv(ix->x);
    }
    case NodeKind::SliceExpr: {
      auto* s = static_cast<SliceExpr*>(e);
      return has_call_or_recv(s->x) || has_call_or_recv(s->low) || has_call_or_recv(s->high) || has_call_or_recv(s->max);
    }
    case NodeKind::StarExpr: return has_call_or_recv(static_cast<StarExpr*>(e)->x);
    case NodeKind::TypeAssertExpr: return has_call_or_recv(static_cast<TypeAssertExpr*>(e)->x);
    case NodeKind::CompositeLit: {
      // Elements with keys arrive as KeyValueExpr, whose case looks at both halves.
      for (Expr* el : static_cast<CompositeLit*>(e)->elts)
        if (has_call_or_recv(el)) return true;
      return false;
    }
    case NodeKind::KeyValueExpr:
      return has_call_or_recv(static_cast<KeyValueExpr*>(e)->key) || has_call_or_recv(static_cast<KeyValueExpr*>(e)->value);
    // Names and literals end here. So does a function literal, since evaluating one does not run
    // its body.
    default: return false;
  }
}

}  // namespace

void Impl::builtin(Operand& x, CallExpr* e, BuiltinId id) {
  std::string name = builtin_name(id);
  size_t nargs = e->args.size();
  // f(g()) where g has several results spreads them over the arguments
  std::vector<Operand> spread;
  // make and new take a type first, and unsafe.Offsetof needs the selector itself, so their
  // arguments must not be evaluated as values up front.
  bool value_args = id != BuiltinId::Make && id != BuiltinId::New && id != BuiltinId::Offsetof;
  if (nargs == 1 && value_args && unparen(e->args[0])->kind == NodeKind::CallExpr) {
    Operand t;
    // The argument is checked just once: its operands go into spread, and arg hands them out
    // later. Calling expr on it again would repeat its errors.
    multi_expr(t, e->args[0]);
    if (!t.invalid() && t.type->kind == TypeKind::Tuple && t.type->as<Tuple>()->len() != 1) {
      for (Var* v : t.type->as<Tuple>()->vars) {
        Operand y;
        y.mode = ExprMode::Value;
        y.expr = e->args[0];
        y.type = v->type;
        spread.push_back(y);
      }
      nargs = spread.size();
      if (nargs == 0) {
        error(e->args[0]->pos, estr(e->args[0]) + " (no value) used as value");
        return;
      }
    } else {
      single_value(t);
      // An ordinary single value is stored as well, even when invalid, so that the cases see the
      // failure through arg.
      spread.push_back(t);
    }
  }
  // After a spread all values come from one call expression, so that expression stands for every
  // index in messages. For f(g()) with two results, argx(1) is still g().
  auto argx = [&](size_t i) { return spread.empty() ? e->args[i] : e->args[0]; };
  auto arg = [&](Operand& y, size_t i) {
    if (spread.empty()) expr(y, e->args[i]);
    else y = spread[i];
  };
  // Both bounds are inclusive, and nargs counts spread values, not written arguments. On failure
  // the arguments are still visited, so that their names count as used.
  auto need = [&](size_t lo, size_t hi) {
    if (nargs < lo) {
      error(e->pos, "invalid operation: not enough arguments for " + estr(e) + " (expected " + std::to_string(lo) + ", found " + std::to_string(nargs) + ")");
      use_exprs(e->args);
      return false;
    }
    if (nargs > hi) {
      error(e->pos, "invalid operation: too many arguments for " + estr(e) + " (expected " + std::to_string(hi) + ", found " + std::to_string(nargs) + ")");
      use_exprs(e->args);
      return false;
    }
    return true;
  };
  // From here on a plain return means failure; a case that succeeds has to set both mode and type.
  x.mode = ExprMode::Invalid;
  x.type = invalid_type();
  if (e->has_dots() && id != BuiltinId::Append) {
    error(e->ellipsis, "invalid operation: invalid use of ... with built-in " + name);
    use_exprs(e->args);
    return;
  }
  // Checks a size, length or offset. *cval receives the value if it is a known constant and -1
  // otherwise, so a caller that also allows negative values cannot tell the two apart. Returns
  // false once an error has been reported.
  auto int_arg = [&](Expr* a, const char* what, int64_t* cval, bool neg_ok = false) -> bool {
    Operand y;
    expr(y, a);
    if (y.invalid()) return false;
    *cval = -1;
    if (y.mode == ExprMode::Constant) {
      Constant iv = const_to_int(*y.val);
      // An untyped constant is judged by its value, a typed one by its type. So 3.0 passes as 3
      // and 2.5 is "truncated to int", while a float64 constant fails even if it is whole.
      if (is_untyped(y.type) ? iv.kind != Constant::Int : !is_integer(y.type)) {
        if (is_untyped(y.type) && is_numeric(y.type))
          error(a->pos, describe(y) + " truncated to int");
        else
          error(a->pos, "cannot convert " + describe(y) + " to type int");
        return false;
      }
      if (sgn(iv.i) < 0 && !neg_ok) {
        error(a->pos, "invalid argument: " + std::string(what) + " " + describe(y) + " must not be negative");
        return false;
      }
      if (is_untyped(y.type)) {
        // An untyped size becomes an int, and the tree must say so too.
        check_representable(y, basic(BasicKind::Int));
        if (y.invalid()) return false;
        update_expr_type(a, basic(BasicKind::Int), true);
      } else if (!iv.i.fits_slong_p()) {
        error(a->pos, describe(y) + " overflows int");
        return false;
      }
      if (iv.i.fits_slong_p()) *cval = iv.i.get_si();
      return true;
    }
    if (!is_integer(y.type)) {
      if (is_untyped(y.type)) {
        // A value that is untyped but not constant gets its chance to become an int;
        // convert_untyped marks y invalid if that fails.
        convert_untyped(y, basic(BasicKind::Int));
        return !y.invalid();
      }
      error(a->pos, "cannot convert " + describe(y) + " to type int");
      return false;
    }
    return true;
  };
  switch (id) {
    case BuiltinId::Append: {
      // The largest size_t serves as "no upper limit".
      if (!need(1, ~size_t(0))) return;
      Operand s;
      arg(s, 0);
      if (s.invalid()) {
        // The remaining arguments are visited even though the call has failed, so that variables
        // in them are not reported as unused.
        use_exprs({e->args.begin() + 1, e->args.end()});
        return;
      }
      if (is_nil_type(s.type)) {
        error(argx(0)->pos, "first argument to append must be a slice; have untyped nil");
        use_exprs({e->args.begin() + 1, e->args.end()});
        return;
      }
      auto* sl = s.type->under_as<Slice>();
      if (!sl) {
        error(argx(0)->pos, "first argument to append must be a slice; have " + describe(s));
        use_exprs({e->args.begin() + 1, e->args.end()});
        return;
      }
      // The result keeps the type of the first argument: appending to a named slice type gives
      // that named type, not its underlying slice.
      Type* S = s.type;
      if (e->has_dots()) {
        if (nargs != 2) {
          error(e->pos, nargs < 2 ? "not enough arguments for " + estr(e) : "too many arguments for " + estr(e));
          use_exprs({e->args.begin() + 1, e->args.end()});
          return;
        }
        Operand y;
        arg(y, 1);
        if (y.invalid()) return;
        auto* eb = under_basic(sl->elem);
        auto* ys = y.type->under_as<Slice>();
        // Go's special case append(b, s...) adds the bytes of a string to a byte slice. An untyped
        // string constant is fixed as string for it.
        if (eb && eb->bkind == BasicKind::Uint8 && is_string(y.type)) {
          if (is_untyped(y.type)) update_expr_type(argx(1), basic(BasicKind::String), true);
        } else if (ys && identical(ys->elem, sl->elem)) {
        } else {
          assignment(y, S, "argument to append");
          if (y.invalid()) return;
        }
      } else {
        // Each element is checked by itself, and a bad one does not stop the loop. The result
        // still gets the type S, so code that uses it can be checked further.
        for (size_t i = 1; i < nargs; i++) {
          Operand y;
          arg(y, i);
          assignment(y, sl->elem, "argument to append");
        }
      }
      x.mode = ExprMode::Value;
      x.type = S;
      return;
    }
    case BuiltinId::Cap:
    case BuiltinId::Len: {
      if (!need(1, 1)) return;
      Operand y;
      arg(y, 0);
      if (y.invalid()) return;
      Type* t = y.type->underlying();
      // len and cap look through a pointer to an array, but not through a pointer to a slice or
      // map.
      if (auto* p = t->as<Pointer>())
        if (p->elem->underlying()->kind == TypeKind::Array) t = p->elem->underlying();
      bool ok = false, is_const = false;
      Constant v;
      switch (t->kind) {
        case TypeKind::Basic:
          // Strings have a length but no capacity, so for cap ok stays false and the error below
          // is reported.
          if (is_string(t) && id == BuiltinId::Len) {
            ok = true;
            if (y.mode == ExprMode::Constant) {
              is_const = true;
              // The length counts bytes, not characters: "é" in UTF-8 gives 2.
              v = Constant::make_int(mpz_class(static_cast<unsigned long>(y.val->s.size())));
            }
            if (is_untyped(y.type)) update_expr_type(argx(0), basic(BasicKind::String), true);
          }
          break;
        case TypeKind::Array:
          ok = true;
          // For var a [3]int, len(a) is the constant 3. If the array comes from a call or a
          // channel receive, that has to run, so the result is an ordinary int value.
          if (!has_call_or_recv(argx(0))) {
            is_const = true;
            v = Constant::make_int(mpz_class(static_cast<long>(t->as<Array>()->len)));
          }
          break;
        case TypeKind::Slice:
        case TypeKind::Chan: ok = true; break;
        case TypeKind::Map: ok = id == BuiltinId::Len; break;
        default: break;
      }
      if (!ok) {
        error(argx(0)->pos, "invalid argument: " + describe(y) + " for " + name);
        return;
      }
      // The result is a typed int even when constant, so it does not adapt to other types as an
      // untyped number would.
      x.type = basic(BasicKind::Int);
      if (is_const) {
        x.mode = ExprMode::Constant;
        x.val = cnst(v);
      } else {
        x.mode = ExprMode::Value;
      }
      return;
    }
    case BuiltinId::Close: {
      if (!need(1, 1)) return;
      Operand y;
      arg(y, 0);
      if (y.invalid()) return;
      auto* c = y.type->under_as<Chan>();
      if (!c) {
        error(argx(0)->pos, "invalid operation: cannot close non-channel " + describe(y));
        return;
      }
      // Only the receive-only direction is refused; two-way and send-only channels may be closed.
      if (c->dir == ChanDir::Recv) {
        error(argx(0)->pos, "invalid operation: cannot close receive-only channel " + describe(y));
        return;
      }
      // NoValue with an empty tuple marks a call that can stand as a statement but yields nothing
      // to use. delete, panic, print and println end the same way.
      x.mode = ExprMode::NoValue;
      x.type = ctx.tuple({});
      return;
    }
    case BuiltinId::Complex: {
      if (!need(2, 2)) return;
      Operand a, b;
      arg(a, 0);
      arg(b, 1);
      if (a.invalid() || b.invalid()) return;
      // untyped operands convert to the other's type, or stay untyped float
      auto to_float = [&](Operand& o) {
        // Untyped constants are first brought to untyped float, so that complex(1, 2.5) sees two
        // operands of one type. A constant that cannot become a float stays as it is and fails the
        // checks below. The false leaves the type in the tree open for a later conversion.
        if (is_untyped(o.type) && o.mode == ExprMode::Constant) {
          Constant f = const_to_float(*o.val);
          if (f.kind == Constant::Float) {
            o.val = cnst(f);
            o.type = basic(BasicKind::UntypedFloat);
            update_expr_type(o.expr, o.type, false);
          }
        }
      };
      to_float(a);
      to_float(b);
      // If just one side is typed, the other follows it: in complex(1, f) with f a float32, the 1
      // becomes a float32. Two typed sides are never converted.
      if (is_untyped(a.type) && !is_untyped(b.type)) convert_untyped(a, b.type);
      else if (!is_untyped(a.type) && is_untyped(b.type)) convert_untyped(b, a.type);
      if (a.invalid() || b.invalid()) return;
      if (!identical(a.type, b.type)) {
        error(e->pos, "invalid operation: " + estr(e) + " (mismatched types " + tstr(a.type) + " and " + tstr(b.type) + ")");
        return;
      }
      auto* fb = under_basic(a.type);
      BasicKind rk;
      if (!fb || !fb->is_float()) {
        error(argx(0)->pos, "invalid argument: arguments have type " + tstr(a.type) + ", expected floating-point");
        return;
      }
      // The result has parts of the argument's type: float32 gives complex64, float64 gives
      // complex128, and untyped float gives an untyped complex.
      rk = fb->bkind == BasicKind::Float32 ? BasicKind::Complex64
           : fb->bkind == BasicKind::Float64 ? BasicKind::Complex128
                                             : BasicKind::UntypedComplex;
      x.type = basic(rk);
      // Both parts must be constant for the call to be folded; with one variable part the result
      // is computed at run time.
      if (a.mode == ExprMode::Constant && b.mode == ExprMode::Constant) {
        Constant ra = const_to_float(*a.val), rb = const_to_float(*b.val);
        x.mode = ExprMode::Constant;
        x.val = cnst(Constant::make_complex(ra.re, rb.re));
      } else {
        x.mode = ExprMode::Value;
      }
      return;
    }
    case BuiltinId::Copy: {
      if (!need(2, 2)) return;
      Operand d, s;
      arg(d, 0);
      arg(s, 1);
      if (d.invalid() || s.invalid()) return;
      auto* ds = d.type->under_as<Slice>();
      if (!ds) {
        error(argx(0)->pos, "invalid argument: copy expects slice arguments; found " + describe(d) + " and " + describe(s));
        return;
      }
      // se is the element type of the source and stays null when the source is neither a slice nor
      // a string.
      Type* se = nullptr;
      if (auto* ss = s.type->under_as<Slice>()) se = ss->elem;
      else if (is_string(s.type)) {
        // A string source acts as a slice of bytes, so copy(b, "hi") works with a []byte
        // destination.
        se = basic(BasicKind::Uint8);
        if (is_untyped(s.type)) update_expr_type(argx(1), basic(BasicKind::String), true);
      }
      if (!se) {
        error(argx(0)->pos, "invalid argument: copy expects slice arguments; found " + describe(d) + " and " + describe(s));
        return;
      }
      // Identical element types are required; being assignable is not enough, as copy does not
      // convert elements.
      if (!identical(ds->elem, se)) {
        error(e->pos, "invalid argument: arguments to copy " + describe(d) + " and " + describe(s) + " have different element types " + tstr(ds->elem) + " and " + tstr(se));
        return;
      }
      x.mode = ExprMode::Value;
      x.type = basic(BasicKind::Int);
      return;
    }
    case BuiltinId::Delete: {
      if (!need(2, 2)) return;
      Operand m, k;
      arg(m, 0);
      arg(k, 1);
      if (m.invalid() || k.invalid()) return;
      auto* mt = m.type->under_as<Map>();
      if (!mt) {
        error(argx(0)->pos, "invalid argument: " + describe(m) + " is not a map");
        return;
      }
      // The key only has to be assignable to the map's key type, so an untyped 1 fits a map keyed
      // by float64.
      assignment(k, mt->key, "argument to delete");
      if (k.invalid()) return;
      x.mode = ExprMode::NoValue;
      x.type = ctx.tuple({});
      return;
    }
    case BuiltinId::Imag:
    case BuiltinId::Real: {
      if (!need(1, 1)) return;
      Operand y;
      arg(y, 0);
      if (y.invalid()) return;
      // Handled before the complex test, because an untyped number need not have a complex type:
      // real(2) is 2 and imag(2) is 0, both untyped floats.
      if (y.mode == ExprMode::Constant && is_untyped(y.type) && is_numeric(y.type)) {
        Constant c = const_to_complex(*y.val);
        x.mode = ExprMode::Constant;
        x.type = basic(BasicKind::UntypedFloat);
        x.val = cnst(Constant::make_float(id == BuiltinId::Real ? c.re : c.im));
        return;
      }
      auto* b = under_basic(y.type);
      if (!b || !b->is_complex()) {
        error(argx(0)->pos, "invalid argument: argument has type " + tstr(y.type) + ", expected complex type");
        return;
      }
      // complex64 splits into float32 parts; complex128, and an untyped operand that was not
      // folded above, give float64.
      x.type = basic(b->bkind == BasicKind::Complex64 ? BasicKind::Float32 : BasicKind::Float64);
      if (y.mode == ExprMode::Constant) {
        Constant c = const_to_complex(*y.val);
        x.mode = ExprMode::Constant;
        x.val = cnst(Constant::make_float(id == BuiltinId::Real ? c.re : c.im));
      } else {
        x.mode = ExprMode::Value;
      }
      return;
    }
    case BuiltinId::Make: {
      // need is not used here because the allowed number of arguments depends on the type, which
      // has to be resolved first.
      if (nargs == 0) {
        error(e->rparen.valid() ? e->rparen : e->pos, "not enough arguments for " + estr(e) + " (expected 1, found 0)");
        return;
      }
      Type* t = typ(argx(0));
      if (is_invalid(t)) {
        use_exprs({e->args.begin() + 1, e->args.end()});
        return;
      }
      // min counts the type argument as well. A slice must have a length, so it takes 2 or 3
      // arguments; maps and channels take 1 or 2.
      size_t min = 1;
      switch (t->underlying()->kind) {
        case TypeKind::Slice: min = 2; break;
        case TypeKind::Map:
        case TypeKind::Chan: min = 1; break;
        default:
          error(argx(0)->pos, "invalid argument: cannot make " + estr(argx(0)) + "; type must be slice, map, or channel");
          use_exprs({e->args.begin() + 1, e->args.end()});
          return;
      }
      if (nargs < min || nargs > min + 1) {
        error(e->pos, "invalid operation: " + estr(e) + " expects " + std::to_string(min) + " or " + std::to_string(min + 1) + " arguments; found " + std::to_string(nargs));
        use_exprs({e->args.begin() + 1, e->args.end()});
        return;
      }
      // -1 stands for a size not known at compile time, and the comparison below skips such sizes.
      int64_t sizes[2] = {-1, -1};
      bool ok = true;
      // A bad size does not end the loop, so errors in both length and capacity are reported in
      // one pass.
      for (size_t i = 1; i < nargs; i++)
        if (!int_arg(argx(i), i == 1 ? "index" : "index", &sizes[i - 1])) ok = false;
      // make([]int, 5, 3) is caught here, since both sizes are known and 5 is above 3. With a
      // variable as either size the comparison is left out.
      if (ok && nargs == 3 && sizes[0] >= 0 && sizes[1] >= 0 && sizes[0] > sizes[1]) {
        error(argx(1)->pos, "invalid argument: length and capacity swapped");
      }
      // The result has type t even after a bad size, so that uses of it cause no follow-on errors.
      x.mode = ExprMode::Value;
      x.type = t;
      return;
    }
    case BuiltinId::New: {
      if (!need(1, 1)) return;
      Type* t = typ(argx(0));
      if (is_invalid(t)) return;
      x.mode = ExprMode::Value;
      x.type = ctx.pointer(t);
      return;
    }
    case BuiltinId::Panic: {
      if (!need(1, 1)) return;
      Operand y;
      arg(y, 0);
      // Converting to any gives an untyped argument its default type, so panic(1) carries an int.
      assignment(y, universe_any(), "argument to panic");
      x.mode = ExprMode::NoValue;
      x.type = ctx.tuple({});
      return;
    }
    case BuiltinId::Print:
    case BuiltinId::Println: {
      for (size_t i = 0; i < nargs; i++) {
        Operand y;
        arg(y, i);
        // There is no target type, so untyped constants take their default types and a bare nil is
        // an error.
        assignment(y, nullptr, "argument to built-in " + name);
      }
      x.mode = ExprMode::NoValue;
      x.type = ctx.tuple({});
      return;
    }
    case BuiltinId::Recover: {
      if (!need(0, 0)) return;
      x.mode = ExprMode::Value;
      x.type = universe_any();
      return;
    }
    case BuiltinId::Add: {
      if (!need(2, 2)) return;
      Operand p;
      arg(p, 0);
      assignment(p, basic(BasicKind::UnsafePointer), "argument to unsafe.Add");
      int64_t dummy;
      // int_arg comes first in the condition, so the offset is checked even when the pointer is
      // already invalid. The last argument allows negative offsets, as unsafe.Add may move
      // backwards.
      if (!int_arg(argx(1), "length", &dummy, true) || p.invalid()) return;
      x.mode = ExprMode::Value;
      x.type = basic(BasicKind::UnsafePointer);
      return;
    }
    case BuiltinId::Alignof:
    case BuiltinId::Sizeof: {
      if (!need(1, 1)) return;
      Operand y;
      arg(y, 0);
      // An untyped constant gets its default type first, so unsafe.Sizeof(1) is the size of an
      // int.
      assignment(y, nullptr, "argument to " + name);
      if (y.invalid()) return;
      // The result is constant even if the argument is not, since only the type of y matters.
      x.mode = ExprMode::Constant;
      x.type = basic(BasicKind::Uintptr);
      int64_t v = id == BuiltinId::Sizeof ? y.type->size() : y.type->align();
      x.val = cnst(Constant::make_int(mpz_class(static_cast<long>(v))));
      return;
    }
    case BuiltinId::Offsetof: {
      if (!need(1, 1)) return;
      Expr* a = unparen(argx(0));
      auto* sel = a->as<SelectorExpr>();
      if (!sel) {
        error(a->pos, "invalid argument: " + estr(a) + " is not a selector expression");
        use_expr(a);
        return;
      }
      Operand y;
      expr(y, a);
      if (y.invalid()) return;
      // A method, or a name qualified by its package, has no field selection and therefore no
      // offset.
      if (!sel->selection || sel->selection->kind != Selection::FieldVal) {
        error(a->pos, "invalid argument: " + estr(a) + " is a method value");
        return;
      }
      // offset of the field within the struct that holds it (through embedded fields: the
      // sum of offsets along the path, which must not pass through a pointer)
      Type* t = sel->x->type;
      // One pointer at the base is allowed: p.f is measured inside the struct that p points to.
      if (auto* p = t->under_as<Pointer>()) t = p->elem;
      int64_t off = 0;
      // The path lists field indexes from the outer struct inwards. For an embedded struct at
      // offset 8 whose field f lies at offset 4, the loop adds 8 and then 4, giving 12.
      auto& path = sel->selection->index;
      for (size_t k = 0; k < path.size(); k++) {
        int idx = path[k];
        auto* st = t->under_as<Struct>();
        if (!st) {
          error(a->pos, "invalid argument: field " + sel->sel->name + " is embedded via a pointer in " + estr(sel->x));
          return;
        }
        off += st->offsets()[idx];
        t = st->fields[idx]->type;
        // Only the steps before the last may not be pointers, because they would have to be
        // followed into other memory. The selected field itself may have a pointer type.
        if (k + 1 < path.size() && t->kind == TypeKind::Pointer) {
          error(a->pos, "invalid argument: field " + sel->sel->name + " is embedded via a pointer in " + estr(sel->x));
          return;
        }
      }
      x.mode = ExprMode::Constant;
      x.type = basic(BasicKind::Uintptr);
      x.val = cnst(Constant::make_int(mpz_class(static_cast<long>(off))));
      return;
    }
    case BuiltinId::Slice: {
      if (!need(2, 2)) return;
      Operand p;
      arg(p, 0);
      if (p.invalid()) return;
      auto* pt = p.type->under_as<Pointer>();
      if (!pt) {
        error(argx(0)->pos, "invalid argument: " + describe(p) + " is not a pointer");
        return;
      }
      int64_t dummy;
      // Here neg_ok stays false, so a negative constant length is refused, unlike the offset of
      // unsafe.Add.
      if (!int_arg(argx(1), "length", &dummy)) return;
      x.mode = ExprMode::Value;
      // The slice is built from the pointer's element type, so a *T argument gives []T even if the
      // pointer type itself has a name.
      x.type = ctx.slice(pt->elem);
      return;
    }
  }
}

}  // namespace zerl::types
