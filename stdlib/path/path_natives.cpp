// path and path/filepath natives over the C++ core (zerl_path).
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/path/filepath/filepath.h"
#include "stdlib/path/path.h"

namespace zerl::stdlib {

namespace {
namespace gp = gostd::path;
namespace gf = gostd::filepath;

// A string result and its error as mkErr in filepath.go rebuilds it.
using StrErr = std::tuple<std::string, go::Int, std::string, std::string, go::Int, std::string>;
// The number in second place tells the receiver which error to rebuild: 0 none, 1 PathError, 2
// Errno, 3 BadPattern, 4 anything else. Fields that a kind does not use stay empty or zero, so the
// numbers and their order must agree with mkErr.
StrErr str_err(const gf::Result<std::string>& r) {
  if (r.ok()) return {r.value, 0, "", "", 0, ""};
  const gf::FileError& e = *r.err;
  switch (e.kind) {
    case gf::FileError::PathError:
      // The value is passed on even beside an error.
      return {r.value, 1, e.op, e.path, e.errnum, ""};
    case gf::FileError::Errno:
      return {r.value, 2, "", "", e.errnum, ""};
    case gf::FileError::BadPattern:
      return {r.value, 3, "", "", 0, ""};
    default:
      return {r.value, 4, "", "", 0, e.text};
  }
}
}  // namespace

void register_path_natives() {
  const char* P = "path";
  bind<[](std::string_view p) { return gp::Clean(p); }>(P, "Clean");
  bind<[](std::vector<std::string> elem) {
    // The views borrow from elem, which lives until the lambda returns; Join hands back a string
    // of its own.
    std::vector<std::string_view> v(elem.begin(), elem.end());
    return gp::Join(v);
  }>(P, "join");
  bind<[](std::string_view p) {
    auto r = gp::Split(p);
    // Copies both halves, because Split returns views into p.
    return std::tuple<std::string, std::string>(r.dir, r.file);
  }>(P, "Split");
  bind<[](std::string_view p) { return gp::Base(p); }>(P, "Base");
  bind<[](std::string_view p) { return gp::Dir(p); }>(P, "Dir");
  // Ext is a view into p as well, so it is copied too.
  bind<[](std::string_view p) { return std::string(gp::Ext(p)); }>(P, "Ext");
  bind<[](std::string_view p) { return gp::IsAbs(p); }>(P, "IsAbs");
  bind<[](std::string_view pat, std::string_view name) {
    auto r = gp::Match(pat, name);
    return std::tuple<bool, bool>(r.matched, r.badPattern);
  }>(P, "match");

  const char* F = "path/filepath";
  bind<[](std::string_view p) {
    auto v = gf::SplitList(p);
    return std::vector<std::string>(v.begin(), v.end());
  }>(F, "SplitList");
  bind<[](std::string_view b, std::string_view t) { return str_err(gf::Rel(b, t)); }>(F, "rel");
  bind<[](std::string_view p) { return str_err(gf::Abs(p)); }>(F, "abs");
  bind<[](std::string_view p) { return str_err(gf::EvalSymlinks(p)); }>(F, "evalSymlinks");
  bind<[](std::string_view pat) {
    auto r = gf::Glob(pat);
    // Only the fact that Glob failed crosses over, not which error it was.
    return std::tuple<std::vector<std::string>, bool>(r.value, !r.ok());
  }>(F, "glob");
}

}  // namespace zerl::stdlib
