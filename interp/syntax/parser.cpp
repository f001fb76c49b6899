/*
 * Parses a whole source text into an arena-owned tree and gathers errors along the way instead of
 * failing at the first. parse() sets up the result, the Parser constructor loads the first token,
 * and parse_file() or parse_script() then loops over the top level, handing declarations to
 * decl_group() and func_decl(). All of them work on the scanner's current token, and each takes
 * over where the one before stopped. Errors pass through report(), which thins them out and ends
 * parsing at the limit, while advance() skips to a token where parsing can resume.
 */
#include "interp/syntax/parser.h"

#include <pthread.h>

#include <algorithm>
#include <functional>

#include "interp/syntax/parser_impl.h"

namespace zerl::syntax {

// For position 3:7 and the message "unexpected comma" this gives `a.go:3:7: syntax error:
// unexpected comma`; errors with `syntax` unset lack the middle part.
std::string SyntaxError::format(std::string_view filename) const {
  std::string s(filename);
  s += ':' + std::to_string(pos.line) + ':' + std::to_string(pos.col) + ": ";
  if (syntax) s += "syntax error: ";
  s += msg;
  return s;
}

namespace {

constexpr size_t kMaxErrors = 10;

// The lowest usable stack address of the calling thread, or null when unknown. Cached: for the
// main thread the lookup reads /proc/self/maps.
const char* stack_low() {
  // One value per thread, as each thread has its own stack, computed at the first call there. A
  // failed lookup is cached as null too, and nesting is then limited by kMaxDepth alone.
  thread_local const char* low = [] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return static_cast<const char*>(nullptr);
    void* addr = nullptr;
    size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &addr, &size);
    pthread_attr_destroy(&attr);
    return rc == 0 ? static_cast<const char*>(addr) : nullptr;
  }();
  return low;
}

}  // namespace

Expr* unparen(Expr* x) {
  while (auto* p = x->as<ParenExpr>()) x = p->x;
  return x;
}

// A binary node built by union_rest() carries the position of its operator, so the start of `A |
// B` has to be found by walking down to the leftmost operand.
Pos start_pos(const Node* n) {
  for (;;) {
    if (auto* b = n->as<BinaryExpr>()) {
      n = b->x;
    } else if (auto* kv = n->as<KeyValueExpr>()) {
      n = kv->key;
    } else {
      return n->pos;
    }
  }
}

DepthGuard::DepthGuard(Parser& p) : p_(p) {
  char probe;
  // The address of a local variable approximates the stack pointer, and stacks grow downwards, so
  // an address below the limit means little room is left. The count is raised even on failure
  // because the destructor always lowers it.
  exceeded_ = ++p.depth_ > kMaxDepth || (p.stack_limit_ && &probe < p.stack_limit_);
  if (exceeded_ && !p.stopped_) {
    // Must come before stop_parsing(), since report() drops everything once stopped_ is set. The
    // test of stopped_ keeps outer and later guards from reporting again.
    p.error("exceeded max nesting depth");
    p.stop_parsing();
  }
}

// `out.arena` must exist already, because the File node is allocated while the members are
// initialised. The parser keeps references into `out`, so `out` has to outlive it.
Parser::Parser(std::string_view filename, std::string_view src, ParseResult& out)
    : arena_(*out.arena),
      file_(out.arena->make<File>(Pos{1, 1})),
      errors_(out.errors),
      sc_(src, [this](Pos p, std::string msg) { report(p, std::move(msg), false); }, &file_->comments) {
  out.file = file_;
  file_->filename = std::string(filename);
  char here;
  if (const char* low = stack_low(); low && low < &here) {
    // Reserves a quarter of the remaining stack, at most 256 KiB: with 8 MiB left the reserve is
    // 256 KiB, with 64 KiB left it is 16 KiB.
    size_t avail = static_cast<size_t>(&here - low);
    stack_limit_ = low + std::min<size_t>(256 * 1024, avail / 4);
  }
  // Everything else expects a current token, starts_with_package() included.
  next();
}

// ---- errors

void Parser::report(Pos p, std::string msg, bool syntax) {
  if (stopped_) return;
  // Like Go's compiler: one syntax error per line; equal other errors on a line once.
  if (syntax) {
    if (p.line == last_syntax_line_) return;
    last_syntax_line_ = p.line;
  } else {
    if (p.line == last_other_line_ && msg == last_other_msg_) return;
    last_other_line_ = p.line;
    last_other_msg_ = msg;
  }
  errors_.push_back(SyntaxError{p, std::move(msg), syntax});
  // Checked after the append, so the tenth error is still kept and is the last one.
  if (errors_.size() >= kMaxErrors) stop_parsing();
}

