/*
 * Searches, splits, trims and rewrites UTF-8 text held in string views. Positions are byte
 * offsets, with -1 for not found, and runes are decoded only where a byte comparison would not do.
 * Many functions try an ASCII path first and fall back to runeAt or DecodeLastRune. Splitting and
 * trimming return views without copying the text, so the caller must keep the input alive.
 * Functions that change text, such as Map, Replace and Join, build a new string.
 */
#include "stdlib/strings/strings.h"

#include <cstring>
#include <limits>

#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::strings {

namespace {

// U+FFFD in UTF-8. It has static storage, so explode can return views of it.
constexpr std::string_view kRuneErrorText = "\xEF\xBF\xBD";

inline bool asciiSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next rune of s at i, with ASCII taken directly.
inline utf8::Decoded runeAt(std::string_view s, size_t i) {
  // i must be below s.size(), as the index is not checked.
  unsigned char c = s[i];
  if (c < utf8::RuneSelf) return {c, 1};
  return utf8::decodeSlow(s.substr(i));
}

// A set of ASCII bytes; built only when every byte of chars is ASCII.
struct AsciiSet {
  // One bit per byte value, with 8 words covering all 256, so any byte of the searched text is a
  // valid index. '$' is 36, which lands in word 1, bit 4. Words 4 to 7 stay zero, so a non-ASCII
  // byte is never contained.
  uint32_t bits[8] = {};
  bool contains(unsigned char c) const { return (bits[c >> 5] >> (c & 31)) & 1; }
  static bool make(std::string_view chars, AsciiSet* set) {
    for (unsigned char c : chars) {
      // On false the set may be partly filled, so callers use it only after true.
      if (c >= utf8::RuneSelf) return false;
      set->bits[c >> 5] |= 1u << (c & 31);
    }
    return true;
  }
};

}  // namespace

int64_t Index(std::string_view s, std::string_view substr) {
  // An empty substr is found at 0 here, and at s.size() in LastIndex.
  size_t i = s.find(substr);
  return i == std::string_view::npos ? -1 : static_cast<int64_t>(i);
}

int64_t LastIndex(std::string_view s, std::string_view substr) {
  size_t i = s.rfind(substr);
  return i == std::string_view::npos ? -1 : static_cast<int64_t>(i);
}

int64_t IndexByte(std::string_view s, unsigned char c) {
  const void* p = std::memchr(s.data(), c, s.size());
  return p ? static_cast<const char*>(p) - s.data() : -1;
}

int64_t LastIndexByte(std::string_view s, unsigned char c) {
  for (size_t i = s.size(); i > 0; i--)
    if (static_cast<unsigned char>(s[i - 1]) == c) return static_cast<int64_t>(i - 1);
  return -1;
}

int64_t IndexRune(std::string_view s, Rune r) {
  if (0 <= r && r < utf8::RuneSelf) return IndexByte(s, static_cast<unsigned char>(r));
  // RuneError also stands for malformed bytes once decoded, and a byte search for its encoding
  // would miss those, so this case decodes s rune by rune.
  if (r == utf8::RuneError) {
    for (size_t i = 0; i < s.size();) {
      utf8::Decoded d = runeAt(s, i);
      if (d.r == utf8::RuneError) return static_cast<int64_t>(i);
      i += d.size;
    }
    return -1;
  }
  // A value that is not a valid rune has no encoding to search for.
  if (!utf8::ValidRune(r)) return -1;
  char buf[utf8::UTFMax];
  return Index(s, std::string_view(buf, utf8::EncodeRune(buf, r)));
}

