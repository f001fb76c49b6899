/*
 * Converts tokens to their spelling, precedence, class and assignment base, and turns keyword
 * spellings back into tokens. All of it is stateless lookup. The spelling table and the class
 * tests depend on the order of the Tok enum, so a new or moved enumerator must keep the table in
 * step and its group contiguous. The switches go by name and do not depend on that order.
 */
#include "interp/syntax/token.h"

#include <array>

namespace zerl::syntax {

namespace {

// Indexed by the numeric value of Tok: Ident is 3 and gives "name". The size comes from Count_, so
// an extra string fails to compile, but a missing one shifts later entries and leaves an empty
// string at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Tok::Count_)> kTokStrings = {
    "ILLEGAL", "EOF", "COMMENT",
    "name", "literal", "literal", "literal", "literal", "literal",
    "+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "&^",
    "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "&^=",
    "&&", "||", "<-", "++", "--",
    "==", "<", ">", "=", "!", "!=", "<=", ">=", ":=", "...",
    "(", "[", "{", ",", ".", ")", "]", "}", ";", ":", "~",
    "break", "case", "chan", "const", "continue", "default", "defer", "else", "fallthrough",
    "for", "func", "go", "goto", "if", "import", "interface", "map", "package", "range",
    "return", "select", "struct", "switch", "type", "var",
};

}  // namespace

std::string_view tok_string(Tok t) {
  auto i = static_cast<size_t>(t);
  // The bounds check also covers Count_, which equals the table size.
  return i < kTokStrings.size() ? kTokStrings[i] : "ILLEGAL";
}

// The levels differ from C++: shifts and & rank with *, so a + b << c groups as a + (b << c).
// Tokens that are never binary operators, such as ! and :=, fall to 0.
int tok_precedence(Tok t) {
  switch (t) {
    case Tok::LOr:
      return 1;
    case Tok::LAnd:
      return 2;
    case Tok::Eql: case Tok::Neq: case Tok::Lss: case Tok::Leq: case Tok::Gtr: case Tok::Geq:
      return 3;
    case Tok::Add: case Tok::Sub: case Tok::Or: case Tok::Xor:
      return 4;
    case Tok::Mul: case Tok::Quo: case Tok::Rem: case Tok::Shl: case Tok::Shr: case Tok::And:
    case Tok::AndNot:
      return 5;
    default:
      return 0;
  }
}

// These are inclusive range checks on the enum order. The operator range runs from Add to Tilde,
// so it also takes in assignments, brackets, commas and semicolons.
bool tok_is_keyword(Tok t) { return t >= Tok::Break && t <= Tok::Var; }
bool tok_is_literal(Tok t) { return t >= Tok::Ident && t <= Tok::String; }
bool tok_is_operator(Tok t) { return t >= Tok::Add && t <= Tok::Tilde; }

Tok tok_assign_base(Tok t) {
  switch (t) {
    case Tok::AddAssign: return Tok::Add;
    case Tok::SubAssign: return Tok::Sub;
    case Tok::MulAssign: return Tok::Mul;
    case Tok::QuoAssign: return Tok::Quo;
    case Tok::RemAssign: return Tok::Rem;
    case Tok::AndAssign: return Tok::And;
    case Tok::OrAssign: return Tok::Or;
    case Tok::XorAssign: return Tok::Xor;
    case Tok::ShlAssign: return Tok::Shl;
    case Tok::ShrAssign: return Tok::Shr;
    case Tok::AndNotAssign: return Tok::AndNot;
    // Plain = and := land here too, since they apply no operator.
    default: return Tok::Illegal;
  }
}

Tok lookup_keyword(std::string_view s) {
  // Keywords run from 2 letters ("go") to 11 ("fallthrough") and start with b to v. The size test
  // comes first, so s[0] is never read from an empty string.
  if (s.size() < 2 || s.size() > 11 || s[0] < 'b' || s[0] > 'v') return Tok::Ident;
  // Length and first letter only choose a candidate; the full comparison decides. "count" has five
  // letters, is compared with "const", and comes back as Ident.
  auto is = [&](std::string_view k, Tok t) { return s == k ? t : Tok::Ident; };
  switch (s[0]) {
    case 'b': return is("break", Tok::Break);
    case 'c':
      if (s.size() == 4) return s == "case" ? Tok::Case : is("chan", Tok::Chan);
      return s.size() == 5 ? is("const", Tok::Const) : is("continue", Tok::Continue);
    case 'd':
      return s.size() == 5 ? is("defer", Tok::Defer) : is("default", Tok::Default);
    case 'e': return is("else", Tok::Else);
    case 'f':
      if (s.size() == 3) return is("for", Tok::For);
      return s.size() == 4 ? is("func", Tok::Func) : is("fallthrough", Tok::Fallthrough);
    case 'g': return s.size() == 2 ? is("go", Tok::Go) : is("goto", Tok::Goto);
    case 'i':
      if (s.size() == 2) return is("if", Tok::If);
      return s.size() == 6 ? is("import", Tok::Import) : is("interface", Tok::Interface);
    case 'm': return is("map", Tok::Map);
    case 'p': return is("package", Tok::Package);
    case 'r': return s.size() == 5 ? is("range", Tok::Range) : is("return", Tok::Return);
    case 's':
      // All three keywords in s have six letters, so length cannot separate them and each is
      // compared in turn.
      if (s.size() != 6) return Tok::Ident;
      if (s == "select") return Tok::Select;
      return s == "struct" ? Tok::Struct : is("switch", Tok::Switch);
    case 't': return is("type", Tok::Type);
    case 'v': return is("var", Tok::Var);
    default: return Tok::Ident;
  }
}

}  // namespace zerl::syntax
