// The tree's path language: parsing into steps and filters, and selection.
#include <deque>
#include <unordered_set>

#include "stdlib/encoding/xml/tree.h"

namespace zerl::gostd::xml {

namespace {

// Compiles path text into a list of steps and runs those steps over an element tree. Compile cuts
// the text at each "/" outside brackets, ParseStep splits a piece into selector and filters, and
// ParseFilter classifies one bracket's content; a failure at any level makes the whole path
// invalid. Select starts with one context element and lets each step turn the current contexts
// into the next, without duplicates. For the step kinds that take filters, ApplyFilters narrows
// the candidates of one context at a time, with Keep judging single elements.
bool ValidName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c == '[' || c == ']' || c == '(' || c == ')' || c == '@' || c == '=' || c == '\'' || c == '"' || c == '/') {
      return false;
    }
  }
  return true;
}

std::pair<std::string, std::string> Split(std::string_view s) {
  size_t colon = s.find(':');
  // Only a single colon with text on both sides separates a prefix: "p:b" gives "p" and "b", while
  // ":b", "b:" and "a:b:c" stay whole with an empty prefix.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == s.size() ||
      s.find(':', colon + 1) != std::string_view::npos) {
    return {"", std::string(s)};
  }
  return {std::string(s.substr(0, colon)), std::string(s.substr(colon + 1))};
}

bool TagMatches(const Element& e, const std::string& space, const std::string& tag) {
  return (tag == "*" || e.tag == tag) && (space.empty() || e.space == space);
}

// 'v' or "v".
bool Quoted(std::string_view s, std::string& out) {
  if (s.size() < 2 || (s[0] != '\'' && s[0] != '"') || s.back() != s[0]) return false;
  std::string_view in = s.substr(1, s.size() - 2);
  // There is no escape for the enclosing quote, so a value holding one kind must be enclosed in
  // the other, as in "it's".
  if (in.find(s[0]) != std::string_view::npos) return false;
  out = std::string(in);
  return true;
}

bool ParseFilter(std::string_view c, Path::Filter& f) {
  if (c.empty()) return false;
  size_t digits = c[0] == '-' ? 1 : 0;
  // All digits after an optional minus means a position. A lone "-" has no digits and goes on to
  // be read as a name.
  if (digits < c.size() && c.find_first_not_of("0123456789", digits) == std::string_view::npos) {
    // Nine digits always fit an int, so stoi cannot throw out of range.
    if (c.size() - digits > 9) return false;
    int n = std::stoi(std::string(c));
    // Positions count from 1 at the front and from -1 at the back, which leaves no meaning for 0.
    if (n == 0) return false;
    f.kind = Path::Filter::Position;
    f.position = n;
    return true;
  }
  bool attr = c[0] == '@';
  if (attr) c.remove_prefix(1);
  // The first "=" splits name from value, so a quoted value may contain further ones.
  size_t eq = c.find('=');
  std::string_view name = c.substr(0, eq);
  bool has_value = eq != std::string_view::npos;
  if (has_value && !Quoted(c.substr(eq + 1), f.value)) return false;
  // This has to come before ValidName, which refuses parentheses. With a leading "@" the same text
  // is therefore invalid.
  if (!attr && name == "text()") {
    f.kind = has_value ? Path::Filter::TextValue : Path::Filter::Text;
    return true;
  }
  if (!ValidName(name)) return false;
  std::tie(f.space, f.name) = Split(name);
  if (attr) {
    f.kind = has_value ? Path::Filter::AttrValue : Path::Filter::Attr;
  } else {
    f.kind = has_value ? Path::Filter::ChildValue : Path::Filter::Child;
  }
  return true;
}