bool ContainsRune(std::string_view s, Rune r) { return IndexRune(s, r) >= 0; }
bool Contains(std::string_view s, std::string_view substr) { return s.find(substr) != std::string_view::npos; }
bool ContainsAny(std::string_view s, std::string_view chars) { return IndexAny(s, chars) >= 0; }
// substr clamps its length, so an s shorter than prefix compares unequal instead of failing.
bool HasPrefix(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool HasSuffix(std::string_view s, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap for a longer suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

int64_t IndexAny(std::string_view s, std::string_view chars) {
  if (chars.empty()) return -1;
  AsciiSet set;
  if (AsciiSet::make(chars, &set)) {
    // Scanning bytes is enough here: in UTF-8 the bytes of a multi-byte rune are all 0x80 or
    // above, so none can be mistaken for an ASCII member.
    for (size_t i = 0; i < s.size(); i++)
      if (set.contains(static_cast<unsigned char>(s[i]))) return static_cast<int64_t>(i);
    return -1;
  }
  for (size_t i = 0; i < s.size();) {
    utf8::Decoded d = runeAt(s, i);
    if (IndexRune(chars, d.r) >= 0) return static_cast<int64_t>(i);
    i += d.size;
  }
  return -1;
}

int64_t LastIndexAny(std::string_view s, std::string_view chars) {
  if (chars.empty()) return -1;
  AsciiSet set;
  if (AsciiSet::make(chars, &set)) {
    for (size_t i = s.size(); i > 0; i--)
      if (set.contains(static_cast<unsigned char>(s[i - 1]))) return static_cast<int64_t>(i - 1);
    return -1;
  }
  for (size_t i = s.size(); i > 0;) {
    utf8::Decoded d = utf8::DecodeLastRune(s.substr(0, i));
    // i moves back first, so that it is the start of the decoded rune when it is returned.
    i -= d.size;
    if (IndexRune(chars, d.r) >= 0) return static_cast<int64_t>(i);
  }
  return -1;
}

int64_t IndexFunc(std::string_view s, const RunePredicate& f) {
  for (size_t i = 0; i < s.size();) {
    utf8::Decoded d = runeAt(s, i);
    if (f(d.r)) return static_cast<int64_t>(i);
    i += d.size;
  }
  return -1;
}

int64_t LastIndexFunc(std::string_view s, const RunePredicate& f) {
  for (size_t i = s.size(); i > 0;) {
    utf8::Decoded d = utf8::DecodeLastRune(s.substr(0, i));
    i -= d.size;
    if (f(d.r)) return static_cast<int64_t>(i);
  }
  return -1;
}

int64_t Count(std::string_view s, std::string_view substr) {
  // An empty substr matches before each rune and at the end, so "abc" gives 4. Replace relies on
  // this number.
  if (substr.empty()) return static_cast<int64_t>(utf8::RuneCount(s)) + 1;
  int64_t n = 0;
  if (substr.size() == 1) {
    const char* p = s.data();
    const char* end = p + s.size();
    // p becomes null when nothing more is found, and the test against end stops the loop after a
    // hit on the last byte.
    while (p != end && (p = static_cast<const char*>(std::memchr(p, substr[0], end - p)))) {
      n++;
      p++;
    }
    return n;
  }
  // Stepping by the whole length counts matches that do not overlap: "aa" occurs twice in "aaaa",
  // at 0 and 2.
  for (size_t i = 0; (i = s.find(substr, i)) != std::string_view::npos; i += substr.size()) n++;
  return n;
}

int Compare(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Compares rune by rune with no early length check, since runes that fold together can differ in
// encoded size: 'k' takes one byte and the Kelvin sign U+212A three.
bool EqualFold(std::string_view s, std::string_view t) {
  size_t i = 0, j = 0;
  while (i < s.size() && j < t.size()) {
    utf8::Decoded a = runeAt(s, i), b = runeAt(t, j);
    i += a.size;
    j += b.size;
    Rune sr = a.r, tr = b.r;
    if (sr == tr) continue;
    // After the swap sr is the smaller rune, so testing tr alone shows whether both are ASCII.
    if (tr < sr) std::swap(sr, tr);
    if (tr < utf8::RuneSelf) {
      if ('A' <= sr && sr <= 'Z' && tr == sr + 'a' - 'A') continue;
      return false;
    }
    // Walk sr's fold orbit (ascending, wrapping) up to tr.
    Rune r = unicode::SimpleFold(sr);
    while (r != sr && r < tr) r = unicode::SimpleFold(r);
    // For 'K' (75) and U+212A (8490) the walk goes from 75 to 107 to 8490 and stops on tr. An
    // orbit that passes tr or wraps back to sr has no match.
    if (r == tr) continue;
    return false;
  }
  // Both strings must end together, otherwise one is only a folded prefix of the other.
  return i == s.size() && j == t.size();
}

CutResult Cut(std::string_view s, std::string_view sep) {
  // An empty sep is found at 0, giving an empty first part, the whole of s as the second, and
  // true.
  size_t i = s.find(sep);
  if (i == std::string_view::npos) return {s, {}, false};
  return {s.substr(0, i), s.substr(i + sep.size()), true};
}

namespace {

// Splits into single runes, at most n pieces, with the last taking whatever remains: "abc" with n
// 2 gives "a" and "bc". An empty s gives no pieces.
std::vector<std::string_view> explode(std::string_view s, int64_t n) {
  int64_t l = static_cast<int64_t>(utf8::RuneCount(s));
  if (n < 0 || n > l) n = l;
  std::vector<std::string_view> a;
  a.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n - 1; i++) {
    utf8::Decoded d = runeAt(s, 0);
    // A RuneError piece points at the constant text rather than into s, so callers must not work
    // out offsets from the pieces' addresses.
    a.push_back(d.r == utf8::RuneError ? kRuneErrorText : s.substr(0, d.size));
    s.remove_prefix(d.size);
  }
  if (n > 0) a.push_back(s);
  return a;
}

// Common body of the Split family. sepSave is how many bytes of the separator stay on each piece:
// 0 for Split, sep.size() for SplitAfter, so "a,b" gives "a" and "b" or "a," and "b".
std::vector<std::string_view> genSplit(std::string_view s, std::string_view sep, size_t sepSave, int64_t n) {
  if (n == 0) return {};
  if (sep.empty()) return explode(s, n);
  if (n < 0) n = Count(s, sep) + 1;
  // s can yield at most one piece more than it has bytes, so this cap keeps a huge n from
  // reserving needless memory.
  if (n > static_cast<int64_t>(s.size()) + 1) n = static_cast<int64_t>(s.size()) + 1;
  std::vector<std::string_view> a;
  a.reserve(static_cast<size_t>(n));
  while (static_cast<int64_t>(a.size()) < n - 1) {
    size_t m = s.find(sep);
    if (m == std::string_view::npos) break;
    a.push_back(s.substr(0, m + sepSave));
    s.remove_prefix(m + sep.size());
  }
  // The remainder is added even when empty, so "a," splits into "a" and "", and an empty s gives
  // one empty piece.
  a.push_back(s);
  return a;
}

}  // namespace

std::vector<std::string_view> SplitN(std::string_view s, std::string_view sep, int64_t n) {
  return genSplit(s, sep, 0, n);
}
std::vector<std::string_view> SplitAfterN(std::string_view s, std::string_view sep, int64_t n) {
  return genSplit(s, sep, sep.size(), n);
}
std::vector<std::string_view> Split(std::string_view s, std::string_view sep) { return genSplit(s, sep, 0, -1); }
std::vector<std::string_view> SplitAfter(std::string_view s, std::string_view sep) {
  return genSplit(s, sep, sep.size(), -1);
}

// Fields are runs of non-space text, so repeated, leading and trailing spaces yield no empty
// pieces. A first scan decides whether bytes can be tested alone or runes must be decoded.
std::vector<std::string_view> Fields(std::string_view s) {
  bool ascii = true;
  for (unsigned char c : s)
    if (c >= utf8::RuneSelf) {
      ascii = false;
      break;
    }
  std::vector<std::string_view> a;
  if (!ascii) {
    // start is the offset of the open field, or -1 between fields.
    int64_t start = -1;
    for (size_t i = 0; i < s.size();) {
      unsigned char c = s[i];
      utf8::Decoded d = c < utf8::RuneSelf ? utf8::Decoded{c, 1} : utf8::decodeSlow(s.substr(i));
      bool space = c < utf8::RuneSelf ? asciiSpace(c) : unicode::IsSpace(d.r);
      if (space) {
        if (start >= 0) a.push_back(s.substr(static_cast<size_t>(start), i - static_cast<size_t>(start)));
        start = -1;
      } else if (start < 0) {
        start = static_cast<int64_t>(i);
      }
      i += d.size;
    }
    if (start >= 0) a.push_back(s.substr(static_cast<size_t>(start)));
    return a;
  }
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && asciiSpace(s[i])) i++;
    size_t start = i;
    while (i < s.size() && !asciiSpace(s[i])) i++;
    if (i > start) a.push_back(s.substr(start, i - start));
  }
  return a;
}

