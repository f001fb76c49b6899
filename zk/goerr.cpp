#include "zk/goerr.h"

#include <sys/wait.h>

#include "zk/errtext.h"
#include "zk/gocore.h"

namespace zerl::zk {

namespace {
#include "zk/goerr_tables.inc"

template <size_t N>
std::string TableText(const char* const (&table)[N], int i, const char* fallback) {
  if (i >= 0 && static_cast<size_t>(i) < N && table[i]) return table[i];
  return fallback + std::to_string(i);
}
}  // namespace

std::string ErrnoText(int e) { return TableText(kErrnoText, e, "errno "); }
std::string SignalText(int s) { return TableText(kSignalText, s, "signal "); }

Error NewError(std::string text) {
  Error e;
  e.kind = Error::Kind::Text;
  e.text = std::move(text);
  return e;
}

Error PathError(std::string op, std::string path, int errnum) {
  Error e;
  e.kind = Error::Kind::Path;
  e.text = op + " " + path + ": " + ErrnoText(errnum);
  e.op = std::move(op);
  e.path = std::move(path);
  e.errnum = errnum;
  return e;
}

Error PathErrorText(std::string op, std::string path, std::string reason) {
  Error e;
  e.kind = Error::Kind::Path;
  e.text = op + " " + path + ": " + reason;
  e.op = std::move(op);
  e.path = std::move(path);
  return e;
}

Error EofError() {
  Error e;
  e.kind = Error::Kind::Eof;
  e.text = "EOF";
  return e;
}

Error ExecError(std::string name, std::string cause) {
  Error e;
  e.kind = Error::Kind::Exec;
  e.text = "exec: " + gocore::Quote(name) + ": " + cause;
  e.path = std::move(name);
  e.op = std::move(cause);
  return e;
}

std::string WaitStatusText(int status) {
  std::string res;
  if (WIFEXITED(status)) {
    res = "exit status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    res = "signal: " + SignalText(WTERMSIG(status));
  } else if (WIFSTOPPED(status)) {
    res = "stop signal: " + SignalText(WSTOPSIG(status));
  } else if (WIFCONTINUED(status)) {
    res = "continued";
  }
  if (WIFSIGNALED(status) && WCOREDUMP(status)) res += " (core dumped)";
  return res;
}

Error ExitError(int status) {
  Error e;
  e.kind = Error::Kind::Exit;
  e.errnum = status;
  e.text = WaitStatusText(status);
  return e;
}

Error ErrorStringToError(std::string_view s) {
  if (!IsErrorString(s)) return {};
  return NewError(std::string(s.substr(kErrPrefix.size())));
}

std::string ErrToStr(const Error& e) { return e ? GenerateErrorString(e.text) : std::string(); }

}  // namespace zerl::zk
