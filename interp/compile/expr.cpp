// Expressions: constants, variables, operators, conversions, composite literals, selectors,
// indexing, slicing, type assertions and function literals.
#include <cstring>

#include "interp/compile/internal.h"
#include "interp/vm/glue.h"

namespace zerl::compile {

namespace {

// The opcode arithmetic depends on enum order: the 8, 16, 32 and 64-bit variants of an operation
// must be adjacent, narrowest first. vk_width runs from 0 to 3, so Add8 with a 32-bit kind gives
// Add8 + 2.
Op w4(Op base, VK k) { return Op(int(base) + vk_width(k)); }
// Here a family has eight adjacent opcodes, the four signed widths and then the four unsigned
// ones. DivI8 with U16 selects base + 4 + 1. Inserting an opcode inside such a family would
// silently select the wrong instruction.
Op t8(Op base, VK k) { return Op(int(base) + (vk_signed(k) ? 0 : 4) + vk_width(k)); }
bool is_float(VK k) { return k == VK::F32 || k == VK::F64; }
bool is_complex(VK k) { return k == VK::C64 || k == VK::C128; }
// Two-member families: the 32-bit float or 64-bit complex form comes first, and its
// double-precision form directly after it.
Op f2(Op base, VK k) { return Op(int(base) + (k == VK::F64 || k == VK::C128 ? 1 : 0)); }

bool is_iface(T::Type* t) { return t->underlying()->kind == T::TypeKind::Interface; }

// Strips parentheses and explicit generic instantiations in any nesting, so callers can test the
// node kind that really decides the code to emit.
Expr* unparen(Expr* e) {
  for (;;) {
    if (auto* p = e->as<ParenExpr>()) e = p->x;
    else if (is_func_instance(e)) e = static_cast<IndexExpr*>(e)->x;
    else return e;
  }
}

// The two's-complement bits of an integer constant.
int64_t ibits(const T::Constant* c) {
  // Non-negative values go through the unsigned conversion so that constants above the int64
  // maximum keep their bits: 2^64-1 becomes -1, which is the same 64-bit pattern.
  if (c->kind == T::Constant::Int) return c->i < 0 ? c->to_int64() : int64_t(c->to_uint64());
  return c->to_int64();
}

}  // namespace

int32_t FuncGen::const_int(int64_t v) {
  int32_t t = alloc(8);
  emit(Op::Const8, t).x.i = v;
  return t;
}

// The kind of t, not the form of the constant, picks the instruction, so the same literal 1
// becomes a one-byte store for int8 and a double for float64. dst must have room for t->size()
// bytes.
void FuncGen::const_value(const T::Constant* c, T::Type* t, int32_t dst) {
  VK k = vk_of(t);
  switch (k) {
    case VK::Bool: emit(Op::Const1, dst).x.i = c->b ? 1 : 0; return;
    case VK::I8: case VK::U8: emit(Op::Const1, dst).x.i = ibits(c); return;
    case VK::I16: case VK::U16: emit(Op::Const2, dst).x.i = ibits(c); return;
    case VK::I32: case VK::U32: emit(Op::Const4, dst).x.i = ibits(c); return;
    case VK::I64: case VK::U64: emit(Op::Const8, dst).x.i = ibits(c); return;
    case VK::F32: {
      float f = c->to_float();
      // The immediate field is an integer, so the float travels as its bit pattern: 1.0f is stored
      // as 0x3F800000. memcpy reinterprets the bits without breaking aliasing rules.
      int32_t bits;
      std::memcpy(&bits, &f, 4);
      emit(Op::Const4, dst).x.i = bits;
      return;
    }
    case VK::F64: {
      double f = c->to_double();
      emit(Op::Const8, dst).x.f = f;
      return;
    }
    case VK::C64: {
      float p[2] = {float(c->real()), float(c->imag())};
      int64_t bits;
      std::memcpy(&bits, p, 8);
      emit(Op::Const8, dst).x.i = bits;
      return;
    }
    case VK::C128: {
      // Sixteen bytes do not fit in the immediate, so the instruction holds a pointer to the pair.
      // The array must live as long as the emitted code, which is why it is on the heap and not a
      // local.
      auto* p = new double[2]{c->real(), c->imag()};
      emitp(Op::ConstN, dst, 0, 16, p);
      return;
    }
    case VK::Str: emitp(Op::ConstN, dst, 0, 16, P.string_literal(c->s)); return;
    default: zero(dst, t->size()); return;
  }
}

// Ends an expression whose value already sits in the frame at loc. With no destination requested
// (dst < 0) it hands back loc itself without a copy, so the result may be a variable's own slot,
// and a caller must not use it as scratch space.
static int32_t fin(FuncGen& g, int32_t loc, T::Type* t, int32_t dst) {
  if (dst < 0) return loc;
  g.move(dst, loc, t->size());
  return dst;
}

// Emits code for e and returns the frame offset of its value. A dst >= 0 asks for the value there;
// a negative dst lets the method choose, either a new temporary or an existing slot. Callers must
// use the returned offset in the second case.
int32_t FuncGen::expr(Expr* e, int32_t dst) {
  set_pos(e->pos);
  // This test comes before the switch so that a folded constant of whatever syntactic form, such
  // as 2*3+1, becomes one constant load and its operands are never compiled.
  if (e->mode == ExprMode::Constant && e->cval) {
    int32_t d = dst >= 0 ? dst : temp(e->type);
    const_value(e->cval, e->type, d);
    return d;
  }
  switch (e->kind) {
    case NodeKind::Ident: {
      auto* id = static_cast<Ident*>(e);
      T::Object* o = id->obj;
      if (!o) unsupported(e, "identifier without object");
      if (auto* v = o->as<T::Var>()) {
        if (v->is_global) {
          Place p;
          p.kind = Place::Global;
          p.addr = P.global(v);
          return read(p, v->type, dst);
        }
        VarLoc* loc = lookup(v);
        if (!loc) unsupported(e, "variable " + v->name);
        // A boxed variable's frame slot holds a pointer to its storage, so reading it takes a load
        // through that slot. An unboxed one is the slot itself.
        if (loc->boxed) return read(deref(loc->off), v->type, dst);
        return fin(*this, loc->off, v->type, dst);
      }
      if (auto* f = o->as<T::Func>()) {
        int32_t d = dst >= 0 ? dst : alloc(8);
        // A function used as a value is a single pointer-sized word, fixed at compile time because
        // a declared function captures nothing.
        emit(Op::Const8, d).x.p = vm::func_value(P.func_of(f));
        return d;
      }
      if (o->kind == T::ObjKind::Nil) {
        // nil takes its size from the type recorded on the expression, so the number of bytes
        // cleared follows what nil stands for at this point.
        int32_t d = dst >= 0 ? dst : temp(e->type);
        zero(d, e->type->size());
        return d;
      }
      unsupported(e, "identifier " + id->name);
    }
    case NodeKind::ParenExpr: return expr(static_cast<ParenExpr*>(e)->x, dst);
    case NodeKind::FuncLit: return func_lit(static_cast<FuncLit*>(e), dst);
    case NodeKind::CompositeLit: return composite(static_cast<CompositeLit*>(e), dst);
    case NodeKind::SelectorExpr: return selector(static_cast<SelectorExpr*>(e), dst);
    case NodeKind::IndexExpr:
      // An instantiation such as f[int] has the syntax of an index expression but selects a
      // function, so it has to be recognised before index() treats the brackets as an element
      // access.
      if (is_func_instance(e)) return expr(static_cast<IndexExpr*>(e)->x, dst);
      return index(static_cast<IndexExpr*>(e), dst);
    case NodeKind::SliceExpr: return slice_expr(static_cast<SliceExpr*>(e), dst);
    case NodeKind::TypeAssertExpr: return type_assert(static_cast<TypeAssertExpr*>(e), e->type, dst, -1);
    case NodeKind::CallExpr: return call_value(static_cast<CallExpr*>(e), dst);
    case NodeKind::StarExpr: {
      int32_t p = expr(static_cast<StarExpr*>(e)->x);
      return read(deref(p), e->type, dst);
    }
    case NodeKind::UnaryExpr: return unary(static_cast<UnaryExpr*>(e), dst);
    case NodeKind::BinaryExpr: return binary(static_cast<BinaryExpr*>(e), dst);
    default: unsupported(e, "this expression");
  }
}

// Evaluates e for storage in a slot of type target. Only a move into a different interface type
// changes the representation; otherwise the value is compiled straight into dst, which saves a
// temporary. A null target means no conversion is wanted.
int32_t FuncGen::expr_to(Expr* e, T::Type* target, int32_t dst) {
  if (!target || !is_iface(target) || T::identical(e->type, target)) return expr(e, dst);
  int32_t v = expr(e);
  return convert_assign(v, e->type, target, dst);
}

int32_t FuncGen::to_eface(int32_t src, T::Type* from) {
  return convert_assign(src, from, types::universe_any(), -1);
}

// Changes a value's representation for assignment from one type to another. Concrete targets need
// at most a copy. Interface targets are 16 bytes, and the work depends on whether each side has
// methods, since empty and non-empty interfaces are laid out differently.
int32_t FuncGen::convert_assign(int32_t src, T::Type* from, T::Type* to, int32_t dst) {
  if (!is_iface(to)) return fin(*this, src, to, dst);
  int32_t d = dst >= 0 ? dst : alloc(16);
  bool to_empty = to->underlying()->as<T::Interface>()->is_empty();
  if (is_iface(from)) {
    bool from_empty = from->underlying()->as<T::Interface>()->is_empty();
    if (from_empty && to_empty) {
      move(d, src, 16);
    } else if (!from_empty && to_empty) {
      emit(Op::IfaceToEface, d, src);
    } else if (!from_empty && T::identical(from, to)) {
      move(d, src, 16);
    } else {
      // The target has methods and differs from the source type, so its method table depends on
      // the dynamic type and must be found at run time. IfaceConv takes the empty form as input,
      // so a source with methods is first reduced to that form.
      int32_t e = src;
      if (!from_empty) {
        e = alloc(16);
        emit(Op::IfaceToEface, e, src);
      }
      emitp(Op::IfaceConv, d, e, 0, P.rtype(to));
    }
    return d;
  }
  // Untyped nil has no dynamic type to record. Both words must be zero, or the interface would
  // hold a typed nil and compare unequal to nil.
  if (from->as<T::Basic>() && static_cast<T::Basic*>(from)->bkind == T::BasicKind::UntypedNil) {
    zero(d, 16);
    return d;
  }
  // The concrete type is known here, so its type descriptor, or the method table pairing it with
  // the target interface, is resolved while compiling and embedded in the instruction.
  if (to_empty)
    emitp(Op::MakeEface, d, src, 0, P.rtype(from));
  else
    emitp(Op::MakeIface, d, src, 0, P.itab(to, from));
  return d;
}

// ---- places ----

namespace {
// Moves a place by off bytes without emitting code. Map elements and blanks have no address to
// shift. A SliceElem is also returned unchanged, since its disp holds the element size and not a
// displacement.
Place offset(Place p, int64_t off) {
  switch (p.kind) {
    case Place::Frame: p.off += int32_t(off); break;
    case Place::Mem: case Place::Global: p.disp += off; break;
    default: break;
  }
  return p;
}
}  // namespace

// Follows the first n steps of a field path, which has more than one step when a field is promoted
// through embedded structs. Steps through plain structs only add up offsets; code is emitted only
// where a pointer has to be loaded. If out is given, it receives the type of the last field
// reached.
Place FuncGen::field_place(Place base, T::Type* t, const std::vector<int>& path, size_t n, T::Type** out) {
  for (size_t k = 0; k < n; k++) {
    // An embedded pointer ends the run of constant offsets: its value is loaded into the frame and
    // the remaining steps count from the struct it points to.
    if (auto* pt = t->underlying()->as<T::Pointer>()) {
      int32_t ptr = read(base, t);
      base = deref(ptr);
      t = pt->elem;
    }
    auto* st = t->underlying()->as<T::Struct>();
    base = offset(base, st->offsets()[size_t(path[k])]);
    t = st->fields[size_t(path[k])]->type;
  }
  if (out) *out = t;
  return base;
}

// Returns an index as a 64-bit slot, the width used by the index and slice instructions. Narrower
// values are extended by their own signedness, so an int8 of -1 stays -1 while a uint8 of 255
// stays 255.
int32_t FuncGen::index_value(Expr* i) {
  if (i->mode == ExprMode::Constant && i->cval) return const_int(i->cval->to_int64());
  int32_t v = expr(i);
  VK k = vk_of(i->type);
  if (vk_width(k) == 3) return v;
  int32_t t = alloc(8);
  static const Op s[] = {Op::SExt8, Op::SExt16, Op::SExt32};
  static const Op z[] = {Op::ZExt8, Op::ZExt16, Op::ZExt32};
  emit(vk_signed(k) ? s[vk_width(k)] : z[vk_width(k)], t, v);
  return t;
}

// Gives the flag that tells the bounds check how to read the 64-bit index. It is needed because a
// uint64 of 2^63 has the same bits as the most negative int64. Constants report 0, as they were
// loaded as signed values.
uint8_t FuncGen::unsigned_index(Expr* i) {
  VK k = vk_of(i->type);
  return i->mode != ExprMode::Constant && vk_int(k) && !vk_signed(k) ? 1 : 0;
}

// Works out where e lives, without reading it, so the result can go to read, write or addr. The
// operands that locate it (pointers, map, key, index) are evaluated here, and the final access
// happens later. An expression with no location of its own is evaluated into the frame, and that
// slot is its place.
Place FuncGen::place(Expr* e) {
  e = unparen(e);
  set_pos(e->pos);
  switch (e->kind) {
    case NodeKind::Ident: {
      auto* id = static_cast<Ident*>(e);
      Place p;
      if (id->is_blank()) {
        p.kind = Place::Blank;
        return p;
      }
      if (auto* v = id->obj ? id->obj->as<T::Var>() : nullptr) {
        if (v->is_global) {
          p.kind = Place::Global;
          p.addr = P.global(v);
          return p;
        }
        VarLoc* loc = lookup(v);
        if (!loc) unsupported(e, "variable " + v->name);
        if (loc->boxed) return deref(loc->off);
        p.off = loc->off;
        return p;
      }
      break;
    }
    case NodeKind::SelectorExpr: {
      auto* s = static_cast<SelectorExpr*>(e);
      if (!s->selection && !s->cval) return place(s->sel);  // a package's variable
      if (s->selection && s->selection->kind == T::Selection::FieldVal) {
        T::Type* xt = s->x->type;
        Place base;
        // For a pointer operand the pointer's value supplies the base. For a struct operand the
        // struct's own place does, so x.a.b on a local variable becomes a plain frame offset with
        // no load.
        if (auto* pt = xt->underlying()->as<T::Pointer>()) {
          base = deref(expr(s->x));
          xt = pt->elem;
        } else {
          base = place(s->x);
          // A map element has no stable address, so the whole struct is copied out to the frame
          // and the field is located in that copy.
          if (base.kind == Place::MapElem) base.off = read(base, xt), base.kind = Place::Frame;
        }
        return field_place(base, xt, s->selection->index, s->selection->index.size(), nullptr);
      }
      break;
    }
    case NodeKind::IndexExpr: {
      auto* ix = static_cast<IndexExpr*>(e);
      T::Type* xt = ix->x->type->underlying();
      if (auto* mt = xt->as<T::Map>()) {
        Place p;
        p.kind = Place::MapElem;
        p.off = expr(ix->x);
        // The key is converted to the map's key type, so a concrete key for a map with interface
        // keys is boxed before the lookup hashes or compares it.
        p.key = expr_to(ix->indices[0], mt->key);
        p.map = ix->x->type;
        return p;
      }
      if (auto* st = xt->as<T::Slice>()) {
        int32_t s = expr(ix->x);
        int32_t i = index_value(ix->indices[0]);
        int32_t a = alloc(8);
        // The position is reset after the operands, because compiling them moved it to their own
        // source positions. IndexAddr can fail its bounds check, and the error belongs to the
        // bracket.
        set_pos(ix->lbrack);
        Instr& in = emit(Op::IndexAddr, a, s, i);
        in.d = int32_t(st->elem->size());
        in.u = unsigned_index(ix->indices[0]);
        return deref(a);
      }
      if (auto* at = xt->as<T::Array>()) {
        Expr* ie = ix->indices[0];
        int64_t es = at->elem->size();
        Place base = place(ix->x);
        if (base.kind == Place::MapElem) base.off = read(base, ix->x->type), base.kind = Place::Frame;
        // A constant index folds into the place with no run-time check: element 3 of an array of
        // 4-byte values is simply 12 bytes further on.
        if (ie->mode == ExprMode::Constant && ie->cval) return offset(base, ie->cval->to_int64() * es);
        int32_t i = index_value(ie);
        int32_t p = addr(base);
        int32_t a = alloc(8);
        set_pos(ix->lbrack);
        Instr& in = emit(Op::ArrIndexAddr, a, p, i);
        in.d = int32_t(es);
        // An array value carries no length at run time, unlike a slice, so the bound for the check
        // is embedded in the instruction.
        in.x.i = at->len;
        in.u = unsigned_index(ie);
        return deref(a);
      }
      if (auto* pt = xt->as<T::Pointer>()) {
        auto* at = pt->elem->underlying()->as<T::Array>();
        int32_t p = expr(ix->x);
        int32_t i = index_value(ix->indices[0]);
        int32_t a = alloc(8);
        set_pos(ix->lbrack);
        Instr& in = emit(Op::ArrIndexAddr, a, p, i);
        in.d = int32_t(at->elem->size());
        in.x.i = at->len;
        in.u = unsigned_index(ix->indices[0]);
        return deref(a);
      }
      break;
    }
    case NodeKind::StarExpr: return deref(expr(static_cast<StarExpr*>(e)->x));
    default: break;
  }
  // Reached by expressions such as calls, whose result exists only as a value. The default Place
  // is a frame slot, so setting its offset is enough.
  Place p;
  p.off = expr(e);
  return p;
}

// Loads the value of type t held at p. A frame place without a requested dst costs no instruction
// and returns the slot itself; the other kinds copy into dst or a new temporary. Eight-byte values
// have their own opcodes that need no size operand.
int32_t FuncGen::read(const Place& p, T::Type* t, int32_t dst) {
  int64_t size = t->size();
  switch (p.kind) {
    case Place::Frame: return fin(*this, p.off, t, dst);
    case Place::SliceElem: return read(elem_place(p), t, dst);
    case Place::Mem: {
      int32_t d = dst >= 0 ? dst : temp(t);
      if (size == 8)
        emit(Op::Load8, d, p.off).x.i = p.disp;
      else
        emit(Op::Load, d, p.off, int32_t(size)).x.i = p.disp;
      return d;
    }
    case Place::Global: {
      int32_t d = dst >= 0 ? dst : temp(t);
      emitp(size == 8 ? Op::GLoad8 : Op::GLoad, d, 0, int32_t(size), static_cast<uint8_t*>(p.addr) + p.disp);
      return d;
    }
    case Place::MapElem: {
      int32_t d = dst >= 0 ? dst : temp(t);
      Instr& in = emitp(Op::MapIndex, d, p.off, p.key, P.rtype(p.map));
      // -1 means that no slot wants the "found" flag. The type descriptor already fills the
      // pointer operand, so the value size follows in a Nop, which must stay directly after the
      // MapIndex.
      in.d = -1;
      emit(Op::Nop).x.i = size;
      return d;
    }
    case Place::Blank: break;
  }
  throw CompileError{"internal error: reading a blank place"};
}

// A SliceElem keeps the slice in off, the index in key, the element size in disp and the
// signedness flag in ukey. The bounds check is emitted here, when the element is read, written or
// addressed, and not when the place was built.
Place FuncGen::elem_place(const Place& p) {
  int32_t a = alloc(8);
  Instr& in = emit(Op::IndexAddr, a, p.off, p.key);
  in.d = int32_t(p.disp);
  in.u = p.ukey;
  return deref(a);
}

void FuncGen::write(const Place& p, int32_t src, T::Type* t) {
  int64_t size = t->size();
  switch (p.kind) {
    case Place::SliceElem: write(elem_place(p), src, t); return;
    case Place::Frame: move(p.off, src, size); return;
    case Place::Mem:
      // Storing a zero-size value moves no bytes, but a store through a nil pointer must still
      // panic, so only the check is emitted.
      if (size == 0) {
        emit(Op::NilCheck, p.off);
      } else if (size == 8) {
        emit(Op::Store8, p.off, src).x.i = p.disp;
      } else {
        emit(Op::Store, p.off, src, int32_t(size)).x.i = p.disp;
      }
      return;
    case Place::Global:
      emitp(size == 8 ? Op::GStore8 : Op::GStore, 0, src, int32_t(size), static_cast<uint8_t*>(p.addr) + p.disp);
      return;
    case Place::MapElem:
      emitp(Op::MapAssign, p.off, p.key, src, P.rtype(p.map));
      emit(Op::Nop).x.i = size;
      return;
    case Place::Blank: return;
  }
}

// Emits the address of p into a new slot. Map elements and blanks are rejected as internal errors,
// so callers must first copy a map element to the frame, as place() does for fields and array
// elements.
int32_t FuncGen::addr(const Place& p) {
  int32_t d = alloc(8);
  switch (p.kind) {
    case Place::Frame: emit(Op::FrameAddr, d, p.off); break;
    case Place::Mem: emit(Op::AddrOff, d, p.off).x.i = p.disp; break;
    case Place::Global: emitp(Op::GAddr, d, 0, 0, static_cast<uint8_t*>(p.addr) + p.disp); break;
    case Place::SliceElem: return addr(elem_place(p));
    default: throw CompileError{"internal error: address of a map element"};
  }
  return d;
}

// ---- operators ----

int32_t FuncGen::arith(Tok op, VK k, int32_t x, int32_t y, int32_t dst, T::Type* t) {
  int32_t d = dst >= 0 ? dst : temp(t);
  if (k == VK::Str) {
    emit(Op::StrConcat, d, x, y);
    return d;
  }
  Op o;
  if (vk_int(k)) {
    switch (op) {
      case Tok::Add: o = w4(Op::Add8, k); break;
      case Tok::Sub: o = w4(Op::Sub8, k); break;
      case Tok::Mul: o = w4(Op::Mul8, k); break;
      case Tok::Quo: o = t8(Op::DivI8, k); break;
      case Tok::Rem: o = t8(Op::RemI8, k); break;
      case Tok::And: o = w4(Op::And8, k); break;
      case Tok::Or: o = w4(Op::Or8, k); break;
      case Tok::Xor: o = w4(Op::Xor8, k); break;
      case Tok::AndNot: o = w4(Op::AndNot8, k); break;
      default: throw CompileError{"internal error: integer operator"};
    }
  } else if (is_float(k)) {
    switch (op) {
      case Tok::Add: o = f2(Op::AddF32, k); break;
      case Tok::Sub: o = f2(Op::SubF32, k); break;
      case Tok::Mul: o = f2(Op::MulF32, k); break;
      case Tok::Quo: o = f2(Op::DivF32, k); break;
      default: throw CompileError{"internal error: float operator"};
    }
  } else if (is_complex(k)) {
    switch (op) {
      case Tok::Add: o = f2(Op::AddC64, k); break;
      case Tok::Sub: o = f2(Op::SubC64, k); break;
      case Tok::Mul: o = f2(Op::MulC64, k); break;
      case Tok::Quo: o = f2(Op::DivC64, k); break;
      default: throw CompileError{"internal error: complex operator"};
    }
  } else {
    throw CompileError{"internal error: operator on " + t->str()};
  }
  emit(o, d, x, y);
  return d;
}

// The count has its own type, independent of the shifted value, and is always widened to 64 bits
// first. A right shift depends on the signedness of t (arithmetic or logical), while a left shift
// is the same for both.
int32_t FuncGen::shift(Tok op, T::Type* t, int32_t x, Expr* count, int32_t dst) {
  int32_t c;
  if (count->mode == ExprMode::Constant && count->cval) {
    // Constant counts are clamped to 1000, which gives the same result as the real count because
    // no integer here is wider than 64 bits: x << 5000 and x << 1000 both push every bit out.
    double cv = count->cval->kind == T::Constant::Int ? (count->cval->i < 0 ? -1.0 : count->cval->i > 1000 ? 1000.0 : double(count->cval->to_int64()))
                                                      : count->cval->real();
    c = const_int(cv < 0 ? -1 : cv > 1000 ? 1000 : int64_t(cv));
  } else {
    c = expr(count);
    VK ck = vk_of(count->type);
    if (vk_width(ck) < 3) {
      int32_t t2 = alloc(8);
      static const Op s[] = {Op::SExt8, Op::SExt16, Op::SExt32};
      static const Op z[] = {Op::ZExt8, Op::ZExt16, Op::ZExt32};
      emit(vk_signed(ck) ? s[vk_width(ck)] : z[vk_width(ck)], t2, c);
      c = t2;
    }
    // The sign check comes after widening, so it needs only one 64-bit form. Unsigned counts
    // cannot be negative and skip it.
    if (vk_signed(ck)) emit(Op::ShiftCheck, c);
  }
  VK k = vk_of(t);
  int32_t d = dst >= 0 ? dst : temp(t);
  emit(op == Tok::Shl ? w4(Op::Shl8, k) : t8(Op::ShrI8, k), d, x, c);
  return d;
}

int32_t FuncGen::binary(BinaryExpr* e, int32_t dst) {
  switch (e->op) {
    case Tok::LAnd:
    case Tok::LOr: {
      int32_t d = dst >= 0 ? dst : alloc(1, 1);
      // The left operand is written to the result slot, and that slot is then tested. If the jump
      // skips the right operand, the slot already holds the answer: false for &&, true for ||.
      expr(e->x, d);
      int j = pc();
      emit(e->op == Tok::LAnd ? Op::JmpIfNot : Op::JmpIf, d);
      expr(e->y, d);
      patch(j);
      return d;
    }
    case Tok::Eql: case Tok::Neq: case Tok::Lss: case Tok::Leq: case Tok::Gtr: case Tok::Geq:
      return compare(e->op, e->x, e->y, dst);
    case Tok::Shl: case Tok::Shr: {
      int32_t x = expr(e->x);
      return shift(e->op, e->type, x, e->y, dst);
    }
    default: {
      VK k = vk_of(e->type);
      bool wide = k == VK::I64 || k == VK::U64;
      // Adding or subtracting a 64-bit constant uses one instruction with an immediate in place of
      // a constant load and an add.
      if (wide && (e->op == Tok::Add || e->op == Tok::Sub) && e->y->mode == ExprMode::Constant && e->y->cval) {
        int32_t x = expr(e->x);
        int32_t d = dst >= 0 ? dst : alloc(8);
        int64_t c = ibits(e->y->cval);
        // x - 5 is emitted as x + (-5). The negation is done on unsigned values because negating
        // the smallest int64 would overflow, which is undefined for signed types.
        emit(Op::AddK64, d, x).x.i = e->op == Tok::Add ? c : int64_t(0 - uint64_t(c));
        return d;
      }
      int32_t x = expr(e->x);
      int32_t y = expr(e->y);
      return arith(e->op, k, x, y, dst, e->type);
    }
  }
}

int32_t FuncGen::compare(Tok op, Expr* xe, Expr* ye, int32_t dst) {
  int32_t x = expr(xe);
  int32_t y = expr(ye);
  return compare_locs(op, x, xe->type, y, ye->type, dst);
}

// Compares two values already in the frame and leaves a one-byte bool. It is separate from compare
// so that callers holding locations and not expressions can use it.
int32_t FuncGen::compare_locs(Tok op, int32_t x, T::Type* tx, int32_t y, T::Type* ty, int32_t dst) {
  int32_t d = dst >= 0 ? dst : alloc(1, 1);
  bool eq = op == Tok::Eql;
  // If either side is an interface, both are brought to the empty form, so that a concrete value
  // can be compared with an interface by dynamic type and value.
  if (is_iface(tx) || is_iface(ty)) {
    x = to_eface(x, tx);
    y = to_eface(y, ty);
    emit(eq ? Op::IfaceEq : Op::IfaceNe, d, x, y);
    return d;
  }
  VK k = vk_of(tx);
  // Only "less" and "less or equal" opcodes are used: a > b becomes b < a, and a >= b becomes b <=
  // a. Only the slots are exchanged; the operands were already evaluated in source order.
  bool swap = op == Tok::Gtr || op == Tok::Geq;
  if (swap) std::swap(x, y);
  bool lt = op == Tok::Lss || op == Tok::Gtr;
  Op o;
  if (vk_int(k) || k == VK::Bool) {
    if (op == Tok::Eql || op == Tok::Neq)
      o = w4(eq ? Op::Eq8 : Op::Ne8, k);
    else
      o = t8(lt ? Op::LtI8 : Op::LeI8, k);
  } else if (is_float(k)) {
    if (op == Tok::Eql || op == Tok::Neq)
      o = f2(eq ? Op::EqF32 : Op::NeF32, k);
    else
      o = f2(lt ? Op::LtF32 : Op::LeF32, k);
  } else if (is_complex(k)) {
    o = f2(eq ? Op::EqC64 : Op::NeC64, k);
  } else if (k == VK::Str) {
    if (op == Tok::Eql || op == Tok::Neq)
      o = eq ? Op::StrEq : Op::StrNe;
    else
      o = lt ? Op::StrLt : Op::StrLe;
  } else if (k == VK::Word || k == VK::Slice) {
    o = eq ? Op::Eq64 : Op::Ne64;
  } else {
    // Structs, arrays and other composite kinds are compared at run time with the help of the type
    // descriptor.
    emitp(eq ? Op::ValEq : Op::ValNe, d, x, y, P.rtype(tx));
    return d;
  }
  emit(o, d, x, y);
  return d;
}

// Emits a test of e that jumps when its value equals jump_if and falls through otherwise. The
// targets are not known yet, so the index of each jump is appended to jumps and the caller must
// patch them all. No bool is stored when the test can be built from jumps directly.
void FuncGen::cond(Expr* e, bool jump_if, std::vector<int>& jumps) {
  e = unparen(e);
  set_pos(e->pos);
  if (e->mode == ExprMode::Constant && e->cval) {
    // A constant condition becomes either an unconditional jump or no code at all.
    if (e->cval->b == jump_if) {
      jumps.push_back(pc());
      emit(Op::Jmp);
    }
    return;
  }
  if (auto* u = e->as<UnaryExpr>(); u && u->op == Tok::Not) {
    cond(u->x, !jump_if, jumps);
    return;
  }
  if (auto* b = e->as<BinaryExpr>()) {
    if (b->op == Tok::LAnd || b->op == Tok::LOr) {
      bool is_and = b->op == Tok::LAnd;
      if (jump_if != is_and) {
        // && jumping when false / || jumping when true: either side decides
        cond(b->x, jump_if, jumps);
        cond(b->y, jump_if, jumps);
      } else {
        // The left operand alone can settle the fall-through case. For "jump if a && b", a false a
        // must skip the test of b and continue after it, so its jumps are collected in skip and
        // patched to this point.
        std::vector<int> skip;
        cond(b->x, !jump_if, skip);
        cond(b->y, jump_if, jumps);
        for (int j : skip) patch(j);
      }
      return;
    }
    bool cmp = b->op == Tok::Eql || b->op == Tok::Neq || b->op == Tok::Lss || b->op == Tok::Leq ||
               b->op == Tok::Gtr || b->op == Tok::Geq;
    // Interfaces are left to compare_locs, which first has to convert their form.
    if (cmp && !is_iface(b->x->type) && !is_iface(b->y->type)) {
      VK k = vk_of(b->x->type);
      bool eqop = b->op == Tok::Eql || b->op == Tok::Neq;
      // The fused compare-and-jump opcodes are used for int64 in every relation, but for uint64
      // and pointer-like words only with == and !=, where signedness does not matter.
      if (k == VK::I64 || (eqop && (k == VK::U64 || k == VK::Word))) {
        Tok op = b->op;
        // Jumping on false is the same as jumping on the opposite relation: "unless a < b" becomes
        // "if a >= b". This holds for integers but would fail for floats, where NaN makes both
        // relations false.
        if (!jump_if) {
          switch (op) {
            case Tok::Eql: op = Tok::Neq; break;
            case Tok::Neq: op = Tok::Eql; break;
            case Tok::Lss: op = Tok::Geq; break;
            case Tok::Leq: op = Tok::Gtr; break;
            case Tok::Gtr: op = Tok::Leq; break;
            default: op = Tok::Lss; break;
          }
        }
        // idx is the offset into two opcode runs that must keep this order: ==, !=, <, <=, >, >=.
        int idx;
        switch (op) {
          case Tok::Eql: idx = 0; break;
          case Tok::Neq: idx = 1; break;
          case Tok::Lss: idx = 2; break;
          case Tok::Leq: idx = 3; break;
          case Tok::Gtr: idx = 4; break;
          default: idx = 5; break;
        }
        int32_t x = expr(b->x);
        Expr* y = b->y;
        if (y->mode == ExprMode::Constant && y->cval && y->cval->kind == T::Constant::Int) {
          // pc() is recorded after the operands are compiled and just before the emit, so it names
          // the jump itself, which is the instruction to be patched.
          jumps.push_back(pc());
          emit(Op(int(Op::JEqK64) + idx), x).x.i = k == VK::U64 ? int64_t(y->cval->to_uint64()) : y->cval->to_int64();
        } else {
          int32_t yv = expr(y);
          jumps.push_back(pc());
          emit(Op(int(Op::JEq64) + idx), x, yv);
        }
        return;
      }
    }
  }
  int32_t v = expr(e);
  jumps.push_back(pc());
  emit(jump_if ? Op::JmpIf : Op::JmpIfNot, v);
}

int32_t FuncGen::unary(UnaryExpr* e, int32_t dst) {
  switch (e->op) {
    case Tok::Add: return expr(e->x, dst);
    case Tok::Sub: {
      int32_t x = expr(e->x);
      VK k = vk_of(e->type);
      int32_t d = dst >= 0 ? dst : temp(e->type);
      if (vk_int(k))
        emit(w4(Op::Neg8, k), d, x);
      else if (is_float(k))
        emit(f2(Op::NegF32, k), d, x);
      else
        emit(f2(Op::NegC64, k), d, x);
      return d;
    }
    case Tok::Xor: {
      int32_t x = expr(e->x);
      int32_t d = dst >= 0 ? dst : temp(e->type);
      emit(w4(Op::Com8, vk_of(e->type)), d, x);
      return d;
    }
    case Tok::Not: {
      int32_t x = expr(e->x);
      int32_t d = dst >= 0 ? dst : alloc(1, 1);
      emit(Op::Not, d, x);
      return d;
    }
    case Tok::And: {
      Expr* x = unparen(e->x);
      // &T{...} allocates a new object, unlike & on a variable, which takes the address of
      // existing storage.
      if (auto* cl = x->as<CompositeLit>()) {
        T::Type* t = cl->type;
        // The literal is built completely in the frame before dst is written, so in p = &T{n: p.n}
        // the field still reads the old p.
        int32_t v = composite(cl, -1);
        int32_t d = dst >= 0 ? dst : alloc(8);
        Instr& in = emit(Op::New, d, 0, P.rtype(t)->has_pointers ? 1 : 0);
        // A zero-size type still gets one byte, so the resulting pointer is not nil. The flag in
        // the New instruction says whether the object holds pointers.
        in.x.i = std::max<int64_t>(t->size(), 1);
        if (t->size()) emit(Op::Store, d, v, int32_t(t->size())).x.i = 0;
        return d;
      }
      int32_t a = addr(place(x));
      return fin(*this, a, e->type, dst);
    }
    case Tok::Arrow: return recv(e->x, e->type, dst, -1);
    default: unsupported(e, std::string("operator ") + std::string(tok_string(e->op)));
  }
}

// ok_dst is the slot for the second result of v, ok := <-c; -1 means it is not wanted.
int32_t FuncGen::recv(Expr* chan, T::Type* elem, int32_t dst, int32_t ok_dst) {
  int32_t c = expr(chan);
  int32_t d = dst >= 0 ? dst : temp(elem);
  emit(Op::Recv, d, c).d = ok_dst;
  return d;
}

// ---- conversions ----

int32_t FuncGen::conversion(Expr* x, T::Type* to, int32_t dst) {
  int32_t v = expr(x);
  return convert_value(v, x->type, to, dst);
}

// Converts explicitly between types, picking the first rule that fits the two kinds. The order
// matters: interfaces and strings come before the numeric rules, and whatever is left shares one
// representation and is only copied.
int32_t FuncGen::convert_value(int32_t src, T::Type* from, T::Type* to, int32_t dst) {
  if (is_iface(to)) return convert_assign(src, from, to, dst);
  T::Type* fu = from->underlying();
  T::Type* tu = to->underlying();
  VK fk = vk_of(from), tk = vk_of(to);
  int32_t d = dst >= 0 ? dst : temp(to);
  auto widen = [&](int32_t s, VK k) {
    if (vk_width(k) == 3) return s;
    int32_t t = alloc(8);
    static const Op sx[] = {Op::SExt8, Op::SExt16, Op::SExt32};
    static const Op zx[] = {Op::ZExt8, Op::ZExt16, Op::ZExt32};
    emit(vk_signed(k) ? sx[vk_width(k)] : zx[vk_width(k)], t, s);
    return t;
  };
  if (tk == VK::Str && fk != VK::Str) {
    if (vk_int(fk)) {
      int32_t w = widen(src, fk);
      if (fk == VK::U64) {
        // values above MaxInt64 are not runes
        int32_t t = alloc(8);
        emit(Op::Mov8, t, w);
        emit(Op::StrFromRune, d, t);
      } else {
        emit(Op::StrFromRune, d, w);
      }
      return d;
    }
    if (auto* sl = fu->as<T::Slice>()) {
      // The element kind alone separates the byte and rune conversions, since both source types
      // are slices.
      VK ek = vk_of(sl->elem);
      emit(ek == VK::U8 ? Op::StrFromBytes : Op::StrFromRunes, d, src);
      return d;
    }
  }
  if (fk == VK::Slice && tu->as<T::Pointer>()) {
    // (*[n]T)(s)
    int64_t n = tu->as<T::Pointer>()->elem->underlying()->as<T::Array>()->len;
    emit(Op::SliceToArrPtr, d, src).x.i = n;
    return d;
  }
  if (fk == VK::Str && tk == VK::Slice) {
    VK ek = vk_of(tu->as<T::Slice>()->elem);
    emit(ek == VK::U8 ? Op::BytesFromStr : Op::RunesFromStr, d, src);
    return d;
  }
  if (vk_int(fk) && vk_int(tk)) {
    // Narrowing keeps the low bytes, which come first in a little-endian slot: 0x1234 as int8
    // copies just 0x34. Widening extends by the source's signedness, so int8 -1 becomes uint32
    // 0xFFFFFFFF.
    if (vk_width(tk) <= vk_width(fk)) {
      move(d, src, to->size());
    } else {
      int32_t w = widen(src, fk);
      move(d, w, to->size());
    }
    return d;
  }
  if (vk_int(fk) && is_float(tk)) {
    int32_t w = widen(src, fk);
    // Only uint64 needs its own conversion. After zero extension each narrower unsigned value fits
    // in an int64, so the signed opcode gives the right result.
    Op o = tk == VK::F64 ? (fk == VK::U64 ? Op::U64toF64 : Op::I64toF64)
                         : (fk == VK::U64 ? Op::U64toF32 : Op::I64toF32);
    emit(o, d, w);
    return d;
  }
  if (is_float(fk) && vk_int(tk)) {
    // The float opcodes produce 64 bits, so a narrower target goes through an 8-byte temporary;
    // writing into d directly would overrun its neighbours.
    int32_t t = vk_width(tk) == 3 ? d : alloc(8);
    bool u = !vk_signed(tk);
    Op o = fk == VK::F64 ? (u ? Op::F64toU64 : Op::F64toI64) : (u ? Op::F32toU64 : Op::F32toI64);
    // Narrow unsigned targets convert through int64 and then truncate: 300.0 to uint8 gives 300,
    // or 0x12C, whose low byte is 44.
    if (u && vk_width(tk) < 3) o = fk == VK::F64 ? Op::F64toI64 : Op::F32toI64;
    emit(o, t, src);
    move(d, t, to->size());
    return d;
  }
  if (is_float(fk) && is_float(tk)) {
    if (fk == tk)
      move(d, src, to->size());
    else
      emit(fk == VK::F32 ? Op::F32toF64 : Op::F64toF32, d, src);
    return d;
  }
  if (is_complex(fk) && is_complex(tk)) {
    if (fk == tk)
      move(d, src, to->size());
    else
      emit(fk == VK::C64 ? Op::C64toC128 : Op::C128toC64, d, src);
    return d;
  }
  move(d, src, to->size());
  return d;
}

// ---- composite literals ----

int32_t FuncGen::composite(CompositeLit* e, int32_t dst) {
  T::Type* t = e->type;
  // &T{...} elided in a composite literal of *T (or of a named pointer type's) elements
  if (auto* pt = t->underlying()->as<T::Pointer>()) {
    T::Type* et = pt->elem;
    // The element is built in a frame temporary and then copied to a new object, and the literal's
    // value is the pointer to it.
    int32_t v = temp(et);
    composite_into(e, et, v);
    int32_t d = dst >= 0 ? dst : alloc(8);
    Instr& in = emit(Op::New, d, 0, P.rtype(et)->has_pointers ? 1 : 0);
    in.x.i = std::max<int64_t>(et->size(), 1);
    if (et->size()) emit(Op::Store, d, v, int32_t(et->size())).x.i = 0;
    return d;
  }
  int32_t d = dst >= 0 ? dst : temp(t);
  composite_into(e, t, d);
  return d;
}

// Builds the literal in place at d. Nested values are compiled straight into their final offsets
// where no conversion is needed, and parts the literal does not mention must be cleared first, as
// frame slots can hold old data.
void FuncGen::composite_into(CompositeLit* e, T::Type* t, int32_t d) {
  T::Type* u = t->underlying();
  if (auto* st = u->as<T::Struct>()) {
    // A positional literal sets every field: without padding or blank fields, nothing is
    // left to clear.
    bool full = !e->elts.empty() && e->elts.size() == st->fields.size() && !e->elts[0]->as<KeyValueExpr>();
    int64_t covered = 0;
    for (auto* f : st->fields) {
      covered += f->type->size();
      if (f->name == "_") full = false;
    }
    // Comparing the summed field sizes with the struct size detects padding: an int8 followed by
    // an int64 covers 9 of 16 bytes, so the slot is cleared first.
    if (!full || covered != t->size()) zero(d, t->size());
    for (size_t i = 0; i < e->elts.size(); i++) {
      Expr* v = e->elts[i];
      size_t fi = i;
      if (auto* kv = v->as<KeyValueExpr>()) {
        auto* key = kv->key->as<Ident>();
        // Keyed fields are matched by name and may come in a different order from the declaration;
        // values are still evaluated in source order.
        for (fi = 0; fi < st->fields.size(); fi++)
          if (st->fields[fi]->name == key->name) break;
        v = kv->value;
      }
      if (st->fields[fi]->name == "_") {
        expr(v);  // evaluated, but a blank field stays zero
        continue;
      }
      expr_to(v, st->fields[fi]->type, d + int32_t(st->offsets()[fi]));
    }
    return;
  }
  if (auto* at = u->as<T::Array>()) {
    bool keyed = false;
    for (Expr* v : e->elts) keyed = keyed || v->as<KeyValueExpr>();
    // A keyed literal can leave gaps even when its element count looks complete, so it is cleared
    // whenever a key appears.
    if (keyed || int64_t(e->elts.size()) != at->len) zero(d, t->size());
    int64_t idx = 0, es = at->elem->size();
    for (Expr* v : e->elts) {
      if (auto* kv = v->as<KeyValueExpr>()) {
        idx = kv->key->cval->to_int64();
        v = kv->value;
      }
      expr_to(v, at->elem, d + int32_t(idx * es));
      idx++;
    }
    return;
  }
  if (auto* sl = u->as<T::Slice>()) {
    // The length is the highest index used plus one, not the number of elements: []int{5: a, b}
    // puts b at index 6 and has length 7.
    int64_t n = 0, idx = 0, es = sl->elem->size();
    for (Expr* v : e->elts) {
      if (auto* kv = v->as<KeyValueExpr>()) idx = kv->key->cval->to_int64();
      idx++;
      n = std::max(n, idx);
    }
    // The pointer to the backing array is used by each store below, so its slot comes from
    // alloc_keep and must survive the temporaries being released in the loop.
    int32_t base = alloc_keep(8);
    Instr& in = emit(Op::New, base, 0, P.rtype(sl->elem)->has_pointers ? 1 : 0);
    // An empty literal still allocates one byte: []int{} must have a non-nil data pointer, as
    // comparison with nil looks only at that word.
    in.x.i = std::max<int64_t>(n * es, 1);
    idx = 0;
    for (Expr* v : e->elts) {
      if (auto* kv = v->as<KeyValueExpr>()) {
        idx = kv->key->cval->to_int64();
        v = kv->value;
      }
      int32_t saved = top;
      int32_t x = expr_to(v, sl->elem);
      if (es == 8)
        emit(Op::Store8, base, x).x.i = idx * es;
      else if (es)
        emit(Op::Store, base, x, int32_t(es)).x.i = idx * es;
      // Releases the temporaries of this element, so the frame does not grow with the length of
      // the literal. The stack top never drops below floor.
      if (top > floor) top = std::max(saved, floor);
      idx++;
    }
    move(d, base, 8);
    // Length and capacity are equal in a new literal; they follow the data pointer at offsets 8
    // and 16.
    emit(Op::Const8, d + 8).x.i = n;
    emit(Op::Const8, d + 16).x.i = n;
    return;
  }
  if (auto* mt = u->as<T::Map>()) {
    // The element count is passed as a size hint when the map is made.
    int32_t h = const_int(int64_t(e->elts.size()));
    emitp(Op::MakeMap, d, h, 0, P.rtype(t));
    for (Expr* v : e->elts) {
      auto* kv = v->as<KeyValueExpr>();
      int32_t k = expr_to(kv->key, mt->key);
      int32_t x = expr_to(kv->value, mt->elem);
      emitp(Op::MapAssign, d, k, x, P.rtype(t));
      emit(Op::Nop).x.i = mt->elem->size();
    }
    return;
  }
  unsupported(e, "composite literal of type " + t->str());
}

// ---- function literals ----

int32_t FuncGen::func_lit(FuncLit* e, int32_t dst) {
  auto* sig = e->type->underlying()->as<T::Signature>();
  // Go's names: main.f.func1 in f, main.f.func1.1 in that closure, main.glob..func1 in the
  // initialisers of package variables
  std::string n = std::to_string(++closure_count(F));
  std::string name = F->name + "." + n;
  if (!outer && F == P.package_init)
    name = F->name.substr(0, F->name.size() - 5) + ".glob..func" + n;
  else if (!outer)
    name = F->name + ".func" + n;
  vm::Func* f = P.new_func(name, F->file);
  f->line = e->pos.line;
  SigLayout L2 = sig_layout(sig, nullptr);
  f->results_size = L2.results_size;
  f->params_off = L2.params_off;
  f->params_size = L2.params_size;
  f->frame_size = L2.args_end;
  FuncGen g(P, f, this);
  g.body(sig, nullptr, nullptr, nullptr, e->body, false);
  g.check_frame(e);
  int32_t d = dst >= 0 ? dst : alloc(8);
  // With no captured variables the function value is a constant, and nothing is allocated when the
  // literal is evaluated.
  if (g.captures.empty()) {
    emit(Op::Const8, d).x.p = vm::func_value(f);
    return d;
  }
  // Each captured variable contributes a pointer and not its value, so closure and enclosing
  // function see each other's assignments. A boxed variable's slot already is that pointer; for an
  // unboxed one its frame address is taken. The order must match g.captures.
  int32_t slots = alloc(8 * int64_t(g.captures.size()));
  for (size_t i = 0; i < g.captures.size(); i++) {
    T::Var* v = g.captures[i];
    VarLoc* loc = lookup(v);
    if (loc->boxed)
      move(slots + int32_t(8 * i), loc->off, 8);
    else
      emit(Op::FrameAddr, slots + int32_t(8 * i), loc->off);
  }
  emitp(Op::MakeClosure, d, slots, int32_t(g.captures.size()), f);
  return d;
}

// ---- selectors, indexing, slicing, assertions ----

int32_t FuncGen::selector(SelectorExpr* e, int32_t dst) {
  // Without a selection this is a package-qualified name, so the part after the dot is an ordinary
  // identifier.
  if (!e->selection) return expr(e->sel, dst);
  switch (e->selection->kind) {
    case T::Selection::FieldVal: return read(place(e), e->type, dst);
    case T::Selection::MethodVal: return method_value(e, dst);
    case T::Selection::MethodExpr: {
      int32_t d = dst >= 0 ? dst : alloc(8);
      auto* m = static_cast<T::Func*>(e->selection->obj);
      // A method expression T.m is a plain function that takes the receiver as its first argument,
      // so it is a compile-time constant. A method value has to bind a receiver and is handled by
      // method_value.
      emit(Op::Const8, d).x.p = vm::func_value(P.method_expr(e->selection->recv, m, e->selection->index));
      return d;
    }
  }
  return -1;
}

int32_t FuncGen::index(IndexExpr* e, int32_t dst) {
  T::Type* xt = e->x->type->underlying();
  if (xt->as<T::Map>()) return map_index(e, e->type, dst, -1);
  if (vk_of(xt) == VK::Str) {
    int32_t s = expr(e->x);
    int32_t i = index_value(e->indices[0]);
    int32_t d = dst >= 0 ? dst : alloc(1, 1);
    set_pos(e->lbrack);  // a failed index check is at its '['
    emit(Op::StrIndex, d, s, i).u = unsigned_index(e->indices[0]);
    return d;
  }
  // Slices of 8-byte elements get one instruction that checks the index and loads the value; other
  // sizes go through place() and read(), which emit the address calculation and the load
  // separately.
  if (auto* st = xt->as<T::Slice>(); st && st->elem->size() == 8) {
    int32_t s = expr(e->x);
    int32_t i = index_value(e->indices[0]);
    int32_t d = dst >= 0 ? dst : alloc(8);
    set_pos(e->lbrack);
    emit(Op::SliceLoad8, d, s, i).u = unsigned_index(e->indices[0]);
    return d;
  }
  return read(place(e), e->type, dst);
}

// Serves both v := m[k] and v, ok := m[k]; in the second form ok_dst is the slot that receives
// whether the key was present.
int32_t FuncGen::map_index(IndexExpr* e, T::Type* vt, int32_t dst, int32_t ok_dst) {
  auto* mt = e->x->type->underlying()->as<T::Map>();
  int32_t m = expr(e->x);
  int32_t k = expr_to(e->indices[0], mt->key);
  int32_t d = dst >= 0 ? dst : temp(vt);
  Instr& in = emitp(Op::MapIndex, d, m, k, P.rtype(e->x->type));
  in.d = ok_dst;
  emit(Op::Nop).x.i = vt->size();
  return d;
}

int32_t FuncGen::slice_expr(SliceExpr* e, int32_t dst) {
  T::Type* xt = e->x->type->underlying();
  int32_t d = dst >= 0 ? dst : temp(e->type);
  if (vk_of(xt) == VK::Str) {
    int32_t s = expr(e->x);
    int32_t lo = e->low ? index_value(e->low) : const_int(0);
    // -1 marks a missing high bound, which cannot be confused with a frame offset.
    int32_t hi = e->high ? index_value(e->high) : -1;
    set_pos(e->lbrack);
    Instr& in = emit(Op::StrSlice, d, s, lo);
    in.d = hi;
    // One signedness bit per bound, with low in bit 0 and high in bit 1; the slice and array forms
    // below add max in bit 2.
    in.u = uint8_t((e->low ? unsigned_index(e->low) : 0) | (e->high ? unsigned_index(e->high) << 1 : 0));
    return d;
  }
  int32_t base;
  int64_t es, alen = -1;
  if (auto* st = xt->as<T::Slice>()) {
    base = expr(e->x);
    es = st->elem->size();
  } else if (auto* at = xt->as<T::Array>()) {
    // An array is sliced by address, so the result shares its storage and writes through the slice
    // reach the array.
    base = addr(place(e->x));
    es = at->elem->size();
    alen = at->len;
  } else {
    auto* pa = xt->as<T::Pointer>()->elem->underlying()->as<T::Array>();
    base = expr(e->x);
    es = pa->elem->size();
    alen = pa->len;
  }
  // The bounds go into one 24-byte block: low at 0, high at 8, max at 16. A missing low is stored
  // as 0. Missing high and max leave their slots unset, and the flags tell the instruction not to
  // read them.
  int32_t ops = alloc(24);
  if (e->low)
    index_value_into(e->low, ops);
  else
    emit(Op::Const8, ops).x.i = 0;
  int flags = 0;
  if (e->high) {
    index_value_into(e->high, ops + 8);
    flags |= 1;
  }
  if (e->max) {
    index_value_into(e->max, ops + 16);
    flags |= 2;
  }
  uint8_t u = uint8_t((e->low ? unsigned_index(e->low) : 0) | (e->high ? unsigned_index(e->high) << 1 : 0) |
                      (e->max ? unsigned_index(e->max) << 2 : 0));
  set_pos(e->lbrack);
  if (alen < 0) {
    Instr& in = emit(Op::SliceSlice, d, base, ops);
    in.d = flags;
    in.x.i = es;
    in.u = u;
  } else {
    Instr& in = emit(Op::ArrSlice, d, base, ops);
    in.d = flags;
    in.x.i = es;
    in.u = u;
    // The array length needs an extra operand because x already holds the element size, so it
    // travels in the following Nop.
    emit(Op::Nop).x.i = alen;
  }
  return d;
}

void FuncGen::index_value_into(Expr* e, int32_t dst) {
  int32_t v = index_value(e);
  move(dst, v, 8);
}

// Handles x.(T) for concrete and interface targets. ok_dst >= 0 selects the Ok opcodes, used for
// the two-result form; otherwise the plain opcodes are emitted.
int32_t FuncGen::type_assert(TypeAssertExpr* e, T::Type* to, int32_t dst, int32_t ok_dst) {
  T::Type* xt = e->x->type;
  int32_t x = expr(e->x);
  // The assert opcodes take only the empty interface form, so a source with methods is converted
  // first.
  if (!xt->underlying()->as<T::Interface>()->is_empty()) {
    int32_t t = alloc(16);
    emit(Op::IfaceToEface, t, x);
    x = t;
  }
  int32_t d = dst >= 0 ? dst : temp(to);
  if (is_iface(to)) {
    bool empty = to->underlying()->as<T::Interface>()->is_empty();
    Instr& in = emitp(ok_dst >= 0 ? Op::AssertIfaceOk : Op::AssertIface, d, x, empty ? 1 : 0, P.rtype(to));
    in.d = ok_dst;
  } else {
    Instr& in = emitp(ok_dst >= 0 ? Op::AssertTypeOk : Op::AssertType, d, x, int32_t(to->size()), P.rtype(to));
    in.d = ok_dst;
  }
  // The Nop hands over the static type of the operand alongside the target type that the assertion
  // itself carries, and must follow it directly.
  emit(Op::Nop).x.p = P.rtype(xt);
  return d;
}

}  // namespace zerl::compile
