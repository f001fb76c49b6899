// Statements: assignments, declarations, control flow, defer and return.
#include "interp/compile/internal.h"

namespace zerl::compile {

namespace {
// Peels parentheses and explicit function instantiations, alternating between the two until
// neither applies, so (f[int]) yields the node for f. Callers test the node's kind with as<>(),
// and a leftover wrapper would make those tests miss.
Expr* unparen(Expr* e) {
  for (;;) {
    if (auto* p = e->as<ParenExpr>()) e = p->x;
    else if (is_func_instance(e)) e = static_cast<IndexExpr*>(e)->x;
    else return e;
  }
}
bool is_iface(T::Type* t) { return t->underlying()->kind == T::TypeKind::Interface; }

// Restores the frame's allocation state when a scope ends.
struct Scope {
  FuncGen& g;
  int32_t top, floor;
  explicit Scope(FuncGen& fg) : g(fg), top(fg.top), floor(fg.floor) {}
  ~Scope() {
    // Slots handed out inside the scope become reusable by the next one. max_top is left alone, so
    // a frame sized from it still covers the deepest nesting reached.
    g.top = top;
    g.floor = floor;
  }
};
// The type of an assignment's left-hand side (an identifier's variable type).
T::Type* lhs_type(Expr* e) {
  // An identifier takes its type from the object it resolves to. Anything else, including an
  // identifier with no typed object, falls back to the type recorded on the expression, which may
  // be null, as var_spec allows for.
  e = unparen(e);
  if (auto* id = e->as<Ident>())
    if (id->obj && id->obj->type) return id->obj->type;
  return e->type;
}
}  // namespace

// A place whose pointer, map and key operands are copied to temporaries, so that earlier
// stores of the same assignment cannot change where it refers to.
// The place of an assignment's left operand whose operands are evaluated now, and whose index
// is checked when it is assigned (in a, b = x, y, a's assignment happens even if b's index fails).
Place FuncGen::assign_place(Expr* l) {
  if (auto* ix = unparen(l)->as<IndexExpr>()) {
    if (auto* st = ix->x->type->underlying()->as<T::Slice>()) {
      Place p;
      p.kind = Place::SliceElem;
      p.off = alloc(24);
      // The slice header and the index are both copied, so in s, s[0] = t, 1 the element store
      // goes to the array s referred to before the statement. No bounds check is made here: with
      // len(b) == 3, a, b[9] = 1, 2 stores a first and then fails on b.
      move(p.off, expr(ix->x), 24);
      p.key = alloc(8);
      move(p.key, index_value(ix->indices[0]), 8);
      p.ukey = unsigned_index(ix->indices[0]);
      p.disp = st->elem->size();
      return p;
    }
  }
  // Other operands are evaluated at once by place, and stable then detaches the result from
  // variables that the same statement may overwrite.
  return stable(place(l));
}

// Copies what a place depends on: the 8-byte pointer for Mem, the map reference and the whole key
// for MapElem. In p, p.x = q, 1 the second store therefore goes through the old p. Other kinds
// come back unchanged, since a frame slot or a global address cannot be redirected by a store.
Place FuncGen::stable(Place p) {
  if (p.kind == Place::Mem) {
    int32_t t = alloc(8);
    move(t, p.off, 8);
    p.off = t;
  } else if (p.kind == Place::MapElem) {
    int32_t m = alloc(8);
    move(m, p.off, 8);
    p.off = m;
    auto* mt = p.map->underlying()->as<T::Map>();
    int32_t k = temp(mt->key);
    move(k, p.key, mt->key->size());
    p.key = k;
  }
  return p;
}

// Searches from the innermost construct outwards. When s matches nothing, as with the null target
// of an unlabelled break, the innermost construct is returned. The pointer goes into the targets
// vector, so it must be used before anything else is pushed there.
FuncGen::Target* FuncGen::target_of(Stmt* s) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->stmt == s) return &*it;
  return targets.empty() ? nullptr : &targets.back();
}

// All statements of the list share one Scope, so variables declared by one stay allocated for the
// following ones and are released together at the end of the block.
void FuncGen::block(const std::vector<Stmt*>& list) {
  Scope sc(*this);
  for (Stmt* s : list) stmt(s);
}

