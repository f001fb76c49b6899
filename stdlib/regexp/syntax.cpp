// Go-only syntax checks, literal prefixes and replacement-template references.
#include "stdlib/regexp/syntax.h"

#include "stdlib/unicode/unicode.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::regexp {

namespace {

using utf8::Rune;

// Go's parse tree may be at most 1000 deep; each group adds a level.
constexpr int kMaxDepth = 1000;

// A correctly encoded U+FFFD also decodes to RuneError, but with size 3, so the size test is what
// singles out a bad byte.
bool invalidAt(std::string_view s, size_t i) {
  auto d = utf8::DecodeRune(s.substr(i));
  return d.r == utf8::RuneError && d.size == 1;
}

bool knownUnicodeClass(std::string_view name) {
  return name == "Any" || unicode::Category(name) != nullptr || unicode::Script(name) != nullptr;
}

}  // namespace

// Makes one pass from left to right and returns at the first hit, so the reported error is the
// leftmost one. It tracks just enough syntax (escapes, quotes, classes, group depth) to know which
// characters are special. With posix set, the \Q, \C, \p and (?P< checks are off, leaving UTF-8
// and nesting.
std::optional<std::pair<size_t, SyntaxError>> goOnlyError(std::string_view s, bool posix) {
  // from is where the construct holding the bad byte starts: an error before it wins.
  auto utf8Error = [&](size_t at, size_t from = std::string_view::npos, size_t end = std::string_view::npos) {
    // The offset returned is the start of the construct, while the error text starts at the bad
    // byte itself and runs to end, or to the end of the pattern.
    return std::make_pair(from == std::string_view::npos ? at : from,
                          SyntaxError{"invalid UTF-8", std::string(s.substr(at, end == std::string_view::npos ? end : end - at))});
  };
  int depth = 0;
  // classFirst holds just after [ or [^, where a ] is a member and not the end: in []a] the first
  // ] leaves the class open and the second closes it.
  bool inClass = false, classFirst = false;
  size_t i = 0;
  while (i < s.size()) {
    if (invalidAt(s, i)) return utf8Error(i);
    char c = s[i];
    if (c == '\\' && i + 1 < s.size()) {
      char e = s[i + 1];
      if (!posix && !inClass && e == 'Q') {
        size_t end = s.find("\\E", i + 2);
        // Without a \E the quote runs to the end of the pattern. Quoted text is skipped whole, so
        // a ( or [ in it changes neither depth nor inClass.
        size_t stop = end == std::string_view::npos ? s.size() : end;
        for (size_t k = i + 2; k < stop; k += size_t(utf8::DecodeRune(s.substr(k)).size))
          if (invalidAt(s, k)) return utf8Error(k, i, stop);
        i = end == std::string_view::npos ? s.size() : end + 2;
        continue;
      }
      classFirst = false;
      if (!posix && !inClass && e == 'C')
        return std::make_pair(i, SyntaxError{"invalid escape sequence", "\\C"});
      // Unlike \Q and \C, this form is checked inside a class too, since [\p{Greek}] names a
      // Unicode class just as \p{Greek} does.
      if (!posix && (e == 'p' || e == 'P') && i + 2 < s.size()) {
        std::string_view name, seq;
        size_t next;
        // For \p{Greek} at offset 0, end is 8, seq is all 9 bytes, name is the 5 bytes from offset
        // 3, and next is 9. The form without braces takes one rune as its name, as in \pL.
        if (s[i + 2] == '{') {
          size_t end = s.find('}', i + 3);
          if (end == std::string_view::npos) return std::nullopt;  // RE2 reports it
          seq = s.substr(i, end + 1 - i);
          name = s.substr(i + 3, end - i - 3);
          next = end + 1;
        } else {
          if (invalidAt(s, i + 2)) return utf8Error(i + 2);
          int w = utf8::DecodeRune(s.substr(i + 2)).size;
          seq = s.substr(i, 2 + size_t(w));
          name = s.substr(i + 2, size_t(w));
          next = i + 2 + size_t(w);
        }
        // name must still be a view into s here: the offset of a bad byte in the pattern comes
        // from subtracting the two data pointers.
        for (size_t k = 0; k < name.size(); k += size_t(utf8::DecodeRune(name.substr(k)).size))
          if (invalidAt(name, k))
            return utf8Error(size_t(name.data() - s.data()) + k, i, size_t(name.data() - s.data()) + name.size());
        // The caret negates the class and is no part of its name. seq keeps it, so the error shows
        // the text as written.
        if (!name.empty() && name[0] == '^') name.remove_prefix(1);
        if (!knownUnicodeClass(name))
          return std::make_pair(i, SyntaxError{"invalid character class range", std::string(seq)});
        i = next;
        continue;
      }
      // The escaped rune is stepped over whole, so \( does not count as a group and \] does not
      // close a class.
      i++;
      if (invalidAt(s, i)) return utf8Error(i);
      i += size_t(utf8::DecodeRune(s.substr(i)).size);
      continue;
    }
    size_t w = size_t(utf8::DecodeRune(s.substr(i)).size);
    if (inClass) {
      // In [[:alpha:]] the ] of :] must not end the outer class. If no :] follows, the [ is an
      // ordinary member.
      if (c == '[' && i + 1 < s.size() && s[i + 1] == ':') {
        size_t end = s.find(":]", i + 2);
        if (end != std::string_view::npos) {
          i = end + 2;
          classFirst = false;
          continue;
        }
      }
      // This test has to come before classFirst is cleared, or a leading ] would close the class.
      if (c == ']' && !classFirst) inClass = false;
      classFirst = false;
      i += w;
      continue;
    }
    if (c == '[') {
      inClass = classFirst = true;
      i++;
      // Stepping over the ^ here keeps classFirst set for the character after it, as [^]a] needs.
      if (i < s.size() && s[i] == '^') i++;
      continue;
    }
    if (!posix && s.substr(i, 4) == "(?P<") {
      // Go allows only ASCII word characters in group names; RE2 takes any letter.
      size_t end = s.find('>', i + 4);
      if (end != std::string_view::npos) {
        std::string_view name = s.substr(i + 4, end - i - 4);
        for (size_t k = 0; k < name.size(); k++) {
          // This comes before the range test because a bad byte is also at least 0x80 and would
          // otherwise be reported as an invalid name. Going byte by byte is enough: the first byte
          // of a longer rune already returns below.
          if (invalidAt(name, k)) return utf8Error(i + 4 + k, i);
          if (static_cast<unsigned char>(name[k]) >= 0x80)
            return std::make_pair(i, SyntaxError{"invalid named capture",
                                                 std::string(s.substr(i, end + 1 - i))});
        }
      }
    }
    // The 1000th group open at once is refused, 999 pass. Closing a group gives its level back, so
    // (a)(b) only reaches depth 1.
    if (c == '(' && ++depth >= kMaxDepth)
      return std::make_pair(i, SyntaxError{"expression nests too deeply", std::string(s)});
    if (c == ')') depth--;
    i += w;
  }
  return std::nullopt;
}

