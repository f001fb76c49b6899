// Unmarshal against Go 1.19: each case decodes into a fresh variable and shows it re-encoded.
#include <gtest/gtest.h>

#include <functional>

#include "stdlib/encoding/json/test_fixture.h"

namespace zerl::gostd::json::testing {
namespace {

// Decodes literal JSON text with Unmarshal and checks the error text, optionally the error offset,
// and the target as marshal re-encodes it, so a partly filled target is compared even when
// decoding fails. run() builds a new value of the case's type, lets init preload it, decodes
// through its pointer and then compares. The types come from the fixture returned by fixture().
// The last test calls Unmarshal directly, because run() passes a pointer to a value it has made
// and so can't supply nil or non-pointer targets.
struct Case {
  std::string in;
  types::Type* t;
  std::string want;      // Marshal of the variable afterwards
  std::string err = "";  // the error's text
  // Zero is a real offset, used by the base64 cases, so -1 is the value that skips the check.
  int64_t offset = -1;   // its offset, when checked
  std::function<void(Fixture::Value&)> init = nullptr;
};

// EXPECT checks let the remaining cases run after a mismatch, and the input printed with each one
// tells which row failed.
void run(const std::vector<Case>& cases, const DecodeOptions& o = {}) {
  for (const Case& c : cases) {
    Fixture::Value v = fixture().make(c.t);
    if (c.init) c.init(v);
    // A case that leaves err at its default requires an empty error text, so success is checked
    // too.
    Error e = Unmarshal(c.in, v.pointer(), o);
    EXPECT_EQ(e.text, c.err) << c.in;
    if (c.offset >= 0) {
      EXPECT_EQ(e.offset, c.offset) << c.in;
    }
    // This comparison also runs after an expected error and pins what a failed decode leaves
    // behind.
    EXPECT_EQ(marshal(v.eface()), c.want) << c.in;
  }
}

// A type mismatch doesn't stop the decode: {"a":"x","b":"z"} leaves a at 0, still stores z in b,
// and then returns the error. Its offset 8 counts the bytes up to the end of "x".
TEST(Unmarshal, Structs) {
  Fixture& x = fixture();
  // This is how a T with nothing stored in it re-encodes; b and G don't appear in it. The failing
  // cases that use it thus prove that the field was left alone.
  const char* zero_t = R"({"a":0,"C":"0","D":null,"E":null,"F":null})";
  // Keys match fields without regard to case, so "A" fills a and "B" fills b, while unknown keys
  // are skipped along with their nested values.
  run({
      {R"({"a":1,"B":"x","C":"1.5","D":"aGk=","E":5,"F":{"k":[1,"2",true,null]},"G":{"x":1},"h":9,"Skip":3})", x.T,
       R"({"a":1,"b":"x","C":"1.5","D":"aGk=","E":5,"F":{"k":[1,"2",true,null]},"G":{"x":1}})"},
      {R"({"A":2,"b":"y","unknown":[1,{"x":2}]})", x.T, R"({"a":2,"b":"y","C":"0","D":null,"E":null,"F":null})"},
      {R"({"a":"x","b":"z"})", x.T, R"({"a":0,"b":"z","C":"0","D":null,"E":null,"F":null})",
       "json: cannot unmarshal string into Go struct field T.a of type int", 8},
      {R"({"X":"bad","y":2,"P":4})", x.Outer, R"({"y":2,"X":"bad","P":4})"},
      {R"({"Inner":{"X":"s"}})", x.tb.strct({{"Inner", x.Inner}}), R"({"Inner":{"X":0,"y":0}})",
       "json: cannot unmarshal string into Go struct field Inner.Inner.X of type int", 17},
      {R"({"C":1.5})", x.T, zero_t, "json: invalid use of ,string struct tag, trying to unmarshal unquoted value into float64"},
      {R"({"C":"x"})", x.T, zero_t, "json: invalid use of ,string struct tag, trying to unmarshal \"x\" into float64"},
      {R"({"i":"7","p":"8","s":"\"q\"","B":"true"})", x.Tagged, R"({"i":"7","p":"8","s":"\"q\"","B":"true","Bad":0,"ü":0})"},
      {R"({"D":"!!"})", x.T, zero_t, "illegal base64 data at input byte 0", 0},
      {R"({"D":"aGk"})", x.T, zero_t, "illegal base64 data at input byte 0", 0},
      {R"({"b":"via iface"})", x.tb.any(), R"({"a":5,"b":"via iface","C":"0","D":null,"E":null,"F":null})", "", -1,
       [&](Fixture::Value& v) {
         // The interface starts out holding a pointer to a T whose A is 5. Decoding must go into
         // that T and not replace it with a map, which is why the result has both a:5 and the new
         // b.
         auto t = x.make(x.T);
         t.set("A", int64_t(5));
         *reinterpret_cast<GoEface*>(v.p) = t.pointer();
       }},
      {R"({"R": {"a" : [1, 2]}, "N": 12.5e3})", x.tb.strct({{"R", x.Raw}, {"N", x.Number}}), R"({"R":{"a":[1,2]},"N":12.5e3})"},
      {R"({"N": "abc"})", x.tb.strct({{"N", x.Number}}), R"({"N":0})",
       R"(json: invalid number literal, trying to unmarshal "\"abc\"" into Number)"},
      {"[1, 2]", x.Bad, "ERR json: error calling MarshalJSON for type main.Bad: boom", "got [1, 2]"},
  });
}

// Nesting is pinned on both sides of the limit: 10000 open brackets decode, and 10001 fail at
// offset 10001 with the target still null.
TEST(Unmarshal, ScalarsSlicesMaps) {
  Fixture& x = fixture();
  types::Type* any = x.tb.any();
  // An array drops surplus input, so [1,2,3] into two elements gives [1,2]. Offsets depend on the
  // target: 1e400 reports 5 for a float64 but 6 for an interface.
  run({
      {"[1,2,3]", x.tb.array(x.Int, 2), "[1,2]"},
      {"[1]", x.tb.array(x.Int, 3), "[1,0,0]", "", -1, [](Fixture::Value& v) {
         // Nonzero starting values make it visible that [1] also clears the elements it doesn't
         // reach, giving [1,0,0].
         int64_t a[3] = {7, 8, 9};
         std::memcpy(v.p, a, sizeof a);
       }},
      {"300", x.tb.b(BK::Int8), "0", "json: cannot unmarshal number 300 into Go value of type int8", 3},
      {"1.5", x.Int, "0", "json: cannot unmarshal number 1.5 into Go value of type int", 3},
      {"-1", x.tb.b(BK::Uint), "0", "json: cannot unmarshal number -1 into Go value of type uint", 2},
      {"1e400", x.F64, "0", "json: cannot unmarshal number 1e400 into Go value of type float64", 5},
      {"1e400", any, "null", "json: cannot unmarshal number 1e400 into Go value of type float64", 6},
      {"3.4e39", x.F32, "0", "json: cannot unmarshal number 3.4e39 into Go value of type float32", 6},
      {R"("\ud83d\ude00\ud800x\u00e9")", x.Str, "\"😀\ufffdxé\""},
      {R"({"k":1,"2":"x"})", x.tb.map(x.Str, any), R"({"2":"x","k":1})"},
      {R"({"1":"a","-2":"b"})", x.tb.map(x.Int, x.Str), R"({"-2":"b","1":"a"})"},
      {R"({"x":"a"})", x.tb.map(x.Int, x.Str), "{}", "json: cannot unmarshal number x into Go value of type int", 2},
      {R"({"a":null})", x.tb.map(x.Str, x.tb.ptr(x.Int)), R"({"a":null})"},
      {"null", x.tb.map(x.Str, x.Int), "null", "", -1, [&](Fixture::Value& v) {
         *reinterpret_cast<GoMap**>(v.p) = x.map<GoString, int64_t>(x.Str, x.Int, {{make_string("k"), 1}});
       }},
      {R"([1,"a"])", x.tb.slice(x.Int), "[1,0]", "json: cannot unmarshal string into Go value of type int", 6},
      {"[]", x.tb.slice(x.Int), "[]"},
      {"true", x.Str, R"("")", "json: cannot unmarshal bool into Go value of type string", 4},
      {"{}", x.tb.slice(x.Int), "null", "json: cannot unmarshal object into Go value of type []int", 1},
      {"[]", x.tb.map(x.Str, x.Int), "null", "json: cannot unmarshal array into Go value of type map[string]int", 1},
      {R"({"a":[1.5,2,{"b":false}]})", any, R"({"a":[1.5,2,{"b":false}]})"},
      {R"({"k5":1})", x.tb.map(x.K, x.Int), R"({"k5":1})"},
      {R"({"z":1})", x.tb.map(x.K, x.Int), "{}", "bad K z"},
      {R"("k7")", x.K, R"("k7")"},
      {"7", x.K, R"("k0")", "json: cannot unmarshal number into Go value of type *main.K", 1},
      {R"({"K":7})", x.tb.strct({{"K", x.K}}), R"({"K":"k0"})", "json: cannot unmarshal number into Go struct field .K of type main.K", 6},
      {"null", x.tb.ptr(x.Int), "null", "", -1, [&](Fixture::Value& v) { *reinterpret_cast<int64_t**>(v.p) = x.int_ptr(3); }},
      {"4", x.tb.ptr(x.tb.ptr(x.Int)), "4"},
      {std::string(10001, '[') + std::string(10001, ']'), any, "null", "invalid character '[' exceeded max depth", 10001},
      {std::string(10000, '[') + std::string(10000, ']'), any, std::string(10000, '[') + std::string(10000, ']')},
  });
  // With use_number the source text survives: the 20-digit integer exceeds a double's precision,
  // and 1.5e3 would otherwise come back as 1500.
  DecodeOptions num;
  num.use_number = true;
  run({{R"([12345678901234567890,1.5e3])", any, "[12345678901234567890,1.5e3]"}}, num);
}

TEST(Unmarshal, InvalidTargets) {
  Fixture& x = fixture();
  EXPECT_EQ(Unmarshal("1", GoEface{nullptr, nullptr}).text, "json: Unmarshal(nil)");
  EXPECT_EQ(Unmarshal("1", x.i(5)).text, "json: Unmarshal(non-pointer int)");
  // This target has a type but a null data word, so unlike the untyped nil above, the message can
  // name *int.
  Error e = Unmarshal("1", GoEface{type_of(x.tb.ptr(x.Int)), nullptr});
  EXPECT_EQ(e.kind, ErrorKind::InvalidUnmarshal);
  EXPECT_EQ(e.text, "json: Unmarshal(nil *int)");
  // A syntax error comes first, as Go validates before looking at the target.
  EXPECT_EQ(Unmarshal("x", GoEface{nullptr, nullptr}).kind, ErrorKind::Syntax);
  DecodeOptions strict;
  strict.disallow_unknown_fields = true;
  Fixture::Value t = x.make(x.T);
  // Both zz and yy are unknown, and the error names the first one.
  EXPECT_EQ(Unmarshal(R"({"a":1,"zz":2,"yy":3})", t.pointer(), strict).text, "json: unknown field \"zz\"");
  // The field a came before the unknown key and keeps its decoded value despite the error.
  EXPECT_EQ(marshal(t.eface()), R"({"a":1,"C":"0","D":null,"E":null,"F":null})");
}

}  // namespace
}  // namespace zerl::gostd::json::testing
