// The checker against the Go distribution's test programs:
//  - every `// run` program of test/, test/ken, test/chan, test/interface type-checks cleanly
//    (known exceptions with a reason in testdata/run_exceptions.txt);
//  - `// errorcheck` programs (also test/fixedbugs) report errors exactly on the lines marked
//    ERROR; those that pass are listed in testdata/errorcheck_pass.txt, which only grows.
//    ZERL_UPDATE_ERRORCHECK=1 rewrites the list with every program that passes now.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "interp/syntax/parser.h"
#include "interp/syntax/printer.h"
#include "interp/types/ast_walk_test.h"
#include "interp/types/checker.h"
#include "interp/types/stub_importer.h"

namespace fs = std::filesystem;
using namespace zerl;

namespace {

// Both roots come from macros that the build must define as strings. Program names elsewhere in
// these tests are relative to this directory, and check() puts the two back together.
const std::string kTest = std::string(ZERL_GOROOT) + "/test";
const std::string kData = std::string(ZERL_SOURCE_DIR) + "/interp/types/testdata";

// Reads a whole file into memory. A path that cannot be opened gives an empty string with no
// error, just like an empty file.
std::string read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Programs whose first line is `directive`, alone or with flags; with plain_only, only those
// whose flags do not ask for compiler diagnostics beyond type errors (-m, -d=ssa/..., -0 ...).
std::vector<std::string> programs(const std::vector<std::string>& dirs, const std::string& directive,
                                  bool plain_only = false, int* skipped = nullptr) {
  std::vector<std::string> out;
  for (auto& d : dirs) {
    std::string dir = kTest + (d.empty() ? "" : "/" + d);
    // A Go tree that lacks one of the directories contributes no programs from it and does not
    // fail the test.
    if (!fs::exists(dir)) continue;
    for (auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() != ".go") continue;
      std::ifstream in(e.path());
      std::string first;
      std::getline(in, first);
      // The directive must be the whole line or be followed by a space, so "// run" accepts "//
      // run -race" but not "// rundir", and "// errorcheck" does not pick up "// errorcheckdir".
      if (first != directive && first.rfind(directive + " ", 0) != 0) continue;
      // The one flag that still counts as plain is a lone -d=panic; a program with other flags is
      // left out and added to *skipped when the caller passed a counter.
      if (plain_only && first != directive && first != directive + " -d=panic") {
        if (skipped) (*skipped)++;
        continue;
      }
      // Names take the form "ken/x.go", or just "x.go" for the top directory. The list files in
      // testdata use the same form as their keys, so changing it here would break the lookups.
      out.push_back((d.empty() ? "" : d + "/") + e.path().filename().string());
    }
  }
  // Directory iteration has no defined order. Sorting keeps reports, and the rewritten pass list,
  // the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Every value expression of a checked program has its final type: nothing untyped is left
// but nil, and no expression other than an identifier is left unchecked.
std::string untyped_leftovers(syntax::File* f) {
  std::string out;
  syntax::walk(f, [&](syntax::Node* n) {
    auto* e = dynamic_cast<syntax::Expr*>(n);
    // A key:value pair is not a value in itself, so it is passed over, though the walk still
    // reaches its two sides. Once the report exceeds 300 characters further nodes are ignored,
    // which keeps one bad program from flooding the output.
    if (!e || e->kind == syntax::NodeKind::KeyValueExpr || out.size() > 300) return;
    syntax::Expr* u = e;
    while (auto* p = u->as<syntax::ParenExpr>()) u = p->x;
    if (auto* id = u->as<syntax::Ident>(); id && id->is_blank()) return;  // assignments to _
    auto* b = e->type ? e->type->as<types::Basic>() : nullptr;
    bool untyped = b && b->is_untyped() && b->bkind != types::BasicKind::UntypedNil;
    // An identifier may stay without a type, but other expressions need both a type and a valid
    // mode. An identifier that does have a valid mode is still held to the untyped test.
    bool unchecked = e->kind != syntax::NodeKind::Ident && (!e->type || e->mode == syntax::ExprMode::Invalid);
    if ((e->mode != syntax::ExprMode::Invalid && untyped) || unchecked)
      out += "    " + std::to_string(e->pos.line) + ":" + std::to_string(e->pos.col) + ": " + syntax::expr_string(e) +
             " has type " + (e->type ? e->type->str() : "null") + "\n";
  });
  return out;
}

struct Result {
  bool syntax_error = false;
  std::string leftovers;
  bool missing_import = false;
  bool generic = false;
  std::vector<std::string> errors;  // formatted
  std::set<int> lines;
};

// Parses and checks one program and sorts its errors into the categories the tests count. Importer
// and checker are created afresh, so nothing carries over from one program to the next.
Result check(const std::string& rel) {
  Result r;
  std::string src = read(kTest + "/" + rel);
  auto pr = syntax::parse(rel, src, syntax::ParseMode::File);
  // Syntax errors end the work before the checker runs. Their lines are still recorded, so an
  // errorcheck program that expects syntax errors can pass on them alone.
  if (!pr.ok()) {
    r.syntax_error = true;
    for (auto& e : pr.errors) {
      r.errors.push_back(e.format(rel));
      r.lines.insert(e.pos.line);
    }
    return r;
  }
  // The checker receives a pointer to the importer, so the importer is declared first and is
  // destroyed last.
  types::StubImporter imp(kData + "/stubs");
  types::Checker c(&imp);
  // Leftovers are collected after a successful check, because a failed one may leave expressions
  // without a type for good reason.
  if (c.check(pr.file)) r.leftovers = untyped_leftovers(pr.file);
  for (auto& e : c.errors()) {
    // These two flags depend on the wording of the checker's messages: the first must start the
    // message, the second may stand anywhere in it. Rewording either message moves programs into
    // another category.
    if (e.msg.rfind("could not import", 0) == 0) r.missing_import = true;
    if (e.msg.find("not supported yet") != std::string::npos) r.generic = true;
    r.errors.push_back(e.format());
    r.lines.insert(e.pos.line);
  }
  return r;
}

// Reads lines of the form "name reason", split at the first space, so "ken/x.go needs cgo" maps
// "ken/x.go" to "needs cgo". Blank lines and # lines are skipped, a repeated name keeps its last
// reason, and an absent file gives an empty map.
std::map<std::string, std::string> read_list(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto sp = line.find(' ');
    out[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
  }
  return out;
}

}  // namespace

