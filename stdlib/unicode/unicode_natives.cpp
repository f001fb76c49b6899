// unicode and unicode/utf8 natives over the C++ tables.
#include "interp/runtime/string.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/unicode/unicode.h"
#include "stdlib/unicode/unicode_tables.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::stdlib {

namespace uc = zerl::gostd::unicode;
namespace u8 = zerl::gostd::utf8;

// The one name serves twice, stringified as the registered name and pasted into the uc:: call, so
// the two stay in step. The lambda captures nothing: it reads one int32_t at p and writes one bool
// at r.
#define PRED(name)                                                                   \
  stdlib::native("unicode", #name, [](const void* p, void* r) {                 \
    *static_cast<bool*>(r) = uc::name(*static_cast<const int32_t*>(p));              \
  })
// Same scheme as PRED, but the result slot is an int32_t, so a function put under the wrong macro
// would write a result of the wrong width.
#define MAP(name)                                                                    \
  stdlib::native("unicode", #name, [](const void* p, void* r) {                 \
    *static_cast<int32_t*>(r) = uc::name(*static_cast<const int32_t*>(p));           \
  })

namespace {
// Result slot of the two decode natives. The count is 64 bits wide while Decoded::size is an int,
// so the fields are converted one by one instead of copying Decoded over r.
struct RuneSize {
  int32_t r;
  int64_t n;
};
}  // namespace

void register_unicode_natives() {
  PRED(IsLetter);
  PRED(IsDigit);
  PRED(IsNumber);
  PRED(IsSpace);
  PRED(IsUpper);
  PRED(IsLower);
  PRED(IsTitle);
  PRED(IsPunct);
  PRED(IsControl);
  PRED(IsGraphic);
  PRED(IsPrint);
  PRED(IsMark);
  PRED(IsSymbol);
  MAP(ToUpper);
  MAP(ToLower);
  MAP(ToTitle);
  MAP(SimpleFold);
  bind<[](go::Int c, go::Rune r) { return go::Rune(uc::To(int(c), uc::Rune(r))); }>("unicode", "To");
  // CaseRanges as lo, hi and the three deltas of each range.
  bind<[]() {
    std::vector<uint32_t> d;
    d.reserve(5 * uc::kCaseRangesCount);
    for (size_t i = 0; i < uc::kCaseRangesCount; i++) {
      const uc::CaseRange& c = uc::kCaseRanges[i];
      // Deltas are signed, and a braced list does not allow the implicit narrowing, hence the
      // casts. A delta of -32 travels as 0xFFFFFFE0 and has to be read back as a signed 32-bit
      // value.
      d.insert(d.end(), {c.lo, c.hi, uint32_t(c.delta[0]), uint32_t(c.delta[1]), uint32_t(c.delta[2])});
    }
    return d;
  }>("unicode", "caseRangesData");
  // fold: -1 a category, script or property; 0 FoldCategory; 1 FoldScript.
  bind<[](std::string_view name, go::Int fold) {
    // Values other than 0 and 1 land in the category branch, but only negative ones go on to
    // scripts and properties below.
    const uc::RangeTable* t = fold == 0   ? uc::FoldCategory(name)
                              : fold == 1 ? uc::FoldScript(name)
                                          : uc::Category(name);
    // The first match wins: category, then script, then property.
    if (!t && fold < 0) t = uc::Script(name);
    if (!t && fold < 0) t = uc::Property(name);
    std::vector<uint32_t> d;
    // An unknown name gives an empty vector, while a table that was found gives at least the two
    // header words.
    if (!t) return d;
    d.reserve(2 + 3 * (t->n16 + t->n32));
    // Layout: latinOffset, n16, then lo, hi, stride triples. The count of 32-bit triples is not
    // stored and follows from the length: 11 words with n16 = 2 leave (11 - 2) / 3 - 2 = 1.
    d.push_back(uint32_t(t->latinOffset));
    d.push_back(uint32_t(t->n16));
    for (size_t i = 0; i < t->n16; i++) d.insert(d.end(), {t->r16[i].lo, t->r16[i].hi, t->r16[i].stride});
    for (size_t i = 0; i < t->n32; i++) d.insert(d.end(), {t->r32[i].lo, t->r32[i].hi, t->r32[i].stride});
    return d;
  }>("unicode", "tableData");
  stdlib::native("unicode/utf8", "DecodeRuneInString", [](const void* p, void* r) {
    auto d = u8::DecodeRuneInString(vm::sv(*static_cast<const rt::GoString*>(p)));
    *static_cast<RuneSize*>(r) = RuneSize{d.r, d.size};
  });
  stdlib::native("unicode/utf8", "DecodeLastRuneInString", [](const void* p, void* r) {
    auto d = u8::DecodeLastRuneInString(vm::sv(*static_cast<const rt::GoString*>(p)));
    *static_cast<RuneSize*>(r) = RuneSize{d.r, d.size};
  });
  stdlib::native("unicode/utf8", "RuneCountInString", [](const void* p, void* r) {
    *static_cast<int64_t*>(r) = int64_t(u8::RuneCountInString(vm::sv(*static_cast<const rt::GoString*>(p))));
  });
  stdlib::native("unicode/utf8", "ValidString", [](const void* p, void* r) {
    *static_cast<bool*>(r) = u8::ValidString(vm::sv(*static_cast<const rt::GoString*>(p)));
  });
  stdlib::native("unicode/utf8", "FullRuneInString", [](const void* p, void* r) {
    *static_cast<bool*>(r) = u8::FullRuneInString(vm::sv(*static_cast<const rt::GoString*>(p)));
  });
  stdlib::native("unicode/utf8", "encode", [](const void* p, void* r) {
    // Four bytes is the longest UTF-8 form of one rune; only the first n of them are passed on.
    uint8_t buf[4];
    int n = rt::encode_rune(buf, *static_cast<const int32_t*>(p));
    *static_cast<rt::GoString*>(r) = vm::gostr(std::string_view(reinterpret_cast<char*>(buf), size_t(n)));
  });
}

}  // namespace zerl::stdlib
