// The element tree: reading, node access and changes, writing, re-indenting, deep documents.
#include <gtest/gtest.h>

#include "stdlib/encoding/xml/tree.h"

namespace zerl::gostd::xml {
namespace {

// The tree as one line: elements as tag(attrs){children}, text as "...", whitespace-only text
// as ~"...", comments !..., directives D..., processing instructions ?target[inst].
std::string Dump(const Element& root) {
  // The root's own tag is left out, which suits a Document: its children are the top-level nodes.
  // An element passed as the root prints its children only.
  std::string out;
  // A stack of frames replaces recursion. `next` is the child to visit when the walk comes back to
  // this element.
  struct Frame {
    const Element* e;
    size_t next;
  };
  std::vector<Frame> open{{&root, 0}};
  while (!open.empty()) {
    Frame& f = open.back();
    if (f.next == f.e->children().size()) {
      // The bottom frame belongs to the root, which never printed an opening brace, so it gets no
      // closing one.
      if (open.size() > 1) out += "}";
      open.pop_back();
      continue;
    }
    // The index moves on before the child is handled: the push_back below may reallocate `open`,
    // and `f` must not be used after that.
    const Node* n = f.e->children()[f.next++].get();
    switch (n->kind()) {
      case NodeKind::Element: {
        auto* e = static_cast<const Element*>(n);
        out += e->FullTag();
        if (!e->attrs.empty()) {
          out += "(";
          for (const TreeAttr& a : e->attrs) {
            // The address tells the first attribute from the rest, so a blank goes only between
            // two attributes.
            if (&a != &e->attrs[0]) out += ' ';
            out += a.FullKey() + "=" + a.value;
          }
          out += ")";
        }
        out += "{";
        open.push_back({e, 0});
        break;
      }
      case NodeKind::Text: {
        auto* t = static_cast<const TextNode*>(n);
        out += (t->whitespace() ? "~\"" : "\"") + t->data() + "\"";
        break;
      }
      case NodeKind::Comment: out += "!" + static_cast<const CommentNode*>(n)->data; break;
      case NodeKind::Directive: out += "D" + static_cast<const DirectiveNode*>(n)->data; break;
      case NodeKind::ProcInst: {
        auto* p = static_cast<const ProcInstNode*>(n);
        out += "?" + p->target + "[" + p->inst + "]";
        break;
      }
    }
  }
  return out;
}

// Each case holds either the dump or the error text, and the comparison picks by whether `err` is
// set. A read that fails is therefore never compared by its partial tree.
TEST(XmlTree, Reads) {
  struct {
    const char* in;
    const char* tree;  // or the error text
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE r><r a=\"1\" p:b=\"&lt;\"><!--c--><x>t&#39;<![CDATA[<y>]]></x>\t</r>",
       "?xml[version=\"1.0\"]~\"\n\"DDOCTYPE rr(a=1 p:b=<){!cx{\"t'\"\"<y>\"}~\"\t\"}"},
      // End tags close the innermost element whatever their name; open elements end with the text.
      {"<a><b></a>", "a{b{}}"},
      {"<a><b>x</c>y", "a{b{\"x\"}\"y\"}"},
      // The declared encoding is not applied.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xc3\xa9</a>",
       "?xml[version=\"1.0\" encoding=\"ISO-8859-1\"]a{\"\xc3\xa9\"}"},
      {"", ""},
      {"<a", "XML syntax error on line 1: unexpected EOF"},
      {"<a>\n&foo;</a>", "XML syntax error on line 2: invalid character entity &foo;"},
      {"<a b=c/>", "XML syntax error on line 1: unquoted or missing attribute value in element"},
      {"<a></a>\n</b>", "XML syntax error on line 2: unexpected end element </b>"},
      {"<?xml version=\"2.0\"?>", "xml: unsupported version \"2.0\"; only version 1.0 is supported"},
  };
  for (const auto& c : cases) {
    Document doc;
    Error err = doc.ReadFromString(c.in);
    EXPECT_EQ(err ? err.text() : Dump(doc), c.tree) << c.in;
  }
}