// ---- literal prefix ----

namespace {

// Walks the pattern (already known to be valid) the way Go's compiled program reads: a chain
// of single, case-sensitive runes from the start, captures being transparent.
class PrefixScan {
 public:
  // The scan keeps a view, so the pattern must outlive it.
  PrefixScan(std::string_view s, bool posix) : s_(s), posix_(posix) {}

  // What one sequence or alternation contributes. text can take in groups and repeated literals,
  // while lead stops at the first of either: ab{2}c has text abbc but lead a.
  struct Seq {
    std::string text;  // the literal chain
    bool complete = true;
    std::string lead;  // the leading plain literals, which Go factors out of alternations
    bool beginsAnchored = false, endsAnchored = false;
    int atoms = 0;
  };

  // Alternatives up to a ')' or the end.
  Seq alternation(bool anchoredMiddle = false) {
    std::vector<Seq> branches;
    branches.push_back(sequence(anchoredMiddle));
    while (i_ < s_.size() && s_[i_] == '|') {
      i_++;
      branches.push_back(sequence(anchoredMiddle));
    }
    // A single branch is passed on with its anchors and atom count. The result for several
    // branches leaves those at their defaults, which literalPrefix relies on.
    if (branches.size() == 1) return branches[0];
    Seq r;
    r.complete = false;
    bool same = true;
    // Branches that all spell the same complete text, as in ab|ab, count as that one literal.
    for (const Seq& b : branches) same = same && b.complete && b.text == branches[0].text;
    if (same) {
      r.text = branches[0].text;
      r.complete = true;
      return r;
    }
    // The shared prefix is taken from lead, not text: abc|abd gives ab, but abc|ab+ gives only a,
    // because the repeated b is not in the second lead.
    std::string_view common = branches[0].lead;
    for (const Seq& b : branches) {
      size_t n = 0;
      while (n < common.size() && n < b.lead.size() && common[n] == b.lead[n]) n++;
      common = common.substr(0, n);
    }
    // Keep whole runes only.
    while (!common.empty() && (static_cast<unsigned char>(common.back()) & 0xC0) == 0x80)
      common.remove_suffix(1);
    if (!common.empty() && static_cast<unsigned char>(common.back()) >= 0xC0)
      common.remove_suffix(1);
    r.text = std::string(common);
    return r;
  }

