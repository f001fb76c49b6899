// Expressions: operands, literals, unary and binary operations, untyped constant conversion.
#include <algorithm>

#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

namespace {
// Names the operation for the "constant ... overflow" messages in Impl::overflow. Operators
// without a case of their own, including the Tok::Illegal passed when the operand is not a binary
// expression, read as "operation".
const char* op_name(Tok op) {
  switch (op) {
    case Tok::Add: return "addition";
    case Tok::Sub: return "subtraction";
    case Tok::Mul: return "multiplication";
    case Tok::Shl: return "shift";
    default: return "operation";
  }
}
}  // namespace

// Builds the operand text used in error messages, as source text followed by a description in
// parentheses. The constant's value is added only when it differs from the source: the literal 5
// gives "5 (untyped int constant)", while a constant c equal to 5 gives "c (untyped int constant
// 5)". Without an expression the bare description is returned.
std::string Impl::describe(const Operand& x) {
  std::string es = x.expr ? estr(x.expr) : "";
  std::string what;
  switch (x.mode) {
    case ExprMode::Invalid: return es + " (invalid operand)";
    case ExprMode::NoValue: return es + " (no value)";
    case ExprMode::Builtin: return es + " (built-in)";
    case ExprMode::TypeExpr: return es + " (type)";
    case ExprMode::Constant: {
      std::string v = x.val ? x.val->str() : "";
      if (is_untyped(x.type)) {
        what = tstr(x.type) + " constant";
        if (v != es) what += " " + v;
      } else {
        what = "constant";
        if (v != es) what += " " + v;
        what += " of type " + tstr(x.type);
      }
      break;
    }
    case ExprMode::Variable: what = "variable of type " + tstr(x.type); break;
    case ExprMode::MapIndex: what = "map index expression of type " + tstr(x.type); break;
    case ExprMode::CommaOk: what = "comma, ok expression of type " + tstr(x.type); break;
    case ExprMode::Value:
      if (is_nil_type(x.type)) return es == "nil" ? "nil" : es + " (untyped nil)";
      what = x.type && is_untyped(x.type) ? tstr(x.type) + " value" : "value of type " + tstr(x.type);
      break;
  }
  if (es.empty()) return what;
  return es + " (" + what + ")";
}

// Copies the operand's outcome onto its syntax node. A node that is still untyped also goes on the
// untyped list, because its type may change later through update_expr_type. Entries are not
// removed when that happens, so a listed node can already be typed when the list is read.
void Impl::record(Operand& x) {
  Expr* e = x.expr;
  if (!e) return;
  e->mode = x.mode;
  e->type = x.type;
  // The value is cleared for non-constants, since update_expr_type reads a non-null cval as "this
  // whole subtree is constant".
  e->cval = x.mode == ExprMode::Constant ? x.val : nullptr;
  if (x.type && is_untyped(x.type)) untyped.push_back(e);
}

// Common entry for checking one expression: resets x, dispatches through expr_internal, rejects
// uninstantiated generics and records the result on the node. Tuples, types, built-ins and missing
// values can all come back from here; the wrappers below decide which of them their callers
// accept.
void Impl::raw_expr(Operand& x, Expr* e, Type* hint, bool) {
  x = Operand();
  bool generic_ok = generic_ok_next;
  // The permission is good for one call. It is taken and cleared before descending, so that
  // operands nested inside e do not inherit it.
  generic_ok_next = false;
  if (generic_ok && e->kind == NodeKind::IndexExpr) partial_ok_for = e;
  // Stops the recursion on deeply nested source. This path returns before record, so the node
  // keeps whatever mode and type it had.
  if (nested_too_deep(e->pos)) {
    x.expr = e;
    x.type = invalid_type();
    return;
  }
  expr_internal(x, e, hint);
  x.expr = e;
  if (!generic_ok && x.mode == ExprMode::Value && is_generic_func(x.type)) {
    error(e->pos, "cannot use generic function " + estr(e) + " without instantiation");
    x.mode = ExprMode::Invalid;
  } else if (!generic_ok && x.mode == ExprMode::TypeExpr && is_generic_type(x.type)) {
    error(e->pos, "cannot use generic type " + estr(e) + generic_of(x.type->as<Named>()->obj).params_str + " without instantiation");
    x.mode = ExprMode::Invalid;
  }
  // From here on x.type is never null, which lets callers inspect or print the type even after a
  // failure.
  if (x.mode == ExprMode::Invalid) x.type = invalid_type();
  if (!x.type) x.type = invalid_type();
  record(x);
}

// Rejects a call result whose tuple length is not 1, such as f() returning (int, error) where one
// value is needed. Operands that are not tuples pass through unchanged.
void Impl::single_value(Operand& x) {
  if (x.mode == ExprMode::Value && x.type && x.type->kind == TypeKind::Tuple) {
    auto* t = x.type->as<Tuple>();
    if (t->len() != 1) {
      error(start_pos(x.expr), "multiple-value " + estr(x.expr) + " (value of type " + tstr(x.type) + ") in single-value context");
      x.mode = ExprMode::Invalid;
    }
  }
}

void Impl::expr(Operand& x, Expr* e) { expr_with_hint(x, e, nullptr); }

