#include "stdlib/net/url/url.h"

#include <algorithm>

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::url {
namespace {

enum class Mode { Path = 1, PathSegment, Host, Zone, UserPassword, QueryComponent, Fragment };

constexpr char kUpperHex[] = "0123456789ABCDEF";

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned char Unhex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

bool ShouldEscape(unsigned char c, Mode mode) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return false;
  if (mode == Mode::Host || mode == Mode::Zone) {
    switch (c) {
      case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
      case ';': case '=': case ':': case '[': case ']': case '<': case '>': case '"':
        return false;
    }
  }
  switch (c) {
    case '-': case '_': case '.': case '~':
      return false;
    case '$': case '&': case '+': case ',': case '/': case ':': case ';': case '=': case '?': case '@':
      switch (mode) {
        case Mode::Path: return c == '?';
        case Mode::PathSegment: return c == '/' || c == ';' || c == ',' || c == '?';
        case Mode::UserPassword: return c == '@' || c == '/' || c == '?' || c == ':';
        case Mode::QueryComponent: return true;
        case Mode::Fragment: return false;
        default: break;
      }
  }
  if (mode == Mode::Fragment && (c == '!' || c == '(' || c == ')' || c == '*')) return false;
  return true;
}

std::string EscapeErr(std::string_view s) { return "invalid URL escape " + strconv::Quote(s); }

// Go's unescape; on failure *err is set and the result is empty.
std::string Unescape(std::string_view s, Mode mode, std::optional<std::string>* err) {
  size_t n = 0;
  bool has_plus = false;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    if (c == '%') {
      n++;
      if (i + 2 >= s.size() || !IsHex(s[i + 1]) || !IsHex(s[i + 2])) {
        *err = EscapeErr(s.substr(i, 3));
        return {};
      }
      if (mode == Mode::Host && Unhex(s[i + 1]) < 8 && s.substr(i, 3) != "%25") {
        *err = EscapeErr(s.substr(i, 3));
        return {};
      }
      if (mode == Mode::Zone) {
        unsigned char v = Unhex(s[i + 1]) << 4 | Unhex(s[i + 2]);
        if (s.substr(i, 3) != "%25" && v != ' ' && ShouldEscape(v, Mode::Host)) {
          *err = EscapeErr(s.substr(i, 3));
          return {};
        }
      }
      i += 3;
    } else if (c == '+') {
      has_plus = mode == Mode::QueryComponent;
      i++;
    } else {
      if ((mode == Mode::Host || mode == Mode::Zone) && c < 0x80 && ShouldEscape(c, mode)) {
        *err = "invalid character " + strconv::Quote(s.substr(i, 1)) + " in host name";
        return {};
      }
      i++;
    }
  }
  if (n == 0 && !has_plus) return std::string(s);
  std::string t;
  t.reserve(s.size() - 2 * n);
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '%') {
      t += char(Unhex(s[i + 1]) << 4 | Unhex(s[i + 2]));
      i += 2;
    } else if (s[i] == '+') {
      t += mode == Mode::QueryComponent ? ' ' : '+';
    } else {
      t += s[i];
    }
  }
  return t;
}

std::string Escape(std::string_view s, Mode mode) {
  std::string t;
  t.reserve(s.size());
  for (unsigned char c : s) {
    if (c == ' ' && mode == Mode::QueryComponent) {
      t += '+';
    } else if (ShouldEscape(c, mode)) {
      t += '%';
      t += kUpperHex[c >> 4];
      t += kUpperHex[c & 15];
    } else {
      t += char(c);
    }
  }
  return t;
}

bool ValidEncoded(std::string_view s, Mode mode) {
  for (unsigned char c : s) {
    switch (c) {
      case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
      case ';': case '=': case ':': case '@': case '[': case ']': case '%':
        break;
      default:
        if (ShouldEscape(c, mode)) return false;
    }
  }
  return true;
}

bool ValidOptionalPort(std::string_view port) {
  if (port.empty()) return true;
  if (port[0] != ':') return false;
  for (char b : port.substr(1))
    if (b < '0' || b > '9') return false;
  return true;
}