  // A position short of the end of the string means the scan met a ) that has no ( in that string.
  size_t pos() const { return i_; }

 private:
  // Group hands its inner text to the chain, while Capture ends the chain. None and Flags match
  // nothing and are not counted as atoms.
  enum class Kind { Lit, Group, Capture, Flags, BeginText, EndText, Other, None };
  struct Atom {
    Kind kind = Kind::None;
    Rune r = 0;
    Seq inner;
    std::string quoted;  // the runes of \Q...\E before the last, which is r
  };
  // The defaults stand for an atom without an operator; present tells that from an explicit {1}.
  struct Repeat {
    int min = 1, max = 1;  // max -1: unbounded
    bool present = false;
  };

  // atom() consumes escapes, quotes, classes and whole groups, so a | or ) seen here is a real end
  // of the sequence.
  bool more() const { return i_ < s_.size() && s_[i_] != '|' && s_[i_] != ')'; }

  Rune next() {
    auto d = utf8::DecodeRune(s_.substr(i_));
    i_ += size_t(d.size > 0 ? d.size : 1);
    return d.r;
  }

  // Under the i flag a rune with another case form has no single spelling: (?i)a is not literal,
  // (?i)1 is.
  bool literal(Rune r) const {
    if (r == utf8::RuneError) return false;
    return !fold_ || unicode::SimpleFold(r) == r;
  }

  static int hexVal(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // An escape after the backslash: a rune, or -1 for a class or assertion (kind set).
  Rune escape(Kind* kind) {
    *kind = Kind::Lit;
    char c = s_[i_];
    switch (c) {
      case 'x': {
        i_++;
        Rune v = 0;
        // The braced form takes digits up to the }, the plain one at most two: \x{41} and \x41
        // both give 4 * 16 + 1 = 65.
        if (i_ < s_.size() && s_[i_] == '{') {
          i_++;
          while (i_ < s_.size() && s_[i_] != '}') v = v * 16 + hexVal(s_[i_++]);
          i_++;
        } else {
          for (int k = 0; k < 2 && i_ < s_.size(); k++) v = v * 16 + hexVal(s_[i_++]);
        }
        return v;
      }
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        Rune v = 0;
        // At most three octal digits belong to the escape: \101 goes 1, 8, 65.
        for (int k = 0; k < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; k++)
          v = v * 8 + (s_[i_++] - '0');
        return v;
      }
      case 'a': i_++; return 7;
      case 'f': i_++; return 12;
      case 't': i_++; return 9;
      case 'n': i_++; return 10;
      case 'r': i_++; return 13;
      case 'v': i_++; return 11;
      case 'A': i_++; *kind = Kind::BeginText; return -1;
      case 'z': i_++; *kind = Kind::EndText; return -1;
      case 'p': case 'P':
        i_++;
        if (i_ < s_.size() && s_[i_] == '{') {
          size_t end = s_.find('}', i_);
          i_ = end == std::string_view::npos ? s_.size() : end + 1;
        } else if (i_ < s_.size()) {
          next();
        }
        *kind = Kind::Other;
        return -1;
      default:
        // The letters with a rune value or an anchor are handled above, so those left here match
        // no fixed rune.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
          i_++;  // \d \s \w \b \B and friends
          *kind = Kind::Other;
          return -1;
        }
        return next();  // escaped punctuation
    }
  }

