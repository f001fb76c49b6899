// Internal: the generated tables behind unicode.h.
#pragma once

#include "stdlib/unicode/unicode.h"

namespace zerl::gostd::unicode {

// A delta that means "alternate upper and lower case, starting upper at an even code point".
constexpr int32_t kUpperLower = MaxRune + 1;

struct FoldPair {
  uint16_t from, to;
};

namespace tables {
extern const RangeTable L, Lu, Ll, Lt, M, N, Nd, P, S, Zs, White_Space;
}

// Sorted by name.
extern const NamedTable kCategories[], kScripts[], kProperties[], kFoldCategory[], kFoldScript[];
extern const size_t kCategoriesCount, kScriptsCount, kPropertiesCount, kFoldCategoryCount,
    kFoldScriptCount;

extern const CaseRange kCaseRanges[], kTurkishCaseRanges[];
extern const size_t kCaseRangesCount, kTurkishCaseRangesCount;

// Latin-1 property bits.
enum : uint8_t {
  pC = 1, pP = 2, pN = 4, pS = 8, pZ = 16, pLu = 32, pLl = 64, pp = 128,
  pg = pp | pZ, pLo = pLl | pLu, pLmask = pLo,
};
extern const uint8_t kLatin1Properties[256];
extern const uint16_t kAsciiFold[128];
extern const FoldPair kCaseOrbit[];
extern const size_t kCaseOrbitCount;

}  // namespace zerl::gostd::unicode
