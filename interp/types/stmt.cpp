// Statements: blocks, control flow, switches, select, loops, and terminating statements.
#include <map>

#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

std::string constant_key(const Constant& c);

// Replaces the current scope with a child of it. Each call needs a matching close_scope(), also on
// early returns, or later names land in the wrong scope.
void Impl::open_scope(Node*) { scope = ctx.make_scope(scope); }
void Impl::close_scope() { scope = scope->parent; }

// Links the identifier to its object and enters the object in s, or in the current scope if s is
// null. At the top scope of a script a new declaration replaces the old one; elsewhere a clash is
// an error.
void Impl::declare_local(Ident* id, Object* obj, Scope* s) {
  if (!s) s = scope;
  if (id) {
    id->obj = obj;
    if (obj->kind == ObjKind::Var && obj->type) {
      id->type = obj->type;
      id->mode = is_invalid(obj->type) ? ExprMode::Invalid : ExprMode::Variable;
    }
  }
  // A blank name has been linked to its object above but gets no scope entry, so it can be
  // declared repeatedly.
  if (obj->name == "_") return;
  if (script && s == top) {
    s->replace(obj);
    obj->parent = s;
    return;
  }
  if (s->insert(obj)) {
    error(obj->pos, obj->name + " redeclared in this block");
  }
}

// Hands the fallthrough flags on to the last non-empty statement alone. In a body of a call, a
// fallthrough and an empty statement, last is 2, so only index 1 gets them.
void Impl::stmt_list(const std::vector<Stmt*>& list, int ctxt) {
  bool ft_ok = ctxt & kFallthroughOk;
  // The script-top flag is not removed here, so it reaches each statement of a top-level list.
  int inner = ctxt & ~(kFallthroughOk | kFinalSwitchCase);
  // only the last non-empty statement may be a fallthrough
  size_t last = list.size();
  while (last > 0 && list[last - 1]->kind == NodeKind::EmptyStmt) last--;
  for (size_t i = 0; i < list.size(); i++) {
    int c = inner;
    if (ft_ok && i + 1 == last) c |= kFallthroughOk;
    if ((ctxt & kFinalSwitchCase) && i + 1 == last) c |= kFinalSwitchCase;
    stmt(list[i], c);
  }
}

void Impl::simple_stmt(Stmt* s) {
  if (s) stmt(s, 0);
}

namespace {
// Tells whether an expression may stand alone as a statement. It reads the mode stored on the
// called expression, so the expression must have been checked beforehand.
bool is_stmt_call(Expr* e, ExprMode mode) {
  e = unparen(e);
  if (auto* c = e->as<CallExpr>()) {
    Expr* f = unparen(c->fun);
    // A conversion looks like a call but only yields a value.
    if (f->mode == ExprMode::TypeExpr) return false;
    if (f->mode == ExprMode::Builtin) {
      if (auto* id = f->as<Ident>(); id && id->obj) {
        if (auto* b = id->obj->as<Builtin>()) {
          switch (b->id) {
            case BuiltinId::Close:
            case BuiltinId::Copy:
            case BuiltinId::Delete:
            case BuiltinId::Panic:
            case BuiltinId::Print:
            case BuiltinId::Println:
            case BuiltinId::Recover: return true;
            // The builtins not listed above exist for their result, len for example, so a bare
            // call to one is rejected.
            default: return false;
          }
        }
      }
      return false;
    }
    return mode != ExprMode::Invalid || true;
  }
  if (auto* u = e->as<UnaryExpr>()) return u->op == Tok::Arrow;
  return false;
}
}  // namespace

