// The parser's internals, shared by parser.cpp (files, declarations, errors), parse_expr.cpp
// (expressions), parse_type.cpp (types, fields, parameters) and parse_stmt.cpp (statements).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interp/syntax/parser.h"
#include "interp/syntax/scanner.h"

namespace zerl::syntax {

// A set of tokens, for error recovery.
class TokSet {
 public:
  TokSet() = default;
  TokSet(std::initializer_list<Tok> ts) {
    for (Tok t : ts) add(t);
  }
  void add(Tok t) { bits_[static_cast<unsigned>(t) / 64] |= uint64_t(1) << (static_cast<unsigned>(t) % 64); }
  void add(const TokSet& o) {
    bits_[0] |= o.bits_[0];
    bits_[1] |= o.bits_[1];
  }
  bool has(Tok t) const { return bits_[static_cast<unsigned>(t) / 64] >> (static_cast<unsigned>(t) % 64) & 1; }

 private:
  uint64_t bits_[2] = {0, 0};
};
static_assert(static_cast<unsigned>(Tok::Count_) <= 128);

class Parser {
 public:
  Parser(std::string_view filename, std::string_view src, ParseResult& out);
  void parse_file();    // package clause first
  void parse_script();  // top-level imports, declarations and statements

  // Whether the text's first token is `package`.
  bool starts_with_package() const { return sc_.tok == Tok::Package; }

 private:
  friend class DepthGuard;

  // ---- tokens and errors (parser.cpp)
  void next() { sc_.next(); }
  bool got(Tok t) {
    if (sc_.tok != t) return false;
    next();
    return true;
  }
  void want(Tok t);
  Pos got_assign();  // consumes = (or := with an error); invalid Pos when absent
  Pos pos() const { return sc_.pos; }
  Tok tok() const { return sc_.tok; }
  bool at_literal() const { return sc_.tok >= Tok::Int && sc_.tok <= Tok::String; }

  void report(Pos p, std::string msg, bool syntax);
  void error_at(Pos p, std::string msg) { report(p, std::move(msg), false); }
  void error(std::string msg) { error_at(pos(), std::move(msg)); }
  void syntax_error_at(Pos p, std::string msg);
  void syntax_error(std::string msg) { syntax_error_at(pos(), std::move(msg)); }
  std::string tok_desc() const;
  static std::string tok_word(Tok t);  // a token as error messages name it
  void advance(TokSet follow = {}, bool any = false);
  void advance(std::initializer_list<Tok> follow) { advance(TokSet(follow), true); }
  void stop_parsing();
  // [ f { sep f } [sep] ] close, where f returns true when no more elements may follow.
  // Returns the position of the closing token.
  template <class F>
  Pos list(std::string_view context, Tok sep, Tok close, F&& f);

  template <class T, class... A>
  T* make(A&&... args) {
    return arena_.make<T>(std::forward<A>(args)...);
  }
  Ident* ident_here();  // the current Ident token as a node (no advance)
  BadExpr* bad_expr() { return make<BadExpr>(pos()); }

  // ---- declarations (parser.cpp)
  struct ConstGroup {
    int iota = 0;
    ValueSpec* last_with_values = nullptr;
  };
  GenDecl* decl_group(Tok kind);  // after the keyword: one spec or a parenthesised group
  Spec* import_spec();
  Spec* const_spec(ConstGroup& g);
  Spec* type_spec();
  Spec* var_spec();
  FuncDecl* func_decl(Pos func_pos);
  BlockStmt* func_body();
  bool script_func_is_decl();

  // ---- expressions (parse_expr.cpp)
  Expr* expr();
  Expr* binary_expr(Expr* x, int prec);
  Expr* unary_expr();
  Expr* operand();
  Expr* primary_expr(Expr* x);
  Expr* bare_complit_expr();
  CompositeLit* complit_expr(Expr* type);
  std::vector<Expr*> expr_list();
  std::vector<Expr*> arg_list(Pos* ellipsis, Pos* rparen);
  std::pair<std::vector<Expr*>, bool> type_list();
  Ident* name();
  std::vector<Ident*> name_list(Ident* first);
  Expr* qualified_name(Ident* name);
  BasicLit* literal_or_nil();

  // ---- types (parse_type.cpp)
  Expr* type();
  Expr* type_or_nil();
  Expr* type_instance(Expr* type);
  FuncType* func_type(std::string_view context, Pos func_pos);
  Expr* array_type(Pos lbrack, Expr* len);
  Expr* slice_type(Pos lbrack);
  Expr* chan_elem();
  StructType* struct_type();
  InterfaceType* interface_type();
  FieldList* func_result();
  void field_decl(FieldList* fl);
  Expr* array_or_type_args();
  Field* method_decl();
  Field* embedded_elem(Field* f);
  Expr* union_rest(Expr* x);
  Expr* embedded_term();

  struct Param {
    Pos pos;
    Ident* name = nullptr;
    Expr* type = nullptr;
  };
  bool param_decl(Ident* name, Tok close, Param* out);
  FieldList* param_list(Pos open, Ident* name, Expr* typ, Tok close, bool require_names);

  // ---- statements (parse_stmt.cpp)
  Stmt* simple_stmt(std::vector<Expr*> lhs, Tok keyword);
  RangeStmt* range_clause(std::vector<Expr*> lhs, Tok def, Pos tok_pos);
  Stmt* labeled_stmt(Ident* label);
  BlockStmt* block_stmt(std::string_view context);
  struct Header {
    Stmt* init = nullptr;
    Expr* cond = nullptr;
    Stmt* post = nullptr;
    Stmt* guard = nullptr;  // a switch's `x.(type)` or `v := x.(type)`
  };
  Header header(Tok keyword);
  Stmt* for_stmt();
  Stmt* if_stmt();
  Stmt* switch_stmt();
  Stmt* select_stmt();
  CaseClause* case_clause();
  CommClause* comm_clause();
  Stmt* call_stmt();
  Stmt* stmt_or_nil();
  std::vector<Stmt*> stmt_list();

  Arena& arena_;
  File* file_;
  std::vector<SyntaxError>& errors_;
  int32_t last_syntax_line_ = 0;
  int32_t last_other_line_ = 0;
  std::string last_other_msg_;
  bool stopped_ = false;
  int fnest_ = 0;  // function nesting: error recovery stops at statement keywords inside
  int xnest_ = 0;  // expression nesting: < 0 where { opens a block, not a composite literal
  int depth_ = 0;
  const char* stack_limit_ = nullptr;
  Scanner sc_;  // last: its constructor may already report errors
};

// Limits recursion: nesting beyond kMaxDepth (or near the end of the thread's stack) ends
// parsing with an error.
class DepthGuard {
 public:
  static constexpr int kMaxDepth = 10000;
  explicit DepthGuard(Parser& p);
  ~DepthGuard() { p_.depth_--; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool exceeded() const { return exceeded_; }

 private:
  Parser& p_;
  bool exceeded_;
};

template <class F>
Pos Parser::list(std::string_view context, Tok sep, Tok close, F&& f) {
  bool done = false;
  while (tok() != Tok::EOF_ && tok() != close && !done) {
    done = f();
    if (!got(sep) && tok() != close) {
      syntax_error("in " + std::string(context) + "; possibly missing " + tok_word(sep) + " or " +
                   tok_word(close));
      advance({Tok::RParen, Tok::RBrack, Tok::RBrace});
      if (tok() != close) return pos();
    }
  }
  Pos p = pos();
  want(close);
  return p;
}

// Helpers on the tree.
Expr* unparen(Expr* x);
Pos start_pos(const Node* n);

}  // namespace zerl::syntax