// Checks e where exactly one value is required. raw_expr has already recorded the node by now, so
// turning x Invalid here stops the caller but leaves the mode stored on e as it was.
void Impl::expr_with_hint(Operand& x, Expr* e, Type* hint) {
  raw_expr(x, e, hint, false);
  switch (x.mode) {
    case ExprMode::NoValue:
      error(e->pos, estr(e) + " (no value) used as value");
      x.mode = ExprMode::Invalid;
      break;
    case ExprMode::Builtin:
      error(e->pos, estr(e) + " (built-in) must be called");
      x.mode = ExprMode::Invalid;
      break;
    case ExprMode::TypeExpr:
      error(e->pos, estr(e) + " (type) is not an expression");
      x.mode = ExprMode::Invalid;
      break;
    default:
      break;
  }
  single_value(x);
}

// Same filter as expr_with_hint but without single_value, so a call returning several results
// keeps its tuple type for the caller to unpack.
void Impl::multi_expr(Operand& x, Expr* e) {
  raw_expr(x, e, nullptr, false);
  switch (x.mode) {
    case ExprMode::NoValue:
      error(e->pos, estr(e) + " (no value) used as value");
      x.mode = ExprMode::Invalid;
      break;
    case ExprMode::Builtin:
      error(e->pos, estr(e) + " (built-in) must be called");
      x.mode = ExprMode::Invalid;
      break;
    case ExprMode::TypeExpr:
      error(e->pos, estr(e) + " (type) is not an expression");
      x.mode = ExprMode::Invalid;
      break;
    default:
      break;
  }
}

// For places where the syntax alone cannot tell a value from a type, such as the operand of a
// star. Type expressions pass through, so the caller must look at x.mode before treating x as a
// value.
void Impl::expr_or_type(Operand& x, Expr* e) {
  raw_expr(x, e, nullptr, false);
  if (x.mode == ExprMode::NoValue) {
    error(e->pos, estr(e) + " (no value) used as value");
    x.mode = ExprMode::Invalid;
  }
  single_value(x);
}

// Checks an expression whose result is not needed, typically after an error elsewhere, so that
// problems inside it are still reported and its nodes recorded. The blank identifier is skipped
// because it has no value to evaluate.
void Impl::use_expr(Expr* e) {
  if (!e) return;
  if (auto* id = unparen(e)->as<Ident>(); id && id->is_blank()) return;
  Operand x;
  raw_expr(x, e, nullptr, false);
}

void Impl::use_exprs(const std::vector<Expr*>& es) {
  for (Expr* e : es) use_expr(e);
}

// Turns a literal token into an untyped constant. On a malformed literal x is left as
// expr_internal prepared it, Invalid with the invalid type, so a plain return is enough to signal
// failure.
void Impl::basic_lit(Operand& x, BasicLit* e) {
  Constant c;
  std::string err;
  if (!const_from_literal(e->lit_kind, e->value, &c, &err)) {
    error(e->pos, err);
    return;
  }
  BasicKind k = BasicKind::Invalid;
  switch (e->lit_kind) {
    case Tok::Int: k = BasicKind::UntypedInt; break;
    case Tok::Float: k = BasicKind::UntypedFloat; break;
    case Tok::Imag: k = BasicKind::UntypedComplex; break;
    case Tok::Char: k = BasicKind::UntypedRune; break;
    case Tok::String: k = BasicKind::UntypedString; break;
    default: return;
  }
  x.mode = ExprMode::Constant;
  x.type = basic(k);
  x.val = cnst(std::move(c));
}

// The function scope is created from the current scope before the signature is checked, and the
// same scope is then handed to func_body, so parameters and body share it.
void Impl::func_lit(Operand& x, FuncLit* e) {
  Scope* fscope = ctx.make_scope(scope);
  fscope->is_func = true;
  Signature* sig = func_type(e->ftype, nullptr, fscope, nullptr);
  if (e->body) {
    func_body(sig, e->body, decl, fscope);
  }
  x.mode = ExprMode::Value;
  x.type = sig;
}

