// Token streams of the decoder, as Go 1.19's encoding/xml gives them.
#include <gtest/gtest.h>

#include "stdlib/encoding/xml/xml.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::xml {
namespace {

// A bar joins space and local name because both can hold colons: "<:d/>" prints as "<:d>", with
// the colon in the local name and an empty space, while "<p:a>" prints as "<p|a>".
std::string NameText(const Name& n) { return n.space.empty() ? n.local : n.space + "|" + n.local; }

// One token as testdata/tokens.go prints it.
std::string Render(const Token& t) {
  // The first character tells the kinds apart, and data goes through Quote so that newlines,
  // quotes and control characters stay visible within one line of output. Names are printed
  // unquoted.
  switch (t.kind) {
    case TokenKind::StartElement: {
      std::string s = "<" + NameText(t.name);
      // Attributes print in the order the token holds them, xmlns declarations included, so a
      // change of order or a dropped declaration fails the comparison.
      for (const Attr& a : t.attr) s += " " + NameText(a.name) + "=" + strconv::Quote(a.value);
      return s + ">";
    }
    case TokenKind::EndElement: return "</" + NameText(t.name) + ">";
    case TokenKind::CharData: return "C" + strconv::Quote(t.data);
    case TokenKind::Comment: return "!" + strconv::Quote(t.data);
    case TokenKind::ProcInst: return "?" + t.target + " " + strconv::Quote(t.data);
    case TokenKind::Directive: return "D" + strconv::Quote(t.data);
    // A token left at None falls out of the switch to "nil".
    case TokenKind::None: break;
  }
  return "nil";
}

// Reads until the end, an error or 50 tokens and joins the results with spaces. The closing word
// is EOF or "E:" plus the error text, and it carries no position.
std::string Stream(Decoder& d, bool raw) {
  std::string out;
  // The limit ends the loop if a decoder never reports an end. The result then lacks a closing EOF
  // or E: word, which every expected stream has, so the comparison fails instead of hanging.
  for (int i = 0; i < 50; ++i) {
    Token t;
    Error err = raw ? d.ReadRawToken(t) : d.ReadToken(t);
    // The separator goes in before the checks for end and error, so the closing word is set off as
    // well; an empty input still gives plain "EOF".
    if (!out.empty()) out += ' ';
    // The end is itself delivered as an Error, so its kind is looked at first; that way it prints
    // as EOF and not as an E: entry.
    if (err.kind == ErrorKind::Eof) return out + "EOF";
    if (err) return out + "E:" + err.text();
    // The position is taken after the token: bytes consumed, then line and column counted from 1.
    // Columns count bytes, so "<élément/>", 12 bytes long, ends at 12/1:13. Offsets count the
    // input as written: "\r\n" adds two bytes though the data shows one "\n". A lone "\r" also
    // becomes "\n" in the data but does not start a new line in the position.
    auto [line, col] = d.InputPos();
    out += Render(t) + "@" + std::to_string(d.InputOffset()) + "/" + std::to_string(line) + ":" + std::to_string(col);
  }
  return out;
}

// One input with its decoder settings and the exact output of Stream in both modes. Positions are
// part of the strings, so an edit to an input shifts the numbers of each token behind it.
struct StreamCase {
  const char* in;
  // The two flags are independent: html adds the auto-close and entity tables but leaves strict
  // alone, so an HTML case has to set strict to false itself.
  bool strict, html;
  // Namespace given to elements that have neither a prefix nor an xmlns in scope. With "d", "<a><b
  // xmlns="u"/><c/></a>" yields d|a, u|b and then d|c, since the inner declaration ends with b.
  // The raw stream is unaffected.
  const char* default_space;
  // Here prefixes are replaced by their bound namespace, an unbound prefix stays as it is, and
  // start and end tags must match. End tags can be supplied: in non-strict mode "<a><b></a>" gives
  // </b> and </a>, both at offset 10, because the real end tag was already read when </b> was made
  // up.
  const char* token;  // Token's stream
  // Here the space is the literal prefix and nesting is not checked: a lone "</a>" is a token
  // followed by EOF, and an unclosed "<a>" ends in EOF where the other stream has an error.
  // Malformed syntax and bad entities fail in both.
  const char* raw;    // RawToken's stream
};

// Generated with `go run testdata/tokens.go`.
const StreamCase kStreams[] = {
    {"<a b=\"1\" c='2'>x</a>", true, false, "",
     "<a b=\"1\" c=\"2\">@15/1:16 C\"x\"@16/1:17 </a>@20/1:21 EOF",
     "<a b=\"1\" c=\"2\">@15/1:16 C\"x\"@16/1:17 </a>@20/1:21 EOF"},
    {"<a/><b />", true, false, "",
     "<a>@4/1:5 </a>@4/1:5 <b>@9/1:10 </b>@9/1:10 EOF",
     "<a>@4/1:5 </a>@4/1:5 <b>@9/1:10 </b>@9/1:10 EOF"},
    {"<x:a xmlns:x=\"urn:x\" x:b=\"1\" c=\"2\"><b xmlns=\"urn:d\" d=\"3\"><c/></b><x:e/></x:a>", true, false, "",
     "<urn:x|a xmlns|x=\"urn:x\" urn:x|b=\"1\" c=\"2\">@35/1:36 <urn:d|b xmlns=\"urn:d\" d=\"3\">@58/1:59 <urn:d|c>@62/1:63 </urn:d|c>@62/1:63 </urn:d|b>@66/1:67 <urn:x|e>@72/1:73 </urn:x|e>@72/1:73 </urn:x|a>@78/1:79 EOF",
     "<x|a xmlns|x=\"urn:x\" x|b=\"1\" c=\"2\">@35/1:36 <b xmlns=\"urn:d\" d=\"3\">@58/1:59 <c>@62/1:63 </c>@62/1:63 </b>@66/1:67 <x|e>@72/1:73 </x|e>@72/1:73 </x|a>@78/1:79 EOF"},
    {"<a xml:lang=\"en\" xmlns:xml=\"ignored\"/>", true, false, "",
     "<a http://www.w3.org/XML/1998/namespace|lang=\"en\" xmlns|xml=\"ignored\">@38/1:39 </a>@38/1:39 EOF",
     "<a xml|lang=\"en\" xmlns|xml=\"ignored\">@38/1:39 </a>@38/1:39 EOF"},
    {"<p:a q:b=\"1\"></p:a>", true, false, "",
     "<p|a q|b=\"1\">@13/1:14 </p|a>@19/1:20 EOF",
     "<p|a q|b=\"1\">@13/1:14 </p|a>@19/1:20 EOF"},
    {"<a><b xmlns=\"u\"/><c/></a>", true, false, "d",
     "<d|a>@3/1:4 <u|b xmlns=\"u\">@17/1:18 </u|b>@17/1:18 <d|c>@21/1:22 </d|c>@21/1:22 </d|a>@25/1:26 EOF",
     "<a>@3/1:4 <b xmlns=\"u\">@17/1:18 </b>@17/1:18 <c>@21/1:22 </c>@21/1:22 </a>@25/1:26 EOF"},
    {"<a:b:c/><:d/><e:/>", true, false, "",
     "<a:b:c>@8/1:9 </a:b:c>@8/1:9 <:d>@13/1:14 </:d>@13/1:14 <e:>@18/1:19 </e:>@18/1:19 EOF",
     "<a:b:c>@8/1:9 </a:b:c>@8/1:9 <:d>@13/1:14 </:d>@13/1:14 <e:>@18/1:19 </e:>@18/1:19 EOF"},
    {"<x:a xmlns:x=\"u1\" xmlns:y=\"u2\"></y:a>", true, false, "",
     "<u1|a xmlns|x=\"u1\" xmlns|y=\"u2\">@31/1:32 E:XML syntax error on line 1: element <a> in space u1 closed by </a> in space u2",
     "<x|a xmlns|x=\"u1\" xmlns|y=\"u2\">@31/1:32 </y|a>@37/1:38 EOF"},
    {"<a>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;</a>", true, false, "",
     "<a>@3/1:4 C\"<>&'\\\"AB😀\"@48/1:49 </a>@52/1:53 EOF",
     "<a>@3/1:4 C\"<>&'\\\"AB😀\"@48/1:49 </a>@52/1:53 EOF"},
    {"<a b=\"&lt;>&#9;\"/>", true, false, "",
     "<a b=\"<>\\t\">@18/1:19 </a>@18/1:19 EOF",
     "<a b=\"<>\\t\">@18/1:19 </a>@18/1:19 EOF"},
    {"<a>&foo;</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &foo;",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &foo;"},
    {"<a>&foo;&amp</a>", false, false, "",
     "<a>@3/1:4 C\"&foo;&amp\"@12/1:13 </a>@16/1:17 EOF",
     "<a>@3/1:4 C\"&foo;&amp\"@12/1:13 </a>@16/1:17 EOF"},
    {"<p>&nbsp;&copy;&lt;</p>", false, true, "",
     "<p>@3/1:4 C\"\\u00a0©<\"@19/1:20 </p>@23/1:24 EOF",
     "<p>@3/1:4 C\"\\u00a0©<\"@19/1:20 </p>@23/1:24 EOF"},
    {"<a>&amp</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &amp (no semicolon)",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &amp (no semicolon)"},
    {"<a>& b</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity & (no semicolon)",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity & (no semicolon)"},
    {"<a>&#0;</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: illegal character code U+0000",
     "<a>@3/1:4 E:XML syntax error on line 1: illegal character code U+0000"},
    {"<a>&#xD800;</a>", true, false, "",
     "<a>@3/1:4 C\"�\"@11/1:12 </a>@15/1:16 EOF",
     "<a>@3/1:4 C\"�\"@11/1:12 </a>@15/1:16 EOF"},
    {"<a>&#1114112;</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &#1114112;",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &#1114112;"},
    {"<a>&#x;</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &#x;",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid character entity &#x;"},
    {"<a><![CDATA[<x>&amp;]]]></a>", true, false, "",
     "<a>@3/1:4 C\"<x>&amp;]\"@24/1:25 </a>@28/1:29 EOF",
     "<a>@3/1:4 C\"<x>&amp;]\"@24/1:25 </a>@28/1:29 EOF"},
    {"<a>]]></a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: unescaped ]]> not in CDATA section",
     "<a>@3/1:4 E:XML syntax error on line 1: unescaped ]]> not in CDATA section"},
    {"<a><![CDATA[x", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: unexpected EOF in CDATA section",
     "<a>@3/1:4 E:XML syntax error on line 1: unexpected EOF in CDATA section"},
    {"<![CDX[x]]>", true, false, "",
     "E:XML syntax error on line 1: invalid <![ sequence",
     "E:XML syntax error on line 1: invalid <![ sequence"},
    {"<!-- c --><!---->", true, false, "",
     "!\" c \"@10/1:11 !\"\"@17/1:18 EOF",
     "!\" c \"@10/1:11 !\"\"@17/1:18 EOF"},
    {"<!-- a -- b -->", true, false, "",
     "E:XML syntax error on line 1: invalid sequence \"--\" not allowed in comments",
     "E:XML syntax error on line 1: invalid sequence \"--\" not allowed in comments"},
    {"<!-x-->", true, false, "",
     "E:XML syntax error on line 1: invalid sequence <!- not part of <!--",
     "E:XML syntax error on line 1: invalid sequence <!- not part of <!--"},
    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><?pi  some data ?><?empty?><a/>", true, false, "",
     "?xml \"version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"\"@38/1:39 ?pi \"some data \"@56/1:57 ?empty \"\"@65/1:66 <a>@69/1:70 </a>@69/1:70 EOF",
     "?xml \"version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"\"@38/1:39 ?pi \"some data \"@56/1:57 ?empty \"\"@65/1:66 <a>@69/1:70 </a>@69/1:70 EOF"},
    {"<?xml version=\"1.1\"?><a/>", true, false, "",
     "E:xml: unsupported version \"1.1\"; only version 1.0 is supported",
     "E:xml: unsupported version \"1.1\"; only version 1.0 is supported"},
    {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", true, false, "",
     "E:xml: encoding \"ISO-8859-1\" declared but Decoder.CharsetReader is nil",
     "E:xml: encoding \"ISO-8859-1\" declared but Decoder.CharsetReader is nil"},
    {"<? x?>", true, false, "",
     "E:XML syntax error on line 1: expected target name after <?",
     "E:XML syntax error on line 1: expected target name after <?"},
    {"<!DOCTYPE a [<!ENTITY e \"x>\"><!-- c -->]><a/>", true, false, "",
     "D\"DOCTYPE a [<!ENTITY e \\\"x>\\\"> ]\"@41/1:42 <a>@45/1:46 </a>@45/1:46 EOF",
     "D\"DOCTYPE a [<!ENTITY e \\\"x>\\\"> ]\"@41/1:42 <a>@45/1:46 </a>@45/1:46 EOF"},
    {"<!DOCTYPE a [<!x <y>]>", true, false, "",
     "E:XML syntax error on line 1: unexpected EOF",
     "E:XML syntax error on line 1: unexpected EOF"},
    {"<a b=\"1\r\n2\">x\r\ny\rz\n</a>", true, false, "",
     "<a b=\"1\\n2\">@12/2:4 C\"x\\ny\\nz\\n\"@19/4:1 </a>@23/4:5 EOF",
     "<a b=\"1\\n2\">@12/2:4 C\"x\\ny\\nz\\n\"@19/4:1 </a>@23/4:5 EOF"},
    {"<a>\n\n<b></c></a>", true, false, "",
     "<a>@3/1:4 C\"\\n\\n\"@5/3:1 <b>@8/3:4 E:XML syntax error on line 3: element <b> closed by </c>",
     "<a>@3/1:4 C\"\\n\\n\"@5/3:1 <b>@8/3:4 </c>@12/3:8 </a>@16/3:12 EOF"},
    {"<a><b></a>", false, false, "",
     "<a>@3/1:4 <b>@6/1:7 </b>@10/1:11 </a>@10/1:11 EOF",
     "<a>@3/1:4 <b>@6/1:7 </a>@10/1:11 EOF"},
    {"<x:a xmlns:x='u1'><x:b xmlns:x='u2'></x:a><x:c/>", false, false, "",
     "<u1|a xmlns|x=\"u1\">@18/1:19 <u2|b xmlns|x=\"u2\">@36/1:37 </u2|b>@42/1:43 E:XML syntax error on line 1: unexpected end element </a>",
     "<x|a xmlns|x=\"u1\">@18/1:19 <x|b xmlns|x=\"u2\">@36/1:37 </x|a>@42/1:43 <x|c>@48/1:49 </x|c>@48/1:49 EOF"},
    {"<a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: unexpected EOF",
     "<a>@3/1:4 EOF"},
    {"<a", true, false, "",
     "E:XML syntax error on line 1: unexpected EOF",
     "E:XML syntax error on line 1: unexpected EOF"},
    {"</a>", true, false, "",
     "E:XML syntax error on line 1: unexpected end element </a>",
     "</a>@4/1:5 EOF"},
    {"< a>", true, false, "",
     "E:XML syntax error on line 1: expected element name after <",
     "E:XML syntax error on line 1: expected element name after <"},
    {"<a></a ><b></b x>", true, false, "",
     "<a>@3/1:4 </a>@8/1:9 <b>@11/1:12 E:XML syntax error on line 1: invalid characters between </b and >",
     "<a>@3/1:4 </a>@8/1:9 <b>@11/1:12 E:XML syntax error on line 1: invalid characters between </b and >"},
    {"<a b>", true, false, "",
     "E:XML syntax error on line 1: attribute name without = in element",
     "E:XML syntax error on line 1: attribute name without = in element"},
    {"<a b c=d e=f-g:h>x</a>", false, false, "",
     "<a b=\"b\" c=\"d\" e=\"f-g:h\">@17/1:18 C\"x\"@18/1:19 </a>@22/1:23 EOF",
     "<a b=\"b\" c=\"d\" e=\"f-g:h\">@17/1:18 C\"x\"@18/1:19 </a>@22/1:23 EOF"},
    {"<a b=c>", true, false, "",
     "E:XML syntax error on line 1: unquoted or missing attribute value in element",
     "E:XML syntax error on line 1: unquoted or missing attribute value in element"},
    {"<a b=\"x<y\"/>", true, false, "",
     "E:XML syntax error on line 1: unescaped < inside quoted string",
     "E:XML syntax error on line 1: unescaped < inside quoted string"},
    {"<a / >", true, false, "",
     "E:XML syntax error on line 1: expected /> in element",
     "E:XML syntax error on line 1: expected /> in element"},
    {"<p>a<br>b<BR/><img src=x>c</p>", false, true, "",
     "<p>@3/1:4 C\"a\"@4/1:5 <br>@8/1:9 </br>@9/1:10 C\"b\"@9/1:10 <BR>@14/1:15 </BR>@14/1:15 <img src=\"x\">@25/1:26 </img>@26/1:27 C\"c\"@26/1:27 </p>@30/1:31 EOF",
     "<p>@3/1:4 C\"a\"@4/1:5 <br>@8/1:9 C\"b\"@9/1:10 <BR>@14/1:15 </BR>@14/1:15 <img src=\"x\">@25/1:26 C\"c\"@26/1:27 </p>@30/1:31 EOF"},
    {"<a>\xff</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid UTF-8",
     "<a>@3/1:4 E:XML syntax error on line 1: invalid UTF-8"},
    {"<a>\x01</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: illegal character code U+0001",
     "<a>@3/1:4 E:XML syntax error on line 1: illegal character code U+0001"},
    {"<a>\ufffe</a>", true, false, "",
     "<a>@3/1:4 E:XML syntax error on line 1: illegal character code U+FFFE",
     "<a>@3/1:4 E:XML syntax error on line 1: illegal character code U+FFFE"},
    {"<1a/>", true, false, "",
     "E:XML syntax error on line 1: invalid XML name: 1a",
     "E:XML syntax error on line 1: invalid XML name: 1a"},
    {"<élément/>", true, false, "",
     "<élément>@12/1:13 </élément>@12/1:13 EOF",
     "<élément>@12/1:13 </élément>@12/1:13 EOF"},
    {"<a\xff/>", true, false, "",
     "E:XML syntax error on line 1: invalid XML name: a\xff",
     "E:XML syntax error on line 1: invalid XML name: a\xff"},
    {"x<a/>y", true, false, "",
     "C\"x\"@1/1:2 <a>@5/1:6 </a>@5/1:6 C\"y\"@6/1:7 EOF",
     "C\"x\"@1/1:2 <a>@5/1:6 </a>@5/1:6 C\"y\"@6/1:7 EOF"},
    {"", true, false, "",
     "EOF",
     "EOF"},
    {"<a>\n<b\n/>\n</a>\n", true, false, "",
     "<a>@3/1:4 C\"\\n\"@4/2:1 <b>@9/3:3 </b>@9/3:3 C\"\\n\"@10/4:1 </a>@14/4:5 C\"\\n\"@15/5:1 EOF",
     "<a>@3/1:4 C\"\\n\"@4/2:1 <b>@9/3:3 </b>@9/3:3 C\"\\n\"@10/4:1 </a>@14/4:5 C\"\\n\"@15/5:1 EOF"},
};

TEST(XmlDecoder, TokenStreamsAsGo) {
  for (const StreamCase& c : kStreams) {
    for (bool raw : {false, true}) {
      // Reading uses up the source, so each mode gets a new decoder over the same input. The
      // settings below are made before the first read.
      Decoder d(std::make_unique<StringSource>(c.in));
      d.strict = c.strict;
      d.default_space = c.default_space;
      // The tables let "<br>" stand without an end tag and let names such as &nbsp; and &copy;
      // resolve.
      if (c.html) {
        d.auto_close = HTMLAutoClose();
        d.entity = HTMLEntity();
      }
      // The message names the mode and the input, since one loop runs the whole table and the line
      // number alone would not tell which case failed.
      EXPECT_EQ(Stream(d, raw), raw ? c.raw : c.token) << (raw ? "RawToken " : "Token ") << c.in;
    }
  }
}

// After an error every call gives the same error; after the end, EOF again.
TEST(XmlDecoder, ErrorsAndEndAreSticky) {
  Decoder d(std::make_unique<StringSource>("<a>&x;</a>"));
  Token t;
  // The start tag is read without trouble; the bad entity only shows up when the text behind it is
  // read.
  EXPECT_FALSE(d.ReadToken(t));
  // The declarators are evaluated left to right, so e1 is the first failing read and e2 the
  // repeat.
  Error e1 = d.ReadToken(t), e2 = d.ReadToken(t);
  EXPECT_EQ(e1.text(), "XML syntax error on line 1: invalid character entity &x;");
  EXPECT_EQ(e2.text(), e1.text());
  // The token last held the start of <a>; a failed read clears it, so a caller does not see the
  // old token again.
  EXPECT_EQ(t.kind, TokenKind::None);

  Decoder e(std::make_unique<StringSource>("<a/>"));
  // "<a/>" counts as two tokens, a start and an end, so two reads succeed before the end is
  // reached.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(e.ReadToken(t));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(e.ReadToken(t).kind, ErrorKind::Eof);
}

// Bytes that arrive through a source that fails, converted by a charset reader, or saved.
class FailingSource final : public ByteSource {
 public:
  explicit FailingSource(std::string s) : s_(std::move(s)) {}
  bool ReadByte(uint8_t& b, Error& err) override {
    // Every byte is handed out before the failure, and the position then stays put, so later calls
    // fail in the same way.
    if (pos_ == s_.size()) {
      // The kind is Read, not Eof, so the decoder has to report a failure and not a normal end of
      // input.
      err = Error{ErrorKind::Read, "disk on fire", 0};
      return false;
    }
    b = static_cast<uint8_t>(s_[pos_++]);
    return true;
  }

 private:
  std::string s_;
  size_t pos_ = 0;
};

// Turns one byte into one byte, so offsets stay comparable with the input. It only refers to the
// source it wraps, which must outlive it.
class UpperSource final : public ByteSource {
 public:
  explicit UpperSource(ByteSource& in) : in_(in) {}
  bool ReadByte(uint8_t& b, Error& err) override {
    // A failure or end of the inner source passes through with the error it set.
    if (!in_.ReadByte(b, err)) return false;
    // Only ASCII letters change, for example 'a' (97) to 'A' (65); bytes of multibyte characters
    // are left alone.
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 32);
    return true;
  }

 private:
  ByteSource& in_;
};

TEST(XmlDecoder, SourcesAndCharsetReaders) {
  // The source is not handed over to the decoder as a unique_ptr is, so it is declared first and
  // thus destroyed last.
  FailingSource fail("<a>text");
  Decoder d(fail);
  // Text that arrived before the failure is still delivered as a token. The source's error follows
  // with its own text, without the syntax error prefix.
  EXPECT_EQ(Stream(d, false), "<a>@3/1:4 C\"text\"@7/1:8 E:disk on fire");

  std::string seen;
  // Returns the converting source, or null with err set. It writes to seen by reference, so seen
  // has to outlive the decoders that use the function.
  auto upper = [&seen](const std::string& cs, ByteSource& in, Error& err) -> std::unique_ptr<ByteSource> {
    seen = cs;
    if (cs == "bad") {
      err = Error{ErrorKind::Plain, "no such charset", 0};
      return nullptr;
    }
    // The new source reads from the decoder's own input, continuing where the declaration stopped.
    return std::make_unique<UpperSource>(in);
  };
  Decoder c(std::make_unique<StringSource>("<?xml version=\"1.0\" encoding=\"x-up\"?><a>b</a>"));
  c.charset_reader = upper;
  // Conversion begins behind the declaration: that token keeps its lower case, while "<a>b</a>"
  // arrives as A and B. Offsets run on from 37 to 40.
  EXPECT_EQ(Stream(c, false), "?xml \"version=\\\"1.0\\\" encoding=\\\"x-up\\\"\"@37/1:38 <A>@40/1:41 "
                              "C\"B\"@41/1:42 </A>@45/1:46 EOF");
  EXPECT_EQ(seen, "x-up");
  Decoder b(std::make_unique<StringSource>("<?xml encoding='bad'?><a/>"));
  b.charset_reader = upper;
  // Raw mode consults the charset reader too. Its error is wrapped with the charset name and comes
  // in place of the declaration's token.
  EXPECT_EQ(Stream(b, true), "E:xml: opening charset \"bad\": no such charset");
}

TEST(XmlDecoder, SkipPushEofAndSaved) {
  Decoder d(std::make_unique<StringSource>("<r><a><b/>t</a><c/></r>"));
  Token t;
  ASSERT_FALSE(d.ReadToken(t));  // <r>
  ASSERT_FALSE(d.ReadToken(t));  // <a>
  // Saving starts once <a> has been read, so that tag is not part of the saved text.
  d.StartSaving();
  // Skip reads to the end of the innermost open element, here <a>, and passes over the nested <b/>
  // on the way.
  EXPECT_FALSE(d.Skip());
  // The saved text is cut at SavedOffset and includes the end tag that finished Skip.
  EXPECT_EQ(d.Saved().substr(0, d.SavedOffset()), "<b/>t</a>");
  // Getting <c> next shows that Skip consumed </a> and nothing beyond it.
  ASSERT_FALSE(d.ReadToken(t));
  EXPECT_EQ(Render(t), "<c>");
  // Inside <c>: the end of the stream until <c> is closed and the marker removed.
  d.PushEof();
  ASSERT_FALSE(d.ReadToken(t));
  EXPECT_EQ(Render(t), "</c>");
  // This end comes from the marker, although </r> is still waiting in the input.
  EXPECT_EQ(d.ReadToken(t).kind, ErrorKind::Eof);
  // Removing the marker lets reading go on, so this end does not stick the way the real one does.
  EXPECT_TRUE(d.PopEof());
  ASSERT_FALSE(d.ReadToken(t));
  EXPECT_EQ(Render(t), "</r>");
  EXPECT_EQ(d.ReadToken(t).kind, ErrorKind::Eof);
}

// Tokens from a token stream pass through Token's checks; a token that comes with an error is
// kept and the error dropped, as Go does.
class ListTokens final : public TokenReader {
 public:
  Error Next(Token& t) override {
    // The list holds two tokens; from the third call on it reports the end.
    if (i_ == 2) return Error{ErrorKind::Eof, "", 0};
    t = Token{};
    t.kind = i_ == 0 ? TokenKind::StartElement : TokenKind::EndElement;
    // The end tag deliberately has another local name than the start tag, so the pair must fail
    // the matching check.
    t.name = Name{"p", i_ == 0 ? "a" : "b"};
    ++i_;
    // The counter has already moved on, so 1 means the first token: that one is returned together
    // with an error, the second without.
    return i_ == 1 ? Error{ErrorKind::Plain, "dropped", 0} : Error{};
  }

 private:
  int i_ = 0;
};

TEST(XmlDecoder, TokenReaderUnderneath) {
  ListTokens tokens;
  Decoder d(tokens);
  // Positions stay at 0/1:1 because no bytes are read. The unbound prefix p remains as the space,
  // and the mismatched end tag gives an error instead of a token.
  EXPECT_EQ(Stream(d, false), "<p|a>@0/1:1 E:XML syntax error on line 1: element <a> closed by </b>");
}

}  // namespace
}  // namespace zerl::gostd::xml
