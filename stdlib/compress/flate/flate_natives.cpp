// compress/flate natives: raw deflate streams of the zlib library in collected cells.
#include <zlib.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {
namespace {

struct Cell {};
struct Stream {
  z_stream z{};
  bool deflating;
  bool ok = false;
  explicit Stream(bool d, int level) : deflating(d) {
    if (d) {
      int strategy = level == -2 ? Z_HUFFMAN_ONLY : Z_DEFAULT_STRATEGY;
      ok = deflateInit2(&z, level == -2 ? 1 : level, Z_DEFLATED, -15, 8, strategy) == Z_OK;
    } else {
      ok = inflateInit2(&z, -15) == Z_OK;
    }
  }
  ~Stream() {
    if (!ok) return;
    if (deflating) deflateEnd(&z);
    else inflateEnd(&z);
  }
};

Stream* stream(Cell* c) {
  if (!c) go::detail::raise_nil();
  return Handle<Stream>::get(c);
}

go::Slice<uint8_t> bytes(const std::vector<unsigned char>& v) {
  auto s = go::Slice<uint8_t>::make(int64_t(v.size()));
  if (!v.empty()) std::memcpy(s.data(), v.data(), v.size());
  return s;
}

Cell* make(bool deflating, go::Int level) {
  return static_cast<Cell*>(Handle<Stream>::make(std::make_shared<Stream>(deflating, int(level))));
}

// Compresses p; flush 0 none, 1 sync flush, 2 finish. Returns the output produced.
go::Slice<uint8_t> deflate_step(Cell* c, go::Slice<uint8_t> p, go::Int flush) {
  Stream* s = stream(c);
  std::vector<unsigned char> out;
  if (!s->ok) return bytes(out);
  int mode = flush == 2 ? Z_FINISH : flush == 1 ? Z_SYNC_FLUSH : Z_NO_FLUSH;
  s->z.next_in = reinterpret_cast<Bytef*>(p.data());
  s->z.avail_in = uInt(p.size());
  unsigned char buf[16384];
  for (;;) {
    s->z.next_out = buf;
    s->z.avail_out = sizeof buf;
    int r = deflate(&s->z, mode);
    out.insert(out.end(), buf, buf + (sizeof buf - s->z.avail_out));
    if (r == Z_STREAM_END || r == Z_STREAM_ERROR) break;
    if (s->z.avail_out != 0 && s->z.avail_in == 0) break;
  }
  return bytes(out);
}

// Decompresses from p: the output, the input bytes used, and 0 (more), 1 (stream end) or -1
// (corrupt data).
std::tuple<go::Slice<uint8_t>, go::Int, go::Int> inflate_step(Cell* c, go::Slice<uint8_t> p, go::Int max) {
  Stream* s = stream(c);
  std::vector<unsigned char> out(size_t(max > 0 ? max : 1));
  if (!s->ok) return {bytes({}), 0, -1};
  s->z.next_in = reinterpret_cast<Bytef*>(p.data());
  s->z.avail_in = uInt(p.size());
  s->z.next_out = out.data();
  s->z.avail_out = uInt(out.size());
  int r = inflate(&s->z, Z_NO_FLUSH);
  out.resize(out.size() - s->z.avail_out);
  go::Int used = go::Int(p.size()) - go::Int(s->z.avail_in);
  go::Int status = r == Z_STREAM_END ? 1 : (r == Z_OK || r == Z_BUF_ERROR) ? 0 : -1;
  return {bytes(out), used, status};
}

}  // namespace

void register_flate_natives() {
  const char* P = "compress/flate";
  bind<[](go::Int level) { return make(true, level); }>(P, "newDeflater");
  bind<[]() { return make(false, 0); }>(P, "newInflater");
  bind<deflate_step>(P, "deflateStep");
  bind<inflate_step>(P, "inflateStep");
}

}  // namespace zerl::stdlib