void Impl::expr_internal(Operand& x, Expr* e, Type* hint) {
  // Failure is the starting state, so each case below can report an error and simply return; a
  // case that succeeds must set both mode and type.
  x.mode = ExprMode::Invalid;
  x.type = invalid_type();
  switch (e->kind) {
    case NodeKind::BadExpr:
      return;
    case NodeKind::Ident:
      ident(x, static_cast<Ident*>(e), false);
      return;
    case NodeKind::BasicLit:
      basic_lit(x, static_cast<BasicLit*>(e));
      return;
    case NodeKind::FuncLit:
      func_lit(x, static_cast<FuncLit*>(e));
      return;
    case NodeKind::CompositeLit:
      composite_lit(x, static_cast<CompositeLit*>(e), hint);
      return;
    case NodeKind::ParenExpr: {
      auto* p = static_cast<ParenExpr*>(e);
      // The inner expression goes through raw_expr so that it gets its own record, then x.expr is
      // moved to the parenthesised node. The hint is not passed on, and neither is permission for
      // an uninstantiated generic.
      raw_expr(x, p->x, nullptr, false);
      x.expr = e;
      return;
    }
    case NodeKind::SelectorExpr:
      selector(x, static_cast<SelectorExpr*>(e));
      return;
    case NodeKind::IndexExpr:
      index_expr(x, static_cast<IndexExpr*>(e));
      return;
    case NodeKind::SliceExpr:
      slice_expr(x, static_cast<SliceExpr*>(e));
      return;
    case NodeKind::TypeAssertExpr: {
      auto* ta = static_cast<TypeAssertExpr*>(e);
      if (!ta->atype) {
        error(e->pos, "use of .(type) outside type switch");
        // The operand is still checked, so errors inside it are not hidden by this one.
        use_expr(ta->x);
        return;
      }
      type_assert(x, ta);
      return;
    }
    case NodeKind::CallExpr:
      call(x, static_cast<CallExpr*>(e));
      return;
    case NodeKind::StarExpr: {
      auto* s = static_cast<StarExpr*>(e);
      // A star is either a pointer type or a dereference, depending on its operand: with a type T
      // it yields the type *T, with a pointer value it yields the element.
      expr_or_type(x, s->x);
      if (x.invalid()) return;
      if (x.mode == ExprMode::TypeExpr) {
        x.type = ctx.pointer(x.type);
        return;
      }
      if (is_nil_type(x.type)) {
        error(e->pos, "invalid operation: cannot indirect nil");
        x.mode = ExprMode::Invalid;
        return;
      }
      auto* p = x.type->under_as<Pointer>();
      if (!p) {
        error(e->pos, "invalid operation: cannot indirect " + describe(x));
        x.mode = ExprMode::Invalid;
        return;
      }
      // A dereference is a Variable, which is what lets unary accept the address of *p.
      x.mode = ExprMode::Variable;
      x.type = p->elem;
      return;
    }
    case NodeKind::UnaryExpr:
      unary(x, static_cast<UnaryExpr*>(e));
      return;
    case NodeKind::BinaryExpr: {
      // a left-deep chain (a + b + c + ...) is checked bottom-up, without recursing on the left
      std::vector<BinaryExpr*> spine;
      Expr* cur = e;
      while (auto* b = cur->as<BinaryExpr>()) {
        spine.push_back(b);
        cur = b->x;
      }
      expr(x, cur);
      for (size_t i = spine.size(); i-- > 0;) {
        BinaryExpr* b = spine[i];
        binary_rest(x, b, b->y, b->op, b->pos);
        // Inner nodes never pass through raw_expr, so they are given their expression, a non-null
        // type and a record here. The outermost node, index 0, is left to the raw_expr call that
        // led here.
        if (i > 0) {
          x.expr = b;
          if (x.mode == ExprMode::Invalid || !x.type) x.type = invalid_type();
          record(x);
        }
      }
      return;
    }
    case NodeKind::KeyValueExpr:
      error(e->pos, "unexpected key:value expression");
      return;
    case NodeKind::ArrayType:
    case NodeKind::StructType:
    case NodeKind::FuncType:
    case NodeKind::InterfaceType:
    case NodeKind::MapType:
    case NodeKind::ChanType:
      // A type literal in expression position is evaluated as a type; callers that need a value
      // reject the TypeExpr mode afterwards.
      x.type = typ(e);
      x.mode = is_invalid(x.type) ? ExprMode::Invalid : ExprMode::TypeExpr;
      return;
    case NodeKind::Ellipsis:
      error(e->pos, "invalid use of ...");
      return;
    default:
      return;
  }
}

// ---- untyped constants ----

bool Impl::representable(Operand& x, Basic* t, const Constant** out, int* code) {
  // code: 0 ok, 1 truncated, 2 overflows, 3 cannot convert
  *code = 0;
  const Constant& v = *x.val;
  // An unknown value fits everything. It is what overflow leaves behind after reporting, so one
  // bad constant does not set off further errors.
  if (v.kind == Constant::Unknown) {
    *out = x.val;
    return true;
  }
  auto fail = [&]() {
    bool xnum = is_numeric(x.type), tnum = t->is_numeric();
    // The code is picked from the types alone: 1.5 to int is truncated (1), 300 to int8 overflows
    // (2), and a string to int cannot be converted (3).
    if (xnum && tnum) *code = (!is_integer(x.type) && t->is_integer()) ? 1 : 2;
    else *code = 3;
    return false;
  };
  if (t->is_integer()) {
    Constant iv = const_to_int(v);
    if (iv.kind != Constant::Int) return fail();
    // An untyped integer target has no width, so integrality is the sole condition here; the size
    // limit for untyped integers is enforced in overflow.
    if (!t->is_untyped()) {
      int bits = int(t->size() * 8);
      if (t->is_unsigned()) {
        // Counting bits avoids building the upper bound: for 8 bits, 255 needs 8 and fits, while
        // 256 needs 9 and is refused.
        if (sgn(iv.i) < 0 || const_bitlen(iv) > size_t(bits)) return fail();
      } else {
        // Two's complement range, computed in big integers so that 64-bit bounds do not wrap. For
        // 8 bits this gives -128 to 127.
        mpz_class lo = -(mpz_class(1) << (bits - 1)), hi = (mpz_class(1) << (bits - 1)) - 1;
        if (iv.i < lo || iv.i > hi) return fail();
      }
    }
    *out = cnst(iv);
    return true;
  }
  if (t->is_float()) {
    Constant fv = const_to_float(v);
    if (fv.kind != Constant::Float) return fail();
    // Untyped floats keep their full precision; rounding starts once a sized type is chosen.
    if (t->is_untyped()) {
      *out = cnst(fv);
      return true;
    }
    Constant r;
    double d;
    // 24 and 53 are the significand widths of float32 and float64. The rounded value replaces the
    // exact one, so a later use of the constant sees the precision of its type.
    if (!const_round_float(fv, t->bkind == BasicKind::Float32 ? 24 : 53, &r, &d)) return fail();
    *out = cnst(r);
    return true;
  }
  if (t->is_complex()) {
    Constant cv = const_to_complex(v);
    if (cv.kind != Constant::Complex) return fail();
    if (t->is_untyped()) {
      *out = cnst(cv);
      return true;
    }
    int mant = t->bkind == BasicKind::Complex64 ? 24 : 53;
    Constant re, im;
    double d;
    // Both parts are rounded separately, and either one being out of range fails the whole
    // constant.
    if (!const_round_float(Constant::make_float(cv.re), mant, &re, &d) ||
        !const_round_float(Constant::make_float(cv.im), mant, &im, &d))
      return fail();
    *out = cnst(Constant::make_complex(re.re, im.re));
    return true;
  }
  if (t->is_string()) {
    if (v.kind != Constant::String) return fail();
    *out = x.val;
    return true;
  }
  if (t->is_boolean()) {
    if (v.kind != Constant::Bool) return fail();
    *out = x.val;
    return true;
  }
  return fail();
}

