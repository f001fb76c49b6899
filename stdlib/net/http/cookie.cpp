#include "stdlib/net/http/cookie.h"

#include <arpa/inet.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::http {
namespace {

std::string_view TrimString(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ValidValueByte(unsigned char b) { return b >= 0x20 && b < 0x7f && b != '"' && b != ';' && b != '\\'; }
bool ValidPathByte(unsigned char b) { return b >= 0x20 && b < 0x7f && b != ';'; }

bool ParseValue(std::string_view raw, bool allow_quote, std::string* out) {
  if (allow_quote && raw.size() > 1 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
  for (unsigned char c : raw)
    if (!ValidValueByte(c)) return false;
  *out = std::string(raw);
  return true;
}

bool AsciiLower(std::string_view s, std::string* out) {
  out->clear();
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
    out->push_back(c >= 'A' && c <= 'Z' ? char(c + 32) : char(c));
  }
  return true;
}

template <class F>
std::string Sanitize(std::string_view v, F valid) {
  std::string r;
  for (unsigned char c : v)
    if (valid(c)) r += char(c);
  return r;
}

std::string SanitizeValue(std::string_view v) {
  std::string s = Sanitize(v, ValidValueByte);
  if (s.find_first_of(" ,") != std::string::npos) return "\"" + s + "\"";
  return s;
}

bool IsIP(std::string_view host) {
  std::string h(host);
  unsigned char buf[16];
  return inet_pton(AF_INET, h.c_str(), buf) == 1 || inet_pton(AF_INET6, h.c_str(), buf) == 1;
}

// Go's isCookieDomainName: labels of letters, digits, "-" and "_", dots between.
bool IsCookieDomainName(std::string_view s) {
  if (s.empty() || s.size() > 255) return false;
  if (s[0] == '.') s.remove_prefix(1);
  char last = '.';
  bool ok = false;
  int part_len = 0;
  for (char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      ok = true;
      part_len++;
    } else if (c >= '0' && c <= '9') {
      part_len++;
    } else if (c == '-') {
      if (last == '.') return false;
      part_len++;
    } else if (c == '.') {
      if (last == '.' || last == '-' || part_len > 63 || part_len == 0) return false;
      part_len = 0;
    } else if (c == '_') {
      ok = true;
      part_len++;
    } else {
      return false;
    }
    last = c;
  }
  if (last == '-' || part_len > 63) return false;
  return ok;
}

std::string FormatHTTPTime(int64_t unix) {
  time_t t = unix;
  struct tm tm;
  gmtime_r(&t, &tm);
  char buf[64];
  strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

// RFC 1123 dates as time.Parse reads them, or the "02-Jan-2006" variant; the zone is taken as UTC.
bool ParseHTTPTime(const std::string& v, int64_t* out) {
  for (const char* fmt : {"%a, %d %b %Y %H:%M:%S", "%a, %d-%b-%Y %H:%M:%S"}) {
    struct tm tm = {};
    const char* end = strptime(v.c_str(), fmt, &tm);
    if (end && *end == ' ' && end[1] != 0) {
      *out = timegm(&tm);
      return true;
    }
  }
  return false;
}

int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool HasDotSuffix(std::string_view s, std::string_view suffix) {
  return s.size() > suffix.size() && s[s.size() - suffix.size() - 1] == '.' &&
         s.substr(s.size() - suffix.size()) == suffix;
}

bool CanonicalHost(std::string host, std::string* out) {
  size_t colons = std::count(host.begin(), host.end(), ':');
  bool has_port = colons == 1 || (colons > 1 && host[0] == '[' && host.find("]:") != std::string::npos);
  if (has_port) {
    size_t i = host.rfind(':');
    host = host.substr(0, i);
    if (!host.empty() && host[0] == '[') {
      if (host.back() != ']') return false;
      host = host.substr(1, host.size() - 2);
    }
  }
  if (!host.empty() && host.back() == '.') host.pop_back();
  // Non-ASCII host names would need punycode; they get no cookies.
  return AsciiLower(host, out);
}

std::string JarKey(const std::string& host) {
  if (IsIP(host)) return host;
  size_t i = host.rfind('.');
  if (i == std::string::npos || i == 0) return host;
  size_t prev = host.rfind('.', i - 1);
  return prev == std::string::npos ? host : host.substr(prev + 1);
}

std::string DefaultPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return "/";
  size_t i = path.rfind('/');
  return i == 0 ? "/" : path.substr(0, i);
}

}  // namespace

