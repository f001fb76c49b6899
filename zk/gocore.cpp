#include "zk/gocore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "stdlib/path/filepath/filepath.h"
#include "stdlib/strconv/strconv.h"
#include "stdlib/strings/strings.h"
#include "stdlib/unicode/unicode.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::zk::gocore {

namespace gs = zerl::gostd;

Rune DecodeRune(std::string_view s, size_t* width) {
  gs::utf8::Decoded d = gs::utf8::DecodeRune(s);
  *width = static_cast<size_t>(d.size);
  return d.r;
}

void AppendRune(std::string& out, Rune r) { gs::utf8::AppendRune(out, r); }
size_t RuneCount(std::string_view s) { return gs::utf8::RuneCount(s); }
bool IsSpace(Rune r) { return gs::unicode::IsSpace(r); }
std::string ToLower(std::string_view s) { return gs::strings::ToLower(s); }
std::string ToUpper(std::string_view s) { return gs::strings::ToUpper(s); }
std::string_view TrimSpace(std::string_view s) { return gs::strings::TrimSpace(s); }
std::string_view Trim(std::string_view s, std::string_view cutset) { return gs::strings::Trim(s, cutset); }

std::vector<std::string> SplitN(std::string_view s, std::string_view sep, int64_t n) {
  std::vector<std::string> out;
  for (std::string_view p : gs::strings::SplitN(s, sep, n)) out.emplace_back(p);
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view old, std::string_view with) {
  return gs::strings::ReplaceAll(s, old, with);
}

std::string Quote(std::string_view s) { return gs::strconv::Quote(s); }

bool ParseInt64(std::string_view s, int64_t* out) {
  gs::strconv::Result<int64_t> r = gs::strconv::ParseInt(s, 10, 64);
  if (!r.ok()) return false;
  *out = r.value;
  return true;
}

std::string AtoiError(std::string_view s) {
  gs::strconv::Result<int64_t> r = gs::strconv::Atoi(s);
  return r.ok() ? std::string() : r.err->Error();
}

std::string Clean(std::string_view path) { return gs::filepath::Clean(path); }
std::string Join(std::string_view a, std::string_view b) { return gs::filepath::Join({a, b}); }
std::string Base(std::string_view path) { return gs::filepath::Base(path); }
std::string Dir(std::string_view path) { return gs::filepath::Dir(path); }
std::string_view Ext(std::string_view path) { return gs::filepath::Ext(path); }

bool Getwd(std::string* out, int* errnum) {
  struct stat dot, d;
  if (stat(".", &dot) != 0) {
    *errnum = errno;
    return false;
  }
  const char* pwd = getenv("PWD");
  if (pwd && pwd[0] == '/' && stat(pwd, &d) == 0 && d.st_dev == dot.st_dev && d.st_ino == dot.st_ino) {
    *out = pwd;
    return true;
  }
  std::string buf(PATH_MAX, '\0');
  for (;;) {
    if (getcwd(buf.data(), buf.size())) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      *out = buf;
      return true;
    }
    if (errno == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (errno == EINTR) continue;
    *errnum = errno;
    return false;
  }
}

bool Abs(std::string_view path, std::string* out, int* errnum) {
  if (IsAbs(path)) {
    *out = Clean(path);
    return true;
  }
  std::string wd;
  if (!Getwd(&wd, errnum)) return false;
  *out = Join(wd, path);
  return true;
}

bool Match(std::string_view pattern, std::string_view name, bool* bad) {
  auto r = gs::filepath::Match(pattern, name);
  *bad = r.badPattern;
  return r.matched;
}

}  // namespace zerl::zk::gocore