// Applies representable to x in place: on success x.val becomes the converted or rounded value, on
// failure the matching error is reported and x turns Invalid.
void Impl::check_representable(Operand& x, Basic* t) {
  const Constant* v;
  int code;
  if (representable(x, t, &v, &code)) {
    x.val = v;
    return;
  }
  std::string d = describe(x), ts = tstr(t);
  if (code == 1) error(start_pos(x.expr), d + " truncated to " + ts);
  else if (code == 2) error(start_pos(x.expr), d + " overflows " + ts);
  else error(start_pos(x.expr), "cannot convert " + d + " to type " + ts);
  x.mode = ExprMode::Invalid;
}

// Run after each folded unary, shift or arithmetic result. Typed constants must fit their type;
// untyped ones are held to fixed size limits so that chained constant expressions cannot grow
// without bound. x.expr should already be the whole operation, since the message takes the
// operator from it.
void Impl::overflow(Operand& x, Pos pos) {
  if (x.mode != ExprMode::Constant) return;
  if (!is_untyped(x.type)) {
    if (auto* b = under_basic(x.type)) check_representable(x, b);
    return;
  }
  if (x.val->kind == Constant::Float && x.val->big) {
    long e;
    // Reads just the binary exponent, without converting the number itself to a double that could
    // not hold it. Both extremes count as overflow, the very large and the very small.
    mpf_get_d_2exp(&e, x.val->bf.get_mpf_t());
    if (e > 2147483647L || e < -2147483647L) {
      Tok op = Tok::Illegal;
      if (auto* b = x.expr ? x.expr->as<BinaryExpr>() : nullptr) op = b->op;
      error(pos.valid() ? pos : x.expr->pos, std::string("constant ") + op_name(op) + " overflow");
      // The operand stays a Constant but its value becomes unknown, so checking goes on without
      // repeating the complaint.
      x.val = cnst(Constant());
      return;
    }
  }
  // The limit is on magnitude: 1 << 511 needs 512 bits and passes, 1 << 512 needs 513 and is
  // reported.
  if (x.val->kind == Constant::Int && const_bitlen(*x.val) > 512) {
    Tok op = Tok::Illegal;
    if (auto* b = x.expr ? x.expr->as<BinaryExpr>() : nullptr) op = b->op;
    error(pos.valid() ? pos : x.expr->pos, std::string("constant ") + op_name(op) + " overflow");
    x.val = cnst(Constant());
  }
}

// Works out which type an untyped x takes when it meets target, without changing x or reporting
// anything. *val is set only when a constant was converted to a basic type. Typed or invalid
// operands and invalid targets succeed with the type unchanged, so callers need not filter them
// first.
bool Impl::implicit_type(Operand& x, Type* target, Type** out, const Constant** val, int* code) {
  *out = x.type;
  *val = nullptr;
  *code = 0;
  if (x.invalid() || !is_untyped(x.type) || is_invalid(target)) return true;
  if (is_untyped(target)) {
    auto* a = x.type->as<Basic>();
    auto* b = target->as<Basic>();
    if (a->is_numeric() && b->is_numeric()) {
      *out = a->bkind > b->bkind ? x.type : target;
      return true;
    }
    if (a->bkind != b->bkind) {
      *code = 3;
      return false;
    }
    return true;
  }
  if (is_nil_type(x.type)) {
    if (has_nil(target)) {
      *out = target;
      return true;
    }
    *code = 3;
    return false;
  }
  Type* u = target->underlying();
  switch (u->kind) {
    case TypeKind::Basic: {
      auto* b = static_cast<Basic*>(u);
      if (x.mode == ExprMode::Constant) {
        const Constant* v;
        if (!representable(x, b, &v, code)) return false;
        *val = v;
        *out = target;
        return true;
      }
      // An untyped operand that is not constant, such as a comparison result or a shift like 1 <<
      // s, has no value to test, so matching the family of the type has to suffice.
      auto* xb = x.type->as<Basic>();
      switch (xb->bkind) {
        case BasicKind::UntypedBool:
          if (!b->is_boolean()) return *code = 3, false;
          break;
        case BasicKind::UntypedInt:
        case BasicKind::UntypedRune:
        case BasicKind::UntypedFloat:
        case BasicKind::UntypedComplex:
          if (!b->is_numeric()) return *code = 3, false;
          break;
        case BasicKind::UntypedString:
          if (!b->is_string()) return *code = 3, false;
          break;
        default:
          return *code = 3, false;
      }
      *out = target;
      return true;
    }
    case TypeKind::Interface: {
      auto* it = u->as<Interface>();
      if (!it->all_methods().empty()) {
        // an untyped value may satisfy it through its default type
        std::string why;
        if (!implements(default_type(x.type), target, &why)) return *code = 3, false;
      }
      *out = default_type(x.type);
      return true;
    }
    default:
      *code = 3;
      return false;
  }
}

