// Go's http.Cookie (Set-Cookie parsing, Cookie header form) and a cookie store with the rules
// of net/http/cookiejar without a public-suffix list.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "stdlib/net/http/header.h"
#include "stdlib/net/url/url.h"

namespace zerl::gostd::http {

enum class SameSite { Unset, Default, Lax, Strict, None };

struct Cookie {
  std::string name, value, path, domain;
  int64_t expires = 0;  // Unix seconds; 0 when absent or unparsable
  std::string raw_expires;
  int max_age = 0;      // < 0: delete now (Max-Age=0 or negative on the wire)
  bool secure = false, http_only = false;
  SameSite same_site = SameSite::Unset;
  std::string raw;
  std::vector<std::string> unparsed;
  std::string String() const;  // the Set-Cookie form; "" for an invalid name
};

// The cookies of the response header's Set-Cookie lines; malformed lines are skipped.
std::vector<Cookie> ReadSetCookies(const Header& h);
// Appends "name=value" to the request's Cookie header, as Request.AddCookie.
void AddCookie(Header& h, const Cookie& c);

class CookieJar {
 public:
  void SetCookies(const url::URL& u, const std::vector<Cookie>& cookies);
  // The name/value pairs to send to u, longest path first, then oldest.
  std::vector<Cookie> Cookies(const url::URL& u);

 private:
  struct Entry {
    std::string name, value, domain, path, same_site;
    bool secure = false, http_only = false, persistent = false, host_only = false;
    int64_t expires = 0;  // Unix nanoseconds; INT64_MAX for a session cookie
    int64_t creation = 0, last_access = 0;
    uint64_t seq = 0;
  };
  std::mutex mu_;
  std::map<std::string, std::map<std::string, Entry>> entries_;  // by site key, then id
  uint64_t next_seq_ = 0;
};

}  // namespace zerl::gostd::http
