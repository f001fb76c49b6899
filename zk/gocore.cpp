#include "zk/gocore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwctype>

namespace zerl::zk::gocore {

namespace {

// Unicode case mapping and printability from the C library's UTF-8 locale, made once and used
// through the *_l calls so that no process-wide locale is touched.
locale_t Utf8Locale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

Rune LowerRune(Rune r) {
  if (r < 0x80) return (r >= 'A' && r <= 'Z') ? r + 32 : r;
  locale_t l = Utf8Locale();
  return l ? static_cast<Rune>(towlower_l(static_cast<wint_t>(r), l)) : r;
}

Rune UpperRune(Rune r) {
  if (r < 0x80) return (r >= 'a' && r <= 'z') ? r - 32 : r;
  locale_t l = Utf8Locale();
  return l ? static_cast<Rune>(towupper_l(static_cast<wint_t>(r), l)) : r;
}

bool IsPrintRune(Rune r) {
  if (r < 0x80) return r >= 0x20 && r < 0x7f;
  if (r == 0xA0 || r == 0xAD) return false;  // Go's IsPrint excludes these, unlike the C library
  locale_t l = Utf8Locale();
  return l && iswprint_l(static_cast<wint_t>(r), l) && !iswspace_l(static_cast<wint_t>(r), l);
}

template <class F>
std::string MapRunes(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    size_t w;
    Rune r = DecodeRune(s, &w);
    AppendRune(out, f(r));
    s.remove_prefix(w);
  }
  return out;
}

bool InCutset(Rune r, std::string_view cutset) {
  while (!cutset.empty()) {
    size_t w;
    if (DecodeRune(cutset, &w) == r) return true;
    cutset.remove_prefix(w);
  }
  return false;
}

size_t CountSep(std::string_view s, std::string_view sep) {
  if (sep.empty()) return RuneCount(s) + 1;
  size_t n = 0;
  for (size_t i = s.find(sep); i != std::string_view::npos; i = s.find(sep, i + sep.size())) n++;
  return n;
}

}  // namespace

Rune DecodeRune(std::string_view s, size_t* width) {
  if (s.empty()) {
    *width = 0;
    return kRuneError;
  }
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned c = b(0);
  *width = 1;
  if (c < 0x80) return static_cast<Rune>(c);
  auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return i < s.size() && b(i) >= lo && b(i) <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF) {
    if (!cont(1)) return kRuneError;
    *width = 2;
    return static_cast<Rune>(((c & 0x1F) << 6) | (b(1) & 0x3F));
  }
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    if (!cont(1, lo, hi) || !cont(2)) return kRuneError;
    *width = 3;
    return static_cast<Rune>(((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
  }
  if (c >= 0xF0 && c <= 0xF4) {
    unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    if (!cont(1, lo, hi) || !cont(2) || !cont(3)) return kRuneError;
    *width = 4;
    return static_cast<Rune>(((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                             (b(3) & 0x3F));
  }
  return kRuneError;
}

void AppendRune(std::string& out, Rune r) {
  if (r < 0 || r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) r = kRuneError;
  if (r < 0x80) {
    out += static_cast<char>(r);
  } else if (r < 0x800) {
    out += static_cast<char>(0xC0 | (r >> 6));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += static_cast<char>(0xE0 | (r >> 12));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (r >> 18));
    out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  }
}

size_t RuneCount(std::string_view s) {
  size_t n = 0;
  while (!s.empty()) {
    size_t w;
    DecodeRune(s, &w);
    s.remove_prefix(w);
    n++;
  }
  return n;
}

bool IsSpace(Rune r) {
  switch (r) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ': case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return r >= 0x2000 && r <= 0x200A;
  }
}

std::string ToLower(std::string_view s) { return MapRunes(s, LowerRune); }
std::string ToUpper(std::string_view s) { return MapRunes(s, UpperRune); }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty()) {
    size_t w;
    if (!IsSpace(DecodeRune(s, &w))) break;
    s.remove_prefix(w);
  }
  while (!s.empty()) {
    // Step back over one UTF-8 sequence.
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) start--;
    size_t w;
    Rune r = DecodeRune(s.substr(start), &w);
    if (start + w != s.size()) {  // not one whole sequence: the last byte alone is invalid
      r = kRuneError;
      start = s.size() - 1;
    }
    if (!IsSpace(r)) break;
    s.remove_suffix(s.size() - start);
  }
  return s;
}

