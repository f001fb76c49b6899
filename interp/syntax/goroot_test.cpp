// Parses every .go file of the Go distribution's src/ and test/ trees.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "interp/syntax/parser.h"

namespace fs = std::filesystem;
using namespace zerl::syntax;

namespace {

// Binary mode keeps the bytes as they are on disk, with no newline translation that could shift
// positions. A file that cannot be opened gives an empty string.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Without a newline, find returns npos and substr takes the whole text, so one-line and empty
// files work too.
std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// rfind with position 0 can match only at the start, which makes it a prefix test. Options after
// the directive do not matter, and longer directives such as "// errorcheckdir" match as well.
bool is_errorcheck(const std::string& line) {
  return line.rfind("// errorcheck", 0) == 0 || line.rfind("//errorcheck", 0) == 0;
}

// The driver file of a test whose sources are in a *.dir directory: not a Go file.
bool is_dir_driver(const std::string& line) {
  // Compared as prefixes, so a line such as "// rundir -x" is recognized too.
  for (const char* d : {"// compiledir", "// rundir", "// errorcheckdir", "// runindir", "// builddir",
                        "// buildrundir", "// errorcheckandrundir"}) {
    if (line.rfind(d, 0) == 0) return true;
  }
  return false;
}

// Files that are broken on purpose, relative to the Go root, with the first error (the one Go's
// compiler reports too). All are test data of Go's own parsers, type checkers and go/doc, written
// to exercise their error messages.
const std::map<std::string, std::string> kBroken = {
    {"src/cmd/compile/internal/syntax/testdata/issue20789.go",
     "9:46: syntax error: unexpected u, expecting ("},
    {"src/cmd/compile/internal/syntax/testdata/issue23385.go",
     "10:61: syntax error: cannot use assignment (true || 0) = (1) as value"},
    {"src/cmd/compile/internal/syntax/testdata/issue23434.go",
     "11:38: syntax error: unexpected newline in type declaration"},
    {"src/cmd/compile/internal/syntax/testdata/issue31092.go",
     "11:35: syntax error: unexpected :=, expecting ="},
    {"src/cmd/compile/internal/syntax/testdata/issue43527.go",
     "9:52: syntax error: missing type constraint"},
    {"src/cmd/compile/internal/syntax/testdata/issue43674.go",
     "7:50: syntax error: ... is missing type"},
    {"src/cmd/compile/internal/syntax/testdata/issue46558.go",
     "10:13: syntax error: unexpected {, expecting :"},
    {"src/cmd/compile/internal/syntax/testdata/issue47704.go",
     "8:8: syntax error: unexpected ], expecting operand"},
    {"src/cmd/compile/internal/syntax/testdata/issue48382.go",
     "7:68: syntax error: function type must have no type parameters"},
    {"src/cmd/compile/internal/syntax/testdata/issue49205.go",
     "10:93: syntax error: unexpected int in interface type; possibly missing semicolon or newline or }"},
    {"src/cmd/compile/internal/syntax/testdata/issue49482.go",
     "29:47: syntax error: unexpected comma; expecting ]"},
    {"src/cmd/compile/internal/syntax/testdata/issue52391.go",
     "15:28: syntax error: unexpected ~, expecting type"},
    {"src/cmd/compile/internal/syntax/testdata/sample.go",
     "25:44: syntax error: unexpected comma, expecting semicolon or newline"},
    {"src/cmd/compile/internal/syntax/testdata/smoketest.go",
     "70:42: empty type argument list"},
    {"src/cmd/compile/internal/syntax/testdata/tparams.go",
     "7:49: syntax error: missing type constraint"},
    {"src/cmd/compile/internal/syntax/testdata/typeset.go",
     "52:55: syntax error: type parameters must be named"},
    {"src/cmd/compile/internal/types2/testdata/check/decls2/decls2a.go",
     "89:36: method has no receiver"},
    {"src/cmd/compile/internal/types2/testdata/check/expr3.go",
     "23:46: middle index required in 3-index slice"},
    {"src/cmd/compile/internal/types2/testdata/check/issues0.go",
     "263:5: syntax error: missing condition in if statement"},
    {"src/cmd/compile/internal/types2/testdata/check/stmt0.go",
     "232:5: expression in go must be function call"},
    {"src/cmd/compile/internal/types2/testdata/check/typeinst0.go",
     "39:44: syntax error: unexpected ], expecting type"},
    {"src/cmd/compile/internal/types2/testdata/check/typeparams.go",
     "332:12: syntax error: method must have no type parameters"},
    {"src/cmd/compile/internal/types2/testdata/check/vardecl.go",
     "17:35: syntax error: unexpected newline, expecting type"},
    {"src/cmd/compile/internal/types2/testdata/examples/functions.go",
     "211:8: syntax error: empty type parameter list"},
    {"src/cmd/compile/internal/types2/testdata/examples/types.go",
     "109:49: syntax error: unexpected [ after top level declaration"},
    {"src/cmd/compile/internal/types2/testdata/fixedbugs/issue39634.go",
     "85:26: interface method must have no type parameters"},
    {"src/cmd/compile/internal/types2/testdata/fixedbugs/issue43190.go",
     "7:8: syntax error: missing import path"},
    {"src/cmd/compile/internal/types2/testdata/fixedbugs/issue45635.go",
     "13:9: syntax error: unexpected ], expecting type"},
    {"src/cmd/compile/internal/types2/testdata/fixedbugs/issue47996.go",
     "8:30: syntax error: missing type constraint"},
    {"src/cmd/compile/internal/types2/testdata/fixedbugs/issue50372.go",
     "14:19: range clause permits at most two iteration variables"},
    {"src/cmd/compile/internal/types2/testdata/fixedbugs/issue51658.go",
     "7:8: syntax error: unexpected { in type declaration"},
    {"src/go/doc/testdata/issue17788.go",
     "7:30: method has no receiver"},
    {"src/go/parser/testdata/issue42951/not_a_file.go/invalid.go",
     "1:1: syntax error: package statement must be first"},
    {"src/go/types/testdata/check/decls2/decls2a.go",
     "89:41: method has no receiver"},
    {"src/go/types/testdata/check/expr3.go",
     "22:43: middle index required in 3-index slice"},
    {"src/go/types/testdata/check/issues0.go",
     "263:5: syntax error: missing condition in if statement"},
    {"src/go/types/testdata/check/stmt0.go",
     "232:5: expression in go must be function call"},
    {"src/go/types/testdata/check/typeinst0.go",
     "39:44: syntax error: unexpected ], expecting type"},
    {"src/go/types/testdata/check/typeparams.go",
     "332:12: syntax error: method must have no type parameters"},
    {"src/go/types/testdata/check/vardecl.go",
     "20:82: syntax error: unexpected newline, expecting type"},
    {"src/go/types/testdata/examples/functions.go",
     "210:8: syntax error: empty type parameter list"},
    {"src/go/types/testdata/examples/types.go",
     "109:49: syntax error: unexpected [ after top level declaration"},
    {"src/go/types/testdata/fixedbugs/issue39634.go",
     "85:26: interface method must have no type parameters"},
    {"src/go/types/testdata/fixedbugs/issue43190.go",
     "10:8: syntax error: missing import path"},
    {"src/go/types/testdata/fixedbugs/issue45635.go",
     "13:10: syntax error: unexpected ], expecting type"},
    {"src/go/types/testdata/fixedbugs/issue46403.go",
     "10:12: syntax error: unexpected ], expecting operand"},
    {"src/go/types/testdata/fixedbugs/issue50427.go",
     "10:20: interface method must have no type parameters"},
    {"src/go/types/testdata/fixedbugs/issue51658.go",
     "7:8: syntax error: unexpected { in type declaration"},
};

// Outcome of one walk. Files counted in skipped are counted in parsed too, since they go through
// the parser like the rest.
struct TreeResult {
  int parsed = 0;
  // Counts both the files listed in kBroken and those turned down by accept.
  int skipped = 0;
  std::vector<std::string> failures;
  // Covers the parse loop with its checks, but not finding and reading the files.
  double seconds = 0;
};

// `accept(path, text)` says whether the file is expected to parse.
template <class Accept>
TreeResult parse_tree(const std::string& root, const std::string& sub, Accept accept) {
  TreeResult r;
  std::vector<fs::path> files;
  // canonical throws if the directory does not exist, so a wrong root fails the test at once.
  fs::path dir = fs::canonical(fs::path(root) / sub);
  std::error_code ec;
  // Errors are reported through ec instead of being thrown, and the first one ends the walk. The
  // tests' lower limit on the file count notices a walk that found far too little.
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink, ec), end;
       it != end; it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file() && it->path().extension() == ".go") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes failures come out in the same order on each run.
  std::sort(files.begin(), files.end());
  // All the files are read before the clock starts, so disk speed stays out of the timing.
  // texts[i] belongs to files[i].
  std::vector<std::string> texts;
  texts.reserve(files.size());
  for (auto& f : files) texts.push_back(read_file(f));

  auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < files.size(); i++) {
    // Puts the subdirectory back in front, because the keys of kBroken start at the Go root: "src"
    // and "go/doc/testdata/issue17788.go" give "src/go/doc/testdata/issue17788.go".
    std::string rel = (fs::path(sub) / fs::relative(files[i], dir)).string();
    ParseResult pr = parse(rel, texts[i]);
    r.parsed++;
    // Looked up before accept is asked, so a listed file is always held to its expected error. If
    // it parses without errors, "no error" differs from the entry and is reported as a failure.
    if (auto b = kBroken.find(rel); b != kBroken.end()) {
      r.skipped++;
      // With an empty file name the message still begins with one separator character; substr(1)
      // removes it, so the text starts at the line number as the table's entries do.
      std::string got = pr.ok() ? "no error" : pr.errors[0].format("").substr(1);
      if (got != b->second) r.failures.push_back(rel + ": want " + b->second + ", got " + got);
      continue;
    }
    // The file has already been parsed by now, so it still has to get through the parser without a
    // crash; only its errors are ignored.
    if (!accept(files[i], texts[i])) {
      r.skipped++;
      continue;
    }
    // Only the first error is kept, as later ones often follow from it.
    if (!pr.ok()) r.failures.push_back(pr.errors[0].format(rel));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

// Prints at most 50 failures but checks the full count: with 60 failures, 50 messages appear and
// the final check still reports 60.
void expect_clean(const TreeResult& r) {
  for (size_t i = 0; i < r.failures.size() && i < 50; i++) ADD_FAILURE() << r.failures[i];
  EXPECT_EQ(r.failures.size(), 0u);
}

TEST(GoRoot, SrcTreeParses) {
  // Accepts each file, so the skipped count here is exactly the number of files found in kBroken.
  TreeResult r = parse_tree(ZERL_GOROOT, "src", [](const fs::path&, const std::string&) { return true; });
  std::printf("src/: parsed %d files in %.2fs (%d broken on purpose)\n", r.parsed, r.seconds, r.skipped);
  // Without this, an empty or cut-off walk would pass, as it has no failures to show.
  EXPECT_GT(r.parsed, 1000);
  expect_clean(r);
}

TEST(GoRoot, TestTreeParses) {
  // Programs checked for errors may contain syntax errors on purpose: skip them, and the files
  // of their *.dir directories.
  TreeResult r = parse_tree(ZERL_GOROOT, "test", [](const fs::path& p, const std::string& text) {
    // The file's own first line is tried first, which avoids looking at directories and reading a
    // driver file.
    std::string line = first_line(text);
    if (is_errorcheck(line) || is_dir_driver(line)) return false;
    // Climbs from the file's directory towards the root, looking for an enclosing *.dir. It stops
    // at the directory named "test", or at the file system root, where has_filename is false.
    for (fs::path d = p.parent_path(); d.has_filename(); d = d.parent_path()) {
      if (d.extension() == ".dir") {
        fs::path driver = d;
        // The driver sits beside the directory under the same base name: for
        // test/fixedbugs/a.dir/b.go, the directory a.dir leads to test/fixedbugs/a.go.
        driver.replace_extension(".go");
        // The prefix test also accepts the "errorcheckdir" and "errorcheckandrundir" forms. If the
        // driver is missing or has another directive, the file must parse without errors.
        if (fs::exists(driver) && is_errorcheck(first_line(read_file(driver)))) return false;
      }
      if (d.filename() == "test") break;
    }
    return true;
  });
  std::printf("test/: parsed %d files in %.2fs (%d expected to have errors)\n", r.parsed, r.seconds,
              r.skipped);
  // As for src/, the limit guards against a walk that finds few or no files.
  EXPECT_GT(r.parsed, 1000);
  expect_clean(r);
}

}  // namespace
