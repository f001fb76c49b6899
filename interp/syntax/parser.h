// Go parser: source text to AST.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interp/syntax/ast.h"

namespace zerl::syntax {

struct SyntaxError {
  Pos pos;
  std::string msg;  // without position and without the "syntax error: " prefix where Go has one
  bool syntax = true;  // Go prints it as "syntax error: msg" (lexical errors have no prefix)
  // "file:line:col: msg" as the Go compiler prints it.
  std::string format(std::string_view filename) const;
};

enum class ParseMode {
  File,    // a whole Go file: package clause, imports, declarations
  Script,  // script text: an optional package clause; otherwise imports, declarations and
           // statements may follow one another at the top level
};

struct ParseResult {
  std::unique_ptr<Arena> arena;  // owns every node, including file
  File* file = nullptr;          // never null, even with errors
  std::vector<SyntaxError> errors;
  bool ok() const { return errors.empty(); }
};

// In Script mode, text that starts with a package clause is parsed as a whole file.
ParseResult parse(std::string_view filename, std::string_view src, ParseMode mode = ParseMode::File);

}  // namespace zerl::syntax
