// The lazy path lookup: a scanner that walks a JSON text along a path, skipping what the path
// passes over, and the node handle's operations.
#include "stdlib/encoding/json/path.h"

#include <optional>

#include "interp/runtime/iface.h"
#include "interp/types/checker.h"
#include "stdlib/encoding/json/internal.h"
#include "stdlib/fmt/format.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::json {

using namespace zerl::rt;
using namespace detail;

namespace {

// Finds the value a path leads to by walking the JSON text, without building values for what it
// passes. lookup runs a Walker whose find recurses one path item at a time while a shared cursor
// moves forward, and the text found becomes a Node that owns its copy. Faults in the text are
// thrown as ReadError and caught in lookup, size and keys. Once a key or index path has matched,
// nothing behind the match is read, so faults there go unnoticed. A Node keeps only text, so its
// methods scan that text again on each call.
inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first byte decides, which is enough because the text given here begins with a scanned value
// or a container built by a wildcard. Digits and '-' end up in the default.
NodeKind kind_of(char c) {
  switch (c) {
    case '"': return NodeKind::String;
    case 'n': return NodeKind::Null;
    case 't': case 'f': return NodeKind::Bool;
    case '[': return NodeKind::Array;
    case '{': return NodeKind::Object;
    default: return NodeKind::Number;
  }
}

// A failed read of the text: the lookup ends with this error.
struct ReadError {
  std::string text;
};

// Holds a view of the text and a reference to the path, so both must outlive it. size and keys use
// just its stepping methods, with an empty path.
class Walker {
 public:
  Walker(std::string_view s, const std::vector<PathItem>& path) : s_(s), path_(path) {}

  // The text of what path[i:] finds in the value at pos (pos past it on return), or nothing;
  // *miss receives the index of the first unmatched item.
  std::optional<std::string> find(size_t& pos, size_t i, size_t* miss) {
    ws(pos);
    // With the path used up, the value's source text is copied as written, inner spaces included.
    if (i == path_.size()) {
      size_t start = pos;
      skip_value(pos);
      return std::string(s_.substr(start, pos - start));
    }
    const PathItem& it = path_[i];
    if (pos >= s_.size()) fail(pos, "");
    char c = at(pos);
    switch (it.kind) {
      case PathItem::Key: {
        // A value of the wrong kind is a miss, not an error: the break leads to the recording of i
        // in *miss.
        if (c != '{') break;
        pos++;
        std::string key;
        while (member(pos, key)) {
          // The first matching key settles the lookup, even if the rest of the path then misses:
          // {"a":1,"a":2} yields 1 for "a".
          if (key == it.key) return find(pos, i + 1, miss);
          skip_value(pos);
        }
        break;
      }
      case PathItem::Index: {
        // Negative indexes do not count from the end; they match nothing.
        if (c != '[' || it.index < 0) break;
        pos++;
        for (int64_t k = 0; element(pos, k == 0); k++) {
          if (k == it.index) return find(pos, i + 1, miss);
          skip_value(pos);
        }
        break;
      }
      case PathItem::Wildcard: {
        // Builds a new container of the same kind from the items in which the rest of the path is
        // found. For [{"b":1},{"c":2},{"b":3}] and a remaining "b" that is [1,3].
        if (c != '[' && c != '{') break;
        std::string out(1, c);
        bool any = false;
        // Misses below a wildcard leave an item out without failing the lookup, so their index is
        // of no use.
        size_t ignored;
        pos++;
        if (c == '[') {
          for (bool first = true; element(pos, first); first = false) {
            // The search runs on a copy of the cursor because find may stop in the middle of the
            // element, after a match, or at its start, after a miss. skip_value then takes pos
            // over the whole element from a known place.
            size_t p = pos;
            if (auto r = find(p, i + 1, &ignored)) {
              if (any) out += ',';
              out += *r;
              any = true;
            }
            skip_value(pos);
          }
          out += ']';
        } else {
          std::string key;
          while (member(pos, key)) {
            size_t p = pos;
            if (auto r = find(p, i + 1, &ignored)) {
              if (any) out += ',';
              // member returned the key decoded, so it has to be quoted and escaped again.
              AppendString(out, key, false);
              out += ':';
              out += *r;
              any = true;
            }
            skip_value(pos);
          }
          out += '}';
        }
        // This is a result even when no item matched, in which case it is "[]" or "{}".
        return out;
      }
      case PathItem::Nothing: break;
    }
    *miss = i;
    return std::nullopt;
  }

