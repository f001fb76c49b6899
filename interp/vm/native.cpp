/*
 * Keeps one process-wide argument list and reports a script call site from the running thread,
 * returning false with the outputs untouched when none exists.
 */
#include "interp/vm/native.h"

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
  *file = *s[0].file;
  *line = s[0].line;
  *func = s[0].fn->name;
  return true;
}

}  // namespace zerl::vm
