// A small sample table exercising every kind of host symbol from scripts.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "interp/host/table.h"

namespace zerl {
namespace {

namespace sample {

go::Int Inc(go::Int x) { return x + 1; }

// The separator goes in front of every part but the first, and no parts give an empty string, so
// the script's extra Join("-") adds nothing to a-b-c.
std::string Join(std::string sep, go::Variadic<std::string> parts) {
  std::string out;
  for (int64_t i = 0; i < parts.size(); i++) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::tuple<go::Int, go::Error> Div(go::Int a, go::Int b) {
  // The test for zero has to come before the division, since integer division by zero is undefined
  // in C++. The empty braces in the other return are the nil error: 7 by 2 shows as "3 <nil>".
  if (b == 0) return {0, go::Error::make("division by zero")};
  return {a / b, {}};
}

std::map<std::string, go::Int> Count(const std::vector<std::string>& words) {
  std::map<std::string, go::Int> m;
  // operator[] creates a missing count as 0 before the increment, so a, b, a ends as a:2 b:1.
  for (auto& w : words) m[w]++;
  return m;
}

// Doubles every element of the script's slice in place.
void Double(go::Slice<long> xs) {
  // The loop variable must be a reference: the writes then land in the script's own elements, and
  // {1, 2, 3} reads back as [2 4 6] although nothing is returned.
  for (long& x : xs) x *= 2;
}

// table() registers these three by address, so scripts read and write them directly. They are
// shared by the whole test program and keep their values from one test to the next.
bool DebugMode = false;
long Counter = 0;
go::String Layout = "2006-01-02";

struct Result {
  go::String Status;
  go::String Value;
  bool Ok() const { return Status.view() == "success"; }
  std::string String() const { return Status.str() + ":" + Value.str(); }
  void SetValue(std::string v) { Value = go::String::make(v); }
};
// Two equal string fields of 16 bytes fill the record without padding. Table::bind compares this
// size, the alignment and the field offsets with those of the Go struct.
static_assert(sizeof(Result) == 32);

Result MakeResult(std::string status, std::string value) {
  return Result{go::String::make(status), go::String::make(value)};
}
std::string Describe(const Result& r) { return "[" + r.String() + "]"; }
// table() registers this function twice: as ValueLen, and as the method Len of Result, where the
// pointer parameter becomes the receiver.
go::Int ValueLen(const Result* r) { return r->Value.size(); }

enum class Level : uint8_t { Low = 1, High = 2 };
std::string LevelName(Level l) { return l == Level::High ? "high" : "low"; }

// The struct adds no data of its own. Write passes the call on by method name to whatever value
// the script supplied.
struct Writer : go::Iface {
  std::tuple<go::Int, go::Error> Write(go::Slice<uint8_t> p) const { return call<std::tuple<go::Int, go::Error>>("Write", p); }
};

// Writes "<text>" in two calls; the total count, or -1 on an error.
go::Int Emit(Writer w, std::string text) {
  // The total sums what the writer reports, not the text's length. For "hi" the parts "<hi" and
  // ">" give 3 + 1 = 4; with a writer that returns 10 * len(p), "ab" gives 30 + 10 = 40.
  go::Int total = 0;
  for (std::string part : {"<" + text, std::string(">")}) {
    // The slice is made at the part's exact size, so the copy below fills it without overrunning.
    auto b = go::Slice<uint8_t>::make(int64_t(part.size()));
    std::copy(part.begin(), part.end(), b.data());
    auto [n, err] = w.Write(b);
    // An error ends the loop at once and drops the count gathered so far.
    if (err) return -1;
    total += n;
  }
  return total;
}

// The callback runs on its own result: with x * 3 and 2, the inner call gives 6 and the outer one
// 18.
go::Int Apply(go::Func<go::Int(go::Int)> f, go::Int x) { return f(f(x)); }

void Fail(std::string msg) { throw std::runtime_error(msg); }

// io.Writer of the standard library, seen from C++.
struct IoWriter : go::Iface {
  std::tuple<go::Int, go::Error> Write(go::Slice<uint8_t> p) const { return call<std::tuple<go::Int, go::Error>>("Write", p); }
};
// The text is copied into a runtime string and then into bytes for the call. Just the count is
// returned; the error half of the tuple is dropped.
go::Int EmitTo(IoWriter w, std::string text) { return std::get<0>(w.Write(go::Slice<uint8_t>(rt::string_to_bytes(rt::make_string(text))))); }

// Deriving gives this func type a C++ identity of its own, which lets table() register it under
// the name Callback.
struct Callback : go::Func<void()> {};
void Twice(Callback cb) {
  cb();
  cb();
}

std::string Show(go::Any v) {
  // An int or a string is shown with its value, and anything else by its type name: 2.5 gives
  // "float64" and nil gives "<nil>".
  if (auto i = v.get<go::Int>()) return "int " + std::to_string(*i);
  if (auto s = v.get<std::string>()) return "string " + *s;
  return v.type_name();
}
go::Any Wrap(std::vector<std::string> v) { return go::Any::of(v); }
void Put(go::Map<std::string, go::Int> m, std::string k) {
  // A missing key counts as 0, so k goes from 1 to 8 and new starts at 7. The map is a view, so
  // the script sees both changes.
  m.set(k, m.get(k).value_or(0) + 7);
  m.erase("gone");
}
std::string ErrText(go::Error e) { return e ? "error " + e.text() : "nil"; }

// The Record function keeps the log pointer, so the vector must outlive calls to it. A null log
// will do as long as Record is never called.
std::shared_ptr<host::Table> table(std::vector<std::string>* log) {
  auto t = std::make_shared<host::Table>("sample");
  // Some of these functions use Result, Level and Writer, which are registered further down. That
  // order works because go_source() looks up the type names when it writes the declarations.
  t->func<&Inc>("Inc")
      .func<&Join>("Join")
      .func<&Div>("Div")
      .func<&Count>("Count")
      .func<&Double>("Double")
      .func<&MakeResult>("MakeResult")
      .func<&Describe>("Describe")
      .func<&ValueLen>("ValueLen")
      .func<&LevelName>("LevelName")
      .func<&Emit>("Emit")
      .func<&Apply>("Apply")
      .func<&Fail>("Fail")
      .func<&EmitTo>("EmitTo")
      .func<&Twice>("Twice")
      .func<&Show>("Show")
      .func<&Wrap>("Wrap")
      .func<&Put>("Put")
      .func<&ErrText>("ErrText")
      .func("Record", [log](std::string s) { log->push_back(std::move(s)); })
      .func("lower", [] { return std::string("reachable"); })
      .func("IncByPointer", &Inc)
      .var("DebugMode", &DebugMode)
      .var("Counter", &Counter)
      .var("Layout", &Layout)
      .untyped("BufferLen", "1000", host::Literal::Int)
      .constant("TableSize", long(1000))
      .constant("MaxExp", 6.0)
      .constant("Greeting", std::string("hi \"you\"\n"))
      .constant("High", Level::High);
  // Both fields must be listed: bind() compares their number and offsets with the Go struct and
  // refuses the import if one is left out.
  t->type<Result>("Result")
      .field("Status", &Result::Status)
      .field("Value", &Result::Value)
      .method<&Result::Ok>("Ok")
      .method<&Result::String>("String")
      .method<&Result::SetValue>("SetValue")
      .method<&ValueLen>("Len");
  t->type<Level>("Level");
  t->interface<Writer>("Writer").method<&Writer::Write>("Write");
  t->type<Callback>("Callback");
  // This maps IoWriter to a type of the package io instead of declaring a new one, so it adds no
  // name to the table.
  t->extern_type<IoWriter>("io.Writer", "io");
  return t;
}

}  // namespace sample

// Members are destroyed in reverse order, so the interpreter and the registry go before the log
// that the table's Record function points to.
struct HostTest : ::testing::Test {
  std::vector<std::string> log;
  host::Registry registry{{"sample", sample::table(&log)}};
  Interpreter in;
  HostTest() { in.use(host::provider(registry)); }

