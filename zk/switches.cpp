#include "zk/switches.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "zk/gocore.h"

namespace zerl::zk {

namespace {

bool IsSwitch(std::string_view a) { return !a.empty() && a[0] == '-'; }

std::string Unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

const std::string* FindPrefixed(const Args& args, std::string_view prefix) {
  for (const auto& a : args)
    if (std::string_view(a).starts_with(prefix)) return &a;
  return nullptr;
}

}  // namespace

Args GetAllParameters(const Args& args) {
  Args out;
  for (const auto& a : args)
    if (!IsSwitch(a)) out.push_back(a);
  return out;
}

Args GetAllSwitches(const Args& args) {
  Args out;
  for (const auto& a : args)
    if (IsSwitch(a)) out.push_back(a);
  return out;
}

Args ProcessArgs() {
  Args out;
  int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  std::string data;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  size_t start = 0;
  for (size_t i = 0; i < data.size(); i++) {
    if (data[i] == '\0') {
      out.push_back(data.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

Args GetAllOSParameters() { return GetAllParameters(ProcessArgs()); }

std::string GetParameterByIndexWithDefaultValue(const Args& args, int64_t index, std::string_view def) {
  if (index == -1) index = 1;
  if (index < 0 || index >= static_cast<int64_t>(args.size())) return std::string(def);
  int64_t count = 0;
  for (const auto& a : args) {
    if (IsSwitch(a)) continue;
    if (count == index) return Unquote(a);
    count++;
  }
  return std::string(def);
}

std::string GetSwitchWithDefaultValue(const Args& args, std::string_view prefix, std::string_view def) {
  const std::string* a = FindPrefixed(args, prefix);
  if (!a) return std::string(def);
  return Unquote(std::string_view(*a).substr(prefix.size()));
}

int64_t GetSwitchWithDefaultIntValue(const Args& args, std::string_view prefix, int64_t def) {
  const std::string* a = FindPrefixed(args, prefix);
  if (!a) return def;
  int64_t v;
  return gocore::ParseInt64(Unquote(std::string_view(*a).substr(prefix.size())), &v) ? v : def;
}

bool IfSwitchExists(const Args& args, std::string_view prefix) { return FindPrefixed(args, prefix) != nullptr; }

bool IfSwitchExistsWhole(const Args& args, std::string_view text) {
  for (const auto& a : args)
    if (a == text) return true;
  return false;
}

ParsedCommandLine ParseCommandLine(std::string_view text) {
  enum { Start, Arg, Quoted } state = Start;
  ParsedCommandLine res;
  std::string cur;
  gocore::Rune quote = '"';
  bool escape = false;
  for (std::string_view s = text; !s.empty();) {
    size_t w;
    gocore::Rune c = gocore::DecodeRune(s, &w);
    s.remove_prefix(w);
    if (escape) {
      gocore::AppendRune(cur, c);
      escape = false;
    } else if (c == '\\') {
      escape = true;
    } else if (state == Quoted) {
      if (c == quote) {
        res.args.push_back(std::move(cur));
        cur.clear();
        state = Start;
      } else {
        gocore::AppendRune(cur, c);
      }
    } else if (c == '"' || c == '\'' || c == '`') {
      state = Quoted;
      quote = c;
    } else if (state == Arg) {
      if (c == ' ' || c == '\t') {
        res.args.push_back(std::move(cur));
        cur.clear();
        state = Start;
      } else {
        gocore::AppendRune(cur, c);
      }
    } else if (c != ' ' && c != '\t') {
      gocore::AppendRune(cur, c);
      state = Arg;
    }
  }
  if (state == Quoted) {
    std::string runes = "[";
    bool first = true;
    for (std::string_view s = text; !s.empty();) {
      size_t w;
      gocore::Rune c = gocore::DecodeRune(s, &w);
      s.remove_prefix(w);
      if (!first) runes += ' ';
      first = false;
      runes += std::to_string(c);
    }
    runes += ']';
    res.args.clear();
    res.err = NewError("Unclosed quote in command line: " + runes);
    return res;
  }
  if (!cur.empty()) res.args.push_back(std::move(cur));
  return res;
}

Args AnalyzeCommandLineParamter(std::string_view text) {
  // Leftmost-first scan for a space, "..." or '...' (shortest, within one line).
  Args out;
  size_t beg = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    size_t end = std::string_view::npos;
    if (c == ' ') {
      end = i + 1;
    } else if (c == '"' || c == '\'') {
      for (size_t j = i + 1; j < text.size() && text[j] != '\n'; j++) {
        if (text[j] == c) {
          end = j + 1;
          break;
        }
      }
    }
    if (end == std::string_view::npos) {
      i++;
      continue;
    }
    out.emplace_back(text.substr(beg, i - beg));
    beg = i = end;
  }
  out.emplace_back(text.substr(beg));
  return out;
}

}  // namespace zerl::zk
