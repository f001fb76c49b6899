// The checker through the parser: recorded types and constants, objects and flags the compiler
// reads, Go's error messages, and incremental script text.
#include <gtest/gtest.h>

#include <pthread.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "interp/syntax/parser.h"
#include "interp/syntax/printer.h"
#include "interp/types/checker.h"
#include "interp/types/ast_walk_test.h"
#include "interp/types/stub_importer.h"

using namespace zerl;
using namespace zerl::syntax;
using namespace zerl::types;

namespace {

// Depends on the ZERL_SOURCE_DIR macro, which the build has to define as a string. The DeepNesting
// worker thread reads this constant too, so it must stay unmodified while tests run.
const std::string kStubs = std::string(ZERL_SOURCE_DIR) + "/interp/types/testdata/stubs";

// One whole program parsed and checked, together with everything its results point into. Tests
// read types, objects and flags straight from the tree, so a Checked must stay alive as long as
// any Expr, Var or selection taken from it is in use.
struct Checked {
  ParseResult pr;
  std::unique_ptr<StubImporter> imp = std::make_unique<StubImporter>(kStubs);
  // Must be declared after imp: its initializer calls imp.get(), and members are destroyed in
  // reverse order, so the checker goes before the importer it was handed as a raw pointer.
  std::unique_ptr<Checker> c = std::make_unique<Checker>(imp.get());
  bool ok = false;

  // A parse error is reported with EXPECT because gtest's ASSERT macros cannot be used in a
  // constructor. Check errors are not reported here at all: the error tests expect them, so each
  // test decides through ok or errors().
  explicit Checked(const std::string& src) {
    pr = parse("x.go", src, ParseMode::File);
    EXPECT_TRUE(pr.ok()) << (pr.ok() ? "" : pr.errors[0].format("x.go"));
    ok = c->check(pr.file);
  }
  // Joins the formatted errors one per line for failure output; gives an empty string when there
  // are none.
  std::string errors() const {
    std::string s;
    for (auto& e : c->errors()) s += e.format() + "\n";
    return s;
  }
  // The first expression whose source form is `text`.
  Expr* find(const std::string& text) {
    Expr* found = nullptr;
    walk(pr.file, [&](Node* n) {
      // The walk goes on after a match, so this guard is what keeps the first hit from being
      // replaced by a later expression with the same text.
      if (found) return;
      // The comparison is with the printer's spelling, not the raw source. Literal and function
      // bodies print as {…}, so a test that looks for a composite literal has to write the
      // shortened form.
      if (auto* e = dynamic_cast<Expr*>(n); e && expr_string(e) == text) found = e;
    });
    return found;
  }
  // Looks up by name alone and ignores scopes: the first identifier in walk order that resolved to
  // a variable wins. Give a variable queried this way a name that is unique in its test program.
  // Null when nothing matches.
  Var* var(const std::string& name) {
    Var* v = nullptr;
    walk(pr.file, [&](Node* n) {
      if (auto* id = n->as<Ident>(); id && !v && id->name == name && id->obj) v = id->obj->as<Var>();
    });
    return v;
  }
};

// Renders type and constant as one string, such as "int = 8" for 1 << 3, or just "bool" when no
// constant was recorded. A failed lookup or an empty type slot becomes readable text, so it shows
// up as an ordinary mismatch instead of a null dereference.
std::string desc(Expr* e) {
  if (!e) return "<not found>";
  std::string s = e->type ? e->type->str() : "<no type>";
  if (e->cval) s += " = " + e->cval->str();
  return s;
}

}  // namespace

