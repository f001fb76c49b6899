// Composite literals, index and slice expressions, type assertions.
#include <map>

#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

// Checks one index operand. max is an exclusive bound, and a negative max means the length is
// unknown. A true result with *val still -1 means the index is acceptable but not a known
// constant, so callers that compare indices must look at *val too.
bool Impl::index(Expr* e, int64_t max, int64_t* val, bool) {
  *val = -1;
  Operand x;
  expr(x, e);
  if (x.invalid()) return false;
  // Conversion comes before the integer test so that an untyped constant is judged by the type it
  // ends up with.
  convert_untyped(x, basic(BasicKind::Int));
  if (x.invalid()) return false;
  if (!is_integer(x.type)) {
    error(e->pos, "invalid argument: index " + describe(x) + " must be integer");
    return false;
  }
  // The constant is compared at full precision before it is narrowed. With max 3, index 2 is
  // stored in *val, 3 is reported as out of bounds [0:3], and a huge number is refused rather than
  // wrapped.
  if (x.mode == ExprMode::Constant && x.val->kind == Constant::Int) {
    const mpz_class& v = x.val->i;
    if (sgn(v) < 0) {
      error(e->pos, "invalid argument: index " + describe(x) + " must not be negative");
      return false;
    }
    if (max >= 0 && v >= max) {
      error(e->pos, "invalid argument: index " + x.val->str() + " out of bounds [0:" + std::to_string(max) + "]");
      return false;
    }
    // This matters when there is no bound, as for a slice: a value below a known max already fits.
    // get_si() would otherwise cut off the high bits.
    if (!v.fits_slong_p()) {
      error(e->pos, "invalid argument: index " + describe(x) + " overflows int");
      return false;
    }
    *val = v.get_si();
  }
  return true;
}

namespace {
// Removes a single pointer level, so **T gives *T, and sets *ptr in both cases.
Type* deref(Type* t, bool* ptr) {
  if (auto* p = t->as<Pointer>()) {
    *ptr = true;
    return p->elem;
  }
  *ptr = false;
  return t;
}

// A key for duplicate constant detection in literals and switches.
std::string const_key(const Constant& c) {
  // The leading letter keeps kinds apart: the integer 1 becomes "i1", the string "1" becomes "s1"
  // and true becomes "t". Callers that must tell types apart have to add the type themselves, as
  // the map literal code does.
  switch (c.kind) {
    case Constant::Int: return std::string("i").append(c.i.get_str());
    case Constant::Float: return c.big ? std::string("?") : std::string("f").append(c.re.get_str());
    case Constant::Complex: return std::string("c").append(c.re.get_str()).append(",").append(c.im.get_str());
    case Constant::String: return "s" + c.s;
    case Constant::Bool: return c.b ? "t" : "f";
    default: return "";
  }
}
}  // namespace

// Gives other files access to the helper, which has internal linkage here.
std::string constant_key(const Constant& c) { return const_key(c); }