// Applies implicit_type to x and carries the outcome into the syntax tree. Typed operands pass
// through untouched, so this can be called on either side of an operation without checking first.
void Impl::convert_untyped(Operand& x, Type* target) {
  Type* nt;
  const Constant* v;
  int code;
  if (!implicit_type(x, target, &nt, &v, &code)) {
    Type* t = target->underlying();
    if (is_untyped(target) || is_untyped(x.type)) {
      if (code == 1) error(start_pos(x.expr), describe(x) + " truncated to " + tstr(t));
      else if (code == 2) error(start_pos(x.expr), describe(x) + " overflows " + tstr(t));
      else error(start_pos(x.expr), "cannot convert " + describe(x) + " to " + tstr(target));
    }
    x.mode = ExprMode::Invalid;
    return;
  }
  // The operand and its node hold separate copies of the value pointer and must be updated
  // together.
  if (v) {
    x.val = v;
    if (x.expr) x.expr->cval = v;
  }
  // The operands beneath x.expr were recorded as untyped too, so the new type is pushed down to
  // them.
  if (nt != x.type) {
    x.type = nt;
    update_expr_type(x.expr, nt, false);
  }
}

namespace {
bool is_comparison(Tok op) {
  return op == Tok::Eql || op == Tok::Neq || op == Tok::Lss || op == Tok::Leq || op == Tok::Gtr || op == Tok::Geq;
}
bool is_shift(Tok op) { return op == Tok::Shl || op == Tok::Shr; }
}  // namespace

// Gives an untyped expression tree its type once context has settled it. It returns at once when
// the root is already typed, which makes repeated calls harmless. With final unset, t may itself
// be untyped, as when an untyped int is widened to an untyped float.
void Impl::update_expr_type(Expr* e0, Type* t, bool final) {
  if (!e0 || !e0->type || !is_untyped(e0->type) || nested_too_deep(e0->pos)) return;
  // the operands take the type too; left operands iteratively (long chains), right ones
  // recursively
  std::vector<Expr*> spine;
  for (Expr* e = e0; e && e->type && is_untyped(e->type);) {
    spine.push_back(e);
    Expr* next = nullptr;
    switch (e->kind) {
      case NodeKind::ParenExpr:
        next = static_cast<ParenExpr*>(e)->x;
        break;
      case NodeKind::SelectorExpr:
        // A selector without a selection has no field or method behind it, so the type belongs on
        // the selected identifier.
        if (!static_cast<SelectorExpr*>(e)->selection) next = static_cast<SelectorExpr*>(e)->sel;
        break;
      case NodeKind::UnaryExpr:
        if (!e->cval) next = static_cast<UnaryExpr*>(e)->x;
        break;
      case NodeKind::BinaryExpr: {
        auto* b = static_cast<BinaryExpr*>(e);
        // Descent stops at a constant, whose operands are already folded into its value, and at a
        // comparison, whose operand types are independent of its boolean result.
        if (e->cval || is_comparison(b->op)) break;
        // A shift passes its type to the left operand alone, since the count on the right has a
        // type of its own.
        if (!is_shift(b->op)) update_expr_type(b->y, t, final);
        next = b->x;
        break;
      }
      default:
        break;
    }
    e = next;
  }
  // Applied from the innermost node outwards, so operands are settled before the expression that
  // contains them.
  for (size_t i = spine.size(); i-- > 0;) set_expr_type(spine[i], t, final);
}

// Sets the type of a single node, refits its constant to that type and runs the integer check that
// shift postponed.
void Impl::set_expr_type(Expr* e, Type* t, bool final) {
  // Still untyped means still undecided: the wider kind is noted, and any entry in lhs_shift stays
  // for a later call.
  if (!final && is_untyped(t)) {
    e->type = t;
    return;
  }
  if (is_nil_type(e->type) && !has_nil(t)) return;
  Type* prev = e->type;
  e->type = t;
  if (e->cval && !is_untyped(t)) {
    if (auto* b = under_basic(t)) {
      Operand tmp;
      tmp.mode = ExprMode::Constant;
      // The previous type is used here because representable needs the constant's own type, and
      // e->type has already been overwritten.
      tmp.type = prev;
      tmp.val = e->cval;
      tmp.expr = e;
      const Constant* v;
      int code;
      if (representable(tmp, b, &v, &code)) e->cval = v;
    }
  }
  // In var f float64 = 1 << s, the shift leaves the 1 in lhs_shift. When float64 travels down from
  // the assignment it reaches that node here and is refused, whereas an integer type would pass.
  // Erasing the entry first keeps the error from being reported twice.
  if (lhs_shift.count(e)) {
    lhs_shift.erase(e);
    if (!is_integer(t)) {
      error(e->pos, "invalid operation: shifted operand " + estr(e) + " (type " + tstr(t) + ") must be integer");
    }
  }
}

// Brings the two operands of a binary operation to a common type when at least one is untyped.
// Hopeless pairs, such as a string with a number, are left alone so that the caller can report
// mismatched types for the whole expression.
void Impl::match_types(Operand& x, Operand& y) {
  auto may_convert = [&](Operand& a, Operand& b) {
    if (is_interface(a.type) || is_interface(b.type)) return true;
    if (is_boolean(a.type) != is_boolean(b.type)) return false;
    if (is_string(a.type) != is_string(b.type)) return false;
    if (is_nil_operand(a) && !has_nil(b.type)) return false;
    if (is_nil_operand(b) && !has_nil(a.type)) return false;
    return true;
  };
  if (may_convert(x, y)) {
    convert_untyped(x, y.type);
    if (x.invalid()) return;
    // The second conversion sees x after the first. In 2.5 + 1 the left side stays an untyped
    // float and the right side is widened to it here; in 1 + 2.5 the first call did the work.
    convert_untyped(y, x.type);
    if (y.invalid()) {
      // Callers test only x after this call, so a failure on y has to be passed over to it.
      x.mode = ExprMode::Invalid;
      return;
    }
  }
}