 private:
  std::string_view s_;
  const std::vector<PathItem>& path_;

 public:
  // Past the end the context is ignored, so callers can report what they expected without first
  // testing for the end of the text.
  [[noreturn]] void fail(size_t pos, const char* context) {
    if (pos >= s_.size()) throw ReadError{"unexpected end of JSON input"};
    throw ReadError{"invalid character " + quote_char(uint8_t(s_[pos])) + " " + context};
  }
  void ws(size_t& pos) const {
    while (pos < s_.size() && is_space(s_[pos])) pos++;
  }
  // The '\0' past the end equals none of the characters callers compare with, so running out of
  // text takes their error path.
  char at(size_t pos) const { return pos < s_.size() ? s_[pos] : '\0'; }

  // Skips one value with the scanner, so that its faults are Go's syntax errors.
  void skip_value(size_t& pos) {
    // A fresh scanner treats the value as a whole document, so depth 0 means that this value has
    // closed.
    Scanner scan;
    for (; pos < s_.size(); pos++) {
      int op = scan.step(uint8_t(s_[pos]));
      // A string, number or literal is known to be over only at the byte after it, which is left
      // unread: in "12," pos stops at the comma. Objects and arrays end at their own closer, which
      // is consumed below.
      if (op == ScanEnd) return;
      if (op == ScanError) throw ReadError{scan.error_text()};
      if ((op == ScanEndObject || op == ScanEndArray) && scan.depth() == 0) {
        pos++;
        return;
      }
    }
    // The text ran out: a number such as 12 is complete here, while "tru" or an open array is an
    // error.
    if (scan.eof() == ScanError) throw ReadError{scan.error_text()};
  }

  // Before the next member of an object: true with its key read and pos at its value, false at
  // the object's end (pos past it).
  bool member(size_t& pos, std::string& key) {
    ws(pos);
    if (at(pos) == '}') {
      pos++;
      return false;
    }
    if (at(pos) == ',') {
      pos++;
      ws(pos);
    } else if (s_[pos - 1] != '{' && !is_space(s_[pos - 1])) {
      fail(pos, "after object key:value pair");
    }
    if (at(pos) != '"') fail(pos, "looking for beginning of object key string");
    size_t start = pos;
    skip_value(pos);
    std::string_view item = s_.substr(start, pos - start);
    // The key's bytes as Go decodes them.
    GoString gs{nullptr, 0};
    if (Error e = UnmarshalInto(item, plain_types().string, &gs)) throw ReadError{e.text};
    key.assign(view(gs));
    ws(pos);
    if (at(pos) != ':') fail(pos, "after object key");
    // Spaces before the value are left in place; both find and skip_value pass over them.
    pos++;
    return true;
  }

  // Before the next element of an array; first: right after '['.
  bool element(size_t& pos, bool first) {
    ws(pos);
    if (at(pos) == ']') {
      pos++;
      return false;
    }
    if (!first) {
      if (at(pos) != ',') fail(pos, "after array element");
      // A ']' straight after the comma is not taken as the end: skip_value then rejects it as the
      // start of a value.
      pos++;
    }
    return true;
  }
};

// Lists the path from the first unmatched item on: for items zz and 1 with from = 0 the text is
// "[zz 1] not found".
std::string not_found(const std::vector<PathItem>& path, size_t from) {
  std::string s = "[";
  for (size_t i = from; i < path.size(); i++) {
    if (i > from) s += ' ';
    s += path[i].text;
  }
  return s + "] not found";
}

// The empty package path keeps out types a script declares itself, even under the same name.
bool is_predeclared(const RType* t, const char* name) { return t->pkg_path.empty() && t->name == name; }

}  // namespace