// The type (and constant) recorded for an expression: untyped constants take their
// context's type or their default type.
TEST(Check, RecordedTypes) {
  struct Case {
    const char* body;  // statements of func f
    const char* expr;
    const char* want;
  };
  // In c / 4 both operands are untyped integers, so 10 / 4 is 2 before the result becomes float32;
  // 5 / 2.0 has a float operand and gives 2.5. With a variable shift count, the 1 in 1 << s takes
  // the type the whole shift would have: int for y := 1 << s, int64 when assigned to an int64. The
  // elided {1, 2} inside []*P stands for &P{1, 2}, hence *main.P.
  const Case cases[] = {
      {"var b byte = 'a' + 1; _ = b", "'a' + 1", "byte = 98"},
      {"x := 1 << 3; _ = x", "1 << 3", "int = 8"},
      {"var f float64 = 1; _ = f", "1", "float64 = 1"},
      {"var f float32 = 0.1; _ = f", "0.1", "float32 = 0.1"},
      {"const c = 10; var x float32 = c / 4; _ = x", "c / 4", "float32 = 2"},
      {"var i interface{} = 1; _ = i", "1", "int = 1"},
      {"var i interface{} = 'x'; _ = i", "'x'", "rune = 120"},
      {"var s uint = 2; y := 1 << s; _ = y", "1", "int = 1"},
      {"var s uint = 2; var y int64 = 1 << s; _ = y", "1", "int64 = 1"},
      {"var p *int; _ = p == nil", "nil", "*int"},
      {"var e error = nil; _ = e", "nil", "error"},
      {"var a int64; _ = a == 1", "1", "int64 = 1"},
      {"var a int64; _ = a < 2 && true", "a < 2", "bool"},
      {"var i interface{}; _ = i == 3", "3", "int = 3"},
      {"m := map[string]int{}; v, ok := m[\"a\"]; _, _ = v, ok", "m[\"a\"]", "(int, bool)"},
      {"var i interface{}; s, ok := i.(string); _, _ = s, ok", "i.(string)", "(string, bool)"},
      {"x := len(\"abc\"); _ = x", "len(\"abc\")", "int = 3"},
      {"var a [4]int; const n = len(a); _ = n", "len(a)", "int = 4"},
      {"x := []byte(\"hi\"); _ = x", "\"hi\"", "string = \"hi\""},
      {"x := string(rune(65)); _ = x", "string(rune(65))", "string = \"A\""},
      {"x := complex(1, 2); _ = x", "complex(1, 2)", "complex128 = (1 + 2i)"},
      {"x := 5 / 2.0; _ = x", "5 / 2.0", "float64 = 2.5"},
      {"var y int8 = -128; _ = y", "-128", "int8 = -128"},
      {"type P struct{ X, Y int }; x := []*P{{1, 2}}; _ = x", "{…}", "*main.P"},
      {"x := [...]string{2: \"c\"}; _ = x", "[...]string{…}", "[3]string"},
      {"f := func(a ...int) int { return len(a) }; _ = f", "func(a ...int) int {…}", "func(...int) int"},
      {"var f func() (n int); _ = f", "f", "func() int"},
      {"type R interface { m(); Read([]byte) (int, error); M(x int) (n int) }; var r *R; _ = r", "r", "*main.R"},
      {"var i interface { error; m() }; _ = i", "i", "interface { Error() string; main.m() }"},
  };
  for (auto& c : cases) {
    // The bodies run inside f, where unused locals are errors, which is why they end by assigning
    // their variables to the blank identifier.
    Checked k(std::string("package main\nfunc f() {\n") + c.body + "\n}\nfunc main() {}\n");
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
    EXPECT_TRUE(k.ok) << c.body << "\n" << k.errors();
    EXPECT_EQ(desc(k.find(c.expr)), c.want) << c.body;
  }
}

