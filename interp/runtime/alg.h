// Equality and hash functions per kind (the runtime's internal side of RType::equal/hash).
#pragma once

#include <cstddef>
#include <cstdint>

#include "interp/runtime/rtype.h"

namespace zerl::rt {

EqualFn equal_fn(Kind k);
HashFn hash_fn(Kind k);
uint64_t mem_hash(const void* p, size_t n, uint64_t seed);
uint64_t random_u64();

}  // namespace zerl::rt