void FuncGen::stmt(Stmt* s) {
  set_line(s);
  // Raising floor to top before resetting top means a statement starts above everything still
  // allocated before it. Variables declared by earlier statements in the block thus cannot be
  // overwritten by its temporaries; the space returns when the enclosing Scope ends.
  floor = std::max(floor, top);
  top = floor;
  switch (s->kind) {
    case NodeKind::EmptyStmt: break;
    case NodeKind::ExprStmt: {
      Expr* x = static_cast<ExprStmt*>(s)->x;
      if (auto* c = unparen(x)->as<CallExpr>())
        call_value(c, -1);
      else
        expr(x);
      break;
    }
    case NodeKind::DeclStmt: {
      auto* d = static_cast<DeclStmt*>(s)->decl;
      // Only var declarations generate code here; local constants and types need no instructions.
      if (d->tok == Tok::Var)
        for (auto* sp : d->specs) var_spec(static_cast<ValueSpec*>(sp));
      break;
    }
    case NodeKind::AssignStmt: {
      auto* a = static_cast<AssignStmt*>(s);
      if (a->tok == Tok::Define)
        define(a);
      else if (a->tok == Tok::Assign)
        assign(a);
      else
        op_assign(a);
      break;
    }
    case NodeKind::IncDecStmt: {
      auto* a = static_cast<IncDecStmt*>(s);
      T::Type* t = lhs_type(a->x);
      Place p = place(a->x);
      VK k = vk_of(t);
      // 64-bit integers take a single add of +1 or -1. A frame variable is updated in place, while
      // any other place needs a read, an add into a fresh slot and a write back.
      if (k == VK::I64 || k == VK::U64) {
        if (p.kind == Place::Frame) {
          emit(Op::AddK64, p.off, p.off).x.i = a->tok == Tok::Inc ? 1 : -1;
        } else {
          int32_t v = read(p, t);
          int32_t r = alloc(8);
          emit(Op::AddK64, r, v).x.i = a->tok == Tok::Inc ? 1 : -1;
          write(p, r, t);
        }
        break;
      }
      int32_t v = read(p, t);
      int32_t one = temp(t);
      // The remaining kinds go through arith with a 1 of the operand's own type. Both the integer
      // and the real field are set, so the same constant serves integer, float and complex
      // operands; for complex the imaginary part is not set here.
      T::Constant c;
      c.kind = vk_int(k) ? T::Constant::Int : T::Constant::Float;
      c.i = 1;
      c.re = 1;
      if (k == VK::C64 || k == VK::C128) c.kind = T::Constant::Complex;
      const_value(P.compiler_const(c), t, one);
      // For a frame variable the result is directed into its own slot; -1 leaves the choice of
      // slot to arith. The write that follows is made in both cases.
      int32_t r = arith(a->tok == Tok::Inc ? Tok::Add : Tok::Sub, k, v, one, p.kind == Place::Frame ? p.off : -1, t);
      write(p, r, t);
      break;
    }
    case NodeKind::BlockStmt: block(static_cast<BlockStmt*>(s)->list); break;
    case NodeKind::IfStmt: if_stmt(static_cast<IfStmt*>(s)); break;
    case NodeKind::ForStmt: for_stmt(static_cast<ForStmt*>(s)); break;
    case NodeKind::RangeStmt: range_stmt(static_cast<RangeStmt*>(s)); break;
    case NodeKind::SwitchStmt: switch_stmt(static_cast<SwitchStmt*>(s)); break;
    case NodeKind::TypeSwitchStmt: type_switch(static_cast<TypeSwitchStmt*>(s)); break;
    case NodeKind::ReturnStmt: return_stmt(static_cast<ReturnStmt*>(s)); break;
    case NodeKind::BranchStmt: branch(static_cast<BranchStmt*>(s)); break;
    case NodeKind::LabeledStmt: {
      auto* l = static_cast<LabeledStmt*>(s);
      // The label's address is recorded before the statement is compiled, so a goto re-enters at
      // its first instruction, including a loop's init.
      label_pc[l] = pc();
      stmt(l->stmt);
      break;
    }
    case NodeKind::DeferStmt: defer_stmt(static_cast<DeferStmt*>(s)); break;
    case NodeKind::GoStmt: {
      CallExpr* c = static_cast<GoStmt*>(s)->call;
      Expr* fun = unparen(c->fun);
      // Built-ins and conversions have no ordinary function to start, so they go to defer_builtin,
      // which wraps the supported built-ins and rejects the rest.
      if (fun->mode == ExprMode::Builtin || fun->mode == ExprMode::TypeExpr)
        defer_builtin(c, true);
      else
        call(c, true, true);
      break;
    }
    case NodeKind::SendStmt: {
      auto* ss = static_cast<SendStmt*>(s);
      auto* ct = ss->chan->type->underlying()->as<T::Chan>();
      int32_t c = expr(ss->chan);
      // The channel operand is evaluated before the value, and the value is converted to the
      // element type so that Send sees the channel's element layout.
      int32_t v = expr_to(ss->value, ct->elem);
      emit(Op::Send, c, v);
      break;
    }
    case NodeKind::SelectStmt: select_stmt(static_cast<SelectStmt*>(s)); break;
    default: unsupported(s, "this statement");
  }
}

// Stores the value at src (of type src_type) into lhs; with define, a new variable is declared.
void FuncGen::store_to(Expr* lhs, int32_t src, T::Type* src_type, bool define) {
  // The value at src has already been evaluated, so skipping a blank target loses no side effects.
  // A definition declares only variables absent from vars; in a, err := f() an existing err takes
  // the ordinary path below. For a boxed variable the frame slot holds a pointer, so the value is
  // written through it instead of into the slot.
  lhs = unparen(lhs);
  if (auto* id = lhs->as<Ident>()) {
    if (id->is_blank()) return;
    auto* v = id->obj ? id->obj->as<T::Var>() : nullptr;
    if (define && v && !v->is_global && !vars.count(v)) {
      VarLoc loc = declare(v);
      int32_t val = convert_assign(src, src_type, v->type);
      if (loc.boxed)
        write(deref(loc.off), val, v->type);
      else
        move(loc.off, val, v->type->size());
      return;
    }
  }
  Place p = place(lhs);
  int32_t val = convert_assign(src, src_type, lhs_type(lhs));
  write(p, val, lhs_type(lhs));
}

// Handles one multi-value expression assigned to several operands, in three steps: fix the
// existing destinations, evaluate the right side once, then convert and store from left to right.
// vals holds the frame offset and type of each produced value.
void FuncGen::tuple_assign(const std::vector<Expr*>& lhs, Expr* rhs, bool def) {
  rhs = unparen(rhs);
  std::vector<Place> places;
  std::vector<bool> fresh;
  for (Expr* l : lhs) {
    l = unparen(l);
    bool is_new = false;
    if (auto* id = l->as<Ident>()) {
      auto* v = id->obj ? id->obj->as<T::Var>() : nullptr;
      if (id->is_blank()) {
        Place b;
        b.kind = Place::Blank;
        places.push_back(b);
        fresh.push_back(false);
        continue;
      }
      // A variable about to be created gets an empty placeholder place, because it has no location
      // until store_to declares it in the last loop. places and fresh must stay index-aligned with
      // lhs, hence the pushes in every branch.
      is_new = def && v && !v->is_global && !vars.count(v);
    }
    fresh.push_back(is_new);
    places.push_back(is_new ? Place{} : assign_place(l));
  }
  std::vector<std::pair<int32_t, T::Type*>> vals;
  if (auto* c = rhs->as<CallExpr>()) {
    auto* tup = c->type->as<T::Tuple>();
    auto* isig = unparen(c->fun)->type->underlying()->as<T::Signature>();
    // Results are found at the callee's own result offsets relative to r, so this layout has to
    // come from the signature of the called expression, not from the function being compiled.
    SigLayout IL = sig_layout(isig, nullptr);
    int32_t r = call(c);
    for (size_t i = 0; i < tup->len(); i++) vals.push_back({r + IL.res_offs[i], tup->at(i)});
  } else if (auto* ix = rhs->as<IndexExpr>()) {
    auto* tup = rhs->type->as<T::Tuple>();
    // The comma-ok forms for map index, receive and type assertion all work alike: a one-byte slot
    // receives ok, and the operation returns the offset of its value. Both then pass through the
    // same conversions as call results.
    int32_t ok = alloc(1, 1);
    int32_t v = map_index(ix, tup->at(0), -1, ok);
    vals = {{v, tup->at(0)}, {ok, tup->at(1)}};
  } else if (auto* ue = rhs->as<UnaryExpr>(); ue && ue->op == Tok::Arrow) {
    auto* tup = rhs->type->as<T::Tuple>();
    int32_t ok = alloc(1, 1);
    int32_t v = recv(ue->x, tup->at(0), -1, ok);
    vals = {{v, tup->at(0)}, {ok, tup->at(1)}};
  } else if (auto* ta = rhs->as<TypeAssertExpr>()) {
    auto* tup = rhs->type->as<T::Tuple>();
    int32_t ok = alloc(1, 1);
    int32_t v = type_assert(ta, tup->at(0), -1, ok);
    vals = {{v, tup->at(0)}, {ok, tup->at(1)}};
  } else {
    unsupported(rhs, "this multi-value expression");
  }
  for (size_t i = 0; i < lhs.size(); i++) {
    if (places[i].kind == Place::Blank) continue;
    if (fresh[i]) {
      store_to(lhs[i], vals[i].first, vals[i].second, true);
    } else {
      int32_t v = convert_assign(vals[i].first, vals[i].second, lhs_type(lhs[i]));
      write(places[i], v, lhs_type(lhs[i]));
    }
  }
}

