// Go's package net/url: parsing, escaping, query values and reference resolution.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerl::gostd::url {

// Go's *url.Error: Error() is `op "url": err`. timeout mirrors the cause's Timeout().
struct URLError {
  std::string op, url, err;
  bool timeout = false;
  std::string Error() const;
};

template <class T>
struct Result {
  T value{};
  std::optional<URLError> err;
  bool ok() const { return !err.has_value(); }
};

struct Userinfo {
  std::string username, password;
  bool password_set = false;
  std::string String() const;  // escaped "user[:password]"
};
Userinfo User(std::string username);
Userinfo UserPassword(std::string username, std::string password);

// Values keeps keys sorted, as Encode needs.
using Values = std::map<std::string, std::vector<std::string>>;
std::string ValuesGet(const Values& v, const std::string& key);
std::string Encode(const Values& v);
// ParseQuery: every well-formed pair is kept; the first problem is reported.
Values ParseQuery(std::string_view query, std::optional<std::string>* err = nullptr);

struct URL {
  std::string scheme, opaque;
  std::optional<Userinfo> user;
  std::string host, path, raw_path;
  bool omit_host = false, force_query = false;
  std::string raw_query, fragment, raw_fragment;

  std::string String() const;
  std::string Redacted() const;  // the password, if any, as "xxxxx"
  std::string EscapedPath() const;
  std::string EscapedFragment() const;
  bool IsAbs() const { return !scheme.empty(); }
  Values Query() const { return ParseQuery(raw_query); }
  std::string RequestURI() const;
  std::string Hostname() const;
  std::string Port() const;
  URL ResolveReference(const URL& ref) const;
  Result<URL> Parse(std::string_view ref) const;  // ref resolved against this URL
  URL JoinPath(const std::vector<std::string>& elem) const;
  // The path unescaped from raw, or the cause; raw_path kept only when escaping differs.
  std::optional<std::string> SetPath(std::string_view p);
  std::optional<std::string> SetFragment(std::string_view f);
};

Result<URL> Parse(std::string_view raw);
Result<URL> ParseRequestURI(std::string_view raw);

std::string QueryEscape(std::string_view s);
std::string PathEscape(std::string_view s);
// On a bad escape, the error text (`invalid URL escape "%zz"`) in *err and "" as result.
std::string QueryUnescape(std::string_view s, std::optional<std::string>* err);
std::string PathUnescape(std::string_view s, std::optional<std::string>* err);

// The URL text with a password of user information replaced by mask, found textually, for
// error texts about URLs that may not parse.
std::string MaskPassword(std::string_view raw, std::string_view mask);

}  // namespace zerl::gostd::url
