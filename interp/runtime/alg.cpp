// Equality and hashing of Go values by kind: +0 == -0, NaN != NaN (and hashes randomly),
// interfaces by dynamic type, structs field by field skipping blank fields.
#include "interp/runtime/alg.h"

#include <cstring>
#include <random>

#include "interp/runtime/iface.h"
#include "interp/runtime/panic.h"

namespace zerl::rt {

namespace {

// Compares and hashes Go values in place, guided by their type descriptors. equal_fn and hash_fn
// choose a function by kind; values_equal and value_hash call the one in the descriptor and panic
// when it is null. Arrays and structs recurse through the descriptors of their parts, and
// interfaces go through eface_equal and eface_hash, which dispatch on the dynamic type. A hash is
// built by passing each part's result on as the next part's seed. Values that compare equal must
// hash equally under the same seed, so a change to one side needs its match on the other.
inline uint64_t mix(uint64_t a, uint64_t b) {
  __uint128_t r = static_cast<__uint128_t>(a) * b;
  return uint64_t(r) ^ uint64_t(r >> 64);
}
constexpr uint64_t P0 = 0xa0761d6478bd642full, P1 = 0xe7037ed1a0b428dbull, P2 = 0x8ebc6af09c88c6e3ull;

template <class T>
bool eq_scalar(const RType*, const void* a, const void* b) {
  T x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}
template <class T>
bool eq_complex(const RType*, const void* a, const void* b) {
  const T* x = static_cast<const T*>(a);
  const T* y = static_cast<const T*>(b);
  return x[0] == y[0] && x[1] == y[1];
}
bool eq_string(const RType*, const void* a, const void* b) {
  auto* x = static_cast<const GoString*>(a);
  auto* y = static_cast<const GoString*>(b);
  return x->len == y->len && (x->ptr == y->ptr || std::memcmp(x->ptr, y->ptr, size_t(x->len)) == 0);
}
bool eq_interface(const RType* t, const void* a, const void* b) {
  GoEface x = *static_cast<const GoEface*>(a), y = *static_cast<const GoEface*>(b);
  // A non-empty interface starts with an itab, not a type, so it must be converted before the two
  // can be compared by dynamic type.
  if (!t->is_empty_interface()) {
    x = iface_to_eface(*static_cast<const GoIface*>(a));
    y = iface_to_eface(*static_cast<const GoIface*>(b));
  }
  return eface_equal(x, y);
}
bool eq_array(const RType* t, const void* a, const void* b) {
  const RType* e = t->elem;
  auto* p = static_cast<const char*>(a);
  auto* q = static_cast<const char*>(b);
  // Stops at the first difference, so a later element that would panic is not reached. Arrays of
  // length 0 are equal.
  for (int64_t i = 0; i < t->len; i++)
    if (!e->equal(e, p + i * e->size, q + i * e->size)) return false;
  return true;
}
// Whether comparing two values of t can panic (an interface holding an uncomparable value).
bool eq_can_panic(const RType* t) {
  // Blank fields are left out because eq_struct does not compare them. An array of length 0 can
  // still give true, which merely makes eq_struct compare its waiting strings sooner.
  switch (t->kind) {
    case Kind::Interface: return true;
    case Kind::Array: return eq_can_panic(t->elem);
    case Kind::Struct:
      for (auto& f : t->fields)
        if (f.name != "_" && eq_can_panic(f.type)) return true;
      return false;
    default: return false;
  }
}

// Field by field in Go's order: between fields that can panic, the contents of strings are
// compared after the other fields (and their lengths).
bool eq_struct(const RType* t, const void* a, const void* b) {
  auto* p = static_cast<const char*>(a);
  auto* q = static_cast<const char*>(b);
  // String fields whose lengths matched and whose bytes are still to be compared. For struct{s
  // string; n int; i interface{}} the order is length of s, then n, then bytes of s, then i: a
  // different n saves reading the strings, and a different s returns false before i can panic.
  const RField* pending[16];
  size_t npending = 0;
  auto flush = [&]() {
    for (size_t i = 0; i < npending; i++)
      if (!pending[i]->type->equal(pending[i]->type, p + pending[i]->offset, q + pending[i]->offset)) return false;
    npending = 0;
    return true;
  };
  for (auto& f : t->fields) {
    if (f.name == "_") continue;
    const char *x = p + f.offset, *y = q + f.offset;
    if (f.type->kind == Kind::String) {
      if (reinterpret_cast<const GoString*>(x)->len != reinterpret_cast<const GoString*>(y)->len) return false;
      // A 17th waiting string first flushes the 16 held, which keeps the array in bounds.
      if (npending == std::size(pending) && !flush()) return false;
      pending[npending++] = &f;
      continue;
    }
    bool barrier = eq_can_panic(f.type);
    if (barrier && !flush()) return false;
    if (!f.type->equal(f.type, x, y)) return false;
  }
  return flush();
}

template <class T>
uint64_t hash_scalar(const RType*, const void* p, uint64_t seed) {
  return mem_hash(p, sizeof(T), seed);
}
uint64_t hash_f64(double f, uint64_t seed) {
  // -0 also passes this test and is overwritten with +0, so the two zeros, which compare equal,
  // have the same bytes to hash.
  if (f == 0) f = 0;  // +0 and -0
  // NaN differs from itself, so its hash need not repeat; random values keep many NaN keys from
  // piling up under one hash.
  if (f != f) return mix(seed ^ random_u64(), P1);
  return mem_hash(&f, 8, seed);
}
// Widening float to double is exact, so equal float32 values still hash equally.
uint64_t hash_float32(const RType*, const void* p, uint64_t seed) { return hash_f64(*static_cast<const float*>(p), seed); }
uint64_t hash_float64(const RType*, const void* p, uint64_t seed) { return hash_f64(*static_cast<const double*>(p), seed); }
uint64_t hash_complex64(const RType*, const void* p, uint64_t seed) {
  auto* c = static_cast<const float*>(p);
  return hash_f64(c[1], hash_f64(c[0], seed));
}
uint64_t hash_complex128(const RType*, const void* p, uint64_t seed) {
  auto* c = static_cast<const double*>(p);
  return hash_f64(c[1], hash_f64(c[0], seed));
}
uint64_t hash_string(const RType*, const void* p, uint64_t seed) {
  auto* s = static_cast<const GoString*>(p);
  return mem_hash(s->ptr, size_t(s->len), seed);
}
uint64_t hash_interface(const RType* t, const void* p, uint64_t seed) {
  GoEface x = t->is_empty_interface() ? *static_cast<const GoEface*>(p)
                                      : iface_to_eface(*static_cast<const GoIface*>(p));
  return eface_hash(x, seed);
}
uint64_t hash_array(const RType* t, const void* p, uint64_t seed) {
  const RType* e = t->elem;
  auto* q = static_cast<const char*>(p);
  for (int64_t i = 0; i < t->len; i++) seed = e->hash(e, q + i * e->size, seed);
  return seed;
}
uint64_t hash_struct(const RType* t, const void* p, uint64_t seed) {
  auto* q = static_cast<const char*>(p);
  for (auto& f : t->fields) {
    // Must skip what eq_struct skips, or two equal structs could hash differently.
    if (f.name == "_") continue;
    seed = f.type->hash(f.type, q + f.offset, seed);
  }
  return seed;
}

}  // namespace

uint64_t mem_hash(const void* p, size_t n, uint64_t seed) {
  auto* s = static_cast<const uint8_t*>(p);
  // The length goes in first because the tail below is padded with zeros: the byte 61 and the
  // bytes 61 00 load the same word and differ only here.
  uint64_t h = seed ^ mix(n ^ P0, P1);
  // Takes whole 8-byte words, then the rest: 20 bytes make two rounds and a tail of 4. With n of 0
  // nothing is read through p.
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, s, 8);
    h = mix(h ^ w ^ P0, P1 ^ (h >> 7));
    s += 8;
    n -= 8;
  }
  if (n) {
    uint64_t w = 0;
    std::memcpy(&w, s, n);
    h = mix(h ^ w ^ P2, P1);
  }
  return mix(h, P2);
}