// One step's text: a selector and its filters.
bool ParseStep(std::string_view seg, Path::Step& st) {
  size_t open = seg.find('[');
  std::string_view head = seg.substr(0, open);
  if (head == ".") {
    st.kind = Path::Step::Self;
  } else if (head == "..") {
    st.kind = Path::Step::Parent;
  } else if (head == "*") {
    st.kind = Path::Step::Children;
    st.tag = "*";
  } else if (ValidName(head)) {
    st.kind = Path::Step::Children;
    std::tie(st.space, st.tag) = Split(head);
    // The bare "*" was taken above, so this refuses a prefixed wildcard such as "p:*".
    if (st.tag == "*") return false;
  } else {
    return false;
  }
  // Without a bracket open is npos, which is past the end, and the loop does not run.
  size_t i = open;
  while (i < seg.size()) {
    // Only another filter may follow a closed one: "a[1]b" is refused here.
    if (seg[i] != '[') return false;
    char quote = 0;
    size_t j = i + 1;
    for (; j < seg.size(); ++j) {
      // A "]" inside quotes belongs to the value, so [b='x]y'] ends at the last bracket.
      if (quote != 0) {
        if (seg[j] == quote) quote = 0;
      } else if (seg[j] == '\'' || seg[j] == '"') {
        quote = seg[j];
      } else if (seg[j] == ']') {
        break;
      }
    }
    // The scan ran off the end: the bracket, or a quote within it, was not closed.
    if (j == seg.size()) return false;
    Path::Filter f;
    if (!ParseFilter(seg.substr(i + 1, j - i - 1), f)) return false;
    st.filters.push_back(std::move(f));
    i = j + 1;
  }
  return true;
}

bool Keep(const Element& e, const Path::Filter& f) {
  switch (f.kind) {
    case Path::Filter::Attr:
    case Path::Filter::AttrValue:
      for (const TreeAttr& a : e.attrs) {
        // Attribute prefixes must be equal, so [@k] does not match p:k. Child filters go through
        // TagMatches instead, where an empty prefix matches any.
        if (a.space == f.space && a.key == f.name && (f.kind == Path::Filter::Attr || a.value == f.value)) {
          return true;
        }
      }
      return false;
    case Path::Filter::Child:
    case Path::Filter::ChildValue:
      for (const auto& c : e.children()) {
        if (c->kind() != NodeKind::Element) continue;
        auto* ce = static_cast<const Element*>(c.get());
        if (TagMatches(*ce, f.space, f.name) && (f.kind == Path::Filter::Child || ce->Text() == f.value)) {
          return true;
        }
      }
      return false;
    case Path::Filter::Text:
      return !e.Text().empty();
    case Path::Filter::TextValue:
      return e.Text() == f.value;
    // Positions depend on the whole candidate list, so ApplyFilters deals with them and does not
    // pass them here.
    case Path::Filter::Position:
      return true;
  }
  return false;
}

void ApplyFilters(std::vector<Element*>& cands, const std::vector<Path::Filter>& filters) {
  // Filters apply in the order written, each to the survivors of the one before: a[c][1] is the
  // first a that has a c, not the first a if it has one.
  for (const Path::Filter& f : filters) {
    if (f.kind == Path::Filter::Position) {
      auto n = static_cast<long long>(cands.size());
      // With three candidates, 1 gives index 0, -1 gives 2, and -4 gives -1, which is out of range
      // and empties the list. The signed type keeps that negative result comparable.
      long long i = f.position > 0 ? f.position - 1 : n + f.position;
      if (i >= 0 && i < n) {
        Element* e = cands[static_cast<size_t>(i)];
        cands.assign(1, e);
      } else {
        cands.clear();
      }
      continue;
    }
    std::erase_if(cands, [&](Element* e) { return !Keep(*e, f); });
  }
}

}  // namespace