// Covers three shapes: one multi-value right side, a single pair, and a parallel assignment. Only
// the parallel form must hold every value back until all right sides have been evaluated.
void FuncGen::assign(AssignStmt* s) {
  if (s->rhs.size() == 1 && s->lhs.size() > 1) {
    tuple_assign(s->lhs, s->rhs[0], false);
    return;
  }
  if (s->lhs.size() == 1) {
    Expr* l = unparen(s->lhs[0]);
    if (auto* id = l->as<Ident>(); id && id->is_blank()) {
      // Assigning to _ still evaluates the right side for its effects and possible failures.
      expr(s->rhs[0]);
      return;
    }
    Place p = place(l);
    Expr* r = unparen(s->rhs[0]);
    T::Type* lt = lhs_type(l);
    // Most expressions can be evaluated straight into a frame variable, which saves a move. A
    // composite literal cannot: p = T{p.y, p.x} would overwrite p.x before it was read. Literals
    // and calls therefore go through expr_to's own slot and a separate write.
    if (p.kind == Place::Frame && !r->as<CompositeLit>() && !r->as<CallExpr>()) {
      expr_to(r, lt, p.off);
      return;
    }
    int32_t v = expr_to(r, lt);
    write(p, v, lt);
    return;
  }
  std::vector<Place> places;
  for (Expr* l : s->lhs) {
    l = unparen(l);
    if (auto* id = l->as<Ident>(); id && id->is_blank()) {
      Place b;
      b.kind = Place::Blank;
      places.push_back(b);
    } else {
      places.push_back(assign_place(l));
    }
  }
  std::vector<int32_t> vals;
  for (size_t i = 0; i < s->rhs.size(); i++) {
    T::Type* lt = lhs_type(s->lhs[i]);
    int32_t v = expr_to(s->rhs[i], places[i].kind == Place::Blank ? nullptr : lt);
    if (v < floor || true) {
      T::Type* vt = places[i].kind == Place::Blank ? s->rhs[i]->type : lt;
      // Each value gets a private copy because expr_to may return the offset of a variable itself.
      // With a = 1 and b = 2, a, b = b, a saves 2 and 1 first and then stores them; without the
      // copies the second store would read the already changed a.
      int32_t t = temp(vt);
      move(t, v, vt->size());
      v = t;
    }
    vals.push_back(v);
  }
  for (size_t i = 0; i < places.size(); i++)
    if (places[i].kind != Place::Blank) write(places[i], vals[i], lhs_type(s->lhs[i]));
}

// A := statement. A single new variable is built directly in its slot, or through its box if
// boxed. Several values are all evaluated into temporaries first, and store_to then either
// declares each variable or assigns to it if it already exists.
void FuncGen::define(AssignStmt* s) {
  if (s->rhs.size() == 1 && s->lhs.size() > 1) {
    tuple_assign(s->lhs, s->rhs[0], true);
    return;
  }
  if (s->lhs.size() == 1) {
    auto* id = unparen(s->lhs[0])->as<Ident>();
    auto* v = id && id->obj ? id->obj->as<T::Var>() : nullptr;
    if (v && !v->is_global && !vars.count(v)) {
      VarLoc loc = declare(v);
      if (loc.boxed) {
        int32_t x = expr_to(s->rhs[0], v->type);
        write(deref(loc.off), x, v->type);
      } else {
        expr_to(s->rhs[0], v->type, loc.off);
      }
      return;
    }
  }
  std::vector<std::pair<int32_t, T::Type*>> vals;
  for (size_t i = 0; i < s->rhs.size(); i++) {
    T::Type* lt = lhs_type(s->lhs[i]);
    auto* id = unparen(s->lhs[i])->as<Ident>();
    // A blank operand has no variable to dictate a type, so the value keeps the type of its own
    // expression.
    T::Type* want = id && id->is_blank() ? s->rhs[i]->type : lt;
    int32_t v = expr_to(s->rhs[i], want);
    int32_t t = temp(want);
    move(t, v, want->size());
    vals.push_back({t, want});
  }
  for (size_t i = 0; i < s->lhs.size(); i++) store_to(s->lhs[i], vals[i].first, vals[i].second, true);
}

// Compound assignment such as x += y: the place is computed once and used for both the read and
// the write, so in a[f()] += 1 f runs once.
void FuncGen::op_assign(AssignStmt* s) {
  Tok op = tok_assign_base(s->tok);
  Expr* l = unparen(s->lhs[0]);
  T::Type* t = lhs_type(l);
  Place p = place(l);
  int32_t cur = read(p, t);
  int32_t dst = p.kind == Place::Frame ? p.off : -1;
  int32_t r;
  // Shifts are separate because the count has its own type, independent of the left operand's,
  // whereas arith gets both operands as kind k.
  if (op == Tok::Shl || op == Tok::Shr) {
    r = shift(op, t, cur, s->rhs[0], dst);
  } else {
    VK k = vk_of(t);
    Expr* y = s->rhs[0];
    if ((k == VK::I64 || k == VK::U64) && (op == Tok::Add || op == Tok::Sub) && y->mode == ExprMode::Constant &&
        y->cval && y->cval->kind == T::Constant::Int) {
      r = dst >= 0 ? dst : alloc(8);
      // Non-negative constants are taken as unsigned so that a uint64 value above the int64
      // maximum keeps its bits. Subtraction becomes addition of the negated constant, so x -= 5
      // adds -5; negating in uint64_t wraps around instead of overflowing for the smallest int64.
      int64_t c = y->cval->i < 0 ? y->cval->to_int64() : int64_t(y->cval->to_uint64());
      emit(Op::AddK64, r, cur).x.i = op == Tok::Add ? c : int64_t(0 - uint64_t(c));
    } else {
      int32_t yv = expr(y);
      r = arith(op, k, cur, yv, dst, t);
    }
  }
  write(p, r, t);
}