uint64_t random_u64() {
  // Each thread has its own generator, so no lock is needed.
  thread_local std::mt19937_64 gen{std::random_device{}()};
  return gen();
}

// Only width matters for integers, so signed and unsigned kinds share a function, and pointers and
// channels compare by address. The choice rests on the kind alone: arrays and structs get a
// function here whatever their parts are.
EqualFn equal_fn(Kind k) {
  switch (k) {
    case Kind::Bool: case Kind::Int8: case Kind::Uint8: return eq_scalar<uint8_t>;
    case Kind::Int16: case Kind::Uint16: return eq_scalar<uint16_t>;
    case Kind::Int32: case Kind::Uint32: return eq_scalar<uint32_t>;
    case Kind::Int: case Kind::Int64: case Kind::Uint: case Kind::Uint64: case Kind::Uintptr:
    case Kind::Pointer: case Kind::Chan: case Kind::UnsafePointer: return eq_scalar<uint64_t>;
    case Kind::Float32: return eq_scalar<float>;
    case Kind::Float64: return eq_scalar<double>;
    case Kind::Complex64: return eq_complex<float>;
    case Kind::Complex128: return eq_complex<double>;
    case Kind::String: return eq_string;
    case Kind::Interface: return eq_interface;
    case Kind::Array: return eq_array;
    case Kind::Struct: return eq_struct;
    // Kinds not listed, such as slices, maps and functions, have no equality; the null is what
    // makes values_equal and eface_equal panic.
    default: return nullptr;
  }
}

