// Marshal against Go 1.19's output for the same values (types in test_fixture.h).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interp/runtime/panic.h"
#include "stdlib/encoding/json/test_fixture.h"

namespace zerl::gostd::json::testing {
namespace {

struct Case {
  GoEface v;
  std::string want;
};

void check(const std::vector<Case>& cases, const EncodeOptions& o = {}) {
  for (size_t i = 0; i < cases.size(); i++) EXPECT_EQ(marshal(cases[i].v, o), cases[i].want) << "case " << i;
}

TEST(Marshal, StructsTagsAndEmbedding) {
  Fixture& x = fixture();
  auto t = x.make(x.T);
  t.set("A", int64_t(1)).set("B", make_string("x")).set("C", 2.5).set("D", bytes_of("hi"));
  t.set("E", x.int_ptr(5)).set("h", int64_t(3)).set("Skip", int64_t(4));
  GoSlice f = make_slice(type_of(x.tb.any()), 3, 3);
  static_cast<GoEface*>(f.ptr)[0] = x.i(1);
  static_cast<GoEface*>(f.ptr)[1] = x.s("s");
  t.set("F", x.v(x.tb.slice(x.tb.any()), f));
  t.set("G", x.map<GoString, int64_t>(x.Str, x.Int, {{make_string("b"), 1}, {make_string("a"), 2}}));
  auto outer = x.make(x.Outer);
  auto inner = x.make(x.Inner);
  inner.set("X", int64_t(1)).set("Y", int64_t(2));
  auto ptr = x.make(x.Ptr);
  ptr.set("P", int64_t(7));
  std::memcpy(outer.p, inner.p, 16);
  outer.set("X", make_string("x")).set("Ptr", static_cast<void*>(ptr.p));
  auto both = x.make(x.Both);
  both.set("Z", int64_t(3));
  auto tagged = x.make(x.Tagged);
  tagged.set("I", int64_t(5)).set("P", x.int_ptr(5)).set("S", make_string("q\"<")).set("B", true);
  check({
      {t.eface(), R"({"a":1,"b":"x","C":"2.5","D":"aGk=","E":5,"F":[1,"s",null],"G":{"a":2,"b":1}})"},
      {x.make(x.T).eface(), R"({"a":0,"C":"0","D":null,"E":null,"F":null})"},
      {outer.eface(), R"({"y":2,"X":"x","P":7})"},
      {x.make(x.Outer).eface(), R"({"y":0,"X":""})"},
      {both.eface(), R"({"Z":3})"},
      {tagged.eface(), R"({"i":"5","p":"5","s":"\"q\\\"\\u003c\"","B":"true","Bad":0,"ü":0})"},
  });
}

TEST(Marshal, NumbersAndStrings) {
  Fixture& x = fixture();
  double inf = std::numeric_limits<double>::infinity();
  check({
      {x.f(1e-7), "1e-7"}, {x.f(1e-6), "0.000001"}, {x.f(1e21), "1e+21"}, {x.f(1e20), "100000000000000000000"},
      {x.f(123456789.0), "123456789"}, {x.f(0.1), "0.1"}, {x.f(-0.0), "-0"}, {x.f(1.5e300), "1.5e+300"},
      {x.f(5e-324), "5e-324"}, {x.f(-1e-10), "-1e-10"}, {x.f(100), "100"},
      {x.v(x.F32, 1e-7f), "1e-7"}, {x.v(x.F32, 3.4e38f), "3.4e+38"}, {x.v(x.F32, 0.1f), "0.1"},
      {x.v(x.tb.b(BK::Int8), int8_t(-5)), "-5"}, {x.v(x.tb.b(BK::Uint64), ~uint64_t(0)), "18446744073709551615"},
      {x.s("<a&b>"), R"("\u003ca\u0026b\u003e")"}, {x.s("\u2028\u2029é"), R"("\u2028\u2029é")"},
      {x.s("\xff\xfeok"), R"("\ufffd\ufffdok")"}, {x.s("\x01\t\n\"\\\x7f"), "\"\\u0001\\t\\n\\\"\\\\\x7f\""},
      {x.f(std::nan("")), "ERR json: unsupported value: NaN"}, {x.f(inf), "ERR json: unsupported value: +Inf"},
      {x.v(x.F32, -float(inf)), "ERR json: unsupported value: -Inf"},
  });
  EncodeOptions unsorted_engine;
  unsorted_engine.exponent_two_digits = true;
  unsorted_engine.escape_html = false;
  check({{x.f(1e-7), "1e-07"}, {x.f(1e21), "1e+21"}, {x.f(-2.5e-300), "-2.5e-300"}, {x.s("<&>"), R"("<&>")"}},
        unsorted_engine);
}

TEST(Marshal, MapsSlicesInterfaces) {
  Fixture& x = fixture();
  auto* chan_int = x.tb.chan(syntax::ChanDir::Both, x.Int);
  GoSlice mixed = make_slice(type_of(x.tb.any()), 5, 5);
  auto* me = static_cast<GoEface*>(mixed.ptr);
  me[0] = x.f(1.5);
  me[1] = x.s("x");
  me[3] = x.v(x.Bool, true);
  me[4] = x.v(x.tb.map(x.Str, x.tb.any()),
              x.map<GoString, GoEface>(x.Str, x.tb.any(), {{make_string("k"), x.v(x.tb.slice(x.Int), x.slice<int64_t>(x.Int, {1}))}}));
  check({
      {x.v(x.tb.map(x.Int, x.Str), x.map<int64_t, GoString>(x.Int, x.Str, {{10, make_string("x")}, {2, make_string("y")}, {-1, make_string("z")}})),
       R"({"-1":"z","10":"x","2":"y"})"},
      {x.v(x.tb.map(x.Str, x.Int), static_cast<GoMap*>(nullptr)), "null"},
      {x.v(x.tb.map(x.Str, x.Int), make_map(type_of(x.tb.map(x.Str, x.Int)))), "{}"},
      {x.v(x.tb.map(x.K, x.Int), x.map<int64_t, int64_t>(x.K, x.Int, {{3, 1}, {1, 2}})), R"({"k1":2,"k3":1})"},
      {x.v(x.tb.slice(x.Int), GoSlice{nullptr, 0, 0}), "null"},
      {x.v(x.tb.slice(x.Int), make_slice(type_of(x.Int), 0, 0)), "[]"},
      {x.v(x.Bytes, bytes_of("hi")), R"("aGk=")"},
      {x.v(x.Bytes, bytes_of("")), R"("")"},
      {x.v(x.Bytes, bytes_of("\x01\x02\x03\x04")), R"("AQIDBA==")"},
      {x.v(x.tb.array(x.tb.b(BK::Uint8), 2), std::array<uint8_t, 2>{1, 2}), "[1,2]"},
      {x.v(x.tb.slice(x.tb.any()), mixed), R"([1.5,"x",null,true,{"k":[1]}])"},
      {x.v(chan_int, static_cast<void*>(nullptr)), "ERR json: unsupported type: chan int"},
      {x.v(x.tb.map(x.F64, x.Int), static_cast<GoMap*>(nullptr)), "ERR json: unsupported type: map[float64]int"},
      {GoEface{nullptr, nullptr}, "null"},
  });
}

TEST(Marshal, MethodsAndCycles) {
  Fixture& x = fixture();
  auto holder = x.make(x.Holder);
  auto pv = x.make(x.PT);
  holder.set("V", int64_t(1)).set("PV", static_cast<void*>(pv.p)).set("M", int64_t(3));
  holder.set("KM", x.map<int64_t, int64_t>(x.K, x.Int, {{2, 1}}));
  auto node = x.make(x.Node);
  node.set("Next", static_cast<void*>(node.p));
  check({
      {holder.eface(), R"({"V":{"V":1},"PV":"pt","M":"m3","KM":{"k2":1}})"},
      {x.make(x.Holder).pointer(), R"({"V":"pt","PV":null,"M":"m0","KM":null})"},
      {x.v(x.M, int64_t(4)), R"("m4")"},
      {x.v(x.tb.slice(x.M), x.slice<int64_t>(x.M, {1, 2})), R"(["m1","m2"])"},
      {node.pointer(), "ERR json: unsupported value: encountered a cycle via *main.Node"},
      {x.make(x.Bad).eface(), "ERR json: error calling MarshalJSON for type main.Bad: boom"},
      {x.make(x.BadJ).eface(), "ERR json: error calling MarshalJSON for type main.BadJ: invalid character 'x' looking for beginning of value"},
  });
  std::string out = "keep";
  Error e = Marshal(out, node.pointer());
  EXPECT_EQ(e.kind, ErrorKind::UnsupportedValue);
  EXPECT_EQ(out, "keep");
  // A panic in a method reaches the caller as a Go panic.
  auto* Boom = x.tb.named("Boom", x.tb.strct({}));
  x.tb.method(Boom, "MarshalJSON", false, x.marshal_sig, [](void*, const void*, void*) {
    panic_plain("boom");
  });
  EXPECT_THROW(marshal(x.make(Boom).eface()), GoPanic);
}

TEST(Marshal, NumberAndRawMessage) {
  Fixture& x = fixture();
  auto n = x.tb.strct({{"N", x.Number}});
  auto r = x.tb.strct({{"R", x.Raw}});
  auto nv = x.make(n);
  auto bad = x.make(n);
  bad.set("N", make_string("x1"));
  auto rv = x.make(r);
  rv.set("R", bytes_of("{\"a\" : 1}"));
  auto cut = x.make(r);
  cut.set("R", bytes_of("{\"a\" : "));
  check({
      {nv.eface(), R"({"N":0})"},
      {bad.eface(), "ERR json: invalid number literal \"x1\""},
      {rv.eface(), R"({"R":{"a":1}})"},
      {x.make(r).eface(), R"({"R":null})"},
      {cut.eface(), "ERR json: error calling MarshalJSON for type json.RawMessage: unexpected end of JSON input"},
  });
}

TEST(Marshal, IndentedForms) {
  Fixture& x = fixture();
  types::Type* any_map = x.tb.map(x.Str, x.tb.any());
  GoEface l12 = x.v(x.tb.slice(x.Int), x.slice<int64_t>(x.Int, {1, 2}));
  GoEface empty_map = x.v(x.tb.map(x.Str, x.Int), make_map(type_of(x.tb.map(x.Str, x.Int))));
  GoEface empty_list = x.v(x.tb.slice(x.Int), make_slice(type_of(x.Int), 0, 0));
  GoEface one = x.v(x.tb.map(x.Str, x.Int), x.map<GoString, int64_t>(x.Str, x.Int, {{make_string("x"), 1}}));
  GoEface v = x.v(any_map, x.map<GoString, GoEface>(x.Str, x.tb.any(),
                                                    {{make_string("a"), l12}, {make_string("e"), empty_map},
                                                     {make_string("l"), empty_list}, {make_string("o"), one}}));
  EncodeOptions go;
  go.indented = true;
  go.indent = "  ";
  EXPECT_EQ(marshal(v, go), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"e\": {},\n  \"l\": [],\n  \"o\": {\n    \"x\": 1\n  }\n}");
  EncodeOptions open = go;
  open.empty_map_open = true;
  EXPECT_EQ(marshal(v, open),
            "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"e\": {\n    \n  },\n  \"l\": [],\n  \"o\": {\n    \"x\": 1\n  }\n}");
  EXPECT_EQ(marshal(empty_map, open), "{\n  \n}");
  EncodeOptions bare;
  bare.indented = true;
  EXPECT_EQ(marshal(v, bare), "{\n\"a\": [\n1,\n2\n],\n\"e\": {},\n\"l\": [],\n\"o\": {\n\"x\": 1\n}\n}");
  // A marshaler's text is compacted and indented at its level.
  GoSlice mixed = make_slice(type_of(x.tb.any()), 2, 2);
  static_cast<GoEface*>(mixed.ptr)[0] = x.v(x.M, int64_t(1));
  static_cast<GoEface*>(mixed.ptr)[1] = one;
  EncodeOptions pre;
  pre.indented = true;
  pre.prefix = ">";
  pre.indent = "\t";
  EXPECT_EQ(marshal(x.v(x.tb.slice(x.tb.any()), mixed), pre), "[\n>\t\"m1\",\n>\t{\n>\t\t\"x\": 1\n>\t}\n>]");
}

}  // namespace
}  // namespace zerl::gostd::json::testing