// Checks one statement and hands the larger kinds to their own methods. The ctxt flags say where
// the statement stands, while the targets of unlabelled break and continue come from the
// breakables and continuables stacks.
void Impl::stmt(Stmt* s, int ctxt) {
  if (nested_too_deep(s->pos)) return;
  // Nested statements lose the fallthrough and script-top flags, so a fallthrough inside an if or
  // block within a case is out of place.
  int inner = ctxt & ~(kFallthroughOk | kFinalSwitchCase | kInScriptTop);
  switch (s->kind) {
    case NodeKind::BadStmt:
    case NodeKind::EmptyStmt:
      return;
    case NodeKind::DeclStmt:
      decl_stmt(static_cast<DeclStmt*>(s)->decl);
      return;
    case NodeKind::LabeledStmt: {
      auto* l = static_cast<LabeledStmt*>(s);
      if (fenv) fenv->has_labels = true;
      // The label does not change the position of the statement, so ctxt is passed on whole.
      stmt(l->stmt, ctxt);
      return;
    }
    case NodeKind::ExprStmt: {
      auto* es = static_cast<ExprStmt*>(s);
      Operand x;
      raw_expr(x, es->x, nullptr, false);
      if (x.invalid()) return;
      if (x.mode == ExprMode::Builtin) {
        error(es->x->pos, estr(es->x) + " (built-in) must be called");
        return;
      }
      if (x.mode == ExprMode::TypeExpr) {
        error(es->x->pos, estr(es->x) + " (type) is not an expression");
        return;
      }
      // This test comes after raw_expr(), which has set the modes it reads.
      if (is_stmt_call(es->x, x.mode)) return;
      if (script && (ctxt & kInScriptTop)) return;  // the value of a top-level expression is the result
      error(start_pos(es->x), describe(x) + " is not used");
      return;
    }
    case NodeKind::SendStmt: {
      auto* ss = static_cast<SendStmt*>(s);
      Operand ch, v;
      expr(ch, ss->chan);
      expr(v, ss->value);
      if (ch.invalid() || v.invalid()) return;
      auto* c = ch.type->under_as<Chan>();
      if (!c) {
        error(ss->arrow.valid() ? ss->arrow : s->pos, "invalid operation: cannot send to non-channel " + describe(ch));
        return;
      }
      if (c->dir == ChanDir::Recv) {
        error(ss->chan->pos, "invalid operation: cannot send to receive-only channel " + describe(ch));
        return;
      }
      // The value must be assignable to the element type, by the same check that other assignments
      // use.
      assignment(v, c->elem, "send");
      return;
    }
    case NodeKind::IncDecStmt: {
      auto* is = static_cast<IncDecStmt*>(s);
      Operand x;
      expr(x, is->x);
      if (x.invalid()) return;
      if (!is_numeric(x.type)) {
        error(is->x->pos, "invalid operation: " + estr(is->x) + std::string(tok_string(is->tok)) + " (non-numeric type " + tstr(x.type) + ")");
        return;
      }
      // An increment is checked as storing a value of x's own type back into x, which leaves the
      // test of whether x can be assigned to with assign_var().
      Operand v = x;
      v.mode = ExprMode::Value;
      assign_var(is->x, v);
      return;
    }
    case NodeKind::AssignStmt: {
      auto* as = static_cast<AssignStmt*>(s);
      if (as->tok == Tok::Define) {
        short_var_decl(as);
        return;
      }
      if (as->tok == Tok::Assign) {
        if (as->lhs.empty() || as->rhs.empty()) return;
        assign_vars(as->lhs, as->rhs, as->pos);
        return;
      }
      // x op= y
      if (as->lhs.size() != 1 || as->rhs.size() != 1) {
        error(as->tok_pos.valid() ? as->tok_pos : as->pos, "assignment operation " + std::string(tok_string(as->tok)) + " requires single-valued expressions");
        return;
      }
      Operand x;
      // Checks x += y as the binary expression x + y, then assigns the result to the left side.
      binary(x, nullptr, as->lhs[0], as->rhs[0], tok_assign_base(as->tok), as->tok_pos.valid() ? as->tok_pos : as->pos);
      if (x.invalid()) return;
      x.expr = as->lhs[0];
      if (x.mode == ExprMode::Constant) x.mode = ExprMode::Value;
      assign_var(as->lhs[0], x);
      return;
    }
    case NodeKind::GoStmt:
    case NodeKind::DeferStmt: {
      CallExpr* call = s->kind == NodeKind::GoStmt ? static_cast<GoStmt*>(s)->call : static_cast<DeferStmt*>(s)->call;
      const char* what = s->kind == NodeKind::GoStmt ? "go" : "defer";
      if (!call) return;
      Operand x;
      raw_expr(x, call, nullptr, false);
      if (x.invalid()) return;
      // The mode of the called expression is valid only after raw_expr() has run on the call.
      Expr* f = unparen(call->fun);
      if (f->mode == ExprMode::TypeExpr) {
        error(call->pos, std::string(what) + " requires function call, not conversion");
        return;
      }
      // Only builtins are tested for a discarded result: defer recover() passes and defer len(s)
      // is an error, while an ordinary function may return values that nobody reads.
      if (f->mode == ExprMode::Builtin && !is_stmt_call(call, x.mode)) {
        error(call->pos, std::string(what) + " discards result of " + describe(x));
        return;
      }
      return;
    }
    case NodeKind::ReturnStmt:
      return_stmt(static_cast<ReturnStmt*>(s));
      return;
    case NodeKind::BranchStmt: {
      auto* b = static_cast<BranchStmt*>(s);
      switch (b->tok) {
        case Tok::Break:
          // Only unlabelled jumps are resolved here, to the innermost entry on the stack. Labelled
          // ones get their target from LabelWalker.
          if (!b->label) {
            if (breakables.empty()) error(s->pos, "break is not in a loop, switch, or select");
            else b->target = breakables.back();
          }
          break;
        case Tok::Continue:
          if (!b->label) {
            if (continuables.empty()) error(s->pos, "continue is not in a loop");
            else b->target = continuables.back();
          }
          break;
        case Tok::Fallthrough:
          if (!(ctxt & kFallthroughOk)) {
            // The final-case flag only picks the more precise message; the statement is rejected
            // either way.
            if (ctxt & kFinalSwitchCase) error(s->pos, "cannot fallthrough final case in switch");
            else error(s->pos, "fallthrough statement out of place");
          }
          break;
        default:
          break;
      }
      return;
    }
    case NodeKind::BlockStmt:
      open_scope(s);
      stmt_list(static_cast<BlockStmt*>(s)->list, inner);
      close_scope();
      return;
    case NodeKind::IfStmt: {
      auto* is = static_cast<IfStmt*>(s);
      // The scope opens before the init statement, so that its variables are visible in the
      // condition and in both branches and vanish afterwards.
      open_scope(s);
      simple_stmt(is->init);
      Operand x;
      if (is->cond) {
        expr(x, is->cond);
        if (!x.invalid() && !is_boolean(x.type)) error(is->cond->pos, "non-boolean condition in if statement");
      }
      stmt(is->body, inner);
      // The else part is either a block or another if, and goes through stmt() again in the same
      // scope as the init variables.
      if (is->els) stmt(is->els, inner);
      close_scope();
      return;
    }
    case NodeKind::SwitchStmt:
      switch_stmt(static_cast<SwitchStmt*>(s), inner);
      return;
    case NodeKind::TypeSwitchStmt:
      type_switch_stmt(static_cast<TypeSwitchStmt*>(s), inner);
      return;
    case NodeKind::SelectStmt:
      select_stmt(static_cast<SelectStmt*>(s), inner);
      return;
    case NodeKind::ForStmt:
      for_stmt(static_cast<ForStmt*>(s), inner);
      return;
    case NodeKind::RangeStmt:
      range_stmt(static_cast<RangeStmt*>(s), inner);
      return;
    default:
      error(s->pos, "invalid statement");
      return;
  }
}

