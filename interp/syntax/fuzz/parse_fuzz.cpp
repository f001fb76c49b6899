// libFuzzer target: the scanner and parser must survive any input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interp/syntax/literal.h"
#include "interp/syntax/parser.h"
#include "interp/syntax/printer.h"
#include "interp/syntax/scanner.h"

using namespace zerl::syntax;

// Runs each input through both parse modes, then formats the errors and prints top-level
// expression statements, so that this code also meets trees from broken input. Results are
// dropped: only a crash or sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view src(reinterpret_cast<const char*>(data), size);
  for (ParseMode mode : {ParseMode::File, ParseMode::Script}) {
    ParseResult r = parse("f.go", src, mode);
    for (auto& e : r.errors) (void)e.format("f.go");
    for (Node* n : r.file->decls) {
      if (auto* s = n->as<ExprStmt>()) (void)expr_string(s->x);
    }
  }
  // Scanning alone takes literals to the unquoting functions without the parser in between.
  Scanner s(src, [](Pos, std::string) {});
  for (s.next(); s.tok != Tok::EOF_; s.next()) {
    if (s.tok == Tok::String) (void)unquote_string(s.lit);
    if (s.tok == Tok::Char) (void)unquote_rune(s.lit);
  }
  return 0;
}