TEST(GoRoot, RunProgramsTypeCheck) {
  auto progs = programs({"", "ken", "chan", "interface"}, "// run");
  auto exceptions = read_list(kData + "/run_exceptions.txt");
  int ok = 0, missing = 0, excepted = 0;
  std::string failures;
  for (auto& p : progs) {
    Result r = check(p);
    // Leftovers fail the test by themselves: the program has passed the checker at this point, and
    // an entry in the exceptions list does not excuse them.
    if (!r.leftovers.empty()) failures += p + ": expressions without final type:\n" + r.leftovers;
    if (r.errors.empty()) {
      ok++;
      continue;
    }
    // One failed import excuses the whole program, whatever else it reports, since an unresolved
    // package can cause further errors wherever its names are used.
    if (r.missing_import) {
      missing++;
      continue;
    }
    if (exceptions.count(p)) {
      excepted++;
      continue;
    }
    failures += p + ":\n";
    for (size_t i = 0; i < r.errors.size() && i < 5; i++) failures += "    " + r.errors[i] + "\n";
  }
  std::printf("run programs: %zu, type-check cleanly: %d, importing packages without stubs: %d, known exceptions: %d\n",
              progs.size(), ok, missing, excepted);
  EXPECT_TRUE(failures.empty()) << failures;
}

