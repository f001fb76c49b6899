// The XML helpers: escaping, re-indenting, and reading the children of a named element.
#include "zk/xml.h"

#include <gtest/gtest.h>

namespace zerl::zk {
namespace {

TEST(ZkXML, EncodeToXMLString) {
  struct {
    std::string_view in, out;
  } cases[] = {
      {"a<b & \"c\"", "a&lt;b &amp; &#34;c&#34;"},
      {"x'y>z", "x&#39;y&gt;z"},
      {"1\n2\t3\r", "1&#xA;2&#x9;3&#xD;"},
      {std::string_view("\x01\x00\x0b\xff", 4), "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\uFFFD\uFFFE\uFFFF", "\uFFFD\uFFFD\uFFFD"},
      {"中文 é", "中文 é"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeToXMLString(c.in), c.out) << c.in;
}

TEST(ZkXML, ReshapeXML) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<?xml version=\"1.0\"?><a><b>x</b><c/></a>", "<?xml version=\"1.0\"?>\n<a>\n  <b>x</b>\n  <c/>\n</a>\n"},
      {"<a>\n\t<b>\n\t\t<c>1</c>\n\t</b>\n</a>\n", "<a>\n  <b>\n    <c>1</c>\n  </b>\n</a>\n"},
      {"<a><b></a>", "<a>\n  <b/>\n</a>\n"},
      {"<a>it&#39;s <![CDATA[<x> & y]]></a>", "<a>it&apos;s &lt;x&gt; &amp; y</a>\n"},
      {"<r>mixed<i>x</i>tail</r>", "<r>mixed\n  <i>x</i>tail</r>\n"},
      {"<!-- c --><r a=\"1\" b='&quot;'><!DOCTYPE x><?pi d?></r>",
       "<!-- c -->\n<r a=\"1\" b=\"&quot;\">\n  <!DOCTYPE x>\n  <?pi d?>\n</r>\n"},
      {"", ""},
      {"<a", "QZERROR:invalid XML: XML syntax error on line 1: unexpected EOF"},
      {"<a>\n<b>&nbsp;</b></a>", "QZERROR:invalid XML: XML syntax error on line 2: invalid character entity &nbsp;"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReshapeXML(c.in), c.out) << c.in;
}

TEST(ZkXML, FlattenXML) {
  struct {
    const char* xml;
    const char* name;
    const char* out;
  } cases[] = {
      {"<r><item><name>n</name><size>2</size></item></r>", "item", "name: n\nsize: 2"},
      {"<r><item><name>n</name><size>2</size></item></r>", "none", "QZERROR:node not found: none"},
      {"<r><item>text only</item></r>", "item", ""},
      {"<r><item><p:k>v<x/>w</p:k><e/></item></r>", "item", "k: v\ne: "},
      {"<r><i id='1'><a>1</a></i><i id='2'><a>2</a></i></r>", "i[@id='2']", "a: 2"},
      {"<r><i/></r>", "i[", "QZERROR:node not found: i["},
      {"<r><i/></r>", "", "QZERROR:node not found: "},
      {"<r><i>", "i", ""},
      {"<r></i>", "i", "QZERROR:node not found: i"},
      {"<r>&bad;</r>", "r", "QZERROR:invalid XML: XML syntax error on line 1: invalid character entity &bad;"},
  };
  for (const auto& c : cases) EXPECT_EQ(FlattenXML(c.xml, c.name), c.out) << c.xml << " " << c.name;
}

TEST(ZkXML, GetMSSFromXML) {
  // The shallower b wins over the earlier, deeper one.
  auto [m, err] = GetMSSFromXML("<r><a><b><k>deep</k></b></a><b><k>top</k></b></r>", "b");
  ASSERT_FALSE(err);
  EXPECT_EQ(*m, (XMLTextMap{{"k", "top"}}));

  std::tie(m, err) = GetMSSFromXML("<r><k>first</k><k>one<x/>two</k><j/></r>", "r");
  ASSERT_FALSE(err);
  EXPECT_EQ(*m, (XMLTextMap{{"k", "one"}, {"j", ""}}));

  std::tie(m, err) = GetMSSFromXML("<r/>", "x");
  EXPECT_FALSE(m.has_value());
  EXPECT_EQ(err.text, "node not found: x");
  std::tie(m, err) = GetMSSFromXML("<r", "r");
  EXPECT_FALSE(m.has_value());
  EXPECT_EQ(err.text, "invalid XML: XML syntax error on line 1: unexpected EOF");
}

TEST(ZkXML, GetMSSArrayFromXML) {
  auto [l, err] = GetMSSArrayFromXML("<r><list><i><a>1</a></i><i><a>2</a><b/></i><i/></list></r>", "list");
  ASSERT_FALSE(err);
  ASSERT_TRUE(l.has_value());
  EXPECT_EQ(*l, (std::vector<XMLTextMap>{{{"a", "1"}}, {{"a", "2"}, {"b", ""}}, {}}));

  std::tie(l, err) = GetMSSArrayFromXML("<r><list>text</list></r>", "list");
  ASSERT_FALSE(err);
  EXPECT_TRUE(l->empty());

  std::tie(l, err) = GetMSSArrayFromXML("<r/>", "list");
  EXPECT_FALSE(l.has_value());
  EXPECT_EQ(err.text, "node not found: list");
}

}  // namespace
}  // namespace zerl::zk