void FuncGen::var_spec(ValueSpec* s) {
  // Without initial values each variable gets its zero value. A global already has its storage, so
  // zeroes are written to its address; a local is declared and zeroed in one step.
  if (s->values.empty()) {
    for (auto* id : s->names) {
      auto* v = id->obj ? id->obj->as<T::Var>() : nullptr;
      if (!v || id->is_blank()) continue;
      if (v->is_global) {
        Place p;
        p.kind = Place::Global;
        p.addr = P.global(v);
        int32_t z = temp(v->type);
        zero(z, v->type->size());
        write(p, z, v->type);
        continue;
      }
      declare_zero(v);
    }
    return;
  }
  std::vector<Expr*> lhs(s->names.begin(), s->names.end());
  if (s->values.size() == 1 && s->names.size() > 1) {
    tuple_assign(lhs, s->values[0], true);
    return;
  }
  std::vector<std::pair<int32_t, T::Type*>> vals;
  for (size_t i = 0; i < s->values.size(); i++) {
    T::Type* want = s->names[i]->is_blank() ? s->values[i]->type : s->names[i]->type;
    if (!want) want = s->values[i]->type;
    int32_t v = expr_to(s->values[i], want);
    // With several values, each is copied so that the stores below cannot disturb one still
    // waiting. A lone value has nothing to conflict with and is used where it is.
    if (s->values.size() > 1) {
      int32_t t = temp(want);
      move(t, v, want->size());
      v = t;
    }
    vals.push_back({v, want});
  }
  for (size_t i = 0; i < lhs.size(); i++) store_to(lhs[i], vals[i].first, vals[i].second, true);
}

void FuncGen::if_stmt(IfStmt* s) {
  Scope sc(*this);
  if (s->init) stmt(s->init);
  // Keeps variables from the init statement below floor, so temporaries of the condition and of
  // both branches cannot reuse their slots.
  floor = std::max(floor, top);
  std::vector<int> jf;
  // Gathers the jumps taken when the condition is false. They are patched to the else part, or to
  // the end when there is none; with an else, the body also ends in a jump over it.
  cond(s->cond, false, jf);
  block(s->body->list);
  if (s->els) {
    int je = pc();
    emit(Op::Jmp);
    for (int j : jf) patch(j);
    stmt(s->els);
    patch(je);
  } else {
    for (int j : jf) patch(j);
  }
}

// The condition is placed after the body: an initial jump goes to the test, and the test jumps
// back to the body while true, so a turn costs one jump rather than two. Without a condition, the
// loop ends in an unconditional jump back.
void FuncGen::for_stmt(ForStmt* s) {
  Scope sc(*this);
  if (s->init) stmt(s->init);
  floor = std::max(floor, top);
  targets.push_back({s, {}, {}});
  int jcheck = -1;
  if (s->cond) {
    jcheck = pc();
    emit(Op::Jmp);
  }
  int body_start = pc();
  block(s->body->list);
  // A continue lands here, ahead of the post statement, so i++ still runs before the condition is
  // tested again.
  int cont = pc();
  if (s->post) stmt(s->post);
  top = floor;
  if (s->cond) {
    patch(jcheck);
    std::vector<int> jt;
    cond(s->cond, true, jt);
    for (int j : jt) patch_to(j, body_start);
  } else {
    int j = pc();
    emit(Op::Jmp);
    patch_to(j, body_start);
  }
  // The record is popped only after body and post are compiled, so its lists are complete. Breaks
  // are patched to the current end of the code, just past the loop.
  Target t = targets.back();
  targets.pop_back();
  for (int j : t.continues) patch_to(j, cont);
  for (int j : t.breaks) patch(j);
}