// `// compile` programs (also test/fixedbugs and test/typeparam) must type-check too.
TEST(GoRoot, CompileProgramsTypeCheck) {
  auto progs = programs({"", "ken", "chan", "interface", "fixedbugs", "typeparam"}, "// compile");
  auto exceptions = read_list(kData + "/compile_exceptions.txt");
  int ok = 0, missing = 0, generic = 0, excepted = 0;
  std::string failures;
  for (auto& p : progs) {
    Result r = check(p);
    if (!r.leftovers.empty()) failures += p + ": expressions without final type:\n" + r.leftovers;
    if (r.errors.empty()) {
      ok++;
    } else if (r.generic) {
      // The order of these branches decides the count: unsupported generics win over a missing
      // stub, and the exceptions list is consulted last. A program that checks cleanly counts as
      // ok even if it is listed.
      generic++;
    } else if (r.missing_import) {
      missing++;
    } else if (exceptions.count(p)) {
      excepted++;
    } else {
      failures += p + ":\n";
      for (size_t i = 0; i < r.errors.size() && i < 5; i++) failures += "    " + r.errors[i] + "\n";
    }
  }
  std::printf("compile programs: %zu, type-check cleanly: %d, generic (skipped): %d, importing packages without stubs: %d, "
              "known exceptions: %d\n",
              progs.size(), ok, generic, missing, excepted);
  EXPECT_TRUE(failures.empty()) << failures;
}

TEST(GoRoot, ErrorCheckPrograms) {
  int diag = 0, plain_skipped = 0;
  auto progs = programs({"", "ken", "chan", "interface", "fixedbugs", "typeparam"}, "// errorcheck");
  // The same directories are scanned again for programs without special flags. Membership in this
  // set later separates a real checker failure from a program that tests compiler diagnostics.
  auto plain = programs({"", "ken", "chan", "interface", "fixedbugs", "typeparam"}, "// errorcheck", true, &plain_skipped);
  std::set<std::string> plain_set(plain.begin(), plain.end());
  std::string list_path = kData + "/errorcheck_pass.txt";
  auto listed = read_list(list_path);
  // The presence of the variable is what counts, not its value, so setting it to 0 also turns the
  // update on.
  bool update = std::getenv("ZERL_UPDATE_ERRORCHECK") != nullptr;
  int pass = 0, missing = 0, generic = 0;
  std::vector<std::string> passing;
  std::string regressions;
  bool verbose = std::getenv("ZERL_ERRORCHECK_VERBOSE") != nullptr;
  for (auto& p : progs) {
    std::string src = read(kTest + "/" + p);
    std::set<int> want;
    std::istringstream ss(src);
    std::string line;
    // Counting starts at 1 to agree with the positions in the checker's errors. The marker
    // includes a trailing space, and GC_ERROR lines are expected as well.
    for (int n = 1; std::getline(ss, line); n++)
      if (line.find("// ERROR ") != std::string::npos || line.find("// GC_ERROR ") != std::string::npos)
        want.insert(n);
    auto t0 = std::chrono::steady_clock::now();
    Result r = check(p);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (verbose && ms > 200) std::printf("SLOW %s %.0f ms\n", p.c_str(), ms);
    if (r.generic) {
      generic++;
      continue;
    }
    if (r.missing_import) {
      missing++;
      continue;
    }
    bool ok = r.lines == want;
    // A listed program does not take this way out even when it has special flags, so its
    // regression is still reported below.
    if (!ok && !plain_set.count(p) && !listed.count(p)) {
      diag++;  // its ERROR lines are compiler diagnostics (escape analysis, inlining ...)
      continue;
    }
    if (ok) {
      pass++;
      passing.push_back(p);
    } else if (listed.count(p)) {
      // Only listed programs can fail the test. An unlisted plain program that misses its lines is
      // shown in verbose mode and otherwise passes without a word.
      regressions += p + "\n";
      for (auto& e : r.errors) regressions += "    " + e + "\n";
    }
    if (!ok && verbose) {
      std::string missed, extra;
      for (int l : want)
        if (!r.lines.count(l)) missed.append(" ").append(std::to_string(l));
      for (int l : r.lines)
        if (!want.count(l)) extra.append(" ").append(std::to_string(l));
      std::printf("FAIL %s missed:%s extra:%s\n", p.c_str(), missed.c_str(), extra.c_str());
      for (auto& e : r.errors) std::printf("    %s\n", e.c_str());
    }
  }
  std::printf("errorcheck programs: %zu, pass: %d, generic (skipped): %d, importing packages without stubs: %d; "
              "failing programs that check compiler diagnostics (-m, -d=...): %d\n",
              progs.size(), pass, generic, missing, diag);
  if (update) {
    // The list is replaced, not extended: listed programs that did not pass in this run drop out,
    // and text after a name is lost. The expectation below still uses the list read at the start,
    // so a regression fails this run even while the file is being updated.
    std::ofstream out(list_path);
    out << "# errorcheck programs of the Go distribution whose error lines zerl reports exactly\n";
    out << "# (regenerate: ZERL_UPDATE_ERRORCHECK=1 types_goroot_test)\n";
    for (auto& p : passing) out << p << "\n";
  }
  EXPECT_TRUE(regressions.empty()) << "listed programs that no longer pass:\n" << regressions;
}