void Parser::stop_parsing() {
  stopped_ = true;
  sc_.stop();
}

std::string Parser::tok_word(Tok t) {
  if (t == Tok::Comma) return "comma";
  if (t == Tok::Semicolon) return "semicolon or newline";
  return std::string(tok_string(t));
}

// Names and literals are shown by their own text, as in `literal 42`, and other tokens by
// tok_word().
std::string Parser::tok_desc() const {
  Tok t = tok();
  if (t == Tok::Ident || t == Tok::Semicolon) return std::string(sc_.lit);
  if (at_literal()) return "literal " + std::string(sc_.lit);
  return tok_word(t);
}

void Parser::syntax_error_at(Pos p, std::string msg) {
  if (tok() == Tok::EOF_ && !errors_.empty()) return;  // no follow-up errors at the end
  // Messages that start with one of these words are fragments, completed with the current token:
  // at a comma, "expecting type" becomes "unexpected comma, expecting type", and an empty message
  // becomes "unexpected comma". Anything else, such as "missing import path", is reported
  // unchanged. The token named is the current one even when `p` lies before it.
  auto starts = [&](std::string_view pre) { return msg.compare(0, pre.size(), pre) == 0; };
  if (msg.empty()) {
  } else if (starts("in ") || starts("at ") || starts("after ")) {
    msg = " " + msg;
  } else if (starts("expecting ")) {
    msg = ", " + msg;
  } else {
    report(p, std::move(msg), true);
    return;
  }
  report(p, "unexpected " + tok_desc() + msg, true);
}

// Skips tokens up to one in `follow` (or a statement keyword inside a function). With an empty
// follow set it skips exactly one token.
void Parser::advance(TokSet follow, bool any) {
  if (!any) {
    if (tok() != Tok::EOF_) next();
    return;
  }
  // Ensures that the loop below ends when no wanted token is left. `follow` is a copy, so the
  // additions do not reach the caller's set.
  follow.add(Tok::EOF_);
  if (fnest_ > 0) {
    follow.add({Tok::Break, Tok::Const, Tok::Continue, Tok::Defer, Tok::Fallthrough, Tok::For,
                Tok::Go, Tok::Goto, Tok::If, Tok::Return, Tok::Select, Tok::Switch, Tok::Type,
                Tok::Var});
  }
  while (!follow.has(tok())) next();
}

void Parser::want(Tok t) {
  if (!got(t)) {
    syntax_error("expecting " + tok_word(t));
    // Drops the token found in place of `t`, so a loop that keeps calling want() moves forward.
    // Use got() where that token must survive.
    advance();
  }
}

Pos Parser::got_assign() {
  Pos p = pos();
  if (tok() == Tok::Define) {
    // Goes on to next() after the error, so the value in `var x := 1` is still parsed.
    syntax_error("expecting =");
  } else if (tok() != Tok::Assign) {
    return Pos{};
  }
  next();
  return p;
}

Ident* Parser::ident_here() { return make<Ident>(pos(), std::string(sc_.lit)); }

// ---- files

void Parser::parse_file() {
  file_->pos = pos();
  if (!got(Tok::Package)) {
    syntax_error("package statement must be first");
    // Gives the file a package name node even though the rest of the text is not parsed.
    file_->package_name = make<Ident>(pos(), "_");
    return;
  }
  file_->package_name = name();
  want(Tok::Semicolon);
  // Looks at all errors so far, so a lexical error in the package clause or in the token after it
  // ends parsing as well.
  if (!errors_.empty()) return;  // nothing sensible follows a broken package clause

  while (got(Tok::Import)) {
    file_->decls.push_back(decl_group(Tok::Import));
    want(Tok::Semicolon);
  }

  while (tok() != Tok::EOF_) {
    Pos p = pos();
    switch (tok()) {
      case Tok::Const:
      case Tok::Type:
      case Tok::Var: {
        Tok kind = tok();
        next();
        file_->decls.push_back(decl_group(kind));
        break;
      }
      case Tok::Func:
        next();
        if (FuncDecl* f = func_decl(p)) file_->decls.push_back(f);
        break;
      default: {
        // In `func f()` with "{" on the next line, the newline ends the declaration and leaves f
        // without a body, so the brace turns up here as a top-level token. The last declaration
        // tells this case from a stray "{".
        auto* last = file_->decls.empty() ? nullptr : file_->decls.back()->as<FuncDecl>();
        if (tok() == Tok::LBrace && last && last->body == nullptr) {
          syntax_error("unexpected semicolon or newline before {");
        } else {
          syntax_error("non-declaration statement outside function body");
        }
        advance({Tok::Const, Tok::Type, Tok::Var, Tok::Func});
        // Skips the separator check: advance() has stopped at a declaration keyword or at the end,
        // and the loop can handle both directly.
        continue;
      }
    }
    if (tok() != Tok::EOF_ && !got(Tok::Semicolon)) {
      syntax_error("after top level declaration");
      advance({Tok::Const, Tok::Type, Tok::Var, Tok::Func});
    }
  }
}

