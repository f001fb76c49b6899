// Formats that a script passes with values of its own are filled by Go's fmt, which the binding
// owns: it hands the toolkit a Fill that runs Sprintf over the call's values. Without one the
// format stands as it is (a call with no values and no "%").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zerl::zk {

using Fill = std::function<std::string(std::string_view format)>;

inline std::string Filled(std::string_view format, const Fill& fill) {
  return fill ? fill(format) : std::string(format);
}

}  // namespace zerl::zk
