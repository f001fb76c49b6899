// Go maps: entries in an insertion-ordered array (deleted ones become tombstones) indexed by an
// open-addressing hash table. Growing keeps entry positions, so an iterator walking the array
// stays valid; compaction moves entries into a new array and bumps the generation, and an
// iterator that sees a new generation finishes its walk over the old array, checking each key
// against the live map.
#include "interp/runtime/map.h"

#include <cstring>

#include "interp/runtime/alg.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/sched.h"

namespace zerl::rt {

struct GoMap {
  const RType* type;  // the map type
  int64_t count;      // live entries
  int64_t used;       // entry slots used, tombstones included
  int64_t cap;        // entry slots allocated
  char* entries;      // cap entries of entry_size bytes: header word, key, elem
  int64_t* index;     // index_mask+1 slots: entry position, kEmpty or kDeleted
  int64_t index_mask;
  int64_t entry_size, key_off, elem_off;
  uint64_t seed;
  uint64_t gen;  // bumped when entries move
  uint32_t writing;  // set while an assignment, deletion or clear is under way
};

namespace {

constexpr int64_t kEmpty = -1, kDeleted = -2;

int64_t align_up(int64_t x, int64_t a) { return (x + a - 1) / a * a; }

// Entry header: the hash with its low bit set while the entry is live; 0 for a tombstone.
inline uint64_t& header(GoMap* m, char* entries, int64_t i) {
  return *reinterpret_cast<uint64_t*>(entries + i * m->entry_size);
}
inline char* key_at(GoMap* m, char* entries, int64_t i) { return entries + i * m->entry_size + m->key_off; }
inline char* elem_at(GoMap* m, char* entries, int64_t i) { return entries + i * m->entry_size + m->elem_off; }

bool key_may_panic(const RType* k) {
  return k->kind == Kind::Interface || k->kind == Kind::Struct || k->kind == Kind::Array;
}

uint64_t hash_key(GoMap* m, const RType* kt, const void* key) {
  return value_hash(kt, key, m->seed) | 1;
}

char* alloc_entries(GoMap* m, int64_t cap) {
  bool ptrs = m->type->key->has_pointers || m->type->elem->has_pointers;
  return static_cast<char*>(gc_alloc(size_t(cap * m->entry_size), ptrs));
}

void rebuild_index(GoMap* m, int64_t index_cap) {
  m->index = static_cast<int64_t*>(gc_alloc_atomic(size_t(index_cap) * 8));
  std::memset(m->index, 0xff, size_t(index_cap) * 8);  // kEmpty
  m->index_mask = index_cap - 1;
  for (int64_t i = 0; i < m->used; i++) {
    uint64_t h = header(m, m->entries, i);
    int64_t s = int64_t(h & uint64_t(m->index_mask));
    if (!h) continue;
    while (m->index[s] != kEmpty) s = (s + 1) & m->index_mask;
    m->index[s] = i;
  }
}

// Makes room for one more entry.
void make_room(GoMap* m) {
  if (m->used < m->cap) return;
  if (m->cap && m->count <= m->used / 2) {
    // Compact into a new array so that iterators over the old one stay valid.
    char* fresh = alloc_entries(m, m->cap);
    int64_t k = 0;
    for (int64_t i = 0; i < m->used; i++) {
      if (!header(m, m->entries, i)) continue;
      std::memcpy(fresh + k * m->entry_size, m->entries + i * m->entry_size, size_t(m->entry_size));
      k++;
    }
    m->entries = fresh;
    m->used = k;
    m->gen++;
  } else {
    int64_t ncap = m->cap ? m->cap * 2 : 8;
    char* fresh = alloc_entries(m, ncap);
    if (m->used) std::memcpy(fresh, m->entries, size_t(m->used * m->entry_size));
    m->entries = fresh;
    m->cap = ncap;
  }
  rebuild_index(m, m->cap * 2);
}

// Index slot holding key, or -1.
int64_t find_slot(GoMap* m, const void* key, uint64_t h) {
  if (!m->index) return -1;
  const RType* kt = m->type->key;
  int64_t s = int64_t(h & uint64_t(m->index_mask));
  for (;;) {
    int64_t i = m->index[s];
    if (i == kEmpty) return -1;
    if (i >= 0 && header(m, m->entries, i) == h && kt->equal(kt, key_at(m, m->entries, i), key)) return s;
    s = (s + 1) & m->index_mask;
  }
}

// A script that writes a map from two goroutines at once ends as Go's runtime ends it, instead of
// corrupting the table. Like Go's check, it catches most such races, not all.
void begin_write(GoMap* m) {
  if (__atomic_load_n(&m->writing, __ATOMIC_RELAXED)) fatal_error("concurrent map writes");
  __atomic_store_n(&m->writing, 1, __ATOMIC_RELAXED);
}

void end_write(GoMap* m) {
  if (!__atomic_load_n(&m->writing, __ATOMIC_RELAXED)) fatal_error("concurrent map writes");
  __atomic_store_n(&m->writing, 0, __ATOMIC_RELAXED);
}

void check_read(GoMap* m, const char* what) {
  if (__atomic_load_n(&m->writing, __ATOMIC_RELAXED)) fatal_error(what);
}

}  // namespace

GoMap* make_map(const RType* mt, int64_t hint) {
  auto* m = static_cast<GoMap*>(gc_alloc_ptrs(sizeof(GoMap)));
  m->type = mt;
  const RType *k = mt->key, *e = mt->elem;
  m->key_off = align_up(8, k->align);
  m->elem_off = align_up(m->key_off + k->size, e->align);
  m->entry_size = align_up(m->elem_off + e->size, 8);
  m->seed = random_u64();
  if (hint > 0) {
    int64_t cap = 8;
    while (cap < hint && cap < (int64_t(1) << 40)) cap *= 2;
    m->entries = alloc_entries(m, cap);
    m->cap = cap;
    rebuild_index(m, cap * 2);
  }
  return m;
}

void* map_access(const RType* mt, GoMap* m, const void* key) {
  if (!m || m->count == 0) {
    if (key_may_panic(mt->key)) value_hash(mt->key, key, 0);
    return nullptr;
  }
  uint64_t h = hash_key(m, mt->key, key);
  check_read(m, "concurrent map read and map write");
  int64_t s = find_slot(m, key, h);
  return s < 0 ? nullptr : elem_at(m, m->entries, m->index[s]);
}

void* map_assign(const RType* mt, GoMap* m, const void* key) {
  if (!m) {
    if (key_may_panic(mt->key)) value_hash(mt->key, key, 0);
    panic_nil_map();
  }
  const RType* kt = mt->key;
  uint64_t h = hash_key(m, kt, key);
  begin_write(m);
  int64_t s = find_slot(m, key, h);
  if (s >= 0) {
    int64_t i = m->index[s];
    std::memcpy(key_at(m, m->entries, i), key, size_t(kt->size));  // +0 vs -0: the new key wins
    end_write(m);
    return elem_at(m, m->entries, i);
  }
  make_room(m);
  int64_t i = m->used++;
  header(m, m->entries, i) = h;
  std::memcpy(key_at(m, m->entries, i), key, size_t(kt->size));
  std::memset(elem_at(m, m->entries, i), 0, size_t(mt->elem->size));
  int64_t slot = int64_t(h & uint64_t(m->index_mask));
  while (m->index[slot] >= 0) slot = (slot + 1) & m->index_mask;
  m->index[slot] = i;
  m->count++;
  end_write(m);
  return elem_at(m, m->entries, i);
}

void map_delete(const RType* mt, GoMap* m, const void* key) {
  if (!m || m->count == 0) {
    if (key_may_panic(mt->key)) value_hash(mt->key, key, 0);
    return;
  }
  uint64_t h = hash_key(m, mt->key, key);
  begin_write(m);
  int64_t s = find_slot(m, key, h);
  if (s >= 0) {
    int64_t i = m->index[s];
    m->index[s] = kDeleted;
    header(m, m->entries, i) = 0;
    // Drop references so the collector can reclaim what the entry held.
    std::memset(key_at(m, m->entries, i), 0, size_t(m->entry_size - m->key_off));
    m->count--;
  }
  end_write(m);
}

int64_t map_len(const GoMap* m) { return m ? m->count : 0; }

void map_clear(const RType*, GoMap* m) {
  if (!m || m->count == 0) return;
  begin_write(m);
  m->entries = m->cap ? alloc_entries(m, m->cap) : nullptr;
  m->used = 0;
  m->count = 0;
  m->gen++;
  rebuild_index(m, m->cap * 2);
  end_write(m);
}

// Iterator state: [0] entries array walked, [1] position, [2] start, [3] wrapped,
// [4] generation of [0], [5] end of the walk over a stale array.
void map_iter_init(const RType*, GoMap* m, MapIter* it) {
  it->key = it->elem = nullptr;
  it->m = m;
  for (auto& s : it->state) s = nullptr;
  if (!m || m->count == 0) {
    it->m = nullptr;
    return;
  }
  int64_t start = m->used ? int64_t(random_u64() % uint64_t(m->used)) : 0;
  it->state[0] = m->entries;
  it->state[1] = reinterpret_cast<void*>(start);
  it->state[2] = reinterpret_cast<void*>(start);
  it->state[3] = nullptr;
  it->state[4] = reinterpret_cast<void*>(m->gen);
  it->state[5] = reinterpret_cast<void*>(m->used);
}

bool map_iter_next(MapIter* it) {
  GoMap* m = it->m;
  if (!m) return false;
  check_read(m, "concurrent map iteration and map write");
  auto pos = reinterpret_cast<int64_t>(it->state[1]);
  auto start = reinterpret_cast<int64_t>(it->state[2]);
  bool wrapped = it->state[3] != nullptr;
  auto gen = reinterpret_cast<uint64_t>(it->state[4]);
  bool stale = gen != m->gen;
  if (!stale) {
    it->state[0] = m->entries;
    it->state[5] = reinterpret_cast<void*>(m->used);
  }
  char* entries = static_cast<char*>(it->state[0]);
  auto end = reinterpret_cast<int64_t>(it->state[5]);
  const RType* kt = m->type->key;
  for (;;) {
    if (!wrapped && pos >= end) {
      wrapped = true;
      pos = 0;
    }
    if (wrapped && pos >= start) {
      it->m = nullptr;
      return false;
    }
    int64_t i = pos++;
    uint64_t h = header(m, entries, i);
    if (!h) continue;
    char* k = key_at(m, entries, i);
    char* e = elem_at(m, entries, i);
    if (stale) {
      // The entry may have been deleted or updated since the array was replaced.
      // A NaN key cannot be looked up; it is produced as it was.
      if (kt->equal(kt, k, k)) {
        int64_t s = find_slot(m, k, hash_key(m, kt, k));
        if (s < 0) continue;
        k = key_at(m, m->entries, m->index[s]);
        e = elem_at(m, m->entries, m->index[s]);
      }
    }
    it->key = k;
    it->elem = e;
    it->state[1] = reinterpret_cast<void*>(pos);
    it->state[3] = reinterpret_cast<void*>(wrapped ? 1 : 0);
    return true;
  }
}

}  // namespace zerl::rt
