// http.DetectContentType: the media type of data from its first 512 bytes.
#pragma once

#include <string>
#include <string_view>

namespace zerl::gostd::http {

std::string DetectContentType(std::string_view data);

}  // namespace zerl::gostd::http