  // The %v text of the script's last expression, or the error.
  std::string eval(const std::string& body) {
    // The same interpreter serves all calls within a test, so state carries over from one to the
    // next. The helper show uses Sprintln, which puts a space between all operands, and cuts off
    // the newline it adds.
    auto r = in.eval(
        "import \"fmt\"\nimport \"sample\"\n"
        "func show(xs ...interface{}) string {\n\ts := fmt.Sprintln(xs...)\n\treturn s[:len(s)-1]\n}\n" +
        body);
    return r.ok ? r.value_text : "error: " + r.error;
  }
};

// The cases run in order in one interpreter, and later scripts declare names such as xs and r
// again, at times with other types.
TEST_F(HostTest, ScriptsUseEveryKind) {
  struct Case {
    const char* what;
    const char* script;
    const char* want;
  } cases[] = {
      {"call", "sample.Inc(41)", "42"},
      {"call through a run-time function pointer", "sample.IncByPointer(1)", "2"},
      {"variadic", "sample.Join(\"-\", \"a\", \"b\", \"c\") + sample.Join(\"-\")", "a-b-c"},
      {"variadic spread", "xs := []string{\"x\", \"y\"}\nsample.Join(\"+\", xs...)", "x+y"},
      {"results", "q, err := sample.Div(7, 2)\nshow(q, err)", "3 <nil>"},
      {"error result", "_, err := sample.Div(1, 0)\nerr.Error()", "division by zero"},
      {"map and slice conversion", "m := sample.Count([]string{\"a\", \"b\", \"a\"})\nshow(m, len(m))", "map[a:2 b:1] 2"},
      {"slice view in place", "xs := []int64{1, 2, 3}\nsample.Double(xs)\nshow(xs)", "[2 4 6]"},
      {"untyped constant", "var a int = sample.BufferLen\nvar b int64 = sample.BufferLen\nvar c float64 = sample.BufferLen\n"
       "fmt.Sprintf(\"%T %T %T %v\", a, b, c, c/3)", "int int64 float64 333.3333333333333"},
      {"typed constants", "fmt.Sprintf(\"%T %v %T %v %q %v\", sample.TableSize, sample.TableSize, sample.MaxExp, sample.MaxExp, "
       "sample.Greeting, sample.LevelName(sample.High))", "int64 1000 float64 6 \"hi \\\"you\\\"\\n\" high"},
      {"composite literal", "r := sample.Result{Status: \"success\", Value: \"v\"}\nshow(r.Ok(), sample.Describe(r))",
       "true [success:v]"},
      {"methods on returned values", "r := sample.MakeResult(\"fail\", \"x\")\nr.SetValue(\"yz\")\nshow(r.Ok(), r.Value, r.Len(), r)",
       "false yz 2 fail:yz"},
      {"pointer to a host record", "r := &sample.Result{Value: \"abc\"}\nshow(sample.ValueLen(r), r.Len())", "3 3"},
      {"embedding", "type My struct {\n\tsample.Result\n\tN int\n}\nm := My{sample.MakeResult(\"success\", \"z\"), 1}\n"
       "m.SetValue(\"w\")\nshow(m.Ok(), m.Value, m.String())", "true w success:w"},
      {"assertion and conversion", "type Mine struct{ Status, Value string }\nvar x interface{} = sample.Result(Mine{\"a\", \"b\"})\n"
       "r, ok := x.(sample.Result)\n_, isS := x.(fmt.Stringer)\nshow(ok, r.Value, isS)", "true b true"},
      {"script type as host interface",
       "type Buf struct{ data []byte }\nfunc (b *Buf) Write(p []byte) (int, error) {\n\tb.data = append(b.data, p...)\n\treturn len(p), nil\n}\n"
       "b := &Buf{}\nn := sample.Emit(b, \"hi\")\nshow(n, string(b.data))", "4 <hi>"},
      {"adapter record", "w := sample._Writer{WWrite: func(p []byte) (int, error) { return 10 * len(p), nil }}\nsample.Emit(w, \"ab\")",
       "40"},
      {"callback", "sample.Apply(func(x int) int { return x * 3 }, 2)", "18"},
      {"named func type", "n := 0\nsample.Twice(func() { n++ })\nvar cb sample.Callback = func() { n += 10 }\nsample.Twice(cb)\nn", "22"},
      {"another package's interface",
       "type Up struct{ s string }\nfunc (u *Up) Write(p []byte) (int, error) {\n\tu.s += string(p) + \"!\"\n\treturn len(p), nil\n}\n"
       "u := &Up{}\nn := sample.EmitTo(u, \"go\")\nshow(n, u.s)", "2 go!"},
      {"any values", "show(sample.Show(42), sample.Show(\"s\"), sample.Show(2.5), sample.Show(nil))", "int 42 string s float64 <nil>"},
      {"any from C++", "v := sample.Wrap([]string{\"a\", \"b\"})\nfmt.Sprintf(\"%T %v\", v, v)", "[]string [a b]"},
      {"map view in place", "m := map[string]int{\"k\": 1, \"gone\": 0}\nsample.Put(m, \"k\")\nsample.Put(m, \"new\")\nfmt.Sprint(m)",
       "map[k:8 new:7]"},
      {"script error to C++", "type E struct{}\nfunc (E) Error() string { return \"mine\" }\nshow(sample.ErrText(E{}), sample.ErrText(nil))",
       "error mine nil"},
      {"lower-case name", "sample.lower()", "reachable"},
      {"dot import", "import . \"sample\"\nlower() + Join(\",\", \"a\", \"b\")", "reachablea,b"},
  };
  for (auto& c : cases) EXPECT_EQ(eval(c.script), c.want) << c.what;
}

TEST_F(HostTest, PanicsCrossTheHostBoundary) {
  struct Case {
    const char* what;
    const char* call;
    const char* want;
  } cases[] = {
      {"C++ exception", "sample.Fail(\"bad thing\")", "bad thing"},
      {"callback panic", "sample.Apply(func(x int) int { panic(\"boom\") }, 1)", "boom"},
      {"empty adapter field", "sample.Emit(sample._Writer{}, \"x\")",
       "runtime error: invalid memory address or nil pointer dereference"},
      {"nil host interface", "sample.Emit(nil, \"x\")", "runtime error: invalid memory address or nil pointer dereference"},
      {"nil record pointer", "var r *sample.Result\nr.SetValue(\"x\")", "runtime error: invalid memory address or nil pointer dereference"},
  };
  for (auto& c : cases) {
    // The deferred function assigns to the named result s while the panic unwinds, which is how
    // the recovered text becomes the value of the whole expression.
    std::string s = std::string("func() (s string) {\n\tdefer func() { s = fmt.Sprint(recover()) }()\n") + c.call +
                    "\n\treturn \"no panic\"\n}()";
    EXPECT_EQ(eval(s), c.want) << c.what;
  }
  // Unrecovered, the exception's text is the panic's.
  auto r = in.eval("import \"sample\"\nsample.Fail(\"gone\")");
  EXPECT_TRUE(r.panicked);
  // The first 12 characters are exactly "panic: gone" and its newline; whatever text follows is
  // left unchecked.
  EXPECT_EQ(r.panic_text.substr(0, 12), "panic: gone\n") << r.panic_text;
  // The interpreter goes on after it.
  EXPECT_EQ(eval("sample.Inc(1)"), "2");
}

TEST_F(HostTest, VariablesAreTheHostsStorage) {
  // The globals are set first because other code in this program may have left different values in
  // them.
  sample::DebugMode = false;
  sample::Counter = 5;
  sample::Layout = "2006-01-02";
  EXPECT_EQ(eval("sample.Counter"), "5");
  // The script raises Counter from 5 to 6, and the checks below read the C++ variables directly to
  // show that no copy was changed instead.
  EXPECT_EQ(eval("sample.DebugMode = true\nsample.Counter++\nsample.Layout = sample.Layout + \" 15:04\"\nsample.Counter"), "6");
  EXPECT_TRUE(sample::DebugMode);
  EXPECT_EQ(sample::Counter, 6);
  EXPECT_EQ(sample::Layout.view(), "2006-01-02 15:04");
  // The other direction: C++ writes 40, the script adds 2 through a pointer to the same storage,
  // and reads 42.
  sample::Counter = 40;
  EXPECT_EQ(eval("p := &sample.Counter\n*p += 2\nsample.Counter"), "42");
  // The date's 10 characters and the appended " 15:04" make 16.
  EXPECT_EQ(eval("sample.Record(\"one\")\nsample.Record(sample.Layout)\nlen(sample.Layout)"), "16");
  EXPECT_EQ(log, (std::vector<std::string>{"one", "2006-01-02 15:04"}));
  // The script's string lives on in the host's variable through collections.
  EXPECT_EQ(eval("sample.Layout = fmt.Sprint(12345, \"abc\")\n0"), "0");
  // Thousands of new 64-byte strings before each collection make it likely that the text's memory
  // would be reused if the collector did not see the host variable as a reference to it.
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 10000; j++) (void)rt::make_string(std::string(64, 'z'));
    rt::gc_collect();
  }
  EXPECT_EQ(sample::Layout.view(), "12345abc");
}

TEST(HostTable, KeysAndDeclarations) {
  auto t = sample::table(nullptr);
  EXPECT_TRUE(t->errors().empty());
  auto names = t->names();
  // The count is 21 functions, 3 variables, 5 constants, 4 types and the adapter _Writer. The
  // external io.Writer declares nothing and is not counted, so a new entry in table() changes this
  // number.
  EXPECT_EQ(names.size(), 34u);
  EXPECT_TRUE(t->has("_Writer") && t->has("Writer") && t->has("BufferLen") && !t->has("Ok"));
  // The hidden functions behind the methods must not show up among the names.
  for (auto& n : names) EXPECT_EQ(n.find("zerlhost"), std::string::npos) << n;
  std::string src = t->go_source();
  // These are spellings go_source() has to keep: a byte slice is written []uint8, and the newline
  // in Greeting comes out as \x0a.
  for (const char* want : {"func Inc(int) int\n", "func Join(string, ...string) string\n", "func Div(int, int) (int, error)\n",
                           "const BufferLen = 1000\n", "const TableSize int64 = 1000\n", "const Greeting string = \"hi \\\"you\\\"\\x0a\"\n",
                           "var Layout string\n", "type Level uint8\n", "type _Writer struct {\n\tWWrite func([]uint8) (int, error)\n}\n"})
    EXPECT_NE(src.find(want), std::string::npos) << want << "\n" << src;
}

// An interface with an unexported method: its record has fields for the exported ones only and
// does not implement it.
struct Sealed : go::Iface {
  go::Int Get() const { return call<go::Int>("Get"); }
  void seal() const { call<void>("seal"); }
};

TEST(HostTable, AdapterRecordsOfSealedInterfaces) {
  auto t = std::make_shared<host::Table>("sealed");
  t->interface<Sealed>("Sealed").method<&Sealed::Get>("Get").method<&Sealed::seal>("seal");
  // seal starts with a lower-case letter, so it gets no field; Get becomes WGet.
  EXPECT_NE(t->go_source().find("type _Sealed struct {\n\tWGet func() int\n}\n"), std::string::npos) << t->go_source();
  Interpreter in;
  in.use(host::provider({{"sealed", t}}));
  // The result is true if two things hold: the record fails the assertion to Sealed, yet still
  // satisfies the script's own interface with Get alone and returns 7.
  auto r = in.eval("import \"sealed\"\nvar x interface{} = sealed._Sealed{WGet: func() int { return 7 }}\n"
                   "_, ok := x.(sealed.Sealed)\n!ok && x.(interface{ Get() int }).Get() == 7");
  EXPECT_EQ(r.ok ? r.value_text : r.error, "true");
}

// A table replaced in the registry reaches only interpreters registered afterwards.
TEST(HostTable, InterpretersKeepTheTablesTheyReceived) {
  auto make = [](go::Int v) {
    auto t = std::make_shared<host::Table>("which");
    t->func("Which", [v] { return v; });
    return t;
  };
  host::Registry reg{{"which", make(1)}};
  Interpreter a;
  a.use(host::provider(reg));
  // This changes the entry in reg alone. The provider given to a holds its own copy of the map,
  // and the shared pointer in it keeps the first table alive.
  reg["which"] = make(2);
  Interpreter b;
  b.use(host::provider(reg));
  const char* s = "import \"which\"\nwhich.Which()";
  EXPECT_EQ(b.eval(s).value_text, "2");
  EXPECT_EQ(a.eval(s).value_text, "1");
}

struct Unregistered {
  go::Int x;
};
// The case below registers field A but not B, so the Go struct is smaller than the 24 bytes of the
// C++ one.
struct Padded {
  go::String A;
  go::Int B;
};
go::Int take(Unregistered u) { return u.x; }

TEST(HostTable, MistakesFailTheImportWithAMessage) {
  struct Case {
    const char* what;
    std::function<void(host::Table&)> fill;
    const char* want;
  } cases[] = {
      {"unregistered type", [](host::Table& t) { t.func<&take>("Take"); }, "is not registered with the table"},
      {"missing field", [](host::Table& t) { t.type<Padded>("Padded").field("A", &Padded::A); }, "layout differs"},
      {"duplicate", [](host::Table& t) { t.func<&sample::Inc>("F").func<&sample::Inc>("F"); }, "registered twice"},
      {"bad literal", [](host::Table& t) { t.untyped("X", "1; func f()", host::Literal::Int); }, "not a literal"},
  };
  for (auto& c : cases) {
    auto t = std::make_shared<host::Table>("bad");
    // Filling a table with a mistake does not fail by itself: the error is kept in the table and
    // reported when the import binds it.
    c.fill(*t);
    (void)t->go_source();
    Interpreter in;
    in.use(host::provider({{"bad", t}}));
    // None of these tables declares X, so a failed script alone would prove little; the check of
    // the message ties the failure to the intended mistake.
    auto r = in.eval("import \"bad\"\nvar _ = bad.X");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find(c.want), std::string::npos) << c.what << ": " << r.error;
  }
}


