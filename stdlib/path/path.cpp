/*
 * Treats paths purely as text and never asks the file system. Clean does the main work in one pass
 * over its input, and Join and Dir finish by calling it. Split and Ext return views into their
 * argument, which must outlive the result.
 */
#include "stdlib/path/path.h"

namespace zerl::gostd::path {

std::string Clean(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path[0] == '/';
  const size_t n = path.size();
  std::string out;
  out.reserve(n);
  // r reads path; dotdot is where ".." can no longer back up.
  size_t r = 0, dotdot = 0;
  if (rooted) {
    out.push_back('/');
    // Starting dotdot after the root slash means ".." can never remove it: "/../a" becomes "/a".
    r = dotdot = 1;
  }
  while (r < n) {
    if (path[r] == '/') {
      r++;
    } else if (path[r] == '.' && (r + 1 == n || path[r + 1] == '/')) {
      r++;
    } else if (path[r] == '.' && path[r + 1] == '.' && (r + 2 == n || path[r + 2] == '/')) {
      r += 2;
      // Drops the last element with its slash: "a/b" shrinks to "a".
      if (out.size() > dotdot) {
        size_t w = out.size() - 1;
        while (w > dotdot && out[w] != '/') w--;
        out.resize(w);
      } else if (!rooted) {
        if (!out.empty()) out.push_back('/');
        out += "..";
        // A kept ".." must not be cancelled by the next one, so "../.." stays whole.
        dotdot = out.size();
      }
    } else {
      // The slash goes before an element, not after it, so no trailing slash is left.
      if ((rooted && out.size() != 1) || (!rooted && !out.empty())) out.push_back('/');
      for (; r < n && path[r] != '/'; r++) out.push_back(path[r]);
    }
  }
  if (out.empty()) return ".";
  return out;
}

std::string Join(const std::vector<std::string_view>& elem) {
  size_t size = 0;
  for (std::string_view e : elem) size += e.size();
  // Without this, all-empty input would come back from Clean as ".".
  if (size == 0) return "";
  std::string buf;
  buf.reserve(size + elem.size());
  for (std::string_view e : elem) {
    if (!buf.empty() || !e.empty()) {
      if (!buf.empty()) buf.push_back('/');
      buf.append(e);
    }
  }
  return Clean(buf);
}

SplitResult Split(std::string_view path) {
  size_t i = path.rfind('/');
  if (i == std::string_view::npos) return {{}, path};
  return {path.substr(0, i + 1), path.substr(i + 1)};
}

std::string Base(std::string_view path) {
  if (path.empty()) return ".";
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  size_t i = path.rfind('/');
  if (i != std::string_view::npos) path = path.substr(i + 1);
  if (path.empty()) return "/";
  return std::string(path);
}

std::string Dir(std::string_view path) { return Clean(Split(path).dir); }

std::string_view Ext(std::string_view path) {
  // Stopping at the last slash gives "a.b/c" no extension.
  for (size_t i = path.size(); i > 0 && path[i - 1] != '/'; i--)
    if (path[i - 1] == '.') return path.substr(i - 1);
  return {};
}

bool IsAbs(std::string_view path) { return !path.empty() && path[0] == '/'; }

}  // namespace zerl::gostd::path
