// Scanner-level functions and the stream cores, against Go 1.19's encoding/json.
#include <gtest/gtest.h>

#include "stdlib/encoding/json/internal.h"
#include "stdlib/encoding/json/stream.h"
#include "stdlib/encoding/json/test_fixture.h"

namespace zerl::gostd::json::testing {

// Checks the scanner-level functions, the stream decoder and the stream encoder against expected
// texts, error messages and offsets. The fixture is built on the first call, shared by the tests
// and never freed; it supplies the types and boxed values they need. Decoded values are compared
// by encoding them again through marshal, and text_reader cuts the input into small reads so that
// the decoder has to join values across buffer refills.
Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

// Builds an error value as a pointer to an ErrorString whose contents are msg, then converts it to
// the error interface and stores it through res.
void Fixture::set_error(void* res, std::string_view msg) {
  Fixture& x = fixture();
  // The string header goes into collected memory because the error in res outlives this call.
  auto* p = static_cast<GoString*>(gc_alloc_ptrs(sizeof(GoString)));
  *p = make_string(msg);
  GoEface e{type_of(x.tb.ptr(x.ErrorString)), p};
  *static_cast<GoIface*>(res) = eface_to_iface(type_of(x.tb.error()), e);
}

// A failure comes back as "ERR " plus the message, which cannot be mistaken for output since no
// JSON text starts that way.
std::string marshal(GoEface v, const EncodeOptions& o) {
  std::string out;
  Error e = Marshal(out, v, o);
  return e ? "ERR " + e.text : out;
}

namespace {

TEST(Json, ValidCompactIndentEscape) {
  EXPECT_TRUE(Valid(R"({"a":[1,2,{"b":null}]})"));
  EXPECT_FALSE(Valid(R"({"a":})"));
  EXPECT_FALSE(Valid(""));
  // The text already in out shows that Compact appends, and further down that a failed call puts
  // out back as it was.
  std::string out = "keep:";
  // An Error converts to true when it holds a failure, so EXPECT_FALSE here means success.
  EXPECT_FALSE(Compact(out, " { \"a\" : [ 1 , 2 ] , \"<\" : \"\u2028\" } "));
  EXPECT_EQ(out, "keep:{\"a\":[1,2],\"<\":\"\u2028\"}");
  out = "keep:";
  Error e = Compact(out, "[1,");
  EXPECT_EQ(e.text, "unexpected end of JSON input");
  EXPECT_EQ(out, "keep:");
  out.clear();
  // The prefix follows each line break but does not precede the first line, and empty containers
  // stay closed on one line.
  EXPECT_FALSE(Indent(out, R"({"a":[1,2,{}],"b":[]})", "#", ". "));
  EXPECT_EQ(out, "{\n#. \"a\": [\n#. . 1,\n#. . 2,\n#. . {}\n#. ],\n#. \"b\": []\n#}");
  out.clear();
  HTMLEscape(out, "\"<a>&\u2028\"");
  EXPECT_EQ(out, R"("\u003ca\u003e\u0026\u2028")");
}

TEST(Json, SyntaxErrors) {
  struct Case {
    std::string in, msg;
    // Bytes consumed up to and including the offending one, or the length of the text when it ends
    // too early.
    int64_t offset;
  };
  // Several cases cut off inside a token complain about ' ', a byte not in the input: the scanner
  // feeds itself one space at the end to finish a pending number.
  std::vector<Case> cases = {
      {"[1,2", "unexpected end of JSON input", 4},
      {"x", "invalid character 'x' looking for beginning of value", 1},
      {R"({"a":1} x)", "invalid character 'x' after top-level value", 9},
      {R"({"a" 1})", "invalid character '1' after object key", 6},
      {"", "unexpected end of JSON input", 0},
      {R"({"a":1,})", "invalid character '}' looking for beginning of object key string", 8},
      {R"("\x")", "invalid character 'x' in string escape code", 3},
      {"-", "invalid character ' ' in numeric literal", 1},
      {"1.e5", "invalid character 'e' after decimal point in numeric literal", 3},
      {"tru", "invalid character ' ' in literal true (expecting 'e')", 3},
      {"\"a\x01\"", "invalid character '\\x01' in string literal", 3},
      {"[1 2]", "invalid character '2' after array element", 4},
      {R"({"a":1 "b"})", "invalid character '\"' after object key:value pair", 8},
      {R"("\u12x4")", "invalid character 'x' in \\u hexadecimal character escape", 6},
      {"1e+", "invalid character ' ' in exponent of numeric literal", 3},
      {"\xff", "invalid character 'ÿ' looking for beginning of value", 1},
      {"'", "invalid character '\\'' looking for beginning of value", 1},
      {std::string(10001, '[') + std::string(10001, ']'), "invalid character '[' exceeded max depth", 10001},
  };
  for (auto& c : cases) {
    Error e = detail::check_valid(c.in);
    EXPECT_EQ(e.kind, ErrorKind::Syntax) << c.in;
    EXPECT_EQ(e.text, c.msg) << c.in;
    EXPECT_EQ(e.offset, c.offset) << c.in;
  }
  // The nesting limit is inclusive: 10000 open arrays pass, while the 10001 in the table fail at
  // the last '['.
  EXPECT_FALSE(detail::check_valid(std::string(10000, '[') + std::string(10000, ']')));
}

// A reader over a text, handing out at most `chunk` bytes a call.
Reader text_reader(std::string text, size_t chunk) {
  // The position sits behind a shared_ptr so that copies of the returned lambda advance the same
  // one.
  auto pos = std::make_shared<size_t>(0);
  return [text, chunk, pos](uint8_t* p, int64_t cap) {
    ReadResult r;
    size_t n = std::min({chunk, size_t(cap), text.size() - *pos});
    std::memcpy(p, text.data() + *pos, n);
    *pos += n;
    r.n = int64_t(n);
    // The end is signalled along with the last bytes, not by a separate empty read: 5 bytes in
    // chunks of 3 give 3, then 2 with eof set.
    r.eof = *pos == text.size();
    return r;
  };
}

TEST(Json, StreamDecoderValues) {
  // A chunk of 1 splits every token between reads, 7 splits some, and 4096 delivers the whole text
  // at once.
  for (size_t chunk : {size_t(1), size_t(7), size_t(4096)}) {
    Decoder d(text_reader(R"({"n":12345678901234567890, "f":1.5} [1] x)", chunk));
    // 12345678901234567890 is beyond what a float64 holds exactly, so its digits survive only as a
    // number text.
    d.opts.use_number = true;
    GoEface x{nullptr, nullptr};
    GoEface target{type_of(fixture().tb.ptr(fixture().tb.any())), &x};
    ASSERT_FALSE(d.Decode(target));
    EXPECT_EQ(marshal(x), R"({"f":1.5,"n":12345678901234567890})");
    ASSERT_FALSE(d.Decode(target));
    EXPECT_EQ(marshal(x), "[1]");
    // The object takes 35 bytes, the space 1 and "[1]" 3, so the offset is 39: the end of the last
    // decoded value, before the next space.
    EXPECT_EQ(d.InputOffset(), 39);
    EXPECT_EQ(d.Decode(target).text, "invalid character 'x' looking for beginning of value");
    EXPECT_EQ(d.Decode(target).text, "invalid character 'x' looking for beginning of value");  // sticky
  }
  // Input that stops inside a value is an unexpected end, whereas input holding only spaces, as
  // below, is a plain end.
  Decoder cut(text_reader("[1, 2", 3));
  GoEface x{nullptr, nullptr};
  EXPECT_EQ(cut.Decode(GoEface{type_of(fixture().tb.ptr(fixture().tb.any())), &x}).kind, ErrorKind::UnexpectedEof);
  Decoder empty(text_reader("  ", 3));
  EXPECT_EQ(empty.Decode(GoEface{type_of(fixture().tb.ptr(fixture().tb.any())), &x}).kind, ErrorKind::Eof);
  Decoder strict(text_reader(R"({"a":1,"zz":2})", 5));
  strict.opts.disallow_unknown_fields = true;
  Fixture::Value t = fixture().make(fixture().T);
  EXPECT_EQ(strict.Decode(t.pointer()).text, "json: unknown field \"zz\"");
}

TEST(Json, StreamDecoderTokens) {
  Decoder d(text_reader(R"({"a":[1,"x",{"b":null}]} )", 2));
  std::string seen;
  for (;;) {
    Decoder::Token tok;
    Error e = d.NextToken(&tok);
    if (e) {
      seen += e.kind == ErrorKind::Eof ? "EOF" : e.text;
      break;
    }
    // A nonzero delim marks a bracket or brace; otherwise the token is a value, and a JSON null
    // then prints as "null".
    if (tok.delim) seen += tok.delim;
    else seen += marshal(tok.value);
    // Records More() after each token: "+" while the current container has another item, "-" when
    // it is about to close or the input is done.
    seen += d.More() ? "+ " : "- ";
  }
  EXPECT_EQ(seen, R"({+ "a"+ [+ 1+ "x"+ {+ "b"+ null- }- ]- }- EOF)");
  Decoder bad(text_reader("[1}", 8));
  Decoder::Token tok;
  // The opening bracket and the 1 are delivered as good tokens; the wrong closer is noticed only
  // when the third token is asked for.
  ASSERT_FALSE(bad.NextToken(&tok));
  ASSERT_FALSE(bad.NextToken(&tok));
  EXPECT_EQ(bad.NextToken(&tok).text, "invalid character '}' after array element");
}

TEST(Json, StreamEncoder) {
  Fixture& x = fixture();
  Encoder enc;
  std::string out;
  // Turning HTML escaping off spares '<', '&' and '>', but U+2028 is still written as an escape.
  enc.escape_html = false;
  ASSERT_FALSE(enc.Encode(out, x.s("<a&b>\u2028")));
  EXPECT_EQ(out, "\"<a&b>\\u2028\"\n");
  out.clear();
  enc.prefix = ">";
  enc.indent = "\t";
  GoSlice l = x.slice<int64_t>(x.Int, {1, 2});
  ASSERT_FALSE(enc.Encode(out, x.v(x.tb.slice(x.Int), l)));
  EXPECT_EQ(out, "[\n>\t1,\n>\t2\n>]\n");
}

}  // namespace
}  // namespace zerl::gostd::json::testing
