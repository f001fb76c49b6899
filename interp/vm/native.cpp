#include "interp/vm/native.h"

#include <map>
#include <mutex>
#include <string>

namespace zerl::vm {

namespace {
std::map<std::string, NativeFn, std::less<>>& table() {
  static std::map<std::string, NativeFn, std::less<>> t;
  return t;
}
std::mutex& table_mu() {
  static std::mutex m;
  return m;
}
}  // namespace

void register_native(std::string_view path, std::string_view name, NativeFn fn) {
  std::lock_guard lk(table_mu());
  table()[std::string(path) + "\x01" + std::string(name)] = fn;
}

NativeFn find_native(std::string_view path, std::string_view name) {
  std::lock_guard lk(table_mu());
  auto it = table().find(std::string(path) + "\x01" + std::string(name));
  return it == table().end() ? nullptr : it->second;
}

}  // namespace zerl::vm

#include "interp/vm/vm.h"

namespace zerl::vm {

std::vector<std::string>& program_args() {
  static std::vector<std::string> args;
  return args;
}

bool caller_site(int skip, std::string* file, int* line, std::string* func) {
  Thread* t = Thread::current();
  if (!t) return false;
  auto s = t->sites(skip);
  if (s.empty()) return false;
  *file = s[0].fn->file;
  *line = s[0].line;
  *func = s[0].fn->name;
  return true;
}

}  // namespace zerl::vm
