// Go maps: a hash table over RType keys and elements, with Go's iteration semantics.
#pragma once

#include <cstdint>

#include "interp/runtime/rtype.h"

namespace zerl::rt {

// A map value is a pointer to a GoMap (nil map = nullptr). Layout is private to map.cpp.
struct GoMap;

// make(map[K]V, hint); mt is the map type's descriptor. A negative hint counts as 0, as in Go.
GoMap* make_map(const RType* mt, int64_t hint = 0);

// Pointer to the element stored under *key, or null (also for a nil map). Hashing an interface key
// whose dynamic type is not comparable panics, even on a nil or empty map.
void* map_access(const RType* mt, GoMap* m, const void* key);
// The element slot for *key, inserted zeroed when absent; panics on a nil map.
void* map_assign(const RType* mt, GoMap* m, const void* key);
void map_delete(const RType* mt, GoMap* m, const void* key);
int64_t map_len(const GoMap* m);
void map_clear(const RType* mt, GoMap* m);

// Iteration (for range): starts at a random position; an entry deleted before it is reached is not
// produced; entries inserted during the iteration may or may not be. The iterator must live in
// memory the collector scans (a VM frame or GC memory).
struct MapIter {
  void* key;   // current entry, valid after map_iter_next returns true
  void* elem;
  GoMap* m;
  void* state[6];  // private
};
void map_iter_init(const RType* mt, GoMap* m, MapIter* it);
bool map_iter_next(MapIter* it);

}  // namespace zerl::rt