void Impl::unary(Operand& x, UnaryExpr* e) {
  if (e->op == Tok::And) {
    // A composite literal is not a Variable, yet its address may be taken, so it is handled before
    // the addressability test. Parentheses are stripped for the test, which also admits &(T{}).
    Expr* inner = unparen(e->x);
    if (auto* cl = inner->as<CompositeLit>()) {
      raw_expr(x, e->x, nullptr, false);
      (void)cl;
      if (x.invalid()) return;
      x.mode = ExprMode::Value;
      x.type = ctx.pointer(x.type);
      return;
    }
    expr(x, e->x);
    if (x.invalid()) return;
    // Map elements have the mode MapIndex and are refused here, as are constants and plain values.
    if (x.mode != ExprMode::Variable) {
      error(e->pos, "invalid operation: cannot take address of " + describe(x));
      x.mode = ExprMode::Invalid;
      return;
    }
    mark_addr_taken(e->x);
    x.mode = ExprMode::Value;
    x.type = ctx.pointer(x.type);
    return;
  }
  if (e->op == Tok::Arrow) {
    expr(x, e->x);
    if (x.invalid()) return;
    auto* c = x.type->under_as<Chan>();
    if (!c) {
      error(e->pos, "invalid operation: cannot receive from non-channel " + describe(x));
      x.mode = ExprMode::Invalid;
      return;
    }
    if (c->dir == ChanDir::Send) {
      error(e->x->pos, "invalid operation: cannot receive from send-only channel " + describe(x));
      x.mode = ExprMode::Invalid;
      return;
    }
    // CommaOk marks that the receive may also be used in the two-value form v, ok.
    x.mode = ExprMode::CommaOk;
    x.type = c->elem;
    return;
  }
  if (e->op == Tok::Tilde) {
    error(e->pos, "cannot use ~ outside of interface or type constraint");
    use_expr(e->x);
    return;
  }
  expr(x, e->x);
  if (x.invalid()) return;
  bool ok = false;
  switch (e->op) {
    case Tok::Add:
    case Tok::Sub: ok = is_numeric(x.type); break;
    case Tok::Xor: ok = is_integer(x.type); break;
    case Tok::Not: ok = is_boolean(x.type); break;
    default: break;
  }
  if (!ok) {
    error(start_pos(e->x), "invalid operation: operator " + std::string(tok_string(e->op)) + " not defined on " + describe(x));
    x.mode = ExprMode::Invalid;
    return;
  }
  if (x.mode == ExprMode::Constant) {
    int bits = 0;
    // The complement of an unsigned value depends on its width, so that is passed along: 8 for
    // uint8. Other operands get 0.
    if (e->op == Tok::Xor && is_unsigned(x.type)) bits = int(x.type->size() * 8);
    x.val = cnst(const_unary(e->op, *x.val, bits));
    // Set before the overflow check so that an error quotes the whole expression: negating
    // uint8(1) gives -1, which does not fit uint8.
    x.expr = e;
    overflow(x, e->pos);
    return;
  }
  x.mode = ExprMode::Value;
}

// Handles shifts apart from other binary operations, because the operands need not share a type:
// the result follows the left one and the count merely has to be a non-negative integer.
void Impl::shift(Operand& x, Operand& y, Expr* e, Tok op) {
  Constant xval;
  if (x.mode == ExprMode::Constant) xval = const_to_int(*x.val);
  // An untyped constant qualifies by value rather than by type, so 1.0 << 3 is accepted and 1.5 <<
  // 3 is not.
  if (is_integer(x.type) || (is_untyped(x.type) && x.mode == ExprMode::Constant && xval.kind == Constant::Int)) {
  } else {
    error(start_pos(x.expr), "invalid operation: shifted operand " + describe(x) + " must be integer");
    x.mode = ExprMode::Invalid;
    return;
  }
  Constant yval;
  if (y.mode == ExprMode::Constant) {
    yval = const_to_int(*y.val);
    if (yval.kind == Constant::Int && sgn(yval.i) < 0) {
      error(y.expr->pos, "invalid shift count " + describe(y) + " (negative)");  // "must not be negative"
      x.mode = ExprMode::Invalid;
      return;
    }
    if (is_untyped(y.type)) {
      // The test runs on a copy, so y keeps its untyped type and original value; a count such as
      // 2.0 passes because it is a whole number.
      Operand t = y;
      check_representable(t, basic(BasicKind::Uint));
      if (t.invalid()) {
        x.mode = ExprMode::Invalid;
        return;
      }
    } else if (!is_integer(y.type)) {
      error(y.expr->pos, "invalid operation: shift count " + describe(y) + " must be integer");
      x.mode = ExprMode::Invalid;
      return;
    }
  } else {
    if (is_integer(y.type)) {
    } else if (is_untyped(y.type)) {
      convert_untyped(y, basic(BasicKind::Uint));
      if (y.invalid()) {
        x.mode = ExprMode::Invalid;
        return;
      }
    } else {
      error(y.expr->pos, "invalid operation: shift count " + describe(y) + " must be integer");
      x.mode = ExprMode::Invalid;
      return;
    }
  }
  if (x.mode == ExprMode::Constant) {
    if (y.mode == ExprMode::Constant) {
      if (xval.kind == Constant::Unknown || yval.kind == Constant::Unknown) {
        x.val = cnst(Constant());
        x.expr = e;
        return;
      }
      // The bound is 1074. It keeps const_shift from building enormous integers, but it is not the
      // final limit: 1 << 600 passes here and is then reported by overflow for exceeding 512 bits.
      const uint64_t bound = 1023 - 1 + 52;
      if (!yval.i.fits_ulong_p() || yval.i.get_ui() > bound) {
        error(y.expr->pos, "invalid shift count " + describe(y));
        x.mode = ExprMode::Invalid;
        return;
      }
      // The folded result is an integer even if the operand was written as a float, so 1.0 << 3
      // becomes the untyped int 8.
      if (!is_integer(x.type)) x.type = basic(BasicKind::UntypedInt);
      x.val = cnst(const_shift(op, xval, yval.i.get_ui()));
      x.expr = e;
      overflow(x, e->pos);
      return;
    }
    if (is_untyped(x.type)) {
      // the constant's type is what it would be without the shift; checked when it is known
      lhs_shift.insert(x.expr);
      // The result depends on a variable count, so it is no longer constant, but its type stays
      // untyped until context supplies one.
      x.mode = ExprMode::Value;
      return;
    }
  }
  if (!is_integer(x.type)) {
    error(start_pos(x.expr), "invalid operation: shifted operand " + describe(x) + " must be integer");
    x.mode = ExprMode::Invalid;
    return;
  }
  x.mode = ExprMode::Value;
}

