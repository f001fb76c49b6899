// The conversions the toolkit offers to scripts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zerl::charset {

// The UTF-8 text encoded in GB18030 (the bytes as they are, not UTF-8).
std::string ConvertToGB18030(std::string_view text);
std::vector<uint8_t> ConvertToGB18030Bytes(std::string_view text);

// Bytes of the named charset ("GB18030" when empty) decoded to UTF-8. A name that matches no set
// gives an error text (zk/errtext.h).
std::string ConvertToUTF8(std::span<const uint8_t> bytes, std::string_view charset);
std::string ConvertStringToUTF8(std::string_view text, std::string_view charset);

}  // namespace zerl::charset
