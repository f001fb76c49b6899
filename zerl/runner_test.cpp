// The runner end to end: the built zerl binary run with arguments, standard input and scripts
// written into a scratch folder.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Outcome {
  std::string out, err;
  int status = -1;
};

class RunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zerl_runner_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
  }
  void TearDown() override { (void)!system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void file(const std::string& name, const std::string& text) const { spit(path(name), text); }

  // Runs bin (argv[0] = arg0) in the scratch folder (or cwd_) with the input on standard input.
  Outcome run(const std::vector<std::string>& args, const std::string& input = "", const std::string& bin = ZERL_BIN,
          const std::string& arg0 = "zerl", const std::string& path_env = "/usr/bin:/bin") const {
    std::string in = path(".in"), out = path(".out"), err = path(".err");
    spit(in, input);
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir((cwd_.empty() ? dir_ : cwd_).c_str()) != 0) _exit(126);
      if (!freopen(in.c_str(), "r", stdin) || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
        _exit(126);
      setenv("PATH", path_env.c_str(), 1);
      alarm(60);
      std::vector<char*> argv{const_cast<char*>(arg0.c_str())};
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    Outcome r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  // A copy of the binary, as "zerl", in the folder sub of the scratch folder.
  std::string copy_binary(const std::string& sub) const {
    mkdir(path(sub).c_str(), 0777);
    std::string to = path(sub + "/zerl");
    spit(to, slurp(ZERL_BIN));
    chmod(to.c_str(), 0755);
    return to;
  }

  std::string dir_;
  std::string cwd_;  // the working folder of the runs when not the scratch folder
};

const char kUsage[] =
    "Zerl by Morvik V0.999a\n\nUsage: zerl [-v|-h] test.zl\n\nor just zerl without arguments to start REPL instead.\n\n";

TEST_F(RunnerTest, Switches) {
  file("a.zl", "pl(\"a runs\")\n");
  file("b.zl", "pl(\"b runs\")\n");
  file("test", "pl(\"no extension added\")\n");
  file("val.zl", "x := 20\nx + 22\n");
  file("bad.zl", "pl(\"half\"\n");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-version"}, "Zerl by Morvik V0.999a\n"},
      {{"-h"}, kUsage},
      {{"a.zl", "-h"}, kUsage},  // a switch counts wherever it stands
      {{"-h", "-version"}, "Zerl by Morvik V0.999a\n"},
      {{"a.zl", "b.zl"}, "a runs\n"},
      {{"a.zl", "-m", "-verbose"}, "a runs\n"},
      {{"-v", "a.zl"}, "a runs\n"},  // a switch the table does not list
      {{"test"}, "no extension added\n"},
      {{"-view", "a.zl"}, "pl(\"a runs\")\n\n"},
      {{"val.zl", "-showResult"}, "42\n"},
      {{"a.zl", "-showResult"}, "a runs\n<nil>\n"},
  };
  for (const auto& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
    EXPECT_EQ(r.status, 0) << c.args[0];
  }
}

TEST_F(RunnerTest, FailuresEndWithStatusOne) {
  file("syntax.zl", "pl(\"x\"\n");
  file("undef.zl", "pl(\"before\")\ny := undefinedName\n");
  file("panic.go",
       "package main\n\nimport \"fmt\"\n\nfunc f() { panic(\"boom\") }\n\nfunc main() {\n\tfmt.Println(\"start\")\n\tf()\n}\n");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"missing.zl"}, "failed to load script from missing.zl: 文件不存在\n"},
      {{"syntax.zl"}, "failed to run script(syntax.zl): syntax.zl:1:7: syntax error: unexpected newline in argument list; possibly missing comma or )\n"},
      {{"undef.zl", "-showResult"}, "failed to run script(undef.zl): undef.zl:2:6: undefined: undefinedName\n<nil>\n"},
      {{"panic.go"},
       "start\nfailed to run script(panic.go): panic: boom\ngoroutine 1 [running]:\nmain.f()\n\tpanic.go:5\n"
       "main.main()\n\tpanic.go:9\n"},
  };
  for (const auto& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
    EXPECT_EQ(r.status, 1) << c.args[0];
  }
}

