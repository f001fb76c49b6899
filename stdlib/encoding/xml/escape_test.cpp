// Text escaping and the name and character classes, as Go 1.19's encoding/xml has them.
#include <gtest/gtest.h>

#include "stdlib/encoding/xml/xml.h"

namespace zerl::gostd::xml {
namespace {

using namespace std::string_view_literals;

// Checks the escaping functions, the name test and the HTML containers against fixed expectations.
// Each escape row is run twice, once through EscapeString for text and once through EscapeText
// with line feeds kept for no_newline, so the two columns differ only where the input has a line
// feed. The other tests need no shared state.
struct EscapeCase {
  std::string_view in;
  std::string_view text;        // EscapeText
  std::string_view no_newline;  // character data as the encoder writes it: line feeds kept
};

// Generated with `go run testdata/escape.go`.
const EscapeCase kEscapes[] = {
    {""sv, ""sv, ""sv},
    {"plain é text"sv, "plain é text"sv, "plain é text"sv},
    {"a<b & \"c\""sv, "a&lt;b &amp; &#34;c&#34;"sv, "a&lt;b &amp; &#34;c&#34;"sv},
    {"it's > ok"sv, "it&#39;s &gt; ok"sv, "it&#39;s &gt; ok"sv},
    {"tab\there\nline\r\n"sv, "tab&#x9;here&#xA;line&#xD;&#xA;"sv, "tab&#x9;here\nline&#xD;\n"sv},
    {"\x00\x01\b\v\f\x1f\x7f"sv, "������\x7f"sv, "������\x7f"sv},
    {"� real"sv, "� real"sv, "� real"sv},
    {"bad \xff\xfe utf8 \xe2\x82"sv, "bad �� utf8 ��"sv, "bad �� utf8 ��"sv},
    {"\ufffe\uffff\U0010ffff"sv, "��\U0010ffff"sv, "��\U0010ffff"sv},
    {"\xed\xa0\x80 surrogate"sv, "��� surrogate"sv, "��� surrogate"sv},
};

TEST(XmlEscape, AsGo) {
  for (const EscapeCase& c : kEscapes) {
    EXPECT_EQ(EscapeString(c.in), c.text) << c.in;
    // The prefix shows that EscapeText appends to out and leaves what was there before.
    std::string out = "kept:";
    EscapeText(out, c.in, false);
    EXPECT_EQ(out, "kept:" + std::string(c.no_newline)) << c.in;
  }
}

TEST(XmlEscape, Names) {
  struct {
    const char* s;
    // The rows with U+00B7 at either end of "a" tell the two rune classes apart, and "a\xff"
    // covers a broken byte after a good start.
    bool name;
  } cases[] = {{"a", true},     {"_x.y-z:1", true}, {":", true},       {"1a", false}, {"-a", false},
               {"", false},     {"élément", true},  {"a\xff", false},  {"a b", false}, {"\u0e01\u0e31", true},
               {"a\u00b7", true}, {"\u00b7a", false}, {"\u4e00", true}};
  for (const auto& c : cases) EXPECT_EQ(IsName(c.s), c.name) << c.s;
}

TEST(XmlEscape, HtmlTables) {
  // The map drops repeated names, so the size also shows that the table's names are distinct.
  EXPECT_EQ(HTMLEntity().size(), 252u);
  EXPECT_EQ(HTMLEntity().at("nbsp"), "\u00a0");
  EXPECT_EQ(HTMLEntity().at("euro"), "\u20ac");
  EXPECT_EQ(HTMLAutoClose().size(), 13u);
}

}  // namespace
}  // namespace zerl::gostd::xml
