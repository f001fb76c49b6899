// Encrypted scripts through the built binary: bulk encryption and decryption, "-decrun=", and
// the "Password: " prompt through a pipe and on a pseudo-terminal.
#include "zerl/encrypt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "zerl/run_zerl_test.h"
#include "zk/cipher.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/test_fixture.h"

namespace zerl::runner {
namespace {

using zerl::testing::RunZerl;
using zerl::testing::ZerlCall;
using zerl::testing::ZerlRun;

constexpr const char* kA = "import \"fmt\"\nfmt.Println(\"script a\")\n";
// Unlike kA, this script has no final newline, so the round trip also shows that none is added or
// lost.
constexpr const char* kB = "import \"fmt\"\nfmt.Println(\"script b\")";
// The expected message is taken from the library itself. It is compared for several missing names,
// so it must not contain the path.
const std::string kNoFile = zk::GetErrorString(zk::LoadStringFromFile("/nonexistent/file"));
// The space and the quotes check that a code passes unchanged through the switch and the prompt.
constexpr const char* kCode = "sesame \"7\"";

// Each test gets a new fixture object and so its own directory with fresh copies of both plain
// scripts.
class Encrypt : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Put("a.zl", kA);
    dir_.Put("b.zl", kB);
  }
  ZerlRun Run(std::vector<std::string> args, std::string input = "") {
    ZerlCall c;
    c.args = std::move(args);
    c.dir = dir_.path();
    c.input = std::move(input);
    return RunZerl(c);
  }
  std::string Read(const std::string& name) { return zk::testing::ReadAllOf(dir_ / name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }
  // Encrypts a.zl and b.zl with kCode.
  void EncryptBoth() {
    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next statement.
    ZerlRun r = Run({"-encrypt=" + std::string(kCode), "a.zl", "b.zl"});
    ASSERT_EQ(r.out, "");
    ASSERT_EQ(r.status, 0);
  }

  zk::testing::TempDir dir_;
};

TEST_F(Encrypt, BulkWritesMarkedUpperHexAndDecryptsBack) {
  EncryptBoth();
  for (const char* f : {"a.zle", "b.zle"}) {
    std::string s = Read(f);
    ASSERT_EQ(s.substr(0, 8), "//QZDEF#") << f;
    EXPECT_GT(s.size(), 8u);
    // The search starts at 8, just past the marker, whose slashes, Q, Z and # are not hex digits.
    EXPECT_EQ(s.find_first_not_of("0123456789ABCDEF", 8), std::string::npos) << f;
  }
  // The whole file content goes to the decrypter, marker included, just as decrypt_file passes it.
  EXPECT_EQ(zk::DecryptStringByQZDEF(Read("a.zle"), kCode), kA);

  ZerlRun r = Run({"-decrypt=" + std::string(kCode), "a.zle", "b.zle"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Read("a.zled"), kA);
  EXPECT_EQ(Read("b.zled"), kB);
}

TEST_F(Encrypt, BulkLoopsOnAfterAFailingFile) {
  // The missing file sits in the middle: its index shows that counting starts at 0, and b.zle
  // shows that the loop went on. The exit status stays 0 despite the failure.
  ZerlRun r = Run({"-encrypt=k", "a.zl", "missing.zl", "b.zl"});
  EXPECT_EQ(r.out, "failed to load file [1] missing.zl: " + kNoFile + "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Exists("a.zle"));
  EXPECT_TRUE(Exists("b.zle"));

  std::filesystem::create_directory(dir_ / "a.zld");  // the decrypted copy cannot be written
  r = Run({"-decrypt=k", "a.zl", "nope", "b.zle"});
  // a.zl is plain text, so it fails in the decryption step. The third name, b.zle, comes from the
  // run above and must still be decrypted.
  EXPECT_EQ(r.out, "failed to decrypt content [0] a.zl: " + zk::GetErrorString(zk::DecryptStringByQZDEF(kA, "k")) +
                       "\nfailed to load file [1] nope: " + kNoFile + "\n");
  EXPECT_EQ(Read("b.zled"), kB);
  std::filesystem::remove(dir_ / "a.zld");

  // A directory now occupies the name that encrypting a.zld would write to, a.zld + "e". The first
  // run finds no a.zld and fails on loading; once the copy exists, loading and encrypting succeed
  // and only the save fails.
  dir_.Dir("a.zlde");
  r = Run({"-encrypt=k", "a.zld", "a.zl"});
  EXPECT_EQ(r.out, "failed to load file [0] a.zld: " + kNoFile + "\n");
  std::filesystem::copy_file(dir_ / "a.zl", dir_ / "a.zld");
  r = Run({"-encrypt=k", "a.zld"});
  EXPECT_EQ(r.out, "failed to encrypt file [0] a.zld: open a.zlde: is a directory\n");
}

TEST_F(Encrypt, SwitchesThatSelectNoBulkWork) {
  // An empty "-encrypt=" is no switch: the script runs. Both values: only encryption.
  ZerlRun r = Run({"-encrypt=", "a.zl"});
  EXPECT_EQ(r.out, "script a\n");
  EXPECT_FALSE(Exists("a.zle"));
  // The decryption switch comes first here, which shows that the order on the command line does
  // not decide.
  r = Run({"-decrypt=k", "-encrypt=k", "a.zl"});
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(Exists("a.zle"));
  EXPECT_FALSE(Exists("a.zld"));
}

TEST_F(Encrypt, DecryptionBeforeTheRun) {
  EncryptBoth();
  std::string code(kCode);
  // Decrypting plain text fails, and this error text is what the "-view" row with a needless code
  // expects to see printed.
  std::string plain_err = zk::DecryptStringByQZDEF(kA, kCode);
  ASSERT_TRUE(zk::IsErrorString(plain_err));
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int status;
  } cases[] = {
      {{"-decrun=" + code, "a.zle"}, "", "script a\n", 0},
      {{"-decrun=\"" + code + "\"", "b.zle"}, "", "script b\n", 0},  // one pair of quotes removed
      {{"-view", "-decrun=" + code, "a.zle"}, "", std::string(kA) + "\n", 0},
      {{"a.zle"}, "  " + code + "  \nmore\n", "Password: script a\n", 0},
      {{"-view", "b.zle"}, code + "\r\n", "Password: " + std::string(kB) + "\n", 0},
      // A plain script needs no code; with one, the decrypter's failure is what goes on.
      {{"a.zl"}, "", "script a\n", 0},
      {{"-view", "-decrun=" + code, "a.zl"}, "", plain_err + "\n", 0},
      // The prompt without a code ends the run.
      {{"a.zle"}, "", "Password: no password given: the input ended\n", 1},
      {{"a.zle"}, " \n", "Password: no password given: the script stays encrypted\n", 1},
  };
  // In the piped rows the blanks around the code and the carriage return are trimmed away. No line
  // end follows the prompt there, as read_code writes one only for a terminal, so the script's
  // output continues on the "Password: " line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.input);
    ZerlRun r = Run(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << r.err;
    EXPECT_EQ(r.status, c.status);
  }
  // A wrong code is not detected: the run fails on meaningless text.
  ZerlRun r = Run({"-decrun=wrong", "a.zle"});
  // Only the start of the output is compared, since the rest depends on the garbled text that the
  // wrong code yields.
  EXPECT_EQ(r.out.rfind("failed to run script(a.zle): ", 0), 0u) << r.out;
}

TEST_F(Encrypt, PromptOnATerminalHidesTheCode) {
  EncryptBoth();
  ZerlCall c;
  c.args = {"a.zle"};
  c.dir = dir_.path();
  c.input = std::string(kCode) + "\n";
  // Starts as false, so the first check passes only if the helper found echo switched on again
  // after the run.
  bool echo_after = false;
  ZerlRun r = zerl::testing::RunZerlOnTerminal(c, "Password: ", &echo_after);
  // The terminal turns each "\n" written into "\r\n". The first one is written by read_code
  // itself, because the typed line end is not echoed.
  EXPECT_EQ(r.out, "Password: \r\nscript a\r\n");  // the code itself never shows
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(echo_after);

  // An empty line is a successful read, so it ends in the empty-code message, not the ended-input
  // one.
  c.input = "\n";
  r = zerl::testing::RunZerlOnTerminal(c, "Password: ", &echo_after);
  EXPECT_EQ(r.out, "Password: \r\nno password given: the script stays encrypted\r\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(echo_after);

  c.input = "\x04";  // the end of input typed at the terminal
  r = zerl::testing::RunZerlOnTerminal(c, "Password: ", &echo_after);
  EXPECT_EQ(r.out, "Password: \r\nno password given: the input ended\r\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(echo_after);

  c.input = "\x03";  // ^C: the interrupt ends the process, the terminal comes back first
  r = zerl::testing::RunZerlOnTerminal(c, "Password: ", &echo_after);
  // Death by signal is reported as 128 plus its number, here 128 + 2 = 130.
  EXPECT_EQ(r.status, 128 + SIGINT);
  EXPECT_TRUE(echo_after);
}

TEST_F(Encrypt, DefaultScriptBesideTheExecutable) {
  std::string bin = dir_ / "bin/zerl";
  std::filesystem::create_directories(dir_ / "bin");
  // The binary is copied so that auto.zl can lie beside it without touching the build directory.
  std::filesystem::copy_file(ZERL_BINARY, bin);
  dir_.Put("bin/auto.zl", kA);
  ZerlCall c;
  c.binary = bin;
  // No script is named, so the bulk run falls back to auto.zl. The working directory is the parent
  // of bin, which shows that the script is found by the executable's place.
  c.args = {"-encrypt=" + std::string(kCode)};
  c.dir = dir_.path();
  ZerlRun r = RunZerl(c);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(zk::DecryptStringByQZDEF(Read("bin/auto.zle"), kCode), kA);
}

}  // namespace
}  // namespace zerl::runner
