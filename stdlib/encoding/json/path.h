// Lookups by path inside a JSON text that read only as far as the path leads, and the node
// handle they produce.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stdlib/encoding/json/json.h"

namespace zerl::gostd::json {

enum class NodeKind : uint8_t { Invalid, String, Number, Null, Bool, Array, Object };

struct PathItem {
  enum Kind : uint8_t { Key, Index, Wildcard, Nothing };
  Kind kind = Nothing;
  std::string key;
  int64_t index = 0;
  std::string text;  // the item as %v prints it, for "not found" texts
};

// A path item from a script value: "*" and the rune '*' are the wildcard, other strings keys,
// int and int64 values indexes; anything else matches nothing.
PathItem path_item(rt::GoEface v);

class Node {
 public:
  Node() = default;
  static Node invalid(std::string error);
  static Node of(NodeKind kind, std::string text);

  NodeKind kind() const { return kind_; }
  const std::string& text() const { return text_; }    // the node's JSON text ("" when invalid)
  const std::string& error() const { return error_; }  // why the lookup found nothing

  // Conversions: a string's contents, other nodes' JSON text; numbers (strings holding a number,
  // true as 1); truth (true, non-zero numbers, non-empty strings other than "false" and "0").
  std::string to_string() const;
  double to_float64() const;
  bool to_bool() const;
  int64_t size() const;                 // elements or members; 0 for other kinds
  std::vector<std::string> keys() const;  // member names in text order
  Node get(const std::vector<PathItem>& path) const;
  // The plain JSON value (numbers as float64); an invalid node gives its error.
  Error value(rt::GoEface* out) const;

 private:
  NodeKind kind_ = NodeKind::Invalid;
  std::string text_;
  std::string error_;
};

// The node that path leads to inside json (the whole value for an empty path).
Node lookup(std::string_view json, const std::vector<PathItem>& path);

}  // namespace zerl::gostd::json