// Checks each case value as a comparison with the tag, then each body in a scope of its own. Init
// variables live in an outer scope that spans the whole switch.
void Impl::switch_stmt(SwitchStmt* s, int ctxt) {
  open_scope(s);
  simple_stmt(s->init);
  Operand x;
  if (s->tag) {
    expr(x, s->tag);
    assignment(x, nullptr, "switch expression");
    // Slices, maps and functions are not comparable but have nil, so they are let through here;
    // the cases then allow them to be compared with nil only.
    if (!x.invalid() && !comparable(x.type) && !has_nil(x.type)) {
      error(s->tag->pos, "cannot switch on " + describe(x));
      // With the tag marked invalid, case expressions are still checked by themselves but no
      // longer compared, so one bad tag does not produce an error for each case.
      x.mode = ExprMode::Invalid;
    }
  } else {
    // A switch without a tag is treated as a switch on the constant true.
    x.mode = ExprMode::Constant;
    x.type = basic(BasicKind::Bool);
    x.val = cnst(Constant::make_bool(true));
    x.expr = nullptr;
  }
  std::string tag_str = s->tag ? estr(s->tag) : "true";
  breakables.push_back(s);
  std::map<std::string, Pos> seen;
  CaseClause* first_default = nullptr;
  auto& clauses = s->body->list;
  for (size_t ci = 0; ci < clauses.size(); ci++) {
    auto* cc = clauses[ci]->as<CaseClause>();
    if (!cc) continue;
    if (cc->is_default || cc->list.empty()) {
      if (first_default) error(cc->pos, "multiple defaults in switch");
      else first_default = cc;
    }
    for (Expr* e : cc->list) {
      Operand v;
      expr(v, e);
      if (v.invalid() || x.invalid()) continue;
      // An untyped case takes on the type of the tag: with an int64 tag, case 1 becomes an int64.
      convert_untyped(v, x.type);
      if (v.invalid()) continue;
      Operand xx = x;
      xx.expr = s->tag;
      // the comparison v == x, reported at the case value
      std::string reason;
      // Assignability in either direction is enough, so an interface tag accepts a concrete case
      // value that implements it, and a concrete tag accepts an interface value.
      if (!assignable(v, x.type, &reason) && !assignable(xx, v.type, &reason)) {
        error(e->pos, "invalid case " + estr(e) + " in switch on " + tag_str + " (mismatched types " + tstr(v.type) + " and " + tstr(x.type) + ")");
        continue;
      }
      // A value of a non-comparable type is accepted only when one of the two sides is nil.
      if (!comparable(v.type) && !is_nil_operand(v) && !is_nil_operand(xx)) {
        error(e->pos, "invalid case " + estr(e) + " in switch (can only compare " + tstr(v.type) + " " + estr(e) + " to nil)");
        continue;
      }
      if (!is_untyped(v.type) && !is_interface(v.type) && !is_interface(x.type) && !identical(v.type, x.type)) {
        error(e->pos, "invalid case " + estr(e) + " in switch on " + tag_str + " (mismatched types " + tstr(v.type) + " and " + tstr(x.type) + ")");
        continue;
      }
      if (is_interface(x.type) && !is_interface(v.type) && !is_untyped(v.type)) update_expr_type(e, v.type, true);
      // Constant cases are recorded to find duplicates; boolean constants are exempt.
      if (v.mode == ExprMode::Constant && v.val->kind != Constant::Bool) {
        Type* kt = v.type;
        if (auto* b = kt->as<Basic>()) kt = basic(b->bkind);  // byte(0) repeats uint8(0)
        // The type is part of the key, so that with an interface tag int 1 and int64 1 are
        // different cases.
        std::string key = constant_key(*v.val) + "@" + tstr(kt);
        Pos at = e->pos;  // the compiler places a conversion at its '('
        if (auto* call = e->as<CallExpr>(); call && call->lparen.valid()) at = call->lparen;
        // emplace() keeps the existing entry, so a third duplicate also refers to the first
        // position. Duplicates are not reported while inst_body_depth is nonzero.
        auto [it, ok] = seen.emplace(key, at);
        if (!ok && !inst_body_depth) error(e->pos, "duplicate case " + describe(v) + " in expression switch\n\t" + where(it->second) + ": previous case");
      }
    }
    open_scope(cc);
    int c = ctxt | kBreakOk;
    // What counts is the position in the source, not the default clause. Of three clauses, the
    // first two may fall through and the third gets the final-case flag, even if the default is
    // the first.
    if (ci + 1 < clauses.size()) c |= kFallthroughOk;
    else c |= kFinalSwitchCase;
    stmt_list(cc->body, c);
    close_scope();
  }
  breakables.pop_back();
  close_scope();
}

