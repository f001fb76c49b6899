#include "zerl/sources.h"

#include <cstdlib>
#include <optional>

#include "zk/console.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/httpclient.h"
#include "zk/process.h"
#include "zk/ssh.h"

namespace zerl::runner {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The base folder, or the failure's text.
std::tuple<std::string, zk::Error> base_folder(const SourceSettings& s) {
  if (!s.base_folder.empty()) return {s.base_folder, zk::Error()};
  return zk::EnsureBasePath("zerl");
}

std::string fetch(const std::string& url, const SourceSettings& s) {
  return zk::DownloadPageUTF8(url, std::nullopt, "", s.fetch_timeout_secs);
}

std::string cloud_address(const std::string& name, const SourceSettings& s) {
  auto [base, err] = base_folder(s);
  if (err) return name;
  std::string prefix = zk::LoadStringFromFile(zk::JoinPath({base, "cloud.cfg"}));
  if (zk::IsErrorString(prefix)) return name;
  return std::string(zk::gocore::TrimSpace(prefix)) + name;
}

std::string gopath_scripts_folder() {
  return zk::JoinPath({env("GOPATH"), "src", std::string(kCodeHostPrefix), "morvik", "zerl", "scripts"});
}

}  // namespace

SourceSettings CurrentSourceSettings() {
  SourceSettings s;
  s.base_folder = env("ZERL_TEST_BASE_FOLDER");
  if (std::string p = env("ZERL_TEST_EXAMPLE_PREFIX"); !p.empty()) s.example_prefix = p;
  int64_t secs = 0;
  if (zk::gocore::ParseInt64(env("ZERL_TEST_FETCH_TIMEOUT"), &secs) && secs > 0) s.fetch_timeout_secs = secs;
  return s;
}

std::string CompleteName(std::string_view name, std::string_view ext, std::initializer_list<std::string_view> endings) {
  if (name.size() >= 3)
    for (std::string_view e : endings)
      if (name.substr(name.size() - 3) == e) return std::string(name);
  return std::string(name) + std::string(ext);
}

std::string getCfgString(std::string_view file, const SourceSettings& settings) {
  auto [base, err] = base_folder(settings);
  if (err) return zk::GenerateErrorString("failed to get config string");
  std::string text = zk::LoadStringFromFile(zk::JoinPath({base, std::string(file)}));
  if (zk::IsErrorString(text)) return zk::GenerateErrorString("failed to get config string: " + zk::GetErrorString(text));
  return std::string(zk::gocore::TrimSpace(text));
}

ScriptText LoadScriptText(const zk::Args& args, const std::string& name, const SourceSettings& settings) {
  const std::initializer_list<std::string_view> kScriptEndings = {".zl", ".qi", ".go"};
  auto has = [&](std::string_view sw) { return zk::IfSwitchExistsWhole(args, sw); };
  ScriptText r;
  if (has("-example")) {
    r.name = CompleteName(name, ".zl", {".zl"});
    r.text = fetch(settings.example_prefix + r.name, settings);
  } else if (has("-remote")) {
    r.name = name;
    r.text = fetch(name, settings);
  } else if (has("-cloud")) {
    r.name = CompleteName(name, ".zl", kScriptEndings);
    r.text = fetch(cloud_address(r.name, settings), settings);
  } else if (std::string ssh = zk::GetSwitchWithDefaultValue(args, "-ssh=", ""); !ssh.empty()) {
    r.name = CompleteName(name, ".vun", kScriptEndings);
    auto [base, err] = base_folder(settings);
    std::string text = err ? zk::GenerateErrorString("failed to find base path: " + err.text)
                           : zk::DownloadStringFromSSH(base, ssh, r.name);
    if (zk::IsErrorString(text))
      r.failure = "failed to get script from SSH: " + zk::GetErrorString(text);
    else
      r.text = std::move(text);
  } else if (has("-gopath")) {
    r.name = CompleteName(name, ".zl", kScriptEndings);
    r.text = zk::LoadStringFromFile(zk::JoinPath({gopath_scripts_folder(), r.name}));
  } else if (has("-local")) {
    r.name = CompleteName(name, ".zl", kScriptEndings);
    std::string folder = getCfgString("localScriptPath.cfg", settings);
    if (zk::IsErrorString(folder))
      r.failure = "failed to get local path: " + zk::GetErrorString(folder);
    else
      r.text = zk::LoadStringFromFile(zk::JoinPath({folder, r.name}));
  } else {
    r.name = name;
    r.text = zk::LoadStringFromFile(name);
  }
  return r;
}

}  // namespace zerl::runner
