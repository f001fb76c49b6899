// fmt's natives: the formatting engine over []interface{} operands.
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/fmt/format.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
struct FmtArgs {
  rt::GoString format;
  rt::GoSlice args;
};
struct ErrorfRes {
  rt::GoString s;
  int64_t wrapped;
};

// The fmt package's callFormat, which calls a Formatter operand's Format with a State.
using CallFormat = go::Func<std::tuple<std::string, bool>(go::Any, go::Rune, std::string, go::Int, go::Int, bool, bool)>;
void* call_format = nullptr;  // a closure; a root of the collector

bool format_operand(rt::GoEface x, char32_t verb, const fmt::FormatState& st, std::string& out) {
  void* c = call_format;
  if (!c) return false;
  std::string flags;
  if (st.minus) flags += '-';
  if (st.plus) flags += '+';
  if (st.sharp) flags += '#';
  if (st.space) flags += ' ';
  if (st.zero) flags += '0';
  auto [text, ok] = CallFormat(c)(go::Any(x), go::Rune(verb), flags, st.wid, st.prec, st.wid_present, st.prec_present);
  if (ok) out += text;
  return ok;
}
}  // namespace

void register_fmt_natives() {
  GC_add_roots(&call_format, &call_format + 1);
  bind<[](CallFormat f) {
    call_format = f.raw();
    fmt::set_format_hook(&format_operand);
  }>("fmt", "setFormatHook");
  stdlib::native("fmt", "Sprintf", [](const void* p, void* r) {
    auto* a = static_cast<const FmtArgs*>(p);
    std::string out;
    fmt::sprintf(out, a->format, a->args);
    *static_cast<rt::GoString*>(r) = vm::gostr(out);
  });
  stdlib::native("fmt", "Sprint", [](const void* p, void* r) {
    std::string out;
    fmt::sprint(out, *static_cast<const rt::GoSlice*>(p));
    *static_cast<rt::GoString*>(r) = vm::gostr(out);
  });
  stdlib::native("fmt", "Sprintln", [](const void* p, void* r) {
    std::string out;
    fmt::sprintln(out, *static_cast<const rt::GoSlice*>(p));
    *static_cast<rt::GoString*>(r) = vm::gostr(out);
  });
  stdlib::native("fmt", "errorf", [](const void* p, void* r) {
    auto* a = static_cast<const FmtArgs*>(p);
    std::string out;
    int64_t w = -1;
    fmt::errorf(out, a->format, a->args, &w);
    auto* res = static_cast<ErrorfRes*>(r);
    res->s = vm::gostr(out);
    res->wrapped = w;
  });
}

}  // namespace zerl::stdlib
