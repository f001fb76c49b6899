/*
 * Checks the scanner's tokens, errors, positions and comments, then the literal and character
 * helpers directly. Most scanner cases go through scan(), which runs a Scanner to EOF and flattens
 * what it reports into two strings, so one string comparison covers a whole token stream or error
 * list. The token table also demands an empty error string, while the error table ignores the
 * tokens. Positions and collected comments need more than those strings, so that test drives a
 * Scanner itself.
 */
#include "interp/syntax/scanner.h"

#include <gtest/gtest.h>

#include "interp/syntax/literal.h"
#include "interp/syntax/unicode.h"

using namespace zerl::syntax;

namespace {

// Each error ends in a newline, so an exact match on the errors string fixes their number and
// order as well as their text.
struct Scan {
  std::string tokens;  // "tok tok ..." with literals as kind:text, semicolons as ;text
  std::string errors;  // "line:col: msg\n"...
};

// The handler captures the result by reference, so errors raised during next() are stored as they
// occur. A caller that passes no comment list simply leaves comments uncollected.
Scan scan(std::string_view src, std::vector<Comment>* comments = nullptr) {
  Scan out;
  Scanner s(
      src,
      [&](Pos p, std::string msg) {
        out.errors += std::to_string(p.line) + ":" + std::to_string(p.col) + ": " + msg + "\n";
      },
      comments);
  // The bound makes a scanner that never reaches EOF fail a comparison instead of hanging the
  // test. A table source must therefore stay within 1000 tokens.
  for (int n = 0; n < 1000; n++) {
    s.next();
    // EOF leaves the loop before anything is appended, so an expected ";EOF" is the semicolon
    // inserted at the end of input, not the EOF token.
    if (s.tok == Tok::EOF_) break;
    if (!out.tokens.empty()) out.tokens += ' ';
    // Semicolons are printed from lit, not tok_string, because only lit tells an explicit one
    // (";semicolon") from one inserted at a line end (";newline") or at the end of input (";EOF").
    if (s.tok == Tok::Semicolon) {
      out.tokens += ';';
      out.tokens += s.lit;
    } else if (tok_is_literal(s.tok)) {
      // Indexed by distance from Tok::Ident, so the names must follow the enum order from Ident to
      // String. Tok::Float is two after Ident and gives "float".
      static const char* kinds[] = {"id", "int", "float", "imag", "char", "string"};
      out.tokens += std::string(kinds[int(s.tok) - int(Tok::Ident)]) + ":" + std::string(s.lit);
    } else {
      out.tokens += tok_string(s.tok);
    }
  }
  return out;
}

// The end of each expected stream shows whether the last token may end a statement: "a := b + c"
// ends in an identifier and gains ";EOF", while the rows ending in ~ or var gain nothing. A source
// that ends in a newline after such a token gets ";newline" and no further ";EOF", since the
// inserted semicolon has already closed the statement.
TEST(Scanner, Tokens) {
  struct Case {
    const char* src;
    const char* tokens;
  } cases[] = {
      {"a := b + c", "id:a := id:b + id:c ;EOF"},
      {"+ += ++ - -= -- * *= / /= % %= & &= && &^ &^= | |= || ^ ^= << <<= >> >>= < <= > >= = == ! != <- ~",
       "+ += ++ - -= -- * *= / /= % %= & &= && &^ &^= | |= || ^ ^= << <<= >> >>= < <= > >= = == ! != <- ~"},
      {"( ) [ ] { } , ; : := . ...", "( ) [ ] { } , ;semicolon : := . ..."},
      {"x..y", "id:x . . id:y ;EOF"},
      {"break case chan const continue default defer else fallthrough for func go goto if import "
       "interface map package range return select struct switch type var",
       "break case chan const continue default defer else fallthrough for func go goto if import "
       "interface map package range return select struct switch type var"},
      {"αβ _x9 x\u00e9", "id:αβ id:_x9 id:xé ;EOF"},
      {"\xEF\xBB\xBFpackage p", "package id:p ;EOF"},
      // semicolon insertion after the tokens that may end a statement, and only those
      {"x\ny\n", "id:x ;newline id:y ;newline"},
      {"1\n2.5\n3i\n'a'\n\"s\"\n`r`\n", "int:1 ;newline float:2.5 ;newline imag:3i ;newline char:'a' ;newline string:\"s\" ;newline string:`r` ;newline"},
      {"break\ncontinue\nfallthrough\nreturn\n", "break ;newline continue ;newline fallthrough ;newline return ;newline"},
      {"x++\ny--\n)\n]\n}\n", "id:x ++ ;newline id:y -- ;newline ) ;newline ] ;newline } ;newline"},
      {"x +\ny\n", "id:x + id:y ;newline"},
      {"func\n(\n", "func ("},
      {"x // c\ny", "id:x ;newline id:y ;EOF"},
      {"x /* c */ y", "id:x id:y ;EOF"},
      {"x /* a\nb */ y", "id:x ;newline id:y ;EOF"},
      {"x /* a\nb */\n", "id:x ;newline"},
      {"+ /* a\nb */ y", "+ id:y ;EOF"},
      {"x\r\ny", "id:x ;newline id:y ;EOF"},
      // numbers
      {"0 123 0x1F 0X_1f 0o17 0O17 017 0b101 0B_1 1_000_000", "int:0 int:123 int:0x1F int:0X_1f int:0o17 int:0O17 int:017 int:0b101 int:0B_1 int:1_000_000 ;EOF"},
      {"1. .5 1.5 1e3 1E+3 1.5e-3 0x1p-2 0X1.8P+1 0x.8p0 0x1_0p1 09.5 1_0.2_5", "float:1. float:.5 float:1.5 float:1e3 float:1E+3 float:1.5e-3 float:0x1p-2 float:0X1.8P+1 float:0x.8p0 float:0x1_0p1 float:09.5 float:1_0.2_5 ;EOF"},
      {"1i 0i 1.5i 1e3i 0x1p2i 0b1i 0o7i 089i", "imag:1i imag:0i imag:1.5i imag:1e3i imag:0x1p2i imag:0b1i imag:0o7i imag:089i ;EOF"},
      // runes and strings with escapes
      {R"('\n' '\'' '\\' '\x41' '\101' '\u00e9' '\U0001F600' 'é')",
       R"(char:'\n' char:'\'' char:'\\' char:'\x41' char:'\101' char:'\u00e9' char:'\U0001F600' char:'é' ;EOF)"},
      {R"("a\"b" "\a\b\f\n\r\t\v\\" `a\nb`)", R"(string:"a\"b" string:"\a\b\f\n\r\t\v\\" string:`a\nb` ;EOF)"},
      {"`a\nb`\n", "string:`a\nb` ;newline"},
  };
  for (auto& c : cases) {
    Scan s = scan(c.src);
    EXPECT_EQ(s.tokens, c.tokens) << c.src;
    // Matching tokens are not enough: a valid source that also triggers a report fails here.
    EXPECT_EQ(s.errors, "") << c.src;
  }
}

// Columns are 1-based byte offsets that show which character is blamed. In "0b102" the digit 2 is
// the fifth byte, hence 1:5. An escape whose value is out of range is reported just after its last
// digit: '\400' is 4*64 = 256, and column 6 is the closing quote. Unterminated literals and
// comments are reported at their opening character, but a newline inside a quoted literal at the
// newline itself.
TEST(Scanner, Errors) {
  struct Case {
    // A string_view with an explicit length is needed for the row with an embedded NUL; a plain C
    // string would end there and the scanner would see only "x".
    std::string_view src;
    const char* errors;
  } cases[] = {
      {"1__0", "1:3: '_' must separate successive digits\n"},
      {"1_", "1:2: '_' must separate successive digits\n"},
      {"0x_", "1:4: hexadecimal literal has no digits\n"},
      {"0_x", "1:2: '_' must separate successive digits\n"},
      {"1_.5", "1:2: '_' must separate successive digits\n"},
      {"0b_1_", "1:5: '_' must separate successive digits\n"},
      {"08", "1:2: invalid digit '8' in octal literal\n"},
      {"0o19", "1:4: invalid digit '9' in octal literal\n"},
      {"0b102", "1:5: invalid digit '2' in binary literal\n"},
      {"0b", "1:3: binary literal has no digits\n"},
      {"0o1.5", "1:4: invalid radix point in octal literal\n"},
      {"0x1.5", "1:6: hexadecimal mantissa requires a 'p' exponent\n"},
      {"0x1e3", ""},  // e is a hex digit
      {"0b1e3", "1:4: 'e' exponent requires decimal mantissa\n"},
      {"1p3", "1:2: 'p' exponent requires hexadecimal mantissa\n"},
      {"1e", "1:3: exponent has no digits\n"},
      {"1e+", "1:4: exponent has no digits\n"},
      {"''", "1:2: empty rune literal or unescaped '\n"},
      {"'ab'", "1:1: more than one character in rune literal\n"},
      {"'a", "1:1: rune literal not terminated\n"},
      {"'a\n", "1:3: newline in rune literal\n"},
      {"'\\q'", "1:3: unknown escape\n"},
      {"'\\x4g'", "1:5: invalid character 'g' in hexadecimal escape\n"},
      {"'\\400'", "1:6: octal escape value 256 > 255\n"},
      {"'\\08'", "1:4: invalid character '8' in octal escape\n"},
      {"\"\\uD800\"", "1:8: escape is invalid Unicode code point U+D800\n"},
      {"'\\U00110000'", "1:12: escape is invalid Unicode code point U+110000\n"},
      {"\"\\'\"", "1:3: unknown escape\n"},
      {"'\\\"'", "1:3: unknown escape\n"},
      {"\"abc", "1:1: string not terminated\n"},
      {"\"abc\nx", "1:5: newline in string\n"},
      {"`abc", "1:1: string not terminated\n"},
      {"/* abc", "1:1: comment not terminated\n"},
      {"x @ y", "1:3: invalid character U+0040 '@'\n"},
      {"x \x01 y", "1:3: invalid character U+0001\n"},
      {std::string_view("x\0y", 3), "1:2: invalid NUL character\n"},
      {"\"a\xff" "b\"", "1:3: invalid UTF-8 encoding\n"},
      {"x \xEF\xBB\xBF", "1:3: invalid BOM in the middle of the file\n"},
      {"\xd9\xa1" "x", "1:1: identifier cannot begin with digit U+0661 '١'\n"},
      {"a\xe2\x82\xac" "b", "1:2: invalid character U+20AC '€' in identifier\n"},
      {"a\xc2\xa0" "b", "1:2: invalid character U+00A0 in identifier\n"},
  };
  for (auto& c : cases) EXPECT_EQ(scan(c.src).errors, c.errors) << c.src;
}

TEST(Scanner, PositionsAndComments) {
  std::vector<Comment> comments;
  std::string positions;
  Scanner s("package p // c1\r\n\n/* c2\n */\tvar αx = \"é\"", nullptr, &comments);
  for (s.next(); s.tok != Tok::EOF_; s.next()) {
    positions += std::to_string(s.pos.line) + ":" + std::to_string(s.pos.col) + " ";
  }
  // columns count bytes; the inserted semicolon sits where the newline is
  EXPECT_EQ(positions, "1:1 1:9 1:17 4:5 4:9 4:13 4:15 4:19 ");
  // ASSERT stops the test here on a wrong count, so the indexing below cannot run past the end of
  // the vector.
  ASSERT_EQ(comments.size(), 2u);
  // The carriage return is left out of the comment's text but still takes column 16, which is why
  // the semicolon above is at 1:17.
  EXPECT_EQ(comments[0].text, "// c1");
  EXPECT_EQ(comments[0].pos, (Pos{1, 11}));
  EXPECT_EQ(comments[1].text, "/* c2\n */");
  EXPECT_EQ(comments[1].pos, (Pos{3, 1}));
}

TEST(Literal, UnquoteString) {
  struct Case {
    const char* lit;
    std::optional<std::string> want;
  } cases[] = {
      {R"("")", ""},
      {R"("abc")", "abc"},
      {R"("\a\b\f\n\r\t\v\\\"")", "\a\b\f\n\r\t\v\\\""},
      {R"("\x41\101\u00e9\U0001F600")", "AA\xc3\xa9\xf0\x9f\x98\x80"},
      {R"("\xff\377")", "\xff\xff"},  // byte escapes give bytes, not UTF-8
      {"\"\xff\"", "\xff"},
      {"`a\\n\r\nb`", "a\\n\nb"},  // raw: no escapes, carriage returns dropped
      {R"("\'")", std::nullopt},
      {R"("\u12")", std::nullopt},
      {R"("\uD800")", std::nullopt},
      {R"("\400")", std::nullopt},
      {R"("abc)", std::nullopt},
      {"'a'", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(unquote_string(c.lit), c.want) << c.lit;
}

// Quote escapes mirror those of strings: \' is accepted here and \" refused. Byte escapes give
// their plain value, so '\377' is 3*64 + 7*8 + 7 = 255. U+10FFFF is the last code point accepted.
TEST(Literal, UnquoteRune) {
  struct Case {
    const char* lit;
    std::optional<int32_t> want;
  } cases[] = {
      {"'a'", 'a'},          {"'é'", 0xe9},          {R"('\'')", '\''},      {R"('\n')", '\n'},
      {R"('\x80')", 0x80},   {R"('\377')", 255},     {R"('\u12e4')", 0x12e4}, {R"('\U0010FFFF')", 0x10FFFF},
      {"''", std::nullopt},  {"'ab'", std::nullopt}, {R"('\"')", std::nullopt}, {R"('\U00110000')", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(unquote_rune(c.lit), c.want) << c.lit;
}

TEST(Unicode, ClassesAndFormats) {
  EXPECT_TRUE(is_letter(0x00e9));
  EXPECT_TRUE(is_letter(0x4e16));
  // U+0661 counts as a digit but not a letter, the distinction behind the "identifier cannot begin
  // with digit" error above.
  EXPECT_FALSE(is_letter(0x0661));
  EXPECT_TRUE(is_digit(0x0661));
  // The no-break space is not printable although the ASCII space is, so quote_rune escapes it
  // below.
  EXPECT_FALSE(is_print(0x00a0));
  EXPECT_TRUE(is_print(' '));
  EXPECT_EQ(format_rune_U('#'), "U+0023 '#'");
  EXPECT_EQ(format_rune_U(0x1F600), "U+1F600 '\xf0\x9f\x98\x80'");
  EXPECT_EQ(quote_rune('\n'), "'\\n'");
  EXPECT_EQ(quote_rune(1), "'\\x01'");
  EXPECT_EQ(quote_rune(0xa0), "'\\u00a0'");
  int32_t r;
  // Invalid input consumes one byte and yields kRuneError, so a caller can resume at the next
  // byte.
  EXPECT_EQ(decode_utf8("\xed\xa0\x80", 0, &r), 1);  // an encoded surrogate is invalid
  EXPECT_EQ(r, kRuneError);
  // These two bytes would spell U+0000, which has a one-byte form.
  EXPECT_EQ(decode_utf8("\xc0\x80", 0, &r), 1);  // overlong
  EXPECT_EQ(decode_utf8("\xf4\x8f\xbf\xbf", 0, &r), 4);
  EXPECT_EQ(r, 0x10FFFF);
}

}  // namespace