// Accepts the guard with or without a variable. The variable is not one object: each clause gets
// its own Var, whose type depends on the types listed in that clause.
void Impl::type_switch_stmt(TypeSwitchStmt* s, int ctxt) {
  open_scope(s);
  simple_stmt(s->init);
  Ident* lhs = nullptr;
  Expr* rhs = nullptr;
  if (auto* es = s->assign ? s->assign->as<ExprStmt>() : nullptr) {
    rhs = es->x;
  } else if (auto* as = s->assign ? s->assign->as<AssignStmt>() : nullptr) {
    if (as->lhs.size() == 1 && as->rhs.size() == 1) {
      lhs = as->lhs[0]->as<Ident>();
      rhs = as->rhs[0];
    }
  }
  auto* ta = rhs ? unparen(rhs)->as<TypeAssertExpr>() : nullptr;
  if (!ta) {
    error(s->pos, "invalid type switch guard");
    // The scope must be closed on this early return as well, or the caller would carry on inside
    // it.
    close_scope();
    return;
  }
  if (lhs && lhs->is_blank()) {
    error(lhs->pos, "no new variable on left side of :=");
    // After the error the switch is treated as one without a variable, so the clauses are still
    // checked.
    lhs = nullptr;
  }
  Operand x;
  expr(x, ta->x);
  // When the operand is invalid or not an interface, the clauses are still checked, but types are
  // not tested against the interface.
  bool valid = !x.invalid();
  Interface* xi = nullptr;
  if (valid) {
    xi = x.type->under_as<Interface>();
    if (!xi) {
      error(ta->x->pos, describe(x) + " is not an interface");
      valid = false;
    }
  }
  // Only the operand inside the assertion went through expr(), so the type and mode of the
  // assertion node are set by hand.
  ta->type = x.type;
  ta->mode = ExprMode::Value;
  breakables.push_back(s);
  std::vector<Var*> implicits;
  CaseClause* first_default = nullptr;
  std::vector<std::pair<Type*, Pos>> seen;
  bool seen_nil = false;
  for (Stmt* st : s->body->list) {
    auto* cc = st->as<CaseClause>();
    if (!cc) continue;
    if (cc->is_default || cc->list.empty()) {
      if (first_default) error(cc->pos, "multiple defaults in switch");
      else first_default = cc;
    }
    Type* single = nullptr;
    bool bad_case = false;
    for (Expr* e : cc->list) {
      Type* T = nullptr;
      Expr* ue = unparen(e);
      // The name nil is looked up in scope before anything is treated as a type, so a local
      // declaration that shadows nil is handled as an ordinary name.
      if (auto* id = ue->as<Ident>(); id && scope->lookup(id->name) && scope->lookup(id->name)->kind == ObjKind::Nil) {
        id->obj = scope->lookup(id->name);
        e->type = basic(BasicKind::UntypedNil);
        e->mode = ExprMode::Value;
        T = nullptr;
        if (seen_nil) error(e->pos, "multiple nil cases in type switch (first at line ?)");
        seen_nil = true;
        single = cc->list.size() == 1 ? nullptr : nullptr;
        // In a clause that lists only nil, the variable keeps the interface type of the operand.
        if (cc->list.size() == 1) single = x.type;
        continue;
      }
      T = typ(e);
      if (is_invalid(T)) {
        bad_case = true;
        continue;
      }
      // Only a clause with exactly one type narrows the variable to it. With several types, or in
      // the default clause, it has the type of the operand.
      if (cc->list.size() == 1) single = T;
      if (valid) {
        std::string reason;
        if (!assertable_to(xi, T, &reason, x.type) && !inst_body_depth) {
          // The message is spliced together. The leading expression text and two more characters
          // are cut from describe(x), and everything up to the first parenthesis from reason, so
          // "T does not implement R (missing Read method)" contributes "missing Read method)".
          error(e->pos, "impossible type switch case: " + estr(ta->x) + " (" + describe(x).substr(estr(ta->x).size() + 2) + " cannot have dynamic type " + tstr(T) + " (" + reason.substr(reason.find('(') == std::string::npos ? 0 : reason.find('(') + 1));
          continue;
        }
      }
      // Types are compared with identical() rather than by pointer, because equal types may be
      // separate objects.
      for (auto& [t, p] : seen)
        if (identical(t, T)) {
          if (!inst_body_depth) error(e->pos, "duplicate case " + tstr(T) + " in type switch\n\t" + where(p) + ": previous case");
          break;
        }
      seen.push_back({T, e->pos});
    }
    open_scope(cc);
    if (lhs) {
      auto* v = ctx.make_obj<Var>(lhs->name);
      v->pos = lhs->pos;
      v->pkg = pkg;
      v->type = single ? single : (valid && !(bad_case && cc->list.size() == 1) ? x.type : invalid_type());
      // A variable with an invalid type counts as used, so no unused error follows from it.
      if (is_invalid(v->type)) v->used = true;
      // The scope was opened just above and is still empty, so the insertion cannot clash.
      scope->insert(v);
      v->parent = scope;
      cc->implicit = v;
      implicits.push_back(v);
    }
    // No fallthrough flag is added, so a fallthrough in a type switch is reported as out of place.
    stmt_list(cc->body, ctxt | kBreakOk);
    close_scope();
  }
  breakables.pop_back();
  if (lhs) {
    bool used = false;
    for (Var* v : implicits)
      if (v->used) used = true;
    // Use in a single clause is enough. Otherwise there is one error at the guard, rather than one
    // for each clause.
    if (!used && valid) soft_error(lhs->pos, lhs->name + " declared but not used");
    // The identifier in the guard stands for several variables, so it points to none; each clause
    // holds its own in implicit.
    lhs->obj = nullptr;
  }
  close_scope();
}