void Parser::parse_script() {
  file_->pos = pos();
  fnest_ = 1;  // the top level is a function body: recover at statement keywords
  while (tok() != Tok::EOF_) {
    Pos p = pos();
    bool decl = true;
    switch (tok()) {
      case Tok::Import:
      case Tok::Const:
      case Tok::Type:
      case Tok::Var: {
        Tok kind = tok();
        next();
        file_->decls.push_back(decl_group(kind));
        break;
      }
      case Tok::Func:
        if (script_func_is_decl()) {
          next();
          if (FuncDecl* f = func_decl(p)) file_->decls.push_back(f);
          break;
        }
        [[fallthrough]];
      default:
        decl = false;
        // stmt_or_nil() may return null at a token that starts no statement. Dropping that token
        // guarantees progress, as the loop would otherwise meet it again.
        if (Stmt* s = stmt_or_nil()) {
          file_->decls.push_back(s);
        } else {
          syntax_error("expecting statement");
          advance();
          continue;
        }
    }
    if (tok() != Tok::EOF_ && !got(Tok::Semicolon)) {
      syntax_error(decl ? "after top level declaration" : "at end of statement");
      // As fnest_ is 1, this also stops at statement keywords such as `if` or `return`. A
      // semicolon is consumed afterwards, so the next round starts on a statement.
      advance({Tok::Semicolon, Tok::Import, Tok::Func});
      got(Tok::Semicolon);
    }
  }
}

// At `func` on the top level of a script: a function or method declaration, or a function
// literal that starts a statement? A method's receiver list holds only names, `*`, `.`, `,` and
// brackets, and is followed by the method's name and `(`. (Stopping at any other token keeps the
// look-ahead linear over the whole text.)
bool Parser::script_func_is_decl() {
  // Pure look-ahead: the scanner is put back before returning, so `func` is current again. The
  // tokens read here are scanned a second time, hence the quiet mode for this pass.
  auto saved = sc_.save();
  sc_.set_quiet(true);
  next();
  bool decl = false;
  if (tok() == Tok::Ident) {
    decl = true;
  } else if (tok() == Tok::LParen) {
    static const TokSet receiver_toks = {Tok::Ident, Tok::Mul, Tok::Period, Tok::Comma,
                                         Tok::LBrack, Tok::RBrack, Tok::LParen, Tok::RParen};
    int depth = 0;
    do {
      if (tok() == Tok::LParen) depth++;
      if (tok() == Tok::RParen) depth--;
      next();
    } while (depth > 0 && receiver_toks.has(tok()));
    // `func (r *T) Name(` is a method. In `func (x int) int { ... }` a name also follows the ")",
    // but then comes "{", so it is a literal. A receiver list cut short by another token leaves
    // depth above 0 and also counts as a literal.
    if (depth == 0 && tok() == Tok::Ident) {
      next();
      decl = tok() == Tok::LParen || tok() == Tok::LBrack;
    }
  }
  sc_.set_quiet(false);
  sc_.restore(saved);
  return decl;
}

// ---- declarations

GenDecl* Parser::decl_group(Tok kind) {
  auto* d = make<GenDecl>(pos(), kind);
  // Lives as long as one declaration, so iota and the repeated values carry on through a
  // parenthesised group and start afresh with the next `const`.
  ConstGroup g;
  auto one = [&]() -> Spec* {
    switch (kind) {
      case Tok::Import: return import_spec();
      case Tok::Const: return const_spec(g);
      case Tok::Type: return type_spec();
      default: return var_spec();
    }
  };
  if (tok() == Tok::LParen) {
    d->lparen = pos();
    next();
    d->rparen = list("grouped declaration", Tok::Semicolon, Tok::RParen, [&] {
      if (Spec* s = one()) d->specs.push_back(s);
      return false;
    });
  } else if (Spec* s = one()) {
    d->specs.push_back(s);
  }
  return d;
}