// The identifier test matters after match_types: in p == nil the nil operand has by then taken the
// type of p, and its object is all that still marks it as nil. A nil redeclared by the program
// resolves to another object and does not match.
bool is_nil_operand(const Operand& o) {
  if (is_nil_type(o.type)) return true;
  Expr* e = o.expr ? unparen(o.expr) : nullptr;
  auto* id = e ? e->as<Ident>() : nullptr;
  return id && id->obj && id->obj->kind == ObjKind::Nil;
}

// Expects operands that match_types has already processed. The result is an untyped bool, folded
// when both sides are constant.
void Impl::comparison(Operand& x, Operand& y, Tok op, Expr* e) {
  std::string err;
  bool ok = false;
  Operand* err_op = &x;
  Type* xt = x.type;
  Type* yt = y.type;
  std::string reason;
  // One direction is enough, so an interface value can be compared with a concrete value that
  // implements it.
  if (assignable(x, y.type, &reason) || assignable(y, x.type, &reason)) {
    switch (op) {
      case Tok::Eql:
      case Tok::Neq:
        if (is_nil_operand(x) || is_nil_operand(y)) {
          // Comparing with nil is allowed even for types that are otherwise not comparable, such
          // as slices, maps and functions; nil against nil is refused because neither side
          // provides a type.
          Type* other = is_nil_operand(x) ? y.type : x.type;
          ok = has_nil(other) || is_nil_type(other);
          if (is_nil_operand(x) && is_nil_operand(y)) {
            err = "invalid operation: " + estr(e) + " (operator " + std::string(tok_string(op)) + " not defined on nil)";
            err_op = &y;
            ok = false;
          } else if (!ok) {
            err = "invalid operation: " + estr(e) + " (mismatched types " + tstr(xt) + " and " + tstr(yt) + ")";
          }
        } else if (comparable(x.type) && comparable(y.type)) {
          ok = true;
        } else {
          Operand& bad = comparable(x.type) ? y : x;
          err_op = &bad;
          Type* u = bad.type->underlying();
          std::string what = u->kind == TypeKind::Slice ? "slice" : u->kind == TypeKind::Map ? "map" : u->kind == TypeKind::Signature ? "func" : "";
          if (!what.empty())
            err = "invalid operation: " + estr(e) + " (" + what + " can only be compared to nil)";
          else
            err = "invalid operation: " + estr(e) + " (" + tstr(bad.type) + " cannot be compared)";
        }
        break;
      default: {
        auto ordered = [](Type* t) {
          // Ordering is limited to integers, floats and strings, so booleans, complex numbers and
          // pointers support only equality.
          auto* b = under_basic(t);
          return b && (b->is_integer() || b->is_float() || b->is_string());
        };
        if (ordered(x.type) && ordered(y.type)) ok = true;
        else
          err = "invalid operation: " + estr(e) + " (operator " + std::string(tok_string(op)) + " not defined on " +
                describe(ordered(x.type) ? y : x).substr(0) + ")";
        if (!ok) {
          Operand& bad = ordered(x.type) ? y : x;
          err_op = &bad;
          err = "invalid operation: " + estr(e) + " (operator " + std::string(tok_string(op)) + " not defined on " +
                (bad.mode == ExprMode::Variable ? "variable" : "value") + " of type " + tstr(bad.type) + ")";
        }
      }
    }
  } else {
    err = "invalid operation: " + estr(e) + " (mismatched types " + tstr(xt) + " and " + tstr(yt) + ")";
    err_op = &y;
  }
  if (!ok) {
    error(err_op->expr ? err_op->expr->pos : e->pos, err);
    x.mode = ExprMode::Invalid;
    return;
  }
  if (x.mode == ExprMode::Constant && y.mode == ExprMode::Constant) {
    x.val = cnst(Constant::make_bool(const_compare(op, *x.val, *y.val)));
  } else {
    x.mode = ExprMode::Value;
    // The boolean result carries no operand type, so nothing later could settle the operands; they
    // get their default types now. In 1 << s == 2 the shift becomes an int. Operands that are
    // already typed are unaffected.
    update_expr_type(x.expr, default_type(x.type), true);
    update_expr_type(y.expr, default_type(y.type), true);
  }
  x.type = basic(BasicKind::UntypedBool);
}

