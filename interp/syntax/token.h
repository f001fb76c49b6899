// Go tokens and source positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zerl::syntax {

// A position in one source file: 1-based line and column (column counts bytes).
// line == 0 means "no position".
struct Pos {
  int32_t line = 0;
  int32_t col = 0;
  bool valid() const { return line > 0; }
  friend bool operator==(Pos a, Pos b) { return a.line == b.line && a.col == b.col; }
  friend bool operator<(Pos a, Pos b) { return a.line < b.line || (a.line == b.line && a.col < b.col); }
};

enum class Tok : uint8_t {
  Illegal,
  EOF_,
  Comment,

  // literals
  Ident,
  Int,
  Float,
  Imag,
  Char,
  String,

  // operators
  Add,     // +
  Sub,     // -
  Mul,     // *
  Quo,     // /
  Rem,     // %
  And,     // &
  Or,      // |
  Xor,     // ^
  Shl,     // <<
  Shr,     // >>
  AndNot,  // &^

  AddAssign,     // +=
  SubAssign,     // -=
  MulAssign,     // *=
  QuoAssign,     // /=
  RemAssign,     // %=
  AndAssign,     // &=
  OrAssign,      // |=
  XorAssign,     // ^=
  ShlAssign,     // <<=
  ShrAssign,     // >>=
  AndNotAssign,  // &^=

  LAnd,   // &&
  LOr,    // ||
  Arrow,  // <-
  Inc,    // ++
  Dec,    // --

  Eql,     // ==
  Lss,     // <
  Gtr,     // >
  Assign,  // =
  Not,     // !
  Neq,     // !=
  Leq,     // <=
  Geq,     // >=
  Define,  // :=
  Ellipsis,  // ...

  LParen,     // (
  LBrack,     // [
  LBrace,     // {
  Comma,      // ,
  Period,     // .
  RParen,     // )
  RBrack,     // ]
  RBrace,     // }
  Semicolon,  // ; (also an inserted one: the scanner gives its literal as "newline" or "EOF")
  Colon,      // :
  Tilde,      // ~

  // keywords
  Break,
  Case,
  Chan,
  Const,
  Continue,
  Default,
  Defer,
  Else,
  Fallthrough,
  For,
  Func,
  Go,
  Goto,
  If,
  Import,
  Interface,
  Map,
  Package,
  Range,
  Return,
  Select,
  Struct,
  Switch,
  Type,
  Var,

  Count_
};

// The token's source form ("+", "func", "name" for Ident ...), as Go's token.Token.String gives it.
std::string_view tok_string(Tok t);

// Binary operator precedence (5 highest), 0 for non-operators.
int tok_precedence(Tok t);

bool tok_is_keyword(Tok t);
bool tok_is_literal(Tok t);
bool tok_is_operator(Tok t);

// For an assignment operator (+= ...), the binary operator it applies; Illegal otherwise.
Tok tok_assign_base(Tok t);

// Keyword lookup: Tok::Ident when `s` is not a keyword.
Tok lookup_keyword(std::string_view s);

}  // namespace zerl::syntax