std::string Cookie::String() const {
  if (name.empty() || name.find_first_of(" \t\r\n=;,\"()<>@:\\/[]?{}") != std::string::npos) return "";
  for (unsigned char c : name)
    if (c < 0x21 || c >= 0x7f) return "";
  std::string b = name + "=" + SanitizeValue(value);
  if (!path.empty()) b += "; Path=" + Sanitize(path, ValidPathByte);
  if (!domain.empty() && (IsCookieDomainName(domain) || (IsIP(domain) && domain.find(':') == std::string::npos))) {
    b += "; Domain=";
    b += domain[0] == '.' ? domain.substr(1) : domain;
  }
  if (expires != 0 && expires >= -11644473600) b += "; Expires=" + FormatHTTPTime(expires);  // 1601 on
  if (max_age > 0) b += "; Max-Age=" + std::to_string(max_age);
  else if (max_age < 0) b += "; Max-Age=0";
  if (http_only) b += "; HttpOnly";
  if (secure) b += "; Secure";
  switch (same_site) {
    case SameSite::None: b += "; SameSite=None"; break;
    case SameSite::Lax: b += "; SameSite=Lax"; break;
    case SameSite::Strict: b += "; SameSite=Strict"; break;
    default: break;
  }
  return b;
}

std::vector<Cookie> ReadSetCookies(const Header& h) {
  std::vector<Cookie> cookies;
  const auto* lines = h.Values("Set-Cookie");
  if (!lines) return cookies;
  for (const std::string& line : *lines) {
    std::vector<std::string_view> parts;
    std::string_view rest = TrimString(line);
    for (;;) {
      size_t i = rest.find(';');
      parts.push_back(rest.substr(0, i));
      if (i == std::string_view::npos) break;
      rest = rest.substr(i + 1);
    }
    if (parts.size() == 1 && parts[0].empty()) continue;
    std::string_view first = TrimString(parts[0]);
    size_t eq = first.find('=');
    if (eq == std::string_view::npos) continue;
    Cookie c;
    c.name = std::string(first.substr(0, eq));
    if (c.name.empty() || c.name.find_first_of(" \t\r\n=;,\"()<>@:\\/[]?{}") != std::string::npos) continue;
    bool bad = false;
    for (unsigned char ch : c.name) bad |= ch < 0x21 || ch >= 0x7f;
    if (bad || !ParseValue(first.substr(eq + 1), true, &c.value)) continue;
    c.raw = line;
    for (size_t i = 1; i < parts.size(); i++) {
      std::string_view part = TrimString(parts[i]);
      if (part.empty()) continue;
      size_t e = part.find('=');
      std::string_view attr = part.substr(0, e);
      std::string_view raw_val = e == std::string_view::npos ? std::string_view() : part.substr(e + 1);
      std::string lower, val;
      if (!AsciiLower(attr, &lower)) continue;
      if (!ParseValue(raw_val, false, &val)) {
        c.unparsed.emplace_back(part);
        continue;
      }
      if (lower == "samesite") {
        std::string lv;
        if (!AsciiLower(val, &lv)) c.same_site = SameSite::Default;
        else if (lv == "lax") c.same_site = SameSite::Lax;
        else if (lv == "strict") c.same_site = SameSite::Strict;
        else if (lv == "none") c.same_site = SameSite::None;
        else c.same_site = SameSite::Default;
        continue;
      }
      if (lower == "secure") { c.secure = true; continue; }
      if (lower == "httponly") { c.http_only = true; continue; }
      if (lower == "domain") { c.domain = val; continue; }
      if (lower == "path") { c.path = val; continue; }
      if (lower == "max-age") {
        auto secs = strconv::Atoi(val);
        if (secs.ok() && !(secs.value != 0 && val[0] == '0')) {
          c.max_age = secs.value <= 0 ? -1 : int(std::min<int64_t>(secs.value, INT_MAX));
          continue;
        }
      } else if (lower == "expires") {
        c.raw_expires = val;
        int64_t t;
        if (ParseHTTPTime(val, &t)) {
          c.expires = t;
          continue;
        }
        c.expires = 0;
      }
      c.unparsed.emplace_back(part);
    }
    cookies.push_back(std::move(c));
  }
  return cookies;
}

