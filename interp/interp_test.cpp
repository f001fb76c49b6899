// The engine API: whole files, incremental script text, results, errors and panics.
#include "interp/interp.h"

#include <gtest/gtest.h>

namespace zerl {
namespace {

TEST(Interpreter, ScriptStateCarriesAcrossEvals) {
  Interpreter in;
  struct Step {
    const char* text;
    const char* value;  // "" when the text has no value
  };
  const Step steps[] = {
      {"import \"strings\"\nx := 20", ""},
      {"func twice(n int) int { return 2 * n }", ""},
      {"twice(x) + 2", "42"},
      {"x = 5\nstrings.Repeat(\"ab\", x)", "ababababab"},
      {"type P struct{ A, B int }\nP{1, 2}", "{1 2}"},
      {"var m = map[string]int{\"k\": 7}\nm[\"k\"] * x", "35"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.text);
    EvalResult r = in.eval(s.text, "repl");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.has_value, *s.value != 0);
    EXPECT_EQ(r.value_text, s.value);
  }
}

TEST(Interpreter, ErrorsCarryPositions) {
  struct Case {
    const char* text;
    const char* error_prefix;
  };
  const Case cases[] = {
      {"package main\nfunc main() {\n\tx := \n}\n", "t.go:4:1: "},
      {"package main\nfunc main() {\n\tvar s string = 1\n\t_ = s\n}\n", "t.go:3:17: "},
      {"y + 1", "t.go:1:1: undefined: y"},
  };
  for (const auto& c : cases) {
    Interpreter in;
    EvalResult r = in.eval(c.text, "t.go");
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error.rfind(c.error_prefix, 0), 0u) << r.error;
  }
}

TEST(Interpreter, PanicComesBackWithTextAndStack) {
  Interpreter in;
  EvalResult r = in.eval(
      "package main\n"
      "func f(a []int) int { return a[3] }\n"
      "func main() { f(nil) }\n",
      "p.go");
  ASSERT_TRUE(r.panicked);
  EXPECT_EQ(r.panic_text, "panic: runtime error: index out of range [3] with length 0\n");
  EXPECT_NE(r.stack.find("goroutine 1 [running]:\nmain.f()\n\tp.go:2\nmain.main()\n\tp.go:3\n"), std::string::npos)
      << r.stack;
  // The interpreter stays usable after a panic.
  EvalResult r2 = in.eval("1 + 1", "s");
  ASSERT_TRUE(r2.ok) << r2.error;
  EXPECT_EQ(r2.value_text, "2");
}

TEST(Interpreter, ExitCodeIsReported) {
  Interpreter in;
  EvalResult r = in.eval("package main\nimport \"os\"\nfunc main() { defer println(\"no\"); os.Exit(3) }\n");
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 3);
}

}  // namespace
}  // namespace zerl