// Each clause must be a send, a receive, possibly with assignment, or the default. There is no
// scope around the select itself, only one for each clause.
void Impl::select_stmt(SelectStmt* s, int ctxt) {
  breakables.push_back(s);
  CommClause* first_default = nullptr;
  for (Stmt* st : s->body->list) {
    auto* cc = st->as<CommClause>();
    if (!cc) continue;
    bool valid = true;
    Expr* rhs = nullptr;
    if (!cc->comm) {
      if (first_default) error(cc->pos, "multiple defaults in select");
      else first_default = cc;
    } else if (cc->comm->kind == NodeKind::SendStmt) {
    } else if (auto* es = cc->comm->as<ExprStmt>()) {
      rhs = es->x;
    } else if (auto* as = cc->comm->as<AssignStmt>()) {
      if (as->rhs.size() == 1) rhs = as->rhs[0];
    } else {
      valid = false;
    }
    if (rhs) {
      // Parentheses around the receive are stripped first, so case (<-ch) is accepted.
      auto* u = unparen(rhs)->as<UnaryExpr>();
      if (!u || u->op != Tok::Arrow) valid = false;
    }
    if (!valid) {
      // A default clause never gets here with valid false, so comm is not null. The body of the
      // rejected clause is not checked.
      error(cc->comm->pos, "select case must be send or receive (possibly with assignment)");
      continue;
    }
    open_scope(cc);
    // The communication is checked inside the clause's scope, so that a variable declared by v :=
    // <-ch is visible in this body and not in the others.
    if (cc->comm) stmt(cc->comm, 0);
    stmt_list(cc->body, ctxt | kBreakOk);
    close_scope();
  }
  breakables.pop_back();
}

// Init, condition and post statement share the outer scope, and the body block opens one of its
// own, so the body may redeclare a loop variable.
void Impl::for_stmt(ForStmt* s, int ctxt) {
  open_scope(s);
  simple_stmt(s->init);
  if (s->cond) {
    Operand x;
    expr(x, s->cond);
    if (!x.invalid() && !is_boolean(x.type)) error(s->cond->pos, "non-boolean condition in for statement");
  }
  if (s->post) {
    if (auto* as = s->post->as<AssignStmt>(); as && as->tok == Tok::Define) {
      error(s->post->pos, "cannot declare in post statement of for loop");
    }
    // The post statement is checked before the body, so it cannot see names declared there.
    simple_stmt(s->post);
  }
  // Pushed only around the body, and popped in step on both stacks. A loop accepts break and
  // continue, while switch and select push to breakables alone.
  breakables.push_back(s);
  continuables.push_back(s);
  stmt(s->body, ctxt | kBreakOk | kContinueOk);
  breakables.pop_back();
  continuables.pop_back();
  close_scope();
}

// Derives the types of key and value from the operand, then declares or assigns the iteration
// variables, then checks the body. The operand comes first, so in for x := range x the right-hand
// x is the outer one.
void Impl::range_stmt(RangeStmt* s, int ctxt) {
  open_scope(s);
  Operand x;
  expr(x, s->x);
  Type* key = nullptr;
  Type* val = nullptr;
  bool ok = !x.invalid();
  bool one_var = false;
  if (ok) {
    Type* u = x.type->underlying();
    // A pointer to an array is iterated like the array. Pointers to anything else stay pointers
    // and end in the default case.
    if (auto* p = u->as<Pointer>(); p && p->elem->underlying()->kind == TypeKind::Array) u = p->elem->underlying();
    switch (u->kind) {
      case TypeKind::Basic:
        if (is_string(u)) {
          key = basic(BasicKind::Int);
          val = universe_rune();
          // An untyped string constant is fixed to the type string here, since no assignment will
          // give it one.
          if (is_untyped(x.type)) update_expr_type(s->x, basic(BasicKind::String), true);
        } else {
          ok = false;
        }
        break;
      case TypeKind::Array:
        key = basic(BasicKind::Int);
        val = u->as<Array>()->elem;
        break;
      case TypeKind::Slice:
        key = basic(BasicKind::Int);
        val = u->as<Slice>()->elem;
        break;
      case TypeKind::Map:
        key = u->as<Map>()->key;
        val = u->as<Map>()->elem;
        break;
      case TypeKind::Chan: {
        auto* c = u->as<Chan>();
        key = c->elem;
        one_var = true;
        // The element type is already in key at this point, which keeps the general message below
        // from being added to this one.
        if (c->dir == ChanDir::Send) {
          error(s->x->pos, "invalid operation: range " + estr(s->x) + " receive from send-only channel " + tstr(x.type));
          ok = false;
        }
        break;
      }
      default:
        ok = false;
    }
    // A null key means that no iterable kind was recognised.
    if (!ok && key == nullptr) error(s->x->pos, "cannot range over " + describe(x));
  }
  if (one_var && s->value) {
    error(s->value->pos, "range over " + describe(x) + " permits only one iteration variable");
    ok = false;
  }
  Expr* lhs[2] = {s->key, s->value};
  Type* rhs[2] = {key, val};
  if (s->tok == Tok::Define) {
    std::vector<Var*> vars;
    std::vector<Ident*> ids;
    for (int i = 0; i < 2; i++) {
      if (!lhs[i]) continue;
      auto* id = lhs[i]->as<Ident>();
      if (!id) {
        error(lhs[i]->pos, "non-name " + estr(lhs[i]) + " on left side of :=");
        // The expression is still visited after the error, though it declares nothing.
        use_expr(lhs[i]);
        continue;
      }
      auto* v = ctx.make_obj<Var>(id->name);
      v->pos = id->pos;
      v->pkg = pkg;
      id->obj = v;
      // If the operand could not be iterated, the variables get the invalid type and count as
      // used, so that the body can be checked without follow-up errors about them.
      v->type = ok && rhs[i] ? rhs[i] : invalid_type();
      if (!ok) v->used = true;
      id->type = v->type;
      id->mode = ExprMode::Variable;
      vars.push_back(v);
      ids.push_back(id);
    }
    // Declared only after both variables exist. Blank names are left out of fenv->locals.
    for (size_t i = 0; i < vars.size(); i++) {
      declare_local(ids[i], vars[i]);
      if (fenv && vars[i]->name != "_") fenv->locals.push_back(vars[i]);
    }
  } else if (s->tok == Tok::Assign) {
    for (int i = 0; i < 2; i++) {
      if (!lhs[i]) continue;
      if (!ok || !rhs[i]) {
        use_expr(lhs[i]);
        continue;
      }
      // There is no source expression for the iteration value, so an operand of the right type
      // stands in for it, and assign_var() applies the ordinary assignment rules.
      Operand y;
      y.mode = ExprMode::Value;
      y.expr = lhs[i];
      y.type = rhs[i];
      assign_var(lhs[i], y);
    }
  }
  breakables.push_back(s);
  continuables.push_back(s);
  stmt(s->body, ctxt | kBreakOk | kContinueOk);
  breakables.pop_back();
  continuables.pop_back();
  close_scope();
}

