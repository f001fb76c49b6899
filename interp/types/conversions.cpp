// Conversions T(x).
#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

namespace {
// Both tests go through underlying types, so a named slice such as type B []byte passes, and so
// does a slice whose element is a named uint8 or int32.
bool is_bytes_or_runes(Type* t) {
  auto* s = t->underlying()->as<Slice>();
  if (!s) return false;
  auto* b = under_basic(s->elem);
  return b && (b->bkind == BasicKind::Uint8 || b->bkind == BasicKind::Int32);
}
bool is_uintptr(Type* t) {
  auto* b = under_basic(t);
  return b && b->bkind == BasicKind::Uintptr;
}
bool is_unsafe_ptr(Type* t) {
  auto* b = under_basic(t);
  return b && b->bkind == BasicKind::UnsafePointer;
}
}  // namespace

bool Impl::convertible(Operand& x, Type* T) {
  std::string reason;
  if (assignable(x, T, &reason)) return true;
  Type* V = x.type;
  Type* Vu = V->underlying();
  Type* Tu = T->underlying();
  if (identical_ignore_tags(Vu, Tu)) return true;
  // V and T themselves must be pointers here, not names for one. Their element types need only
  // share an underlying type: with A and B both struct{n int}, *A converts to *B.
  if (auto* vp = V->as<Pointer>()) {
    if (auto* tp = T->as<Pointer>())
      if (identical_ignore_tags(vp->elem->underlying(), tp->elem->underlying())) return true;
  }
  bool vnum = is_integer(V) || is_float(V), tnum = is_integer(T) || is_float(T);
  if (vnum && tnum) return true;
  if (is_complex(V) && is_complex(T)) return true;
  if ((is_integer(V) || is_bytes_or_runes(V)) && is_string(T)) return true;
  if (is_string(V) && is_bytes_or_runes(T)) return true;
  if ((Vu->kind == TypeKind::Pointer || is_uintptr(V)) && is_unsafe_ptr(T)) return true;
  if (is_unsafe_ptr(V) && (Tu->kind == TypeKind::Pointer || is_uintptr(T))) return true;
  if (auto* vs = Vu->as<Slice>()) {
    // Slice to array pointer, such as []int to *[4]int. Only the element types are compared; the
    // length plays no part in this test.
    if (auto* tp = Tu->as<Pointer>())
      if (auto* ta = tp->elem->under_as<Array>(); ta && identical(vs->elem, ta->elem)) return true;
  }
  return false;
}

void Impl::conversion(Operand& x, Type* T, Expr* call) {
  bool const_arg = x.mode == ExprMode::Constant;
  bool ok = false;
  auto* tb = under_basic(T);
  if (const_arg && tb && is_const_type(T)) {
    // constant conversion
    const Constant& v = *x.val;
    if (is_string(T) && is_integer(x.type)) {
      Constant iv = const_to_int(v);
      std::string s;
      uint32_t r = 0xFFFD;
      // get_si would truncate a value too wide for long, so the fit is tested first. Such values,
      // negatives, surrogates and numbers above 0x10FFFF keep r at 0xFFFD, so string(-1) becomes
      // the bytes EF BF BD.
      if (iv.kind == Constant::Int && iv.i.fits_slong_p()) {
        long c = iv.i.get_si();
        if (c >= 0 && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000)) r = uint32_t(c);
      }
      Constant tmp;
      std::string enc;
      if (r < 0x80) enc += char(r);
      else if (r < 0x800) enc += char(0xC0 | (r >> 6)), enc += char(0x80 | (r & 0x3F));
      else if (r < 0x10000)
        enc += char(0xE0 | (r >> 12)), enc += char(0x80 | ((r >> 6) & 0x3F)), enc += char(0x80 | (r & 0x3F));
      else
        enc += char(0xF0 | (r >> 18)), enc += char(0x80 | ((r >> 12) & 0x3F)), enc += char(0x80 | ((r >> 6) & 0x3F)),
            enc += char(0x80 | (r & 0x3F));
      x.val = cnst(Constant::make_string(enc));
      ok = true;
    } else if (is_numeric(x.type) && tb->is_numeric()) {
      const Constant* out;
      int code;
      // The test works on a copy, which leaves x unchanged for the error text below.
      Operand tmp = x;
      // float constants convert to float types with rounding; integers need an exact value
      if (representable(tmp, tb, &out, &code)) {
        x.val = out;
        ok = true;
      } else if (code == 1 || code == 2) {
        error(start_pos(x.expr), "cannot convert " + describe(x) + " to type " + tstr(T));
        x.mode = ExprMode::Invalid;
        return;
      }
    } else if ((is_string(x.type) && tb->is_string()) || (is_boolean(x.type) && tb->is_boolean())) {
      ok = true;
    }
    if (ok) {
      if (is_untyped(x.type)) {
        Type* final = T;
        // In string(65) the operand cannot be recorded as a string, so its node gets the default
        // type int while the conversion's result gets T.
        if (is_integer(x.type) && is_string(T)) final = default_type(x.type);
        update_expr_type(x.expr, final, true);
      }
      x.type = T;
      x.mode = ExprMode::Constant;
      if (call) call->cval = x.val;
      return;
    }
  }
  if (!ok && convertible(x, T)) {
    ok = true;
    // The result is an ordinary value even for a constant argument, as in []byte("abc").
    x.mode = ExprMode::Value;
  }
  if (!ok) {
    std::string reason;
    error(x.expr ? start_pos(x.expr) : call->pos, "cannot convert " + describe(x) + " to type " + tstr(T));
    x.mode = ExprMode::Invalid;
    return;
  }
  if (is_untyped(x.type)) {
    Type* final = T;
    // The operand needs a concrete type of its own when T is an interface or cannot hold
    // constants: the string in []byte("ab") is recorded as string. An untyped nil takes T itself.
    if (is_interface(T) || (const_arg && !is_const_type(T))) final = default_type(x.type);
    if (is_nil_type(x.type)) final = T;
    update_expr_type(x.expr, final, true);
  }
  x.type = T;
}

}  // namespace zerl::types