PathItem path_item(GoEface v) {
  PathItem it;
  // Set before the type is looked at, so that an item which can match nothing still shows up in
  // the error text.
  it.text = fmt::format_value(v, 'v');
  if (!v.type) return it;
  const void* p = unbox(v);
  if (is_predeclared(v.type, "string")) {
    std::string_view s = view(*static_cast<const GoString*>(p));
    it.kind = s == "*" ? PathItem::Wildcard : PathItem::Key;
    it.key = s;
  } else if (is_predeclared(v.type, "int") || is_predeclared(v.type, "int64")) {
    it.kind = PathItem::Index;
    // The script's int is read as 64 bits here, the same as int64.
    it.index = *static_cast<const int64_t*>(p);
  } else if (v.type->kind == Kind::Int32 && v.type->pkg_path.empty() && *static_cast<const int32_t*>(p) == '*') {
    it.kind = PathItem::Wildcard;
  }
  // Whatever else came in stays Nothing: a float 1 or an int32 1 is no index, although it prints
  // as one.
  return it;
}

Node Node::invalid(std::string error) {
  Node n;
  n.error_ = std::move(error);
  return n;
}

// The caller vouches that kind fits text; size and keys rely on it when they start behind the
// opening bracket.
Node Node::of(NodeKind kind, std::string text) {
  Node n;
  n.kind_ = kind;
  n.text_ = std::move(text);
  return n;
}

Node lookup(std::string_view json, const std::vector<PathItem>& path) {
  Walker w(json, path);
  size_t pos = 0, miss = 0;
  try {
    auto r = w.find(pos, 0, &miss);
    if (!r) return Node::invalid(not_found(path, miss));
    // A found text has at least one byte, since skip_value throws when there is no value. The kind
    // is read before the text is moved away.
    NodeKind k = kind_of((*r)[0]);
    return Node::of(k, std::move(*r));
  } catch (const ReadError& e) {
    return Node::invalid(e.text);
  }
}

Node Node::get(const std::vector<PathItem>& path) const {
  // An invalid node returns itself, so a chain of gets reports the first failure.
  if (kind_ == NodeKind::Invalid) return *this;
  return lookup(text_, path);
}

std::string Node::to_string() const {
  if (kind_ == NodeKind::String) {
    GoString gs{nullptr, 0};
    // If decoding fails, the raw JSON text with its quotes is returned instead.
    if (!UnmarshalInto(text_, plain_types().string, &gs)) return std::string(view(gs));
  }
  return kind_ == NodeKind::Invalid ? std::string() : text_;
}

double Node::to_float64() const {
  switch (kind_) {
    case NodeKind::Number: case NodeKind::String: {
      auto r = strconv::ParseFloat(kind_ == NodeKind::Number ? text_ : to_string(), 64);
      // Text that does not parse as a number counts as 0, the same as null, arrays and objects.
      return r.ok() ? r.value : 0;
    }
    case NodeKind::Bool: return text_ == "true" ? 1 : 0;
    default: return 0;
  }
}

bool Node::to_bool() const {
  switch (kind_) {
    case NodeKind::Bool: return text_ == "true";
    case NodeKind::Number: return to_float64() != 0;
    case NodeKind::String: {
      std::string s = to_string();
      return !s.empty() && s != "false" && s != "0";
    }
    default: return false;
  }
}

int64_t Node::size() const {
  // Counting goes through keys, so a repeated member name counts each time it occurs.
  if (kind_ == NodeKind::Object) return int64_t(keys().size());
  if (kind_ != NodeKind::Array) return 0;
  std::vector<PathItem> none;
  Walker w(text_, none);
  int64_t n = 0;
  try {
    // Position 1 is just behind the opening '['. A fault later in the text ends the count with
    // what was seen so far.
    size_t pos = 1;
    for (; w.element(pos, n == 0); n++) w.skip_value(pos);
  } catch (const ReadError&) {
  }
  return n;
}

std::vector<std::string> Node::keys() const {
  std::vector<std::string> ks;
  if (kind_ != NodeKind::Object) return ks;
  std::vector<PathItem> none;
  Walker w(text_, none);
  try {
    size_t pos = 1;
    std::string key;
    while (w.member(pos, key)) {
      ks.push_back(key);
      w.skip_value(pos);
    }
  } catch (const ReadError&) {
  }
  return ks;
}

// out is set to nil first, so an invalid node leaves nil behind along with its error.
Error Node::value(GoEface* out) const {
  *out = GoEface{nullptr, nullptr};
  if (kind_ == NodeKind::Invalid) {
    Error e;
    e.kind = ErrorKind::Plain;
    e.text = error_;
    return e;
  }
  return UnmarshalInto(text_, plain_types().slice->elem, out);
}

}  // namespace zerl::gostd::json