std::string_view Trim(std::string_view s, std::string_view cutset) {
  if (s.empty() || cutset.empty()) return s;
  while (!s.empty()) {
    size_t w;
    if (!InCutset(DecodeRune(s, &w), cutset)) break;
    s.remove_prefix(w);
  }
  while (!s.empty()) {
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) start--;
    size_t w;
    Rune r = DecodeRune(s.substr(start), &w);
    if (start + w != s.size()) {
      r = kRuneError;
      start = s.size() - 1;
    }
    if (!InCutset(r, cutset)) break;
    s.remove_suffix(s.size() - start);
  }
  return s;
}

std::vector<std::string> SplitN(std::string_view s, std::string_view sep, int64_t n) {
  std::vector<std::string> out;
  if (n == 0) return out;
  if (sep.empty()) {
    int64_t l = static_cast<int64_t>(RuneCount(s));
    if (n < 0 || n > l) n = l;
    for (int64_t i = 0; i < n - 1; i++) {
      size_t w;
      DecodeRune(s, &w);
      out.emplace_back(s.substr(0, w));
      s.remove_prefix(w);
    }
    if (n > 0) out.emplace_back(s);
    return out;
  }
  if (n < 0) n = static_cast<int64_t>(CountSep(s, sep)) + 1;
  while (static_cast<int64_t>(out.size()) < n - 1) {
    size_t i = s.find(sep);
    if (i == std::string_view::npos) break;
    out.emplace_back(s.substr(0, i));
    s.remove_prefix(i + sep.size());
  }
  out.emplace_back(s);
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view old, std::string_view with) {
  if (old == with) return std::string(s);
  size_t m = CountSep(s, old);
  if (m == 0) return std::string(s);
  std::string out;
  out.reserve(s.size() + m * with.size());
  size_t start = 0;
  for (size_t i = 0; i < m; i++) {
    size_t j = start;
    if (old.empty()) {
      if (i > 0) {
        size_t w;
        DecodeRune(s.substr(start), &w);
        j += w;
      }
    } else {
      j = s.find(old, start);
    }
    out.append(s.substr(start, j - start));
    out.append(with);
    start = j + old.size();
  }
  out.append(s.substr(start));
  return out;
}

std::string Quote(std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  while (!s.empty()) {
    size_t w;
    Rune r = DecodeRune(s, &w);
    if (w == 1 && r == kRuneError) {
      unsigned char c = static_cast<unsigned char>(s[0]);
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else if (r == '"' || r == '\\') {
      out += '\\';
      out += static_cast<char>(r);
    } else if (IsPrintRune(r)) {
      out.append(s.substr(0, w));
    } else {
      switch (r) {
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        default:
          if (r < ' ' || r == 0x7f) {
            out += "\\x";
            out += hex[(r >> 4) & 15];
            out += hex[r & 15];
          } else {
            int digits = r < 0x10000 ? 4 : 8;
            out += r < 0x10000 ? "\\u" : "\\U";
            for (int k = digits - 1; k >= 0; k--) out += hex[(r >> (4 * k)) & 15];
          }
      }
    }
    s.remove_prefix(w);
  }
  out += '"';
  return out;
}

namespace {
// 0 ok, 1 syntax, 2 range.
int ParseDec(std::string_view s, int64_t* out) {
  if (s.empty()) return 1;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    s.remove_prefix(1);
    if (s.empty()) return 1;
  }
  uint64_t v = 0;
  const uint64_t limit = neg ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
  bool over = false;
  for (char c : s) {
    if (c < '0' || c > '9') return 1;
    unsigned d = static_cast<unsigned>(c - '0');
    if (!over && (v > (limit - d) / 10)) over = true;
    if (!over) v = v * 10 + d;
  }
  if (over) return 2;
  *out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return 0;
}
}  // namespace

bool ParseInt64(std::string_view s, int64_t* out) {
  int64_t v;
  if (ParseDec(s, &v) != 0) return false;
  *out = v;
  return true;
}

std::string AtoiError(std::string_view s) {
  int64_t v;
  int rc = ParseDec(s, &v);
  if (rc == 0) return "";
  return "strconv.Atoi: parsing " + Quote(s) + (rc == 1 ? ": invalid syntax" : ": value out of range");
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
