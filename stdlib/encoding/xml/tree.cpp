// The element tree: nodes, reading from raw tokens, text and attribute access.
#include "stdlib/encoding/xml/tree.h"

namespace zerl::gostd::xml {

namespace {

// Builds and edits a tree of nodes in which each element owns its children and each child holds a
// plain pointer back to its parent and its own position. Document::ReadFrom pulls raw tokens from
// a Decoder and hangs the nodes under the innermost open element. Edits go through a few methods
// that change children_ and then call reindex, because Detach and Tail rely on the stored
// positions. Path lookups are handed to Path. Walks over whole subtrees use explicit work lists
// instead of recursion.
bool IsWhitespace(std::string_view s) {
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

// "prefix:local" as the decoder splits names: one ":" with text on both sides.
std::pair<std::string_view, std::string_view> SplitName(std::string_view s) {
  size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == s.size() ||
      s.find(':', colon + 1) != std::string_view::npos) {
    // The parts are views into s, so they are valid only as long as the caller's text is.
    return {std::string_view(), s};
  }
  return {s.substr(0, colon), s.substr(colon + 1)};
}

// The input as it is: the tree does not apply a declared encoding.
class PassThrough final : public ByteSource {
 public:
  explicit PassThrough(ByteSource& in) : in_(in) {}
  bool ReadByte(uint8_t& b, Error& err) override { return in_.ReadByte(b, err); }

 private:
  // Held by reference: the wrapped source must outlive this object.
  ByteSource& in_;
};

}  // namespace

// The flag is computed from data_, since d has already been moved from. This needs data_ to be
// declared before whitespace_, as members are initialised in that order. Empty text counts as
// white space.
TextNode::TextNode(std::string d) : Node(NodeKind::Text), data_(std::move(d)), whitespace_(IsWhitespace(data_)) {}

void TextNode::set_data(std::string d) {
  data_ = std::move(d);
  // The flag is cached, so each change of data_ must recompute it; StripIndent decides by it.
  whitespace_ = IsWhitespace(data_);
}

// Iterative, so that a deep tree does not recurse once per level.
Element::~Element() {
  std::vector<std::unique_ptr<Node>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<Node> n = std::move(pending.back());
    pending.pop_back();
    if (n->kind() == NodeKind::Element) {
      auto* e = static_cast<Element*>(n.get());
      // The grandchildren move to the list before n is destroyed at the end of this pass. Its own
      // destructor then finds no children, so destructors nest one deep however deep the tree is.
      for (auto& c : e->children_) pending.push_back(std::move(c));
      e->children_.clear();
    }
  }
}

// Must follow each insertion into or removal from children_, with from no later than the first
// slot that changed. Stale positions would make Detach remove the wrong sibling.
void Element::reindex(size_t from) {
  for (size_t i = from; i < children_.size(); ++i) {
    children_[i]->parent_ = this;
    children_[i]->index_ = i;
  }
}

std::vector<Element*> Element::ChildElements() const {
  std::vector<Element*> r;
  for (const auto& c : children_) {
    if (c->kind() == NodeKind::Element) r.push_back(static_cast<Element*>(c.get()));
  }
  return r;
}

std::string Element::Text() const {
  std::string r;
  for (const auto& c : children_) {
    if (c->kind() != NodeKind::Text) break;
    r += static_cast<const TextNode*>(c.get())->data();
  }
  return r;
}

void Element::SetText(std::string_view s) {
  size_t n = 0;
  while (n < children_.size() && children_[n]->kind() == NodeKind::Text) ++n;
  // Only the leading run of text nodes goes; text after the first other child is kept. Pointers to
  // the removed nodes become invalid.
  children_.erase(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(n));
  if (!s.empty()) children_.insert(children_.begin(), std::make_unique<TextNode>(std::string(s)));
  // Both steps work at the front, so the position of each remaining child may have shifted.
  reindex(0);
}

std::string Element::Tail() const {
  std::string r;
  Element* p = parent();
  if (p == nullptr) return r;
  // Starts at the next sibling and stops at the first node that is not text, so a comment ends the
  // tail.
  for (size_t i = index_ + 1; i < p->children_.size(); ++i) {
    if (p->children_[i]->kind() != NodeKind::Text) break;
    r += static_cast<const TextNode*>(p->children_[i].get())->data();
  }
  return r;
}