// Two types are tracked: typ_ is the type of the finished literal, base is the one whose fields or
// elements are checked. They differ when an elided literal stands for a pointer: with hint *Point,
// typ_ is *Point and base is Point. x is filled in only when the literal has a usable type.
void Impl::composite_lit(Operand& x, CompositeLit* e, Type* hint) {
  Type* typ_ = nullptr;
  Type* base = nullptr;
  bool open_array = false;
  Type* open_elem = nullptr;
  if (e->ltype) {
    // For [...]T the array type cannot exist until the elements have been counted, so just the
    // element type is resolved here.
    if (auto* at = e->ltype->as<ArrayType>(); at && at->len && at->len->kind == NodeKind::Ellipsis) {
      open_elem = typ(at->elt);
      open_array = true;
      typ_ = base = nullptr;
    } else {
      typ_ = base = typ(e->ltype);
    }
  } else if (hint) {
    typ_ = hint;
    bool p;
    base = deref(hint->underlying(), &p);
    // Without a pointer, base returns to the hint itself and not its underlying type, so messages
    // keep the name of a defined type.
    if (!p) base = hint;
  } else {
    error(e->pos, "missing type in composite literal");
    // Elements are still visited so that the names in them are resolved and used. Keys are left
    // alone, because without a type it is unknown whether they are field names or expressions.
    for (Expr* el : e->elts) {
      if (auto* kv = el->as<KeyValueExpr>()) use_expr(kv->value);
      else use_expr(el);
    }
    return;
  }
  // Checks the elements of an array or slice literal and returns the highest position plus one. A
  // negative length means no bound. For {5: a, b, 2: c} the positions are 5, 6 and 2, so the
  // result is 7.
  auto indexed = [&](Type* elem, int64_t length) -> int64_t {
    std::unordered_set<int64_t> seen;
    int64_t idx = 0, max = 0;
    for (Expr* el : e->elts) {
      Expr* v = el;
      bool valid_index = false;
      if (auto* kv = el->as<KeyValueExpr>()) {
        int64_t i;
        Operand k;
        expr(k, kv->key);
        if (!k.invalid()) {
          if (k.mode == ExprMode::Constant) {
            convert_untyped(k, basic(BasicKind::Int));
            if (!k.invalid() && is_integer(k.type)) {
              Constant iv = const_to_int(*k.val);
              if (iv.kind == Constant::Int && sgn(iv.i) >= 0 && iv.i.fits_slong_p()) {
                i = iv.i.get_si();
                if (length >= 0 && i >= length) {
                  error(kv->key->pos, "index " + estr(kv->key) + " out of bounds [0:" + std::to_string(length) + "]");
                } else {
                  // The running position moves only for a valid key. After a bad key the element
                  // takes the position that was due anyway, and valid_index stays false so that no
                  // duplicate is reported on top.
                  idx = i;
                  valid_index = true;
                }
              } else {
                error(kv->key->pos, "index " + estr(kv->key) + " must be non-negative integer constant");
              }
            } else if (!k.invalid()) {
              error(kv->key->pos, "index " + estr(kv->key) + " must be integer constant");
            }
          } else {
            error(kv->key->pos, "index " + estr(kv->key) + " must be integer constant");
          }
        }
        v = kv->value;
      } else if (length >= 0 && idx >= length) {
        error(el->pos, "index " + std::to_string(idx) + " out of bounds [0:" + std::to_string(length) + "]");
      } else {
        valid_index = true;
      }
      if (valid_index) {
        // Duplicates can arise without two equal keys: in {1: a, 0: b, c} the last element lands
        // on 1 again.
        if (!seen.insert(idx).second) error(el->pos, "duplicate index " + std::to_string(idx) + " in array or slice literal");
      }
      Operand vx;
      // Passing the element type as hint is what allows inner literals to leave out their type, as
      // in [][]int{{1}, {2}}.
      expr_with_hint(vx, v, elem);
      assignment(vx, elem, "array or slice literal");
      idx++;
      if (idx > max) max = idx;
    }
    return max;
  };
  if (open_array) {
    int64_t n = indexed(open_elem, -1);
    typ_ = base = ctx.make_type<Array>(open_elem, n);
    // typ() was called for the element type but not for the [...]T node, so the node's type and
    // mode are recorded by hand once the length is known.
    e->ltype->type = typ_;
    e->ltype->mode = ExprMode::TypeExpr;
    x.mode = ExprMode::Value;
    x.type = typ_;
    return;
  }
  if (is_invalid(base) || is_invalid(base->underlying())) {
    for (Expr* el : e->elts) {
      if (auto* kv = el->as<KeyValueExpr>()) use_expr(kv->value);
      else use_expr(el);
    }
    return;
  }
  Type* u = base->underlying();
  switch (u->kind) {
    case TypeKind::Struct: {
      auto* st = u->as<Struct>();
      // An empty struct literal is valid for any number of fields, so it skips the count check
      // below.
      if (e->elts.empty()) break;
      // The first element decides between the keyed and the positional form; later elements of the
      // other form are reported as a mixture.
      if (e->elts[0]->kind == NodeKind::KeyValueExpr) {
        std::unordered_set<int> seen;
        for (Expr* el : e->elts) {
          auto* kv = el->as<KeyValueExpr>();
          if (!kv) {
            error(el->pos, "mixture of field:value and value elements in struct literal");
            use_expr(el);
            continue;
          }
          auto* key = kv->key->as<Ident>();
          if (!key) {
            error(kv->key->pos, "invalid field name " + estr(kv->key) + " in struct literal");
            use_expr(kv->value);
            continue;
          }
          int fi = -1;
          if (key->name == "_") {
            error(key->pos, "invalid field name _ in struct literal");
            use_expr(kv->value);
            continue;
          }
          // Direct fields alone are searched, so a promoted field of an embedded struct is unknown
          // here, and so is an unexported field of another package.
          for (size_t i = 0; i < st->fields.size(); i++)
            if (st->fields[i]->name == key->name && (st->fields[i]->exported() || st->fields[i]->pkg == pkg)) fi = int(i);
          if (fi < 0) {
            error(key->pos, "unknown field '" + key->name + "' in struct literal of type " + tstr(base));
            use_expr(kv->value);
            continue;
          }
          Var* f = st->fields[fi];
          // The key names a field, not a variable in scope, so it is not evaluated as an
          // expression. Its object, type and mode are therefore set here.
          key->obj = f;
          key->type = f->type;
          key->mode = ExprMode::Variable;
          if (!seen.insert(fi).second) {
            error(key->pos, "duplicate field name " + key->name + " in struct literal");
          }
          Operand vx;
          // No hint is passed, unlike for arrays, slices and maps: Go does not let a struct
          // field's value leave out its literal type.
          expr(vx, kv->value);
          assignment(vx, f->type, "struct literal");
        }
      } else {
        size_t i = 0;
        bool reported_count = false;
        for (Expr* el : e->elts) {
          if (auto* kv = el->as<KeyValueExpr>()) {
            error(kv->pos, "mixture of field:value and value elements in struct literal");
            use_expr(kv->value);
            // A misplaced key:value element still uses up a field, so the values after it stay
            // lined up with their own fields.
            i++;
            continue;
          }
          Operand vx;
          if (i >= st->fields.size()) {
            expr(vx, el);
            // Surplus values are evaluated but assigned to nothing. With two fields and four
            // values the third one is reported and the fourth is silent.
            if (!reported_count) error(el->pos, "too many values in " + estr(e));
            reported_count = true;
            i++;
            continue;
          }
          Var* f = st->fields[i];
          expr(vx, el);
          if (!f->exported() && f->pkg != pkg) {
            error(el->pos, "implicit assignment to unexported field " + f->name + " in struct literal of type " + tstr(base));
          }
          assignment(vx, f->type, "struct literal");
          i++;
        }
        if (i < st->fields.size() && !reported_count)
          error(e->rbrace.valid() ? e->rbrace : e->pos, "too few values in " + estr(e));
      }
      break;
    }
    case TypeKind::Array: {
      auto* a = u->as<Array>();
      indexed(a->elem, a->len);
      break;
    }
    case TypeKind::Slice:
      indexed(u->as<Slice>()->elem, -1);
      break;
    case TypeKind::Map: {
      auto* m = u->as<Map>();
      std::map<std::string, bool> keys;
      for (Expr* el : e->elts) {
        auto* kv = el->as<KeyValueExpr>();
        if (!kv) {
          error(el->pos, "missing key in map literal");
          use_expr(el);
          continue;
        }
        Operand k;
        expr_with_hint(k, kv->key, m->key);
        assignment(k, m->key, "map literal");
        if (!k.invalid() && k.mode == ExprMode::Constant) {
          // Adding the type name to the value keeps constants of different types apart, for
          // instance "i1@int" and "i1@int64", which are distinct keys in a map keyed by an
          // interface.
          std::string key = const_key(*k.val) + "@" + tstr(k.type);
          // A nonzero inst_body_depth silences the report; the same switch silences impossible
          // type assertions further down.
          if (!keys.emplace(key, true).second && !inst_body_depth) error(kv->key->pos, "duplicate key " + estr(kv->key) + " in map literal");
        }
        Operand v;
        expr_with_hint(v, kv->value, m->elem);
        assignment(v, m->elem, "map literal");
      }
      break;
    }
    default:
      // The message names typ_, so for an elided pointer literal it shows the pointer type that
      // was expected.
      error(e->pos, "invalid composite literal type " + tstr(typ_));
      for (Expr* el : e->elts) {
        if (auto* kv = el->as<KeyValueExpr>()) use_expr(kv->value);
        else use_expr(el);
      }
      return;
  }
  x.mode = ExprMode::Value;
  x.type = typ_;
}