// ---- labels ----

namespace {

// Where a label was found: the statement list that holds it, its position there, and the id of
// that list, which resolve() compares with the blocks around each goto.
struct LabelInfo {
  LabeledStmt* stmt;
  Label* obj;
  std::vector<Stmt*>* block;
  size_t index;
  int block_id;
};

// Works in two phases. collect() and walk() record the labels and labelled jumps of a body and
// match break and continue to enclosing statements; resolve() then handles the rest, since a goto
// may name a label further down.
struct LabelWalker {
  Impl& c;
  // Being an ordered map, it makes the unused-label errors come out sorted by name.
  std::map<std::string, LabelInfo> labels;
  struct Jump {
    BranchStmt* b;
    std::vector<int> blocks;  // enclosing block ids, innermost last
    std::vector<size_t> indices;  // index of the enclosing statement within each block
  };
  std::vector<Jump> jumps;
  // A loop, switch or select around the current position; label is null if it has none.
  struct Enclosing {
    LabeledStmt* label;
    Stmt* stmt;
  };
  std::vector<Enclosing> enclosing;
  std::vector<int> block_stack;
  std::vector<size_t> index_stack;
  std::map<int, std::vector<Stmt*>*> block_lists;
  int next_block = 0;

  // Gives each statement list a fresh id, 0 for the function body. block_stack and index_stack
  // grow and shrink together, so equal positions in them describe the same list.
  void collect(std::vector<Stmt*>& list) {
    int id = next_block++;
    block_lists[id] = &list;
    block_stack.push_back(id);
    index_stack.push_back(0);
    for (size_t i = 0; i < list.size(); i++) {
      index_stack.back() = i;
      Stmt* s = list[i];
      // Strips stacked labels, so a: b: for records both a and b with the same index. A blank
      // label is not recorded.
      while (auto* ls = s->as<LabeledStmt>()) {
        std::string n = ls->label->name;
        if (n != "_") {
          if (labels.count(n)) {
            c.error(ls->label->pos, "label " + n + " already defined at line " + std::to_string(labels[n].stmt->label->pos.line));
          } else {
            auto* obj = c.ctx.make_obj<Label>(n);
            obj->stmt = ls;
            obj->pos = ls->label->pos;
            ls->label->obj = obj;
            labels[n] = LabelInfo{ls, obj, &list, i, id};
          }
        }
        s = ls->stmt;
        if (!s) break;
      }
      // Passes the bare statement together with the original one, from which walk() recovers the
      // label.
      if (s) walk(s, list[i]);
    }
    block_stack.pop_back();
    index_stack.pop_back();
  }

  LabeledStmt* label_of(Stmt* outer) { return outer ? outer->as<LabeledStmt>() : nullptr; }

