// The runtime services the machine calls: run-time errors, type descriptors, maps, interfaces
// and printing. One place that maps the machine's needs onto interp/runtime.
#pragma once

#include <cstdint>
#include <string>

#include "interp/runtime/rtype.h"
#include "interp/runtime/value.h"

namespace zerl::vm::glue {

// Go's boundsErrorCode values.
enum Bounds : uint8_t { Index, SliceAlen, SliceAcap, SliceB, Slice3Alen, Slice3Acap, Slice3B, Slice3C };

[[noreturn]] void panic_nil();
[[noreturn]] void panic_divide();
[[noreturn]] void panic_shift();
[[noreturn]] void panic_bounds(Bounds code, int64_t x, int64_t y, bool x_unsigned = false);
[[noreturn]] void panic_value(rt::GoEface v);
// x.(T) failed: `have` is the dynamic type (null for nil), `want` the asserted type, `iface`
// the static type of x.
[[noreturn]] void panic_assert(const rt::RType* iface, const rt::RType* have, const rt::RType* want);
[[noreturn]] void fatal(const char* msg);  // "fatal error: msg", exit status 2

void* alloc(int64_t size, bool pointers);

rt::GoString concat(rt::GoString a, rt::GoString b);
int compare(rt::GoString a, rt::GoString b);
rt::GoString str_from_bytes(const uint8_t* p, int64_t n);
rt::GoSlice bytes_from_str(rt::GoString s);
rt::GoString str_from_runes(const int32_t* p, int64_t n);
rt::GoSlice runes_from_str(rt::GoString s);
rt::GoString str_from_rune(int64_t r);
// Decodes the rune of s at byte i; returns the rune and sets *width.
int32_t decode_rune(rt::GoString s, int64_t i, int64_t* width);

rt::GoSlice grow_slice(const rt::RType* elem, rt::GoSlice s, int64_t add);
rt::GoSlice make_slice(const rt::RType* elem, int64_t len, int64_t cap);

void* map_make(const rt::RType* mt, int64_t hint);
// Pointer to the value slot of key, or null when absent (m may be null).
void* map_access(const rt::RType* mt, void* m, const void* key);
// Pointer to the value slot of key, inserted (zeroed) when absent; panics for a nil map.
void* map_assign(const rt::RType* mt, void* m, const void* key);
void map_delete(const rt::RType* mt, void* m, const void* key);
int64_t map_len(void* m);
// Iteration over an iterator in frame memory (kMapIterSize bytes); next returns false at the
// end, else pointers to the key and value.
constexpr int kMapIterSize = 72;
void map_iter(const rt::RType* mt, void* m, void* it);
bool map_next(void* it, void** key, void** value);

const rt::Itab* itab_of(const rt::RType* inter, const rt::RType* type);  // null: not implemented
const rt::RType* itab_type(const rt::Itab* t);
inline void* itab_fun(const rt::Itab* t, int i) { return t->fun[i]; }
bool implements(const rt::RType* inter, const rt::RType* type);
bool pointer_shaped(const rt::RType* t);
int64_t type_size(const rt::RType* t);
bool eface_equal(rt::GoEface a, rt::GoEface b);      // panics for uncomparable dynamic types
bool value_equal(const rt::RType* t, const void* a, const void* b);

void print_value(const rt::RType* t, const void* v);  // as print/println write it, to stderr
void print_raw(const char* s, int64_t n);
void flush_output();
// "panic: ..." text of an unrecovered panic value (without the newline).
std::string panic_text(rt::GoEface v);

}  // namespace zerl::vm::glue
