// An XML element tree over the tokenizer's raw tokens: a document holds an ordered list of nodes
// (elements, text, comments, processing instructions, directives); an element has a prefix, a
// tag, ordered attributes and ordered children. Every walk over the tree is iterative, so depth
// costs memory, never stack.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stdlib/encoding/xml/xml.h"

namespace zerl::gostd::xml {

class Element;

enum class NodeKind : uint8_t { Element, Text, Comment, Directive, ProcInst };

class Node {
 public:
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeKind kind() const { return kind_; }
  Element* parent() const { return parent_; }
  // The position among the parent's children; -1 when detached.
  int index() const { return parent_ ? static_cast<int>(index_) : -1; }

 protected:
  explicit Node(NodeKind k) : kind_(k) {}

 private:
  friend class Element;
  NodeKind kind_;
  Element* parent_ = nullptr;
  size_t index_ = 0;
};

// Character data, entities decoded; CDATA sections are read as such text.
class TextNode final : public Node {
 public:
  explicit TextNode(std::string d);
  const std::string& data() const { return data_; }
  void set_data(std::string d);
  // Only blanks, tabs and line ends.
  bool whitespace() const { return whitespace_; }

 private:
  std::string data_;
  bool whitespace_;
};

class CommentNode final : public Node {
 public:
  explicit CommentNode(std::string d) : Node(NodeKind::Comment), data(std::move(d)) {}
  std::string data;
};

class DirectiveNode final : public Node {
 public:
  explicit DirectiveNode(std::string d) : Node(NodeKind::Directive), data(std::move(d)) {}
  std::string data;
};

class ProcInstNode final : public Node {
 public:
  ProcInstNode(std::string t, std::string i) : Node(NodeKind::ProcInst), target(std::move(t)), inst(std::move(i)) {}
  std::string target, inst;
};

struct TreeAttr {
  std::string space, key, value;  // space is the prefix, without ":"
  std::string FullKey() const { return space.empty() ? key : space + ":" + key; }
};

class Path;

class Element : public Node {
 public:
  Element(std::string space, std::string tag) : Node(NodeKind::Element), space(std::move(space)), tag(std::move(tag)) {}
  ~Element() override;

  std::string space, tag;  // prefix (without ":") and local name
  std::vector<TreeAttr> attrs;

  std::string FullTag() const { return space.empty() ? tag : space + ":" + tag; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  std::vector<Element*> ChildElements() const;

  // The text nodes directly after the start tag, joined, up to the first other child.
  std::string Text() const;
  // Replaces those text nodes by one holding s (none when s is empty).
  void SetText(std::string_view s);
  // The text nodes directly after this element in its parent, joined.
  std::string Tail() const;

  // Adds a child at the end or at index (clamped).
  Node* AddChild(std::unique_ptr<Node> n);
  Node* InsertChildAt(size_t index, std::unique_ptr<Node> n);
  std::unique_ptr<Node> RemoveChildAt(size_t index);
  // Detaches n from its parent and gives it back (null when n has no parent).
  static std::unique_ptr<Node> Detach(Node* n);
  // Element tag may be "prefix:tag".
  Element* CreateElement(std::string_view tag);
  TextNode* CreateText(std::string_view s);

  // The attribute whose key ("key" or "prefix:key") is this one, prefix included.
  const TreeAttr* SelectAttr(std::string_view key) const;
  std::string SelectAttrValue(std::string_view key, std::string_view dflt) const;
  // Sets the value of the matching attribute, or appends a new one.
  void SetAttr(std::string_view key, std::string_view value);
  bool RemoveAttr(std::string_view key);
  // The first child element with this tag: "prefix:tag", or "tag" with any prefix.
  Element* SelectElement(std::string_view tag) const;
  std::vector<Element*> SelectElements(std::string_view tag) const;

  // The elements a path selects from here; null / empty when the path is invalid.
  Element* FindElement(std::string_view path) const;
  std::vector<Element*> FindElements(std::string_view path) const;
  Element* FindElement(const Path& path) const;
  std::vector<Element*> FindElements(const Path& path) const;

  // Removes the white-space-only text children of every element of the subtree.
  void StripIndent();

  // The subtree's text: "<tag attr="v">children</tag>", "<tag/>" when it has no children.
  void WriteTo(std::string& out) const;

 private:
  friend class Document;
  void reindex(size_t from);  // sets parent and index of the children from `from` on
  std::vector<std::unique_ptr<Node>> children_;
};

struct ReadSettings {
  bool strict = true;
  std::map<std::string, std::string> entity;  // beyond the predefined five
};

// A document is an element without a tag: its children are the top-level nodes.
class Document final : public Element {
 public:
  Document() : Element("", "") {}

  ReadSettings read_settings;

  // Adds the nodes of the text. End tags close the innermost open element whatever their name;
  // elements open at the end count as closed; an encoding in the declaration is not applied.
  Error ReadFrom(ByteSource& src);
  Error ReadFromString(std::string_view s);
  std::string WriteToString() const;
  // Re-indents the whole tree: white-space-only text removed, then before each non-text child a
  // line feed and `spaces` blanks per level (none before the first top-level node), and after
  // an element's last child, when it is not text, a line feed and the element's own indentation
  // (one line feed at the end of the document). Text stays where it is.
  void Indent(int spaces);
  // The first top-level element.
  Element* Root() const;
};

// A compiled path: steps separated by "/", each ".", "..", "*" or a tag, with filters
// [@attr], [@attr='v'], [tag], [tag='v'], [text()], [text()='v'] and [n] (1-based, negative
// from the end); a leading "/" starts at the document, "//" selects descendants at any depth.
// Matches come level by level from the context down, each level in document order.
class Path {
 public:
  // nullopt with *error set when the text is not a path.
  static std::optional<Path> Compile(std::string_view text, std::string* error = nullptr);

  struct Filter {
    enum Kind { Attr, AttrValue, Child, ChildValue, Text, TextValue, Position } kind;
    std::string space, name, value;
    int position = 0;
  };
  struct Step {
    enum Kind { Self, Parent, Children, Descendants, Root } kind;
    std::string space, tag;  // Children: tag "*" matches all; empty space matches any prefix
    std::vector<Filter> filters;
  };

  std::vector<Element*> Select(const Element& from) const;

 private:
  std::vector<Step> steps_;
};

}  // namespace zerl::gostd::xml