std::optional<Path> Path::Compile(std::string_view text, std::string* error) {
  auto fail = [&](std::string msg) -> std::optional<Path> {
    if (error) *error = std::move(msg) + ": " + std::string(text);
    return std::nullopt;
  };
  Path p;
  size_t pos = 0;
  if (text.empty()) return fail("empty path");
  if (text[0] == '/') {
    p.steps_.push_back(Step{Step::Root, "", "", {}});
    pos = 1;
    if (pos < text.size() && text[pos] == '/') {
      p.steps_.push_back(Step{Step::Descendants, "", "", {}});
      pos = 2;
    }
    if (pos == text.size()) {
      if (p.steps_.back().kind == Step::Descendants) return fail("path ends with //");
      return p;
    }
  }
  for (;;) {
    size_t end = pos;
    char quote = 0;
    // A "/" within brackets is part of a filter value, as in a[b='x/y']. Quotes count only inside
    // brackets; elsewhere they stay in the step for ValidName to refuse.
    int brackets = 0;
    for (; end < text.size(); ++end) {
      char c = text[end];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (brackets > 0 && (c == '\'' || c == '"')) {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '/' && brackets == 0) {
        break;
      }
    }
    Step st;
    if (!ParseStep(text.substr(pos, end - pos), st)) return fail("invalid path step");
    p.steps_.push_back(std::move(st));
    if (end == text.size()) return p;
    pos = end + 1;
    // The second slash of "//" becomes a Descendants step of its own, so "a//b" compiles to
    // Children a, Descendants, Children b. A third slash leaves an empty step, which ParseStep
    // refuses.
    if (pos < text.size() && text[pos] == '/') {
      p.steps_.push_back(Step{Step::Descendants, "", "", {}});
      ++pos;
    }
    if (pos == text.size()) return fail("path ends with /");
  }
}

// On the document, "r/a[2]/b" takes the contexts from the document to r, then to the second a in
// r, then to the b children of that a. The const_cast lets a const starting element appear among
// the mutable results.
std::vector<Element*> Path::Select(const Element& from) const {
  std::vector<Element*> ctx{const_cast<Element*>(&from)};
  for (const Step& st : steps_) {
    std::vector<Element*> next;
    std::unordered_set<Element*> seen;
    auto add = [&](Element* e) {
      // Several contexts can reach the same element, as two siblings do with "..", and it is kept
      // only at its first appearance.
      if (seen.insert(e).second) next.push_back(e);
    };
    switch (st.kind) {
      case Step::Root: {
        // All contexts belong to one tree, so climbing from one of them is enough. In a detached
        // subtree the climb ends at that subtree's own top.
        Element* top = ctx.empty() ? const_cast<Element*>(&from) : ctx.front();
        while (top->parent() != nullptr) top = top->parent();
        add(top);
        break;
      }
      case Step::Descendants: {
        // Every element under the contexts and the contexts themselves, level by level.
        std::deque<Element*> queue(ctx.begin(), ctx.end());
        while (!queue.empty()) {
          Element* e = queue.front();
          queue.pop_front();
          // One context may lie below another and be queued twice; the second visit is skipped
          // together with its children.
          if (!seen.insert(e).second) continue;
          next.push_back(e);
          for (const auto& c : e->children()) {
            if (c->kind() == NodeKind::Element) queue.push_back(static_cast<Element*>(c.get()));
          }
        }
        break;
      }
      case Step::Self:
      case Step::Parent:
      case Step::Children:
        for (Element* c : ctx) {
          std::vector<Element*> cands;
          if (st.kind == Step::Self) {
            cands.push_back(c);
          } else if (st.kind == Step::Parent) {
            if (c->parent() != nullptr) cands.push_back(c->parent());
          } else {
            for (const auto& ch : c->children()) {
              if (ch->kind() != NodeKind::Element) continue;
              auto* e = static_cast<Element*>(ch.get());
              if (TagMatches(*e, st.space, st.tag)) cands.push_back(e);
            }
          }
          // Filtering happens per context, before the merge, so "//b[1]" means the first b child
          // of each parent rather than the first b overall.
          ApplyFilters(cands, st.filters);
          for (Element* e : cands) add(e);
        }
        break;
    }
    ctx = std::move(next);
    if (ctx.empty()) break;
  }
  return ctx;
}

}  // namespace zerl::gostd::xml
