// The machine's runtime services, mapped onto interp/runtime.
#include "interp/vm/glue.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/print.h"
#include "interp/runtime/rtype.h"
#include "interp/runtime/slice.h"
#include "interp/runtime/string.h"

namespace zerl::vm::glue {

// Adapts the machine's calls to the runtime library: most functions only cast their arguments and
// forward them, and no state is kept here. The logic that does live here prepares error reports,
// computes the new length when a slice grows, and unpacks map iterators. Printed text goes to
// stderr through print_raw, while flush_output deals with buffered stdout.
void panic_nil() { rt::panic_nil_deref(); }
void panic_divide() { rt::panic_divide(); }
void panic_shift() { rt::panic_negative_shift(); }
void panic_bounds(Bounds code, int64_t x, int64_t y, bool x_unsigned) {
  // The code is cast by number, so Bounds must list its values in the same order as
  // rt::BoundsCode. The flag is inverted because the runtime asks whether x is signed.
  rt::panic_bounds(rt::BoundsCode(code), x, y, !x_unsigned);
}
void panic_value(rt::GoEface v) { rt::panic_value(v); }
void panic_assert(const rt::RType* iface, const rt::RType* have, const rt::RType* want) {
  std::string missing;
  // Called only for its side result: the name of a missing method, for the message. It needs a
  // dynamic type, so a nil operand skips it and missing stays empty.
  if (have && want->is_interface()) rt::itab_of(want, have, &missing);
  if (!have && want->is_interface()) iface = nullptr;  // Go names no source type then
  rt::panic_type_assertion(iface, have, want, missing);
}
void fatal(const char* msg) {
  // std::_Exit doesn't flush stdio buffers, so output the program has already printed would be
  // lost without this.
  flush_output();
  std::string s = std::string("fatal error: ") + msg + "\n";
  // The match is on the exact text; a differently worded message gets no extra line.
  if (std::strcmp(msg, "stack overflow") == 0)
    s = "runtime: goroutine stack exceeds 1000000000-byte limit\n" + s;
  rt::write_stderr(s);
  std::_Exit(2);
}

// The size must not be negative, as the cast would turn it into a huge request. Pass pointers as
// false only for memory that holds no collected pointers.
void* alloc(int64_t size, bool pointers) { return rt::gc_alloc(size_t(size), pointers); }

rt::GoString concat(rt::GoString a, rt::GoString b) { return rt::concat(a, b); }
int compare(rt::GoString a, rt::GoString b) { return rt::string_compare(a, b); }
rt::GoString str_from_bytes(const uint8_t* p, int64_t n) {
  return rt::bytes_to_string(rt::GoSlice{const_cast<uint8_t*>(p), n, n});
}
rt::GoSlice bytes_from_str(rt::GoString s) { return rt::string_to_bytes(s); }
rt::GoString str_from_runes(const int32_t* p, int64_t n) {
  return rt::runes_to_string(rt::GoSlice{const_cast<int32_t*>(p), n, n});
}
rt::GoSlice runes_from_str(rt::GoString s) { return rt::string_to_runes(s); }
rt::GoString str_from_rune(int64_t r) { return rt::rune_to_string(r); }
int32_t decode_rune(rt::GoString s, int64_t i, int64_t* width) {
  auto d = rt::decode_rune(s, i);
  *width = d.width;
  return d.r;
}

rt::GoSlice grow_slice(const rt::RType* elem, rt::GoSlice s, int64_t add) {
  // Added as unsigned because signed overflow is undefined in C++. A sum past the int64 maximum
  // wraps to a negative n, which the unsigned comparison below sees as larger than any capacity.
  int64_t n = int64_t(uint64_t(s.len) + uint64_t(add));
  if (uint64_t(n) > uint64_t(s.cap)) s = rt::growslice(elem, s, n);  // an overflowed n fails there
  // The result already counts the new elements, which the caller still has to fill. With len 3,
  // cap 4 and add 1, the array is kept and len becomes 4; with add 2, n is 5 and growslice runs
  // first.
  s.len = n;
  return s;
}
rt::GoSlice make_slice(const rt::RType* elem, int64_t len, int64_t cap) { return rt::make_slice(elem, len, cap); }

void* map_make(const rt::RType* mt, int64_t hint) { return rt::make_map(mt, hint); }
void* map_access(const rt::RType* mt, void* m, const void* key) {
  return rt::map_access(mt, static_cast<rt::GoMap*>(m), key);
}
void* map_assign(const rt::RType* mt, void* m, const void* key) {
  return rt::map_assign(mt, static_cast<rt::GoMap*>(m), key);
}
void map_delete(const rt::RType* mt, void* m, const void* key) { rt::map_delete(mt, static_cast<rt::GoMap*>(m), key); }
int64_t map_len(void* m) { return rt::map_len(static_cast<rt::GoMap*>(m)); }
// Must run before the first map_next on the same memory, which has to be large enough for an
// rt::MapIter.
void map_iter(const rt::RType* mt, void* m, void* it) {
  rt::map_iter_init(mt, static_cast<rt::GoMap*>(m), static_cast<rt::MapIter*>(it));
}
bool map_next(void* it, void** key, void** value) {
  auto* i = static_cast<rt::MapIter*>(it);
  // At the end, key and value are left untouched, so they may be read only after a true result.
  if (!rt::map_iter_next(i)) return false;
  *key = i->key;
  *value = i->elem;
  return true;
}

const rt::Itab* itab_of(const rt::RType* inter, const rt::RType* type) { return rt::itab_of(inter, type); }
const rt::RType* itab_type(const rt::Itab* t) { return t->type; }
bool implements(const rt::RType* inter, const rt::RType* type) { return rt::implements(inter, type); }
bool pointer_shaped(const rt::RType* t) { return t->is_direct(); }
int64_t type_size(const rt::RType* t) { return t->size; }
bool eface_equal(rt::GoEface a, rt::GoEface b) { return rt::eface_equal(a, b); }
bool value_equal(const rt::RType* t, const void* a, const void* b) { return rt::values_equal(t, a, b); }

void print_value(const rt::RType* t, const void* v) {
  // The operand is formatted in full first, then written with one call.
  std::string s;
  rt::print_operand(s, t, v);
  print_raw(s.data(), int64_t(s.size()));
}
// The length is explicit, so the text may contain zero bytes and needs no terminator.
void print_raw(const char* s, int64_t n) { rt::write_stderr(std::string_view(s, size_t(n))); }
void flush_output() { std::fflush(stdout); }
std::string panic_text(rt::GoEface v) { return rt::panic_value_text(v); }

}  // namespace zerl::vm::glue
