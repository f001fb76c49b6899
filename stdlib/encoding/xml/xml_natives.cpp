// encoding/xml natives: the tokenizer (zerl_xml) in a collected cell over the script's input.
#include <algorithm>

#include "interp/runtime/gc.h"
#include "interp/runtime/string.h"
#include "stdlib/bind.h"
#include "stdlib/encoding/xml/xml.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
namespace gx = gostd::xml;
struct Cell {};

// The layout of xml.go's tokInfo.
struct TokInfo {
  int64_t kind;
  rt::GoString space, local;
  rt::GoSlice attr;  // space, local, value triples
  rt::GoString target, data;
  int64_t ekind;
  rt::GoString msg;
  int64_t line;
  int64_t offset;
};

struct Stream {
  gx::Decoder dec;
  explicit Stream(std::string data) : dec(std::make_unique<gx::StringSource>(std::move(data))) {}
};

gx::Decoder& decoder(Cell* c) {
  if (!c) go::detail::raise_nil();
  return Handle<Stream>::get(c)->dec;
}

std::string_view view(go::Slice<uint8_t> b) {
  return std::string_view(reinterpret_cast<const char*>(b.data()), size_t(b.size()));
}
}  // namespace

void register_xml_natives() {
  const char* P = "encoding/xml";
  bind<[](go::Slice<uint8_t> data, bool strict, go::Slice<go::String> auto_close, go::Slice<go::String> entity) {
    auto s = std::make_shared<Stream>(std::string(view(data)));
    s->dec.strict = strict;
    for (auto& a : auto_close) s->dec.auto_close.emplace_back(rt::view(a.raw()));
    for (int64_t i = 0; i + 1 < entity.size(); i += 2)
      s->dec.entity[std::string(rt::view(entity[i].raw()))] = std::string(rt::view(entity[i + 1].raw()));
    return static_cast<Cell*>(Handle<Stream>::make(std::move(s)));
  }>(P, "newDec");
  bind<[](Cell* c, bool raw) {
    gx::Decoder& d = decoder(c);
    gx::Token t;
    gx::Error e = raw ? d.ReadRawToken(t) : d.ReadToken(t);
    TokInfo r{};
    r.kind = int64_t(t.kind);
    r.space = rt::make_string(t.name.space);
    r.local = rt::make_string(t.name.local);
    if (!t.attr.empty()) {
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
    size_t a = std::min(size_t(from), s.size()), b = std::min(size_t(to), s.size());
    return std::string(s.substr(a, b > a ? b - a : 0));
  }>(P, "decSaved");
  bind<[](std::string_view s) { return gx::IsName(s); }>(P, "isName");
}

}  // namespace zerl::stdlib
