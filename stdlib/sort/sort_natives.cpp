// sort natives: length and element swap of any slice held in an interface{}; Ints and Strings.
#include <algorithm>
#include <cstring>

#include "interp/runtime/panic.h"
#include "interp/runtime/rtype.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
// The returned reference points into the interface's data word, so it is good only while the boxed
// slice lives. The type check has to come first, because the cast trusts e.data to be a slice
// header; a nil interface fails it through its null type.
const rt::GoSlice& slice_of(const rt::GoEface& e) {
  if (!e.type || e.type->kind != rt::Kind::Slice) rt::panic_plain("reflect: call of Swapper on non-slice value");
  return *static_cast<const rt::GoSlice*>(e.data);
}
}  // namespace

void register_sort_natives() {
  stdlib::native("sort", "Ints", [](const void* p, void*) {
    auto* s = static_cast<const rt::GoSlice*>(p);
    auto* b = static_cast<int64_t*>(s->ptr);
    std::sort(b, b + s->len);
  });
  stdlib::native("sort", "Strings", [](const void* p, void*) {
    auto* s = static_cast<const rt::GoSlice*>(p);
    auto* b = static_cast<rt::GoString*>(s->ptr);
    std::sort(b, b + s->len, [](const rt::GoString& x, const rt::GoString& y) {
      // memcmp orders the common prefix by unsigned bytes; on a tie the shorter string goes first,
      // so "ab" sorts before "abc".
      int c = std::memcmp(x.ptr, y.ptr, size_t(std::min(x.len, y.len)));
      return c < 0 || (c == 0 && x.len < y.len);
    });
  });
  stdlib::native("sort", "sliceLen", [](const void* p, void* r) {
    *static_cast<int64_t*>(r) = slice_of(*static_cast<const rt::GoEface*>(p)).len;
  });
  stdlib::native("sort", "swapElems", [](const void* p, void*) {
    // Overlays the argument block: the interface first, then the two indexes. Field order and
    // sizes must match it.
    struct A {
      rt::GoEface x;
      int64_t i, j;
    };
    auto* a = static_cast<const A*>(p);
    const rt::GoSlice& s = slice_of(a->x);
    // The unsigned cast turns a negative index into a huge one (-1 becomes 2^64-1), so one
    // comparison rejects both ends of the range.
    if (uint64_t(a->i) >= uint64_t(s.len)) rt::panic_index(a->i, s.len);
    if (uint64_t(a->j) >= uint64_t(s.len)) rt::panic_index(a->j, s.len);
    size_t es = size_t(a->x.type->elem->size);
    auto* b = static_cast<uint8_t*>(s.ptr);
    uint8_t tmp[256];
    uint8_t* x = b + a->i * es;
    uint8_t* y = b + a->j * es;
    if (es <= sizeof tmp) {
      std::memcpy(tmp, x, es);
      std::memcpy(x, y, es);
      std::memcpy(y, tmp, es);
    } else {
      // Elements over 256 bytes do not fit tmp and are exchanged byte by byte.
      for (size_t k = 0; k < es; k++) std::swap(x[k], y[k]);
    }
  });
}

}  // namespace zerl::stdlib