void Impl::index_expr(Operand& x, IndexExpr* e) {
  // The permission for a partial instantiation is meant for this one node. It is read and cleared
  // before the operand is evaluated, so that a nested index expression does not inherit it.
  bool in_call = partial_ok_for == e;
  partial_ok_for = nullptr;
  // Set directly before the operand is evaluated, because that operand may be a generic type or
  // function that has no type arguments yet.
  generic_ok_next = true;
  expr_or_type(x, e->x);
  if (x.invalid()) {
    use_exprs(e->indices);
    return;
  }
  if (x.mode == ExprMode::TypeExpr) {
    if (!is_generic_type(x.type)) {
      error(e->x->pos, tstr(x.type) + " is not a generic type");
      x.mode = ExprMode::Invalid;
      return;
    }
    x.type = instance_type_expr(e, x);
    if (is_invalid(x.type)) x.mode = ExprMode::Invalid;
    return;
  }
  if (x.mode == ExprMode::Value && is_generic_func(x.type)) {
    func_instance(x, e, in_call);
    return;
  }
  // Instantiations have returned by now, so several indices can no longer be right.
  if (e->indices.size() != 1) {
    error(e->pos, "unexpected comma; expecting ]");
    x.mode = ExprMode::Invalid;
    return;
  }
  Expr* ie = e->indices[0];
  int64_t length = -1;
  bool valid = false;
  Type* u = x.type->underlying();
  switch (u->kind) {
    case TypeKind::Basic:
      if (is_string(u)) {
        valid = true;
        if (x.mode == ExprMode::Constant) length = int64_t(x.val->s.size());
        // This has to happen before x.type becomes byte: afterwards nothing in x points to the
        // string's type, and its node would stay untyped.
        if (is_untyped(x.type)) {
          update_expr_type(x.expr, basic(BasicKind::String), true);
        }
        // Indexing a constant string gives an ordinary byte value, not a constant, but its length
        // still bounds the index: "abc"[3] is out of bounds [0:3].
        x.mode = ExprMode::Value;
        x.type = universe_byte();
      }
      break;
    case TypeKind::Array:
      valid = true;
      length = u->as<Array>()->len;
      // An array element is a variable only if the array is one. Elements reached through a
      // pointer or a slice are variables in either case, as the cases below set directly.
      if (x.mode != ExprMode::Variable) x.mode = ExprMode::Value;
      x.type = u->as<Array>()->elem;
      break;
    case TypeKind::Pointer:
      if (auto* a = u->as<Pointer>()->elem->under_as<Array>()) {
        valid = true;
        length = a->len;
        x.mode = ExprMode::Variable;
        x.type = a->elem;
      }
      break;
    case TypeKind::Slice:
      valid = true;
      x.mode = ExprMode::Variable;
      x.type = u->as<Slice>()->elem;
      break;
    case TypeKind::Map: {
      auto* m = u->as<Map>();
      Operand k;
      expr(k, ie);
      assignment(k, m->key, "map index");
      // Map elements get a mode of their own, since they can be assigned to but not addressed. The
      // key is checked against the key type, so the integer index check at the end is bypassed.
      x.mode = ExprMode::MapIndex;
      x.type = m->elem;
      return;
    }
    default:
      break;
  }
  if (!valid) {
    error(e->pos, "invalid operation: cannot index " + describe(x));
    use_expr(ie);
    x.mode = ExprMode::Invalid;
    return;
  }
  int64_t v;
  // The outcome is ignored on purpose: x already has the element type, so a bad index is reported
  // once without causing errors in the surrounding expression.
  index(ie, length, &v);
}