go::Int twice(go::Int v) { return 2 * v; }
std::string shout(std::string s) {
  s.push_back('!');
  return s;
}

// A Go package as one file: its bodiless functions are the table's natives, its unexported names
// stay unexported, and every mistake fails the import with the function's name.
TEST(HostTable, GoFilePackagesBindTheirNatives) {
  // twice, Shout and raw have no bodies and need natives. Twice has one and calls two of them.
  const char* text =
      "package gofile\n\nfunc twice(int) int\nfunc Shout(string) string\nfunc raw() int\n"
      "func Twice(v int) int { return twice(v) + raw() }\n";
  auto good = [&] {
    auto t = std::make_shared<host::Table>("gofile");
    t->file(text).native<&twice>("twice").native<&shout>("Shout");
    // This native works on raw memory: it ignores the arguments and writes its result as the
    // 64-bit integer that the script's int is.
    t->native("raw", [](const void*, void* r) { *static_cast<int64_t*>(r) = 1; });
    return t;
  };
  {
    Interpreter in;
    in.use(host::provider({{"gofile", good()}}));
    auto r = in.eval("import \"fmt\"\nimport \"gofile\"\nfmt.Sprint(gofile.Twice(20), gofile.Shout(\"hi\"))");
    ASSERT_TRUE(r.ok) << r.error;
    // 2 * 20 from twice plus 1 from raw gives 41, and Sprint adds no space next to a string.
    EXPECT_EQ(r.value_text, "41hi!");
    // A lower-case name is out of reach here, unlike sample.lower(), because bind() returns for a
    // Go file before it marks the package as a host package.
    r = in.eval("gofile.twice(1)");
    EXPECT_NE(r.error.find("not exported"), std::string::npos) << r.error;
  }
  struct Case {
    const char* what;
    std::function<void(host::Table&)> fill;
    const char* want;
  } cases[] = {
      {"wrong signature", [](host::Table& t) { t.native<&shout>("twice"); }, "gofile.twice: the C++ signature's layout"},
      {"has a body", [](host::Table& t) { t.native<&twice>("Twice"); }, "gofile.Twice: a native for a function that has a body"},
      {"not declared", [](host::Table& t) { t.native<&twice>("thrice"); }, "gofile.thrice: host function missing"},
      {"no native", [](host::Table& t) { t.native<&twice>("twice").native<&shout>("Shout"); },
       "gofile.raw: function has no body and no native binding"},
      {"declarations too", [](host::Table& t) { t.func<&twice>("More"); }, "holds natives only"},
  };
  // Most of these tables also leave other functions without a native. The wanted message still
  // comes first, because bind() checks the natives it was given before a bodiless function without
  // one is reported.
  for (auto& c : cases) {
    auto t = std::make_shared<host::Table>("gofile");
    t->file(text);
    c.fill(*t);
    Interpreter in;
    in.use(host::provider({{"gofile", t}}));
    auto r = in.eval("import \"gofile\"\nvar _ = gofile.Twice(1)");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find(c.want), std::string::npos) << c.what << ": " << r.error;
  }
}

}  // namespace
}  // namespace zerl