  // For stacked labels the innermost one belongs to the statement: in a: b: for it is b that break
  // and continue can name.
  void walk(Stmt* s, Stmt* outer) {
    LabeledStmt* l = label_of(outer);
    while (l && l->stmt && l->stmt->kind == NodeKind::LabeledStmt) l = static_cast<LabeledStmt*>(l->stmt);
    switch (s->kind) {
      case NodeKind::BranchStmt: {
        auto* b = static_cast<BranchStmt*>(s);
        // The stacks are copied, because they change as the walk goes on while resolve() needs
        // them as they were at this jump.
        if (b->label) jumps.push_back({b, block_stack, index_stack});
        if (b->label) {
          // resolve break/continue labels against enclosing statements now
          if (b->tok == Tok::Break || b->tok == Tok::Continue) {
            bool found = false;
            for (auto it = enclosing.rbegin(); it != enclosing.rend(); ++it) {
              if (it->label && it->label->label->name == b->label->name) {
                bool loop = it->stmt->kind == NodeKind::ForStmt || it->stmt->kind == NodeKind::RangeStmt;
                bool brk = loop || it->stmt->kind == NodeKind::SwitchStmt || it->stmt->kind == NodeKind::TypeSwitchStmt ||
                           it->stmt->kind == NodeKind::SelectStmt;
                // Continue needs a loop, so naming a labelled switch or select is an error.
                if (b->tok == Tok::Continue && !loop) {
                  c.error(b->label->pos, "invalid continue label " + b->label->name);
                } else if (b->tok == Tok::Break && !brk) {
                  c.error(b->label->pos, "invalid break label " + b->label->name);
                } else {
                  b->target = it->stmt;
                }
                if (it->label->label->obj) static_cast<Label*>(it->label->label->obj)->used = true;
                b->label->obj = it->label->label->obj;
                found = true;
                break;
              }
            }
            if (!found) b->target = nullptr;  // checked after collection
          }
        }
        return;
      }
      case NodeKind::BlockStmt:
        collect(static_cast<BlockStmt*>(s)->list);
        return;
      case NodeKind::IfStmt: {
        auto* is = static_cast<IfStmt*>(s);
        collect(is->body->list);
        if (is->els) {
          // An else block is a list of its own, but an else if is walked in place, without a new
          // id for the nested if itself.
          if (auto* eb = is->els->as<BlockStmt>()) collect(eb->list);
          else walk(is->els, nullptr);
        }
        return;
      }
      case NodeKind::ForStmt:
      case NodeKind::RangeStmt: {
        // Stays on the stack only while the body is walked, so a jump after the loop cannot match
        // its label.
        enclosing.push_back({l, s});
        BlockStmt* body = s->kind == NodeKind::ForStmt ? static_cast<ForStmt*>(s)->body : static_cast<RangeStmt*>(s)->body;
        if (body) collect(body->list);
        enclosing.pop_back();
        return;
      }
      case NodeKind::SwitchStmt:
      case NodeKind::TypeSwitchStmt: {
        // The switch body gets no id, but each clause does, so a goto from one clause to a label
        // in another is seen as jumping into a block.
        enclosing.push_back({l, s});
        BlockStmt* body = s->kind == NodeKind::SwitchStmt ? static_cast<SwitchStmt*>(s)->body : static_cast<TypeSwitchStmt*>(s)->body;
        if (body)
          for (Stmt* cs : body->list)
            if (auto* cc = cs->as<CaseClause>()) collect(cc->body);
        enclosing.pop_back();
        return;
      }
      case NodeKind::SelectStmt: {
        enclosing.push_back({l, s});
        auto* body = static_cast<SelectStmt*>(s)->body;
        if (body)
          for (Stmt* cs : body->list)
            if (auto* cc = cs->as<CommClause>()) collect(cc->body);
        enclosing.pop_back();
        return;
      }
      default:
        return;
    }
  }

  // Only var declarations and := count; a goto may skip constant and type declarations.
  static bool declares_var(Stmt* s) {
    if (auto* d = s->as<DeclStmt>()) return d->decl && d->decl->tok == Tok::Var;
    if (auto* a = s->as<AssignStmt>()) return a->tok == Tok::Define;
    return false;
  }

  void resolve() {
    for (auto& j : jumps) {
      BranchStmt* b = j.b;
      auto it = labels.find(b->label->name);
      if (it == labels.end()) {
        // For an unknown label a goto is always an error, while break and continue are reported
        // only if walk() found no match.
        if (b->tok == Tok::Goto || !b->target) {
          if (b->tok == Tok::Goto || !b->label->obj)
            c.error(b->label->pos, b->tok == Tok::Goto ? "label " + b->label->name + " not defined"
                                                      : std::string(b->tok == Tok::Break ? "break" : "continue") +
                                                            " label not defined: " + b->label->name);
        }
        continue;
      }
      LabelInfo& li = it->second;
      li.obj->used = true;
      b->label->obj = li.obj;
      if (b->tok != Tok::Goto) {
        // The label exists, but walk() set no target, for example because the labelled loop does
        // not enclose the jump.
        if (!b->target && b->label->obj)
          c.error(b->label->pos, std::string("invalid ") + (b->tok == Tok::Break ? "break" : "continue") + " label " + b->label->name);
        continue;
      }
      // A goto targets the labelled statement, whereas break and continue target the loop, switch
      // or select itself.
      b->target = li.stmt;
      // the label's block must enclose the goto
      size_t depth = 0;
      bool encloses = false;
      // With a goto inside blocks 0, 2 and 5, a label in block 2 gives depth 1, and a label in
      // block 3 is an error. The depth then selects the matching entry in indices.
      for (; depth < j.blocks.size(); depth++)
        if (j.blocks[depth] == li.block_id) {
          encloses = true;
          break;
        }
      if (!encloses) {
        c.error(b->pos, "goto " + b->label->name + " jumps into block starting at line " +
                            std::to_string(li.stmt->pos.line));
        continue;
      }
      size_t from = j.indices[depth];
      // Only a forward jump can skip a declaration. With from at 1 and the label at 4, statements
      // 2 and 3 are examined.
      if (li.index > from) {
        for (size_t k = from + 1; k < li.index; k++) {
          Stmt* s = (*li.block)[k];
          if (declares_var(s)) {
            c.error(b->pos, "goto " + b->label->name + " jumps over variable declaration at line " +
                                std::to_string(s->pos.line));
            break;
          }
        }
      }
    }
    // Must run after the loop over the jumps, which marks the labels as used.
    for (auto& [n, li] : labels)
      if (!li.obj->used) c.soft_error(li.stmt->label->pos, "label " + n + " defined and not used");
  }
};

}  // namespace

void Impl::labels(const std::vector<Stmt*>& body) {
  // The braces fill the members in declaration order, so reordering the fields of LabelWalker
  // means changing this line.
  LabelWalker w{*this, {}, {}, {}, {}, {}, {}, 0};
  // The walker stores non-const pointers to the lists, but does not alter the lists themselves.
  auto& list = const_cast<std::vector<Stmt*>&>(body);
  w.collect(list);
  w.resolve();
}

// ---- terminating statements ----