  // A bracketed class: a rune when it holds exactly one, else Other.
  Atom charClass() {
    i_++;  // [
    bool negated = i_ < s_.size() && s_[i_] == '^';
    if (negated) i_++;
    int count = 0;
    bool simple = true;
    Rune single = 0;
    bool first = true;
    // first lets a ] directly after [ or [^ count as a member.
    while (i_ < s_.size() && (s_[i_] != ']' || first)) {
      first = false;
      if (s_[i_] == '[' && i_ + 1 < s_.size() && s_[i_ + 1] == ':') {
        size_t end = s_.find(":]", i_ + 2);
        if (end != std::string_view::npos) {
          i_ = end + 2;
          simple = false;
          continue;
        }
      }
      Rune r;
      if (s_[i_] == '\\') {
        i_++;
        Kind k;
        r = escape(&k);
        if (k != Kind::Lit) simple = false;
      } else {
        r = next();
      }
      // A - that is not followed by ] makes a range, so the class is no longer a single rune.
      if (i_ + 1 < s_.size() && s_[i_] == '-' && s_[i_ + 1] != ']') simple = false;
      count++;
      single = r;
    }
    i_++;  // ]
    Atom a;
    // [.] becomes the literal dot, while [ab], [a-z], [^a] and [[:digit:]] become Other and end
    // the chain.
    a.kind = (!negated && simple && count == 1 && literal(single)) ? Kind::Lit : Kind::Other;
    a.r = single;
    return a;
  }

  // Flags of (?flags) or (?flags:...): the fold and multi-line flags after it.
  void flags(bool* fold, bool* multiline, bool* colon) {
    // A minus applies to the flags after it: i-m sets fold and clears multiline. Flags not named
    // keep their current value.
    bool neg = false;
    while (i_ < s_.size() && s_[i_] != ')' && s_[i_] != ':') {
      char c = s_[i_++];
      if (c == '-') neg = true;
      if (c == 'i') *fold = !neg;
      if (c == 'm') *multiline = !neg;
    }
    *colon = i_ < s_.size() && s_[i_] == ':';
    i_++;
  }

  // Consumes one atom without its repeat operator. The caller must have checked more(), since the
  // first byte is read at once.
  Atom atom(bool anchoredMiddle) {
    Atom a;
    char c = s_[i_];
    if (c == '(') {
      i_++;
      bool capture = true;
      // Flags set inside a group end with it: in (?i:a)b the b is case-sensitive again. The bare
      // (?i) form returns early without restoring, and the enclosing group undoes it.
      bool saveFold = fold_, saveMulti = multiline_;
      if (!posix_ && i_ < s_.size() && s_[i_] == '?') {
        i_++;
        if (s_[i_] == 'P') {
          i_ = s_.find('>', i_) + 1;
        } else {
          bool colon;
          flags(&fold_, &multiline_, &colon);
          if (!colon) {
            a.kind = Kind::Flags;  // the flags stay for the rest of the group
            return a;
          }
          capture = false;
        }
      }
      a.inner = alternation();
      i_++;  // )
      fold_ = saveFold, multiline_ = saveMulti;
      a.kind = capture && anchoredMiddle ? Kind::Capture : Kind::Group;
      return a;
    }
    if (c == '[') return charClass();
    if (c == '.') {
      i_++;
      a.kind = Kind::Other;
      return a;
    }
    if (c == '^' || c == '$') {
      i_++;
      // In posix syntax or under the m flag these also match at line breaks, so they do not count
      // as text anchors.
      bool text = !posix_ && !multiline_;
      a.kind = text ? (c == '^' ? Kind::BeginText : Kind::EndText) : Kind::Other;
      return a;
    }
    if (c == '\\') {
      i_++;
      if (!posix_ && s_[i_] == 'Q') {
        i_++;
        size_t end = s_.find("\\E", i_);
        std::string_view q = s_.substr(i_, end == std::string_view::npos ? s_.size() - i_ : end - i_);
        i_ = end == std::string_view::npos ? s_.size() : end + 2;
        if (q.empty()) return a;  // None
        // An operator after \E applies to the last quoted rune only: \Qab\E+ is a followed by b+,
        // so quoted is a and r is b.
        auto last = utf8::DecodeLastRune(q);
        a.quoted = std::string(q.substr(0, q.size() - size_t(last.size)));
        a.r = last.r;
        a.kind = Kind::Lit;
        return a;
      }
      Kind k;
      a.r = escape(&k);
      a.kind = k == Kind::Lit && !literal(a.r) ? Kind::Other : k;
      return a;
    }
    a.r = next();
    a.kind = literal(a.r) ? Kind::Lit : Kind::Other;
    return a;
  }