bool ValidUserinfo(std::string_view s) {
  // Go ranges over runes; every byte of a multi-byte rune is >= 0x80 and fails alike.
  for (unsigned char r : s) {
    if ((r >= 'A' && r <= 'Z') || (r >= 'a' && r <= 'z') || (r >= '0' && r <= '9')) continue;
    switch (r) {
      case '-': case '.': case '_': case ':': case '~': case '!': case '$': case '&': case '\'':
      case '(': case ')': case '*': case '+': case ',': case ';': case '=': case '%': case '@':
        continue;
      default:
        return false;
    }
  }
  return true;
}

bool ContainsCTLByte(std::string_view s) {
  for (unsigned char b : s)
    if (b < ' ' || b == 0x7f) return true;
  return false;
}

struct Scheme {
  std::string_view scheme, rest;
  const char* err = nullptr;
};

Scheme GetScheme(std::string_view raw) {
  for (size_t i = 0; i < raw.size(); i++) {
    char c = raw[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
      if (i == 0) return {{}, raw};
      continue;
    }
    if (c == ':') {
      if (i == 0) return {{}, {}, "missing protocol scheme"};
      return {raw.substr(0, i), raw.substr(i + 1)};
    }
    return {{}, raw};
  }
  return {{}, raw};
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return r;
}

std::optional<std::string> ParseHost(std::string_view host, std::string* out) {
  std::optional<std::string> err;
  if (!host.empty() && host[0] == '[') {
    size_t i = host.rfind(']');
    if (i == std::string_view::npos) return "missing ']' in host";
    std::string_view colon_port = host.substr(i + 1);
    if (!ValidOptionalPort(colon_port)) return "invalid port " + strconv::Quote(colon_port) + " after host";
    size_t zone = host.substr(0, i).find("%25");
    if (zone != std::string_view::npos) {
      std::string h1 = Unescape(host.substr(0, zone), Mode::Host, &err);
      if (err) return err;
      std::string h2 = Unescape(host.substr(zone, i - zone), Mode::Zone, &err);
      if (err) return err;
      std::string h3 = Unescape(host.substr(i), Mode::Host, &err);
      if (err) return err;
      *out = h1 + h2 + h3;
      return std::nullopt;
    }
  } else if (size_t i = host.rfind(':'); i != std::string_view::npos) {
    std::string_view colon_port = host.substr(i);
    if (!ValidOptionalPort(colon_port)) return "invalid port " + strconv::Quote(colon_port) + " after host";
  }
  *out = Unescape(host, Mode::Host, &err);
  return err;
}

std::optional<std::string> ParseAuthority(std::string_view authority, URL* u) {
  size_t i = authority.rfind('@');
  std::string host;
  auto err = ParseHost(i == std::string_view::npos ? authority : authority.substr(i + 1), &host);
  if (err) return err;
  u->host = host;
  if (i == std::string_view::npos) return std::nullopt;
  std::string_view userinfo = authority.substr(0, i);
  if (!ValidUserinfo(userinfo)) return "net/url: invalid userinfo";
  size_t colon = userinfo.find(':');
  if (colon == std::string_view::npos) {
    std::string name = Unescape(userinfo, Mode::UserPassword, &err);
    if (err) return err;
    u->user = User(name);
  } else {
    std::string name = Unescape(userinfo.substr(0, colon), Mode::UserPassword, &err);
    if (err) return err;
    std::string pass = Unescape(userinfo.substr(colon + 1), Mode::UserPassword, &err);
    if (err) return err;
    u->user = UserPassword(name, pass);
  }
  return std::nullopt;
}

