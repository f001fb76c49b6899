// zerl: runs a Go script named on the command line, the "auto.zl" beside the executable, or an
// interactive prompt. Switches count wherever they stand on the command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "interp/runtime/panic.h"
#include "zerl/encrypt.h"
#include "zerl/runner.h"
#include "zerl/sources.h"
#include "zk/console.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/process.h"
#include "zk/random.h"
#include "zk/switches.h"

namespace zerl::runner {
namespace {

// Goroutines may still run: end without running destructors under them.
[[noreturn]] void finish(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

void print_line(std::string_view s) { Write(1, std::string(s) + "\n"); }

std::string version_line() { return "Zerl by Morvik V" + std::string(kVersion); }

void showHelp() {
  print_line(version_line() + "\n");
  print_line("Usage: zerl [-v|-h] test.zl\n");
  print_line("or just zerl without arguments to start REPL instead.\n");
}

// The prompt: one line at a time in the global interpreter, until "quit()" or the end of input.
void runInteractive() {
  zk::InputReader in(0);
  for (;;) {
    Write(1, "> ");
    std::string line, err;
    zk::InputReader::Status st = in.ReadLine(&line, &err);
    if (st == zk::InputReader::Status::Eof) return;
    if (st == zk::InputReader::Status::Fail) {
      Write(2, "ReadString error: " + err + "\n");
      return;
    }
    if (line.empty()) continue;
    if (line == "quit()") return;
    EvalResult r = globalVMG()->eval(line);
    if (r.exited) finish(r.exit_code);
    if (!r.ok)
      Write(2, ErrorText(r) + "\n" + (r.panicked ? StackText(r) + "\n" : ""));
    else if (r.has_value)
      print_line(r.value_text);
  }
}

// Runs the script named given (completed by its source); the exit status of the run.
int run_script(const std::string& given, const zk::Args& args) {
  bool view = zk::IfSwitchExistsWhole(args, "-view");
  bool show_result = zk::IfSwitchExistsWhole(args, "-showResult");
  ScriptText src = LoadScriptText(args, given, CurrentSourceSettings());
  if (!src.failure.empty()) {
    print_line(src.failure);
    return 1;
  }
  const std::string& name = src.name;
  std::string& text = src.text;
  if (zk::IsErrorString(text)) {
    print_line("failed to load script from " + name + ": " + zk::GetErrorString(text));
    return 1;
  }
  std::string failure;
  if (!DecryptBeforeRun(&text, zk::GetSwitchWithDefaultValue(args, "-decrun=", ""), &failure)) {
    print_line(failure);
    return 1;
  }
  if (view) {
    print_line(text);
    return 0;
  }
  initQIVM();
  EvalResult r = globalVMG()->eval(text, name);
  if (r.exited) finish(r.exit_code);
  int status = 0;
  if (!r.ok) {
    print_line("failed to run script(" + name + "): " + ErrorText(r));
    if (r.panicked) print_line(StackText(r));
    status = 1;
  }
  if (show_result) print_line(r.has_value ? r.value_text : "<nil>");
  return status;
}

int main_steps() {
  zk::Randomize();
  zk::Args args = zk::ProcessArgs();
  if (zk::IfSwitchExistsWhole(args, "-version")) {
    print_line(version_line());
    return 0;
  }
  if (zk::IfSwitchExistsWhole(args, "-h")) {
    showHelp();
    return 0;
  }
  if (zk::IfSwitchExistsWhole(args, "-initgui")) return 0;  // GUI set-up: not built here
  zk::Args params = zk::GetAllParameters(args);
  if (zk::IfSwitchExistsWhole(args, "-edit")) return 0;  // the editor: not built here
  std::string name;
  if (params.size() > 1) {
    name = params[1];
  } else {
    std::string def = zk::JoinPath({zk::GetApplicationPath(), "auto.zl"});
    if (!zk::IfFileExists(def)) {
      initQIVM();
      runInteractive();
      return 0;
    }
    name = def;
  }
  zk::Args names(params.size() > 1 ? params.begin() + 1 : params.end(), params.end());
  if (names.empty()) names.push_back(name);
  if (RunBulkCipher(args, names)) return 0;
  return run_script(name, args);
}

}  // namespace
}  // namespace zerl::runner

int main() {
  using namespace zerl::runner;
  int status;
  // mainRecover: a failure that escapes the runner's own steps
  try {
    status = main_steps();
  } catch (const zerl::rt::GoPanic& p) {
    Write(1, "Exception:  " + zerl::rt::panic_value_text(p.value) + "\n");
    status = 1;
  } catch (const std::exception& e) {
    Write(1, std::string("Exception:  ") + e.what() + "\n");
    status = 1;
  }
  finish(status);
}
