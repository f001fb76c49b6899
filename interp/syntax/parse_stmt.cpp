// Statements.
#include "interp/syntax/parser_impl.h"
#include "interp/syntax/printer.h"

namespace zerl::syntax {

namespace {

// Depends on the order of Tok: the compound assignment operators must stay contiguous, from
// AddAssign to AndNotAssign.
bool is_assign_op(Tok t) { return t >= Tok::AddAssign && t <= Tok::AndNotAssign; }

// `v := x.(type)` or `x.(type)` as a switch header.
bool is_type_switch_guard(const Stmt* s) {
  auto is_guard = [](const Expr* e) {
    auto* a = e->as<TypeAssertExpr>();
    return a && !a->atype;
  };
  if (auto* es = s->as<ExprStmt>()) return is_guard(es->x);
  if (auto* as = s->as<AssignStmt>()) {
    // The guard form binds exactly one plain name, so `a, b := x.(type)` does not match.
    return as->tok == Tok::Define && as->lhs.size() == 1 && as->lhs[0]->is<Ident>() &&
           as->rhs.size() == 1 && is_guard(as->rhs[0]);
  }
  return false;
}

// The position Go's compiler gives a simple statement in messages: its operator.
Pos stmt_op_pos(const Stmt* s) {
  if (auto* a = s->as<AssignStmt>()) return a->tok_pos;
  if (auto* i = s->as<IncDecStmt>()) return i->tok_pos;
  if (auto* snd = s->as<SendStmt>()) return snd->arrow;
  return s->pos;
}

}  // namespace

// lhs holds expressions the caller has already parsed, or is empty to parse them here. A range
// clause is accepted only when keyword is For; callers that must not see one pass another token.
Stmt* Parser::simple_stmt(std::vector<Expr*> lhs, Tok keyword) {
  // `for range x` has no variables and no operator, which Tok::Illegal records.
  if (keyword == Tok::For && tok() == Tok::Range) return range_clause({}, Tok::Illegal, pos());
  if (lhs.empty()) lhs = expr_list();

  // Compound assignment, ++, --, sends and plain expressions take a single operand on the left, so
  // `a, b += 1` skips this branch and ends in the error at the bottom.
  if (lhs.size() == 1 && tok() != Tok::Assign && tok() != Tok::Define) {
    Expr* x = lhs[0];
    Pos p = pos();
    Tok t = tok();
    if (is_assign_op(t)) {
      auto* a = make<AssignStmt>(start_pos(x), t);
      a->tok_pos = p;
      next();
      a->lhs = std::move(lhs);
      // A compound assignment takes one value, unlike = and := below, which take a list.
      a->rhs.push_back(expr());
      return a;
    }
    if (t == Tok::Inc || t == Tok::Dec) {
      auto* s = make<IncDecStmt>(start_pos(x), t);
      s->tok_pos = p;
      s->x = x;
      next();
      return s;
    }
    if (t == Tok::Arrow) {
      auto* s = make<SendStmt>(start_pos(x));
      s->arrow = p;
      next();
      s->chan = x;
      s->value = expr();
      return s;
    }
    auto* s = make<ExprStmt>(start_pos(x));
    s->x = x;
    return s;
  }

  if (tok() == Tok::Assign || tok() == Tok::Define) {
    Pos p = pos();
    Tok t = tok();
    next();
    // `range` can be seen only once the operator is consumed, so the operator's token and position
    // are saved first and handed on.
    if (keyword == Tok::For && tok() == Tok::Range) return range_clause(std::move(lhs), t, p);
    auto* a = make<AssignStmt>(start_pos(lhs[0]), t);
    a->tok_pos = p;
    a->lhs = std::move(lhs);
    a->rhs = expr_list();
    return a;
  }

  syntax_error("expecting := or = or comma");
  advance({Tok::Semicolon, Tok::RBrace});
  // Keeps the first expression, so the caller still gets a statement after the error.
  auto* s = make<ExprStmt>(start_pos(lhs[0]));
  s->x = lhs[0];
  return s;
}

// At `range`; lhs are the iteration variables before `def` (= or :=), if any.
RangeStmt* Parser::range_clause(std::vector<Expr*> lhs, Tok def, Pos tok_pos) {
  // The node starts at `range`; for_stmt later moves it to `for` and adds the body.
  auto* r = make<RangeStmt>(pos());
  next();
  r->tok = def;
  r->tok_pos = tok_pos;
  if (lhs.size() > 0) r->key = lhs[0];
  if (lhs.size() > 1) r->value = lhs[1];
  // Extra variables are reported and dropped, and the range operand is still parsed.
  if (lhs.size() > 2) error_at(start_pos(lhs[2]), "range clause permits at most two iteration variables");
  r->x = expr();
  return r;
}

Stmt* Parser::labeled_stmt(Ident* label) {
  auto* s = make<LabeledStmt>(label->pos);
  s->label = label;
  Pos colon = pos();
  want(Tok::Colon);
  if (tok() == Tok::RBrace) {
    // the labeled statement is empty: the semicolon before } may be omitted
    s->stmt = make<EmptyStmt>(pos());
    return s;
  }
  // Nothing that starts a statement follows, for example in `L: case`. The error then points at
  // the colon, and the null result also ends the enclosing stmt_list.
  s->stmt = stmt_or_nil();
  if (s->stmt) return s;
  syntax_error_at(colon, "missing statement after label");
  return nullptr;
}

// context only feeds the error message; callers pass "" when they have already seen the brace.
BlockStmt* Parser::block_stmt(std::string_view context) {
  auto* b = make<BlockStmt>(pos());
  if (!got(Tok::LBrace)) {
    syntax_error("expecting { after " + std::string(context));
    // With the { missing, a } here counts as the end of an empty block. Otherwise the statements
    // that follow are parsed as though the brace had been there.
    advance({Tok::Ident, Tok::RBrace});
    b->rbrace = pos();
    if (got(Tok::RBrace)) return b;
  }
  b->list = stmt_list();
  b->rbrace = pos();
  want(Tok::RBrace);
  return b;
}

// The header of an if, for or switch statement, after its keyword.
Parser::Header Parser::header(Tok keyword) {
  Header h;
  // `for {` and `switch {` are complete without a clause, so all of Header stays unset; only `if`
  // needs a condition.
  if (tok() == Tok::LBrace) {
    if (keyword == Tok::If) {
      syntax_error("missing condition in if statement");
      h.cond = bad_expr();
    }
    return h;
  }

  // A header can sit inside another one, through a function literal, so the old level is saved
  // rather than reset to 0. Each return after the change below must restore it.
  int outer = xnest_;
  xnest_ = -1;  // { opens the body, not a composite literal

  if (tok() != Tok::Semicolon) {
    if (got(Tok::Var)) {
      // `var` is already consumed, so the rest still parses as a simple statement.
      syntax_error("var declaration not allowed in " + tok_word(keyword) + " initializer");
    }
    h.init = simple_stmt({}, keyword);
    // A range clause is the whole header: no condition or post statement can follow.
    if (h.init->is<RangeStmt>()) {
      xnest_ = outer;
      return h;
    }
  }

  // The first statement is the initializer only if something follows it. In `if x := f(); x > 0 {`
  // it stays in h.init, while in `if x > 0 {` the brace comes next and it is moved to cond_stmt.
  Stmt* cond_stmt = nullptr;
  Pos semi_pos;
  std::string_view semi_lit;
  if (tok() != Tok::LBrace) {
    if (tok() == Tok::Semicolon) {
      semi_pos = pos();
      // Read before next(): the text tells a written semicolon from one inserted at a line end,
      // which the messages below depend on.
      semi_lit = sc_.lit;
      next();
    } else {
      want(Tok::LBrace);  // asking for { gives a better message than asking for ;
      if (tok() != Tok::LBrace) advance({Tok::LBrace, Tok::RBrace});
    }
    if (keyword == Tok::For) {
      // A `for` with a first semicolon needs the second as well. `for ;; {` leaves the condition
      // out, while `for i := 0; {` is reported and skips the post statement.
      if (tok() != Tok::Semicolon) {
        if (tok() == Tok::LBrace) {
          syntax_error("expecting for loop condition");
          goto done;
        }
        cond_stmt = simple_stmt({}, Tok::Illegal);
      }
      want(Tok::Semicolon);
      if (tok() != Tok::LBrace) {
        h.post = simple_stmt({}, Tok::Illegal);
        // The statement stays in h.post even when its := is reported.
        if (auto* a = h.post->as<AssignStmt>(); a && a->tok == Tok::Define) {
          syntax_error_at(a->tok_pos, "cannot declare in post statement of for loop");
        }
      }
    } else if (tok() != Tok::LBrace) {
      cond_stmt = simple_stmt({}, keyword);
    }
  } else {
    cond_stmt = h.init;
    h.init = nullptr;
  }

done:
  if (!cond_stmt) {
    // `if x := f(); {` lacks its condition. If the semicolon was inserted because the brace stands
    // on the next line, the message names that text instead. In a `switch` the same shape is valid
    // and just has no tag.
    if (keyword == Tok::If && semi_pos.valid()) {
      if (semi_lit != "semicolon") {
        syntax_error_at(semi_pos, "unexpected " + std::string(semi_lit) + ", expecting { after if clause");
      } else {
        syntax_error_at(semi_pos, "missing condition in if statement");
      }
      h.cond = make<BadExpr>(semi_pos);
    }
  } else if (keyword == Tok::Switch && is_type_switch_guard(cond_stmt)) {
    h.guard = cond_stmt;
  } else if (auto* es = cond_stmt->as<ExprStmt>()) {
    // For `if` and `for` this is the condition, for `switch` the tag.
    h.cond = es->x;
  } else {
    // A common mistake is = for ==: show both sides of an assignment.
    std::string str;
    auto* as = cond_stmt->as<AssignStmt>();
    // The parentheses show how the text was read: `if x = y {` reports "cannot use assignment (x)
    // = (y) as value".
    if (as && as->tok == Tok::Assign) {
      str = "assignment (" + expr_list_string(as->lhs) + ") = (" + expr_list_string(as->rhs) + ")";
    } else {
      str = stmt_string(cond_stmt);
    }
    syntax_error_at(stmt_op_pos(cond_stmt), "cannot use " + str + " as value");
    h.cond = make<BadExpr>(cond_stmt->pos);
  }
  xnest_ = outer;
  return h;
}

Stmt* Parser::for_stmt() {
  Pos p = pos();
  next();
  Header h = header(Tok::For);
  // header() hands a range clause back in h.init, so it must be told apart from an ordinary
  // initializer before a ForStmt is built.
  if (auto* r = h.init ? h.init->as<RangeStmt>() : nullptr) {
    r->pos = p;
    r->body = block_stmt("for clause");
    return r;
  }
  auto* f = make<ForStmt>(p);
  f->init = h.init;
  f->cond = h.cond;
  f->post = h.post;
  f->body = block_stmt("for clause");
  return f;
}

Stmt* Parser::if_stmt() {
  // An `else if` chain calls this method directly, not through stmt_or_nil, so it needs its own
  // guard. Past the limit only the `if` keyword is consumed, and the node comes back without
  // condition or body.
  DepthGuard g(*this);
  auto* s = make<IfStmt>(pos());
  next();
  if (g.exceeded()) return s;
  Header h = header(Tok::If);
  s->init = h.init;
  s->cond = h.cond;
  s->body = block_stmt("if clause");
  if (got(Tok::Else)) {
    if (tok() == Tok::If) {
      // `else if` becomes an IfStmt nested in els, not a flat list of branches.
      s->els = if_stmt();
    } else if (tok() == Tok::LBrace) {
      s->els = block_stmt("");
    } else {
      syntax_error("else must be followed by if or statement block");
      advance({Tok::Ident, Tok::RBrace});
    }
  }
  return s;
}

Stmt* Parser::switch_stmt() {
  Pos p = pos();
  next();
  Header h = header(Tok::Switch);
  auto* body = make<BlockStmt>(pos());
  if (!got(Tok::LBrace)) {
    syntax_error("missing { after switch clause");
    // Stopping at a clause keyword lets the loop below still collect the cases.
    advance({Tok::Case, Tok::Default, Tok::RBrace});
  }
  while (tok() != Tok::EOF_ && tok() != Tok::RBrace) body->list.push_back(case_clause());
  body->rbrace = pos();
  want(Tok::RBrace);
  // Both kinds of switch share the same clause parsing, so the node type is chosen only here, from
  // the header's guard.
  if (h.guard) {
    auto* ts = make<TypeSwitchStmt>(p);
    ts->init = h.init;
    ts->assign = h.guard;
    ts->body = body;
    return ts;
  }
  auto* s = make<SwitchStmt>(p);
  s->init = h.init;
  s->tag = h.cond;
  s->body = body;
  return s;
}

Stmt* Parser::select_stmt() {
  auto* s = make<SelectStmt>(pos());
  next();
  s->body = make<BlockStmt>(pos());
  if (!got(Tok::LBrace)) {
    syntax_error("missing { after select clause");
    advance({Tok::Case, Tok::Default, Tok::RBrace});
  }
  while (tok() != Tok::EOF_ && tok() != Tok::RBrace) s->body->list.push_back(comm_clause());
  s->body->rbrace = pos();
  want(Tok::RBrace);
  return s;
}

CaseClause* Parser::case_clause() {
  auto* c = make<CaseClause>(pos());
  switch (tok()) {
    case Tok::Case:
      next();
      // Also serves type switches: types parse as expressions, so `case []int, T:` needs no
      // separate path.
      c->list = expr_list();
      break;
    case Tok::Default:
      next();
      c->is_default = true;
      break;
    default:
      syntax_error("expecting case or default or }");
      advance({Tok::Colon, Tok::Case, Tok::Default, Tok::RBrace});
  }
  c->colon = pos();
  want(Tok::Colon);
  // stmt_list stops at the next case, default or } without consuming it, which leaves it for the
  // caller's loop.
  c->body = stmt_list();
  return c;
}

CommClause* Parser::comm_clause() {
  auto* c = make<CommClause>(pos());
  switch (tok()) {
    case Tok::Case:
      next();
      // a send, <-c, v = <-c or v := <-c; the checker rejects anything else
      c->comm = simple_stmt({}, Tok::Illegal);
      break;
    case Tok::Default:
      // Nothing is stored in comm for a default clause.
      next();
      break;
    default:
      syntax_error("expecting case or default or }");
      advance({Tok::Colon, Tok::Case, Tok::Default, Tok::RBrace});
  }
  c->colon = pos();
  want(Tok::Colon);
  c->body = stmt_list();
  return c;
}

Stmt* Parser::call_stmt() {
  Pos p = pos();
  Tok kw = tok();
  next();
  // Reads an operand with its suffixes but no binary operators, so in `go f() + 1` the + is left
  // for the caller to report.
  Expr* x = primary_expr(nullptr);
  std::string_view what = kw == Tok::Go ? "go" : "defer";
  // `defer (f())` is reported but then unwrapped, so the call inside is still used.
  if (Expr* t = unparen(x); t != x) {
    error_at(x->pos, "expression in " + std::string(what) + " must not be parenthesized");
    x = t;
  }
  auto* call = x->as<CallExpr>();
  if (!call) {
    error_at(x->pos, "expression in " + std::string(what) + " must be function call");
    // `defer f` is treated as `defer f()`, so the statement always gets a CallExpr.
    call = make<CallExpr>(x->pos);
    call->fun = x;  // most likely the call's parentheses are missing
  }
  if (kw == Tok::Go) {
    auto* s = make<GoStmt>(p);
    s->call = call;
    return s;
  }
  auto* s = make<DeferStmt>(p);
  s->call = call;
  return s;
}

// Returns null when no statement starts at the current token, or when nesting is too deep. On
// success the semicolon after the statement is left for stmt_list.
Stmt* Parser::stmt_or_nil() {
  DepthGuard g(*this);
  if (g.exceeded()) return nullptr;
  Pos p = pos();

  // most statements begin with a name
  if (tok() == Tok::Ident) {
    // A label and an expression both start with a name, so the list is read first and the colon
    // decides. `L:` goes to labeled_stmt; `a.b:` is no label and falls through to simple_stmt.
    std::vector<Expr*> lhs = expr_list();
    if (tok() == Tok::Colon && lhs.size() == 1) {
      if (auto* label = lhs[0]->as<Ident>()) return labeled_stmt(label);
    }
    return simple_stmt(std::move(lhs), Tok::Illegal);
  }

  switch (tok()) {
    case Tok::Var: case Tok::Const: case Tok::Type: {
      Tok kind = tok();
      auto* s = make<DeclStmt>(p);
      next();
      s->decl = decl_group(kind);
      return s;
    }
    case Tok::LBrace:
      return block_stmt("");
    // These tokens can begin an expression, and a simple statement starts with one. Names were
    // handled above.
    case Tok::Add: case Tok::Sub: case Tok::Mul: case Tok::And: case Tok::Xor: case Tok::Not:
    case Tok::Int: case Tok::Float: case Tok::Imag: case Tok::Char: case Tok::String:
    case Tok::Func: case Tok::LParen: case Tok::LBrack: case Tok::Struct: case Tok::Map:
    case Tok::Chan: case Tok::Interface: case Tok::Arrow:
      return simple_stmt({}, Tok::Illegal);
    case Tok::For:
      return for_stmt();
    case Tok::Switch:
      return switch_stmt();
    case Tok::Select:
      return select_stmt();
    case Tok::If:
      return if_stmt();
    case Tok::Fallthrough:
      next();
      return make<BranchStmt>(p, Tok::Fallthrough);
    case Tok::Break: case Tok::Continue: {
      auto* s = make<BranchStmt>(p, tok());
      next();
      // The label is optional. A line end after `break` puts a semicolon here, so a name on the
      // next line is not taken for a label.
      if (tok() == Tok::Ident) s->label = name();
      return s;
    }
    case Tok::Go: case Tok::Defer:
      return call_stmt();
    case Tok::Goto: {
      auto* s = make<BranchStmt>(p, Tok::Goto);
      next();
      s->label = name();
      return s;
    }
    case Tok::Return: {
      auto* s = make<ReturnStmt>(p);
      next();
      // A bare `return` is followed by a semicolon, possibly inserted at the line end, or by the
      // closing brace.
      if (tok() != Tok::Semicolon && tok() != Tok::RBrace) s->results = expr_list();
      return s;
    }
    case Tok::Semicolon: {
      // The semicolon is not consumed here; stmt_list takes it as the terminator. implicit marks
      // one that was not written in the source.
      auto* s = make<EmptyStmt>(p);
      s->implicit = sc_.lit != "semicolon";
      return s;
    }
    default:
      return nullptr;
  }
}

std::vector<Stmt*> Parser::stmt_list() {
  std::vector<Stmt*> l;
  while (tok() != Tok::EOF_ && tok() != Tok::RBrace && tok() != Tok::Case && tok() != Tok::Default) {
    Stmt* s = stmt_or_nil();
    // The token that could not start a statement stays current, so the caller's want() or clause
    // loop deals with it.
    if (!s) break;
    l.push_back(s);
    // ";" may be omitted before "}"
    if (!got(Tok::Semicolon) && tok() != Tok::RBrace) {
      syntax_error("at end of statement");
      // For `x y` this drops the rest up to a likely statement end, then takes the semicolon if
      // there is one, so parsing resumes at the next statement.
      advance({Tok::Semicolon, Tok::RBrace, Tok::Case, Tok::Default});
      got(Tok::Semicolon);
    }
  }
  return l;
}

}  // namespace zerl::syntax
