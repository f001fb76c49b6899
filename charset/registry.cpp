/*
 * Finds a character set by name and creates its codecs. A lookup reduces the name to a key of
 * lower-case letters and digits, maps the key to a canonical name, and that name to the set. The
 * registry fills itself from the built-in list on first use, and sets registered later go into the
 * same two maps. One shared mutex guards both maps: lookups share it, registration takes it alone.
 * Codec factories run after the lock is released.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "charset/charset.h"
#include "charset/codec.h"
#include "charset/names.h"

namespace zerl::charset {
namespace detail {
namespace {

constexpr SetName kSets[] = {
#include "charset/data/names.inc"
};

struct LetterRange {
  char32_t lo, hi;
};
struct LowerPair {
  char32_t upper, lower;
};
#include "charset/data/letters.inc"

// The first range that starts above c is found, so the one before it is the only candidate. This
// needs ranges sorted by lo and not overlapping; hi is inclusive.
bool IsLetterOrDigit(char32_t c) {
  auto it = std::upper_bound(std::begin(kLetterRanges), std::end(kLetterRanges), c,
                             [](char32_t v, const LetterRange& r) { return v < r.lo; });
  return it != std::begin(kLetterRanges) && c <= (it - 1)->hi;
}

// Needs the pairs sorted by upper. A character without a pair comes back unchanged.
char32_t SimpleLower(char32_t c) {
  auto it = std::lower_bound(std::begin(kLowerPairs), std::end(kLowerPairs), c,
                             [](const LowerPair& p, char32_t v) { return p.upper < v; });
  return it != std::end(kLowerPairs) && it->upper == c ? it->lower : c;
}

}  // namespace

std::span<const SetName> BuiltinSets() { return kSets; }

}  // namespace detail

namespace {

// Aliases lead to a name rather than to the set itself, so registering a name again redirects its
// existing aliases too.
struct Registry {
  std::shared_mutex mu;
  std::map<std::string, std::shared_ptr<const Charset>> sets;
  std::unordered_map<std::string, std::string> aliases;

  void add(Charset cs) {
    // Copied because cs is moved from below, while the name is still needed for the alias entries.
    std::string name = cs.Name;
    std::vector<std::string> keys{SimplifyName(name)};
    for (const auto& a : cs.Aliases) keys.push_back(SimplifyName(a));
    std::unique_lock lock(mu);
    // Replaces a set of the same name; callers holding the old shared_ptr keep the old set alive.
    sets[name] = std::make_shared<const Charset>(std::move(cs));
    // When two sets share a key, the one registered last gets it.
    for (auto& k : keys) aliases[std::move(k)] = name;
  }
};

struct Factories {
  Decoder (*dec)();
  Encoder (*enc)();
};

// A name not listed here gets the UTF-8 codecs, so a new multi-byte set needs its own line.
Factories MultibyteFactories(std::string_view name) {
  using namespace detail;
  if (name == "Big5") return {&Big5Decoder, &Big5Encoder};
  if (name == "EUC-JP") return {&EucJpDecoder, &EucJpEncoder};
  if (name == "GB18030") return {&Gb18030Decoder, &Gb18030Encoder};
  if (name == "GBK") return {&GbkDecoder, &GbkEncoder};
  if (name == "Shift_JIS") return {&ShiftJisDecoder, &ShiftJisEncoder};
  if (name == "UTF-16") return {&Utf16Decoder, &Utf16Encoder};
  if (name == "UTF-16BE") return {&Utf16beDecoder, &Utf16beEncoder};
  if (name == "UTF-16LE") return {&Utf16leDecoder, &Utf16leEncoder};
  return {&Utf8Decoder, &Utf8Encoder};
}

Registry& TheRegistry() {
  // Allocated once and not deleted, so the registry stays usable while other static objects are
  // destroyed.
  static Registry* reg = [] {
    auto* r = new Registry;
    size_t table = 0;
    for (const auto& s : detail::BuiltinSets()) {
      Charset cs;
      cs.Name = s.name;
      for (const char* a : s.aliases)
        if (a) cs.Aliases.emplace_back(a);
      switch (s.kind) {
        case detail::SetKind::Table: {
          // Counts table sets only. TableSet::unpack counts the same way, so both must see the
          // sets in the same order.
          size_t i = table++;
          // The index is captured by value, and the table is not unpacked until a codec is
          // requested.
          cs.NewDecoder = [i] { return detail::SingleByteDecoder(i); };
          cs.NewEncoder = [i] { return detail::SingleByteEncoder(i); };
          break;
        }
        case detail::SetKind::Ascii:
          cs.NewDecoder = &detail::AsciiDecoder;
          cs.NewEncoder = &detail::AsciiEncoder;
          break;
        case detail::SetKind::Latin1:
          cs.NewDecoder = &detail::Latin1Decoder;
          cs.NewEncoder = &detail::Latin1Encoder;
          break;
        case detail::SetKind::Multibyte: {
          Factories f = MultibyteFactories(s.name);
          cs.NewDecoder = f.dec;
          cs.NewEncoder = f.enc;
          break;
        }
      }
      // Goes through r, because calling TheRegistry() here would re-enter the initialization of
      // its own static.
      r->add(std::move(cs));
    }
    return r;
  }();
  return *reg;
}

}  // namespace

// Drops punctuation and spaces and lowers case, so "Shift_JIS" and "shift-jis" both become
// "shiftjis".
std::string SimplifyName(std::string_view name) {
  std::string out;
  const auto* p = reinterpret_cast<const uint8_t*>(name.data());
  size_t i = 0;
  while (i < name.size()) {
    char32_t c;
    i += detail::DecodeRune(p + i, name.size() - i, c);
    if (c < 0x80) {
      if (c >= '0' && c <= '9') out += static_cast<char>(c);
      else if (c >= 'a' && c <= 'z') out += static_cast<char>(c);
      else if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
    } else if (c != 0xFFFD && detail::IsLetterOrDigit(c)) {
      char buf[4];
      out.append(buf, detail::AppendRune(buf, detail::SimpleLower(c)));
    }
  }
  return out;
}

void RegisterCharset(Charset cs) { TheRegistry().add(std::move(cs)); }

std::shared_ptr<const Charset> GetCharset(std::string_view name) {
  std::string key = SimplifyName(name);
  // A name without letters or digits has an empty key and matches no set, even if one was
  // registered that way.
  if (key.empty()) return nullptr;
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mu);
  auto a = r.aliases.find(key);
  if (a == r.aliases.end()) return nullptr;
  auto s = r.sets.find(a->second);
  // The returned shared_ptr keeps the set valid after the lock is gone, even if the name is
  // registered again.
  return s == r.sets.end() ? nullptr : s->second;
}

std::optional<Decoder> NewDecoder(std::string_view name) {
  auto cs = GetCharset(name);
  if (!cs || !cs->NewDecoder) return std::nullopt;
  return cs->NewDecoder();
}

std::optional<Encoder> NewEncoder(std::string_view name) {
  auto cs = GetCharset(name);
  if (!cs || !cs->NewEncoder) return std::nullopt;
  return cs->NewEncoder();
}

// Canonical names only, in the sorted order of the map.
std::vector<std::string> CharsetNames() {
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mu);
  std::vector<std::string> names;
  for (const auto& [n, _] : r.sets) names.push_back(n);
  return names;
}

}  // namespace zerl::charset
