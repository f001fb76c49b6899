// The engine API: whole files, incremental script text, results, errors and panics.
#include "interp/interp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "interp/runtime/rtype.h"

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

// Script text that uses types with methods, interfaces, maps keyed by named types, goroutines,
// errors and fmt of named values: what leaves descriptors, itabs and method entries behind.
constexpr const char* kBusyScript = R"go(
import (
	"errors"
	"fmt"
	"sort"
	"strings"
	"sync"
)

type Shape interface{ Area() float64 }
type Rect struct{ W, H float64 }

func (r Rect) Area() float64 { return r.W * r.H }

type Circle struct{ R float64 }

func (c *Circle) Area() float64 { return 3 * c.R * c.R }

type Name string

func (n Name) String() string { return "<" + string(n) + ">" }

type Key struct {
	A int
	B string
}

func run() string {
	shapes := []Shape{Rect{2, 3}, &Circle{1}}
	m := map[Key][]Name{}
	var mu sync.Mutex
	var wg sync.WaitGroup
	for i := 0; i < 4; i++ {
		wg.Add(1)
		go func(i int) {
			defer wg.Done()
			mu.Lock()
			k := Key{i % 2, "k"}
			m[k] = append(m[k], Name(fmt.Sprint(i)))
			mu.Unlock()
		}(i)
	}
	wg.Wait()
	var parts []string
	for k, v := range m {
		sort.Slice(v, func(a, b int) bool { return v[a] < v[b] })
		parts = append(parts, fmt.Sprintf("%v=%v", k, v))
	}
	sort.Strings(parts)
	var total float64
	for _, s := range shapes {
		total += s.Area()
	}
	var e interface{} = Name("y")
	_, isStringer := e.(fmt.Stringer)
	err := fmt.Errorf("wrapped: %w", errors.New("inner"))
	return fmt.Sprintf("%s %v %v %v %v %T %+v %v", strings.Join(parts, " "), total, Name("x"), err,
		errors.Unwrap(err) != nil, shapes[1], Key{1, "z"}, isStringer)
}

run()
)go";
constexpr const char* kBusyValue =
    "{0 k}=[<0> <2>] {1 k}=[<1> <3>] 9 <x> wrapped: inner true *main.Circle {A:1 B:z} true";

TEST(Interpreter, ManyInterpretersInSequence) {
  // One interpreter outlives all the others and keeps using the descriptors they shared.
  Interpreter keep;
  ASSERT_TRUE(keep.eval(kBusyScript, "keep").ok);
  size_t warm = 0;
  for (int i = 0; i < 25; i++) {
    SCOPED_TRACE(i);
    {
      Interpreter in;
      EvalResult r = in.eval(kBusyScript, "s");
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.value_text, kBusyValue);
      // Its goroutines have signalled the wait group; they end soon after.
      for (int k = 0; k < 2000 && in.goroutines() > 0; k++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(in.goroutines(), 0);
      // A whole file beside the script text, with its own types of the same names.
      r = in.eval("package main\nimport \"fmt\"\ntype T struct{ M map[string][]int }\n"
                  "func (t T) String() string { return fmt.Sprint(len(t.M)) }\n"
                  "func main() { var s fmt.Stringer = T{map[string][]int{\"a\": {1}}}; _ = s.String() }\n",
                  "f.go");
      ASSERT_TRUE(r.ok) << r.error;
    }
    EvalResult k = keep.eval("fmt.Sprint(run(), []int{1}, map[string]error{\"e\": errors.New(\"x\")})", "keep");
    ASSERT_TRUE(k.ok) << k.error;
    EXPECT_EQ(k.value_text, std::string(kBusyValue) + "[1] map[e:x]");
    // Descriptors of a freed interpreter's types are freed with it.
    if (i == 1) {
      warm = rt::descriptor_count();
    } else if (i > 1) {
      EXPECT_EQ(rt::descriptor_count(), warm);
    }
  }
}

}  // namespace
}  // namespace zerl
