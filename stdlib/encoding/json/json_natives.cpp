// encoding/json natives over the C++ engine (zerl_json); a Decoder lives in a collected cell
// and reads through the script's io.Reader.
#include <cstring>

#include "interp/runtime/iface.h"
#include "stdlib/bind.h"
#include "stdlib/encoding/json/json.h"
#include "stdlib/encoding/json/stream.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
namespace gj = gostd::json;
// Binds the JSON engine to functions that scripts call under one package name. One-shot natives
// such as marshal build engine options or views from their arguments, run a single engine call and
// report failure as a filled ErrInfo value. newDecoder instead returns a Cell pointer that stands
// for a Stream, and the decoder natives recover that Stream through stream(), so options, buffered
// input and the offset carry over from one call to the next.
struct Cell {};

// The layout of json.go's errInfo.
struct ErrInfo {
  int64_t kind;
  rt::GoString text;
  int64_t offset;
  rt::GoString value, struct_name, field;
  rt::GoEface typ;
  rt::GoString source_func, cause_text;
  rt::GoIface cause;
};

// On success just kind is filled in; the other fields stay zero and no strings are built.
ErrInfo info(const gj::Error& e) {
  ErrInfo r{};
  r.kind = int64_t(e.kind);
  if (!e) return r;
  r.text = rt::make_string(e.text);
  r.offset = e.offset;
  r.value = rt::make_string(e.value);
  r.struct_name = rt::make_string(e.struct_name);
  r.field = rt::make_string(e.field);
  // The type travels as a zeroed value of that type boxed in an interface. A type of size 0 still
  // gets a block of one byte.
  if (e.type) {
    void* zero = rt::gc_alloc(size_t(e.type->size ? e.type->size : 1), true);
    r.typ = rt::box(e.type, zero);
  }
  r.source_func = rt::make_string(e.source_func);
  r.cause_text = rt::make_string(e.cause_text);
  r.cause = e.cause;
  return r;
}

// Copies, so the script's slice does not depend on the std::string, which dies when the native
// returns.
go::Slice<uint8_t> bytes(const std::string& s) {
  auto b = go::Slice<uint8_t>::make(int64_t(s.size()));
  if (!s.empty()) std::memcpy(b.data(), s.data(), s.size());
  return b;
}
// No copy is made: the view is good only while the slice's storage is alive and unchanged.
std::string_view view(go::Slice<uint8_t> b) {
  return std::string_view(reinterpret_cast<const char*>(b.data()), size_t(b.size()));
}

// dec's callback captures this, so a Stream must stay at one address; newDecoder builds it in
// place with make_shared and never moves it.
struct Stream {
  rt::GoIface reader, eof;  // kept alive by the script's Decoder
  gj::Decoder dec;
  Stream(rt::GoIface r, rt::GoIface e) : reader(r), eof(e), dec([this](uint8_t* p, int64_t cap) { return read(p, cap); }) {}

  gj::ReadResult read(uint8_t* p, int64_t cap) {
    int idx = go::detail::method_index(reader.itab, "Read");
    using I = go::Invoker<std::tuple<go::Int, go::Error>(go::Slice<uint8_t>)>;
    // The slice wraps p itself with length and capacity cap, so the script's Read writes straight
    // into the buffer the decoder handed over.
    auto [n, err] = I::call_go(
        [&](const void* a, void* r) { go::detail::call_method(reader.itab, idx, reader.data, a, r); },
        std::index_sequence<0>{}, go::Slice<uint8_t>(rt::GoSlice{p, cap, cap}));
    gj::ReadResult res;
    // The count is kept whatever err says, since a reader may return its last bytes together with
    // an error: 3 bytes plus EOF gives n = 3 and eof = true.
    res.n = n;
    if (!err.is_nil()) {
      // EOF is recognised by identity, both interface words being equal. An error that merely
      // wraps EOF is passed on as a failure.
      if (err.raw().itab == eof.itab && err.raw().data == eof.data)
        res.eof = true;
      else {
        res.failed = true;
        res.err = err.raw();
      }
    }
    return res;
  }
};

