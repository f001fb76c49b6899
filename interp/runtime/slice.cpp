// Go slices.
#include "interp/runtime/slice.h"

#include <cstring>

#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"

namespace zerl::rt {

namespace {

// Implements slice creation, growth, copying and reslicing on GoSlice values of pointer, length
// and capacity. Appends go through append_n, which writes into spare capacity when it suffices and
// otherwise has growslice move the elements to a larger array. growslice takes its final capacity
// from roundupsize, so growth depends on the element size too. Reslicing copies nothing: the
// result shares the old array.
constexpr uint64_t kMaxAlloc = uint64_t(1) << 48;
// runtime/sizeclasses.go
constexpr uint16_t kClassToSize[] = {
    0,     8,     16,    24,    32,    48,    64,    80,    96,    112,   128,   144,   160,   176,
    192,   208,   224,   240,   256,   288,   320,   352,   384,   416,   448,   480,   512,   576,
    640,   704,   768,   896,   1024,  1152,  1280,  1408,  1536,  1792,  2048,  2304,  2688,  3072,
    3200,  3456,  4096,  4864,  5376,  6144,  6528,  6784,  6912,  8192,  9472,  9728,  10240, 10880,
    12288, 13568, 14336, 16384, 18432, 19072, 20480, 21760, 24576, 27264, 28672, 32768};
// Address of zero-sized allocations.
alignas(16) char zerobase[16];

// Zero-sized elements share one static address, so such a slice has a non-null pointer without
// using collected memory.
void* alloc_elems(const RType* elem, int64_t n) {
  if (elem->size == 0) return zerobase;
  return gc_alloc(size_t(elem->size * n), elem->has_pointers);
}

}  // namespace

// Below 32768 a binary search finds the smallest class that fits, so 33 gives 48; from there on
// sizes round up to whole 8192-byte pages, so 40000 gives 40960.
int64_t roundupsize(int64_t size) {
  if (size < 32768) {
    int lo = 0, hi = int(sizeof kClassToSize / sizeof kClassToSize[0]) - 1;
    while (lo < hi) {  // smallest class >= size
      int mid = (lo + hi) / 2;
      if (kClassToSize[mid] >= size) hi = mid;
      else lo = mid + 1;
    }
    return kClassToSize[lo];
  }
  constexpr int64_t page = 8192;
  if (size + page < size) return size;
  return (size + page - 1) / page * page;
}

GoSlice make_slice(const RType* elem, int64_t len, int64_t cap) {
  uint64_t esz = uint64_t(elem->size);
  // Dividing the limit by the element size avoids a product that could overflow.
  auto too_big = [&](int64_t n) { return n < 0 || (esz && uint64_t(n) > kMaxAlloc / esz); };
  if (too_big(cap) || len < 0 || len > cap) {
    // A bad len is blamed before a bad cap: len -1 reports len, while len 5 with cap 3 reports
    // cap.
    if (too_big(len)) panic_error_string("makeslice: len out of range");
    panic_error_string("makeslice: cap out of range");
  }
  return GoSlice{alloc_elems(elem, cap), len, cap};
}

// Example with 8-byte elements, cap 512 and new_len 513: newcap becomes 512 + (512 + 768) / 4 =
// 832, or 6656 bytes; the size class is 6784, so the final capacity is 848.
GoSlice growslice(const RType* elem, GoSlice old, int64_t new_len) {
  if (new_len < old.cap) panic_error_string("growslice: cap out of range");
  int64_t esz = elem->size;
  if (esz == 0) return GoSlice{zerobase, old.len, new_len};
  int64_t newcap = old.cap;
  int64_t doublecap = newcap + newcap;
  if (new_len > doublecap) {
    newcap = new_len;
  } else {
    constexpr int64_t threshold = 256;
    if (old.cap < threshold) {
      newcap = doublecap;
    } else {
      while (0 < newcap && newcap < new_len) newcap += (newcap + 3 * threshold) / 4;
      if (newcap <= 0) newcap = new_len;
    }
  }
  if (uint64_t(newcap) > kMaxAlloc / uint64_t(esz)) panic_error_string("growslice: cap out of range");
  int64_t capmem = roundupsize(newcap * esz);
  newcap = capmem / esz;
  void* p = gc_alloc(size_t(capmem), elem->has_pointers);
  if (old.len) std::memcpy(p, old.ptr, size_t(old.len * esz));
  return GoSlice{p, old.len, newcap};
}

GoSlice append_n(const RType* elem, GoSlice s, const void* src, int64_t n) {
  if (n == 0) return s;
  int64_t need = int64_t(uint64_t(s.len) + uint64_t(n));
  if (uint64_t(need) > uint64_t(s.cap)) {  // an overflowed need fails in growslice
    // src may alias s's array; growslice copies s first, src stays valid (the old array is alive).
    s = growslice(elem, s, need);
  }
  // memmove, because src may overlap the destination when s is extended in place.
  if (elem->size) std::memmove(static_cast<char*>(s.ptr) + s.len * elem->size, src, size_t(n * elem->size));
  s.len = need;
  return s;
}

GoSlice append_string(GoSlice s, GoString t) {
  static const RType byte_type = [] {
    RType r;
    r.kind = Kind::Uint8;
    r.size = 1;
    return r;
  }();
  return append_n(&byte_type, s, t.ptr, t.len);
}

int64_t slice_copy(const RType* elem, GoSlice dst, GoSlice src) {
  int64_t n = dst.len < src.len ? dst.len : src.len;
  if (n > 0 && elem->size) std::memmove(dst.ptr, src.ptr, size_t(n * elem->size));
  // Zero-sized elements move no bytes but still count as copied.
  return n;
}

int64_t slice_copy_string(GoSlice dst, GoString src) {
  int64_t n = dst.len < src.len ? dst.len : src.len;
  if (n > 0) std::memmove(dst.ptr, src.ptr, size_t(n));
  return n;
}

// hi is checked against the capacity, not the length, so a slice can be extended into its spare
// room. The unsigned comparisons also catch negative bounds. With cap 8, s[2:5] has length 3 and
// capacity 6.
GoSlice reslice(const RType* elem, GoSlice s, int64_t lo, int64_t hi, bool array) {
  if (uint64_t(hi) > uint64_t(s.cap))
    panic_bounds(array ? BoundsCode::SliceAlen : BoundsCode::SliceAcap, hi, s.cap);
  if (uint64_t(lo) > uint64_t(hi)) panic_bounds(BoundsCode::SliceB, lo, hi);
  // A slice of zero capacity keeps its base pointer only when it stays inside the array.
  char* p = static_cast<char*>(s.ptr);
  if (s.cap - lo > 0) p += lo * elem->size;
  return GoSlice{p, hi - lo, s.cap - lo};
}

// Checks run from max down to lo, so the outermost bad bound is the one reported. s[1:3:4] has
// length 2 and capacity 3.
GoSlice reslice3(const RType* elem, GoSlice s, int64_t lo, int64_t hi, int64_t max, bool array) {
  if (uint64_t(max) > uint64_t(s.cap))
    panic_bounds(array ? BoundsCode::Slice3Alen : BoundsCode::Slice3Acap, max, s.cap);
  if (uint64_t(hi) > uint64_t(max)) panic_bounds(BoundsCode::Slice3B, hi, max);
  if (uint64_t(lo) > uint64_t(hi)) panic_bounds(BoundsCode::Slice3C, lo, hi);
  char* p = static_cast<char*>(s.ptr);
  if (max - lo > 0) p += lo * elem->size;
  return GoSlice{p, hi - lo, max - lo};
}

}  // namespace zerl::rt
