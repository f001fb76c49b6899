// Expressions.
#include "interp/syntax/parser_impl.h"
#include "interp/syntax/printer.h"

namespace zerl::syntax {

namespace {

// Whether x must be a value, not a type (so that `x {` cannot start a composite literal).
bool is_value(const Expr* x) {
  switch (x->kind) {
    case NodeKind::BasicLit: case NodeKind::CompositeLit: case NodeKind::FuncLit:
    case NodeKind::SliceExpr: case NodeKind::TypeAssertExpr: case NodeKind::CallExpr:
    case NodeKind::UnaryExpr: case NodeKind::BinaryExpr:
      return true;
    case NodeKind::ParenExpr:
      return is_value(static_cast<const ParenExpr*>(x)->x);
    case NodeKind::IndexExpr: {
      auto* ix = static_cast<const IndexExpr*>(x);
      // In `a[0] {` the index is a value, so a[0] cannot be an instantiated type. `a[i] {` stays
      // open, because a plain name may denote a type and does not count as a value.
      return is_value(ix->x) || (ix->indices.size() == 1 && is_value(ix->indices[0]));
    }
    default:
      return false;
  }
}

}  // namespace

Expr* Parser::expr() { return binary_expr(nullptr, 0); }

// Precedence climbing: the right operand takes only operators that bind tighter than p, and the
// loop then wraps what has been built so far. In a - b - c the inner call stops at the second -,
// giving (a - b) - c; in a + b * c it takes the *, giving a + (b * c).
Expr* Parser::binary_expr(Expr* x, int prec) {
  if (!x) x = unary_expr();
  for (int p; (p = tok_precedence(tok())) > prec;) {
    auto* b = make<BinaryExpr>(pos(), tok());
    next();
    b->x = x;
    b->y = binary_expr(nullptr, p);
    x = b;
  }
  return x;
}

Expr* Parser::unary_expr() {
  // Parentheses, prefix operators and right operands all come back through this method, so the
  // guard here bounds the recursion on deeply nested input.
  DepthGuard g(*this);
  if (g.exceeded()) return bad_expr();
  Pos p = pos();
  switch (tok()) {
    // A dereference and a pointer type look alike here, so both become a StarExpr.
    case Tok::Mul: {
      next();
      auto* s = make<StarExpr>(p);
      s->x = unary_expr();
      return s;
    }
    case Tok::Add: case Tok::Sub: case Tok::Not: case Tok::Xor: case Tok::Tilde: case Tok::And: {
      auto* u = make<UnaryExpr>(p, tok());
      next();
      u->x = unary_expr();
      return u;
    }
    case Tok::Arrow: {
      next();
      // <-x is a receive, unless x is a channel type: then <- belongs to that type
      // (<-chan E), re-associated through nested channel types: <-(chan<- E) is <-chan (<-E).
      Expr* x = unary_expr();
      if (auto* c = x->as<ChanType>()) {
        // Each send-only channel gives its arrow to its element type. `<-chan<- chan T` turns the
        // outer channel into a receive channel, then does the same to the inner one and stops,
        // since that one had no send arrow. In `<-chan<- int` the arrow is left over with no
        // channel to take it, so dir is still Send after the loop and an error follows.
        ChanDir dir = ChanDir::Send;
        Expr* t = c;
        while (dir == ChanDir::Send) {
          auto* ct = t->as<ChanType>();
          if (!ct) break;
          dir = ct->dir;
          if (dir == ChanDir::Recv) syntax_error("unexpected <-, expecting chan");
          ct->dir = ChanDir::Recv;
          t = ct->value;
        }
        if (dir == ChanDir::Send) syntax_error("unexpected " + expr_string(t) + ", expecting chan");
        c->pos = p;
        return c;
      }
      auto* u = make<UnaryExpr>(p, Tok::Arrow);
      u->x = x;
      return u;
    }
    default:
      return primary_expr(nullptr);
  }
}

Expr* Parser::operand() {
  Pos p = pos();
  switch (tok()) {
    case Tok::Ident:
      return name();
    case Tok::Int: case Tok::Float: case Tok::Imag: case Tok::Char: case Tok::String:
      return literal_or_nil();
    case Tok::LParen: {
      next();
      auto* pe = make<ParenExpr>(p);
      // header() sets xnest_ to -1, which stops a name followed by { from starting a composite
      // literal. Raising it inside brackets allows that again, so `if (T{} == x) {` parses. Each
      // increment needs its matching decrement.
      xnest_++;
      pe->x = expr();
      xnest_--;
      pe->rparen = pos();
      want(Tok::RParen);
      return pe;
    }
    case Tok::Func: {
      next();
      FuncType* ft = func_type("function type", p);
      // Only the brace tells a function literal from a bare function type.
      if (tok() == Tok::LBrace) {
        xnest_++;
        auto* f = make<FuncLit>(p);
        f->ftype = ft;
        f->body = func_body();
        xnest_--;
        return f;
      }
      return ft;
    }
    case Tok::LBrack: case Tok::Chan: case Tok::Map: case Tok::Struct: case Tok::Interface:
      return type();
    default: {
      Expr* x = bad_expr();
      syntax_error("expecting expression");
      // Skips towards a closing bracket, so that the enclosing construct can pick up again.
      advance({Tok::RParen, Tok::RBrack, Tok::RBrace});
      return x;
    }
  }
}

// Wraps x in one suffix after another, so a.b[0](c) becomes a call of an index of a selector. A
// `break` below leaves only the switch, and the loop then looks for the next suffix. The new nodes
// take x->pos, the position of the expression they extend.
Expr* Parser::primary_expr(Expr* x) {
  if (!x) x = operand();
  for (;;) {
    Pos p = pos();
    switch (tok()) {
      case Tok::Period: {
        next();
        if (tok() == Tok::Ident) {
          auto* s = make<SelectorExpr>(x->pos);
          s->x = x;
          s->sel = name();
          x = s;
        } else if (tok() == Tok::LParen) {
          auto* a = make<TypeAssertExpr>(x->pos);
          a->x = x;
          a->lparen = pos();
          next();
          // For `.(type)` atype stays null, which is how is_type_switch_guard recognizes it later.
          if (!got(Tok::Type)) a->atype = type();
          a->rparen = pos();
          want(Tok::RParen);
          x = a;
        } else {
          syntax_error("expecting name or (");
          advance({Tok::Semicolon, Tok::RParen});
        }
        break;
      }
      case Tok::LBrack: {
        next();
        if (tok() == Tok::RBrack) {
          syntax_error("expecting operand");  // empty index, slice or instance: accept, complain
          next();
          break;
        }
        Expr* low = nullptr;
        if (tok() != Tok::Colon) {
          // An index, a list of type arguments and the low bound of a slice all start the same
          // way. A comma or ] after the first expression settles on IndexExpr, as in m[k] or
          // F[int, string]; otherwise that expression becomes the low bound, as i does in a[i:j].
          auto [list, comma] = type_list();
          if (comma || tok() == Tok::RBrack) {
            auto* ix = make<IndexExpr>(x->pos);
            ix->x = x;
            ix->indices = std::move(list);
            ix->lbrack = p;
            ix->rbrack = pos();
            want(Tok::RBrack);
            x = ix;
            break;
          }
          low = list[0];
        }
        if (!got(Tok::Colon)) {
          syntax_error("expecting comma, : or ]");
          advance({Tok::Comma, Tok::Colon, Tok::RBrack});
        }
        xnest_++;
        auto* s = make<SliceExpr>(x->pos);
        s->x = x;
        s->lbrack = p;
        s->low = low;
        // The high bound may be absent, as in a[1:] or a[:].
        if (tok() != Tok::Colon && tok() != Tok::RBrack) s->high = expr();
        if (tok() == Tok::Colon) {
          s->slice3 = true;
          // The second colon makes both later bounds mandatory. Missing ones are reported and
          // filled with a bad expression, so a slice3 node still has both high and max set.
          if (!s->high) {
            error("middle index required in 3-index slice");
            s->high = bad_expr();
          }
          next();
          if (tok() != Tok::RBrack) {
            s->max = expr();
          } else {
            error("final index required in 3-index slice");
            s->max = bad_expr();
          }
        }
        xnest_--;
        s->rbrack = pos();
        want(Tok::RBrack);
        x = s;
        break;
      }
      case Tok::LParen: {
        auto* c = make<CallExpr>(x->pos);
        c->fun = x;
        c->lparen = p;
        next();
        c->args = arg_list(&c->ellipsis, &c->rparen);
        x = c;
        break;
      }
      case Tok::LBrace: {
        // a composite literal, or the block of an if/for/switch header?
        Expr* t = unparen(x);
        bool complit_ok = false;
        switch (t->kind) {
          case NodeKind::Ident: case NodeKind::SelectorExpr:
            // In `if x == T {` the brace must open the body, so a name takes it only when xnest_
            // is not negative. Array, struct and map types below take it even in a header, as in
            // `for range []int{1, 2} {`.
            complit_ok = xnest_ >= 0;
            break;
          case NodeKind::IndexExpr:
            complit_ok = xnest_ >= 0 && !is_value(t);
            break;
          case NodeKind::ArrayType: case NodeKind::StructType: case NodeKind::MapType:
            complit_ok = true;
            break;
          default:
            break;
        }
        if (!complit_ok) return x;
        // Parsing goes on with the bare type, so (T){} still yields a literal after the error.
        if (t != x) syntax_error("cannot parenthesize type in composite literal");
        x = complit_expr(t);
        break;
      }
      default:
        return x;
    }
  }
}

// Elements may leave out their type: in [][]int{{1}, {2}} the inner literals get a null ltype.
Expr* Parser::bare_complit_expr() {
  if (tok() == Tok::LBrace) return complit_expr(nullptr);
  return expr();
}

CompositeLit* Parser::complit_expr(Expr* type) {
  auto* c = make<CompositeLit>(type ? type->pos : pos());
  c->ltype = type;
  c->lbrace = pos();
  // Nested untyped literals such as {{{ recurse through bare_complit_expr without passing
  // unary_expr, so they need a guard of their own.
  DepthGuard g(*this);
  if (g.exceeded()) return c;
  xnest_++;
  want(Tok::LBrace);
  c->rbrace = list("composite literal", Tok::Comma, Tok::RBrace, [&] {
    Expr* e = bare_complit_expr();
    if (tok() == Tok::Colon) {
      // The pair takes the position of its colon. Keys may leave out their type too, as in {{1,
      // 2}: 3}.
      auto* kv = make<KeyValueExpr>(pos());
      next();
      kv->key = e;
      kv->value = bare_complit_expr();
      e = kv;
    }
    c->elts.push_back(e);
    return false;
  });
  xnest_--;
  return c;
}

std::vector<Expr*> Parser::expr_list() {
  std::vector<Expr*> list{expr()};
  while (got(Tok::Comma)) list.push_back(expr());
  return list;
}

std::vector<Expr*> Parser::arg_list(Pos* ellipsis, Pos* rparen) {
  std::vector<Expr*> args;
  xnest_++;
  *rparen = list("argument list", Tok::Comma, Tok::RParen, [&] {
    // For f(xs...) the position of the dots goes out through *ellipsis, which is otherwise left
    // untouched.
    args.push_back(expr());
    if (tok() == Tok::Ellipsis) {
      *ellipsis = pos();
      next();
      return true;
    }
    return false;
  });
  xnest_--;
  return args;
}

// A non-empty list of expressions, optionally ending in a comma; all but the first are types.
// The flag tells whether there was a comma.
std::pair<std::vector<Expr*>, bool> Parser::type_list() {
  std::pair<std::vector<Expr*>, bool> r;
  xnest_++;
  r.first.push_back(expr());
  if (got(Tok::Comma)) {
    r.second = true;
    // After a trailing comma, as in F[int,], no type follows and the loop ends with the flag
    // already set.
    while (Expr* t = type_or_nil()) {
      r.first.push_back(t);
      if (!got(Tok::Comma)) break;
    }
  }
  xnest_--;
  return r;
}

Ident* Parser::name() {
  if (tok() == Tok::Ident) {
    Ident* id = ident_here();
    next();
    return id;
  }
  // The placeholder is made before advance() moves on, so it sits at the offending token and
  // callers need no null check.
  auto* id = make<Ident>(pos(), "_");
  syntax_error("expecting name");
  advance();
  return id;
}

std::vector<Ident*> Parser::name_list(Ident* first) {
  std::vector<Ident*> l{first};
  while (got(Tok::Comma)) l.push_back(name());
  return l;
}

// n is a name the caller has already consumed, or null to read one here. Accepts T, pkg.T and
// either followed by type arguments, as in pkg.T[int].
Expr* Parser::qualified_name(Ident* n) {
  Expr* x = n;
  if (!x) {
    if (tok() == Tok::Ident) {
      x = name();
    } else {
      x = make<Ident>(pos(), "_");
      syntax_error("expecting name");
      advance({Tok::Period, Tok::Semicolon, Tok::RBrace});
    }
  }
  if (tok() == Tok::Period) {
    auto* s = make<SelectorExpr>(x->pos);
    next();
    s->x = x;
    s->sel = name();
    x = s;
  }
  if (tok() == Tok::LBrack) x = type_instance(x);
  return x;
}

BasicLit* Parser::literal_or_nil() {
  if (!at_literal()) return nullptr;
  // The text and the bad flag must be taken before next() moves the scanner on.
  auto* b = make<BasicLit>(pos(), tok(), std::string(sc_.lit));
  b->bad = sc_.bad;
  next();
  return b;
}

}  // namespace zerl::syntax
