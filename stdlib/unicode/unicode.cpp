/*
 * Answers which class a code point belongs to and maps it between upper, lower and title case,
 * using sorted constant tables. Most class tests answer Latin-1 from one property byte per code
 * point and search range tables above that. Case mapping handles ASCII by arithmetic and finds
 * other code points by binary search over case ranges, where a SpecialCase tries its own ranges
 * before the general ones. The functions keep no state between calls, so they can be called in any
 * order.
 */
#include "stdlib/unicode/unicode.h"

#include <algorithm>
#include <cstring>

#include "stdlib/unicode/unicode_tables.h"

namespace zerl::gostd::unicode {

namespace {

// Small tables are scanned, larger ones searched by halves (as Go does).
constexpr size_t kLinearMax = 18;

// Ranges must be sorted and must not overlap, so the first one that spans r settles the answer.
// The stride leaves gaps: with lo 0x100 and stride 2, 0x102 is in and 0x103 is not.
template <class R, class U>
bool inRanges(const R* ranges, size_t n, U r, bool linear) {
  if (linear) {
    for (size_t i = 0; i < n; i++) {
      if (r < ranges[i].lo) return false;
      if (r <= ranges[i].hi) return ranges[i].stride == 1 || (r - ranges[i].lo) % ranges[i].stride == 0;
    }
    return false;
  }
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t m = lo + (hi - lo) / 2;
    const R& g = ranges[m];
    if (g.lo <= r && r <= g.hi) return g.stride == 1 || (r - g.lo) % g.stride == 0;
    if (r < g.lo) hi = m; else lo = m + 1;
  }
  return false;
}

bool isIn(const RangeTable& t, Rune r, size_t off) {
  // A negative rune becomes a huge unsigned value, beyond the ranges of both tables.
  uint32_t u = static_cast<uint32_t>(r);
  // Comparing with the last 16-bit bound first makes the narrowing below lossless. off skips
  // leading ranges the caller has already dealt with.
  if (t.n16 > off && u <= t.r16[t.n16 - 1].hi) {
    uint16_t v = static_cast<uint16_t>(u);
    // Latin-1 values sit near the front of a sorted table, so a scan finds them or gives up early
    // even when the table is long.
    return inRanges(t.r16 + off, t.n16 - off, v, t.n16 - off <= kLinearMax || v <= MaxLatin1);
  }
  if (t.n32 > 0 && u >= t.r32[0].lo) return inRanges(t.r32, t.n32, u, t.n32 <= kLinearMax);
  return false;
}

// For callers that answer Latin-1 from the property table.
inline bool isExcludingLatin(const RangeTable& t, Rune r) { return isIn(t, r, t.latinOffset); }

// Keeps only the low eight bits, so it means something only after latin1(r) has returned true.
inline uint8_t props(Rune r) { return kLatin1Properties[static_cast<uint8_t>(r)]; }
// The unsigned cast also turns negative runes away.
inline bool latin1(Rune r) { return static_cast<uint32_t>(r) <= MaxLatin1; }

// Needs a table sorted by name in byte order. The match is exact and case-sensitive; an unknown
// name gives null.
const RangeTable* lookup(const NamedTable* t, size_t n, std::string_view name) {
  const NamedTable* end = t + n;
  const NamedTable* it = std::lower_bound(t, end, name, [](const NamedTable& e, std::string_view k) {
    return std::string_view(e.name) < k;
  });
  return it != end && name == it->name ? it->table : nullptr;
}

// Maps r by the sorted case ranges; found says whether r lies in one.
Rune mapCase(int c, Rune r, const CaseRange* ranges, size_t n, bool* found) {
  *found = false;
  // An invalid case selector gives the replacement character and leaves found false.
  if (c < 0 || c >= MaxCase) return ReplacementChar;
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t m = lo + (hi - lo) / 2;
    const CaseRange& cr = ranges[m];
    if (static_cast<Rune>(cr.lo) <= r && r <= static_cast<Rune>(cr.hi)) {
      *found = true;
      int32_t delta = cr.delta[c];
      // A delta above MaxRune can't be a real distance; it marks a run of alternating pairs.
      if (delta > MaxRune) {
        // Alternating pairs: even offsets upper, odd lower; title is upper.
        Rune base = static_cast<Rune>(cr.lo);
        // With lo 0x100 and r 0x101 the offset 1 is cleared to 0; an even c then gives 0x100 and
        // an odd c gives 0x101.
        return base + (((r - base) & ~1) | (c & 1));
      }
      return r + delta;
    }
    if (r < static_cast<Rune>(cr.lo)) hi = m; else lo = m + 1;
  }
  return r;
}

}  // namespace

bool Is(const RangeTable& table, Rune r) { return isIn(table, r, 0); }

bool In(Rune r, std::initializer_list<const RangeTable*> tables) {
  for (const RangeTable* t : tables)
    if (Is(*t, r)) return true;
  return false;
}

const RangeTable* Category(std::string_view n) { return lookup(kCategories, kCategoriesCount, n); }
const RangeTable* Script(std::string_view n) { return lookup(kScripts, kScriptsCount, n); }
const RangeTable* Property(std::string_view n) { return lookup(kProperties, kPropertiesCount, n); }
const RangeTable* FoldCategory(std::string_view n) { return lookup(kFoldCategory, kFoldCategoryCount, n); }
const RangeTable* FoldScript(std::string_view n) { return lookup(kFoldScript, kFoldScriptCount, n); }

