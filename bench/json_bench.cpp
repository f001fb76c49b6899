// Throughput of the JSON engine: Marshal and Unmarshal of about 10 MB of records, in MB/s.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "interp/runtime/gc.h"
#include "interp/runtime/slice.h"
#include "interp/runtime/string.h"
#include "interp/runtime/test_types.h"
#include "stdlib/encoding/json/json.h"

using namespace zerl;
using namespace zerl::rt;
namespace json = zerl::gostd::json;
using BK = types::BasicKind;

namespace {

// main writes records through this struct into memory laid out by the runtime type, so the fields
// must keep the order and types given to tb.strct. After active comes padding up to the alignment
// of extra.
struct Record {  // the Go layout of the struct below
  int64_t id;
  GoString name;
  GoSlice tags;
  double score;
  bool active;
  GoEface extra;
};

double seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  int64_t n = argc > 1 ? std::atoll(argv[1]) : 60000;
  rt::testing::TypeBuilder tb;
  types::Type* Str = tb.b(BK::String);
  auto* rec = tb.named("Record", tb.strct({{"ID", tb.b(BK::Int), false, "json:\"id\""},
                                            {"Name", Str, false, "json:\"name\""},
                                            {"Tags", tb.slice(Str), false, "json:\"tags,omitempty\""},
                                            {"Score", tb.b(BK::Float64)},
                                            {"Active", tb.b(BK::Bool)},
                                            {"Extra", tb.any()}}));
  const RType* rt_rec = type_of(rec);
  const RType* rt_list = type_of(tb.slice(rec));
  const RType* rt_str = type_of(Str);
  // Compares the total size only. Swapping two fields of equal size would pass, so their order has
  // to be matched by hand.
  if (rt_rec->size != int64_t(sizeof(Record))) {
    std::fprintf(stderr, "layout mismatch\n");
    return 1;
  }
  GoSlice list = make_slice(rt_rec, n, n);
  auto* rs = static_cast<Record*>(list.ptr);
  for (int64_t i = 0; i < n; i++) {
    rs[i].id = i;
    // The angle brackets and the accented letter give the string code more than plain letters to
    // handle.
    rs[i].name = make_string("record <" + std::to_string(i) + "> with a longer name \u00e9");
    rs[i].tags = make_slice(rt_str, 3, 3);
    // Record 5 gets tag0, tag5 and tag10.
    for (int k = 0; k < 3; k++) static_cast<GoString*>(rs[i].tags.ptr)[k] = make_string("tag" + std::to_string(k * i));
    rs[i].score = double(i) * 1.25e-3;
    rs[i].active = i % 2;
    // Sevenths have no finite binary form, so unless i is a multiple of 7 the number needs many
    // digits: 1/7 is 0.14285714285714285.
    double x = double(i) / 7;
    rs[i].extra = box(type_of(tb.b(BK::Float64)), &x);
  }
  // The interface value points at a slice header, not at the elements, so the header of list is
  // copied into a block of its own.
  GoEface v{rt_list, nullptr};
  void* holder = gc_alloc_ptrs(sizeof(GoSlice));
  std::memcpy(holder, &list, sizeof list);
  v.data = holder;

  std::string out;
  auto t0 = std::chrono::steady_clock::now();
  json::Error e = json::Marshal(out, v);
  double tm = seconds(t0);
  if (e) {
    std::fprintf(stderr, "marshal: %s\n", e.text.c_str());
    return 1;
  }
  // Size of the JSON text in units of 1,000,000 bytes. All four rates use it, so Marshal is rated
  // by its output and the others by their input.
  double mb = double(out.size()) / 1e6;

  GoSlice back{nullptr, 0, 0};
  t0 = std::chrono::steady_clock::now();
  e = json::UnmarshalInto(out, rt_list, &back);
  double tu = seconds(t0);
  if (e || back.len != n) {
    std::fprintf(stderr, "unmarshal: %s\n", e.text.c_str());
    return 1;
  }
  GoEface any{nullptr, nullptr};
  t0 = std::chrono::steady_clock::now();
  // The same text again, now into an empty interface, where no record type guides the decoder.
  e = json::UnmarshalInto(out, json::plain_types().slice->elem, &any);
  double ti = seconds(t0);
  t0 = std::chrono::steady_clock::now();
  bool ok = json::Valid(out);
  double tv = seconds(t0);

  std::printf("json: %.1f MB of %lld records\n", mb, static_cast<long long>(n));
  std::printf("Marshal               %7.1f MB/s\n", mb / tm);
  std::printf("Unmarshal []Record    %7.1f MB/s\n", mb / tu);
  std::printf("Unmarshal interface{} %7.1f MB/s\n", mb / ti);
  std::printf("Valid                 %7.1f MB/s%s\n", mb / tv, ok ? "" : " (invalid!)");
  return 0;
}