TEST_F(RunnerTest, ScriptKeepsItsOwnExitStatus) {
  file("osexit.go", "package main\n\nimport \"os\"\n\nfunc main() {\n\tdefer println(\"not run\")\n\tos.Exit(3)\n}\n");
  file("exit.zl", "pl(\"bye\")\nexit(4, 5)\npl(\"not reached\")\n");
  file("check.zl",
       "import \"errors\"\ncheckErrorString(\"no error text\")\ncheckError(nil)\n"
       "checkError(errors.New(\"disk full\"), func() { pl(\"first\") }, nil, func() { pl(\"second\") })\n");
  EXPECT_EQ(run({"osexit.go"}).status, 3);
  Outcome r = run({"exit.zl"});
  EXPECT_EQ(r.out, "bye\n");
  EXPECT_EQ(r.status, 4);
  r = run({"check.zl"});
  EXPECT_EQ(r.out, "Error: disk full\nfirst\nsecond\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(RunnerTest, Prompt) {
  std::string long_line(70000, 'x');
  struct Case {
    const char* what;
    std::string input, out, err;
    int status;
  } cases[] = {
      {"a value, then quit()", "1+2\nquit()\npl(\"after quit\")\n", "> 3\n> ", "", 0},
      {"an empty line", "\n1+2\n", "> > 3\n> ", "", 0},
      {"quit() with a blank is a script line", " quit()\n2\n", "> > 2\n> ", "main.go:1:2: undefined: quit\n", 0},
      {"declarations stay for later lines", "x := 5\nfunc twice(v int) int { return 2 * v }\ntwice(x)\n",
       "> > > 10\n> ", "", 0},
      {"no value prints only the script's output", "pl(\"hi\")\nvar y int\n", "> hi\n> > ", "", 0},
      {"a last line without a line end", "7*6", "> 42\n> ", "", 0},
      {"a CR before the line feed", "1+1\r\n", "> 2\n> ", "", 0},
      {"argsG of the global interpreter", "len(argsG)\n", "> 0\n> ", "", 0},
      {"a script line ends the process", "exit(6)\n1\n", "> ", "", 6},
      {"a line over the limit", "1\n" + long_line + "\n2\n", "> 1\n> ", "ReadString error: bufio.Scanner: token too long\n", 0},
  };
  for (const auto& c : cases) {
    Outcome r = run({}, c.input);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  // a switch the table does not list is as no argument at all
  EXPECT_EQ(run({"-v"}, "3\n").out, "> 3\n> ");
  Outcome r = run({}, "panic(\"p\")\n");
  EXPECT_EQ(r.out, "> > ");
  EXPECT_EQ(r.err.rfind("panic: p\ngoroutine 1 [running]:\n", 0), 0u) << r.err;
}

TEST_F(RunnerTest, DefaultScriptBesideTheExecutable) {
  std::string bin = copy_binary("app");
  file("app/auto.zl", "pl(\"auto %v\", len(argsG))\n");
  // the working folder's and its parent's are not the executable's
  mkdir(path("work").c_str(), 0777);
  file("work/auto.zl", "pl(\"not this one\")\n");
  file("auto.zl", "pl(\"not this one either\")\n");
  cwd_ = path("work");
  EXPECT_EQ(run({}, "", bin, bin).out, "auto 0\n");
  EXPECT_EQ(run({"-view"}, "", bin, bin).out, "pl(\"auto %v\", len(argsG))\n\n");
  // started by a name that is not on PATH: the executable's own folder still
  EXPECT_EQ(run({}, "", bin, "zerl", "/nonexistent").out, "auto 0\n");
  cwd_.clear();

  std::string bin2 = copy_binary("app2");
  mkdir(path("app2/auto.zl").c_str(), 0777);
  Outcome r = run({}, "1\n", bin2);
  EXPECT_EQ(r.out.rfind("failed to load script from " + path("app2/auto.zl") + ": ", 0), 0u) << r.out;
  EXPECT_EQ(r.status, 1);
}

TEST_F(RunnerTest, EvalRunAndRunScript) {
  file("child.zl", "pl(\"child sees %v\", argsG)\n");
  file("fails.zl", "pl(\"out\")\nexit(1)\n");
  file("main.zl", R"zl(import "strings"
pl("%v", eval("1+2"))
pl("%v", eval("a := 1"))
pl("%v", strings.HasPrefix(eval("argsG"), "QZERROR:failed to run script: "))
pl("%v", strings.HasPrefix(eval("1 +"), "QZERROR:failed to run script: "))
pl("%v", eval("panic(7)"))
pl("%#v", runScript("1+2", ""))
pl("%#v", runScript("a := 1", "qi"))
pl("%#v", runScript("pl(\"inner %v\", typeOf(argsG))", "0"))
pl("%#v", runScript("pl(\"inner ok\")", ""))
pl("%#v", run())
e := run("missing.zl")
pl("%v %v", typeOf(e), strings.HasPrefix(e.(error).Error(), "Invalid file content: "))
pl("%#v", run("child.zl"))
pl("%#v", runScript("child.zl", "x", "a", "b c"))
pl("%#v", runScript("fails.zl", "x"))
setVar("shared", 5)
eval("setVar(\"shared\", getVar(\"shared\").(int) + 1)")
pl("%v", getVar("shared"))
)zl");
  std::string bin_dir = path("bin");
  copy_binary("bin");
  Outcome r = run({"main.zl"}, "", ZERL_BIN, "zerl", bin_dir + ":/usr/bin:/bin");
  EXPECT_EQ(r.out,
            "3\n"
            "<nil>\n"
            "true\n"
            "true\n"
            "QZERROR:failed to run script: panic: 7\n"
            "\"3\"\n"
            "<nil>\n"
            "\"QZERROR:failed to run script: main.go:1:23: undefined: argsG\"\n"
            "inner ok\n<nil>\n"
            "<nil>\n"
            "*errors.errorString true\n"
            "\"QZERROR:failed to run script: main.go:1:21: undefined: argsG\"\n"
            "\"child sees [child.zl a b c]\"\n"
            "\"QZERROR:failed: exit status 1\"\n"
            "6\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Each runScript call makes an interpreter of its own; it must be freed once the call is done.
TEST_F(RunnerTest, RunScriptFreesItsInterpreters) {
  file("many.zl", R"zl(import (
	"os"
	"strconv"
	"strings"
)

func rssKB() int {
	b, _ := os.ReadFile("/proc/self/status")
	for _, l := range strings.Split(string(b), "\n") {
		if strings.HasPrefix(l, "VmRSS:") {
			n, _ := strconv.Atoi(strings.Fields(l)[1])
			return n
		}
	}
	return -1
}

child := "type T struct{ A int }\nfunc (t T) String() string { return \"t\" }\n" +
	"var s interface{} = map[T][]T{T{1}: nil}\ngo func() {}()\nlen(s.(map[T][]T))"
for i := 0; i < 50; i++ {
	runScript(child, "")
}
before := rssKB()
for i := 0; i < 1000; i++ {
	if r := runScript(child, ""); r != "1" {
		pl("bad result %v", r)
	}
}
growth := rssKB() - before
pl("bounded %v (%v kB)", growth < 20000, growth)
)zl");
  Outcome r = run({"many.zl"});
  EXPECT_EQ(r.out.rfind("bounded true ", 0), 0u) << r.out << r.err;
}

TEST_F(RunnerTest, ScriptDeclarationsShadowBuiltinNames) {
  file("own.go", R"zl(package main

import "fmt"

func eval(s string) string { return "own " + s }

var run = 1

func main() {
	remove := []int{2}
	fmt.Println(eval("x"), run, remove)
	pl("builtin pl in a whole file")
}
)zl");
  file("own.zl", "func remove(s string) string { return \"own \" + s }\npl(remove(\"y\"))\nexit := 3\npl(\"%v\", exit)\n");
  EXPECT_EQ(run({"own.go"}).out, "own x 1 [2]\nbuiltin pl in a whole file\n");
  EXPECT_EQ(run({"own.zl"}).out, "own y\n3\n");
}

TEST_F(RunnerTest, BuiltinValues) {
  file("values.zl", R"zl(import "errors"
import "os"
plv("a\n", 2)
plvsr(1, "b", []int{3})
plvsr()
plerr(nil)
plerr(errors.New("bad"))
pln("pln", 1, "x")
n, err := fprintf(os.Stdout, "%d-%s|", 7, "w")
pl("%v %v %d", n, err)
list := []interface{}{0, 1, 2, 3, 4}
pl("%v %v", remove(list, 1, 3), list)
pl("%v %v %v", remove(list, 0, 4), remove(list, 0, 5) == nil, remove(list, -1, 2) == nil)
pl("%T %v %T %v %v %v", bitXor(int8(5), int8(3)), bitXor(int8(5), int8(3)), bitXor(uint64(12), uint64(10)),
	bitXor(uint64(12), uint64(10)), bitXor("a", "b"), bitXor(1.0, 2.0))
type MyInt int
pl("%T", bitXor(MyInt(1), MyInt(2)))
func mixed() (msg string) {
	defer func() { msg = recover().(error).Error() }()
	bitXor(5, int64(3))
	return ""
}
pl(mixed())
var i int
var any interface{}
var s []string
setValue(&i, 5)
setValue(&any, "text")
setValue(&s, []string{"p"})
pl("%v %v %v %v %v %v", i, any, s, getValue(&i), getValue(5), getValue(nil))
func wrong() (msg string) {
	defer func() { msg = recover().(error).Error() }()
	setValue(&i, "no")
	return ""
}
pl(wrong())
pl("%v|%v|%v|%v", typeOf(nil), typeOf(map[string]interface{}{}), typeOfReflect(list), typeOfReflect(nil))
xs := []int{1}
setVar("xs", xs)
xs[0] = 9
pl("%v %v", getVar("xs"), getVar("never"))
)zl");
  Outcome r = run({"values.zl"});
  EXPECT_EQ(r.out,
            "\"a\\n\"\n%!(EXTRA int=2)"
            "1\n\"b\"\n[]int{3}\n"
            "\n"
            "Error: bad\n"
            "pln 1 x\n"
            "7-w|4 <nil> %!d(MISSING)\n"
            "[0 4] [0 4 2 3 4]\n"
            "[] true true\n"
            "int8 6 uint64 6 0 0\n"
            "int\n"
            "bitXor: operands of different types int and int64\n"
            "5 text [p] 5 5 <nil>\n"
            "setValue: value of type string is not assignable to type int\n"
            "<nil>|map[string]interface {}|[]interface {}|<nil>\n"
            "[9] <nil>\n");
  EXPECT_EQ(r.err, "");
}

// A loopback port that was free a moment ago.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

TEST_F(RunnerTest, Examples) {
  const std::string ex = std::string(ZERL_SOURCE_DIR) + "/examples/";
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      {{ex + "hello.zl"}, "", "Hello from zerl!\n0 1 1 2 3 5 8 13 21 34 \n"},
      {{ex + "input.zl"}, "one two\nthree", "1: ONE TWO\n2: THREE\n2 lines, 3 words\n"},
      {{ex + "files.zl"}, "",
       "a.txt     14 bytes\nb.txt     7 bytes\nnotes.md  21 bytes\n"
       "notes.md: \"line 3\\nline 3\\nline 3\\n\" <nil>\nmissing file: true\n"},
      {{ex + "wordfreq.zl"}, "", "37 different words; the top five:\nand  3\nof   3\nthe  3\ngo   2\nto   2\n"},
      {{ex + "goroutines.zl"}, "",
       "1² = 1\n2² = 4\n3² = 9\n4² = 16\n5² = 25\n6² = 36\n7² = 49\n8² = 64\n9² = 81\n10² = 100\nsum: 385\n"},
      {{ex + "httpfetch.zl", "127.0.0.1:" + std::to_string(FreePort())}, "",
       "200 OK text/plain; charset=utf-8\nhello, zerl <nil>\n"},
  };
  for (const auto& c : cases) {
    Outcome r = run(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
    EXPECT_EQ(r.status, 0) << c.args[0];
  }
}

}  // namespace