void Impl::slice_expr(Operand& x, SliceExpr* e) {
  expr(x, e->x);
  if (x.invalid()) {
    use_expr(e->low);
    use_expr(e->high);
    use_expr(e->max);
    return;
  }
  int64_t length = -1;
  bool valid = false;
  Type* u = x.type->underlying();
  switch (u->kind) {
    case TypeKind::Basic:
      if (is_string(u)) {
        if (e->slice3) {
          error(e->pos, "invalid operation: 3-index slice of string");
          x.mode = ExprMode::Invalid;
          return;
        }
        valid = true;
        if (x.mode == ExprMode::Constant) length = int64_t(x.val->s.size());
        // An untyped constant string is fixed to string in both the node and x, since the result
        // of slicing is a non-constant value.
        if (is_untyped(x.type)) {
          update_expr_type(x.expr, basic(BasicKind::String), true);
          x.type = basic(BasicKind::String);
        }
        x.mode = ExprMode::Value;
      }
      break;
    case TypeKind::Array:
      valid = true;
      length = u->as<Array>()->len;
      // The resulting slice shares the array's storage, so the array must be addressable. Slicing
      // through a pointer needs no such test, as the pointer supplies the storage.
      if (x.mode != ExprMode::Variable) {
        error(e->pos, "invalid operation: " + estr(e->x) + " (slice of unaddressable value)");
        x.mode = ExprMode::Invalid;
        return;
      }
      mark_addr_taken(e->x);
      x.type = ctx.slice(u->as<Array>()->elem);
      x.mode = ExprMode::Value;
      break;
    case TypeKind::Pointer:
      if (auto* a = u->as<Pointer>()->elem->under_as<Array>()) {
        valid = true;
        length = a->len;
        x.type = ctx.slice(a->elem);
        x.mode = ExprMode::Value;
      }
      break;
    case TypeKind::Slice:
      valid = true;
      // x.type is left as it is, so slicing a defined slice type gives that same type again.
      x.mode = ExprMode::Value;
      break;
    default:
      break;
  }
  if (!valid) {
    error(e->pos, "cannot slice " + describe(x));
    x.mode = ExprMode::Invalid;
    return;
  }
  if (e->slice3 && (!e->high || !e->max)) {
    error(e->rbrack.valid() ? e->rbrack : e->pos, "middle index required in 3-index slice");
  }
  int64_t vals[3] = {-1, -1, -1};
  Expr* idx[3] = {e->low, e->high, e->max};
  // A slice index may equal the length, so the exclusive bound is one higher. For an array of 4,
  // a[4:] is accepted and a[5:] is out of bounds [0:5].
  int64_t bound = length >= 0 ? length + 1 : -1;
  for (int i = 0; i < 3; i++) {
    if (!idx[i]) continue;
    int64_t v;
    // An entry stays -1 when its index is omitted, not constant or wrong, and the comparison below
    // then skips it.
    if (index(idx[i], bound, &v)) vals[i] = v;
  }
  // constant indices must be in range and non-decreasing
  for (int i = 0; i < 3; i++) {
    if (vals[i] < 0) continue;
    // Each pair is compared, not just neighbours, because the middle index may be unknown:
    // s[3:n:2] gives 3, -1, 2 and is still reported as 2 < 3. The first bad pair ends the check.
    for (int j = i + 1; j < 3; j++) {
      if (vals[j] >= 0 && vals[i] > vals[j]) {
        error(idx[j]->pos, "invalid slice indices: " + std::to_string(vals[j]) + " < " + std::to_string(vals[i]));
        return;
      }
    }
  }
}

