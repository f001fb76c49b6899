// Settings of the program that several parts share.
#pragma once

#include <string_view>

namespace zerl {

// The code host under which the maker's packages are published: the long import paths of the
// toolkit tables begin with it (kCodeHostPrefix + "/morvik/zk").
inline constexpr std::string_view kCodeHostPrefix = "code.morvik.dev";

}  // namespace zerl
