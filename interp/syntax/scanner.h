// Go scanner: source bytes to tokens, with automatic semicolons.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interp/syntax/ast.h"
#include "interp/syntax/token.h"

namespace zerl::syntax {

class Scanner {
 public:
  // Receives each lexical error: its position and Go's message.
  using ErrorHandler = std::function<void(Pos, std::string)>;

  // `comments` (may be null) receives every comment in source order.
  Scanner(std::string_view src, ErrorHandler errh, std::vector<Comment>* comments = nullptr);

  // Advances to the next token.
  void next();

  // Ends the token stream: the next token, and every one after it, is EOF.
  void stop();

  // The current token. lit is the source text of an identifier or literal; for a Semicolon it
  // is "semicolon", "newline" (inserted at a line end) or "EOF" (inserted at the end).
  Tok tok = Tok::EOF_;
  Pos pos;
  std::string_view lit;
  bool bad = false;  // a literal with an error (already reported)

  // Saved scanner state, for a short look-ahead without errors.
  struct State {
    size_t off, choff;
    int32_t ch;
    int chw;
    int32_t line, col;
    bool nlsemi;
    Tok tok;
    Pos pos;
    std::string_view lit;
    bool bad;
  };
  State save() const;
  void restore(const State& s);
  void set_quiet(bool q) { quiet_ = q; }  // suppress errors and comments

 private:
  void nextch();
  void error_at(Pos p, std::string msg);
  void error_here(std::string msg) { error_at(Pos{line_, col_}, std::move(msg)); }
  void error_tok(int offset, std::string msg) { error_at(Pos{pos.line, pos.col + offset}, std::move(msg)); }
  std::string_view segment() const { return src_.substr(start_, choff_ - start_); }
  void set_lit(Tok kind, bool ok);

  void ident();
  bool at_ident_char(bool first);
  void number(bool seen_point);
  int digits(int base, int* invalid);
  void rune();
  void std_string();
  void raw_string();
  bool escape(int32_t quote);
  void line_comment();
  bool full_comment();
  void add_comment(Pos p);

  std::string_view src_;
  ErrorHandler errh_;
  std::vector<Comment>* comments_;
  size_t off_ = 0;    // offset of the byte after ch_
  size_t choff_ = 0;  // offset of ch_
  size_t start_ = 0;  // offset of the current token's first byte
  int32_t ch_ = ' ';  // current character, -1 at the end
  int chw_ = 0;       // its width in bytes
  int32_t line_ = 1, col_ = 1;  // position of ch_
  bool nlsemi_ = false;  // a newline or EOF here becomes a semicolon
  bool quiet_ = false;
};

// Reports whether the invalid separator rule is broken in a number literal: the index of the
// first '_' that does not separate successive digits, or -1.
int invalid_separator(std::string_view lit);

}  // namespace zerl::syntax