namespace {

bool has_break_list(const std::vector<Stmt*>& list, Stmt* target, const std::string& label, bool implicit);

// Looks for a break that would leave the statement being examined. While implicit is true an
// unlabelled break counts; inside a nested loop, switch or select it belongs to that statement, so
// only a break with the given label counts.
bool has_break(Stmt* s, Stmt* target, const std::string& label, bool implicit) {
  if (!s) return false;
  switch (s->kind) {
    case NodeKind::BranchStmt: {
      auto* b = static_cast<BranchStmt*>(s);
      if (b->tok != Tok::Break) return false;
      if (!b->label) return implicit;
      return b->label->name == label && !label.empty();
    }
    case NodeKind::LabeledStmt: return has_break(static_cast<LabeledStmt*>(s)->stmt, target, label, implicit);
    case NodeKind::BlockStmt: return has_break_list(static_cast<BlockStmt*>(s)->list, target, label, implicit);
    case NodeKind::IfStmt: {
      auto* is = static_cast<IfStmt*>(s);
      return has_break(is->body, target, label, implicit) || has_break(is->els, target, label, implicit);
    }
    case NodeKind::CaseClause: return has_break_list(static_cast<CaseClause*>(s)->body, target, label, implicit);
    case NodeKind::CommClause: return has_break_list(static_cast<CommClause*>(s)->body, target, label, implicit);
    case NodeKind::SwitchStmt:
      // Without a label nothing inside the nested statement can break out to the outer one, so its
      // body is not searched.
      return !label.empty() && has_break(static_cast<SwitchStmt*>(s)->body, target, label, false);
    case NodeKind::TypeSwitchStmt:
      return !label.empty() && has_break(static_cast<TypeSwitchStmt*>(s)->body, target, label, false);
    case NodeKind::SelectStmt:
      return !label.empty() && has_break(static_cast<SelectStmt*>(s)->body, target, label, false);
    case NodeKind::ForStmt:
      return !label.empty() && has_break(static_cast<ForStmt*>(s)->body, target, label, false);
    case NodeKind::RangeStmt:
      return !label.empty() && has_break(static_cast<RangeStmt*>(s)->body, target, label, false);
    default: return false;
  }
}

bool has_break_list(const std::vector<Stmt*>& list, Stmt* target, const std::string& label, bool implicit) {
  for (Stmt* s : list)
    if (has_break(s, target, label, implicit)) return true;
  return false;
}

}  // namespace

// Trailing empty statements are ignored. An empty list does not terminate, since control runs
// straight through it.
bool Impl::is_terminating_list(const std::vector<Stmt*>& list, const std::string& label) {
  size_t n = list.size();
  while (n > 0 && list[n - 1]->kind == NodeKind::EmptyStmt) n--;
  return n > 0 && is_terminating(list[n - 1], label);
}

// Tells whether control can never run on past s, following Go's rules for functions with results.
// The label is nonempty only when s stands directly under a labelled statement.
bool Impl::is_terminating(Stmt* s, const std::string& label) {
  switch (s->kind) {
    case NodeKind::ReturnStmt: return true;
    case NodeKind::BranchStmt: {
      auto* b = static_cast<BranchStmt*>(s);
      // A fallthrough counts as terminating because the next clause is examined in its own right.
      return b->tok == Tok::Goto || b->tok == Tok::Fallthrough;
    }
    case NodeKind::ExprStmt: {
      auto* call = unparen(static_cast<ExprStmt*>(s)->x)->as<CallExpr>();
      if (!call) return false;
      auto* id = unparen(call->fun)->as<Ident>();
      // Relies on the identifier having been resolved by earlier checking, so a user function
      // named panic is not mistaken for the builtin.
      if (!id || !id->obj) return false;
      auto* b = id->obj->as<Builtin>();
      return b && b->id == BuiltinId::Panic;
    }
    case NodeKind::LabeledStmt: {
      auto* l = static_cast<LabeledStmt*>(s);
      return is_terminating(l->stmt, l->label->name);
    }
    case NodeKind::BlockStmt: return is_terminating_list(static_cast<BlockStmt*>(s)->list, "");
    case NodeKind::IfStmt: {
      auto* is = static_cast<IfStmt*>(s);
      // Without an else, control can pass by the if.
      return is->els && is_terminating(is->body, "") && is_terminating(is->els, "");
    }
    case NodeKind::SwitchStmt:
    case NodeKind::TypeSwitchStmt: {
      BlockStmt* body = s->kind == NodeKind::SwitchStmt ? static_cast<SwitchStmt*>(s)->body : static_cast<TypeSwitchStmt*>(s)->body;
      bool has_default = false;
      for (Stmt* cs : body->list) {
        auto* cc = cs->as<CaseClause>();
        if (!cc) continue;
        if (cc->is_default || cc->list.empty()) has_default = true;
        // A clause must end in a terminating statement and contain no break out of the switch. A
        // body of if c { break } followed by return fails the second test.
        if (!is_terminating_list(cc->body, "") || has_break_list(cc->body, s, label, true)) return false;
      }
      // Without a default, a value that matches no case would run past the switch.
      return has_default;
    }
    case NodeKind::SelectStmt: {
      for (Stmt* cs : static_cast<SelectStmt*>(s)->body->list) {
        auto* cc = cs->as<CommClause>();
        if (!cc) continue;
        if (!is_terminating_list(cc->body, "") || has_break_list(cc->body, s, label, true)) return false;
      }
      // No default is needed, because a select without one blocks until a clause can run; an empty
      // select blocks forever.
      return true;
    }
    case NodeKind::ForStmt: {
      auto* f = static_cast<ForStmt*>(s);
      // Only a loop without a condition qualifies. A range loop lands in the default case below,
      // since it can run out of elements.
      return !f->cond && !has_break(f->body, s, label, true);
    }
    default: return false;
  }
}

}  // namespace zerl::types