// Evaluates the operand once, then emits a loop suited to its type. Iteration state lives in kept
// slots, apart from the user's key and value variables, so assigning to the key in the body does
// not change which element comes next. Temporaries are reset to floor on each turn, so anything
// that must last across turns has to be a kept slot.
void FuncGen::range_stmt(RangeStmt* s) {
  Scope sc(*this);
  bool def = s->tok == Tok::Define;
  // A blank or absent key or value becomes null, which lets the branches below skip loading it
  // and, for arrays, skip copying the operand.
  Expr* key = s->key && !(s->key->as<Ident>() && s->key->as<Ident>()->is_blank()) ? s->key : nullptr;
  Expr* val = s->value && !(s->value->as<Ident>() && s->value->as<Ident>()->is_blank()) ? s->value : nullptr;
  T::Type* xt = s->x->type;
  T::Type* xu = xt->underlying();
  // Declares the iteration variables once (Go 1.19: one variable per loop).
  auto declare_iter = [&](Expr* e) {
    if (!e || !def) return;
    auto* v = unparen(e)->as<Ident>()->obj->as<T::Var>();
    if (!v->is_global && !vars.count(v)) declare_zero(v);
  };
  // Key and value places are both computed before either is assigned (`for i, x[i] = range`).
  Place kplace, vplace;
  auto places_iter = [&] {
    // Runs inside the loop, because an operand such as x[i] may refer to a different element on
    // every turn.
    if (key) kplace = stable(place(key));
    if (val) vplace = stable(place(val));
  };
  auto assign_iter = [&](Expr* e, int32_t src, T::Type* t) {
    if (!e) return;
    int32_t v = convert_assign(src, t, lhs_type(e));
    // The place is chosen by comparing e with key, so callers must pass exactly key or val.
    write(e == key ? kplace : vplace, v, lhs_type(e));
  };
  targets.push_back({s, {}, {}});
  int body_start, cont, jcheck;
  if (xu->as<T::Map>()) {
    auto* mt = xu->as<T::Map>();
    int32_t m = alloc_keep(8);
    expr(s->x, m);
    int32_t it = alloc_keep(72);
    int32_t kt = alloc_keep(mt->key->size(), mt->key->align());
    int32_t vt = alloc_keep(mt->elem->size(), mt->elem->align());
    declare_iter(key);
    declare_iter(val);
    emitp(Op::MapIterInit, it, m, 0, P.rtype(xt));
    cont = pc();
    // MapIterNext is itself the instruction that leaves the loop, so its own address is patched to
    // the end. It is also the continue target. An offset of -1 tells it that the key or value is
    // not wanted.
    int jdone = pc();
    Instr& in = emitp(Op::MapIterNext, it, key ? kt : -1, val ? vt : -1, P.rtype(xt));
    (void)in;
    // Carries the key and element sizes that did not fit into MapIterNext, so it must stay
    // directly behind that instruction.
    Instr& ext = emit(Op::Nop);
    ext.x.i = mt->key->size();
    ext.a = int32_t(mt->elem->size());
    top = floor;
    places_iter();
    assign_iter(key, kt, mt->key);
    assign_iter(val, vt, mt->elem);
    block(s->body->list);
    int j = pc();
    emit(Op::Jmp);
    patch_to(j, cont);
    patch(jdone);
  } else if (auto* ct = xu->as<T::Chan>()) {
    int32_t ch = alloc_keep(8);
    expr(s->x, ch);
    int32_t v = alloc_keep(ct->elem->size(), ct->elem->align());
    int32_t ok = alloc_keep(1, 1);
    declare_iter(key);
    cont = pc();
    // Each turn receives again, and a continue returns here. ok becomes false once the channel is
    // closed and drained, and the jump below then ends the loop; a nil channel blocks forever.
    emit(Op::Recv, v, ch).d = ok;
    int jdone = pc();
    emit(Op::JmpIfNot, ok);
    top = floor;
    places_iter();
    assign_iter(key, v, ct->elem);
    block(s->body->list);
    int j = pc();
    emit(Op::Jmp);
    patch_to(j, cont);
    patch(jdone);
  } else if (vk_of(xt) == VK::Str) {
    int32_t str = alloc_keep(16);
    expr(s->x, str);
    int32_t i = alloc_keep(8);
    emit(Op::Const8, i).x.i = 0;
    int32_t rn = alloc_keep(16);
    declare_iter(key);
    declare_iter(val);
    jcheck = pc();
    emit(Op::Jmp);
    body_start = pc();
    // Decodes one rune at byte index i, leaving the rune at rn and the index of the next one at rn
    // + 8. The key still has to be the current index, so i is not advanced until the continue
    // point.
    emit(Op::StrNext, rn, str, i);
    top = floor;
    places_iter();
    assign_iter(key, i, types::basic(T::BasicKind::Int));
    assign_iter(val, rn, types::basic(T::BasicKind::Int32));
    block(s->body->list);
    cont = pc();
    // Steps by the width of the decoded rune. In "é!" the first rune takes two bytes, so i goes 0,
    // 2, 3 and the loop stops at the byte length 3.
    emit(Op::Mov8, i, rn + 8);
    patch(jcheck);
    int j = pc();
    emit(Op::JLt64, i, str + 8);
    patch_to(j, body_start);
  } else {
    // arrays, pointers to arrays, slices
    T::Type* elem;
    int32_t len = alloc_keep(8);
    int32_t base = -1;  // slice value or pointer to the elements
    bool is_slice = false;
    if (auto* sl = xu->as<T::Slice>()) {
      elem = sl->elem;
      // Works on a copy of the slice header, with the length saved in its own slot. Elements
      // appended in the body are not visited, and reassigning the slice variable does not affect
      // the loop, but changes to existing elements are seen when they are reached.
      base = alloc_keep(24);
      expr(s->x, base);
      emit(Op::Mov8, len, base + 8);
      is_slice = true;
    } else {
      T::Array* at = xu->as<T::Array>();
      if (!at) at = xu->as<T::Pointer>()->elem->underlying()->as<T::Array>();
      elem = at->elem;
      emit(Op::Const8, len).x.i = at->len;
      if (xu->as<T::Pointer>()) {
        base = alloc_keep(8);
        expr(s->x, base);
        if (!val) emit(Op::Nop);  // the pointer is evaluated even when only the index is used
      } else if (val) {
        // With a value variable, an array is copied first, so changes made to it in the body do
        // not show up in later values. Through a pointer to an array there is no copy and such
        // changes are visible.
        int32_t copy = alloc_keep(xt->size(), xt->align());
        expr(s->x, copy);
        base = alloc_keep(8);
        emit(Op::FrameAddr, base, copy);
      } else if (!(s->x->mode == ExprMode::Variable)) {
        expr(s->x);
      }
    }
    int32_t i = alloc_keep(8);
    emit(Op::Const8, i).x.i = 0;
    declare_iter(key);
    declare_iter(val);
    jcheck = pc();
    emit(Op::Jmp);
    body_start = pc();
    top = floor;
    places_iter();
    if (val) {
      int32_t v;
      // Eight-byte slice elements are loaded by a single instruction. Other sizes compute the
      // element's address and read through it.
      if (is_slice && elem->size() == 8) {
        v = alloc(8);
        emit(Op::SliceLoad8, v, base, i);
      } else if (is_slice) {
        int32_t a = alloc(8);
        emit(Op::IndexAddr, a, base, i).d = int32_t(elem->size());
        v = read(deref(a), elem);
      } else {
        int32_t a = alloc(8);
        Instr& in = emit(Op::ArrIndexAddr, a, base, i);
        in.d = int32_t(elem->size());
        in.x.i = INT64_MAX;
        v = read(deref(a), elem);
      }
      assign_iter(key, i, types::basic(T::BasicKind::Int));
      assign_iter(val, v, elem);
    } else {
      assign_iter(key, i, types::basic(T::BasicKind::Int));
    }
    block(s->body->list);
    cont = pc();
    emit(Op::AddK64, i, i).x.i = 1;
    patch(jcheck);
    int j = pc();
    emit(Op::JLt64, i, len);
    patch_to(j, body_start);
  }
  Target t = targets.back();
  targets.pop_back();
  for (int j : t.continues) patch_to(j, cont);
  for (int j : t.breaks) patch(j);
}

