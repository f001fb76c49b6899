#include "stdlib/net/url/url_table.h"

#include "interp/runtime/gc.h"

namespace zerl::gostd::url {

namespace {

#include "stdlib/net/url/url_go.inc"

go::String S(std::string_view s) { return go::String::make(s); }

std::string str(const go::String& s) { return s.str(); }

GoUserinfo* ToGo(const Userinfo& u) {
  auto* p = static_cast<GoUserinfo*>(rt::gc_alloc(sizeof(GoUserinfo), true));
  *p = GoUserinfo{S(u.username), S(u.password), u.password_set};
  return p;
}

using ParseResult = std::tuple<GoURL*, std::string, std::string, std::string>;

ParseResult parse_result(const Result<URL>& r) {
  if (!r.ok()) return {nullptr, r.err->op, r.err->url, r.err->err};
  return {ToGo(r.value), "", "", ""};
}

ParseResult Parse1(std::string_view raw, bool request) { return parse_result(request ? ParseRequestURI(raw) : Parse(raw)); }
ParseResult ParseRef(const GoURL* base, std::string_view ref) { return parse_result(FromGo(*base).Parse(ref)); }

std::string String(const GoURL* u) { return FromGo(*u).String(); }
std::string Redacted(const GoURL* u) { return u ? FromGo(*u).Redacted() : ""; }
std::string EscapedPath(const GoURL* u) { return FromGo(*u).EscapedPath(); }
std::string EscapedFragment(const GoURL* u) { return FromGo(*u).EscapedFragment(); }
std::string RequestURI(const GoURL* u) { return FromGo(*u).RequestURI(); }
std::string Hostname(const GoURL* u) { return FromGo(*u).Hostname(); }
std::string Port(const GoURL* u) { return FromGo(*u).Port(); }
GoURL* ResolveReference(const GoURL* u, const GoURL* ref) { return ToGo(FromGo(*u).ResolveReference(FromGo(*ref))); }
GoURL* JoinPathURL(const GoURL* u, std::vector<std::string> elem) { return ToGo(FromGo(*u).JoinPath(elem)); }
std::string UserString(const GoUserinfo* u) {
  if (!u) return "";
  return Userinfo{str(u->username), str(u->password), u->passwordSet}.String();
}

std::tuple<std::string, std::string> Unescape(std::string_view s, bool path) {
  std::optional<std::string> err;
  std::string r = path ? PathUnescape(s, &err) : QueryUnescape(s, &err);
  return {r, err.value_or("")};
}

std::tuple<std::map<std::string, std::vector<std::string>>, std::string> ParseQueryNative(std::string_view q) {
  std::optional<std::string> err;
  Values v = ParseQuery(q, &err);
  return {std::map<std::string, std::vector<std::string>>(v.begin(), v.end()), err.value_or("")};
}

std::string EncodeNative(GoValues v) { return Encode(FromGo(v)); }

}  // namespace

URL FromGo(const GoURL& g) {
  URL u;
  u.scheme = str(g.Scheme);
  u.opaque = str(g.Opaque);
  if (g.User) u.user = Userinfo{str(g.User->username), str(g.User->password), g.User->passwordSet};
  u.host = str(g.Host);
  u.path = str(g.Path);
  u.raw_path = str(g.RawPath);
  u.omit_host = g.OmitHost;
  u.force_query = g.ForceQuery;
  u.raw_query = str(g.RawQuery);
  u.fragment = str(g.Fragment);
  u.raw_fragment = str(g.RawFragment);
  return u;
}

GoURL* ToGo(const URL& u) {
  auto* p = static_cast<GoURL*>(rt::gc_alloc(sizeof(GoURL), true));
  *p = GoURL{S(u.scheme), S(u.opaque), u.user ? ToGo(*u.user) : nullptr, S(u.host), S(u.path), S(u.raw_path),
             u.omit_host, u.force_query, S(u.raw_query), S(u.fragment), S(u.raw_fragment)};
  return p;
}

Values FromGo(GoValues v) {
  Values out;
  if (!v.m) return out;
  go::Map<std::string, std::vector<std::string>>(v.m).each(
      [&](std::string k, std::vector<std::string> vals) { out.emplace(std::move(k), std::move(vals)); });
  return out;
}

std::shared_ptr<host::Table> Table() {
  auto t = std::make_shared<host::Table>("url");
  t->import("errors").import("strconv").import("strings");
  t->type<GoUserinfo>("Userinfo")
      .field("username", &GoUserinfo::username)
      .field("password", &GoUserinfo::password)
      .field("passwordSet", &GoUserinfo::passwordSet)
      .method<&UserString>("String");
  t->type<GoURL>("URL")
      .field("Scheme", &GoURL::Scheme)
      .field("Opaque", &GoURL::Opaque)
      .field("User", &GoURL::User)
      .field("Host", &GoURL::Host)
      .field("Path", &GoURL::Path)
      .field("RawPath", &GoURL::RawPath)
      .field("OmitHost", &GoURL::OmitHost)
      .field("ForceQuery", &GoURL::ForceQuery)
      .field("RawQuery", &GoURL::RawQuery)
      .field("Fragment", &GoURL::Fragment)
      .field("RawFragment", &GoURL::RawFragment)
      .method<&String>("String")
      .method<&Redacted>("Redacted")
      .method<&EscapedPath>("EscapedPath")
      .method<&EscapedFragment>("EscapedFragment")
      .method<&RequestURI>("RequestURI")
      .method<&Hostname>("Hostname")
      .method<&Port>("Port")
      .method<&ResolveReference>("ResolveReference");
  // Values is declared in Go; natives see it through its underlying map type.
  t->extern_type<GoValues>("Values", "errors");
  t->func<&Parse1>("zerlParse")
      .func<&ParseRef>("zerlParseRef")
      .func<&JoinPathURL>("zerlJoinPath")
      .func<&Unescape>("zerlUnescape")
      .func<&ParseQueryNative>("zerlParseQuery")
      .func<&EncodeNative>("zerlEncode")
      .func<&QueryEscape>("QueryEscape")
      .func<&PathEscape>("PathEscape");
  t->source(kURLGo);
  return t;
}

}  // namespace zerl::gostd::url