std::optional<std::string> ParseImpl(std::string_view raw, bool via_request, URL* u) {
  if (ContainsCTLByte(raw)) return "net/url: invalid control character in URL";
  if (raw.empty() && via_request) return "empty url";
  if (raw == "*") {
    u->path = "*";
    return std::nullopt;
  }
  Scheme sc = GetScheme(raw);
  if (sc.err) return sc.err;
  u->scheme = Lower(sc.scheme);
  std::string_view rest = sc.rest;
  if (!rest.empty() && rest.back() == '?' && std::count(rest.begin(), rest.end(), '?') == 1) {
    u->force_query = true;
    rest.remove_suffix(1);
  } else if (size_t q = rest.find('?'); q != std::string_view::npos) {
    u->raw_query = std::string(rest.substr(q + 1));
    rest = rest.substr(0, q);
  }
  if (rest.empty() || rest[0] != '/') {
    if (!u->scheme.empty()) {
      u->opaque = std::string(rest);
      return std::nullopt;
    }
    if (via_request) return "invalid URI for request";
    std::string_view segment = rest.substr(0, rest.find('/'));
    if (segment.find(':') != std::string_view::npos) return "first path segment in URL cannot contain colon";
  }
  bool slashes = rest.substr(0, 2) == "//";
  if ((!u->scheme.empty() || (!via_request && rest.substr(0, 3) != "///")) && slashes) {
    std::string_view authority = rest.substr(2);
    rest = {};
    if (size_t i = authority.find('/'); i != std::string_view::npos) {
      rest = authority.substr(i);
      authority = authority.substr(0, i);
    }
    if (auto err = ParseAuthority(authority, u)) return err;
  } else if (!u->scheme.empty() && !rest.empty() && rest[0] == '/') {
    u->omit_host = true;
  }
  return u->SetPath(rest);
}

std::pair<std::string, std::string> SplitHostPort(std::string_view hp) {
  std::string_view host = hp, port;
  size_t colon = host.rfind(':');
  if (colon != std::string_view::npos && ValidOptionalPort(host.substr(colon))) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return {std::string(host), std::string(port)};
}

std::string ResolvePath(std::string_view base, std::string_view ref) {
  std::string full;
  if (ref.empty()) {
    full = base;
  } else if (ref[0] != '/') {
    size_t i = base.rfind('/');
    full = std::string(i == std::string_view::npos ? std::string_view() : base.substr(0, i + 1));
    full += ref;
  } else {
    full = ref;
  }
  if (full.empty()) return "";
  std::string dst = "/";
  bool first = true;
  std::string_view remaining = full, elem;
  bool found = true;
  while (found) {
    size_t i = remaining.find('/');
    found = i != std::string_view::npos;
    elem = remaining.substr(0, i);
    remaining = found ? remaining.substr(i + 1) : std::string_view();
    if (elem == ".") {
      first = false;
      continue;
    }
    if (elem == "..") {
      std::string str = dst.substr(1);
      size_t index = str.rfind('/');
      dst = "/";
      if (index == std::string::npos) {
        first = true;
      } else {
        dst += str.substr(0, index);
      }
    } else {
      if (!first) dst += '/';
      dst += elem;
      first = false;
    }
  }
  if (elem == "." || elem == "..") dst += '/';
  if (dst.size() > 1 && dst[1] == '/') dst.erase(0, 1);
  return dst;
}

// path.Join for JoinPath: the elements joined by "/" and cleaned lexically.
std::string CleanPath(const std::string& p) {
  if (p.empty()) return ".";
  bool rooted = p[0] == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string e = p.substr(i, j - i);
    if (e.empty() || e == ".") {
    } else if (e == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!rooted) parts.push_back("..");
    } else {
      parts.push_back(e);
    }
    i = j + 1;
  }
  std::string r = rooted ? "/" : "";
  for (size_t k = 0; k < parts.size(); k++) {
    if (k) r += '/';
    r += parts[k];
  }
  return r.empty() ? "." : r;
}

}  // namespace

std::string URLError::Error() const { return op + " " + strconv::Quote(url) + ": " + err; }

Userinfo User(std::string username) { return {std::move(username), "", false}; }
Userinfo UserPassword(std::string username, std::string password) {
  return {std::move(username), std::move(password), true};
}
std::string Userinfo::String() const {
  std::string s = Escape(username, Mode::UserPassword);
  if (password_set) s += ":" + Escape(password, Mode::UserPassword);
  return s;
}