// Objects, selections, branch targets and the variable flags the compiler relies on.
TEST(Check, ObjectsAndFlags) {
  // Each part of this program feeds a check below. Inc is declared before Get, which fixes their
  // method indexes as 0 and 1, and g is written before h0 although it needs it. Adding a break, a
  // range loop, a switch clause, a function or an initialized package variable changes what the
  // later lookups and counts see.
  Checked k(R"(package main

import "fmt"

type T struct{ n int }

func (r *T) Inc() { r.n++ }
func (r T) Get() int { return r.n }

type U struct {
	*T
	name string
}

var g = h() + 1
var h0 = 5

func h() int { return h0 }

func main() {
	var t T
	t.Inc()
	a := [3]int{1, 2, 3}
	s := a[:]
	x := 1
	p := &x
	c := 0
	f := func() { c++ }
	f()
	u := U{T: &t}
	_ = u.Get()
	m := t.Get
	e := (*T).Inc
	e(&t)
loop:
	for i := range s {
		if i > 1 {
			break loop
		}
	}
	var i interface{} = x
	switch v := i.(type) {
	case int:
		fmt.Println(v + 1)
	default:
		fmt.Println(v)
	}
	fmt.Println(*p, m(), g)
}
)");
  // Fatal, because the checks below follow recorded pointers that are only sure to be filled in
  // after a successful check.
  ASSERT_TRUE(k.ok) << k.errors();
  EXPECT_TRUE(k.var("t")->addr_taken);  // t.Inc() with a pointer receiver
  EXPECT_TRUE(k.var("a")->addr_taken);  // a[:]
  EXPECT_TRUE(k.var("x")->addr_taken);  // &x
  // The closure uses only c, so taking x's address must not mark it as captured.
  EXPECT_FALSE(k.var("x")->captured);
  EXPECT_TRUE(k.var("c")->captured);
  // The two flags are independent: c++ inside the function literal captures c, but nothing takes
  // its address.
  EXPECT_FALSE(k.var("c")->addr_taken);
  // Slicing the array a needs its address, while ranging over the slice s does not.
  EXPECT_FALSE(k.var("s")->addr_taken);

  auto* sel = k.find("u.Get")->as<SelectorExpr>();
  ASSERT_TRUE(sel && sel->selection);
  EXPECT_EQ(sel->selection->kind, Selection::MethodVal);
  EXPECT_EQ(sel->selection->index, (std::vector<int>{0, 1}));  // through embedded *T, method 1
  // True because the path from u to Get passes through the embedded pointer *T, even though u
  // itself is a plain value.
  EXPECT_TRUE(sel->selection->indirect);
  EXPECT_EQ(k.find("t.Get")->type->str(), "func() int");
  auto* me = k.find("(*T).Inc")->as<SelectorExpr>();
  ASSERT_TRUE(me && me->selection);
  EXPECT_EQ(me->selection->kind, Selection::MethodExpr);
  // The receiver has become the first parameter, and there is no result because Inc returns
  // nothing.
  EXPECT_EQ(me->type->str(), "func(*main.T)");
  auto* fp = k.find("fmt.Println")->as<SelectorExpr>();
  // A package-qualified name is no field or method selection; what it refers to is found through
  // the object on sel instead.
  EXPECT_EQ(fp->selection, nullptr);
  EXPECT_EQ(fp->sel->obj->pkg->path, "fmt");

  // break loop targets the for statement; each type switch clause has its own variable
  BranchStmt* brk = nullptr;
  ForStmt* loop = nullptr;
  std::vector<CaseClause*> clauses;
  walk(k.pr.file, [&](Node* n) {
    if (auto* b = n->as<BranchStmt>()) brk = b;
    if (auto* f = n->as<RangeStmt>()) loop = reinterpret_cast<ForStmt*>(f);
    if (auto* cc = n->as<CaseClause>()) clauses.push_back(cc);
  });
  ASSERT_TRUE(brk && loop);
  EXPECT_EQ(static_cast<Node*>(brk->target), static_cast<Node*>(loop));
  // The program has one type switch and no other switch, so these are its two clauses in walk
  // order: case int, then default.
  ASSERT_EQ(clauses.size(), 2u);
  ASSERT_TRUE(clauses[0]->implicit && clauses[1]->implicit);
  // A clause that lists a single type gives its variable that type; default keeps the type of the
  // switched operand, here interface{}.
  EXPECT_EQ(clauses[0]->implicit->type->str(), "int");
  EXPECT_EQ(clauses[1]->implicit->type->str(), "interface {}");

  // package initialization follows dependencies: h0 before g
  auto& order = k.c->init_order();
  // Only g and h0 are package-level variables with initializers. The dependency is indirect: g
  // calls h, and h's body reads h0, so the order comes out right only if function bodies are
  // followed too.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].lhs[0]->name, "h0");
  EXPECT_EQ(order[1].lhs[0]->name, "g");
  // Inc, Get, h and main. The function literal assigned to f is not a declaration and does not
  // count.
  EXPECT_EQ(k.c->funcs().size(), 4u);
}

