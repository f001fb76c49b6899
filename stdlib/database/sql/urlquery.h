// Query strings of data source names, decoded as Go's net/url does.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stdlib/database/sql/value.h"

namespace zerl::gostd::sql::driver {

// url.QueryUnescape ('+' is a blank when plus is set); error: `invalid URL escape "%zz"`.
Result<std::string> unescape(std::string_view s, bool plus);

// url.ParseQuery, keeping the pairs in their order.
Result<std::vector<std::pair<std::string, std::string>>> parseQuery(std::string_view q);

}  // namespace zerl::gostd::sql::driver