Stream& stream(Cell* c) {
  if (!c) go::detail::raise_nil();
  return *Handle<Stream>::get(c);
}
}  // namespace

void register_json_natives() {
  const char* P = "encoding/json";
  bind<[](go::Any v, bool html, bool indented, std::string prefix, std::string indent) {
    gj::EncodeOptions o;
    o.escape_html = html;
    o.indented = indented;
    o.prefix = std::move(prefix);
    o.indent = std::move(indent);
    std::string out;
    gj::Error e = gj::Marshal(out, v.raw(), o);
    // Output written before an encoding error is dropped: the script gets an empty slice with the
    // error.
    return std::tuple<go::Slice<uint8_t>, ErrInfo>(e ? go::Slice<uint8_t>() : bytes(out), info(e));
  }>(P, "marshal");
  bind<[](go::Slice<uint8_t> data, go::Any v, bool use_number, bool disallow) {
    gj::DecodeOptions o;
    o.use_number = use_number;
    o.disallow_unknown_fields = disallow;
    return info(gj::Unmarshal(view(data), v.raw(), o));
  }>(P, "unmarshal");
  bind<[](go::Slice<uint8_t> data) { return gj::Valid(view(data)); }>(P, "valid");
  bind<[](go::Slice<uint8_t> src) {
    std::string out;
    gj::Error e = gj::Compact(out, view(src));
    // No test of e is needed here, because the engine cuts out back to its starting length on
    // failure, which is empty.
    return std::tuple<go::Slice<uint8_t>, ErrInfo>(bytes(out), info(e));
  }>(P, "compact");
  bind<[](go::Slice<uint8_t> src, std::string_view prefix, std::string_view indent) {
    std::string out;
    gj::Error e = gj::Indent(out, view(src), prefix, indent);
    return std::tuple<go::Slice<uint8_t>, ErrInfo>(bytes(out), info(e));
  }>(P, "indentJSON");
  bind<[](go::Slice<uint8_t> src) {
    std::string out;
    // Escaping does not validate src, so there is no error to return.
    gj::HTMLEscape(out, view(src));
    return bytes(out);
  }>(P, "htmlEscape");
  bind<[](go::Any n) { gj::set_number_type(n.type()); }>(P, "setNumberType");

  bind<[](go::Error r, go::Error eof) {
    // A nil reader is refused at construction rather than at the first read.
    if (r.is_nil()) go::detail::raise_nil();
    return static_cast<Cell*>(Handle<Stream>::make(std::make_shared<Stream>(r.raw(), eof.raw())));
  }>(P, "newDecoder");
  bind<[](Cell* c, bool use_number, bool disallow) {
    stream(c).dec.opts.use_number = use_number;
    stream(c).dec.opts.disallow_unknown_fields = disallow;
  }>(P, "decoderOptions");
  bind<[](Cell* c, go::Any v) { return info(stream(c).dec.Decode(v.raw())); }>(P, "decode");
  bind<[](Cell* c) { return stream(c).dec.More(); }>(P, "decoderMore");
  // Copied out of the decoder, so later reads into its buffer cannot change what the script holds.
  bind<[](Cell* c) { return bytes(std::string(stream(c).dec.Buffered())); }>(P, "decoderBuffered");
  bind<[](Cell* c) { return stream(c).dec.InputOffset(); }>(P, "decoderOffset");
  bind<[](Cell* c) {
    gj::Decoder::Token t;
    gj::Error e = stream(c).dec.NextToken(&t);
    return std::tuple<go::Rune, go::Any, ErrInfo>(go::Rune(t.delim), go::Any(t.value), info(e));
  }>(P, "decoderToken");
}

}  // namespace zerl::stdlib
