/*
 * Splits source text into tokens, one for each call of next(), which leaves its result in tok,
 * pos, lit and bad. Beneath it, nextch() decodes one character at a time and keeps the current one
 * in ch_, so the token routines decide by looking at ch_ and then move on. nlsemi_ carries over
 * from one token to the next whether a newline should become a semicolon. Problems go to the error
 * handler and scanning continues, with bad set on a faulty literal. save() and restore() let a
 * caller scan ahead and come back.
 */
#include "interp/syntax/scanner.h"

#include "interp/syntax/unicode.h"

namespace zerl::syntax {

namespace {

// Sets the bit by which 'X' (0x58) and 'x' (0x78) differ. The end marker -1 stays -1, so the
// letter and hex tests fail on it without a check of their own.
int32_t lower(int32_t c) { return ('a' - 'A') | c; }  // lower case iff c is an ASCII letter
bool is_ascii_letter(int32_t c) { return ('a' <= lower(c) && lower(c) <= 'z') || c == '_'; }
bool is_decimal(int32_t c) { return '0' <= c && c <= '9'; }
bool is_hex(int32_t c) { return is_decimal(c) || ('a' <= lower(c) && lower(c) <= 'f'); }

const char* base_name(int base) {
  switch (base) {
    case 2: return "binary";
    case 8: return "octal";
    case 10: return "decimal";
    default: return "hexadecimal";
  }
}

}  // namespace

Scanner::Scanner(std::string_view src, ErrorHandler errh, std::vector<Comment>* comments)
    : src_(src), errh_(std::move(errh)), comments_(comments) {
  // Loads the first character, since next() expects ch_ to be filled already.
  nextch();
}

// Dropping the message does not change the scan: callers still mark the literal as bad.
void Scanner::error_at(Pos p, std::string msg) {
  if (!quiet_ && errh_) errh_(p, std::move(msg));
}

// start_ is left out because next() sets it before use. Errors already reported and comments
// already stored are not undone by restore(); quiet_ holds them back during a scan ahead.
Scanner::State Scanner::save() const {
  return State{off_, choff_, ch_, chw_, line_, col_, nlsemi_, tok, pos, lit, bad};
}

void Scanner::restore(const State& s) {
  off_ = s.off;
  choff_ = s.choff;
  ch_ = s.ch;
  chw_ = s.chw;
  line_ = s.line;
  col_ = s.col;
  nlsemi_ = s.nlsemi;
  tok = s.tok;
  pos = s.pos;
  lit = s.lit;
  bad = s.bad;
}

// Jumps to the end of the input. With nlsemi_ cleared, a later next() gives the end token at once
// instead of a semicolon first.
void Scanner::stop() {
  off_ = choff_ = src_.size();
  ch_ = -1;
  chw_ = 0;
  nlsemi_ = false;
  tok = Tok::EOF_;
  lit = {};
}

// Moves to the next character, or to -1 at the end, where further calls stay. The position is
// first advanced past the old character, so line_ and col_ describe ch_; columns count bytes, and
// a two-byte letter moves them by 2. choff_ is the offset of ch_ and off_ the offset after it.
// Characters that are refused loop round instead of returning, so the token routines never see
// them, though their width still counts.
void Scanner::nextch() {
  for (;;) {
    if (ch_ == '\n') {
      line_++;
      col_ = 1;
    } else {
      col_ += chw_;
    }
    choff_ = off_;
    if (off_ >= src_.size()) {
      ch_ = -1;
      chw_ = 0;
      return;
    }
    auto c = static_cast<unsigned char>(src_[off_]);
    if (c < 0x80) {
      off_++;
      chw_ = 1;
      ch_ = c;
      if (c != 0) return;
      error_here("invalid NUL character");
      continue;
    }
    int32_t r;
    chw_ = decode_utf8(src_, off_, &r);
    off_ += chw_;
    ch_ = r;
    // The width tells a bad byte from a properly encoded U+FFFD, which takes three bytes and is
    // let through.
    if (r == kRuneError && chw_ == 1) {
      error_here("invalid UTF-8 encoding");
      continue;
    }
    if (r == 0xFEFF) {
      // A mark at the very start is skipped silently, but its three bytes count, so the character
      // after it is in column 4.
      if (line_ > 1 || col_ > 1) error_here("invalid BOM in the middle of the file");
      continue;
    }
    return;
  }
}

// Call this once the last character of the literal has been consumed, as the text runs up to the
// current character. A literal can end a statement, hence nlsemi_.
void Scanner::set_lit(Tok kind, bool ok) {
  nlsemi_ = true;
  tok = kind;
  lit = segment();
  bad = !ok;
}

// Takes over the flag left by the previous token and clears it, so a token that may end a
// statement has to set it again. The local copy lasts through the loop: after "x" and a trailing
// comment, the newline still becomes a semicolon. Comments and invalid characters continue the
// loop; other paths return one token.
void Scanner::next() {
  bool nlsemi = nlsemi_;
  nlsemi_ = false;
  bad = false;
  lit = {};

  for (;;) {
    while (ch_ == ' ' || ch_ == '\t' || (ch_ == '\n' && !nlsemi) || ch_ == '\r') nextch();

    pos = Pos{line_, col_};
    start_ = choff_;
    // at_ident_char() accepts any character from 0x80 up and reports the unsuitable ones, so the
    // switch below deals with ASCII and the end marker alone.
    if (is_ascii_letter(ch_) || (ch_ >= 0x80 && at_ident_char(true))) {
      nextch();
      ident();
      return;
    }

    // op() expects ch_ on the last character of the operator. op_assign() below expects the
    // operator to be consumed already, with ch_ on a possible '='.
    auto op = [&](Tok t) {
      nextch();
      tok = t;
    };
    // t, or `assign` when followed by '='
    auto op_assign = [&](Tok t, Tok assign) {
      if (ch_ == '=') {
        nextch();
        tok = assign;
      } else {
        tok = t;
      }
    };

    switch (ch_) {
      case -1:
        // Input that ends without a newline still closes its last statement: this call gives a
        // semicolon with the text "EOF", and the next one, with the flag cleared, gives the end
        // token.
        if (nlsemi) {
          lit = "EOF";
          tok = Tok::Semicolon;
        } else {
          tok = Tok::EOF_;
        }
        return;
      case '\n':
        nextch();
        lit = "newline";
        tok = Tok::Semicolon;
        return;
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        number(false);
        return;
      case '"':
        std_string();
        return;
      case '`':
        raw_string();
        return;
      case '\'':
        rune();
        return;
      case '(': op(Tok::LParen); return;
      case '[': op(Tok::LBrack); return;
      case '{': op(Tok::LBrace); return;
      case ',': op(Tok::Comma); return;
      case ';':
        op(Tok::Semicolon);
        lit = "semicolon";
        return;
      case ')': op(Tok::RParen); nlsemi_ = true; return;
      case ']': op(Tok::RBrack); nlsemi_ = true; return;
      case '}': op(Tok::RBrace); nlsemi_ = true; return;
      case ':':
        nextch();
        op_assign(Tok::Colon, Tok::Define);
        return;
      case '.':
        nextch();
        if (is_decimal(ch_)) {
          number(true);
          return;
        }
        // Looks one byte past ch_ before consuming anything, so two dots without a third remain
        // two Period tokens.
        if (ch_ == '.' && off_ < src_.size() && src_[off_] == '.') {
          nextch();
          nextch();
          tok = Tok::Ellipsis;
          return;
        }
        tok = Tok::Period;
        return;
      case '+':
        nextch();
        if (ch_ == '+') {
          op(Tok::Inc);
          nlsemi_ = true;
          return;
        }
        op_assign(Tok::Add, Tok::AddAssign);
        return;
      case '-':
        nextch();
        if (ch_ == '-') {
          op(Tok::Dec);
          nlsemi_ = true;
          return;
        }
        op_assign(Tok::Sub, Tok::SubAssign);
        return;
      case '*':
        nextch();
        op_assign(Tok::Mul, Tok::MulAssign);
        return;
      case '/':
        nextch();
        if (ch_ == '/') {
          nextch();
          line_comment();
          continue;
        }
        if (ch_ == '*') {
          nextch();
          bool done = full_comment();
          // pos is still the start of the comment, so a larger line_ means that it spans lines. A
          // comment within one line is skipped like a blank.
          if (done && line_ > pos.line && nlsemi) {
            // a comment spanning lines acts like a newline
            lit = "newline";
            tok = Tok::Semicolon;
            return;
          }
          continue;
        }
        op_assign(Tok::Quo, Tok::QuoAssign);
        return;
      case '%':
        nextch();
        op_assign(Tok::Rem, Tok::RemAssign);
        return;
      case '&':
        nextch();
        if (ch_ == '&') {
          op(Tok::LAnd);
          return;
        }
        if (ch_ == '^') {
          nextch();
          op_assign(Tok::AndNot, Tok::AndNotAssign);
          return;
        }
        op_assign(Tok::And, Tok::AndAssign);
        return;
      case '|':
        nextch();
        if (ch_ == '|') {
          op(Tok::LOr);
          return;
        }
        op_assign(Tok::Or, Tok::OrAssign);
        return;
      case '^':
        nextch();
        op_assign(Tok::Xor, Tok::XorAssign);
        return;
      case '<':
        nextch();
        if (ch_ == '=') {
          op(Tok::Leq);
          return;
        }
        if (ch_ == '<') {
          nextch();
          op_assign(Tok::Shl, Tok::ShlAssign);
          return;
        }
        if (ch_ == '-') {
          op(Tok::Arrow);
          return;
        }
        tok = Tok::Lss;
        return;
      case '>':
        nextch();
        if (ch_ == '=') {
          op(Tok::Geq);
          return;
        }
        if (ch_ == '>') {
          nextch();
          op_assign(Tok::Shr, Tok::ShrAssign);
          return;
        }
        tok = Tok::Gtr;
        return;
      case '=':
        nextch();
        op_assign(Tok::Assign, Tok::Eql);
        return;
      case '!':
        nextch();
        op_assign(Tok::Not, Tok::Neq);
        return;
      case '~':
        op(Tok::Tilde);
        return;
      default:
        error_here("invalid character " + format_rune_U(ch_));
        nextch();
        continue;
    }
  }
}

void Scanner::ident() {
  while (is_ascii_letter(ch_) || is_decimal(ch_)) nextch();
  if (ch_ >= 0x80) {
    while (at_ident_char(false)) nextch();
  }
  lit = segment();
  Tok kw = lookup_keyword(lit);
  if (kw != Tok::Ident) {
    tok = kw;
    // A newline after one of these keywords ends the statement; after others, such as func, it is
    // skipped.
    nlsemi_ = kw == Tok::Break || kw == Tok::Continue || kw == Tok::Fallthrough || kw == Tok::Return;
    return;
  }
  nlsemi_ = true;
  tok = Tok::Ident;
}

// Reports unsuitable characters but still returns true for them, so a name with a stray symbol
// stays one identifier and gives one token. A digit is refused just in first place.
bool Scanner::at_ident_char(bool first) {
  if (ch_ < 0) return false;
  if (is_letter(ch_) || ch_ == '_') return true;
  if (is_digit(ch_)) {
    if (first) error_here("identifier cannot begin with digit " + format_rune_U(ch_));
    return true;
  }
  if (ch_ >= 0x80) {
    error_here("invalid character " + format_rune_U(ch_) + " in identifier");
    return true;
  }
  return false;
}

// Accepts { digit | '_' }. For base <= 10 any decimal digit is accepted, and the offset of the
// first one >= base is recorded in *invalid. Returns bit 0 set for digits, bit 1 for '_'.
int Scanner::digits(int base, int* invalid) {
  int digsep = 0;
  if (base <= 10) {
    // For base 8 the limit is '8'. In 0189 the offset 2 of the 8 is recorded, and the 9 leaves it
    // unchanged. Nothing is reported yet, because 089.5 is a valid decimal float.
    int32_t max = '0' + base;
    while (is_decimal(ch_) || ch_ == '_') {
      int ds = 1;
      if (ch_ == '_') {
        ds = 2;
      } else if (ch_ >= max && invalid && *invalid < 0) {
        *invalid = static_cast<int>(choff_ - start_);
      }
      digsep |= ds;
      nextch();
    }
  } else {
    while (is_hex(ch_) || ch_ == '_') {
      digsep |= ch_ == '_' ? 2 : 1;
      nextch();
    }
  }
  return digsep;
}

// Scans the longest number-like text and reports at most one error for it, guarded by ok. Scanning
// goes on after an error so that the rest does not turn into further tokens. With seen_point the
// leading '.' is already consumed and part of the literal.
void Scanner::number(bool seen_point) {
  bool ok = true;
  Tok kind = Tok::Int;
  int base = 10;
  char prefix = 0;  // 0 (decimal), '0' (legacy octal), 'x', 'o' or 'b'
  int digsep = 0;
  int invalid = -1;

  if (!seen_point) {
    if (ch_ == '0') {
      nextch();
      switch (lower(ch_)) {
        case 'x': nextch(); base = 16; prefix = 'x'; break;
        case 'o': nextch(); base = 8; prefix = 'o'; break;
        case 'b': nextch(); base = 2; prefix = 'b'; break;
        // The 0 counts as a digit, so a plain "0" passes the test for missing digits below.
        default: base = 8; prefix = '0'; digsep = 1;  // the leading 0
      }
    }
    digsep |= digits(base, &invalid);
    if (ch_ == '.') {
      if (prefix == 'o' || prefix == 'b') {
        error_here(std::string("invalid radix point in ") + base_name(base) + " literal");
        ok = false;
      }
      nextch();
      seen_point = true;
    }
  }

  if (seen_point) {
    kind = Tok::Float;
    digsep |= digits(base, &invalid);
  }

  if ((digsep & 1) == 0 && ok) {
    error_here(std::string(base_name(base)) + " literal has no digits");
    ok = false;
  }

  int32_t e = lower(ch_);
  if (e == 'e' || e == 'p') {
    if (ok) {
      // In a hexadecimal literal an 'e' was already consumed as a digit, so this catches the
      // prefixes o and b, as in 0b1e3.
      if (e == 'e' && prefix != 0 && prefix != '0') {
        error_here(quote_rune(ch_) + " exponent requires decimal mantissa");
        ok = false;
      } else if (e == 'p' && prefix != 'x') {
        error_here(quote_rune(ch_) + " exponent requires hexadecimal mantissa");
        ok = false;
      }
    }
    nextch();
    kind = Tok::Float;
    if (ch_ == '+' || ch_ == '-') nextch();
    // The digit bit starts afresh for the exponent, so "1e" is caught, while the separator bit
    // from the mantissa is kept for the later check.
    digsep = digits(10, nullptr) | (digsep & 2);
    if ((digsep & 1) == 0 && ok) {
      error_here("exponent has no digits");
      ok = false;
    }
  } else if (prefix == 'x' && kind == Tok::Float && ok) {
    // 0x1.8 is refused, but 0x1.8p0 is accepted.
    error_here("hexadecimal mantissa requires a 'p' exponent");
    ok = false;
  }

  if (ch_ == 'i') {
    kind = Tok::Imag;
    nextch();
  }

  // Must come before the checks below, which read lit; bad is set again at the end.
  set_lit(kind, ok);

  // Runs after the kind is known, so 08 is an error at offset 1 while 08.5 and 08i are not.
  if (kind == Tok::Int && invalid >= 0 && ok) {
    error_tok(invalid, "invalid digit " + quote_rune(static_cast<unsigned char>(lit[invalid])) + " in " +
                           base_name(base) + " literal");
    ok = false;
  }
  if ((digsep & 2) != 0 && ok) {
    int i = invalid_separator(lit);
    if (i >= 0) {
      error_tok(i, "'_' must separate successive digits");
      ok = false;
    }
  }
  bad = !ok;
}

// Returns the offset of the first misplaced '_', or -1. It must stand between digits, with a base
// prefix counting as a digit: 0x_1 is fine. In 1__0 the second '_' follows another one, giving 2;
// in 1_.5 the point follows a '_', giving 1, the offset just before the point.
int invalid_separator(std::string_view x) {
  bool hex = false;
  char prev = '.';  // '_', '0' (a digit, or the prefix) or '.' (anything else)
  size_t i = 0;
  if (x.size() >= 2 && x[0] == '0') {
    int32_t c = lower(static_cast<unsigned char>(x[1]));
    if (c == 'x' || c == 'o' || c == 'b') {
      hex = c == 'x';
      prev = '0';
      i = 2;
    }
  }
  for (; i < x.size(); i++) {
    int32_t c = static_cast<unsigned char>(x[i]);
    if (c == '_') {
      if (prev != '0') return static_cast<int>(i);
      prev = '_';
    } else if (is_decimal(c) || (hex && is_hex(c))) {
      prev = '0';
    } else {
      if (prev == '_') return static_cast<int>(i) - 1;
      prev = '.';
    }
  }
  return prev == '_' ? static_cast<int>(x.size()) - 1 : -1;
}

// Reads on to the closing quote even when there are too many characters, so 'ab' gives one token
// and one error. n goes up on the continue path too, which makes an escape count as one character.
void Scanner::rune() {
  bool ok = true;
  nextch();
  for (int n = 0;; n++) {
    if (ch_ == '\'') {
      if (ok) {
        if (n == 0) {
          error_here("empty rune literal or unescaped '");
          ok = false;
        } else if (n != 1) {
          error_tok(0, "more than one character in rune literal");
          ok = false;
        }
      }
      nextch();
      break;
    }
    if (ch_ == '\\') {
      nextch();
      if (!escape('\'')) ok = false;
      continue;
    }
    // The newline is not consumed, so next() can still turn it into a semicolon.
    if (ch_ == '\n') {
      if (ok) {
        error_here("newline in rune literal");
        ok = false;
      }
      break;
    }
    if (ch_ < 0) {
      if (ok) {
        error_tok(0, "rune literal not terminated");
        ok = false;
      }
      break;
    }
    nextch();
  }
  set_lit(Tok::Char, ok);
}

void Scanner::std_string() {
  bool ok = true;
  nextch();
  for (;;) {
    if (ch_ == '"') {
      nextch();
      break;
    }
    if (ch_ == '\\') {
      nextch();
      if (!escape('"')) ok = false;
      continue;
    }
    if (ch_ == '\n') {
      error_here("newline in string");
      ok = false;
      break;
    }
    if (ch_ < 0) {
      error_tok(0, "string not terminated");
      ok = false;
      break;
    }
    nextch();
  }
  set_lit(Tok::String, ok);
}

// Backslashes and newlines have no special meaning here; just a backquote or the end of input
// stops the loop.
void Scanner::raw_string() {
  bool ok = true;
  nextch();
  for (;;) {
    if (ch_ == '`') {
      nextch();
      break;
    }
    if (ch_ < 0) {
      error_tok(0, "string not terminated");
      ok = false;
      break;
    }
    nextch();
  }
  set_lit(Tok::String, ok);
}

void Scanner::add_comment(Pos p) {
  // Text scanned in quiet mode is scanned again after a restore(), and storing it now would list
  // its comments twice.
  if (!comments_ || quiet_) return;
  std::string_view text = segment();
  // For a line comment in a file with CRLF line ends, the carriage return is dropped. text[1]
  // exists because both opening characters are consumed before this is called.
  if (!text.empty() && text.back() == '\r' && text[1] == '/') text.remove_suffix(1);
  comments_->push_back(Comment{p, std::string(text)});
}

void Scanner::line_comment() {
  while (ch_ >= 0 && ch_ != '\n') nextch();  // the newline is left for semicolon insertion
  add_comment(pos);
}

bool Scanner::full_comment() {
  while (ch_ >= 0) {
    // The inner loop tests each star in a run, so a comment that ends in several stars and a slash
    // is closed properly.
    while (ch_ == '*') {
      nextch();
      if (ch_ == '/') {
        nextch();
        add_comment(pos);
        return true;
      }
    }
    nextch();
  }
  error_tok(0, "comment not terminated");
  return false;
}

// Starts on the character after the backslash. False means that an error was reported; the end of
// input returns true, since the caller reports that itself. A refused character is not consumed,
// so a closing quote that comes too early still ends the literal.
bool Scanner::escape(int32_t quote) {
  int n;
  uint32_t base, max;
  switch (ch_) {
    case 'a': case 'b': case 'f': case 'n': case 'r': case 't': case 'v': case '\\':
      nextch();
      return true;
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7':
      // An octal escape has no marker letter to skip: the current digit is the first of exactly
      // three, so \101 gives 1*64 + 0*8 + 1 = 65.
      n = 3, base = 8, max = 255;
      break;
    case 'x':
      nextch();
      n = 2, base = 16, max = 255;
      break;
    case 'u':
      nextch();
      n = 4, base = 16, max = kMaxRune;
      break;
    case 'U':
      nextch();
      n = 8, base = 16, max = kMaxRune;
      break;
    default:
      if (ch_ == quote) {
        nextch();
        return true;
      }
      if (ch_ < 0) return true;  // the caller reports the missing end
      error_here("unknown escape");
      return false;
  }

  uint32_t x = 0;
  for (int i = n; i > 0; i--) {
    if (ch_ < 0) return true;
    // base itself stands for "not a digit", so one test below refuses both a wrong letter and an
    // octal digit that is too large.
    uint32_t d = base;
    if (is_decimal(ch_)) {
      d = static_cast<uint32_t>(ch_ - '0');
    } else if ('a' <= lower(ch_) && lower(ch_) <= 'f') {
      d = static_cast<uint32_t>(lower(ch_) - 'a' + 10);
    }
    if (d >= base) {
      error_here("invalid character " + quote_rune(ch_) + " in " + base_name(static_cast<int>(base)) +
                 " escape");
      return false;
    }
    // Cannot overflow: the longest form, eight hex digits, just fills 32 bits.
    x = x * base + d;
    nextch();
  }

  if (x > max && base == 8) {
    error_here("octal escape value " + std::to_string(x) + " > 255");
    return false;
  }
  // Surrogate halves are refused as well as values above the limit. The two-digit \x form cannot
  // get here, as it ends at 255.
  if (x > max || (0xD800 <= x && x < 0xE000)) {
    error_here("escape is invalid Unicode code point " + format_rune_U(static_cast<int32_t>(x)));
    return false;
  }
  return true;
}

}  // namespace zerl::syntax