std::vector<std::string_view> FieldsFunc(std::string_view s, const RunePredicate& f) {
  std::vector<std::string_view> a;
  // The same open-field state as in Fields, with f deciding what separates.
  int64_t start = -1;
  for (size_t i = 0; i < s.size();) {
    utf8::Decoded d = runeAt(s, i);
    if (f(d.r)) {
      if (start >= 0) {
        a.push_back(s.substr(static_cast<size_t>(start), i - static_cast<size_t>(start)));
        start = -1;
      }
    } else if (start < 0) {
      start = static_cast<int64_t>(i);
    }
    i += d.size;
  }
  // A field that runs to the end of s has no separator after it to close it.
  if (start >= 0) a.push_back(s.substr(static_cast<size_t>(start)));
  return a;
}

std::string Join(const std::vector<std::string_view>& elems, std::string_view sep) {
  std::string out;
  // Needed before the size sum, where elems.size() - 1 would wrap for an empty list.
  if (elems.empty()) return out;
  size_t n = sep.size() * (elems.size() - 1);
  for (std::string_view e : elems) n += e.size();
  out.reserve(n);
  out.append(elems[0]);
  for (size_t i = 1; i < elems.size(); i++) {
    out.append(sep);
    out.append(elems[i]);
  }
  return out;
}