// With strict off, an attribute without a value takes its own name as the value, and the unknown
// entity `&you;` stays as written, while `&me;` is replaced from the map.
TEST(XmlTree, ReadsWithSettings) {
  Document doc;
  doc.read_settings.strict = false;
  doc.read_settings.entity = {{"me", "zerl"}};
  ASSERT_FALSE(doc.ReadFromString("<a b>&me; &you;</a>"));
  EXPECT_EQ(Dump(doc), "a(b=b){\"zerl &you;\"}");
}

TEST(XmlTree, TextTailAndChanges) {
  Document doc;
  ASSERT_FALSE(doc.ReadFromString("<r>one<![CDATA[two]]><k>in</k>tail<!--c-->more<k/></r>"));
  Element* r = doc.Root();
  ASSERT_NE(r, nullptr);
  // Text joins the run of text nodes before the first other child. The CDATA section is a node of
  // its own, so "one" and "two" come from two nodes.
  EXPECT_EQ(r->Text(), "onetwo");
  Element* k = r->SelectElement("k");
  EXPECT_EQ(k->Text(), "in");
  // Tail ends at the comment, so "more" does not belong to it.
  EXPECT_EQ(k->Tail(), "tail");
  // The two text nodes hold positions 0 and 1, which puts the first `k` at 2.
  EXPECT_EQ(k->index(), 2);
  EXPECT_EQ(k->parent(), r);
  EXPECT_EQ(r->SelectElements("k").size(), 2u);

  // Both leading text nodes give way to a single one, so `k` moves from position 2 to 1.
  r->SetText("new");
  EXPECT_EQ(k->index(), 1);
  k->SetText("");
  k->SetAttr("id", "1");
  // The prefix is part of the key: `x:id` and `id` are kept apart, and the second SetAttr for `id`
  // replaces the value instead of adding an attribute.
  k->SetAttr("x:id", "2");
  k->SetAttr("id", "3");
  EXPECT_EQ(k->SelectAttrValue("id", "-"), "3");
  EXPECT_EQ(k->SelectAttrValue("x:id", "-"), "2");
  EXPECT_TRUE(k->RemoveAttr("x:id"));
  EXPECT_FALSE(k->RemoveAttr("x:id"));
  Element* n = k->CreateElement("p:n");
  n->CreateText("a<b");
  r->InsertChildAt(0, std::make_unique<CommentNode>("first"));
  // The last child is the empty second `k`. Ownership passes to the caller, and a node without a
  // parent reports index -1.
  std::unique_ptr<Node> gone = r->RemoveChildAt(r->children().size() - 1);
  EXPECT_EQ(gone->index(), -1);
  EXPECT_EQ(doc.WriteToString(), "<r><!--first-->new<k id=\"3\"><p:n>a&lt;b</p:n></k>tail<!--c-->more</r>");
  // Detach hands the same node over, not a copy, so the raw pointer `n` stays usable after
  // AddChild. Having lost its only child, `k` is then written as a self-closing tag.
  std::unique_ptr<Node> moved = Element::Detach(n);
  r->AddChild(std::move(moved));
  EXPECT_EQ(n->parent(), r);
  EXPECT_EQ(doc.WriteToString(), "<r><!--first-->new<k id=\"3\"/>tail<!--c-->more<p:n>a&lt;b</p:n></r>");
}