std::string QueryEscape(std::string_view s) { return Escape(s, Mode::QueryComponent); }
std::string PathEscape(std::string_view s) { return Escape(s, Mode::PathSegment); }
std::string QueryUnescape(std::string_view s, std::optional<std::string>* err) {
  std::optional<std::string> e;
  std::string r = Unescape(s, Mode::QueryComponent, err ? err : &e);
  return r;
}
std::string PathUnescape(std::string_view s, std::optional<std::string>* err) {
  std::optional<std::string> e;
  return Unescape(s, Mode::PathSegment, err ? err : &e);
}

std::optional<std::string> URL::SetPath(std::string_view p) {
  std::optional<std::string> err;
  std::string unescaped = Unescape(p, Mode::Path, &err);
  if (err) return err;
  path = unescaped;
  if (Escape(path, Mode::Path) == p) raw_path.clear();
  else raw_path = std::string(p);
  return std::nullopt;
}

std::optional<std::string> URL::SetFragment(std::string_view f) {
  std::optional<std::string> err;
  std::string unescaped = Unescape(f, Mode::Fragment, &err);
  if (err) return err;
  fragment = unescaped;
  if (Escape(fragment, Mode::Fragment) == f) raw_fragment.clear();
  else raw_fragment = std::string(f);
  return std::nullopt;
}

std::string URL::EscapedPath() const {
  if (!raw_path.empty() && ValidEncoded(raw_path, Mode::Path)) {
    std::optional<std::string> err;
    std::string p = Unescape(raw_path, Mode::Path, &err);
    if (!err && p == path) return raw_path;
  }
  if (path == "*") return "*";
  return Escape(path, Mode::Path);
}

std::string URL::EscapedFragment() const {
  if (!raw_fragment.empty() && ValidEncoded(raw_fragment, Mode::Fragment)) {
    std::optional<std::string> err;
    std::string f = Unescape(raw_fragment, Mode::Fragment, &err);
    if (!err && f == fragment) return raw_fragment;
  }
  return Escape(fragment, Mode::Fragment);
}

std::string URL::String() const {
  std::string buf;
  if (!scheme.empty()) {
    buf += scheme;
    buf += ':';
  }
  if (!opaque.empty()) {
    buf += opaque;
  } else {
    if (!scheme.empty() || !host.empty() || user) {
      if (!(omit_host && host.empty() && !user)) {
        if (!host.empty() || !path.empty() || user) buf += "//";
        if (user) {
          buf += user->String();
          buf += '@';
        }
        if (!host.empty()) buf += Escape(host, Mode::Host);
      }
    }
    std::string p = EscapedPath();
    if (!p.empty() && p[0] != '/' && !host.empty()) buf += '/';
    if (buf.empty()) {
      std::string_view segment = std::string_view(p).substr(0, p.find('/'));
      if (segment.find(':') != std::string_view::npos) buf += "./";
    }
    buf += p;
  }
  if (force_query || !raw_query.empty()) {
    buf += '?';
    buf += raw_query;
  }
  if (!fragment.empty()) {
    buf += '#';
    buf += EscapedFragment();
  }
  return buf;
}

std::string URL::Redacted() const {
  if (!user || !user->password_set) return String();
  URL ru = *this;
  ru.user = UserPassword(user->username, "xxxxx");
  return ru.String();
}

std::string URL::RequestURI() const {
  std::string result = opaque;
  if (result.empty()) {
    result = EscapedPath();
    if (result.empty()) result = "/";
  } else if (result.substr(0, 2) == "//") {
    result = scheme + ":" + result;
  }
  if (force_query || !raw_query.empty()) result += "?" + raw_query;
  return result;
}

std::string URL::Hostname() const { return SplitHostPort(host).first; }
std::string URL::Port() const { return SplitHostPort(host).second; }