namespace {

std::string_view trimLeftUnicode(std::string_view s, std::string_view cutset) {
  while (!s.empty()) {
    utf8::Decoded d = runeAt(s, 0);
    if (!ContainsRune(cutset, d.r)) break;
    s.remove_prefix(d.size);
  }
  return s;
}

std::string_view trimRightUnicode(std::string_view s, std::string_view cutset) {
  while (!s.empty()) {
    utf8::Decoded d = utf8::DecodeLastRune(s);
    if (!ContainsRune(cutset, d.r)) break;
    s.remove_suffix(d.size);
  }
  return s;
}

std::string_view trimLeftASCII(std::string_view s, const AsciiSet& set) {
  size_t i = 0;
  while (i < s.size() && set.contains(static_cast<unsigned char>(s[i]))) i++;
  return s.substr(i);
}

std::string_view trimRightASCII(std::string_view s, const AsciiSet& set) {
  size_t n = s.size();
  while (n > 0 && set.contains(static_cast<unsigned char>(s[n - 1]))) n--;
  return s.substr(0, n);
}

}  // namespace

std::string_view Trim(std::string_view s, std::string_view cutset) {
  // Nothing can be trimmed here. An empty cutset would otherwise build an empty set and scan for
  // nothing.
  if (s.empty() || cutset.empty()) return s;
  AsciiSet set;
  if (AsciiSet::make(cutset, &set)) return trimLeftASCII(trimRightASCII(s, set), set);
  return trimLeftUnicode(trimRightUnicode(s, cutset), cutset);
}

std::string_view TrimLeft(std::string_view s, std::string_view cutset) {
  if (s.empty() || cutset.empty()) return s;
  AsciiSet set;
  if (AsciiSet::make(cutset, &set)) return trimLeftASCII(s, set);
  return trimLeftUnicode(s, cutset);
}

std::string_view TrimRight(std::string_view s, std::string_view cutset) {
  if (s.empty() || cutset.empty()) return s;
  AsciiSet set;
  if (AsciiSet::make(cutset, &set)) return trimRightASCII(s, set);
  return trimRightUnicode(s, cutset);
}