std::span<const NamedTable> Categories() { return {kCategories, kCategoriesCount}; }
std::span<const NamedTable> Scripts() { return {kScripts, kScriptsCount}; }
std::span<const NamedTable> Properties() { return {kProperties, kPropertiesCount}; }

bool IsLetter(Rune r) {
  if (latin1(r)) return (props(r) & pLmask) != 0;
  return isExcludingLatin(tables::L, r);
}

bool IsDigit(Rune r) {
  if (r <= MaxLatin1) return '0' <= r && r <= '9';
  return isExcludingLatin(tables::Nd, r);
}

bool IsNumber(Rune r) {
  if (latin1(r)) return (props(r) & pN) != 0;
  return isExcludingLatin(tables::N, r);
}

bool IsSpace(Rune r) {
  if (latin1(r)) {
    switch (r) {
      case '\t': case '\n': case '\v': case '\f': case '\r': case ' ': case 0x85: case 0xA0:
        return true;
    }
    return false;
  }
  return isExcludingLatin(tables::White_Space, r);
}

bool IsUpper(Rune r) {
  // Comparing the whole masked value, instead of testing for a set bit, turns away a letter whose
  // mask bits hold more than pLu.
  if (latin1(r)) return (props(r) & pLmask) == pLu;
  return isExcludingLatin(tables::Lu, r);
}

bool IsLower(Rune r) {
  if (latin1(r)) return (props(r) & pLmask) == pLl;
  return isExcludingLatin(tables::Ll, r);
}

bool IsTitle(Rune r) {
  // Latin-1 has no titlecase letters.
  if (r <= MaxLatin1) return false;
  return isExcludingLatin(tables::Lt, r);
}

bool IsPunct(Rune r) {
  if (latin1(r)) return (props(r) & pP) != 0;
  return Is(tables::P, r);
}

bool IsSymbol(Rune r) {
  if (latin1(r)) return (props(r) & pS) != 0;
  return isExcludingLatin(tables::S, r);
}

// Latin-1 has no marks, so the property table is not needed.
bool IsMark(Rune r) { return isExcludingLatin(tables::M, r); }

// Unicode's control characters all lie within Latin-1, so anything above is false.
bool IsControl(Rune r) { return latin1(r) && (props(r) & pC) != 0; }

bool IsGraphic(Rune r) {
  if (latin1(r)) return (props(r) & pg) != 0;
  // Differs from IsPrint by the space separators: U+3000 is graphic but not printable.
  return In(r, {&tables::L, &tables::M, &tables::N, &tables::P, &tables::S, &tables::Zs});
}

bool IsPrint(Rune r) {
  if (latin1(r)) return (props(r) & pp) != 0;
  return In(r, {&tables::L, &tables::M, &tables::N, &tables::P, &tables::S});
}

Rune To(int c, Rune r) {
  bool found;
  return mapCase(c, r, kCaseRanges, kCaseRangesCount, &found);
}

Rune ToUpper(Rune r) {
  // Negative runes also take this branch and come back unchanged.
  if (r <= MaxASCII) return ('a' <= r && r <= 'z') ? r - ('a' - 'A') : r;
  return To(UpperCase, r);
}

Rune ToLower(Rune r) {
  if (r <= MaxASCII) return ('A' <= r && r <= 'Z') ? r + ('a' - 'A') : r;
  return To(LowerCase, r);
}

Rune ToTitle(Rune r) {
  if (r <= MaxASCII) return ('a' <= r && r <= 'z') ? r - ('a' - 'A') : r;
  return To(TitleCase, r);
}

// The next rune, upward with wraparound, in r's orbit under simple case folding.
Rune SimpleFold(Rune r) {
  if (r < 0 || r > MaxRune) return r;
  if (r <= MaxASCII) return kAsciiFold[r];
  const FoldPair* end = kCaseOrbit + kCaseOrbitCount;
  // The orbit table is consulted first because it lists the links that plain case mapping would
  // miss, such as orbits of more than two members.
  const FoldPair* it = std::lower_bound(kCaseOrbit, end, r,
                                        [](const FoldPair& p, Rune k) { return static_cast<Rune>(p.from) < k; });
  if (it != end && static_cast<Rune>(it->from) == r) return it->to;
  // Otherwise the orbit is a pair or r alone: U+00C9 goes to U+00E9 by lowercasing, U+00E9 has no
  // other lowercase and goes back by uppercasing, and a caseless rune returns itself.
  Rune l = ToLower(r);
  return l != r ? l : ToUpper(r);
}

Rune SpecialCase::ToUpper(Rune r) const {
  bool found;
  Rune m = mapCase(UpperCase, r, ranges, n, &found);
  // found separates a miss from an entry that maps r to itself; such an entry is final and keeps
  // the general mapping from being applied.
  return (m == r && !found) ? unicode::ToUpper(r) : m;
}

Rune SpecialCase::ToLower(Rune r) const {
  bool found;
  Rune m = mapCase(LowerCase, r, ranges, n, &found);
  return (m == r && !found) ? unicode::ToLower(r) : m;
}

Rune SpecialCase::ToTitle(Rune r) const {
  bool found;
  Rune m = mapCase(TitleCase, r, ranges, n, &found);
  return (m == r && !found) ? unicode::ToTitle(r) : m;
}


}  // namespace zerl::gostd::unicode