// Go's messages for typical mistakes (the first error of each program).
TEST(Check, Errors) {
  struct Case {
    const char* src;  // a whole file after "package main"
    const char* want;
  };
  // Some cases turn on one detail. A for {} with no break ends a function properly, but the
  // println() after it is then the last statement, so "missing return" is due. 300 is above byte's
  // maximum of 255, so it overflows, while 1.5 as an int is truncated.
  const Case cases[] = {
      {"func main() { x := 1 }", "x declared but not used"},
      {"import \"os\"\nfunc main() {}", "imported and not used: \"os\""},
      {"import \"nosuch/pkg\"\nfunc main() {}", "could not import nosuch/pkg (package nosuch/pkg is not in std)"},
      {"import \"fmt\"\nfunc main() { fmt.Nope() }", "undefined: fmt.Nope"},
      {"func main() { var b byte; b = 300; _ = b }",
       "cannot use 300 (untyped int constant) as byte value in assignment (overflows)"},
      {"func main() { var i int = 1.5; _ = i }",
       "cannot use 1.5 (untyped float constant) as int value in variable declaration (truncated)"},
      {"func main() { x := 1; _ = x / 0 }", "invalid operation: division by zero"},
      {"const c = 1 << 600\nfunc main() {}", "constant shift overflow"},
      {"func f() int { for {} ; println() }\nfunc main() {}", "missing return"},
      {"func f(x int) int { if x > 0 { return 1 } }\nfunc main() {}", "missing return"},
      {"func main() { a := 1; a := 2; _ = a }", "no new variables on left side of :="},
      {"type S interface{ M() }\ntype T struct{}\nfunc main() { var s S = T{}; _ = s }",
       "cannot use T{} (value of type T) as type S in variable declaration:\n\tT does not implement S (missing M method)"},
      {"type S interface{ M() }\ntype T struct{}\nfunc (*T) M() {}\nfunc main() { var s S = T{}; _ = s }",
       "T does not implement S (M method has pointer receiver)"},
      {"func main() { undefinedName() }", "undefined: undefinedName"},
      {"func main() { x := 1; switch x { case 1, 2, 1: } }",
       "duplicate case 1 (constant of type int) in expression switch\n\tx.go:2:39: previous case"},
      {"func main() { break }", "break is not in a loop, switch, or select"},
      {"func main() { goto L; x := 1; _ = x\nL: }", "goto L jumps over variable declaration at line 2"},
      {"func main() {\nL: for {} }", "label L defined and not used"},
      {"func f() (int, string) { return 1 }\nfunc main() {}", "not enough return values\n\thave (number)\n\twant (int, string)"},
      {"func f() (int, int) { return 1, 2 }\nfunc main() { a := f(); _ = a }",
       "assignment mismatch: 1 variable but f returns 2 values"},
      {"type T struct{ a int }\nfunc main() { var t T; t.b = 1 }", "t.b undefined (type T has no field or method b)"},
      {"type A struct{ X int }\ntype B struct{ X int }\ntype C struct{ A; B }\nfunc main() { var c C; _ = c.X }",
       "ambiguous selector c.X"},
      {"type T struct{ t T }\nfunc main() {}", "invalid recursive type T"},
      {"var a = b\nvar b = a\nfunc main() {}", "initialization loop for a"},
      {"func main() { var s []int; _ = s == s }", "invalid operation: s == s (slice can only be compared to nil)"},
      {"func main() { var m map[[]int]int; _ = m }", "invalid map key type []int"},
      {"func main() { x := \"a\" + 1; _ = x }", "invalid operation: \"a\" + 1 (mismatched types untyped string and untyped int)"},
      {"func main() { var f float64; _ = f % 2 }", "invalid operation: operator % not defined on f (variable of type float64)"},
      {"func main() { 1 + 2 }", "1 + 2 (untyped int constant 3) is not used"},
  };
  for (auto& c : cases) {
    Checked k(std::string("package main\n") + c.src + "\n");
    // Guards the errors()[0] below. Being fatal, it also ends the test at the first case that
    // reports no error.
    ASSERT_FALSE(k.c->errors().empty()) << c.src;
    // A substring match on the message without its position, so want may be only the telling part
    // of a longer message. Later errors of the same program are ignored.
    EXPECT_NE(k.c->errors()[0].msg.find(c.want), std::string::npos) << c.src << "\ngot: " << k.errors();
  }
}

