// The lazy path lookup and the node handle.
#include <gtest/gtest.h>

#include "stdlib/encoding/json/path.h"
#include "stdlib/encoding/json/test_fixture.h"

namespace zerl::gostd::json::testing {
namespace {

// Tests path lookups as a table of text, path and expected result, then the conversions of a Node.
// path turns boxed script values into path items, and find runs lookup, decodes the node and
// encodes it again, so the expected texts are in re-encoded form: "[1, 2]" is expected as "[1,2]".
std::vector<PathItem> path(std::vector<GoEface> items) {
  std::vector<PathItem> p;
  for (auto& v : items) p.push_back(path_item(v));
  return p;
}

// The plain value found, re-encoded, or "ERR " and the invalid node's error.
std::string find(std::string_view text, std::vector<GoEface> items) {
  Node n = lookup(text, path(std::move(items)));
  if (n.kind() == NodeKind::Invalid) return "ERR " + n.error();
  GoEface v;
  // A separate marker tells a node that was found but would not decode from a lookup that failed.
  if (Error e = n.value(&v)) return "VALUE ERR " + e.text;
  return marshal(v);
}

// Covers the kinds of path item, misses, and how far a damaged text is read.
TEST(Path, Lookups) {
  Fixture& x = fixture();
  const char* doc = R"({"a":[{"b":1},{"c":2},{"b":3}], "k": {"x": "s", "y": {"b": true}}, "a2": 5})";
  struct Case {
    std::string text;
    std::vector<GoEface> items;
    std::string want;
  };
  // Text cut off or broken behind the match still gives a result, while the same fault in a member
  // passed on the way is an error. The float and int32 items show that a value printing as 1 is
  // not therefore an index.
  std::vector<Case> cases = {
      {doc, {x.s("a"), x.s("*"), x.s("b")}, "[1,3]"},
      {doc, {x.s("a"), x.v(x.tb.b(BK::Int32), int32_t('*')), x.s("c")}, "[2]"},
      {doc, {x.s("a"), x.i(1), x.s("c")}, "2"},
      {doc, {x.s("a"), x.v(x.tb.b(BK::Int64), int64_t(2)), x.s("b")}, "3"},
      {doc, {x.s("a"), x.i(5)}, "ERR [5] not found"},
      {doc, {x.s("a"), x.i(-1)}, "ERR [-1] not found"},
      {doc, {x.s("a"), x.f(1), x.s("c")}, "ERR [1 c] not found"},
      {doc, {x.s("a"), x.v(x.tb.b(BK::Int32), int32_t(1))}, "ERR [1] not found"},
      {doc, {x.s("A")}, "ERR [A] not found"},
      {doc, {x.s("k"), x.s("*"), x.s("b")}, R"({"y":true})"},
      {doc, {x.s("k"), x.s("*")}, R"({"x":"s","y":{"b":true}})"},
      {doc, {x.s("a"), x.s("b")}, "ERR [b] not found"},
      {doc, {x.s("a2"), x.i(0)}, "ERR [0] not found"},
      {doc, {x.s("k"), x.s("x")}, R"("s")"},
      {doc, {x.v(x.Bool, true)}, "ERR [true] not found"},
      {"[1, 2]", {}, "[1,2]"},
      {R"({"a":1,)", {x.s("a")}, "1"},
      {R"({"a":1, "b": oops)", {x.s("a")}, "1"},
      {R"({"x": oops, "a": 1})", {x.s("a")}, "ERR invalid character 'o' looking for beginning of value"},
      {"", {x.s("a")}, "ERR unexpected end of JSON input"},
      {R"({"a\u0062":7})", {x.s("ab")}, "7"},
      {R"({"a":1,"a":2})", {x.s("a")}, "1"},
  };
  for (auto& c : cases) EXPECT_EQ(find(c.text, c.items), c.want) << c.text;
}

// Chains get calls from one object node, which works because a node carries its own text.
TEST(Path, NodeHandle) {
  Fixture& x = fixture();
  Node n = lookup(R"({"o":{"b":[1,2,3],"s":"4.5","t":true}})", path({x.s("o")}));
  ASSERT_EQ(n.kind(), NodeKind::Object) << n.text() << "|" << n.error();
  EXPECT_EQ(n.keys(), (std::vector<std::string>{"b", "s", "t"}));
  EXPECT_EQ(n.size(), 3);
  Node b = n.get(path({x.s("b")}));
  EXPECT_EQ(b.kind(), NodeKind::Array);
  EXPECT_EQ(b.size(), 3);
  // A container converts to its JSON text, whereas the string below loses its quotes and can then
  // be read as a number.
  EXPECT_EQ(b.to_string(), "[1,2,3]");
  EXPECT_EQ(n.get(path({x.s("s")})).to_string(), "4.5");
  EXPECT_EQ(n.get(path({x.s("s")})).to_float64(), 4.5);
  EXPECT_TRUE(n.get(path({x.s("t")})).to_bool());
  EXPECT_EQ(n.get(path({x.s("b"), x.i(2)})).to_float64(), 3);
  // The first item already misses, so the error names the whole path, and a further get on the
  // invalid node repeats that error instead of naming its own item.
  Node miss = n.get(path({x.s("zz"), x.i(1)}));
  EXPECT_EQ(miss.kind(), NodeKind::Invalid);
  EXPECT_EQ(miss.error(), "[zz 1] not found");
  EXPECT_EQ(miss.get(path({x.s("a")})).error(), "[zz 1] not found");
  // An empty path selects the whole text as the node.
  EXPECT_EQ(lookup("[]", {}).size(), 0);
}

}  // namespace
}  // namespace zerl::gostd::json::testing
