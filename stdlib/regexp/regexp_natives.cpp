// regexp natives over the RE2 core (zerl_regexp): a compiled Regexp lives in a collected cell.
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/regexp/regexp.h"

namespace zerl::stdlib {

namespace {
namespace gr = gostd::regexp;
// Empty tag type: natives hand ReCell* around as an opaque pointer, and the Regexp behind it is
// reached only through H::get in re().
struct ReCell {};
using H = Handle<gr::Regexp>;

// Turns a handle into the Regexp it stands for, raising the nil error before H::get can see a null
// pointer. The reference is not const because the "longest" native changes the object in place.
gr::Regexp& re(ReCell* h) {
  if (!h) go::detail::raise_nil();
  return *H::get(h);
}

// Widens each offset to go::Int. A -1 for a group that took no part stays -1, and an empty vector
// (no match) stays empty.
std::vector<go::Int> ints(const gr::Indices& m) { return std::vector<go::Int>(m.begin(), m.end()); }
std::vector<std::vector<go::Int>> all_ints(const std::vector<gr::Indices>& all) {
  std::vector<std::vector<go::Int>> out;
  for (auto& m : all) out.push_back(ints(m));
  return out;
}

// Returns the cell, the error code, the offending expression and the panic text. On success the
// three strings are empty; on error the cell is null, so the panic text is ready whether or not
// the caller panics.
std::tuple<ReCell*, std::string, std::string, std::string> compile(std::string_view expr, bool posix) {
  auto r = posix ? gr::CompilePOSIX(expr) : gr::Compile(expr);
  if (!r.ok()) return {nullptr, r.err->code, r.err->expr, gr::MustCompilePanic(expr, *r.err, posix)};
  return {static_cast<ReCell*>(H::make(r.re)), "", "", ""};
}
}  // namespace

void register_regexp_natives() {
  const char* P = "regexp";
  bind<&compile>(P, "compile");
  bind<[](ReCell* h) { return go::Int(re(h).NumSubexp()); }>(P, "numSubexp");
  bind<[](ReCell* h) { return re(h).SubexpNames(); }>(P, "subexpNames");
  bind<[](ReCell* h) {
    auto [s, complete] = re(h).LiteralPrefix();
    return std::tuple<std::string, bool>(s, complete);
  }>(P, "literalPrefix");
  bind<[](ReCell* h) { re(h).Longest(); }>(P, "longest");
  bind<[](ReCell* h, std::string_view s) { return re(h).MatchString(s); }>(P, "matchString");
  bind<[](ReCell* h, std::string_view s) { return ints(re(h).FindStringIndex(s)); }>(P, "findIndex");
  bind<[](ReCell* h, std::string_view s) { return ints(re(h).FindStringSubmatchIndex(s)); }>(P, "findSubmatchIndex");
  bind<[](ReCell* h, std::string_view s, go::Int n) { return all_ints(re(h).FindAllStringIndex(s, int(n))); }>(
      P, "findAllIndex");
  bind<[](ReCell* h, std::string_view s, go::Int n) {
    return all_ints(re(h).FindAllStringSubmatchIndex(s, int(n)));
  }>(P, "findAllSubmatchIndex");
  bind<[](ReCell* h, std::string_view src, std::string_view repl) { return re(h).ReplaceAllString(src, repl); }>(
      P, "replaceAll");
  bind<[](ReCell* h, std::string_view src, std::string_view repl) {
    return re(h).ReplaceAllLiteralString(src, repl);
  }>(P, "replaceAllLiteral");
  bind<[](ReCell* h, std::string_view src, go::Func<std::string(std::string)> f) {
    // The callback takes a std::string, so each matched view is copied before the call.
    return re(h).ReplaceAllStringFunc(src, [&](std::string_view m) { return f(std::string(m)); });
  }>(P, "replaceAllFunc");
  bind<[](ReCell* h, std::string_view tmpl, std::string_view src, std::vector<go::Int> match) {
    std::string out;
    // The offsets must index the same src that is passed here; out starts empty, so the result is
    // the expansion alone.
    re(h).ExpandString(out, tmpl, src, gr::Indices(match.begin(), match.end()));
    return out;
  }>(P, "expand");
  bind<[](ReCell* h, std::string_view s, go::Int n) { return re(h).Split(s, int(n)); }>(P, "split");
  bind<[](std::string_view s) { return gr::QuoteMeta(s); }>(P, "QuoteMeta");
}

}  // namespace zerl::stdlib