// Emits all case tests first, in source order, then a jump for no match, then the bodies in source
// order. default is thus chosen only after every test has failed, wherever it is written.
// to_body[i] holds the jumps that lead to clause i.
void FuncGen::switch_stmt(SwitchStmt* s) {
  Scope sc(*this);
  if (s->init) stmt(s->init);
  int32_t tag = -1;
  T::Type* tt = nullptr;
  if (s->tag) {
    tt = s->tag->type;
    // The tag is evaluated once into a kept slot, since every case resets top to floor before its
    // own comparison.
    tag = alloc_keep(tt->size(), tt->align());
    expr(s->tag, tag);
  }
  floor = std::max(floor, top);
  std::vector<CaseClause*> clauses;
  for (Stmt* c : s->body->list) clauses.push_back(static_cast<CaseClause*>(c));
  std::vector<std::vector<int>> to_body(clauses.size());
  int default_idx = -1;
  for (size_t i = 0; i < clauses.size(); i++) {
    CaseClause* c = clauses[i];
    if (c->is_default || c->list.empty()) {
      default_idx = int(i);
      continue;
    }
    for (Expr* e : c->list) {
      set_line(e);
      top = floor;
      if (tag >= 0) {
        int32_t v = expr(e);
        int32_t b = compare_locs(Tok::Eql, tag, tt, v, e->type, -1);
        to_body[i].push_back(pc());
        emit(Op::JmpIf, b);
      } else if (is_iface(e->type)) {
        // switch { case x: } with an interface x compares true == x
        T::Type* bt = types::basic(T::BasicKind::Bool);
        int32_t t = alloc(1, 1);
        emit(Op::Const1, t).x.i = 1;
        int32_t v = expr(e);
        int32_t b = compare_locs(Tok::Eql, t, bt, v, e->type, -1);
        to_body[i].push_back(pc());
        emit(Op::JmpIf, b);
      } else {
        cond(e, true, to_body[i]);
      }
    }
  }
  int jdefault = pc();
  emit(Op::Jmp);
  targets.push_back({s, {}, {}});
  std::vector<int> ends;
  for (size_t i = 0; i < clauses.size(); i++) {
    for (int j : to_body[i]) patch(j);
    if (int(i) == default_idx) patch(jdefault);
    block(clauses[i]->body);
    bool falls = !clauses[i]->body.empty() && clauses[i]->body.back()->is<BranchStmt>() &&
                 static_cast<BranchStmt*>(clauses[i]->body.back())->tok == Tok::Fallthrough;
    // A body ending in fallthrough gets no closing jump, so execution runs on into the next body,
    // skipping that clause's tests. This depends on the bodies being laid out in source order.
    if (!falls) {
      ends.push_back(pc());
      emit(Op::Jmp);
    }
  }
  // With no default clause, an unmatched value skips all the bodies.
  if (default_idx < 0) patch(jdefault);
  for (int j : ends) patch(j);
  Target t = targets.back();
  targets.pop_back();
  for (int j : t.breaks) patch(j);
}

// Same layout as switch_stmt, but the tests compare the operand's dynamic type. orig keeps the
// operand as written, while e is its empty-interface form, which the type extraction and
// assertions below take as input.
void FuncGen::type_switch(TypeSwitchStmt* s) {
  Scope sc(*this);
  if (s->init) stmt(s->init);
  Expr* x;
  if (auto* es = s->assign->as<ExprStmt>())
    x = unparen(es->x)->as<TypeAssertExpr>()->x;
  else
    x = unparen(static_cast<AssignStmt*>(s->assign)->rhs[0])->as<TypeAssertExpr>()->x;
  T::Type* xt = x->type;
  int32_t orig = alloc_keep(16);
  expr(x, orig);
  int32_t e = orig;
  if (!xt->underlying()->as<T::Interface>()->is_empty()) {
    e = alloc_keep(16);
    emit(Op::IfaceToEface, e, orig);
  }
  int32_t dyn = alloc_keep(8);
  emit(Op::TypeOf, dyn, e);
  std::vector<CaseClause*> clauses;
  for (Stmt* c : s->body->list) clauses.push_back(static_cast<CaseClause*>(c));
  std::vector<std::vector<int>> to_body(clauses.size());
  int default_idx = -1;
  int32_t b = alloc_keep(1, 1);
  for (size_t i = 0; i < clauses.size(); i++) {
    CaseClause* c = clauses[i];
    if (c->is_default || c->list.empty()) {
      default_idx = int(i);
      continue;
    }
    for (Expr* te : c->list) {
      set_line(te);
      auto* id = unparen(te)->as<Ident>();
      if (id && id->obj && id->obj->kind == T::ObjKind::Nil) {
        // A nil case compares against a null type, which matches an interface holding nothing.
        // Interface cases ask whether the dynamic type implements them, and concrete cases whether
        // it is the very same type.
        emitp(Op::TypeIs, b, dyn, 0, nullptr);
      } else if (is_iface(te->type)) {
        emitp(Op::TypeImpl, b, dyn, 0, P.rtype(te->type));
      } else {
        emitp(Op::TypeIs, b, dyn, 0, P.rtype(te->type));
      }
      to_body[i].push_back(pc());
      emit(Op::JmpIf, b);
    }
  }
  int jdefault = pc();
  emit(Op::Jmp);
  targets.push_back({s, {}, {}});
  std::vector<int> ends;
  for (size_t i = 0; i < clauses.size(); i++) {
    CaseClause* c = clauses[i];
    for (int j : to_body[i]) patch(j);
    if (int(i) == default_idx) patch(jdefault);
    Scope cs(*this);
    if (auto* v = c->implicit ? c->implicit->as<T::Var>() : nullptr) {
      // Each clause declares its own variable, since its type differs from clause to clause. When
      // that type is the operand's, as in default or a clause listing several types, the interface
      // value is copied unchanged.
      VarLoc loc = declare(v);
      int32_t val;
      T::Type* vt = v->type;
      if (T::identical(vt, xt)) {
        val = orig;
      } else if (is_iface(vt)) {
        val = convert_assign(e, types::universe_any(), vt);
        if (!vt->underlying()->as<T::Interface>()->is_empty()) {
          val = alloc(16);
          emitp(Op::IfaceConv, val, e, 0, P.rtype(vt));
        }
      } else {
        val = temp(vt);
        // Unpacks the concrete value. The clause's test has already matched this type by the time
        // the code runs.
        emitp(Op::AssertType, val, e, int32_t(vt->size()), P.rtype(vt));
        emit(Op::Nop).x.p = P.rtype(xt);
      }
      if (loc.boxed)
        write(deref(loc.off), val, vt);
      else
        move(loc.off, val, vt->size());
    }
    block(c->body);
    ends.push_back(pc());
    emit(Op::Jmp);
  }
  if (default_idx < 0) patch(jdefault);
  for (int j : ends) patch(j);
  Target t = targets.back();
  targets.pop_back();
  for (int j : t.breaks) patch(j);
}

