// Types, struct fields, interface elements and parameter lists.
#include "interp/syntax/parser_impl.h"

namespace zerl::syntax {

// For places where a type is required. type_or_nil() consumes nothing when it returns null, so the
// BadExpr made here stands at the offending token; it has to be made before advance() moves on.
// Callers therefore get a non-null node in every case.
Expr* Parser::type() {
  Expr* t = type_or_nil();
  if (!t) {
    t = bad_expr();
    syntax_error("expecting type");
    advance({Tok::Comma, Tok::Colon, Tok::Semicolon, Tok::RParen, Tok::RBrack, Tok::RBrace});
  }
  return t;
}

// Null means that the current token cannot start a type. Nothing has been consumed or reported
// then, so callers can use this to probe for an optional type.
Expr* Parser::type_or_nil() {
  DepthGuard g(*this);
  // Nested types recurse through here. Once the guard trips it has already reported the problem,
  // and a BadExpr instead of null keeps callers from adding a "missing type" error.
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
      // The arrow binds to the chan before it: `chan <-chan int` is a send channel whose element
      // is `chan int`, not a channel of receive channels.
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
  // `T[]` gets one BadExpr index, so this path does not leave the index list empty.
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

// `context` names the construct in the error message. A non-empty one means that type parameters
// are not allowed here; an empty one permits them.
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
      // Read even when type parameters were just rejected, so that parsing resumes at the
      // parameter list's "(". Names are required here, unlike in the ordinary parameters below.
      ft->type_params = param_list(lbrack, nullptr, nullptr, Tok::RBrack, true);
    }
  }
  Pos lparen = pos();
  want(Tok::LParen);
  ft->params = param_list(lparen, nullptr, nullptr, Tok::RParen, false);
  ft->results = func_result();
  return ft;
}

// The "[" is already consumed. `len` is non-null when type_spec() had to read the length first to
// tell an array from a type parameter list.
Expr* Parser::array_type(Pos lbrack, Expr* len) {
  if (!len) {
    if (tok() == Tok::Ellipsis) {
      len = make<Ellipsis>(pos());
      next();
    } else {
      // Inside the brackets "{" may belong to a composite literal again, even where a surrounding
      // statement header made xnest_ negative: -1 becomes 0 for the length and goes back
      // afterwards.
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
  // A slice is an ArrayType whose len is not set; an array gets a length node, which is an
  // Ellipsis for `[...]T`.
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
  // field_decl() appends the fields itself, and none after an error. Returning false lets the list
  // run on to the "}".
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
    // A leading name may start a method or an embedded type. method_decl() answers with a named
    // Field for `Close() error`; for `A | ~int` it returns a nameless Field of type A, and
    // embedded_elem() then adds the `| ~int`.
    if (tok() == Tok::Ident) f = method_decl();
    if (!f || f->names.empty()) f = embedded_elem(f);
    it->methods->list.push_back(f);
    return false;
  });
  return it;
}

// Null when there is no result. A single bare type becomes a list with one nameless Field, so
// `int` and `(int)` have the same shape for users of the tree.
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
    // The tag follows the type in the source, so add() may be called only after the whole type has
    // been consumed.
    f->tag = literal_or_nil();
    fl->list.push_back(f);
  };
  switch (tok()) {
    case Tok::Ident: {
      Ident* n = name();
      // A name followed by one of these is a type by itself: `io.Reader`, `T "tag"`, or `T` at the
      // end of its line or of the struct.
      if (tok() == Tok::Period || at_literal() || tok() == Tok::Semicolon || tok() == Tok::RBrace) {
        add(p, {}, qualified_name(n));  // embedded type
        return;
      }
      std::vector<Ident*> names = name_list(n);
      Expr* t;
      // an embedded instance T[A, B], or a field of array or slice type?
      if (names.size() == 1 && tok() == Tok::LBrack) {
        t = array_or_type_args();
        // An IndexExpr means `T[A, B]` was embedded, so the name becomes its operand and its
        // start. Otherwise `a [4]int` came back as an ArrayType, and the name stays a field name.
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
        // got() instead of want(): the parentheses are already reported, and a missing ")" should
        // neither add an error nor skip a token.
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
  // A comma rules out an array length. Without one, what follows "]" decides: `a [N]int` finds the
  // element type int and becomes an array with length N, while `T[A]` before a newline finds no
  // type and becomes an instance.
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
        // `m[]()` is kept as a method and `T[]` as the embedded type T. Both are reported at the
        // "]", whose position was saved because it is already consumed.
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
      // Names are not demanded, because the brackets may hold `T C` or the plain types `A, B`; the
      // fields that come back show which it was.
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
      // Testing the first field is enough, since param_list() returns either named fields
      // throughout or none.
      if (!params->list[0]->names.empty()) {
        f->names.push_back(n);
        f->ftype = func_type(context, n->pos);
        // func_type() started at the "(" and never saw the brackets, so their fields are attached
        // here.
        f->ftype->as<FuncType>()->type_params = params;
        error_at(lbrack, "interface method must have no type parameters");
        return f;
      }
      auto* ix = make<IndexExpr>(n->pos);
      ix->x = n;
      ix->lbrack = lbrack;
      ix->rbrack = params->closing;
      // param_list() makes a separate Field for each nameless parameter, so this yields one index
      // per type argument.
      for (Field* p : params->list) ix->indices.push_back(p->ftype);
      f->ftype = ix;
      return f;
    }
    default:
      f->ftype = qualified_name(n);
      return f;
  }
}

// Null `f` means that nothing of the element has been read yet; otherwise f->ftype is its first
// term.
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
    // Made before next(), so the node's position is that of the "|". The loop groups to the left:
    // `A|B|C` becomes (A|B)|C.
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
    // Stopping at "|" lets union_rest() go on with the next term after a broken one.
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
    // `p []int` gives a name and a type, while `T[A]` gives a type only, with n as the operand of
    // the IndexExpr.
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
    // Provisional: in `(int, string)` both words end up here as names without a type. Only
    // param_list(), which sees all parameters, can tell whether they are names or types.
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
  // A name or a type alone is enough. With neither, false tells param_list() to drop the entry,
  // after skipping to the next comma or the closing token.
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
  // list() would not call its callback with `close` already current, and the parameter parsed by
  // the caller would be lost. For `type T[P *C,]` a comma is current instead, and the loop below
  // takes it up.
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
      // The given parameter belongs to the first round only; later rounds must read from the
      // tokens.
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
      // Runs backwards because a name takes the type to its right: in `(a, b int, c string)` c has
      // string, b has int, and a inherits int from b. In `(a int, string)` the last entry has no
      // type to its right and gets a BadExpr.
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
          // Equal counts mean that no type lacks a name, so a name lacks its constraint: `[P any,
          // Q]` counts 1 and 1. `[P any, *Q]` counts 1 named and 2 typed, so a name is missing.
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
    // Compares pointers, not type names. In `a, b int` both share one node and form one Field; `a
    // int, b int` has two nodes and gives two Fields.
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