Node* Element::AddChild(std::unique_ptr<Node> n) { return InsertChildAt(children_.size(), std::move(n)); }

Node* Element::InsertChildAt(size_t index, std::unique_ptr<Node> n) {
  if (n == nullptr) return nullptr;
  if (index > children_.size()) index = children_.size();
  // Taken before the move, which leaves n empty. The node itself stays at this address while the
  // vector grows.
  Node* raw = n.get();
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(n));
  // Children before index keep their places, so renumbering starts at the new one.
  reindex(index);
  return raw;
}

std::unique_ptr<Node> Element::RemoveChildAt(size_t index) {
  if (index >= children_.size()) return nullptr;
  std::unique_ptr<Node> n = std::move(children_[index]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  reindex(index);
  // reindex no longer reaches the removed node, so its parent is cleared here. With no parent,
  // index() reports -1 whatever index_ still holds.
  n->parent_ = nullptr;
  return n;
}

std::unique_ptr<Node> Element::Detach(Node* n) {
  if (n == nullptr || n->parent_ == nullptr) return nullptr;
  // The stored position leads straight to the node, without a search among the siblings.
  return n->parent_->RemoveChildAt(n->index_);
}

Element* Element::CreateElement(std::string_view tag) {
  auto [sp, local] = SplitName(tag);
  // The cast is sound because AddChild hands back the very node it was given.
  return static_cast<Element*>(AddChild(std::make_unique<Element>(std::string(sp), std::string(local))));
}

TextNode* Element::CreateText(std::string_view s) {
  return static_cast<TextNode*>(AddChild(std::make_unique<TextNode>(std::string(s))));
}

const TreeAttr* Element::SelectAttr(std::string_view key) const {
  auto [sp, local] = SplitName(key);
  for (const TreeAttr& a : attrs) {
    // The prefix must match exactly: "id" does not find "p:id". The returned pointer goes into
    // attrs and is invalid once that vector reallocates or the attribute is erased.
    if (a.space == sp && a.key == local) return &a;
  }
  return nullptr;
}

std::string Element::SelectAttrValue(std::string_view key, std::string_view dflt) const {
  const TreeAttr* a = SelectAttr(key);
  return std::string(a ? std::string_view(a->value) : dflt);
}

void Element::SetAttr(std::string_view key, std::string_view value) {
  // A matching attribute is changed in place and so keeps its position in the order.
  if (auto* a = const_cast<TreeAttr*>(SelectAttr(key))) {
    a->value = value;
    return;
  }
  auto [sp, local] = SplitName(key);
  attrs.push_back(TreeAttr{std::string(sp), std::string(local), std::string(value)});
}

bool Element::RemoveAttr(std::string_view key) {
  const TreeAttr* a = SelectAttr(key);
  if (a == nullptr) return false;
  // attrs is contiguous, so the pointer's distance from data() is the index to erase.
  attrs.erase(attrs.begin() + (a - attrs.data()));
  return true;
}

Element* Element::SelectElement(std::string_view tag) const {
  auto [sp, local] = SplitName(tag);
  for (const auto& c : children_) {
    if (c->kind() != NodeKind::Element) continue;
    auto* e = static_cast<Element*>(c.get());
    // Looser than SelectAttr: a tag without a prefix matches elements with any prefix, "b" finding
    // both b and p:b.
    if (e->tag == local && (sp.empty() || e->space == sp)) return e;
  }
  return nullptr;
}

std::vector<Element*> Element::SelectElements(std::string_view tag) const {
  auto [sp, local] = SplitName(tag);
  std::vector<Element*> r;
  for (const auto& c : children_) {
    if (c->kind() != NodeKind::Element) continue;
    auto* e = static_cast<Element*>(c.get());
    if (e->tag == local && (sp.empty() || e->space == sp)) r.push_back(e);
  }
  return r;
}

Element* Element::FindElement(std::string_view path) const {
  std::optional<Path> p = Path::Compile(path);
  // Null stands both for a path that does not compile and for one that matches nothing; use
  // Path::Compile to tell them apart.
  return p ? FindElement(*p) : nullptr;
}

std::vector<Element*> Element::FindElements(std::string_view path) const {
  std::optional<Path> p = Path::Compile(path);
  return p ? FindElements(*p) : std::vector<Element*>{};
}

Element* Element::FindElement(const Path& path) const {
  // The whole selection is computed even though only its first element is returned. Matches come
  // level by level, so that is a shallowest one, not necessarily the first in document order.
  std::vector<Element*> r = path.Select(*this);
  return r.empty() ? nullptr : r.front();
}

std::vector<Element*> Element::FindElements(const Path& path) const { return path.Select(*this); }

void Element::StripIndent() {
  std::vector<Element*> work{this};
  while (!work.empty()) {
    Element* e = work.back();
    work.pop_back();
    auto& ch = e->children_;
    // out is the next slot to keep, so the survivors slide down in one pass. For blank, a, blank,
    // b the two elements end in slots 0 and 1, and resize(2) drops the rest.
    size_t out = 0;
    for (size_t i = 0; i < ch.size(); ++i) {
      // A text node with other characters keeps all of its white space, and an empty one is
      // removed too.
      if (ch[i]->kind() == NodeKind::Text && static_cast<TextNode*>(ch[i].get())->whitespace()) continue;
      if (ch[i]->kind() == NodeKind::Element) work.push_back(static_cast<Element*>(ch[i].get()));
      if (out != i) ch[out] = std::move(ch[i]);
      ++out;
    }
    ch.resize(out);
    // Runs after the resize so that the emptied slots at the end are gone before reindex
    // dereferences each child.
    e->reindex(0);
  }
}

Error Document::ReadFrom(ByteSource& src) {
  Decoder d(src);
  d.strict = read_settings.strict;
  d.entity = read_settings.entity;
  // Answers a declared encoding by returning the same bytes, whatever the name passed in.
  d.charset_reader = [](const std::string&, ByteSource& in, Error&) -> std::unique_ptr<ByteSource> {
    return std::make_unique<PassThrough>(in);
  };
  // The stack of open elements, innermost last, with the document itself at the bottom. The
  // pointers stay valid while children are added, because each node has its own allocation.
  std::vector<Element*> open{this};
  for (;;) {
    Token t;
    Error err = d.ReadRawToken(t);
    // End of input arrives as an error and is the normal way out, so it must be tested before
    // other errors. On those, the nodes read so far stay in the tree.
    if (err.kind == ErrorKind::Eof) return Error{};
    if (err) return err;
    Element* top = open.back();
    switch (t.kind) {
      case TokenKind::StartElement: {
        auto e = std::make_unique<Element>(std::move(t.name.space), std::move(t.name.local));
        e->attrs.reserve(t.attr.size());
        for (Attr& a : t.attr) {
          e->attrs.push_back(TreeAttr{std::move(a.name.space), std::move(a.name.local), std::move(a.value)});
        }
        // The element joins the tree before its content is read, so later tokens find it on top of
        // the stack.
        open.push_back(static_cast<Element*>(top->AddChild(std::move(e))));
        break;
      }
      case TokenKind::EndElement:
        // Only the document is left, and popping it would leave back() with an empty stack on the
        // next token.
        if (open.size() == 1) {
          return Error{ErrorKind::Syntax, "unexpected end element </" + t.name.local + ">", d.InputPos().first};
        }
        open.pop_back();
        break;
      case TokenKind::CharData:
        top->AddChild(std::make_unique<TextNode>(std::move(t.data)));
        break;
      case TokenKind::Comment:
        top->AddChild(std::make_unique<CommentNode>(std::move(t.data)));
        break;
      case TokenKind::Directive:
        top->AddChild(std::make_unique<DirectiveNode>(std::move(t.data)));
        break;
      case TokenKind::ProcInst:
        top->AddChild(std::make_unique<ProcInstNode>(std::move(t.target), std::move(t.data)));
        break;
      case TokenKind::None:
        break;
    }
  }
}

Error Document::ReadFromString(std::string_view s) {
  StringSource src{std::string(s)};
  // src lives until ReadFrom returns, which is as long as the decoder there needs it.
  return ReadFrom(src);
}

Element* Document::Root() const {
  // Text, comments and processing instructions before the first element are passed over. The
  // result is null for a document without elements.
  for (const auto& c : children()) {
    if (c->kind() == NodeKind::Element) return static_cast<Element*>(c.get());
  }
  return nullptr;
}

}  // namespace zerl::gostd::xml