// Evaluates every channel and every value to send in source order, filling one table row per
// communication clause, then runs one Select over the table and branches on the chosen row.
// Receives are stored into the user's operands only after that choice.
void FuncGen::select_stmt(SelectStmt* s) {
  Scope sc(*this);
  std::vector<CommClause*> clauses;
  for (Stmt* c : s->body->list) clauses.push_back(static_cast<CommClause*>(c));
  int64_t n = 0;
  bool has_default = false;
  for (auto* c : clauses) {
    if (c->comm)
      n++;
    else
      has_default = true;
  }
  // the case table: {chan, data, ok, dir} per communication clause
  int32_t table = alloc_keep(32 * std::max<int64_t>(n, 1));
  int32_t chosen = alloc_keep(8);
  struct Info {
    int32_t val = -1, ok = -1;
    T::Type* elem = nullptr;
  };
  std::vector<Info> info(clauses.size());
  int64_t k = 0;
  for (size_t i = 0; i < clauses.size(); i++) {
    Stmt* comm = clauses[i]->comm;
    if (!comm) continue;
    set_line(comm);
    int32_t row = table + int32_t(32 * k++);
    if (auto* ss = comm->as<SendStmt>()) {
      auto* ct = ss->chan->type->underlying()->as<T::Chan>();
      expr(ss->chan, row);
      // Data and ok slots must be kept ones: the rows store their frame addresses, which have to
      // stay valid until Select has run and, for receives, until the clause has copied them out.
      int32_t v = alloc_keep(ct->elem->size(), ct->elem->align());
      expr_to(ss->value, ct->elem, v);
      emit(Op::FrameAddr, row + 8, v);
      emit(Op::Const8, row + 16).x.i = 0;
      // The last field of a row gives the direction, 1 for send and 2 for receive. A send has no
      // ok slot, so that field is 0.
      emit(Op::Const8, row + 24).x.i = 1;
      continue;
    }
    // a receive: `<-c`, `v := <-c`, `v, ok = <-c`
    Expr* rx;
    if (auto* es = comm->as<ExprStmt>())
      rx = unparen(es->x);
    else
      rx = unparen(static_cast<AssignStmt*>(comm)->rhs[0]);
    auto* ue = rx->as<UnaryExpr>();
    auto* ct = ue->x->type->underlying()->as<T::Chan>();
    expr(ue->x, row);
    info[i].elem = ct->elem;
    info[i].val = alloc_keep(ct->elem->size(), ct->elem->align());
    info[i].ok = alloc_keep(1, 1);
    emit(Op::FrameAddr, row + 8, info[i].val);
    emit(Op::FrameAddr, row + 16, info[i].ok);
    emit(Op::Const8, row + 24).x.i = 2;
  }
  emit(Op::Select, table, chosen, int32_t(n)).d = has_default ? 1 : 0;
  std::vector<int> to_body(clauses.size(), -1);
  // Numbering restarts and skips default exactly as it did when the table was filled, so that the
  // numbers tested here agree with the row positions.
  k = 0;
  int jdefault = -1;
  for (size_t i = 0; i < clauses.size(); i++) {
    if (!clauses[i]->comm) continue;
    to_body[i] = pc();
    emit(Op::JEqK64, chosen, 0, 0).x.i = k++;
  }
  jdefault = pc();
  emit(Op::Jmp);
  targets.push_back({s, {}, {}});
  std::vector<int> ends;
  for (size_t i = 0; i < clauses.size(); i++) {
    CommClause* c = clauses[i];
    if (c->comm)
      patch(to_body[i]);
    else
      patch(jdefault);
    Scope cs(*this);
    if (auto* as = c->comm ? c->comm->as<AssignStmt>() : nullptr) {
      bool def = as->tok == Tok::Define;
      // The left side is evaluated here, inside the chosen clause, so in case a[f()] = <-c the
      // call to f happens only if this receive was selected.
      store_to(as->lhs[0], info[i].val, info[i].elem, def);
      if (as->lhs.size() > 1) store_to(as->lhs[1], info[i].ok, types::basic(T::BasicKind::Bool), def);
    }
    block(c->body);
    ends.push_back(pc());
    emit(Op::Jmp);
  }
  if (!has_default) patch(jdefault);  // unreachable: select always runs a case
  for (int j : ends) patch(j);
  Target t = targets.back();
  targets.pop_back();
  for (int j : t.breaks) patch(j);
}

// Puts the values into the function's result locations and then jumps to an exit that is resolved
// later through returns. A bare return stores nothing, leaving named results with their current
// values.
void FuncGen::return_stmt(ReturnStmt* s) {
  auto& rs = sig->results->vars;
  if (s->results.size() == 1 && rs.size() > 1) {
    auto* c = unparen(s->results[0])->as<CallExpr>();
    auto* isig = unparen(c->fun)->type->underlying()->as<T::Signature>();
    SigLayout IL = sig_layout(isig, nullptr);
    int32_t r = call(c);
    for (size_t i = 0; i < rs.size(); i++) {
      // Each result of the inner call is converted separately, because its type may only be
      // assignable to ours, such as a concrete type returned as an interface.
      int32_t v = convert_assign(r + IL.res_offs[i], isig->results->at(i), rs[i]->type);
      if (result_locs[i].boxed)
        write(deref(result_locs[i].off), v, rs[i]->type);
      else
        move(result_locs[i].off, v, rs[i]->type->size());
    }
  } else if (s->results.size() == 1) {
    if (result_locs[0].boxed) {
      int32_t v = expr_to(s->results[0], rs[0]->type);
      write(deref(result_locs[0].off), v, rs[0]->type);
    } else {
      expr_to(s->results[0], rs[0]->type, result_locs[0].off);
    }
  } else if (!s->results.empty()) {
    std::vector<int32_t> vals;
    for (size_t i = 0; i < rs.size(); i++) {
      int32_t v = expr_to(s->results[i], rs[i]->type);
      // All values are saved before any result is written. With named results a = 1 and b = 2,
      // return b, a must give 2 and 1; storing directly would overwrite a before it was read.
      int32_t t = temp(rs[i]->type);
      move(t, v, rs[i]->type->size());
      vals.push_back(t);
    }
    for (size_t i = 0; i < rs.size(); i++) {
      if (result_locs[i].boxed)
        write(deref(result_locs[i].off), vals[i], rs[i]->type);
      else
        move(result_locs[i].off, vals[i], rs[i]->type->size());
    }
  }
  returns.push_back(pc());
  emit(Op::Jmp);
}