// Floats and complex numbers must not use hash_scalar, since hashing raw bytes would separate +0
// from -0.
HashFn hash_fn(Kind k) {
  switch (k) {
    case Kind::Bool: case Kind::Int8: case Kind::Uint8: return hash_scalar<uint8_t>;
    case Kind::Int16: case Kind::Uint16: return hash_scalar<uint16_t>;
    case Kind::Int32: case Kind::Uint32: return hash_scalar<uint32_t>;
    case Kind::Int: case Kind::Int64: case Kind::Uint: case Kind::Uint64: case Kind::Uintptr:
    case Kind::Pointer: case Kind::Chan: case Kind::UnsafePointer: return hash_scalar<uint64_t>;
    case Kind::Float32: return hash_float32;
    case Kind::Float64: return hash_float64;
    case Kind::Complex64: return hash_complex64;
    case Kind::Complex128: return hash_complex128;
    case Kind::String: return hash_string;
    case Kind::Interface: return hash_interface;
    case Kind::Array: return hash_array;
    case Kind::Struct: return hash_struct;
    default: return nullptr;
  }
}

bool values_equal(const RType* t, const void* a, const void* b) {
  if (!t->equal) panic_error_string("comparing uncomparable type " + t->str);
  return t->equal(t, a, b);
}

uint64_t value_hash(const RType* t, const void* p, uint64_t seed) {
  if (!t->hash) panic_error_string("hash of unhashable type " + t->str);
  return t->hash(t, p, seed);
}

bool eface_equal(GoEface a, GoEface b) {
  // Types are compared by descriptor address, and before comparability: a []int against an int is
  // false, while two []int values panic below.
  if (a.type != b.type) return false;
  if (!a.type) return true;
  const RType* t = a.type;
  if (!t->equal) panic_error_string("comparing uncomparable type " + t->str);
  // A direct type keeps its value in the data word itself, so that word is compared and must not
  // be followed as an address.
  if (t->is_direct()) return a.data == b.data;
  return t->equal(t, a.data, b.data);
}

uint64_t eface_hash(GoEface a, uint64_t seed) {
  if (!a.type) return mix(seed, P0);
  const RType* t = a.type;
  if (!t->hash) panic_error_string("hash of unhashable type " + t->str);
  // Mixing in the descriptor's address makes equal bytes of different types, such as int 1 and
  // int64 1, start from different seeds.
  seed = mix(seed ^ reinterpret_cast<uintptr_t>(t), P2);
  return t->hash(t, unbox(a), seed);
}

}  // namespace zerl::rt
