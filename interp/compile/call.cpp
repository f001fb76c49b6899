// Calls: static functions, methods, interface methods, func values, method values, built-ins.
#include "interp/compile/internal.h"

namespace zerl::compile {

namespace {
int64_t align_up(int64_t x, int64_t a) { return (x + a - 1) / a * a; }
Expr* unparen(Expr* e) {
  for (;;) {
    if (auto* p = e->as<ParenExpr>()) e = p->x;
    else if (is_func_instance(e)) e = static_cast<IndexExpr*>(e)->x;
    else return e;
  }
}
bool is_iface(T::Type* t) { return t->underlying()->kind == T::TypeKind::Interface; }
}  // namespace

int32_t FuncGen::call_value(CallExpr* e, int32_t dst) {
  Expr* fun = unparen(e->fun);
  if (fun->mode == ExprMode::TypeExpr) return conversion(e->args[0], e->type, dst);
  if (fun->mode == ExprMode::Builtin) {
    T::Object* o = nullptr;
    if (auto* id = fun->as<Ident>()) o = id->obj;
    if (auto* s = fun->as<SelectorExpr>()) o = s->sel->obj;
    auto* b = o ? o->as<T::Builtin>() : nullptr;
    if (!b) unsupported(e, "built-in call");
    return builtin(e, b->id, dst);
  }
  int32_t r = call(e);
  if (!e->type || e->type->as<T::Tuple>() || e->mode == ExprMode::NoValue) return r;
  if (dst < 0) return r;
  move(dst, r, e->type->size());
  return dst;
}

// Builds a []elem from values (location, type) into dst.
void FuncGen::build_slice(T::Type* elem, const std::vector<std::pair<int32_t, T::Type*>>& vals, int32_t dst) {
  if (vals.empty()) {
    zero(dst, 24);
    return;
  }
  int64_t es = elem->size(), n = int64_t(vals.size());
  int32_t base = alloc(8);
  Instr& in = emit(Op::New, base, 0, P.rtype(elem)->has_pointers ? 1 : 0);
  in.x.i = std::max<int64_t>(n * es, 1);
  for (size_t i = 0; i < vals.size(); i++) {
    int32_t v = convert_assign(vals[i].first, vals[i].second, elem);
    if (es == 8)
      emit(Op::Store8, base, v).x.i = int64_t(i) * es;
    else if (es)
      emit(Op::Store, base, v, int32_t(es)).x.i = int64_t(i) * es;
  }
  move(dst, base, 8);
  emit(Op::Const8, dst + 8).x.i = n;
  emit(Op::Const8, dst + 16).x.i = n;
}

void FuncGen::args(CallExpr* e, T::Signature* s, const SigLayout& Ls, int32_t cb) {
  size_t n = s->params->len();
  bool spread = s->variadic && !e->has_dots();
  size_t fixed = spread ? n - 1 : n;
  auto slot = [&](size_t i) { return cb + Ls.params_off + Ls.param_offs[i]; };
  // f(g()) with a multi-value g
  if (e->args.size() == 1 && e->args[0]->type && e->args[0]->type->as<T::Tuple>()) {
    auto* tup = e->args[0]->type->as<T::Tuple>();
    auto* inner = unparen(e->args[0])->as<CallExpr>();
    auto* isig = unparen(inner->fun)->type->underlying()->as<T::Signature>();
    SigLayout IL = sig_layout(isig, nullptr);
    int32_t r = call(inner);
    std::vector<std::pair<int32_t, T::Type*>> extra;
    for (size_t i = 0; i < tup->len(); i++) {
      if (i < fixed)
        convert_assign(r + IL.res_offs[i], tup->at(i), s->params->at(i), slot(i));
      else
        extra.push_back({r + IL.res_offs[i], tup->at(i)});
    }
    if (spread) build_slice(s->params->at(n - 1)->underlying()->as<T::Slice>()->elem, extra, slot(n - 1));
    return;
  }
  for (size_t i = 0; i < fixed && i < e->args.size(); i++) expr_to(e->args[i], s->params->at(i), slot(i));
  if (spread) {
    T::Type* elem = s->params->at(n - 1)->underlying()->as<T::Slice>()->elem;
    std::vector<std::pair<int32_t, T::Type*>> extra;
    for (size_t i = fixed; i < e->args.size(); i++) {
      int32_t v = expr(e->args[i]);
      if (v < cb + Ls.args_end) {
        // a variable's slot: keep its current value
        int32_t t = temp(e->args[i]->type);
        move(t, v, e->args[i]->type->size());
        v = t;
      }
      extra.push_back({v, e->args[i]->type});
    }
    build_slice(elem, extra, slot(n - 1));
  }
}

// The receiver of method m selected by s, at dst: a pointer for pointer methods, else the value.
void FuncGen::receiver(SelectorExpr* s, T::Func* m, int32_t dst) {
  T::Type* xt = s->x->type;
  Place base;
  T::Type* bt;
  bool operand = false;
  if (auto* pt = xt->underlying()->as<T::Pointer>(); pt && !xt->as<T::Named>()) {
    base = deref(expr(s->x));
    bt = pt->elem;
    operand = true;
  } else {
    base = place(s->x);
    bt = xt;
    if (base.kind == Place::MapElem) base.off = read(base, xt), base.kind = Place::Frame;
  }
  method_recv(base, bt, s->selection->index, m, dst, operand);
}

void FuncGen::method_recv(Place base, T::Type* bt, const std::vector<int>& path, T::Func* m, int32_t dst,
                          bool base_is_operand) {
  base = field_place(base, bt, path, path.size() - 1, &bt);
  if (auto* pt = bt->underlying()->as<T::Pointer>(); pt && !bt->as<T::Named>()) {
    int32_t p = read(base, bt);
    if (m->ptr_recv)
      move(dst, p, 8);
    else
      read(deref(p), pt->elem, dst);
    return;
  }
  if (m->ptr_recv) {
    if (base_is_operand && base.kind == Place::Mem && base.disp == 0 && path.size() == 1) {
      move(dst, base.off, 8);  // p.M() does not dereference p (&p.f would)
    } else {
      int32_t a = addr(base);
      move(dst, a, 8);
    }
  } else {
    read(base, bt, dst);
  }
}

// The type reached from t along all but the last entry of a selection path.
T::Type* path_end(T::Type* t, const std::vector<int>& path) {
  for (size_t k = 0; k + 1 < path.size(); k++) {
    if (auto* pt = t->underlying()->as<T::Pointer>()) t = pt->elem;
    t = t->underlying()->as<T::Struct>()->fields[size_t(path[k])]->type;
  }
  return t;
}

// Whether a method selection calls through an interface (x itself, or an embedded field).
static bool via_iface(SelectorExpr* s) {
  auto* sel = s->selection;
  size_t steps = sel->index.size() - 1;
  T::Type* t = s->x->type;
  for (size_t k = 0; k < steps; k++) {
    if (auto* pt = t->underlying()->as<T::Pointer>()) t = pt->elem;
    t = t->underlying()->as<T::Struct>()->fields[size_t(sel->index[k])]->type;
  }
  return is_iface(t);
}

// The interface value (16 bytes) that an interface method selection calls through, or -1.
int32_t FuncGen::iface_receiver(SelectorExpr* s) {
  if (!via_iface(s)) return -1;
  auto* sel = s->selection;
  size_t steps = sel->index.size() - 1;
  T::Type* xt = s->x->type;
  if (steps == 0) return expr(s->x);
  Place base;
  T::Type* bt;
  if (auto* pt = xt->underlying()->as<T::Pointer>(); pt && !xt->as<T::Named>()) {
    base = deref(expr(s->x));
    bt = pt->elem;
  } else {
    base = place(s->x);
    bt = xt;
  }
  base = field_place(base, bt, sel->index, steps, &bt);
  return read(base, bt);
}

int32_t FuncGen::call(CallExpr* e, bool defer, bool go) {
  set_pos(e->pos);
  Expr* fun = unparen(e->fun);
  auto* s = fun->type->underlying()->as<T::Signature>();
  if (!s) unsupported(e, "call of a non-function");
  enum { Static, Method, Iface, Value } kind = Value;
  vm::Func* target = nullptr;
  T::Func* m = nullptr;
  SelectorExpr* sx = nullptr;
  if (auto* id = fun->as<Ident>()) {
    if (auto* f = id->obj ? id->obj->as<T::Func>() : nullptr) {
      kind = Static;
      target = P.func_of(f);
    }
  } else if ((sx = fun->as<SelectorExpr>())) {
    if (!sx->selection) {
      if (auto* f = sx->sel->obj ? sx->sel->obj->as<T::Func>() : nullptr) {
        kind = Static;
        target = P.func_of(f);
      }
    } else if (sx->selection->kind == T::Selection::MethodVal) {
      m = static_cast<T::Func*>(sx->selection->obj);
      kind = Method;
    }
  }
  int32_t cb = int32_t(align_up(top, 16));
  SigLayout Ls;
  int32_t fv = -1, iv = -1;
  int midx = 0;
  if (kind == Method) {
    if (via_iface(sx)) {
      kind = Iface;
      Ls = sig_layout(s, types::universe_any());
      top = cb + Ls.args_end;
      max_top = std::max(max_top, top);
      iv = iface_receiver(sx);
      midx = sx->selection->index.back();
    } else {
      T::Type* rt = m->sig()->recv->type;
      Ls = sig_layout(s, rt);
      top = cb + Ls.args_end;
      max_top = std::max(max_top, top);
      target = P.func_of(m);
      receiver(sx, m, cb + Ls.recv_off);
    }
  } else {
    Ls = sig_layout(s, nullptr);
    top = cb + Ls.args_end;
    max_top = std::max(max_top, top);
    if (kind == Value) fv = expr(fun);
  }
  args(e, s, Ls, cb);
  // a call is at its '(' (the line Go's traces show for `func() { ... }()`)
  set_pos(e->lparen.line ? e->lparen : e->pos);
  if (defer) {
    int32_t c;
    switch (kind) {
      case Static:
      case Method:
        c = alloc(8);
        emit(Op::Const8, c).x.p = vm::func_value(target);
        break;
      case Iface:
        c = alloc(8);
        emit(Op::MakeBoundIface, c, iv, midx);
        break;
      default: c = fv; break;
    }
    emit(go ? Op::Go : Op::Defer, cb, c).x.i = Ls.args_end;
    return cb;
  }
  switch (kind) {
    case Static:
    case Method: emitp(Op::Call, cb, 0, 0, target); break;
    case Iface: emit(Op::CallIface, cb, iv, midx); break;
    case Value: emit(Op::CallClosure, cb, fv); break;
  }
  return cb;
}

int32_t FuncGen::method_value(SelectorExpr* e, int32_t dst) {
  auto* m = static_cast<T::Func*>(e->selection->obj);
  int32_t d = dst >= 0 ? dst : alloc(8);
  int32_t iv = iface_receiver(e);
  if (iv >= 0) {
    emit(Op::MakeBoundIface, d, iv, e->selection->index.back());
    return d;
  }
  T::Type* rt = m->sig()->recv->type;
  int32_t r = alloc(std::max<int64_t>(rt->size(), 8), rt->align());
  receiver(e, m, r);
  vm::Func* target = P.func_of(m);
  emitp(Op::MakeBound, d, r, target->recv_size, target);
  return d;
}

int32_t FuncGen::builtin_spread(CallExpr* e, T::BuiltinId id, int32_t dst) {
  auto* tup = e->args[0]->type->as<T::Tuple>();
  auto* inner = unparen(e->args[0])->as<CallExpr>();
  if (!inner) unsupported(e, "multi-value argument");
  SigLayout IL = sig_layout(unparen(inner->fun)->type->underlying()->as<T::Signature>(), nullptr);
  int32_t r = call(inner);
  std::vector<Expr*> spread;
  for (size_t i = 0; i < tup->len(); i++) {
    T::Var& v = P.spill_vars.emplace_back("");
    v.type = tup->at(i);
    vars[&v] = VarLoc{r + IL.res_offs[i], false};
    Ident& id = P.spill_idents.emplace_back(inner->pos, "");
    id.obj = &v;
    id.type = v.type;
    id.mode = ExprMode::Variable;
    spread.push_back(&id);
  }
  std::swap(e->args, spread);
  int32_t out = builtin(e, id, dst);
  std::swap(e->args, spread);
  return out;
}

int32_t FuncGen::builtin(CallExpr* e, T::BuiltinId id, int32_t dst) {
  auto& a = e->args;
  if (a.size() == 1 && a[0]->type && a[0]->type->as<T::Tuple>()) return builtin_spread(e, id, dst);
  switch (id) {
    case T::BuiltinId::Len:
    case T::BuiltinId::Cap: {
      T::Type* xt = a[0]->type->underlying();
      if (xt->as<T::Pointer>() || xt->as<T::Array>()) expr(a[0]);  // calls and receives still happen
      if (auto* pt = xt->as<T::Pointer>()) {
        int64_t n = pt->elem->underlying()->as<T::Array>()->len;
        int32_t d = dst >= 0 ? dst : alloc(8);
        emit(Op::Const8, d).x.i = n;
        return d;
      }
      if (auto* at = xt->as<T::Array>()) {
        int32_t d = dst >= 0 ? dst : alloc(8);
        emit(Op::Const8, d).x.i = at->len;
        return d;
      }
      int32_t x = expr(a[0]);
      if (xt->as<T::Map>()) {
        int32_t d = dst >= 0 ? dst : alloc(8);
        emit(Op::MapLen, d, x);
        return d;
      }
      if (xt->as<T::Chan>()) {
        int32_t d = dst >= 0 ? dst : alloc(8);
        emit(id == T::BuiltinId::Len ? Op::ChanLen : Op::ChanCap, d, x);
        return d;
      }
      int32_t off = x + (id == T::BuiltinId::Len ? 8 : 16);
      if (dst < 0) return off;
      move(dst, off, 8);
      return dst;
    }
    case T::BuiltinId::Append: {
      T::Type* st = e->type;
      T::Type* elem = st->underlying()->as<T::Slice>()->elem;
      int32_t d = dst >= 0 ? dst : temp(st);
      if (e->has_dots()) {
        int32_t s = expr(a[0]);
        int32_t t = expr(a[1]);
        move(d, s, 24);
        emitp(Op::AppendSlice, d, t, 0, P.rtype(elem));
        return d;
      }
      int32_t s = expr(a[0]);
      std::vector<int32_t> vals;
      for (size_t i = 1; i < a.size(); i++) {
        int32_t v = expr_to(a[i], elem);
        if (v < floor) {
          int32_t t = temp(elem);
          move(t, v, elem->size());
          v = t;
        }
        vals.push_back(v);
      }
      move(d, s, 24);
      if (vals.empty()) return d;
      int32_t old = alloc(8);
      emit(Op::Mov8, old, d + 8);
      int32_t n = const_int(int64_t(vals.size()));
      emitp(Op::Append, d, d, n, P.rtype(elem));
      int64_t es = elem->size();
      for (size_t i = 0; i < vals.size(); i++) {
        int32_t ix = old;
        if (i) {
          ix = alloc(8);
          emit(Op::AddK64, ix, old).x.i = int64_t(i);
        }
        if (es == 8) {
          emit(Op::SliceStore8, d, ix, vals[i]);
        } else if (es) {
          int32_t p = alloc(8);
          emit(Op::IndexAddr, p, d, ix).d = int32_t(es);
          emit(Op::Store, p, vals[i], int32_t(es)).x.i = 0;
        }
      }
      return d;
    }
    case T::BuiltinId::Copy: {
      int32_t x = expr(a[0]);
      int32_t y = expr(a[1]);
      bool str = a[1]->type->underlying()->as<T::Basic>() != nullptr;
      int64_t es = a[0]->type->underlying()->as<T::Slice>()->elem->size();
      int32_t d = dst >= 0 ? dst : alloc(8);
      emit(Op::Copy, d, x, y).x.i = (es << 1) | (str ? 1 : 0);
      return d;
    }
    case T::BuiltinId::Delete: {
      auto* mt = a[0]->type->underlying()->as<T::Map>();
      int32_t m = expr(a[0]);
      int32_t k = expr_to(a[1], mt->key);
      emitp(Op::MapDelete, m, k, 0, P.rtype(a[0]->type));
      return -1;
    }
    case T::BuiltinId::Make: {
      T::Type* t = e->type;
      int32_t d = dst >= 0 ? dst : temp(t);
      if (auto* sl = t->underlying()->as<T::Slice>()) {
        int32_t len = index_value(a[1]);
        int32_t cap = a.size() > 2 ? index_value(a[2]) : len;
        emitp(Op::MakeSlice, d, len, cap, P.rtype(sl->elem));
        return d;
      }
      if (t->underlying()->as<T::Map>()) {
        int32_t h = a.size() > 1 ? index_value(a[1]) : const_int(0);
        emitp(Op::MakeMap, d, h, 0, P.rtype(t));
        return d;
      }
      auto* ct = t->underlying()->as<T::Chan>();
      int32_t n = a.size() > 1 ? index_value(a[1]) : const_int(0);
      emitp(Op::MakeChan, d, n, 0, P.rtype(ct->elem));
      return d;
    }
    case T::BuiltinId::Close: {
      int32_t c = expr(a[0]);
      emit(Op::Close, c);
      return -1;
    }
    case T::BuiltinId::New: {
      T::Type* t = e->type->underlying()->as<T::Pointer>()->elem;
      int32_t d = dst >= 0 ? dst : alloc(8);
      Instr& in = emit(Op::New, d, 0, P.rtype(t)->has_pointers ? 1 : 0);
      in.x.i = std::max<int64_t>(t->size(), 1);
      return d;
    }
    case T::BuiltinId::Panic: {
      int32_t v = expr_to(a[0], types::universe_any());
      emit(Op::Panic, v);
      return -1;
    }
    case T::BuiltinId::Recover: {
      int32_t d = dst >= 0 ? dst : alloc(16);
      emit(Op::Recover, d);
      return d;
    }
    case T::BuiltinId::Print:
    case T::BuiltinId::Println: {
      bool ln = id == T::BuiltinId::Println;
      std::vector<std::pair<int32_t, T::Type*>> vals;
      for (auto* x : a) vals.push_back({expr(x), x->type});
      for (size_t i = 0; i < vals.size(); i++)
        emitp(Op::Print, vals[i].first, 0, ln && i > 0 ? 1 : 0, P.rtype(vals[i].second));
      emit(Op::PrintEnd, ln ? 1 : 0);
      return -1;
    }
    case T::BuiltinId::Complex: {
      int32_t r = expr(a[0]);
      int32_t i = expr(a[1]);
      int32_t d = dst >= 0 ? dst : temp(e->type);
      emit(vk_of(e->type) == VK::C64 ? Op::MakeC64 : Op::MakeC128, d, r, i);
      return d;
    }
    case T::BuiltinId::Real:
    case T::BuiltinId::Imag: {
      int32_t x = expr(a[0]);
      bool c64 = vk_of(a[0]->type) == VK::C64;
      int32_t off = x + (id == T::BuiltinId::Imag ? (c64 ? 4 : 8) : 0);
      if (dst < 0) return off;
      move(dst, off, c64 ? 4 : 8);
      return dst;
    }
    case T::BuiltinId::Add: {
      int32_t p = expr(a[0]);
      int32_t n = index_value(a[1]);
      int32_t d = dst >= 0 ? dst : alloc(8);
      emit(Op::Add64, d, p, n);
      return d;
    }
    case T::BuiltinId::Slice: {
      int32_t p = expr(a[0]);
      int32_t n = index_value(a[1]);
      int32_t d = dst >= 0 ? dst : alloc(24);
      emit(Op::UnsafeSlice, d, p, n).x.i = a[0]->type->underlying()->as<T::Pointer>()->elem->size();
      return d;
    }
    default: unsupported(e, "this built-in");
  }
}

}  // namespace zerl::compile