// Emits jumps whose destinations are not known yet and records their addresses. Break and continue
// lists are patched by the enclosing construct once it has been compiled.
void FuncGen::branch(BranchStmt* s) {
  switch (s->tok) {
    case Tok::Break: {
      Target* t = target_of(s->target);
      t->breaks.push_back(pc());
      emit(Op::Jmp);
      break;
    }
    case Tok::Continue: {
      Target* t = nullptr;
      for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        // An unlabelled continue passes over enclosing switch and select records and picks the
        // nearest loop. A labelled one must match its statement exactly.
        if (s->target ? it->stmt == s->target : (it->stmt->is<ForStmt>() || it->stmt->is<RangeStmt>())) {
          t = &*it;
          break;
        }
      }
      if (!t) unsupported(s, "continue outside a loop");
      t->continues.push_back(pc());
      emit(Op::Jmp);
      break;
    }
    case Tok::Goto:
      // The label may come later in the function and so not be in label_pc yet; the jump is noted
      // together with its label.
      gotos.push_back({pc(), static_cast<LabeledStmt*>(s->target)});
      emit(Op::Jmp);
      break;
    case Tok::Fallthrough: break;  // the next clause's body follows
    default: break;
  }
}

void FuncGen::defer_stmt(DeferStmt* s) {
  // Set for both ordinary calls and wrapped built-ins, before either is compiled.
  F->has_defer = true;
  CallExpr* c = s->call;
  Expr* fun = unparen(c->fun);
  if (fun->mode == ExprMode::Builtin || fun->mode == ExprMode::TypeExpr) {
    // defer of a built-in: wrap it in a closure over its evaluated arguments
    defer_builtin(c);
    return;
  }
  call(c, true);
}

}  // namespace zerl::compile

namespace zerl::compile {

// `defer panic(v)` / `defer delete(m, k)` / `go print(...)` ...: a small function over the
// evaluated arguments.
void FuncGen::defer_builtin(CallExpr* c, bool go) {
  Expr* fun = unparen(c->fun);
  auto* id = fun->as<Ident>();
  auto* b = id && id->obj ? id->obj->as<T::Builtin>() : nullptr;
  // Only built-ins usable as statements, plus a few more with bodies below, are accepted;
  // conversions have no Builtin object and are rejected as well. So is a single argument yielding
  // several values, since the layout below pairs one parameter with one argument.
  if (!b || (b->id != T::BuiltinId::Panic && b->id != T::BuiltinId::Print && b->id != T::BuiltinId::Println &&
             b->id != T::BuiltinId::Recover && b->id != T::BuiltinId::Close && b->id != T::BuiltinId::Copy &&
             b->id != T::BuiltinId::Delete) ||
      (c->args.size() == 1 && c->args[0]->type && c->args[0]->type->as<T::Tuple>()))
    unsupported(c, go ? "go with this built-in" : "defer of this built-in");
  vm::Func* thunk = P.new_func(F->name + ".deferwrap" + std::to_string(++closure_count(F)), F->file);
  thunk->line = c->pos.line;
  std::vector<T::Type*> ts;
  if (b->id == T::BuiltinId::Panic) {
    // The panic value becomes an empty interface, and a delete key takes the map's key type. The
    // arguments are converted to these types when the statement runs, not when the wrapper does.
    ts.push_back(types::universe_any());
  } else if (b->id == T::BuiltinId::Delete) {
    ts.push_back(c->args[0]->type);
    ts.push_back(c->args[0]->type->underlying()->as<T::Map>()->key);
  } else {
    for (auto* a : c->args) ts.push_back(a->type);
  }
  std::vector<int32_t> offs;
  int64_t off = 0;
  for (auto* t : ts) {
    // Rounds up to the parameter's alignment: after a one-byte parameter, an 8-aligned one starts
    // at (1 + 7) / 8 * 8 = 8. The total is then rounded to a multiple of 8, so 17 bytes become 24.
    off = (off + t->align() - 1) / t->align() * t->align();
    offs.push_back(int32_t(off));
    off += t->size();
  }
  int32_t size = int32_t((off + 7) / 8 * 8);
  thunk->params_size = size;
  thunk->frame_size = size;
  FuncGen g(P, thunk, nullptr);
  g.set_pos(c->pos);
  // The wrapper's parameters occupy the start of its frame, so its own temporaries must begin
  // after them.
  g.top = g.floor = g.max_top = size;
  if (b->id == T::BuiltinId::Panic) {
    g.emit(Op::Panic, 0);
  } else if (b->id == T::BuiltinId::Delete) {
    g.emitp(Op::MapDelete, offs[0], offs[1], 0, P.rtype(ts[0]));
  } else if (b->id == T::BuiltinId::Copy) {
    bool str = ts[1]->underlying()->as<T::Basic>() != nullptr;
    int64_t es = ts[0]->underlying()->as<T::Slice>()->elem->size();
    // Packs the element size and a flag for a string source into one operand: copying a string
    // into a []byte gives 1 << 1 | 1 = 3, and copying between []int64 slices gives 16.
    g.emit(Op::Copy, g.alloc(8), offs[0], offs[1]).x.i = (es << 1) | (str ? 1 : 0);
  } else if (b->id == T::BuiltinId::Close) {
    g.emit(Op::Close, 0);
  } else if (b->id == T::BuiltinId::Recover) {
    thunk->recover_in_caller = true;
    int32_t r = g.alloc(16);
    g.emit(Op::Recover, r);
  } else {
    bool ln = b->id == T::BuiltinId::Println;
    // The third operand is 1 from the second println argument on, marking where a separator
    // belongs; print passes 0 throughout.
    for (size_t i = 0; i < ts.size(); i++) g.emitp(Op::Print, offs[i], 0, ln && i > 0 ? 1 : 0, P.rtype(ts[i]));
    g.emit(Op::PrintEnd, ln ? 1 : 0);
  }
  g.emit(Op::Ret);
  thunk->frame_size = std::max(thunk->frame_size, g.max_top);
  thunk->finish();
  int32_t area = alloc(std::max<int32_t>(size, 8));
  // Evaluates the arguments in the enclosing function at the same offsets the wrapper reads as
  // parameters. Later changes to the variables involved therefore do not alter what the wrapper
  // receives.
  for (size_t i = 0; i < ts.size(); i++) expr_to(c->args[i], ts[i], area + offs[i]);
  int32_t cl = alloc(8);
  emit(Op::Const8, cl).x.p = vm::func_value(thunk);
  emit(go ? Op::Go : Op::Defer, area, cl).x.i = size;
}

}  // namespace zerl::compile