// Generic code that must check, with the type of one expression in it (instances are spelled as
// %T prints them).
TEST(Check, Generics) {
  struct Case {
    const char* src;  // declarations after "package main"; main is added
    // Found through the printed source, so it has a space after each comma, while want uses the
    // type's own spelling: P[string, P[int, []T]] against main.P[string,main.P[int,[]main.T]].
    const char* expr;
    const char* want;
  };
  // In Conv[string](1) the list fixes only U; T is inferred as int from the untyped 1, and the
  // result is a string. Sum(1, 2) likewise falls back to int, which satisfies ~int | ~float64.
  const Case cases[] = {
      // inference from typed and untyped arguments, variadic parameters, explicit and partial lists
      {"func Id[T any](x T) T { return x }\nvar v = Id(int8(1))", "Id(int8(1))", "int8"},
      {"func Id[T any](x T) T { return x }\nvar v = Id(2.5)", "Id(2.5)", "float64"},
      {"func Sum[T ~int | ~float64](xs ...T) (s T) { return }\nvar v = Sum(1, 2)", "Sum(1, 2)", "int"},
      {"func Conv[U, T any](x T) U { var u U; return u }\nvar v = Conv[string](1)", "Conv[string](1)", "string"},
      {"func Id[T any](x T) T { return x }\nvar f = Id[uint]", "Id[uint]", "func(uint) uint"},
      // an explicit argument is assigned to, not unified with
      {"func F[T any](x T) T { return x }\nvar v = F[interface{}](1)", "F[interface{}](1)", "interface {}"},
      // core types: an element type from a slice or map type argument
      {"func First[S ~[]E, E any](s S) E { return s[0] }\ntype Names []string\nvar ns Names\nvar v = First(ns)",
       "First(ns)", "string"},
      {"func Keys[M ~map[K]V, K comparable, V any](m M) []K { return nil }\nvar v = Keys(map[int8]bool{})",
       "Keys(map[int8]bool{})", "[]int8"},
      // a named argument is inferred before an unnamed one
      {"type L []int\nfunc Two[T any](a, b T) T { return a }\nvar v = Two([]int{}, L{})", "Two([]int{}, L{})", "main.L"},
      // generic types: instances, methods, recursion, nesting, embedding
      {"type List[T any] struct{ next *List[T]; v T }\nfunc (l *List[T]) Push(v T) *List[T] { return &List[T]{l, v} }\n"
       "var v = (&List[string]{}).Push(\"x\")", "(&List[string]{}).Push(\"x\")", "*main.List[string]"},
      {"type P[K comparable, V any] struct{ k K; v V }\ntype T struct{}\nvar v = P[string, P[int, []T]]{}",
       "P[string, P[int, []T]]{}", "main.P[string,main.P[int,[]main.T]]"},
      {"type B[T any] struct{ x T }\nfunc (b B[T]) Get() T { return b.x }\ntype S struct{ B[rune] }\nvar v = S{}.Get()",
       "S{}.Get()", "rune"},
      {"type B[T any] struct{ x T }\nfunc (b *B[_]) Reset() {}\nvar v = (&B[int]{}).Reset", "(&B[int]{}).Reset", "func()"},
      // a generic function calling another with its own type parameter; a constraint with a method
      {"func A[T any](x T) []T { return B(x) }\nfunc B[U any](x U) []U { return []U{x} }\nvar v = A(true)", "A(true)", "[]bool"},
      {"type Str interface{ String() string }\ntype N int\nfunc (N) String() string { return \"\" }\n"
       "func Join[T Str](xs []T) string { return xs[0].String() }\nvar ns []N\nvar v = Join(ns)", "Join(ns)", "string"},
      {"type C comparable\nfunc Eq[T C](a, b T) bool { return a == b }\nvar v = Eq(\"a\", \"b\")", "Eq(\"a\", \"b\")", "bool"},
  };
  for (auto& c : cases) {
    Checked k(std::string("package main\n") + c.src + "\nfunc main() {}\n");
    ASSERT_TRUE(k.ok) << c.src << "\n" << k.errors();
    Expr* e = k.find(c.expr);
    ASSERT_TRUE(e && e->type) << c.src;
    EXPECT_EQ(e->type->str(), c.want) << c.src;
  }
}