void AddCookie(Header& h, const Cookie& c) {
  std::string name = c.name;
  for (char& ch : name)
    if (ch == '\n' || ch == '\r') ch = '-';
  std::string s = name + "=" + SanitizeValue(c.value);
  std::string old = h.Get("Cookie");
  h.Set("Cookie", old.empty() ? s : old + "; " + s);
}

void CookieJar::SetCookies(const url::URL& u, const std::vector<Cookie>& cookies) {
  if (cookies.empty() || (u.scheme != "http" && u.scheme != "https")) return;
  std::string host;
  if (!CanonicalHost(u.host, &host)) return;
  std::string key = JarKey(host);
  std::string def_path = DefaultPath(u.path);
  int64_t now = NowNanos();
  std::lock_guard<std::mutex> lock(mu_);
  auto& submap = entries_[key];
  for (const Cookie& c : cookies) {
    Entry e;
    e.name = c.name;
    e.path = c.path.empty() || c.path[0] != '/' ? def_path : c.path;
    // Domain and host-only flag.
    if (c.domain.empty()) {
      e.domain = host;
      e.host_only = true;
    } else if (IsIP(host)) {
      if (host != c.domain) continue;
      e.domain = host;
      e.host_only = true;
    } else {
      std::string d = c.domain[0] == '.' ? c.domain.substr(1) : c.domain;
      std::string lower;
      if (d.empty() || d[0] == '.' || !AsciiLower(d, &lower) || lower.back() == '.') continue;
      if (host != lower && !HasDotSuffix(host, lower)) continue;
      e.domain = lower;
    }
    std::string id = e.domain + ";" + e.path + ";" + e.name;
    bool remove = false;
    if (c.max_age < 0) {
      remove = true;
    } else if (c.max_age > 0) {
      e.expires = now + int64_t(c.max_age) * 1000000000;
      e.persistent = true;
    } else if (c.expires == 0) {
      e.expires = INT64_MAX;
    } else if (c.expires * 1000000000 <= now) {
      remove = true;
    } else {
      e.expires = c.expires * 1000000000;
      e.persistent = true;
    }
    if (remove) {
      submap.erase(id);
      continue;
    }
    e.value = c.value;
    e.secure = c.secure;
    e.http_only = c.http_only;
    auto old = submap.find(id);
    if (old != submap.end()) {
      e.creation = old->second.creation;
      e.seq = old->second.seq;
    } else {
      e.creation = now;
      e.seq = next_seq_++;
    }
    e.last_access = now;
    submap[id] = e;
  }
  if (submap.empty()) entries_.erase(key);
}

std::vector<Cookie> CookieJar::Cookies(const url::URL& u) {
  std::vector<Cookie> out;
  if (u.scheme != "http" && u.scheme != "https") return out;
  std::string host;
  if (!CanonicalHost(u.host, &host)) return out;
  std::string key = JarKey(host);
  bool https = u.scheme == "https";
  std::string path = u.path.empty() ? "/" : u.path;
  int64_t now = NowNanos();
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return out;
  std::vector<Entry> selected;
  for (auto e = it->second.begin(); e != it->second.end();) {
    Entry& en = e->second;
    if (en.persistent && en.expires <= now) {
      e = it->second.erase(e);
      continue;
    }
    bool domain_ok = en.domain == host || (!en.host_only && HasDotSuffix(host, en.domain));
    bool path_ok = path == en.path ||
                   (path.compare(0, en.path.size(), en.path) == 0 &&
                    (en.path.back() == '/' || path[en.path.size()] == '/'));
    if (domain_ok && path_ok && (https || !en.secure)) {
      en.last_access = now;
      selected.push_back(en);
    }
    ++e;
  }
  if (it->second.empty()) entries_.erase(it);
  std::sort(selected.begin(), selected.end(), [](const Entry& a, const Entry& b) {
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    if (a.creation != b.creation) return a.creation < b.creation;
    return a.seq < b.seq;
  });
  for (const Entry& e : selected) {
    Cookie c;
    c.name = e.name;
    c.value = e.value;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace zerl::gostd::http
