// A Formatter's State outlives no interpreter: several interpreters in one process, the first
// gone before the next formats. Expected text is Go 1.19's output of the same program.
#include <gtest/gtest.h>

#include <memory>

#include "interp/interp.h"

namespace zerl {
namespace {

const char* kScript = R"(import (
	"fmt"
	"io"
)

type T struct{ n int }

var kept fmt.State

func (t T) Format(s fmt.State, verb rune) {
	w, wok := s.Width()
	p, pok := s.Precision()
	if !wok {
		w = -1
	}
	if !pok {
		p = -1
	}
	fl := ""
	for _, c := range "-+# 0" {
		if s.Flag(int(c)) {
			fl += string(c)
		}
	}
	fmt.Fprintf(s, "<%c %d %v %d %v %q %d>", verb, w, wok, p, pok, fl, t.n)
	io.WriteString(s, fmt.Sprintf("%T", s))
	kept = s
	if t.n < 0 {
		panic("neg")
	}
}

var out string
out += fmt.Sprintf("%v|%+8.3x|%-#d|% 05s|", T{1}, T{2}, T{3}, T{4})
out += fmt.Sprintf("%v|", T{-1})
out += fmt.Sprintf("%v|", []T{{5}})
out += fmt.Sprintf("%d", struct{ A T }{T{6}})
kept.Write([]byte("late"))
out
)";

const char* kWant =
    R"(<v -1 false -1 false "" 1>*fmt.pp|<x 8 true 3 true "+" 2>*fmt.pp|<d -1 false -1 false "-#" 3>*fmt.pp|)"
    R"(<s 5 true -1 false " 0" 4>*fmt.pp|<v -1 false -1 false "" -1>*fmt.pp%!v(PANIC=Format method: neg)|)"
    R"([<v -1 false -1 false "" 5>*fmt.pp]|{<d -1 false -1 false "" 6>*fmt.pp})";

TEST(Formatter, CalledWithAStateOfItsOwnInEveryInterpreter) {
  auto first = std::make_unique<Interpreter>();
  EvalResult r = first->eval(kScript, "a.go");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text;
  EXPECT_EQ(r.value_text, kWant);
  Interpreter live;  // made while the first lives, used after it is gone
  first.reset();
  Interpreter later;
  for (Interpreter* in : {&live, &later}) {
    r = in->eval(kScript, "b.go");
    ASSERT_TRUE(r.ok) << r.error << r.panic_text;
    EXPECT_EQ(r.value_text, kWant);
  }
}

}  // namespace
}  // namespace zerl
