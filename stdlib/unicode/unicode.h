// Go's package unicode: character classes, scripts, properties and simple case mapping,
// with the Unicode 13 tables of Go 1.19.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace zerl::gostd::unicode {

using Rune = int32_t;

constexpr Rune MaxRune = 0x10FFFF;
constexpr Rune ReplacementChar = 0xFFFD;
constexpr Rune MaxASCII = 0x7F;
constexpr Rune MaxLatin1 = 0xFF;

extern const char kVersion[];  // "13.0.0"

struct Range16 {
  uint16_t lo, hi, stride;
};
struct Range32 {
  uint32_t lo, hi, stride;
};

// A set of code points as sorted, non-overlapping ranges with strides.
struct RangeTable {
  const Range16* r16;
  size_t n16;
  const Range32* r32;
  size_t n32;
  size_t latinOffset;  // number of r16 entries with hi <= MaxLatin1
};

bool Is(const RangeTable& table, Rune r);
bool In(Rune r, std::initializer_list<const RangeTable*> tables);

// Table lookup by name as in Go's maps Categories ("L", "Lu", ...), Scripts ("Han",
// "Latin", ...), Properties ("White_Space", ...), FoldCategory and FoldScript;
// nullptr when the name is not there.
const RangeTable* Category(std::string_view name);
const RangeTable* Script(std::string_view name);
const RangeTable* Property(std::string_view name);
const RangeTable* FoldCategory(std::string_view name);
const RangeTable* FoldScript(std::string_view name);

// The whole maps, sorted by name.
struct NamedTable {
  const char* name;
  const RangeTable* table;
};
std::span<const NamedTable> Categories();
std::span<const NamedTable> Scripts();
std::span<const NamedTable> Properties();

bool IsLetter(Rune r);
bool IsDigit(Rune r);
bool IsNumber(Rune r);
bool IsSpace(Rune r);
bool IsUpper(Rune r);
bool IsLower(Rune r);
bool IsTitle(Rune r);
bool IsPunct(Rune r);
bool IsSymbol(Rune r);
bool IsMark(Rune r);
bool IsControl(Rune r);
bool IsGraphic(Rune r);  // L, M, N, P, S, Zs
bool IsPrint(Rune r);    // L, M, N, P, S and U+0020 only

enum Case { UpperCase = 0, LowerCase = 1, TitleCase = 2, MaxCase = 3 };

Rune To(int c, Rune r);
Rune ToUpper(Rune r);
Rune ToLower(Rune r);
Rune ToTitle(Rune r);
Rune SimpleFold(Rune r);

// Language-specific case mappings; Go offers TurkishCase (= AzeriCase).
struct CaseRange {
  uint32_t lo, hi;
  int32_t delta[MaxCase];
};
struct SpecialCase {
  const CaseRange* ranges;
  size_t n;
  Rune ToUpper(Rune r) const;
  Rune ToLower(Rune r) const;
  Rune ToTitle(Rune r) const;
};
extern const SpecialCase TurkishCase;
extern const SpecialCase AzeriCase;

}  // namespace zerl::gostd::unicode
