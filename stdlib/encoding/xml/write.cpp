// Writing the element tree out, and re-indenting it.
#include "stdlib/encoding/xml/tree.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::xml {

namespace {

// Text and attribute values: the five markup characters as named entities, characters XML does
// not allow and bytes of invalid UTF-8 as U+FFFD, everything else as it is.
void EscapeNodeText(std::string& out, std::string_view s) {
  // `last` marks the end of what has been copied. Unchanged bytes are appended as one run when a
  // replacement turns up: for "a<b" the loop appends "a" and "&lt;", sets `last` to 2, and the
  // final append adds "b".
  size_t last = 0;
  for (size_t i = 0; i < s.size();) {
    size_t at = i;
    std::string_view esc;
    auto c = static_cast<unsigned char>(s[i]);
    if (c < utf8::RuneSelf) {
      ++i;
      switch (c) {
        case '&': esc = "&amp;"; break;
        case '<': esc = "&lt;"; break;
        case '>': esc = "&gt;"; break;
        case '\'': esc = "&apos;"; break;
        case '"': esc = "&quot;"; break;
        default:
          // This continues the for loop, not the switch; `last` stays put, so the character joins
          // the pending run.
          if (IsInCharacterRange(c)) continue;
          esc = "\uFFFD";
      }
    } else {
      utf8::Decoded d = utf8::DecodeRune(s.substr(i));
      i += static_cast<size_t>(d.size);
      // A genuine U+FFFD in the input decodes with size 3 and passes through. Only size 1 marks an
      // invalid byte.
      if (IsInCharacterRange(d.r) && !(d.r == utf8::RuneError && d.size == 1)) continue;
      esc = "\uFFFD";
    }
    out.append(s.substr(last, at - last));
    out.append(esc);
    last = i;
  }
  out.append(s.substr(last));
}

void WriteStartTag(std::string& out, const Element& e) {
  out += '<';
  out += e.FullTag();
  for (const TreeAttr& a : e.attrs) {
    out += ' ';
    out += a.FullKey();
    out += "=\"";
    EscapeNodeText(out, a.value);
    out += '"';
  }
  // An element without children is closed at once, so callers must not write an end tag for it.
  out += e.children().empty() ? "/>" : ">";
}

// The children of `root`, and its own tags when with_tags.
void WriteNodes(std::string& out, const Element& root, bool with_tags) {
  if (with_tags) {
    WriteStartTag(out, root);
    if (root.children().empty()) return;
  }
  struct Frame {
    const Element* e;
    size_t next;
  };
  std::vector<Frame> open{{&root, 0}};
  while (!open.empty()) {
    Frame& f = open.back();
    if (f.next == f.e->children().size()) {
      // A Document is written without tags of its own, so its frame ends silently.
      if (f.e != &root || with_tags) {
        out += "</";
        out += f.e->FullTag();
        out += '>';
      }
      open.pop_back();
      continue;
    }
    // The index is advanced first, since the push_back for a child element can invalidate `f`.
    const Node* n = f.e->children()[f.next++].get();
    switch (n->kind()) {
      case NodeKind::Element: {
        auto* e = static_cast<const Element*>(n);
        WriteStartTag(out, *e);
        // Only elements with children get a frame; popping a frame writes an end tag, which would
        // be wrong after "/>".
        if (!e->children().empty()) open.push_back({e, 0});
        break;
      }
      case NodeKind::Text:
        EscapeNodeText(out, static_cast<const TextNode*>(n)->data());
        break;
      case NodeKind::Comment:
        out += "<!--";
        out += static_cast<const CommentNode*>(n)->data;
        out += "-->";
        break;
      case NodeKind::Directive:
        out += "<!";
        out += static_cast<const DirectiveNode*>(n)->data;
        out += '>';
        break;
      case NodeKind::ProcInst: {
        auto* p = static_cast<const ProcInstNode*>(n);
        out += "<?";
        out += p->target;
        // The blank depends on `inst`, so that `<?pi?>` does not come back as `<?pi ?>`.
        if (!p->inst.empty()) {
          out += ' ';
          out += p->inst;
        }
        out += "?>";
        break;
      }
    }
  }
}

}  // namespace

void Element::WriteTo(std::string& out) const { WriteNodes(out, *this, true); }

std::string Document::WriteToString() const {
  std::string out;
  WriteNodes(out, *this, false);
  return out;
}

void Document::Indent(int spaces) {
  if (spaces < 0) spaces = 0;
  // Old indentation goes first; otherwise repeated calls would pile up line breaks.
  StripIndent();
  auto indent = [spaces](int depth) {
    std::string s = "\n";
    if (depth > 0) s.append(static_cast<size_t>(depth) * static_cast<size_t>(spaces), ' ');
    return s;
  };
  struct Work {
    Element* e;
    int depth;  // of its children
  };
  // Each element's list is rebuilt independently, so the order in which the stack hands them out
  // does not matter.
  std::vector<Work> work{{this, 0}};
  while (!work.empty()) {
    auto [e, depth] = work.back();
    work.pop_back();
    if (e->children_.empty()) continue;
    std::vector<std::unique_ptr<Node>> old = std::move(e->children_);
    e->children_.clear();
    // The most that can be needed is one text node before each child and one at the end: 3
    // children make 7.
    e->children_.reserve(old.size() * 2 + 1);
    bool is_text = false, first = true;
    for (auto& c : old) {
      is_text = c->kind() == NodeKind::Text;
      if (!is_text) {
        // At the top level nothing precedes the first node that is not text, so `<a/>` does not
        // start with an empty line and "text<a/>" stays on one line.
        if (!first || depth > 0) e->children_.push_back(std::make_unique<TextNode>(indent(depth)));
        first = false;
      }
      // The raw pointer is taken before the move. Moving the unique_ptr leaves the node at its
      // address.
      if (c->kind() == NodeKind::Element) work.push_back({static_cast<Element*>(c.get()), depth + 1});
      e->children_.push_back(std::move(c));
    }
    // One level less lines the end tag up with its start tag: children at depth 2 with 4 spaces
    // get an end tag indented by 4. At depth 0 the argument is -1, which gives the document's
    // closing line feed.
    if (!is_text) e->children_.push_back(std::make_unique<TextNode>(indent(depth - 1)));
    e->reindex(0);
  }
}

}  // namespace zerl::gostd::xml