std::string_view TrimSpace(std::string_view s) {
  size_t start = 0, stop = s.size();
  while (start < stop) {
    unsigned char c = s[start];
    // The first non-ASCII byte may begin a Unicode space, so the rest goes to the rune-based
    // trimmers. Both ends are still open at this point.
    if (c >= utf8::RuneSelf) return TrimRightFunc(TrimLeftFunc(s.substr(start, stop - start), unicode::IsSpace), unicode::IsSpace);
    if (!asciiSpace(c)) break;
    start++;
  }
  while (stop > start) {
    unsigned char c = s[stop - 1];
    // Only the right end is left to do: the first loop already stopped at an ASCII byte that is
    // not a space.
    if (c >= utf8::RuneSelf) return TrimRightFunc(s.substr(start, stop - start), unicode::IsSpace);
    if (!asciiSpace(c)) break;
    stop--;
  }
  return s.substr(start, stop - start);
}

std::string_view TrimPrefix(std::string_view s, std::string_view prefix) {
  return HasPrefix(s, prefix) ? s.substr(prefix.size()) : s;
}

std::string_view TrimSuffix(std::string_view s, std::string_view suffix) {
  return HasSuffix(s, suffix) ? s.substr(0, s.size() - suffix.size()) : s;
}

std::string_view TrimLeftFunc(std::string_view s, const RunePredicate& f) {
  // Finds the first rune to keep. -1 means that f accepted every rune, so the result is empty.
  int64_t i = IndexFunc(s, [&](Rune r) { return !f(r); });
  return i < 0 ? std::string_view() : s.substr(static_cast<size_t>(i));
}

std::string_view TrimRightFunc(std::string_view s, const RunePredicate& f) {
  while (!s.empty()) {
    utf8::Decoded d = utf8::DecodeLastRune(s);
    if (!f(d.r)) break;
    s.remove_suffix(d.size);
  }
  return s;
}

std::string_view TrimFunc(std::string_view s, const RunePredicate& f) { return TrimRightFunc(TrimLeftFunc(s, f), f); }

std::string Map(const RuneMapping& mapping, std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    utf8::Decoded d = runeAt(s, i);
    Rune r = mapping(d.r);
    // A negative result from mapping drops the rune. Any other result is encoded afresh, so the
    // output can be longer or shorter than s.
    if (r >= 0) {
      if (r < utf8::RuneSelf) out.push_back(static_cast<char>(r));
      else utf8::AppendRune(out, r);
    }
    i += d.size;
  }
  return out;
}

namespace {

// ASCII bytes flip case in place until the first multi-byte rune; the rest is mapped
// rune by rune.
std::string caseMap(std::string_view s, bool upper, Rune (*full)(Rune)) {
  std::string out(s);
  size_t i = 0;
  for (; i < s.size(); i++) {
    unsigned char c = s[i];
    if (c >= utf8::RuneSelf) break;
    // Upper and lower case ASCII letters differ only in bit 0x20: 'a' is 0x61 and 'A' is 0x41. The
    // range test keeps other characters from being flipped.
    if (upper ? ('a' <= c && c <= 'z') : ('A' <= c && c <= 'Z')) out[i] = static_cast<char>(c ^ 0x20);
  }
  if (i == s.size()) return out;
  // Keeps the finished ASCII prefix and drops the copied tail, which is rebuilt below because a
  // mapped rune may have another encoded length.
  out.resize(i);
  while (i < s.size()) {
    unsigned char c = s[i];
    if (c < utf8::RuneSelf) {
      out.push_back(static_cast<char>((upper ? ('a' <= c && c <= 'z') : ('A' <= c && c <= 'Z')) ? c ^ 0x20 : c));
      i++;
      continue;
    }
    utf8::Decoded d = utf8::decodeSlow(s.substr(i));
    utf8::AppendRune(out, full(d.r));
    i += d.size;
  }
  return out;
}

}  // namespace

