// The runner's process-wide state and its interpreter builders.
//
// Every interpreter the runner makes goes through the same steps: a new interpreter (it brings
// the standard library), a fresh "builtin" table stored in the registry under "builtin", the
// whole registry, then the script text `import(. "builtin")`, which puts the builtin names in
// the interpreter's prelude (between the universe and the package scope: a script's own
// declaration of the same name shadows them). Only the global interpreter's table has argsG.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interp/host/table.h"
#include "interp/interp.h"

namespace zerl::runner {

inline constexpr std::string_view kVersion = "0.999a";  // versionG

// The script package registry, made empty before any table initialiser fills it. After
// start-up only the entry "builtin" changes (each builder stores its own table there).
host::Registry& symbolsG();
// The process arguments after the program path.
const std::vector<std::string>& argsG();
// The global interpreter: null until initQIVM makes it; never replaced.
Interpreter* globalVMG();
// Makes globalVMG when it does not exist yet; a failure of the builtin import is printed.
void initQIVM();

// A fresh builtin table: the 25 functions, and argsG when with_args.
std::shared_ptr<host::Table> NewBuiltinTable(bool with_args);

// The script functions behind eval, runScript and run (fresh interpreters per call), and the
// process launcher behind runScript's other modes.
std::string qiEval(std::string_view source);
go::Any runScript(std::string_view source, std::string_view mode, go::Variadic<std::string> args);
go::Any runFile(go::Variadic<std::string> args);
std::string systemCmd(std::string_view command, const std::vector<std::string>& args);
// Evaluates source text in the global interpreter (made when needed); prints a failure and
// returns it as an error ("" when the text ran).
std::string runScriptX(std::string_view source);

// The error of a failed evaluation as the runner prints it: the interpreter's message, for a
// panic its "panic: ..." lines, without the final line end.
std::string ErrorText(const EvalResult& r);
// A panic's stack text without the final line end.
std::string StackText(const EvalResult& r);

// Writes all of s to a descriptor (standard output or error), unbuffered; false on a failure.
bool Write(int fd, std::string_view s);

}  // namespace zerl::runner