  // Without a digit it returns false and leaves *i where it was, with *v set to 0.
  static bool digits(std::string_view s, size_t* i, int* v) {
    size_t start = *i;
    long n = 0;
    while (*i < s.size() && s[*i] >= '0' && s[*i] <= '9') n = n * 10 + (s[(*i)++] - '0');
    *v = int(n);
    return *i > start;
  }

  Repeat repeat() {
    Repeat q;
    if (i_ >= s_.size()) return q;
    char c = s_[i_];
    if (c == '*' || c == '+' || c == '?') {
      i_++;
      q = {c == '+' ? 1 : 0, c == '?' ? 1 : -1, true};
    } else if (c == '{') {
      // A separate index is used so that a { which starts no valid count, as in a{,2}, leaves i_
      // alone and is read next as a literal.
      size_t j = i_ + 1;
      int lo, hi;
      if (!digits(s_, &j, &lo)) return q;
      hi = lo;
      if (j < s_.size() && s_[j] == ',') {
        j++;
        if (!digits(s_, &j, &hi)) hi = -1;
      }
      if (j >= s_.size() || s_[j] != '}') return q;
      i_ = j + 1;
      q = {lo, hi, true};
    } else {
      return q;
    }
    if (i_ < s_.size() && s_[i_] == '?') i_++;  // non-greedy
    return q;
  }

  // Builds the literal chain until something variable sets stopped, then goes on consuming atoms
  // without adding text.
  Seq sequence(bool anchoredMiddle) {
    Seq seq;
    bool stopped = false, leadOpen = true;
    auto add = [&](const std::string& text, bool complete, const Repeat& q) {
      // This must come before the min test: ab{0}c still reads on to ac, whereas ab?c stops at a.
      if (q.present && q.max == 0) return;  // x{0} matches the empty string
      if (q.present && q.min == 0) {
        stopped = true;
        return;
      }
      int times = q.present ? q.min : 1;
      // For a literal x, x{2} adds xx and the chain goes on, while x{2,5} adds xx and ends it, as
      // what follows varies.
      for (int k = 0; k < times; k++) seq.text += text;
      if (!complete || (q.present && q.max != q.min)) stopped = true;
    };
    while (more()) {
      Atom a = atom(anchoredMiddle);
      Repeat q = repeat();
      seq.atoms++;
      if (seq.atoms == 1) seq.beginsAnchored = a.kind == Kind::BeginText && !q.present;
      // Overwritten for each atom, so the value left at the end is that of the last one.
      seq.endsAnchored = a.kind == Kind::EndText && !q.present;
      // The rest must still be parsed: the caller expects i_ at the |, ) or end, and the closing
      // anchor has yet to be noted.
      if (stopped) continue;
      switch (a.kind) {
        case Kind::None:
        case Kind::Flags:
          // Undoing the count lets the atom after leading flags still be the first, so ^ is
          // recognized in (?i)^a.
          seq.atoms--;
          break;
        case Kind::Lit: {
          std::string r;
          utf8::AppendRune(r, a.r);
          // Quoted runes before the last go in as plain literals (when not folded).
          std::string quoted;
          for (size_t k = 0; k < a.quoted.size();) {
            auto d = utf8::DecodeRune(std::string_view(a.quoted).substr(k));
            // With the i flag, \Q1a2\E yields only 1: the a has two cases and ends the chain, and
            // what came before it is kept.
            if (!literal(d.r)) {
              stopped = true;
              break;
            }
            quoted.append(a.quoted, k, size_t(d.size));
            k += size_t(d.size);
          }
          seq.text += quoted;
          if (leadOpen) seq.lead += quoted;
          // The last rune r must not be added once an earlier quoted rune has ended the chain, or
          // the text would have a gap.
          if (stopped) break;
          if (leadOpen && !q.present) seq.lead += r;
          if (q.present) leadOpen = false;
          add(r, true, q);
          break;
        }
        case Kind::Group:
          leadOpen = false;
          add(a.inner.text, a.inner.complete, q);
          break;
        default:
          leadOpen = false;
          if (!(q.present && q.max == 0)) stopped = true;
          break;
      }
    }
    seq.complete = !stopped;
    return seq;
  }

