// The path language: steps, filters, breadth-first order, invalid paths.
#include <gtest/gtest.h>

#include "stdlib/encoding/xml/tree.h"

namespace zerl::gostd::xml {
namespace {

// Compiles paths against one small document and compares the ids of the selected elements, in
// order, with expected strings. Ids does the work for both tests: it folds the three outcomes, an
// invalid path, an empty selection and a list of elements, into one string. The document has b at
// two depths and with a prefix, so order, per-parent positions and prefix matching each change the
// result.
constexpr const char* kDoc =
    "<r id='r'>"
    "<a id='a1'><b id='deep'>deep</b><c id='c1' k='v'/></a>"
    "<b id='top'>top</b>"
    "<a id='a2'><b id='b3'/><p:b id='pb'>p</p:b></a>"
    "<q:c id='qc'/>"
    "</r>";

// The ids of the selected elements, "doc" for the document, or "invalid".
std::string Ids(const Element& from, std::string_view path) {
  std::string err;
  std::optional<Path> p = Path::Compile(path, &err);
  if (!p) return "invalid";
  std::string out;
  for (const Element* e : p->Select(from)) {
    if (!out.empty()) out += ' ';
    // The document is the only node here without a parent, which is how it is told apart from an
    // element. An element lacking an id would show as "?".
    out += e->parent() == nullptr ? "doc" : e->SelectAttrValue("id", "?");
  }
  return out;
}

TEST(XmlPath, Selects) {
  Document doc;
  // ReadFromString returns an Error that tests true on failure, hence the FALSE.
  ASSERT_FALSE(doc.ReadFromString(kDoc));
  struct {
    const char* path;
    const char* ids;
  } cases[] = {
      // Level by level: the shallower b before the earlier, deeper one.
      {"//b", "top deep b3 pb"},
      {"//p:b", "pb"},
      {"r/a/b", "deep b3 pb"},
      {"/r/b", "top"},
      {"r/*", "a1 top a2 qc"},
      {"//c", "qc c1"},
      {"//a//b", "deep b3 pb"},
      {"//b[1]", "top deep b3"},
      {"//b[-1]", "top deep pb"},
      {"r/a[2]/b", "b3 pb"},
      {"//*[@k]", "c1"},
      {"//*[@k='v']", "c1"},
      {"//*[@k=\"w\"]", ""},
      {"//a[b]", "a1 a2"},
      {"//a[b='deep']", "a1"},
      {"//b[text()='top']", "top"},
      {"//b[text()]", "top deep pb"},
      {"//a[c][1]", "a1"},
      {"//b/..", "r a1 a2"},
      {"r/./b", "top"},
      {".", "doc"},
      {"/", "doc"},
      {"//none", ""},
      {"//r/a/b/c", ""},
      // Not paths.
      {"", "invalid"},
      {"//", "invalid"},
      {"a/", "invalid"},
      {"a[", "invalid"},
      {"a]", "invalid"},
      {"a[0]", "invalid"},
      {"a[@]", "invalid"},
      {"a[@x='1]", "invalid"},
      {"a[x=1]", "invalid"},
      {"[1]", "invalid"},
      {"a//", "invalid"},
      {"a b[", "invalid"},
  };
  // An empty string means a valid path that matched nothing, which is distinct from "invalid".
  for (const auto& c : cases) EXPECT_EQ(Ids(doc, c.path), c.ids) << c.path;
}

TEST(XmlPath, RelativeToAnElement) {
  Document doc;
  ASSERT_FALSE(doc.ReadFromString(kDoc));
  Element* a2 = doc.FindElement("//a[@id='a2']");
  // Stops the test before a2 is dereferenced below.
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(Ids(*a2, "b"), "b3 pb");
  EXPECT_EQ(Ids(*a2, ".."), "r");
  // A leading slash leaves a2 and starts from the top of its tree, so a1 is found as well.
  EXPECT_EQ(Ids(*a2, "/r/a"), "a1 a2");
  EXPECT_EQ(Ids(*a2, "//c"), "qc c1");
  // The leading "." keeps the search under a2, unlike the "//c" above.
  EXPECT_EQ(Ids(*a2, ".//b"), "b3 pb");
  // FindElement reports a path that does not compile just as it reports no match, with null.
  EXPECT_EQ(doc.FindElement("a["), nullptr);
  EXPECT_TRUE(doc.FindElements("//x").empty());
}

}  // namespace
}  // namespace zerl::gostd::xml
