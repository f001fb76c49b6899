// encoding/xml natives: the tokenizer (zerl_xml) in a collected cell over the script's input.
#include <algorithm>

#include <vector>

#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/string.h"
#include "stdlib/bind.h"
#include "stdlib/encoding/xml/xml.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
namespace gx = gostd::xml;
// An empty type that exists only as a pointer type for the script's handle. decoder() turns such a
// pointer back into the Stream behind it.
struct Cell {};

// The layout of xml.go's tokInfo.
struct TokInfo {
  // `kind` and `ekind` carry TokenKind and ErrorKind as plain numbers, so reordering either enum
  // changes what the script receives.
  int64_t kind;
  rt::GoString space, local;
  rt::GoSlice attr;  // space, local, value triples
  rt::GoString target, data;
  int64_t ekind;
  rt::GoString msg;
  int64_t line;
  int64_t offset;
  int64_t pos_line, pos_col;
  rt::GoIface rerr;  // the input's own error
};

// Bytes from the script's io.Reader, read in blocks; a failure is kept to be handed back as is.
class ReaderSource final : public gx::ByteSource {
 public:
  ReaderSource(rt::GoIface r, rt::GoIface eof) : reader_(r), eof_(eof) {}

  bool ReadByte(uint8_t& b, gx::Error& err) override {
    // A loop, because a Read may deliver no bytes and no error, and then has to be called again.
    // The end and failure flags are looked at only once the buffer is used up, so bytes that
    // arrived together with an error are still served first.
    while (pos_ >= buf_.size()) {
      if (failed_ || at_eof_) {
        err = gx::Error{failed_ ? gx::ErrorKind::Read : gx::ErrorKind::Eof, "", 0};
        return false;
      }
      fill();
    }
    b = buf_[pos_++];
    return true;
  }

  rt::GoIface failure{};

 private:
  void fill() {
    // The buffer is brought back to full size before each call, since the previous one shrank it
    // to the number of bytes read.
    buf_.assign(4096, 0);
    pos_ = 0;
    int idx = go::detail::method_index(reader_.itab, "Read");
    using I = go::Invoker<std::tuple<go::Int, go::Error>(go::Slice<uint8_t>)>;
    auto [n, e] = I::call_go(
        [&](const void* a, void* r) { go::detail::call_method(reader_.itab, idx, reader_.data, a, r); },
        std::index_sequence<0>{}, go::Slice<uint8_t>(rt::GoSlice{buf_.data(), 4096, 4096}));
    // The count comes from the script's own Read method, so it is held between 0 and the block
    // size before it sets the buffer's length.
    buf_.resize(size_t(std::clamp<int64_t>(n, 0, 4096)));
    if (!e.is_nil()) {
      // The end is recognised by identity with the script's EOF value, both words compared. An
      // error that merely wraps EOF counts as a failure and is kept in `failure`.
      if (e.raw().itab == eof_.itab && e.raw().data == eof_.data) {
        at_eof_ = true;
      } else {
        failed_ = true;
        failure = e.raw();
      }
    }
  }

  rt::GoIface reader_, eof_;  // kept alive by the script's Decoder
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
  bool at_eof_ = false, failed_ = false;
};

struct Stream {
  // Not owned: the decoder owns the source, and this pointer gives access to `failure`. It is
  // declared before `dec`, so it is initialised from `s` before the move empties `s`.
  ReaderSource* src;
  gx::Decoder dec;
  explicit Stream(std::unique_ptr<ReaderSource> s) : src(s.get()), dec(std::move(s)) {}
};

gx::Decoder& decoder(Cell* c) {
  if (!c) go::detail::raise_nil();
  return Handle<Stream>::get(c)->dec;
}

}  // namespace