// Writing does not keep the source spelling: numeric references come back as named entities or
// plain characters, a CDATA section as escaped text, `<b></b>` as `<b/>`, and a CR LF pair,
// already joined by the reader, as one line feed.
TEST(XmlTree, Writes) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<a x=\"&#34;&#39;&amp;&lt;&gt;&#9;\">&#34;&#39;&amp;&lt;&gt;\t\r\n</a>",
       "<a x=\"&quot;&apos;&amp;&lt;&gt;\t\">&quot;&apos;&amp;&lt;&gt;\t\n</a>"},
      {"<a><![CDATA[1 < 2]]></a><b></b><c/>", "<a>1 &lt; 2</a><b/><c/>"},
      {"<?xml version=\"1.0\"?><?pi?><!DOCTYPE x [ <!ENTITY e \"v\"> ]><!-- c -->",
       "<?xml version=\"1.0\"?><?pi?><!DOCTYPE x [ <!ENTITY e \"v\"> ]><!-- c -->"},
      {"<p:a p:k=\"v\" xmlns:p=\"u\">\xe4\xb8\x80\xef\xbf\xbd</p:a>",
       "<p:a p:k=\"v\" xmlns:p=\"u\">\xe4\xb8\x80\xef\xbf\xbd</p:a>"},
  };
  for (const auto& c : cases) {
    Document doc;
    ASSERT_FALSE(doc.ReadFromString(c.in)) << c.in;
    EXPECT_EQ(doc.WriteToString(), c.out) << c.in;
  }
  // Characters XML does not allow and bytes of invalid UTF-8 become U+FFFD.
  Document doc;
  Element* e = doc.CreateElement("e");
  // Two bytes give two replacements: 0x01 is valid UTF-8 but not allowed in XML, and 0xFF is not
  // UTF-8.
  e->SetAttr("v", "\x01\xff");
  // The lone lead byte 0xC3 is replaced alone and the "(" after it survives. The last three bytes
  // are well-formed UTF-8 for U+FFFE, which XML does not allow.
  e->CreateText("a\x1f\xc3(\xef\xbf\xbe");
  EXPECT_EQ(doc.WriteToString(), "<e v=\"\xef\xbf\xbd\xef\xbf\xbd\">a\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd</e>");
  std::string sub;
  // WriteTo includes the element's own tags, and `e` is the only node in the document, so both
  // outputs agree.
  e->WriteTo(sub);
  EXPECT_EQ(sub, doc.WriteToString());
}

TEST(XmlTree, Indents) {
  struct {
    const char* in;
    int spaces;
    const char* out;
  } cases[] = {
      {"<a><b><c/></b>\n  <d>x</d></a>", 4, "<a>\n    <b>\n        <c/>\n    </b>\n    <d>x</d>\n</a>\n"},
      // Text stays where it is; line breaks go between text and elements.
      {"<p>one<b>two</b>three</p>", 2, "<p>one\n  <b>two</b>three</p>\n"},
      {"<!--c--><a> </a>", 2, "<!--c-->\n<a/>\n"},
      {"text<a/>", 1, "text<a/>\n"},
      {"<a>\n</a>x", 2, "<a/>x"},
      {"<a><b/></a>", 0, "<a>\n<b/>\n</a>\n"},
  };
  for (const auto& c : cases) {
    Document doc;
    ASSERT_FALSE(doc.ReadFromString(c.in)) << c.in;
    doc.Indent(c.spaces);
    EXPECT_EQ(doc.WriteToString(), c.out) << c.in;
    // A second pass must change nothing, which holds only if the line breaks put in by the first
    // are stripped again before new ones are added.
    doc.Indent(c.spaces);
    EXPECT_EQ(doc.WriteToString(), c.out) << "again: " << c.in;
  }
}

// Depth costs memory only: reading, indenting, searching, writing and freeing do not recurse.
TEST(XmlTree, DeepDocuments) {
  constexpr size_t kDepth = 300000;
  std::string in;
  for (size_t i = 0; i < kDepth; ++i) in += "<a>";
  in += "x";
  // Half of the end tags are missing, so the reader also has to close 150000 elements at the end
  // of the input.
  for (size_t i = 0; i < kDepth / 2; ++i) in += "</a>";
  auto doc = std::make_unique<Document>();
  ASSERT_FALSE(doc->ReadFromString(in));
  doc->Indent(0);
  // Only the innermost element has the text "x"; after Indent(0) the text of the others is a line
  // feed.
  EXPECT_EQ(doc->FindElement("//a[text()='x']")->Text(), "x");
  EXPECT_EQ(doc->FindElements("//a").size(), kDepth);
  std::string out = doc->WriteToString();
  // Each element's tags, the text, a line feed before and after each inner element, the last one.
  EXPECT_EQ(out.size(), kDepth * 7 + 1 + 2 * (kDepth - 1) + 1);
  doc.reset();
}

}  // namespace
}  // namespace zerl::gostd::xml
