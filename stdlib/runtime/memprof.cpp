// runtime.MemProfile: allocations sampled about once every MemProfileRate bytes (the distances
// between samples drawn from an exponential distribution, so that every byte is equally likely
// to be sampled), each counted in a bucket of its call stack and size. A sampled object's free
// is seen through a disappearing link: unlike a finalizer it neither keeps what the object
// points to alive for another cycle nor takes the place of a finalizer the script sets.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <gc/gc.h>

#include "interp/runtime/gc.h"
#include "interp/runtime/value.h"
#include "interp/vm/native.h"
#include "interp/vm/vm.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/runtime/symtab.h"

namespace zerl::stdlib {

namespace {

constexpr int kMaxStack = 32;          // MemProfileRecord.Stack0
constexpr int64_t kDefaultRate = 512 * 1024;
constexpr int64_t kNever = INT64_MAX / 4;
// The sampler looks again at least this often, so that a new MemProfileRate takes effect soon.
constexpr int64_t kRecheck = 1024;

struct Bucket {
  int64_t allocs = 0, frees = 0;  // objects
};
using BucketKey = std::pair<int64_t, std::vector<uintptr_t>>;  // size, stack

// A sampled object still thought alive; the collector clears link when it becomes unreachable.
struct Sampled {
  void* link;
  Bucket* bucket;
};

std::mutex g_mu;
std::map<BucketKey, Bucket> g_buckets;
std::vector<Sampled*> g_live;

// The script's runtime.MemProfileRate (set by the package's init), in uncollectable memory so
// that the variable stays alive while it is read.
int64_t** rate_cell() {
  static int64_t** cell = static_cast<int64_t**>(GC_MALLOC_UNCOLLECTABLE(sizeof(int64_t*)));
  return cell;
}

int64_t profile_rate() {
  int64_t* p = __atomic_load_n(rate_cell(), __ATOMIC_ACQUIRE);
  return p ? __atomic_load_n(p, __ATOMIC_RELAXED) : kDefaultRate;
}

// Per thread: the budget last handed to the allocator, the distance to the next sample when it
// was handed out, and the rate that distance was drawn for.
struct SamplerState {
  int64_t budget = 0, until = 0, rate = -1;
  uint64_t rng = 0;
};
thread_local SamplerState tl_state;

uint64_t next_random(SamplerState& s) {
  if (!s.rng) {
    static std::atomic<uint64_t> seq{0};
    s.rng = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (seq.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ uintptr_t(&s);
    s.rng |= 1;
  }
  s.rng ^= s.rng << 13;
  s.rng ^= s.rng >> 7;
  s.rng ^= s.rng << 17;
  return s.rng * 0x2545F4914F6CDD1Dull;
}

// Bytes to the next sample: exponentially distributed with mean rate, at least 1.
int64_t sample_distance(SamplerState& s, int64_t rate) {
  if (rate <= 0) return kNever;
  if (rate == 1) return 1;
  if (rate > 0x3fffffff) rate = 0x3fffffff;
  double u = double((next_random(s) >> 38) + 1) / double(uint64_t(1) << 26);  // (0, 1]
  return int64_t(-std::log(u) * double(rate)) + 1;
}

void record(void* p, int64_t size) {
  const vm::Thread* t = vm::Thread::current();
  if (!t) return;  // not a goroutine's allocation
  std::vector<uintptr_t> pcs = goroutine_pcs(t);
  if (pcs.size() > size_t(kMaxStack)) pcs.resize(kMaxStack);
  auto* s = new Sampled{p, nullptr};
  std::lock_guard lk(g_mu);
  Bucket& b = g_buckets[BucketKey{size, std::move(pcs)}];
  b.allocs++;
  s->bucket = &b;
  if (GC_general_register_disappearing_link(&s->link, p) != GC_SUCCESS) {
    delete s;
    return;
  }
  g_live.push_back(s);
}

// Counts the frees of sampled objects the collector has found unreachable. Caller holds g_mu.
void sweep_locked() {
  size_t k = 0;
  for (Sampled* s : g_live) {
    if (__atomic_load_n(&s->link, __ATOMIC_RELAXED)) {
      g_live[k++] = s;
    } else {
      s->bucket->frees++;
      delete s;
    }
  }
  g_live.resize(k);
}

int64_t sample(void* p, size_t size, int64_t left) {
  SamplerState& s = tl_state;
  int64_t sz = int64_t(size);
  // the distance to the sample point just before this allocation
  int64_t dist = s.until - (s.budget - (left + sz));
  int64_t rate = profile_rate();
  if (rate != s.rate) {
    s.rate = rate;
    dist = sample_distance(s, rate);
  }
  if (rate <= 0) {
    s.until = kNever;
  } else if (sz >= dist) {
    record(p, sz);
    s.until = sample_distance(s, rate);
  } else {
    s.until = dist - sz;
  }
  // called again when the allocated bytes reach the sample point (or it is time to look again)
  s.budget = std::min(s.until - 1, kRecheck);
  return s.budget;
}

}  // namespace

void register_memprof_natives() {
  rt::set_alloc_sampler(sample);
  stdlib::native("runtime", "setMemProfileRateVar", [](const void* p, void*) {
    __atomic_store_n(rate_cell(), *static_cast<int64_t* const*>(p), __ATOMIC_RELEASE);
  });
  stdlib::native("runtime", "memProfile", [](const void* p, void* r) {
    struct Args {
      rt::GoSlice records;
      bool inuse_zero;
    };
    struct Record {
      int64_t alloc_bytes, free_bytes, alloc_objects, free_objects;
      uintptr_t stack[kMaxStack];
    };
    struct Res {
      int64_t n;
      bool ok;
    };
    auto* a = static_cast<const Args*>(p);
    auto* out = static_cast<Res*>(r);
    std::lock_guard lk(g_mu);
    sweep_locked();
    int64_t n = 0;
    for (const auto& [key, b] : g_buckets)
      if (a->inuse_zero || b.allocs != b.frees) n++;
    out->n = n;
    out->ok = n <= a->records.len;
    if (!out->ok) return;
    auto* rec = static_cast<Record*>(a->records.ptr);
    for (const auto& [key, b] : g_buckets) {
      if (!a->inuse_zero && b.allocs == b.frees) continue;
      Record& x = *rec++;
      x = Record{};
      x.alloc_objects = b.allocs;
      x.free_objects = b.frees;
      x.alloc_bytes = b.allocs * key.first;
      x.free_bytes = b.frees * key.first;
      std::copy(key.second.begin(), key.second.end(), x.stack);
    }
  });
}

}  // namespace zerl::stdlib