void Impl::type_assert(Operand& x, TypeAssertExpr* e) {
  expr(x, e->x);
  if (x.invalid()) {
    // The asserted type is resolved even though the operand failed, so that its own names and
    // errors are not overlooked.
    typ(e->atype);
    return;
  }
  auto* xi = x.type->under_as<Interface>();
  if (!xi) {
    // The cut relies on describe(x) starting with the expression text and two more characters, a
    // space and an opening parenthesis; the closing one comes from the description. A change to
    // that format has to be matched here.
    error(e->x->pos, "invalid operation: " + estr(e->x) + " (" + describe(x).substr(estr(e->x).size() + 2) +
                         " is not an interface");
    typ(e->atype);
    x.mode = ExprMode::Invalid;
    return;
  }
  Type* t = typ(e->atype);
  if (is_invalid(t)) {
    x.mode = ExprMode::Invalid;
    return;
  }
  std::string reason;
  // An impossible assertion is reported but still yields type t, so the code around it can be
  // checked further.
  if (!assertable_to(xi, t, &reason, x.type) && !inst_body_depth) error(e->x->pos, "impossible type assertion: " + estr(e) + "\n\t" + reason);
  // This mode marks a value that can also be used in the two-value form v, ok := x.(T).
  x.mode = ExprMode::CommaOk;
  x.type = t;
}

}  // namespace zerl::types