Spec* Parser::import_spec() {
  auto* s = make<ImportSpec>(pos());
  if (tok() == Tok::Ident) {
    s->name = name();
  } else if (tok() == Tok::Period) {
    s->name = make<Ident>(pos(), ".");
    next();
  }
  s->path = literal_or_nil();
  // The spec is reachable both from here and from its GenDecl. It is added before the path is
  // checked, so broken imports are listed too.
  file_->imports.push_back(s);
  if (!s->path) {
    syntax_error("missing import path");
    advance({Tok::Semicolon, Tok::RParen});
    // Keeps `path` non-null; the `bad` flag marks it as a placeholder.
    s->path = make<BasicLit>(pos(), Tok::String, "\"\"");
    s->path->bad = true;
    return s;
  }
  if (!s->path->bad && s->path->lit_kind != Tok::String) {
    syntax_error("import path must be a string");
    s->path->bad = true;
  }
  return s;
}

Spec* Parser::const_spec(ConstGroup& g) {
  auto* s = make<ValueSpec>(pos());
  s->names = name_list(name());
  if (tok() != Tok::EOF_ && tok() != Tok::Semicolon && tok() != Tok::RParen) {
    s->vtype = type_or_nil();
    if (got_assign().valid()) s->values = expr_list();
  }
  // Counts every spec, with or without values. In `A = iota; B; C` the three get 0, 1 and 2, and B
  // and C both point to A through implicit_from. It stays null when no earlier spec has values.
  s->iota = g.iota++;
  if (!s->values.empty()) {
    g.last_with_values = s;
  } else if (!s->vtype) {
    s->implicit_from = g.last_with_values;
  }
  return s;
}

// Extracting a type parameter from `type T[P C] ...`, where "[P C]" was parsed as an expression:
// splits x into a name and the rest when x can be written as `name expr` and the rest is a type
// element (or `force` is set). Returns {name, nullptr} for a plain name, {nullptr, x} otherwise.
namespace {

// Judges by shape alone. A type literal or a `~` proves a type, but a plain name might just as
// well be a constant and gives false.
bool is_type_elem(const Expr* x) {
  switch (x->kind) {
    case NodeKind::ArrayType: case NodeKind::StructType: case NodeKind::FuncType:
    case NodeKind::InterfaceType: case NodeKind::MapType: case NodeKind::ChanType:
      return true;
    case NodeKind::BinaryExpr: {
      auto* b = static_cast<const BinaryExpr*>(x);
      return is_type_elem(b->x) || is_type_elem(b->y);
    }
    case NodeKind::UnaryExpr: {
      auto* u = static_cast<const UnaryExpr*>(x);
      return u->op == Tok::Tilde || is_type_elem(u->x);
    }
    case NodeKind::StarExpr:
      return is_type_elem(static_cast<const StarExpr*>(x)->x);
    case NodeKind::ParenExpr:
      return is_type_elem(static_cast<const ParenExpr*>(x)->x);
    default:
      return false;
  }
}

}  // namespace

