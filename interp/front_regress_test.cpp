// Inputs that once crashed or hung the front (parser, checker, compiler), from the fuzzer and
// the Go test programs. Each file of interp/fuzz/regress is checked and compiled, not run; its
// first line gives the outcome: "// ok" or "// error: TEXT" (the error text contains TEXT).
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interp/interp.h"

namespace {

const std::string kDir = std::string(ZERL_SOURCE_DIR) + "/interp/fuzz/regress";

std::vector<std::string> inputs() {
  std::vector<std::string> files;
  if (DIR* d = opendir(kDir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string n = e->d_name; n.ends_with(".go")) files.push_back(n);
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FrontRegress, EachInputGivesItsOutcome) {
  auto files = inputs();
  ASSERT_GT(files.size(), 3u);
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    std::ifstream in(kDir + "/" + f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::string head = text.substr(0, text.find('\n'));
    zerl::Interpreter interp;
    zerl::EvalResult r = interp.check(text, f);
    if (head == "// ok") {
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      ASSERT_TRUE(head.starts_with("// error: ")) << "first line: " << head;
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.find(head.substr(10)), std::string::npos) << r.error;
    }
  }
}

}  // namespace

namespace {

// Script text with errors declares nothing: the next text neither sees its names nor compiles
// its functions (their syntax tree is gone).
TEST(FrontRegress, ScriptTextWithErrorsDeclaresNothing) {
  struct Step {
    const char* text;
    const char* error;  // "" when the text must run
  };
  const Step steps[] = {
      {"func f() int { return g() }", "undefined: g"},
      {"f()", "undefined: f"},
      {"x := 5", ""},
      {"x := \"s\"; y := nope", "undefined: nope"},
      {"z := x + 1", ""},
      {"type T int; var bad T = \"s\"", "cannot use"},
      {"var t T", "undefined: T"},
      {"func g() int { return z }", ""},
      {"func f() int { return g() }", ""},
      {"w := f()", ""},
  };
  zerl::Interpreter interp;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    zerl::EvalResult r = interp.eval(s.text);
    if (*s.error) {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.find(s.error), std::string::npos) << r.error;
    } else {
      EXPECT_TRUE(r.ok) << r.error;
    }
  }
  zerl::EvalResult r = interp.eval("w");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value_text, "6");
}

}  // namespace
