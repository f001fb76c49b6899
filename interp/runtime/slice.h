// Go slices: make, append with Go's growth rule and malloc size classes, copy.
#pragma once

#include <cstdint>

#include "interp/runtime/rtype.h"
#include "interp/runtime/value.h"

namespace zerl::rt {

// make([]T, len, cap) with Go's panics ("makeslice: len out of range", "makeslice: cap out of range").
GoSlice make_slice(const RType* elem, int64_t len, int64_t cap);

// A slice with old's elements and capacity for at least new_len elements, grown by Go 1.19's rule
// (double below 256 elements, then smoothly towards 1.25x, rounded up to a malloc size class).
// The result's len is old.len.
GoSlice growslice(const RType* elem, GoSlice old, int64_t new_len);

// append(s, src[0:n]...) where src points to n elements of type elem.
GoSlice append_n(const RType* elem, GoSlice s, const void* src, int64_t n);
// append(s, t...)
inline GoSlice append_slice(const RType* elem, GoSlice s, GoSlice t) { return append_n(elem, s, t.ptr, t.len); }
// append([]byte, string...)
GoSlice append_string(GoSlice s, GoString t);

// copy(dst, src) for slices; copy([]byte, string).
int64_t slice_copy(const RType* elem, GoSlice dst, GoSlice src);
int64_t slice_copy_string(GoSlice dst, GoString src);

// s[lo:hi] and s[lo:hi:max] with Go's bounds panics. For an array (or pointer to array) pass
// len = cap = the array length and array=true: the messages then say "length".
GoSlice reslice(const RType* elem, GoSlice s, int64_t lo, int64_t hi, bool array = false);
GoSlice reslice3(const RType* elem, GoSlice s, int64_t lo, int64_t hi, int64_t max, bool array = false);

// Go's malloc size class for a request of `size` bytes (runtime.roundupsize).
int64_t roundupsize(int64_t size);

}  // namespace zerl::rt