Spec* Parser::type_spec() {
  auto* s = make<TypeSpec>(pos());
  s->name = name();
  if (tok() == Tok::LBrack) {
    // an array or slice type, or a type parameter list
    Pos lbrack = pos();
    next();
    if (tok() == Tok::Ident) {
      Expr* x = name();
      // With "[" next, as in `type T[P []int]`, the name is left alone and param_list() reads the
      // rest. Otherwise the text is read as an expression that starts with the name, which covers
      // both `[N * 2]int` and `[P *C, Q any]`.
      if (tok() != Tok::LBrack) {
        xnest_++;
        x = binary_expr(primary_expr(x), 0);
        xnest_--;
      }
      // split x into a parameter name and (the start of) its constraint
      bool force = tok() == Tok::Comma;
      // `force` is set at a comma, which an array length cannot contain, so even `P *C` must then
      // be a parameter.
      std::function<std::pair<Ident*, Expr*>(Expr*, bool)> extract = [&](Expr* e, bool force)
          -> std::pair<Ident*, Expr*> {
        if (auto* id = e->as<Ident>()) return {id, nullptr};
        if (auto* b = e->as<BinaryExpr>()) {
          if (b->op == Tok::Mul) {
            auto* id = b->x->as<Ident>();
            if (id && (force || is_type_elem(b->y))) {
              // The product `P * C` is turned into the name P and the pointer constraint `*C`.
              auto* star = make<StarExpr>(b->pos);
              star->x = b->y;
              return {id, star};
            }
          } else if (b->op == Tok::Or) {
            // A type on the right of "|" settles the left side too: in `P *A | ~B` the `~B` forces
            // P out of `P * A`, and the same node is reused as `*A | ~B`.
            auto [id, lhs] = extract(b->x, force || is_type_elem(b->y));
            if (id && lhs) {
              b->x = lhs;
              return {id, b};
            }
          }
        } else if (auto* c = e->as<CallExpr>()) {
          // `P (C)` with a parenthesised constraint looks like a call with one argument.
          auto* id = c->fun->as<Ident>();
          if (id && c->args.size() == 1 && !c->has_dots() && (force || is_type_elem(c->args[0])))
            return {id, c->args[0]};
        }
        return {nullptr, e};
      };
      auto [pname, ptype] = extract(x, force);
      // `[N]int` yields a name with "]" next and is an array. `[P any]` yields a name with another
      // token next and is a parameter list. `[P *C]` without a comma is not split, so the product
      // is taken as an array length.
      if (pname && (ptype || tok() != Tok::RBrack)) {
        s->type_params = param_list(lbrack, pname, ptype, Tok::RBrack, true);
        s->assign = got_assign();
        s->ttype = type_or_nil();
      } else {
        s->ttype = array_type(lbrack, x);
      }
    } else if (tok() == Tok::RBrack) {
      next();
      s->ttype = slice_type(lbrack);
    } else {
      s->ttype = array_type(lbrack, nullptr);
    }
  } else {
    s->assign = got_assign();
    s->ttype = type_or_nil();
  }
  if (!s->ttype) {
    s->ttype = bad_expr();
    syntax_error("in type declaration");
    advance({Tok::Semicolon, Tok::RParen});
  }
  return s;
}

Spec* Parser::var_spec() {
  auto* s = make<ValueSpec>(pos());
  s->names = name_list(name());
  if (got_assign().valid()) {
    s->values = expr_list();
  } else {
    // Without "=" a type is mandatory, so type() reports its absence; const_spec() treats the type
    // as optional.
    s->vtype = type();
    if (got_assign().valid()) s->values = expr_list();
  }
  return s;
}

FuncDecl* Parser::func_decl(Pos func_pos) {
  auto* f = make<FuncDecl>(func_pos);
  if (tok() == Tok::LParen) {
    Pos lparen = pos();
    next();
    f->recv = param_list(lparen, nullptr, nullptr, Tok::RParen, false);
    // A wrong receiver count is reported without the syntax flag and the declaration is kept. Null
    // is returned only when the name is missing.
    size_t n = f->recv->num_fields();
    if (n == 0) {
      error("method has no receiver");
    } else if (n > 1) {
      error("method has multiple receivers");
    }
  }
  if (tok() != Tok::Ident) {
    syntax_error("expecting name or (");
    advance({Tok::LBrace, Tok::Semicolon});
    return nullptr;
  }
  f->name = name();
  // Functions pass an empty context and may have type parameters; for methods func_type() reports
  // them.
  f->ftype = func_type(f->recv ? "method" : "", func_pos);
  if (tok() == Tok::LBrace) f->body = func_body();
  return f;
}

BlockStmt* Parser::func_body() {
  // While this is above 0, advance() also stops at statement keywords. A counter restores the
  // outer level on the way out: a script's body goes from 1 to 2 and back to 1.
  fnest_++;
  BlockStmt* b = block_stmt("");
  fnest_--;
  return b;
}

// ---- entry point

ParseResult parse(std::string_view filename, std::string_view src, ParseMode mode) {
  ParseResult r;
  // Has to precede the Parser, whose constructor allocates from the arena.
  r.arena = std::make_unique<Arena>();
  Parser p(filename, src, r);
  if (mode == ParseMode::File || p.starts_with_package()) {
    p.parse_file();
  } else {
    p.parse_script();
  }
  // Errors may be reported out of order, since some use a saved position before the current token.
  // The stable sort keeps the order of reporting among errors at the same position.
  std::stable_sort(r.errors.begin(), r.errors.end(),
                   [](const SyntaxError& a, const SyntaxError& b) { return a.pos < b.pos; });
  return r;
}

}  // namespace zerl::syntax