std::string ToUpper(std::string_view s) { return caseMap(s, true, unicode::ToUpper); }
std::string ToLower(std::string_view s) { return caseMap(s, false, unicode::ToLower); }
// Passes upper as true because the title case of an ASCII letter is its upper case.
std::string ToTitle(std::string_view s) { return caseMap(s, true, unicode::ToTitle); }

std::string ToUpperSpecial(const unicode::SpecialCase& c, std::string_view s) {
  // Goes through Map rather than caseMap, whose ASCII shortcut would never consult c, and a
  // special case may map ASCII letters differently.
  return Map([&](Rune r) { return c.ToUpper(r); }, s);
}
std::string ToLowerSpecial(const unicode::SpecialCase& c, std::string_view s) {
  return Map([&](Rune r) { return c.ToLower(r); }, s);
}
std::string ToTitleSpecial(const unicode::SpecialCase& c, std::string_view s) {
  return Map([&](Rune r) { return c.ToTitle(r); }, s);
}

namespace {

// Whether r separates words for Title.
bool isSeparator(Rune r) {
  if (r <= 0x7F) {
    // All other ASCII characters separate words, the apostrophe included, so Title turns "don't"
    // into "Don'T".
    if (('0' <= r && r <= '9') || ('a' <= r && r <= 'z') || ('A' <= r && r <= 'Z') || r == '_') return false;
    return true;
  }
  if (unicode::IsLetter(r) || unicode::IsDigit(r)) return false;
  return unicode::IsSpace(r);
}

}  // namespace

std::string Title(std::string_view s) {
  // Starting with a space makes the first rune count as the start of a word. The lambda depends on
  // Map visiting the runes in order.
  Rune prev = ' ';
  return Map(
      [&](Rune r) {
        Rune out = isSeparator(prev) ? unicode::ToTitle(r) : r;
        // Keeps the original rune, not the mapped one, for the next separator test.
        prev = r;
        return out;
      },
      s);
}

std::string Replace(std::string_view s, std::string_view old, std::string_view with, int64_t n) {
  if (old == with || n == 0) return std::string(s);
  int64_t m = Count(s, old);
  if (m == 0) return std::string(s);
  // n is now at most the number of matches, so the find in the loop cannot come back empty.
  if (n < 0 || m < n) n = m;
  std::string out;
  out.reserve(s.size() + static_cast<size_t>(n) * with.size());
  size_t start = 0;
  for (int64_t i = 0; i < n; i++) {
    size_t j = start;
    if (old.empty()) {
      // An empty old inserts before the first rune, then after each one: "abc" with "-" gives
      // "-a-b-c-", and with n 2 gives "-a-bc".
      if (i > 0) j += runeAt(s, start).size;
    } else {
      j = s.find(old, start);
    }
    out.append(s.substr(start, j - start));
    out.append(with);
    start = j + old.size();
  }
  out.append(s.substr(start));
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view old, std::string_view with) {
  return Replace(s, old, with, -1);
}

RepeatResult Repeat(std::string_view s, int64_t count) {
  if (count < 0) return {{}, "strings: negative Repeat count"};
  if (count == 0 || s.empty()) return {};
  // Dividing the limit avoids the overflow that multiplying first could cause. s is not empty
  // here, so the divisor is not zero.
  if (static_cast<uint64_t>(count) > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) / s.size())
    return {{}, "strings: Repeat count causes overflow"};
  size_t n = s.size() * static_cast<size_t>(count);
  RepeatResult r;
  try {
    // Reserving the full size up front turns an allocation failure into an error result and spares
    // the doubling below any reallocation. For "ab" repeated 5 times the length grows 2, 4, 8, 10,
    // the last step copying only the 2 bytes still needed.
    r.value.reserve(n);
  } catch (const std::exception&) {
    return {{}, "runtime error: makeslice: len out of range"};
  }
  // Double the copy each step.
  r.value.append(s);
  while (r.value.size() < n) r.value.append(r.value, 0, std::min(r.value.size(), n - r.value.size()));
  return r;
}

}  // namespace zerl::gostd::strings
