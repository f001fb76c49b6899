#include "zk/regex.h"

#include "stdlib/regexp/regexp.h"
#include "zk/errtext.h"

namespace zerl::zk {

namespace re = zerl::gostd::regexp;

namespace {
std::shared_ptr<re::Regexp> compile(std::string_view pattern) { return re::Compile(pattern).re; }
}  // namespace

bool RegContains(std::string_view text, std::string_view pattern) {
  auto r = compile(pattern);
  return r && r->MatchString(text);
}

bool RegMatch(std::string_view text, std::string_view pattern) {
  auto r = compile(pattern);
  if (!r) return false;
  re::Indices m = r->FindStringIndex(text);
  return !m.empty() && m[0] == 0 && size_t(m[1]) == text.size();
}

bool RegStartsWith(std::string_view text, std::string_view pattern) {
  auto r = compile(pattern);
  if (!r) return false;
  re::Indices m = r->FindStringIndex(text);
  return !m.empty() && m[0] == 0;
}

std::tuple<int64_t, int64_t> RegFindFirstIndex(std::string_view text, std::string_view pattern) {
  auto r = compile(pattern);
  if (!r) return {-1, -1};
  re::Indices m = r->FindStringIndex(text);
  if (m.empty()) return {-1, -1};
  return {m[0], m[1]};
}

std::string RegFindFirstGroup(std::string_view text, std::string_view pattern, int64_t group, RegFail* fail) {
  *fail = RegFail::None;
  auto r = compile(pattern);
  if (!r) {
    *fail = RegFail::InvalidPattern;
    return {};
  }
  re::Indices m = r->FindStringSubmatchIndex(text);
  if (m.empty()) {
    *fail = RegFail::NoMatch;
    return {};
  }
  if (group < 0 || group > r->NumSubexp()) {
    *fail = RegFail::NoGroup;
    return {};
  }
  int a = m[size_t(2 * group)], b = m[size_t(2 * group + 1)];
  return a < 0 ? std::string() : std::string(text.substr(size_t(a), size_t(b - a)));
}

std::string RegFindFirst(std::string_view text, std::string_view pattern, int64_t group) {
  RegFail f;
  std::string s = RegFindFirstGroup(text, pattern, group, &f);
  return f == RegFail::None ? s : GenerateErrorString(RegFailText(f));
}

std::optional<std::vector<std::string>> RegFindAll(std::string_view text, std::string_view pattern, int64_t group) {
  auto r = compile(pattern);
  if (!r || group < 0 || group > r->NumSubexp()) return std::nullopt;
  auto all = r->FindAllStringSubmatchIndex(text, -1);
  if (all.empty()) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(all.size());
  for (auto& m : all) {
    int a = m[size_t(2 * group)], b = m[size_t(2 * group + 1)];
    out.push_back(a < 0 ? std::string() : std::string(text.substr(size_t(a), size_t(b - a))));
  }
  return out;
}

std::optional<std::vector<std::vector<std::string>>> RegFindAllGroups(std::string_view text, std::string_view pattern) {
  auto r = compile(pattern);
  if (!r) return std::nullopt;
  auto all = r->FindAllStringSubmatch(text, -1);
  if (all.empty()) return std::nullopt;
  return all;
}

std::string RegReplace(std::string_view text, std::string_view pattern, std::string_view tmpl) {
  auto r = compile(pattern);
  if (!r) return std::string(text);
  return r->ReplaceAllString(text, tmpl);
}

}  // namespace zerl::zk
