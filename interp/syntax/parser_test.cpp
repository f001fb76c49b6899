/*
 * Runs the parser and the expression printer on tables of source text and compares the results
 * with literal strings. Trees are compared through the nested text of dump(), where the operator
 * or node kind comes first. stmts() and decls() put a fragment into a minimal package before
 * parsing, while expression and printer cases go in bare, in Script mode, which takes statements
 * at top level. Errors are compared as one block of text from errors_of(). The remaining tests pin
 * down the error limit, the nesting limit and the positions stored in nodes.
 */
#include "interp/syntax/parser.h"

#include <gtest/gtest.h>

#include "interp/syntax/ast_dump_test.h"
#include "interp/syntax/printer.h"

using namespace zerl::syntax;

namespace {

// Gives one formatted line per error, in stored order. An empty list gives an empty string, and
// since callers compare the whole text, an error too many fails a test just as a missing one does.
// The expected strings rely on the file name used here.
std::string errors_of(const ParseResult& r) {
  std::string s;
  for (auto& e : r.errors) s += e.format("x.go") + "\n";
  return s;
}

// The dump of the statements of a function body.
std::string stmts(const std::string& body) {
  // The fragment gets lines of its own, so the newline after it can end its last statement before
  // the closing brace.
  ParseResult r = parse("x.go", "package p\nfunc _() {\n" + body + "\n}\n");
  EXPECT_TRUE(r.ok()) << body << "\n" << errors_of(r);
  // Just the first declaration is looked at. One row relies on this: it closes the wrapper
  // function itself and opens a second one, so that its label stands directly before a closing
  // brace.
  auto* f = r.file->decls[0]->as<FuncDecl>();
  std::string s = dump(f->body);
  // For "(block (return))", 16 characters long, this takes 8 characters from offset 7 and leaves
  // "(return)". An empty body dumps as "(block)": offset 7 is then its end and the count wraps
  // around to a huge value, which gives an empty string.
  return s.substr(7, s.size() - 8);  // without "(block " and ")"
}

// The dump of the declarations of a file.
std::string decls(const std::string& src) {
  ParseResult r = parse("x.go", "package p\n" + src);
  EXPECT_TRUE(r.ok()) << src << "\n" << errors_of(r);
  std::string s;
  for (Node* d : r.file->decls) {
    // One space separates the dumps, so a row with two import declarations expects "(import ...)
    // (import ...)".
    if (!s.empty()) s += ' ';
    s += dump(d);
  }
  return s;
}

// Nesting in the dump shows precedence and grouping. For a + b*c - d the result is (- (+ a (* b
// c)) d): the product binds first, then + and -, being of equal rank, group from the left. An
// underscore stands for an absent part, so s[lo:] gives (slice s lo _).
TEST(Parser, Expressions) {
  struct Case {
    // The channel rows fix which side an arrow belongs to. <-chan int(nil) is a receive applied to
    // a conversion, but with parentheses around <-chan int it is a conversion to a receive-only
    // type. In <-chan <-chan int(nil) the first arrow is again a receive, and the second joins the
    // chan before it to form chan<-.
    const char* src;
    const char* want;
  } cases[] = {
      {"a + b*c - d", "(- (+ a (* b c)) d)"},
      {"a || b && c == d | e << f", "(|| a (&& b (== c (| d (<< e f)))))"},
      {"a &^ b % c", "(% (&^ a b) c)"},
      {"-x + !y ^ ^z", "(^ (+ (- x) (! y)) (^ z))"},
      {"*p.f", "(* (. p f))"},
      {"&T{1, 2}", "(& (lit T 1 2))"},
      {"<-ch", "(<- ch)"},
      {"<-chan int(nil)", "(<- (call (chan int) nil))"},  // a receive from chan int(nil)
      {"(<-chan int)(nil)", "(call (paren (<-chan int)) nil)"},
      {"<-chan <-chan int(nil)", "(<- (call (chan<- (chan int)) nil))"},
      {"[]<-chan<- chan int{}", "(lit (slicetype (<-chan (<-chan int))))"},
      {"[]chan<- <-chan int{}", "(lit (slicetype (chan<- (<-chan int))))"},
      {"(a + b) * c", "(* (paren (+ a b)) c)"},
      {"f(a, b...)", "(call f a b ...)"},
      {"f(a, b,)", "(call f a b)"},
      {"x.(T).y", "(. (assert x T) y)"},
      {"a[i][j:k][:][l:m:n]", "(slice3 (slice (slice (index a i) j k) _ _) l m n)"},
      {"s[lo:]", "(slice s lo _)"},
      {"f[int, string](x)", "(call (index f int string) x)"},
      {"m[k,]", "(index m k)"},
      {"pkg.T{A: 1, B: {2}}", "(lit (. pkg T) (kv A 1) (kv B (lit _ 2)))"},
      {"[]int{1, 2}", "(lit (slicetype int) 1 2)"},
      {"[...]string{\"a\"}", "(lit (array (...) string) \"a\")"},
      {"map[string][]int{\"a\": {1}}", "(lit (map string (slicetype int)) (kv \"a\" (lit _ 1)))"},
      {"struct{ x int }{1}", "(lit (struct ((x int))) 1)"},
      {"func(x int) int { return x }", "(funclit (func ((x int)) ((int))) (block (return x)))"},
      {"func() {}()", "(call (funclit (func () _) (block)))"},
      {"[]func(...int){}", "(lit (slicetype (func (((... int))) _)))"},
      {"chan<- chan int(nil)", "(call (chan<- (chan int)) nil)"},
      {"G[T]{}", "(lit (index G T))"},
      {"1.5e3 + 'x' + `raw` + 2i", "(+ (+ (+ 1.5e3 'x') `raw`) 2i)"},
      {"x[a:b:c]", "(slice3 x a b c)"},
      {"interface{ M() }(nil)", "(call (interface ((M (func () _)))) nil)"},
  };
  for (auto& c : cases) {
    ParseResult r = parse("x.go", c.src, ParseMode::Script);
    ASSERT_TRUE(r.ok()) << c.src << "\n" << errors_of(r);
    // A failed ASSERT leaves the test here, before decls[0] is read. Exactly one node also proves
    // that the source was not split into several statements.
    ASSERT_EQ(r.file->decls.size(), 1u) << c.src;
    std::string d = dump(r.file->decls[0]);
    // A bare expression at top level becomes an expression statement, so the "(expr ...)" wrapper
    // is added here and left out of the table.
    EXPECT_EQ(d, "(expr " + std::string(c.want) + ")") << c.src;
  }
}

// Header parts keep fixed places in the dump. A for statement lists init, condition, post and
// body, so "for x < 3 { }" gives (for _ (< x 3) _ (block)). A range lists key, value, token,
// operand and body, so "for range ch { }" has three underscores before ch.
TEST(Parser, Statements) {
  struct Case {
    // Several rows turn on the semicolon in a header: "switch x {" has x as its tag, while "switch
    // f(); {" has f() as its init statement and no tag. Both sides of an assignment dump as lists,
    // even with one element: (:= (x) (1)).
    const char* src;
    const char* want;
  } cases[] = {
      {"x := 1", "(:= (x) (1))"},
      {"a, b = b, a", "(= (a b) (b a))"},
      {"x += 2; y <<= 1", "(+= (x) (2)) (<<= (y) (1))"},
      {"i++; j--", "(++ i) (-- j)"},
      {"ch <- v", "(send ch v)"},
      {"f()", "(expr (call f))"},
      {"go f(x); defer g()", "(go (call f x)) (defer (call g))"},
      {"return; return a, b", "(return) (return a b)"},
      {"L: for { break L; continue L }; goto L", "(label L (for _ _ _ (block (break L) (continue L)))) (goto L)"},
      {"switch { case a: fallthrough; default: }", "(switch _ _ (case (a) (fallthrough)) (default))"},
      {"if x := f(); x > 0 { } else if y { } else { }",
       "(if (:= (x) ((call f))) (> x 0) (block) (if _ y (block) (block)))"},
      {"for i := 0; i < n; i++ { }", "(for (:= (i) (0)) (< i n) (++ i) (block))"},
      {"for ;; { }", "(for _ _ _ (block))"},
      {"for x < 3 { }", "(for _ (< x 3) _ (block))"},
      {"for k, v := range m { }", "(range k v := m (block))"},
      {"for k = range m { }", "(range k _ = m (block))"},
      {"for range ch { }", "(range _ _ _ ch (block))"},
      {"switch x := y.(type) { case int, string: case nil: }",
       "(typeswitch _ (:= (x) ((assert y type))) (case (int string)) (case (nil)))"},
      {"switch a := 1; y.(type) { }", "(typeswitch (:= (a) (1)) (expr (assert y type)))"},
      {"switch x { case 1, 2: f() }", "(switch _ x (case (1 2) (expr (call f))))"},
      {"switch f(); { }", "(switch (expr (call f)) _)"},
      {"select { case v := <-c: case c <- 1: case <-c: default: }",
       "(select (comm (:= (v) ((<- c)))) (comm (send c 1)) (comm (expr (<- c))) (comm _))"},
      {"var x, y int = 1, 2", "(var (spec (x y) int (1 2)))"},
      {"const c = 1; type T struct{}", "(const (spec (c) _ (1))) (type (spec T (struct ())))"},
      {"{ }; ;", "(block) (empty)"},
      // { after a header opens the body, but composite literals may appear in parentheses
      {"if x == (T{}) { }", "(if _ (== x (paren (lit T))) (block))"},
      {"for _, x := range []int{1} { }", "(range _ x := (lit (slicetype int) 1) (block))"},
      {"if f(T{}) { }", "(if _ (call f (lit T)) (block))"},
      {"switch s := (T{}); s { }", "(switch (:= (s) ((paren (lit T)))) s)"},
      {"if v := m[k]; v { }", "(if (:= (v) ((index m k))) v (block))"},
      {"L:\n}\nfunc _() {", "(label L (empty))"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the source is printed to tell which
  // row failed.
  for (auto& c : cases) EXPECT_EQ(stmts(c.src), c.want) << c.src;
}

// In a const group, a spec without values dumps an empty value list, its own iota and the first
// name of the spec it repeats. With a = iota; b; c int = 5; d, the specs count from 0: b gets
// iota=1 from=a, and d gets iota=3 from=c, because c brought a value of its own.
TEST(Parser, Declarations) {
  struct Case {
    // The bracket after a type name can open an array length or type parameters. [P *C] reads as
    // the product P*C and thus as a length, while a trailing comma, as in [P *C,], or an operand
    // that must be a type, as in [P *[]C], makes it a parameter list. A lone [P] is a length.
    const char* src;
    // In a signature, names that share a type are joined by a comma, as in (a,b int). An
    // underscore in place of the results means there are none, and one in place of the body means
    // the function is declared without a body.
    const char* want;
  } cases[] = {
      {"import \"fmt\"\nimport (m \"math\"; . \"os\"; _ \"io\")",
       "(import (spec _ \"fmt\")) (import () (spec m \"math\") (spec . \"os\") (spec _ \"io\"))"},
      {"const (a = iota; b; c int = 5; d; e, f = 1, 2; g, h)",
       "(const () (spec (a) _ (iota)) (spec (b) _ () iota=1 from=a) (spec (c) int (5) iota=2) "
       "(spec (d) _ () iota=3 from=c) (spec (e f) _ (1 2) iota=4) (spec (g h) _ () iota=5 from=e))"},
      {"var (x int; y = 2)", "(var () (spec (x) int ()) (spec (y) _ (2)))"},
      {"type (A = B; P *int; F func(int) (string, error))",
       "(type () (spec A = B) (spec P (* int)) (spec F (func ((int)) ((string) (error)))))"},
      {"type S struct { a, b int `tag`; *E; pkg.F; G[int]; h []int; i [4]int }",
       "(type (spec S (struct ((a,b int `tag`) ((* E)) ((. pkg F)) ((index G int)) (h (slicetype int)) "
       "(i (array 4 int))))))"},
      {"type I interface { M(x int) bool; E; ~int | string; int }",
       "(type (spec I (interface ((M (func ((x int)) ((bool)))) (E) ((| (~ int) string)) (int)))))"},
      {"func f(a, b int, c ...string) (n int, err error) { }",
       "(funcdecl f (func ((a,b int) (c (... string))) ((n int) (err error))) (block))"},
      {"func f(int, string) {}", "(funcdecl f (func ((int) (string)) _) (block))"},
      {"func (r *T) M() {}", "(funcdecl ((r (* T))) M (func () _) (block))"},
      {"func (T) M()", "(funcdecl ((T)) M (func () _) _)"},
      // generics
      {"func F[T any, U comparable](x T) U { }",
       "(funcdecl F (func ((T any) (U comparable)) ((x T)) ((U))) (block))"},
      {"func F[S ~[]E, E constraints.Ordered]() {}",
       "(funcdecl F (func ((S (~ (slicetype E))) (E (. constraints Ordered))) () _) (block))"},
      {"type List[T any] struct { next *List[T] }",
       "(type (spec List ((T any)) (struct ((next (* (index List T)))))))"},
      {"type M[K comparable, V any] map[K]V", "(type (spec M ((K comparable) (V any)) (map K V)))"},
      {"type N interface { ~int | ~int8; String() string }",
       "(type (spec N (interface (((| (~ int) (~ int8))) (String (func () ((string))))))))"},
      {"type A [N]int", "(type (spec A (array N int)))"},
      {"type A [N * 2]int", "(type (spec A (array (* N 2) int)))"},
      {"type A[P *C] struct{}", "(type (spec A (array (* P C) (struct ()))))"},  // as Go reads it
      {"type A[P *C,] struct{}", "(type (spec A ((P (* C))) (struct ())))"},
      {"type A[P *[]C] struct{}", "(type (spec A ((P (* (slicetype C)))) (struct ())))"},
      {"type A[P interface{}] int", "(type (spec A ((P (interface ()))) int))"},
      {"type A[P ~int] int", "(type (spec A ((P (~ int))) int))"},
      {"type A[P, Q any] int", "(type (spec A ((P,Q any)) int))"},
      {"type A[P int | string] int", "(type (spec A ((P (| int string))) int))"},
      {"type A [P]T", "(type (spec A (array P T)))"},
      {"var _ = F[int]", "(var (spec (_) _ ((index F int))))"},
  };
  // A row with several declarations expects them in source order, joined as decls() joins them.
  for (auto& c : cases) EXPECT_EQ(decls(c.src), c.want) << c.src;
}

// Script mode accepts declarations and statements in any order, even an import after a function,
// and the tree keeps the source order. A package clause is optional: with one the dump starts with
// "(file main", without one the name is simply left out.
TEST(Parser, ScriptMode) {
  struct Case {
    // The func rows separate declarations from literals. A name after func, or a receiver followed
    // by a name, makes a declaration; "func (x int) { }(1)" has no name after its parentheses, so
    // it is a literal that is called at once.
    const char* src;
    const char* want;
    // Expected length of file->imports, which is kept in addition to the import nodes among the
    // declarations.
    size_t imports;
  } cases[] = {
      {"import(. \"builtin\")\npl(\"x\")", "(file (import () (spec . \"builtin\")) (expr (call pl \"x\")))", 1},
      {"1+2", "(file (expr (+ 1 2)))", 0},
      {"x := 1\nfunc f() int { return x }\nimport \"os\"\nf()",
       "(file (:= (x) (1)) (funcdecl f (func () ((int))) (block (return x))) (import (spec _ \"os\")) "
       "(expr (call f)))",
       1},
      {"var v = 1; const c = 2; type T int; v++",
       "(file (var (spec (v) _ (1))) (const (spec (c) _ (2))) (type (spec T int)) (++ v))", 0},
      {"func() { }()", "(file (expr (call (funclit (func () _) (block)))))", 0},
      {"func (x int) { }(1)", "(file (expr (call (funclit (func ((x int)) _) (block)) 1)))", 0},
      {"func (t T) M() { }", "(file (funcdecl ((t T)) M (func () _) (block)))", 0},
      {"for i := 0; i < 3; i++ {\n}\nif true { }", "(file (for (:= (i) (0)) (< i 3) (++ i) (block)) (if _ true (block)))", 0},
      {"package main\nfunc main() {}", "(file main (funcdecl main (func () _) (block)))", 0},
      {"// comment\npackage main", "(file main)", 0},
      {"", "(file)", 0},
  };
  for (auto& c : cases) {
    ParseResult r = parse("x.go", c.src, ParseMode::Script);
    EXPECT_TRUE(r.ok()) << c.src << "\n" << errors_of(r);
    EXPECT_EQ(dump(r.file), c.want) << c.src;
    EXPECT_EQ(r.file->imports.size(), c.imports) << c.src;
  }
  // Both sources are parsed in Script mode, so the package clause decides what is_script()
  // returns, not the mode asked for.
  EXPECT_TRUE(parse("x.go", "x := 1", ParseMode::Script).file->is_script());
  EXPECT_FALSE(parse("x.go", "package p", ParseMode::Script).file->is_script());
}

// Lines and columns count from 1, and a tab is one column. In "var x = T{a: 1" the digit is in
// column 14, so the newline that should have been a comma or brace is reported at 15. The whole
// error text is compared, which also shows that no follow-up errors appear.
TEST(Parser, Errors) {
  struct Case {
    ParseMode mode;
    const char* src;
    // Some messages carry "syntax error:" and others, such as those on receivers or slice indices,
    // do not; the rows fix this split. They also fix where the end of input is reported: at 1:8
    // for "x := (1", but at 2:1 for a call left open before a newline, since the newline after "("
    // is skipped.
    const char* want;
  } cases[] = {
      {ParseMode::File, "x := 1", "x.go:1:1: syntax error: package statement must be first\n"},
      {ParseMode::File, "package p\nx := 1\n",
       "x.go:2:1: syntax error: non-declaration statement outside function body\n"},
      {ParseMode::File, "package p\nvar x = T{a: 1\n}\n",
       "x.go:2:15: syntax error: unexpected newline in composite literal; possibly missing comma or }\n"},
      {ParseMode::File, "package p\nfunc f() {\n\tf(a\n}\n",
       "x.go:3:5: syntax error: unexpected newline in argument list; possibly missing comma or )\n"},
      {ParseMode::File, "package p\nfunc f()\n{\n}\n",
       "x.go:3:1: syntax error: unexpected semicolon or newline before {\n"},
      {ParseMode::File, "package p\nfunc f() {\n\tif x { }\n\telse { }\n}\n",
       "x.go:4:2: syntax error: unexpected else, expecting }\n"},
      {ParseMode::File, "package p\nfunc f() {\n\tfor i := 0; i < 3; i := 1 { }\n}\n",
       "x.go:3:23: syntax error: cannot declare in post statement of for loop\n"},
      {ParseMode::File, "package p\nfunc f() {\n\tif x = 1 { }\n}\n",
       "x.go:3:7: syntax error: cannot use assignment (x) = (1) as value\n"},
      {ParseMode::File, "package p\nfunc f() {\n\tfor a, b, c := range x { }\n}\n",
       "x.go:3:12: range clause permits at most two iteration variables\n"},
      {ParseMode::File, "package p\nfunc f() {\n\tdefer (f())\n\tgo f\n}\n",
       "x.go:3:8: expression in defer must not be parenthesized\n"
       "x.go:4:5: expression in go must be function call\n"},
      {ParseMode::File, "package p\nfunc (a, b T) f()\nfunc () g()\n",
       "x.go:2:15: method has multiple receivers\nx.go:3:9: method has no receiver\n"},
      {ParseMode::File, "package p\nfunc f(a int, string) {}\n",
       "x.go:2:15: syntax error: mixed named and unnamed parameters\n"},
      {ParseMode::File, "package p\nfunc f[T]() {}\n", "x.go:2:9: syntax error: missing type constraint\n"},
      {ParseMode::File, "package p\nfunc f[T any, int]() {}\n", "x.go:2:18: syntax error: missing type constraint\n"},
      {ParseMode::File, "package p\nfunc f[T any, []int]() {}\n",
       "x.go:2:15: syntax error: type parameters must be named\n"},
      {ParseMode::File, "package p\nvar _ = func[T any]() {}\n",
       "x.go:2:13: syntax error: function type must have no type parameters\n"},
      {ParseMode::File, "package p\nfunc (T) m[P any]() {}\n",
       "x.go:2:11: syntax error: method must have no type parameters\n"},
      {ParseMode::File, "package p\nvar _ = s[1:2:]\nvar _ = s[1::2]\n",
       "x.go:2:15: final index required in 3-index slice\nx.go:3:13: middle index required in 3-index slice\n"},
      {ParseMode::File, "package p\nimport fmt\n", "x.go:2:11: syntax error: missing import path\n"},
      {ParseMode::File, "package p\ntype T\n", "x.go:2:7: syntax error: unexpected newline in type declaration\n"},
      {ParseMode::File, "package p\nvar x int = 1, \n", "x.go:3:1: syntax error: unexpected EOF, expecting expression\n"},
      // one syntax error per line; lexical errors are reported besides
      {ParseMode::File, "package p\nvar x = ) )\nvar y = 08 @\n",
       "x.go:2:9: syntax error: unexpected ), expecting expression\n"
       "x.go:3:10: invalid digit '8' in octal literal\nx.go:3:12: invalid character U+0040 '@'\n"},
      {ParseMode::File, "package p\nfunc f() {\n\tswitch s := T{}; s {\n\t}\n}\n",
       "x.go:3:11: syntax error: cannot use s := T as value\n"},
      {ParseMode::Script, "x := (1", "x.go:1:8: syntax error: unexpected EOF, expecting )\n"},
      {ParseMode::Script, "a b", "x.go:1:3: syntax error: unexpected b at end of statement\n"},
      {ParseMode::Script, "}", "x.go:1:1: syntax error: unexpected }, expecting statement\n"},
      {ParseMode::Script, "f(\n", "x.go:2:1: syntax error: unexpected EOF, expecting )\n"},
  };
  for (auto& c : cases) EXPECT_EQ(errors_of(parse("x.go", c.src, c.mode)), c.want) << c.src;
}

// Each bad statement has a line of its own, so the limit of one syntax error per line does not
// hide any of them. Without the cap of ten, the 50 lines could yield far more.
TEST(Parser, StopsAfterTenErrors) {
  std::string src = "package p\nfunc f() {\n";
  for (int i = 0; i < 50; i++) src += "\tx := )\n";
  src += "}\n";
  EXPECT_EQ(parse("x.go", src).errors.size(), 10u);
}

// Repeats an opener 200000 times and never closes it. A recursive parser without a depth limit
// would run out of stack here, so the test asks for an ordinary error instead.
TEST(Parser, DeepNestingFailsCleanly) {
  // The blanks inside two openers matter: "- " without its blank would scan as decrement tokens,
  // and "struct{f " would run the field name into the next struct keyword.
  for (std::string open : {"(", "[]", "*", "- ", "{", "func() {", "if x {", "struct{f ", "a[", "T{"}) {
    std::string src;
    for (int i = 0; i < 200000; i++) src += open;
    ParseResult r = parse("x.go", src, ParseMode::Script);
    ASSERT_FALSE(r.ok()) << open;
    bool found = false;
    // Unclosed input may cause other errors too, so the message is searched for rather than
    // expected alone.
    for (auto& e : r.errors) found |= e.msg == "exceeded max nesting depth";
    EXPECT_TRUE(found) << open << ": " << errors_of(r);
  }
  // moderate nesting is fine
  std::string src = std::string(500, '(') + "1" + std::string(500, ')');
  // This sets a floor for the limit: lowering it until 500 parentheses no longer fit fails here.
  EXPECT_TRUE(parse("x.go", src, ParseMode::Script).ok());
}

TEST(Parser, Positions) {
  ParseResult r = parse("x.go", "package p\nfunc f() {\n\tx, y := a+b, T{k: 1}\n}\n");
  ASSERT_TRUE(r.ok());
  auto* fd = r.file->decls[0]->as<FuncDecl>();
  EXPECT_EQ(fd->pos, (Pos{2, 1}));
  auto* as = fd->body->list[0]->as<AssignStmt>();
  // as<>() gives null when the node is of another kind; stopping here keeps the lines below from
  // reading through it.
  ASSERT_NE(as, nullptr);
  EXPECT_EQ(as->pos, (Pos{3, 2}));
  EXPECT_EQ(as->tok_pos, (Pos{3, 7}));
  auto* bin = as->rhs[0]->as<BinaryExpr>();
  EXPECT_EQ(bin->pos, (Pos{3, 11}));  // the operator
  auto* lit = as->rhs[1]->as<CompositeLit>();
  // The literal itself starts at its type T; the braces are stored separately.
  EXPECT_EQ(lit->pos, (Pos{3, 15}));
  EXPECT_EQ(lit->lbrace, (Pos{3, 16}));
  EXPECT_EQ(lit->rbrace, (Pos{3, 21}));
  EXPECT_EQ(lit->elts[0]->pos, (Pos{3, 18}));  // the colon
  EXPECT_EQ(fd->body->rbrace, (Pos{4, 1}));
  EXPECT_EQ(r.file->package_name->name, "p");
}

// Parses an expression and prints it again. Spacing is made uniform, so a + b*c comes back as a +
// b * c, while parentheses, tags and slice bounds must survive. The channel row checks that the
// parentheses around <-chan int appear exactly once.
TEST(Printer, ShortForms) {
  struct Case {
    const char* src;
    const char* want;
  } cases[] = {
      {"a + b*c", "a + b * c"},
      {"f(x, y...)", "f(x, y...)"},
      {"func(a, b int) (int, error) { return }", "func(a, b int) (int, error) {…}"},
      {"[]map[string]*T{}", "[]map[string]*T{}"},
      {"T{1}", "T{…}"},
      {"x.(type)", "x.(type)"},
      {"chan (<-chan int)(nil)", "chan (<-chan int)(nil)"},
      {"s[1:2:3]", "s[1:2:3]"},
      {"struct{a int `t`}{}", "struct{a int `t`}{}"},
      {"interface{M(); ~int}(nil)", "interface{M(); ~int}(nil)"},
  };
  for (auto& c : cases) {
    ParseResult r = parse("x.go", c.src, ParseMode::Script);
    ASSERT_TRUE(r.ok()) << c.src << errors_of(r);
    // Each source is a bare expression, so in Script mode the first declaration is an expression
    // statement, and its x is what gets printed.
    EXPECT_EQ(expr_string(r.file->decls[0]->as<ExprStmt>()->x), c.want);
  }
}

}  // namespace
