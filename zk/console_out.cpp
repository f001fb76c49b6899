/*
 * Turns values into text through fmt::sprintf and sends that text to descriptor 1 through Out. The
 * Check functions print their line with PlErr or PlErrString, then Fail runs the callbacks and
 * exits.
 */
#include "zk/console_out.h"

#include <vector>

#include "stdlib/fmt/format.h"
#include "zk/errtext.h"
#include "zk/fileio.h"
#include "zk/process.h"

namespace zerl::zk {

namespace {

// Borrows the bytes without copying them, so the viewed text must outlive each use of the result.
rt::GoString go_string(std::string_view s) {
  return rt::GoString{reinterpret_cast<const uint8_t*>(s.data()), int64_t(s.size())};
}

void Out(std::string_view s) {
  if (!s.empty()) fileio::WriteAll(1, "/dev/stdout", s);
}

[[noreturn]] void Fail(const Callbacks& callbacks) {
  for (go::Func<void()> f : callbacks)
    if (!f.is_nil()) f();
  Exit({1});
}

}  // namespace

std::string Sprintf(std::string_view format, const Values& values) {
  std::string out;
  fmt::sprintf(out, go_string(format), values.raw());
  return out;
}

void Pl(std::string_view format, Values values) {
  // The line end joins the format, not the result, so fmt's report of surplus values comes after
  // it.
  std::string f(format);
  f += '\n';
  Out(Sprintf(f, values));
}

void Plv(Values values) { Out(Sprintf("%#v\n", values)); }

void Plvs(std::string_view sep, Values values) {
  std::string f;
  for (int64_t i = 0; i < values.size(); i++) {
    if (i) f += sep;
    f += "%#v";
  }
  f += '\n';
  Out(Sprintf(f, values));
}

void PlErr(go::Error err) {
  if (err.is_nil()) return;
  Out("Error: " + err.text() + "\n");
}

void PlErrString(std::string_view text) {
  if (IsErrorString(text)) Out("Error: " + GetErrorString(text) + "\n");
}

void CheckError(go::Error err, Callbacks callbacks) {
  if (err.is_nil()) return;
  PlErr(err);
  Fail(callbacks);
}

void CheckErrorString(std::string_view text, Callbacks callbacks) {
  if (!IsErrorString(text)) return;
  PlErrString(text);
  Fail(callbacks);
}

}  // namespace zerl::zk