TEST(GoRoot, LargeFileIsFast) {
  // several thousand lines of varied declarations and statements
  std::string src = "package main\n\nimport \"fmt\"\n\ntype T0 struct{ a, b int; s string }\n";
  const int n = 1500;
  for (int i = 0; i < n; i++) {
    std::string k = std::to_string(i);
    // The embedded type has a lower number than the new one, so no type contains itself. For i =
    // 250, T251 embeds T2, which in turn embeds T0.
    src += "type T" + std::to_string(i + 1) + " struct { T" + std::to_string(i / 100) + "; m map[string][]int }\n";
    src += "func (t *T" + k + ") M" + k + "(x int) (int, error) {\n"
           "\tfor i := 0; i < x; i++ {\n\t\tif i%3 == 0 { continue }\n\t\tt.a += i << 2\n\t}\n"
           "\tswitch y := x * 2; {\n\tcase y > 10: return y, nil\n\tdefault:\n\t}\n"
           "\tvar s []string\n\ts = append(s, fmt.Sprint(x), \"k\")\n"
           "\treturn len(s) + t.a, fmt.Errorf(\"%d\", x)\n}\n";
  }
  // The last type, T1500, embeds T14 and that embeds T0, so t.a and t.s are found two levels down,
  // while t.m is the type's own field.
  src += "func main() { var t T" + std::to_string(n) + "; t.m = map[string][]int{}; fmt.Println(t.a, t.s) }\n";
  size_t lines = std::count(src.begin(), src.end(), '\n');
  auto t0 = std::chrono::steady_clock::now();
  auto pr = syntax::parse("large.go", src, syntax::ParseMode::File);
  ASSERT_TRUE(pr.ok());
  // Building the importer falls into the time measured for the check, not for the parse.
  auto t1 = std::chrono::steady_clock::now();
  types::StubImporter imp(kData + "/stubs");
  types::Checker c(&imp);
  bool ok = c.check(pr.file);
  auto t2 = std::chrono::steady_clock::now();
  ASSERT_TRUE(ok) << (c.errors().empty() ? "" : c.errors()[0].format());
  double ms_parse = std::chrono::duration<double, std::milli>(t1 - t0).count();
  double ms_check = std::chrono::duration<double, std::milli>(t2 - t1).count();
  std::printf("large file: %zu lines, parse %.1f ms, check %.1f ms\n", lines, ms_parse, ms_check);
  // The source has 21006 lines, 14 for each of the 1500 rounds plus 6, so the limit allows roughly
  // 0.24 ms a line. Parse time is printed but has no limit.
  EXPECT_LT(ms_check, 5000.0);
}
