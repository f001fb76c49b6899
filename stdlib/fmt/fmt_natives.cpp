// fmt's natives: the formatting engine over []interface{} operands.
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/fmt/format.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
// Argument block shared by Sprintf and errorf: the format, then the operands as a slice of
// interface{}.
struct FmtArgs {
  rt::GoString format;
  rt::GoSlice args;
};
// Result block of errorf: the text, then the position of the %w operand.
struct ErrorfRes {
  rt::GoString s;
  int64_t wrapped;
};
}  // namespace

void register_fmt_natives() {
  stdlib::native("fmt", "Sprintf", [](const void* p, void* r) {
    auto* a = static_cast<const FmtArgs*>(p);
    std::string out;
    fmt::sprintf(out, a->format, a->args);
    *static_cast<rt::GoString*>(r) = vm::gostr(out);
  });
  stdlib::native("fmt", "Sprint", [](const void* p, void* r) {
    std::string out;
    // Sprint and Sprintln take nothing but the operand slice, so the argument block is the slice
    // itself.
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
    // -1 means that no operand is wrapped; 0 could not serve, being the first operand's position.
    int64_t w = -1;
    fmt::errorf(out, a->format, a->args, &w);
    auto* res = static_cast<ErrorfRes*>(r);
    res->s = vm::gostr(out);
    res->wrapped = w;
  });
}

}  // namespace zerl::stdlib
