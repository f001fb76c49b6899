// Go's http.Header with canonical keys, status texts and the header syntax checks.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zerl::gostd::http {

// textproto.CanonicalMIMEHeaderKey: "content-type" -> "Content-Type"; a key holding a byte
// that is not a token byte is returned unchanged.
std::string CanonicalHeaderKey(std::string_view s);
bool ValidHeaderFieldName(std::string_view s);
bool ValidHeaderFieldValue(std::string_view s);

// Keys are kept in canonical form by the methods; the map is sorted, as Go writes headers.
class Header {
 public:
  using Map = std::map<std::string, std::vector<std::string>>;
  void Add(std::string_view key, std::string value);
  void Set(std::string_view key, std::string value);
  std::string Get(std::string_view key) const;  // the first value or ""
  const std::vector<std::string>* Values(std::string_view key) const;
  void Del(std::string_view key);
  bool Has(std::string_view key) const { return Values(key) != nullptr; }
  // Raw access, as Go's map: keys that were not canonicalised stay as written.
  Map& map() { return m_; }
  const Map& map() const { return m_; }
  bool empty() const { return m_.empty(); }

 private:
  Map m_;
};

// http.StatusText: "Not Found" for 404, "" for an unknown code.
std::string StatusText(int code);

}  // namespace zerl::gostd::http