void register_xml_natives() {
  const char* P = "encoding/xml";
  bind<[](go::Error r, go::Error eof, bool strict, go::Slice<go::String> auto_close, go::Slice<go::String> entity,
          std::string default_space) {
    // The reader is checked when the decoder is made, before ReaderSource stores it for later
    // calls.
    if (r.is_nil()) go::detail::raise_nil();
    auto s = std::make_shared<Stream>(std::make_unique<ReaderSource>(r.raw(), eof.raw()));
    s->dec.default_space = std::move(default_space);
    s->dec.strict = strict;
    for (auto& a : auto_close) s->dec.auto_close.emplace_back(rt::view(a.raw()));
    // The entities arrive as a flat list of name, value, name, value. A last name without a value
    // is ignored.
    for (int64_t i = 0; i + 1 < entity.size(); i += 2)
      s->dec.entity[std::string(rt::view(entity[i].raw()))] = std::string(rt::view(entity[i + 1].raw()));
    return static_cast<Cell*>(Handle<Stream>::make(std::move(s)));
  }>(P, "newDec");
  bind<[](Cell* c, bool raw) {
    gx::Decoder& d = decoder(c);
    gx::Token t;
    gx::Error e = raw ? d.ReadRawToken(t) : d.ReadToken(t);
    // Zeroed first, so `attr` stays a nil slice for tokens without attributes and `rerr` stays nil
    // unless the input failed.
    TokInfo r{};
    r.kind = int64_t(t.kind);
    r.space = rt::make_string(t.name.space);
    r.local = rt::make_string(t.name.local);
    if (!t.attr.empty()) {
      // Three strings per attribute: two attributes make a slice of length and capacity 6.
      int64_t n = int64_t(t.attr.size()) * 3;
      auto* p = static_cast<rt::GoString*>(rt::gc_alloc(sizeof(rt::GoString) * size_t(n), true));
      for (size_t i = 0; i < t.attr.size(); i++) {
        p[3 * i] = rt::make_string(t.attr[i].name.space);
        p[3 * i + 1] = rt::make_string(t.attr[i].name.local);
        p[3 * i + 2] = rt::make_string(t.attr[i].value);
      }
      r.attr = rt::GoSlice{p, n, n};
    }
    r.target = rt::make_string(t.target);
    r.data = rt::make_string(t.data);
    r.ekind = int64_t(e.kind);
    r.msg = rt::make_string(e.msg);
    r.line = e.line;
    r.offset = d.InputOffset();
    // The position is asked for after the token has been read, so it is the place just behind the
    // token.
    r.pos_line = d.InputPos().first;
    r.pos_col = d.InputPos().second;
    // The decoder's Error only says that reading failed; the original error value is fetched from
    // the source so the script gets the same one back.
    if (e.kind == gx::ErrorKind::Read) r.rerr = Handle<Stream>::get(c)->src->failure;
    return r;
  }>(P, "decToken");
  bind<[](Cell* c, bool on) {
    if (on)
      decoder(c).StartSaving();
    else
      decoder(c).StopSaving();
  }>(P, "decSaving");
  bind<[](Cell* c) { return go::Int(decoder(c).SavedOffset()); }>(P, "decSavedOffset");
  bind<[](Cell* c, go::Int from, go::Int to) {
    const std::string& s = decoder(c).Saved();
    // Both bounds are cut to the length of the saved text, as substr throws for a start past the
    // end. A range whose end is not after its start gives an empty string.
    size_t a = std::min(size_t(from), s.size()), b = std::min(size_t(to), s.size());
    return std::string(s.substr(a, b > a ? b - a : 0));
  }>(P, "decSaved");
  bind<[](std::string_view s) { return gx::IsName(s); }>(P, "isName");
  // Go's HTMLEntity as name, value pairs, and HTMLAutoClose.
  bind<[]() {
    // The pairs are laid out flat in the map's key order, name at even and value at odd positions,
    // hence twice the map's size.
    const auto& m = gx::HTMLEntity();
    auto r = go::Slice<go::String>::make(int64_t(m.size() * 2));
    int64_t i = 0;
    for (const auto& [k, v] : m) {
      r[i++] = go::String(rt::make_string(k));
      r[i++] = go::String(rt::make_string(v));
    }
    return r;
  }>(P, "htmlEntities");
  bind<[]() {
    const auto& v = gx::HTMLAutoClose();
    auto r = go::Slice<go::String>::make(int64_t(v.size()));
    for (size_t i = 0; i < v.size(); i++) r[int64_t(i)] = go::String(rt::make_string(v[i]));
    return r;
  }>(P, "htmlAutoClose");
}

}  // namespace zerl::stdlib
