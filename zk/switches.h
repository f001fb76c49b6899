// Command-line parameters and switches: an argument that begins with "-" is a switch, every
// other argument (the empty text included) a parameter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zk/goerr.h"

namespace zerl::zk {

using Args = std::vector<std::string>;

Args GetAllParameters(const Args& args);
Args GetAllOSParameters();  // of the process's own arguments, program path first
Args GetAllSwitches(const Args& args);
// Index -1 means 1 (the first parameter after the program path).
std::string GetParameterByIndexWithDefaultValue(const Args& args, int64_t index, std::string_view def);
std::string GetSwitchWithDefaultValue(const Args& args, std::string_view prefix, std::string_view def);
int64_t GetSwitchWithDefaultIntValue(const Args& args, std::string_view prefix, int64_t def);
inline int64_t GetSwitchWithDefaultInt64Value(const Args& args, std::string_view prefix, int64_t def) {
  return GetSwitchWithDefaultIntValue(args, prefix, def);
}
bool IfSwitchExists(const Args& args, std::string_view prefix);
bool IfSwitchExistsWhole(const Args& args, std::string_view text);

struct ParsedCommandLine {
  Args args;
  Error err;
};
// Splits one command line at spaces and tabs, with "", '' and `` quoting and backslash escapes.
ParsedCommandLine ParseCommandLine(std::string_view text);
// The pieces between single spaces and quoted runs (the separators are dropped).
Args AnalyzeCommandLineParamter(std::string_view text);

// The process's argument list as the system passed it.
Args ProcessArgs();

}  // namespace zerl::zk
