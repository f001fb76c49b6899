#include "zk/gocore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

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

std::string Clean(std::string_view path) {
  if (path.empty()) return ".";
  bool rooted = path[0] == '/';
  size_t n = path.size();
  std::string out;
  out.reserve(n);
  size_t r = 0, dotdot = 0;
  if (rooted) {
    out += '/';
    r = dotdot = 1;
  }
  while (r < n) {
    if (path[r] == '/') {
      r++;
    } else if (path[r] == '.' && (r + 1 == n || path[r + 1] == '/')) {
      r++;
    } else if (path[r] == '.' && path[r + 1] == '.' && (r + 2 == n || path[r + 2] == '/')) {
      r += 2;
      if (out.size() > dotdot) {
        out.pop_back();
        while (out.size() > dotdot && out.back() != '/') out.pop_back();
        if (out.size() > dotdot && out.back() == '/') out.pop_back();
      } else if (!rooted) {
        if (!out.empty()) out += '/';
        out += "..";
        dotdot = out.size();
      }
    } else {
      if ((rooted && out.size() != 1) || (!rooted && !out.empty())) out += '/';
      for (; r < n && path[r] != '/'; r++) out += path[r];
    }
  }
  if (out.empty()) out.push_back('.');
  return out;
}

std::string Join(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return "";
  if (a.empty()) return Clean(b);
  if (b.empty()) return Clean(a);
  std::string s(a);
  s += '/';
  s += b;
  return Clean(s);
}

std::string Base(std::string_view path) {
  if (path.empty()) return ".";
  while (path.size() > 0 && path.back() == '/') path.remove_suffix(1);
  size_t i = path.rfind('/');
  if (i != std::string_view::npos) path.remove_prefix(i + 1);
  if (path.empty()) return "/";
  return std::string(path);
}

std::string Dir(std::string_view path) {
  size_t i = path.rfind('/');
  std::string_view d = i == std::string_view::npos ? std::string_view() : path.substr(0, i + 1);
  return Clean(d);
}

std::string_view Ext(std::string_view path) {
  for (size_t i = path.size(); i > 0 && path[i - 1] != '/'; i--) {
    if (path[i - 1] == '.') return path.substr(i - 1);
  }
  return {};
}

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

namespace {

// One class member or literal rune of a pattern; false when malformed.
bool GetEsc(std::string_view& chunk, Rune* r) {
  if (chunk.empty() || chunk[0] == '-' || chunk[0] == ']') return false;
  if (chunk[0] == '\\') {
    chunk.remove_prefix(1);
    if (chunk.empty()) return false;
  }
  size_t w;
  *r = DecodeRune(chunk, &w);
  bool ok = !(*r == kRuneError && w == 1);
  chunk.remove_prefix(w);
  return ok && !chunk.empty();
}

// Splits off the leading stars and the chunk up to the next star outside a class.
void ScanChunk(std::string_view& pattern, bool* star, std::string_view* chunk) {
  *star = false;
  while (!pattern.empty() && pattern[0] == '*') {
    pattern.remove_prefix(1);
    *star = true;
  }
  bool inrange = false;
  size_t i = 0;
  for (; i < pattern.size(); i++) {
    char c = pattern[i];
    if (c == '\\') {
      if (i + 1 < pattern.size()) i++;
    } else if (c == '[') {
      inrange = true;
    } else if (c == ']') {
      inrange = false;
    } else if (c == '*' && !inrange) {
      break;
    }
  }
  *chunk = pattern.substr(0, i);
  pattern.remove_prefix(i);
}

// Matches chunk against the start of s; on success *rest is what is left of s. Malformed
// parts are reported through *bad even after a mismatch, as long as the chunk is scanned.
bool MatchChunk(std::string_view chunk, std::string_view s, std::string_view* rest, bool* bad) {
  bool failed = false;
  while (!chunk.empty()) {
    if (!failed && s.empty()) failed = true;
    char c = chunk[0];
    if (c == '[') {
      Rune r = 0;
      if (!failed) {
        size_t w;
        r = DecodeRune(s, &w);
        s.remove_prefix(w);
      }
      chunk.remove_prefix(1);
      bool negated = false;
      if (!chunk.empty() && chunk[0] == '^') {
        negated = true;
        chunk.remove_prefix(1);
      }
      bool match = false;
      int nrange = 0;
      for (;;) {
        if (!chunk.empty() && chunk[0] == ']' && nrange > 0) {
          chunk.remove_prefix(1);
          break;
        }
        Rune lo, hi;
        if (!GetEsc(chunk, &lo)) {
          *bad = true;
          return false;
        }
        hi = lo;
        if (chunk[0] == '-') {
          chunk.remove_prefix(1);
          if (!GetEsc(chunk, &hi)) {
            *bad = true;
            return false;
          }
        }
        if (lo <= r && r <= hi) match = true;
        nrange++;
      }
      if (match == negated) failed = true;
    } else if (c == '?') {
      if (!failed) {
        if (s[0] == '/') failed = true;
        size_t w;
        DecodeRune(s, &w);
        s.remove_prefix(w);
      }
      chunk.remove_prefix(1);
    } else {
      if (c == '\\') {
        chunk.remove_prefix(1);
        if (chunk.empty()) {
          *bad = true;
          return false;
        }
      }
      if (!failed) {
        if (chunk[0] != s[0]) failed = true;
        s.remove_prefix(1);
      }
      chunk.remove_prefix(1);
    }
  }
  if (failed) return false;
  *rest = s;
  return true;
}

}  // namespace

bool Match(std::string_view pattern, std::string_view name, bool* bad) {
  *bad = false;
  while (!pattern.empty()) {
    bool star;
    std::string_view chunk;
    ScanChunk(pattern, &star, &chunk);
    if (star && chunk.empty()) return name.find('/') == std::string_view::npos;
    std::string_view t;
    bool ok = MatchChunk(chunk, name, &t, bad);
    if (ok && (t.empty() || !pattern.empty())) {
      name = t;
      continue;
    }
    if (*bad) return false;
    bool advanced = false;
    if (star) {
      for (size_t i = 0; i < name.size() && name[i] != '/'; i++) {
        if (MatchChunk(chunk, name.substr(i + 1), &t, bad)) {
          if (pattern.empty() && !t.empty()) continue;
          name = t;
          advanced = true;
          break;
        }
        if (*bad) return false;
      }
    }
    if (!advanced) return false;
  }
  return name.empty();
}

}  // namespace zerl::zk::gocore
