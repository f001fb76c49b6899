// The Go distribution's test/syntax programs: each marks the line of its syntax error with
// // ERROR "regexp". zerl must report an error on every marked line and nowhere else; the
// messages should match the patterns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <re2/re2.h>

#include "interp/syntax/parser.h"

namespace fs = std::filesystem;
using namespace zerl::syntax;

namespace {

TEST(GoTestSyntax, ErrorsOnMarkedLines) {
  fs::path dir = fs::path(ZERL_GOROOT) / "test" / "syntax";
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".go") files.push_back(e.path());
  }
  // Directory iteration order is unspecified; sorting keeps the report in the same order between
  // runs.
  std::sort(files.begin(), files.end());
  // Guards against passing with little or nothing checked when the directory holds too few
  // programs.
  ASSERT_GE(files.size(), 15u);

  const RE2 marker(R"re(// ERROR "((?:[^"\\]|\\.)*)")re");
  int lines = 0, matched = 0;
  std::string report;
  for (auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string src = ss.str();

    std::map<int, std::string> want;  // line -> pattern
    std::istringstream ls(src);
    std::string line;
    for (int n = 1; std::getline(ls, line); n++) {
      std::string pattern;
      // The pattern is kept exactly as written between the quotes, backslashes included, and is
      // compiled as a regular expression later. Only the first marker on a line is taken.
      if (RE2::PartialMatch(line, marker, &pattern)) want[n] = pattern;
    }
    std::string name = path.filename().string();
    ParseResult r = parse(name, src);
    std::map<int, std::vector<std::string>> got;
    // The prefix is added before matching, so a pattern may include "syntax error: ".
    for (auto& e : r.errors) got[e.pos.line].push_back((e.syntax ? "syntax error: " : "") + e.msg);

    for (auto& [n, pattern] : want) {
      // Counted before the lookup, so a marked line with no error also leaves matched short of
      // lines at the end.
      lines++;
      auto it = got.find(n);
      if (it == got.end()) {
        ADD_FAILURE() << name << ":" << n << ": no error reported, want " << pattern;
        continue;
      }
      RE2 re(pattern);
      bool ok = false;
      // One matching message is enough when a line has several, though the report shows only the
      // first.
      for (auto& msg : it->second) ok |= RE2::PartialMatch(msg, re);
      matched += ok;
      report += name + ":" + std::to_string(n) + (ok ? ": matches: " : ": differs: ") + it->second[0] + "\n";
    }
    // The reverse pass catches errors on lines without a marker.
    for (auto& [n, msgs] : got) {
      if (!want.count(n)) ADD_FAILURE() << name << ":" << n << ": unexpected error: " << msgs[0];
    }
  }
  std::printf("%s%d of %d marked errors match Go's message\n", report.c_str(), matched, lines);
  EXPECT_EQ(matched, lines);
}

}  // namespace
