// Error values as scripts see them, with Go's texts for failures of the operating system:
// *fs.PathError ("open /p: permission denied"), syscall.Errno, io.EOF, *exec.Error and
// *exec.ExitError. The parts are kept beside the text so a binding can rebuild Go's types.
#pragma once

#include <string>
#include <string_view>

namespace zerl::zk {

struct Error {
  enum class Kind : unsigned char {
    None,   // no error (nil)
    Text,   // errors.New(text)
    Path,   // *fs.PathError{op, path, errnum}
    Eof,    // io.EOF
    Exec,   // *exec.Error{path (the name), text of the cause}
    Exit,   // *exec.ExitError; errnum holds the wait status
  };
  Kind kind = Kind::None;
  std::string op, path;
  int errnum = 0;
  std::string text;  // what Error() returns

  bool ok() const { return kind == Kind::None; }
  explicit operator bool() const { return kind != Kind::None; }
};

// syscall.Errno(e).Error(): Go's lower-case words, "errno N" beyond the table.
std::string ErrnoText(int e);
// syscall.Signal(s).String().
std::string SignalText(int s);

inline Error NoError() { return {}; }
Error NewError(std::string text);
Error PathError(std::string op, std::string path, int errnum);  // "op path: reason"
// A *PathError whose cause is not an errno (fs.ErrExist's "file already exists" ...).
Error PathErrorText(std::string op, std::string path, std::string reason);
Error EofError();                                             // "EOF"
// exec: "name": cause
Error ExecError(std::string name, std::string cause);
inline constexpr const char* kErrNotFound = "executable file not found in $PATH";
inline constexpr const char* kErrDot = "cannot run executable found relative to current directory";
// The text of a wait status as Go's ProcessState prints it: "exit status 1", "signal: killed".
std::string WaitStatusText(int status);
Error ExitError(int status);

// Error values and error texts ("QZERROR:" + message).
// For an error text, an error whose text is the message; no error for any other text.
Error ErrorStringToError(std::string_view s);
// "QZERROR:" + the error's text; "" for no error.
std::string ErrToStr(const Error& e);
inline std::string ErrorToString(const Error& e) { return ErrToStr(e); }

}  // namespace zerl::zk