  std::string_view s_;
  bool posix_;
  size_t i_ = 0;
  // The flags in force at i_; they change as the scan passes flag groups, so atoms must be read in
  // order.
  bool fold_ = false, multiline_ = false;
};

}  // namespace

// Scans the whole pattern first; if it is anchored at both ends, the part between the anchors is
// scanned again under stricter rules. So abc gives abc and true, ab+c gives ab and false.
std::pair<std::string, bool> literalPrefix(std::string_view s, bool posix) {
  PrefixScan whole(s, posix);
  PrefixScan::Seq top = whole.alternation();
  bool alternation = whole.pos() < s.size();
  // Has to precede the reads of s[0] and s.back().
  if (s.empty()) return {"", true};
  // beginsAnchored alone also holds for (?i)^a$, where cutting the first byte would not remove the
  // anchor, so the text itself must start with it.
  bool headAnchor = s[0] == '^' || s.substr(0, 2) == "\\A";
  // Alternatives at the top level leave atoms at 0, which keeps ^a|b$ out. At least two atoms
  // means the opening and closing anchors are distinct and can both be cut off.
  if (!alternation && headAnchor && top.beginsAnchored && top.endsAnchored && top.atoms >= 2) {
    // Patterns anchored at both ends run on Go's one-pass matcher, whose prefix stops at
    // captures and is complete only when the text is all there is between the anchors.
    size_t head = s[0] == '^' ? 1 : 2, tail = s.back() == '$' ? 1 : 2;
    std::string_view middle = s.substr(head, s.size() - head - tail);
    PrefixScan inner(middle, posix);
    PrefixScan::Seq in = inner.alternation(true);
    if (inner.pos() < middle.size()) return {"", false};
    // For ^$ the middle is empty, which gives false, although the empty pattern above gives true.
    return {in.text, in.complete && !in.text.empty()};
  }
  return {top.text, top.complete};
}

// s starts just after the $. On false, ref is left untouched.
bool extractTemplateRef(std::string_view s, TemplateRef* ref) {
  if (s.empty()) return false;
  bool brace = false;
  if (s[0] == '{') {
    brace = true;
    s.remove_prefix(1);
  }
  size_t i = 0;
  // Takes the longest run of name characters: 1x is the name 1x and not group 1 followed by x.
  while (i < s.size()) {
    auto d = utf8::DecodeRune(s.substr(i));
    if (!unicode::IsLetter(d.r) && !unicode::IsDigit(d.r) && d.r != '_') break;
    i += size_t(d.size);
  }
  if (i == 0) return false;  // an empty name is not one
  std::string_view name = s.substr(0, i);
  if (brace) {
    if (i >= s.size() || s[i] != '}') return false;
    i++;
  }
  int num = 0;
  for (char c : name) {
    // The limit is tested before multiplying, so nine digits (up to 999999999) still fit in an int
    // and a tenth gives -1. Non-ASCII digits pass the loop above but also end in -1.
    if (c < '0' || c > '9' || num >= 100000000) {
      num = -1;
      break;
    }
    num = num * 10 + (c - '0');
  }
  if (name[0] == '0' && name.size() > 1) num = -1;  // no leading zeros
  // name and rest are views into the caller's text and must not outlive it: {name}x gives name and
  // x.
  ref->name = name;
  ref->num = num;
  ref->rest = s.substr(i);
  return true;
}

}  // namespace zerl::gostd::regexp
