// Expressions and types.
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
      return is_value(ix->x) || (ix->indices.size() == 1 && is_value(ix->indices[0]));
    }
    default:
      return false;
  }
}

}  // namespace

Expr* Parser::expr() { return binary_expr(nullptr, 0); }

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
  DepthGuard g(*this);
  if (g.exceeded()) return bad_expr();
  Pos p = pos();
  switch (tok()) {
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
      advance({Tok::RParen, Tok::RBrack, Tok::RBrace});
      return x;
    }
  }
}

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
        if (tok() != Tok::Colon && tok() != Tok::RBrack) s->high = expr();
        if (tok() == Tok::Colon) {
          s->slice3 = true;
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
        if (t != x) syntax_error("cannot parenthesize type in composite literal");
        x = complit_expr(t);
        break;
      }
      default:
        return x;
    }
  }
}

Expr* Parser::bare_complit_expr() {
  if (tok() == Tok::LBrace) return complit_expr(nullptr);
  return expr();
}

CompositeLit* Parser::complit_expr(Expr* type) {
  auto* c = make<CompositeLit>(type ? type->pos : pos());
  c->ltype = type;
  c->lbrace = pos();
  DepthGuard g(*this);
  if (g.exceeded()) return c;
  xnest_++;
  want(Tok::LBrace);
  c->rbrace = list("composite literal", Tok::Comma, Tok::RBrace, [&] {
    Expr* e = bare_complit_expr();
    if (tok() == Tok::Colon) {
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
  auto* b = make<BasicLit>(pos(), tok(), std::string(sc_.lit));
  b->bad = sc_.bad;
  next();
  return b;
}

// ---- types

Expr* Parser::type() {
  Expr* t = type_or_nil();
  if (!t) {
    t = bad_expr();
    syntax_error("expecting type");
    advance({Tok::Comma, Tok::Colon, Tok::Semicolon, Tok::RParen, Tok::RBrack, Tok::RBrace});
  }
  return t;
}

Expr* Parser::type_or_nil() {
  DepthGuard g(*this);
  if (g.exceeded()) return bad_expr();
  Pos p = pos();
  switch (tok()) {
    case Tok::Mul: {
      next();
      auto* s = make<StarExpr>(p);
      s->x = type();
      return s;
    }
    case Tok::Arrow: {
      next();
      want(Tok::Chan);
      auto* c = make<ChanType>(p);
      c->dir = ChanDir::Recv;
      c->value = chan_elem();
      return c;
    }
    case Tok::Func:
      next();
      return func_type("function type", p);
    case Tok::LBrack:
      next();
      if (got(Tok::RBrack)) return slice_type(p);
      return array_type(p, nullptr);
    case Tok::Chan: {
      next();
      auto* c = make<ChanType>(p);
      if (got(Tok::Arrow)) c->dir = ChanDir::Send;
      c->value = chan_elem();
      return c;
    }
    case Tok::Map: {
      next();
      want(Tok::LBrack);
      auto* m = make<MapType>(p);
      m->key = type();
      want(Tok::RBrack);
      m->value = type();
      return m;
    }
    case Tok::Struct:
      return struct_type();
    case Tok::Interface:
      return interface_type();
    case Tok::Ident:
      return qualified_name(nullptr);
    case Tok::LParen: {
      next();
      auto* pe = make<ParenExpr>(p);
      pe->x = type();
      pe->rparen = pos();
      want(Tok::RParen);
      return pe;
    }
    default:
      return nullptr;
  }
}

Expr* Parser::type_instance(Expr* t) {
  auto* ix = make<IndexExpr>(t->pos);
  ix->x = t;
  ix->lbrack = pos();
  want(Tok::LBrack);
  if (tok() == Tok::RBrack) {
    syntax_error("expecting type");
    ix->indices.push_back(bad_expr());
  } else {
    ix->indices = type_list().first;
  }
  ix->rbrack = pos();
  want(Tok::RBrack);
  return ix;
}

FuncType* Parser::func_type(std::string_view context, Pos func_pos) {
  auto* ft = make<FuncType>(func_pos);
  if (tok() == Tok::LBrack) {
    Pos lbrack = pos();
    next();
    if (!context.empty()) syntax_error_at(lbrack, std::string(context) + " must have no type parameters");
    if (tok() == Tok::RBrack) {
      syntax_error("empty type parameter list");
      next();
    } else {
      ft->type_params = param_list(lbrack, nullptr, nullptr, Tok::RBrack, true);
    }
  }
  Pos lparen = pos();
  want(Tok::LParen);
  ft->params = param_list(lparen, nullptr, nullptr, Tok::RParen, false);
  ft->results = func_result();
  return ft;
}

Expr* Parser::array_type(Pos lbrack, Expr* len) {
  if (!len) {
    if (tok() == Tok::Ellipsis) {
      len = make<Ellipsis>(pos());
      next();
    } else {
      xnest_++;
      len = expr();
      xnest_--;
    }
  }
  if (tok() == Tok::Comma) {
    // trailing commas are for type parameter lists
    syntax_error("unexpected comma; expecting ]");
    next();
  }
  want(Tok::RBrack);
  auto* a = make<ArrayType>(lbrack);
  a->len = len;
  a->elt = type();
  return a;
}

Expr* Parser::slice_type(Pos lbrack) {
  auto* a = make<ArrayType>(lbrack);
  a->elt = type();
  return a;
}

Expr* Parser::chan_elem() {
  Expr* t = type_or_nil();
  if (!t) {
    t = bad_expr();
    syntax_error("missing channel element type");  // assume it is absent: no advance
  }
  return t;
}

StructType* Parser::struct_type() {
  auto* st = make<StructType>(pos());
  want(Tok::Struct);
  st->fields = make<FieldList>(pos());
  want(Tok::LBrace);
  st->fields->closing = list("struct type", Tok::Semicolon, Tok::RBrace, [&] {
    field_decl(st->fields);
    return false;
  });
  return st;
}

InterfaceType* Parser::interface_type() {
  auto* it = make<InterfaceType>(pos());
  want(Tok::Interface);
  it->methods = make<FieldList>(pos());
  want(Tok::LBrace);
  it->methods->closing = list("interface type", Tok::Semicolon, Tok::RBrace, [&] {
    Field* f = nullptr;
    if (tok() == Tok::Ident) f = method_decl();
    if (!f || f->names.empty()) f = embedded_elem(f);
    it->methods->list.push_back(f);
    return false;
  });
  return it;
}

FieldList* Parser::func_result() {
  Pos p = pos();
  if (got(Tok::LParen)) return param_list(p, nullptr, nullptr, Tok::RParen, false);
  if (Expr* t = type_or_nil()) {
    auto* fl = make<FieldList>(p);
    auto* f = make<Field>(p);
    f->ftype = t;
    fl->list.push_back(f);
    return fl;
  }
  return nullptr;
}

void Parser::field_decl(FieldList* fl) {
  Pos p = pos();
  auto add = [&](Pos fp, std::vector<Ident*> names, Expr* t) {
    auto* f = make<Field>(fp);
    f->names = std::move(names);
    f->ftype = t;
    f->tag = literal_or_nil();
    fl->list.push_back(f);
  };
  switch (tok()) {
    case Tok::Ident: {
      Ident* n = name();
      if (tok() == Tok::Period || at_literal() || tok() == Tok::Semicolon || tok() == Tok::RBrace) {
        add(p, {}, qualified_name(n));  // embedded type
        return;
      }
      std::vector<Ident*> names = name_list(n);
      Expr* t;
      // an embedded instance T[A, B], or a field of array or slice type?
      if (names.size() == 1 && tok() == Tok::LBrack) {
        t = array_or_type_args();
        if (auto* ix = t->as<IndexExpr>()) {
          ix->x = n;
          ix->pos = n->pos;
          add(p, {}, ix);
          return;
        }
      } else {
        t = type();
      }
      add(p, std::move(names), t);
      return;
    }
    case Tok::Mul: {
      next();
      Expr* t;
      if (tok() == Tok::LParen) {
        syntax_error("cannot parenthesize embedded type");
        next();
        t = qualified_name(nullptr);
        got(Tok::RParen);
      } else {
        t = qualified_name(nullptr);
      }
      auto* s = make<StarExpr>(p);
      s->x = t;
      add(p, {}, s);
      return;
    }
    case Tok::LParen: {
      syntax_error("cannot parenthesize embedded type");
      next();
      Expr* t;
      if (tok() == Tok::Mul) {
        auto* s = make<StarExpr>(pos());
        next();
        s->x = qualified_name(nullptr);
        t = s;
      } else {
        t = qualified_name(nullptr);
      }
      got(Tok::RParen);
      add(p, {}, t);
      return;
    }
    default:
      syntax_error("expecting field name or embedded type");
      advance({Tok::Semicolon, Tok::RBrace});
  }
}

// After a name: "[" "]" E, "[" N "]" E (array), or "[" A, B "]" (type arguments, the IndexExpr's
// x is left for the caller).
Expr* Parser::array_or_type_args() {
  Pos p = pos();
  want(Tok::LBrack);
  if (got(Tok::RBrack)) return slice_type(p);
  auto [list, comma] = type_list();
  Pos rbrack = pos();
  want(Tok::RBrack);
  if (!comma) {
    if (Expr* elem = type_or_nil()) {
      auto* a = make<ArrayType>(p);
      a->len = list[0];
      a->elt = elem;
      return a;
    }
  }
  auto* ix = make<IndexExpr>(p);
  ix->indices = std::move(list);
  ix->lbrack = p;
  ix->rbrack = rbrack;
  return ix;
}

Field* Parser::method_decl() {
  auto* f = make<Field>(pos());
  Ident* n = name();
  constexpr std::string_view context = "interface method";
  switch (tok()) {
    case Tok::LParen:
      f->names.push_back(n);
      f->ftype = func_type(context, n->pos);
      return f;
    case Tok::LBrack: {
      // a generic method m[T C](x T) (accepted with an error), or an embedded instance T[A, B]
      Pos lbrack = pos();
      next();
      if (tok() == Tok::RBrack) {
        Pos rbrack = pos();
        next();
        if (tok() == Tok::LParen) {
          error_at(rbrack, "empty type parameter list");
          f->names.push_back(n);
          f->ftype = func_type(context, n->pos);
        } else {
          error_at(rbrack, "empty type argument list");
          f->ftype = n;
        }
        return f;
      }
      FieldList* params = param_list(lbrack, nullptr, nullptr, Tok::RBrack, false);
      if (params->list.empty()) {
        if (tok() == Tok::LParen) {
          f->names.push_back(n);
          f->ftype = func_type(context, n->pos);
        } else {
          f->ftype = n;
        }
        return f;
      }
      if (!params->list[0]->names.empty()) {
        f->names.push_back(n);
        f->ftype = func_type(context, n->pos);
        f->ftype->as<FuncType>()->type_params = params;
        error_at(lbrack, "interface method must have no type parameters");
        return f;
      }
      auto* ix = make<IndexExpr>(n->pos);
      ix->x = n;
      ix->lbrack = lbrack;
      ix->rbrack = params->closing;
      for (Field* p : params->list) ix->indices.push_back(p->ftype);
      f->ftype = ix;
      return f;
    }
    default:
      f->ftype = qualified_name(n);
      return f;
  }
}

Field* Parser::embedded_elem(Field* f) {
  if (!f) {
    f = make<Field>(pos());
    f->ftype = embedded_term();
  }
  f->ftype = union_rest(f->ftype);
  return f;
}

// x { "|" term }
Expr* Parser::union_rest(Expr* x) {
  while (tok() == Tok::Or) {
    auto* b = make<BinaryExpr>(pos(), Tok::Or);
    next();
    b->x = x;
    b->y = embedded_term();
    x = b;
  }
  return x;
}

Expr* Parser::embedded_term() {
  if (tok() == Tok::Tilde) {
    auto* u = make<UnaryExpr>(pos(), Tok::Tilde);
    next();
    u->x = type();
    return u;
  }
  Expr* t = type_or_nil();
  if (!t) {
    t = bad_expr();
    syntax_error("expecting ~ term or type");
    advance({Tok::Or, Tok::Semicolon, Tok::RParen, Tok::RBrack, Tok::RBrace});
  }
  return t;
}

// ParameterDecl = [ IdentifierList ] [ "..." ] Type, one name at a time; `name` may be given.
// Type sets (~T, A|B) are allowed in type parameter lists (close == "]").
bool Parser::param_decl(Ident* n, Tok close, Param* out) {
  bool type_sets = close == Tok::RBrack;
  out->pos = n ? n->pos : pos();
  if (!n && type_sets && tok() == Tok::Tilde) {
    out->type = embedded_elem(nullptr)->ftype;
    return true;
  }
  if (tok() == Tok::Ident || n) {
    if (!n) n = name();
    if (tok() == Tok::LBrack) {
      Expr* t = array_or_type_args();
      if (auto* ix = t->as<IndexExpr>()) {
        ix->x = n;
        ix->pos = n->pos;
      } else {
        out->name = n;
      }
      out->type = type_sets ? union_rest(t) : t;
      return true;
    }
    if (tok() == Tok::Period) {
      Expr* t = qualified_name(n);
      out->type = type_sets ? union_rest(t) : t;
      return true;
    }
    if (type_sets && tok() == Tok::Or) {
      out->type = union_rest(n);
      return true;
    }
    out->name = n;
  }
  if (tok() == Tok::Ellipsis) {
    auto* e = make<Ellipsis>(pos());
    next();
    e->elt = type_or_nil();
    if (!e->elt) {
      e->elt = bad_expr();
      syntax_error("... is missing type");
    }
    out->type = e;
    return true;
  }
  if (type_sets && tok() == Tok::Tilde) {
    out->type = embedded_elem(nullptr)->ftype;
    return true;
  }
  out->type = type_or_nil();
  if (out->type && type_sets) out->type = union_rest(out->type);
  if (out->name || out->type) return true;
  syntax_error("expecting " + tok_word(close));
  advance({Tok::Comma, close});
  return false;
}

// The parameters after "(" or "[" (at `open`), up to `close`. `name` (and `typ`) may be an
// already parsed first parameter. Either every parameter has a name or none has; consecutive
// names with one type form one Field.
FieldList* Parser::param_list(Pos open, Ident* n, Expr* typ, Tok close, bool require_names) {
  auto* fl = make<FieldList>(open);
  std::vector<Param> params;
  if (n && typ && tok() == close) {
    fl->closing = pos();
    next();
    params.push_back(Param{n->pos, n, typ});
  } else {
    int named = 0, typed = 0;
    fl->closing = list("parameter list", Tok::Comma, close, [&] {
      Param par;
      bool ok = true;
      if (typ) {
        par = Param{n->pos, n, typ};
      } else {
        ok = param_decl(n, close, &par);
      }
      n = nullptr;
      typ = nullptr;
      if (ok) {
        if (par.name && par.type) named++;
        if (par.type) typed++;
        params.push_back(par);
      }
      return false;
    });
    if (params.empty()) return fl;

    if (named == 0 && !require_names) {
      // no parameter has both: the names are types
      for (Param& par : params) {
        if (par.name) {
          par.type = par.name;
          par.name = nullptr;
        }
      }
    } else if (named != static_cast<int>(params.size())) {
      // some are named: each needs a name and a type
      Pos err;
      Expr* t = nullptr;
      for (size_t i = params.size(); i-- > 0;) {
        Param& par = params[i];
        if (par.type) {
          t = par.type;
          if (!par.name) {
            err = start_pos(t);
            par.name = make<Ident>(err, "_");
          }
        } else if (t) {
          par.type = t;
        } else {
          err = par.name->pos;
          par.type = make<BadExpr>(err);
        }
      }
      if (err.valid()) {
        std::string msg;
        if (require_names) {
          if (named == typed) {
            err = fl->closing;
            msg = "missing type constraint";
          } else {
            msg = "type parameters must be named";
          }
        } else {
          msg = "mixed named and unnamed parameters";
        }
        syntax_error_at(err, msg);
      }
    }
  }
  for (size_t i = 0; i < params.size(); i++) {
    Param& par = params[i];
    if (par.name && i > 0 && params[i - 1].name && params[i - 1].type == par.type) {
      fl->list.back()->names.push_back(par.name);
      continue;
    }
    auto* f = make<Field>(par.name ? par.name->pos : start_pos(par.type));
    if (par.name) f->names.push_back(par.name);
    f->ftype = par.type;
    fl->list.push_back(f);
  }
  return fl;
}

}  // namespace zerl::syntax