void Impl::binary(Operand& x, Expr* e, Expr* lhs, Expr* rhs, Tok op, Pos oppos) {
  expr(x, lhs);
  binary_rest(x, e, rhs, op, oppos);
}

// Finishes a binary operation whose left operand has already been checked into x, which is what
// allows expr_internal to walk long chains in a loop. The outcome, including any failure, is left
// in x.
void Impl::binary_rest(Operand& x, Expr* e, Expr* rhs, Tok op, Pos oppos) {
  Expr* lhs = x.expr;
  Operand y;
  expr(y, rhs);
  // The right side has been checked by now even if the left one failed, so errors in both are
  // reported in one pass.
  if (x.invalid()) return;
  if (y.invalid()) {
    x.mode = ExprMode::Invalid;
    return;
  }
  // Shifts branch off before match_types, which would otherwise force the count into the type of
  // the shifted operand.
  if (is_shift(op)) {
    shift(x, y, e, op);
    return;
  }
  match_types(x, y);
  if (x.invalid()) return;
  if (is_comparison(op)) {
    comparison(x, y, op, e ? e : lhs);
    return;
  }
  if (!identical(x.type, y.type)) {
    if (!is_invalid(x.type) && !is_invalid(y.type)) {
      std::string es = e ? estr(e) : estr(lhs) + " " + std::string(tok_string(op)) + " " + estr(rhs);
      (void)oppos;
      error(x.expr ? start_pos(x.expr) : e->pos, "invalid operation: " + es + " (mismatched types " + tstr(x.type) + " and " + tstr(y.type) + ")");
    }
    x.mode = ExprMode::Invalid;
    return;
  }
  bool ok;
  switch (op) {
    case Tok::Add: ok = is_numeric(x.type) || is_string(x.type); break;
    case Tok::Sub:
    case Tok::Mul:
    case Tok::Quo: ok = is_numeric(x.type); break;
    case Tok::Rem:
    case Tok::And:
    case Tok::Or:
    case Tok::Xor:
    case Tok::AndNot: ok = is_integer(x.type); break;
    case Tok::LAnd:
    case Tok::LOr: ok = is_boolean(x.type); break;
    default: ok = false;
  }
  if (!ok) {
    std::string es = e ? estr(e) : estr(lhs) + " " + std::string(tok_string(op)) + "= " + estr(rhs);
    error(x.expr ? start_pos(x.expr) : oppos, "invalid operation: operator " + std::string(tok_string(op)) + " not defined on " + describe(x));
    (void)es;
    x.mode = ExprMode::Invalid;
    return;
  }
  // A zero divisor is refused for integers even when the dividend is a variable. A floating-point
  // variable divided by constant zero is let through, as that is defined at run time.
  if ((op == Tok::Quo || op == Tok::Rem) && (x.mode == ExprMode::Constant || is_integer(x.type)) &&
      y.mode == ExprMode::Constant && y.val->is_zero()) {
    error(y.expr->pos, "invalid operation: division by zero");
    x.mode = ExprMode::Invalid;
    return;
  }
  if (x.mode == ExprMode::Constant && y.mode == ExprMode::Constant) {
    Constant r;
    Constant xv = *x.val, yv = *y.val;
    // typed integer operands divide as integers, typed floats as floats
    if (is_integer(x.type) && !is_untyped(x.type)) {
      xv = const_to_int(xv);
      yv = const_to_int(yv);
    } else if (is_float(x.type)) {
      // Matching untyped operands changes their type but not the stored value, so in 5 / 2.0 the 5
      // is still an integer here. Converting both sides makes the quotient 2.5.
      xv = const_to_float(xv);
      yv = const_to_float(yv);
    } else if (is_complex(x.type)) {
      xv = const_to_complex(xv);
      yv = const_to_complex(yv);
    }
    if (!const_binary(op, xv, yv, &r)) {
      error(y.expr->pos, "invalid operation: division by zero");
      x.mode = ExprMode::Invalid;
      return;
    }
    x.val = cnst(std::move(r));
    // overflow reads the operator and the error text from x.expr, so it must point at the whole
    // operation first.
    x.expr = e;
    overflow(x, oppos);
    return;
  }
  x.mode = ExprMode::Value;
}

// Finds the variable whose storage an address refers to and flags it. For &a.b[i], with b an array
// field, the walk goes from the index to the selector and ends by flagging a.
void Impl::mark_addr_taken(Expr* e) {
  e = unparen(e);
  if (auto* id = e->as<Ident>()) {
    if (auto* v = id->obj ? id->obj->as<Var>() : nullptr) v->addr_taken = true;
    return;
  }
  if (auto* s = e->as<SelectorExpr>()) {
    // Through a pointer the field lives in the pointed-to object, so the variable holding the
    // pointer is not flagged.
    if (s->selection && s->selection->kind == Selection::FieldVal && !s->selection->indirect) mark_addr_taken(s->x);
    return;
  }
  if (auto* ix = e->as<IndexExpr>()) {
    // Array elements are stored inside the array variable itself, whereas a slice element lives in
    // separate backing storage, so indexing a slice ends the walk.
    if (ix->x->type && ix->x->type->underlying()->kind == TypeKind::Array) mark_addr_taken(ix->x);
    return;
  }
}

}  // namespace zerl::types