// Go's messages for mistakes with generics, with their positions.
TEST(Check, GenericErrors) {
  struct Case {
    const char* src;  // after "package main\n"
    const char* want;
  };
  const Case cases[] = {
      {"func Eq[T comparable](a, b T) bool { return a == b }\nfunc main() { _ = Eq[any] }",
       "x.go:3:22: any does not implement comparable"},
      {"func F[T comparable]() {}\nfunc main() { F[[]int]() }", "x.go:3:17: []int does not implement comparable"},
      {"func Id[T any](x T) T { return x }\nfunc main() { _ = Id }",
       "x.go:3:19: cannot use generic function Id without instantiation"},
      {"func F[T any](x T) {}\nfunc main() { var f func(int) = F; _ = f }",
       "x.go:3:33: cannot use generic function F without instantiation"},
      {"type L[T any] struct{}\nfunc main() { var y L; _ = y }",
       "x.go:3:21: cannot use generic type L[T any] without instantiation"},
      {"type L[T any] struct{}\nfunc main() { var x L[int, int]; _ = x }", "x.go:3:21: got 2 arguments but 1 type parameters"},
      {"func Id[T any](x T) T { return x }\nfunc main() { Id[int, int](1) }", "x.go:3:23: got 2 type arguments but want 1"},
      {"func Z[T any]() {}\nfunc main() { Z() }", "x.go:3:16: cannot infer T (x.go:2:8)"},
      {"func F[T any, U any](x T) U { var u U; return u }\nfunc main() { _ = F(1) }", "x.go:3:20: cannot infer U (x.go:2:15)"},
      {"type Number interface{ ~int | ~float64 }\nfunc Sum[T Number](x T) {}\nfunc main() { Sum(\"a\") }",
       "x.go:4:18: string does not implement Number (string missing in ~int | ~float64)"},
      {"type Stringer interface{ String() string }\nfunc Str[T Stringer](x T) {}\nfunc main() { Str(1) }",
       "x.go:4:18: int does not implement Stringer (missing String method)"},
      {"type C interface{ int }\nfunc F[T C](x T) {}\ntype M int\nfunc main() { F(M(1)) }",
       "x.go:5:16: M does not implement C (possibly missing ~ for int in constraint C)"},
      {"func Two[T any](a, b T) {}\nfunc main() { Two(1, \"a\") }",
       "x.go:3:22: default type string of \"a\" does not match inferred type int for T"},
      {"func Two[T any](a, b T) {}\nfunc main() { var a []int; var b string; Two(a, b) }",
       "x.go:3:46: type []int of a does not match inferred type string for T"},
      {"func F[S ~[]E, E any](s S) {}\nfunc main() { F(1) }", "x.go:3:16: S does not match ~[]E"},
      {"func Id[T any](x T) T { return x }\nfunc main() { Id() }",
       "x.go:3:15: not enough arguments in call to Id\n\thave ()\n\twant (T)"},
      {"type N interface{ int }\nfunc main() { var x N; _ = x }",
       "x.go:3:21: cannot use type N outside a type constraint: interface contains type constraints"},
  };
  for (auto& c : cases) {
    Checked k(std::string("package main\n") + c.src + "\n");
    ASSERT_FALSE(k.c->errors().empty()) << c.src;
    // Compares the whole formatted error, unlike the Errors test, so a shifted column or file name
    // fails here as well.
    EXPECT_EQ(k.c->errors()[0].format(), c.want) << c.src << "\ngot: " << k.errors();
  }
}

// Script text: one checker, incremental calls, names declared again, no unused errors at the
// top level, top-level := declaring package-level variables.
TEST(Check, ScriptText) {
  StubImporter imp(kStubs);
  Checker c(&imp);
  // Keeps every parsed text alive until the end of the test, because the checker retains pointers
  // into earlier trees, for instance the function declarations in funcs().
  std::vector<ParseResult> keep;
  // Checks one more text with the same checker and returns the first error's message, or an empty
  // string on success.
  auto run = [&](const char* src) {
    keep.push_back(parse("script", src, ParseMode::Script));
    EXPECT_TRUE(keep.back().ok()) << src;
    // check() appends to the error list, so without this a failing text would report the first
    // error of an earlier one.
    c.clear_errors();
    bool ok = c.check(keep.back().file);
    return ok ? std::string() : c.errors()[0].msg;
  };
  EXPECT_EQ(run("import \"fmt\"\nx := 1\nfunc double(n int) int { return n * 2 }\nfmt.Println(double(x))"), "");
  // The import and the function are declarations; what remains to be run is x := 1 and the Println
  // call.
  ASSERT_EQ(c.script_stmts().size(), 2u);
  auto* def = c.script_stmts()[0]->as<AssignStmt>();
  ASSERT_TRUE(def);
  auto* x = def->lhs[0]->as<Ident>()->obj->as<Var>();
  EXPECT_TRUE(x->is_global);
  EXPECT_EQ(run("y := double(x) + 1\nvar z = y"), "");  // earlier declarations are visible
  EXPECT_EQ(run("x := \"now a string\"\nfmt.Println(x + \"!\")"), "");  // declared again
  // Neither the unused variable nor the bare expression x is an error at the top level of a
  // script, whereas a whole file rejects both.
  EXPECT_EQ(run("unused := 3\nx"), "");
  // x is a string since it was declared again two texts earlier. With the original int the product
  // would check.
  EXPECT_EQ(run("w := x * 2"), "invalid operation: x * 2 (mismatched types string and untyped int)");
  // The leniency ends at the top level: a local variable inside a script function must still be
  // used.
  EXPECT_EQ(run("func f() { v := 1 }"), "v declared but not used");
}

