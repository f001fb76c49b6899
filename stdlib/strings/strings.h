// Go's package strings: the functions whose semantics need care with UTF-8 and Unicode.
// Results that are parts of an argument are views into it (as Go's substrings share
// memory); a view may also point at static text (the U+FFFD that Split makes of a byte
// that is not UTF-8).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stdlib/unicode/unicode.h"

namespace zerl::gostd::strings {

using Rune = int32_t;
using RunePredicate = std::function<bool(Rune)>;
using RuneMapping = std::function<Rune(Rune)>;

int64_t Index(std::string_view s, std::string_view substr);
int64_t LastIndex(std::string_view s, std::string_view substr);
int64_t IndexByte(std::string_view s, unsigned char c);
int64_t LastIndexByte(std::string_view s, unsigned char c);
// U+FFFD finds the first invalid byte or U+FFFD; an invalid rune finds nothing.
int64_t IndexRune(std::string_view s, Rune r);
int64_t IndexAny(std::string_view s, std::string_view chars);
int64_t LastIndexAny(std::string_view s, std::string_view chars);
int64_t IndexFunc(std::string_view s, const RunePredicate& f);
int64_t LastIndexFunc(std::string_view s, const RunePredicate& f);
bool Contains(std::string_view s, std::string_view substr);
bool ContainsRune(std::string_view s, Rune r);
bool ContainsAny(std::string_view s, std::string_view chars);
bool HasPrefix(std::string_view s, std::string_view prefix);
bool HasSuffix(std::string_view s, std::string_view suffix);
// Non-overlapping instances; an empty substr counts runes + 1.
int64_t Count(std::string_view s, std::string_view substr);
int Compare(std::string_view a, std::string_view b);
bool EqualFold(std::string_view s, std::string_view t);

struct CutResult {
  std::string_view before, after;
  bool found;
};
CutResult Cut(std::string_view s, std::string_view sep);

// n < 0: all; n == 0: none (Go's nil); an empty sep splits after each UTF-8 sequence.
std::vector<std::string_view> SplitN(std::string_view s, std::string_view sep, int64_t n);
std::vector<std::string_view> SplitAfterN(std::string_view s, std::string_view sep, int64_t n);
std::vector<std::string_view> Split(std::string_view s, std::string_view sep);
std::vector<std::string_view> SplitAfter(std::string_view s, std::string_view sep);
std::vector<std::string_view> Fields(std::string_view s);  // around runs of Unicode space
std::vector<std::string_view> FieldsFunc(std::string_view s, const RunePredicate& f);
std::string Join(const std::vector<std::string_view>& elems, std::string_view sep);

// Trimming: a cutset is a set of runes.
std::string_view Trim(std::string_view s, std::string_view cutset);
std::string_view TrimLeft(std::string_view s, std::string_view cutset);
std::string_view TrimRight(std::string_view s, std::string_view cutset);
std::string_view TrimSpace(std::string_view s);
std::string_view TrimPrefix(std::string_view s, std::string_view prefix);
std::string_view TrimSuffix(std::string_view s, std::string_view suffix);
std::string_view TrimFunc(std::string_view s, const RunePredicate& f);
std::string_view TrimLeftFunc(std::string_view s, const RunePredicate& f);
std::string_view TrimRightFunc(std::string_view s, const RunePredicate& f);

// Case mapping rune by rune; a byte that is not UTF-8 becomes U+FFFD.
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
std::string ToTitle(std::string_view s);
std::string ToUpperSpecial(const unicode::SpecialCase& c, std::string_view s);
std::string ToLowerSpecial(const unicode::SpecialCase& c, std::string_view s);
std::string ToTitleSpecial(const unicode::SpecialCase& c, std::string_view s);
std::string Title(std::string_view s);  // first letter of each word to title case
// Applies mapping to each rune; a negative result drops the rune. mapping is called
// once per rune, in order.
std::string Map(const RuneMapping& mapping, std::string_view s);

// Replaces the first n (all if n < 0) non-overlapping old; an empty old matches at the
// start and after each UTF-8 sequence.
std::string Replace(std::string_view s, std::string_view old, std::string_view with, int64_t n);
std::string ReplaceAll(std::string_view s, std::string_view old, std::string_view with);

// Repeat's failures are Go panics; panic holds the text.
struct RepeatResult {
  std::string value;
  const char* panic = nullptr;
};
RepeatResult Repeat(std::string_view s, int64_t count);

// Go's strings.Replacer: at each position the first pair (in argument order) whose old
// string matches is replaced; scanning resumes after it. An empty old matches between
// bytes.
class Replacer {
 public:
  // Go panics on an odd number of arguments: nullopt, with panic set to its text.
  static std::optional<Replacer> Make(const std::vector<std::string>& oldnew, const char** panic = nullptr);
  std::string Replace(std::string_view s) const;

 private:
  struct Node {
    int32_t value = -1;       // index of the pair whose old ends here; -1 for none
    int32_t children = -1;    // offset into child_ of this node's table, -1 for none
  };
  int32_t child(int32_t node, unsigned char b) const;
  bool lookup(std::string_view s, bool ignoreRoot, int32_t* pair, size_t* keylen) const;

  std::vector<std::string> old_, new_;
  bool byteOnly_ = false;     // every old is one byte
  int16_t byteMap_[256];      // byteOnly_: pair index per byte, -1 for none
  std::vector<Node> nodes_;   // trie of the old strings; node 0 is the root
  std::vector<int32_t> child_;
  int16_t index_[256];        // byte to column in a child table; -1 if in no old string
  int tableSize_ = 0;
  bool firstByte_[256];       // bytes that begin some old string
};

}  // namespace zerl::gostd::strings