URL URL::ResolveReference(const URL& ref) const {
  URL u = ref;
  if (ref.scheme.empty()) u.scheme = scheme;
  if (!ref.scheme.empty() || !ref.host.empty() || ref.user) {
    u.SetPath(ResolvePath(ref.EscapedPath(), ""));
    return u;
  }
  if (!ref.opaque.empty()) {
    u.user.reset();
    u.host.clear();
    u.path.clear();
    return u;
  }
  if (ref.path.empty() && !ref.force_query && ref.raw_query.empty()) {
    u.raw_query = raw_query;
    if (ref.fragment.empty()) {
      u.fragment = fragment;
      u.raw_fragment = raw_fragment;
    }
  }
  u.host = host;
  u.user = user;
  u.SetPath(ResolvePath(EscapedPath(), ref.EscapedPath()));
  return u;
}

Result<URL> URL::Parse(std::string_view ref) const {
  Result<URL> r = url::Parse(ref);
  if (r.ok()) r.value = ResolveReference(r.value);
  return r;
}

URL URL::JoinPath(const std::vector<std::string>& elem) const {
  std::vector<std::string> all{EscapedPath()};
  all.insert(all.end(), elem.begin(), elem.end());
  bool rel = all[0].empty() || all[0][0] != '/';
  if (rel) all[0] = "/" + all[0];
  std::string joined;
  for (const auto& e : all) {
    if (e.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += e;
  }
  std::string p = joined.empty() ? "" : CleanPath(joined);
  if (rel) p = p.substr(1);
  if (!all.back().empty() && all.back().back() == '/' && (p.empty() || p.back() != '/')) p += '/';
  URL u = *this;
  u.SetPath(p);
  return u;
}

Result<URL> Parse(std::string_view raw) {
  Result<URL> r;
  size_t hash = raw.find('#');
  std::string_view u = raw.substr(0, hash);
  if (auto err = ParseImpl(u, false, &r.value)) {
    r.err = URLError{"parse", std::string(u), *err};
    r.value = {};
    return r;
  }
  if (hash == std::string_view::npos || hash + 1 == raw.size()) return r;
  if (auto err = r.value.SetFragment(raw.substr(hash + 1))) {
    r.err = URLError{"parse", std::string(raw), *err};
    r.value = {};
  }
  return r;
}

Result<URL> ParseRequestURI(std::string_view raw) {
  Result<URL> r;
  if (auto err = ParseImpl(raw, true, &r.value)) {
    r.err = URLError{"parse", std::string(raw), *err};
    r.value = {};
  }
  return r;
}

std::string ValuesGet(const Values& v, const std::string& key) {
  auto it = v.find(key);
  return it == v.end() || it->second.empty() ? std::string() : it->second[0];
}

std::string Encode(const Values& v) {
  std::string buf;
  for (const auto& [k, vs] : v) {
    std::string key = QueryEscape(k);
    for (const auto& val : vs) {
      if (!buf.empty()) buf += '&';
      buf += key;
      buf += '=';
      buf += QueryEscape(val);
    }
  }
  return buf;
}

Values ParseQuery(std::string_view query, std::optional<std::string>* err) {
  Values m;
  std::optional<std::string> first;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view key = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (key.find(';') != std::string_view::npos) {
      first = "invalid semicolon separator in query";  // Go overwrites here
      continue;
    }
    if (key.empty()) continue;
    size_t eq = key.find('=');
    std::string_view value = eq == std::string_view::npos ? std::string_view() : key.substr(eq + 1);
    key = key.substr(0, eq);
    std::optional<std::string> e;
    std::string k = QueryUnescape(key, &e);
    if (e) {
      if (!first) first = e;
      continue;
    }
    std::string val = QueryUnescape(value, &e);
    if (e) {
      if (!first) first = e;
      continue;
    }
    m[k].push_back(val);
  }
  if (err) *err = first;
  return m;
}

std::string MaskPassword(std::string_view raw, std::string_view mask) {
  size_t start = raw.find("//");
  if (start == std::string_view::npos) return std::string(raw);
  start += 2;
  size_t end = raw.find_first_of("/?#", start);
  std::string_view authority = raw.substr(start, end == std::string_view::npos ? raw.npos : end - start);
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(raw);
  size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(raw);
  std::string r(raw.substr(0, start + colon + 1));
  r += mask;
  r += raw.substr(start + at);
  return r;
}

}  // namespace zerl::gostd::url
