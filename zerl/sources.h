// Where the one script of a run comes from: a local file, the example repository, a web address,
// the "cloud.cfg" prefix, an SSH server, the Go workspace's scripts folder or the
// "localScriptPath.cfg" folder; and the runner's one-value configuration files in the base
// folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zerl/settings.h"
#include "zk/switches.h"

namespace zerl::runner {

// The example repository: a folder of raw script files; a script name appended addresses one.
inline const std::string kExamplePrefix = "https://" + std::string(kCodeHostPrefix) + "/morvik/zerl/raw/main/scripts/";

inline constexpr int64_t kFetchTimeoutSecs = 30;  // the whole HTTP request

struct SourceSettings {
  std::string base_folder;  // "" means EnsureBasePath("zerl"), taken only when a source needs it
  std::string example_prefix = kExamplePrefix;
  int64_t fetch_timeout_secs = kFetchTimeoutSecs;
};

// The program's settings. Tests replace them through the environment: ZERL_TEST_BASE_FOLDER,
// ZERL_TEST_EXAMPLE_PREFIX and ZERL_TEST_FETCH_TIMEOUT (whole seconds).
SourceSettings CurrentSourceSettings();

// The name with ext appended unless its last three characters are one of the endings.
std::string CompleteName(std::string_view name, std::string_view ext, std::initializer_list<std::string_view> endings);

struct ScriptText {
  std::string name;     // the script name as completed, for every later message of the run
  std::string text;     // the script text, or an error text ("QZERROR:" + message)
  std::string failure;  // when set, the line to print instead, and the run ends
};

// The text of the script named name, from the source that the switches select (a plain local
// file when none does).
ScriptText LoadScriptText(const zk::Args& args, const std::string& name, const SourceSettings& settings);

// The content of a one-value file of the base folder, white space trimmed, or an error text.
std::string getCfgString(std::string_view file, const SourceSettings& settings);

}  // namespace zerl::runner
