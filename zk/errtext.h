// The toolkit's error-text convention: a text that begins with "QZERROR:" carries a failure message.
#pragma once

#include <string>
#include <string_view>

namespace zerl::zk {

inline constexpr std::string_view kErrPrefix = "QZERROR:";

inline bool IsErrorString(std::string_view s) { return s.size() >= 8 && s.substr(0, 8) == kErrPrefix; }

// The text without its first 8 bytes, prefix or not.
inline std::string GetErrorString(std::string_view s) { return s.size() <= 8 ? std::string() : std::string(s.substr(8)); }

inline std::string GetErrorStringSafely(std::string_view s) {
  return IsErrorString(s) ? std::string(s.substr(8)) : std::string(s);
}

inline std::string GenerateErrorString(std::string_view msg) {
  std::string r(kErrPrefix);
  r += msg;
  return r;
}

}  // namespace zerl::zk