// Long operator chains check without deep recursion; nesting beyond what the thread's stack
// holds is an error, not a crash.
TEST(Check, DeepNesting) {
  std::string chain = "package main\nfunc main() {\n\tx := 1";
  // Adds 49,999 operators to the first 1. Since + groups to the left, the tree is nearly 50,000
  // levels deep on its left side, which a checker recursing once per operator would have to
  // descend.
  for (int i = 1; i < 50000; i++) chain += "+1";
  chain += "\n\t_ = x\n}\n";
  Checked ok(chain);
  EXPECT_TRUE(ok.ok) << ok.errors();

  // a parenthesized expression as deep as the parser allows, parsed here and checked on a
  // thread with a small stack
  ParseResult pr;
  // Tries 9000, 4500, 2250 and 1125 parentheses and keeps the first depth that parses. If none
  // does, pr still holds a failed parse and the assertion after the loop stops the test.
  for (int depth = 9000; depth >= 1000; depth /= 2) {  // as deep as this build's parser takes
    std::string parens = "package main\nfunc main() {\n\tx := " + std::string(depth, '(') + "1" +
                         std::string(depth, ')') + "\n\t_ = x\n}\n";
    pr = parse("x.go", parens, ParseMode::File);
    if (pr.ok()) break;
  }
  ASSERT_TRUE(pr.ok());
  // Carries data to the thread and back. The tree stays owned by pr in this function, and an empty
  // first_error means the check succeeded.
  struct Job {
    File* file;
    std::string first_error;
  };
  Job job{pr.file, ""};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 256 << 10 is 262,144 bytes, or 256 KiB. The nesting limit follows the running thread's stack,
  // so a small one makes the accepted depth too much for the checker.
  pthread_attr_setstacksize(&attr, 256 << 10);
  pthread_t th;
  // pthread_create needs a plain function pointer, which only a lambda without captures converts
  // to, so all state goes through the void pointer.
  ASSERT_EQ(pthread_create(&th, &attr, [](void* p) -> void* {
              auto* j = static_cast<Job*>(p);
              StubImporter imp(kStubs);
              Checker c(&imp);
              // Copies the message out, because the checker and its error list are destroyed when
              // the thread function returns.
              if (!c.check(j->file)) j->first_error = c.errors()[0].msg;
              return nullptr;
            }, &job), 0);
  // Has to come before first_error is read, and before this function returns, since job and pr
  // live on its stack.
  pthread_join(th, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(job.first_error, "expression or statement nested too deeply");
}

// Whole erroneous programs: the messages, positions and follow-up lines are those of the Go
// compiler (testdata/messages/*.out hold its output, from `go tool compile -e`).
TEST(Check, MessagesMatchTheCompiler) {
  const std::string dir = std::string(ZERL_SOURCE_DIR) + "/interp/types/testdata/messages/";
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    // Reads a whole file into a string; a file that cannot be opened gives an empty one.
    auto read = [](const std::string& path) {
      std::ifstream in(path);
      std::stringstream ss;
      ss << in.rdbuf();
      return ss.str();
    };
    std::string src = read(dir + name + ".go"), want = read(dir + name + ".out");
    // The bare name, without the directory, is what appears at the start of each formatted error,
    // so it has to match the spelling in the .out file.
    auto pr = parse(std::string(name) + ".go", src, ParseMode::File);
    ASSERT_TRUE(pr.ok()) << name;
    StubImporter imp(kStubs);
    Checker c(&imp);
    // The result is not needed: the comparison below covers success and failure alike.
    c.check(pr.file);
    std::string got;
    for (auto& e : c.errors()) got += e.format() + "\n";
    // One exact comparison of the full text, so the number of errors and their order count as much
    // as the wording.
    EXPECT_EQ(got, want) << name;
  }
}
