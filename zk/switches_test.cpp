#include "zk/switches.h"

#include <gtest/gtest.h>

namespace zerl::zk {
namespace {

TEST(ZkSwitches, ParametersAndSwitches) {
  Args args{"zerl", "-v", "a.zl", "", "--x", "-", "/p", "-5", "x"};
  EXPECT_EQ(GetAllParameters(args), (Args{"zerl", "a.zl", "", "/p", "x"}));
  EXPECT_EQ(GetAllSwitches(args), (Args{"-v", "--x", "-", "-5"}));
  EXPECT_TRUE(GetAllParameters({}).empty());

  Args four{"zerl", "-v", "a.zl", "x"};
  struct {
    int64_t index;
    const char* want;
  } cases[] = {{-1, "a.zl"}, {1, "a.zl"}, {0, "zerl"}, {2, "x"}, {3, "def"}, {-2, "def"}, {4, "def"}};
  for (const auto& c : cases) EXPECT_EQ(GetParameterByIndexWithDefaultValue(four, c.index, "def"), c.want) << c.index;
}

TEST(ZkSwitches, EnclosingQuotes) {
  struct {
    const char* arg;
    const char* want;
  } cases[] = {{"\"\"", ""}, {"\"", "\""}, {"\"ab", "\"ab"}, {"\"a\"", "a"}, {"\"\"a\"\"", "\"a\""}, {"'a'", "'a'"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetParameterByIndexWithDefaultValue({c.arg}, 0, "d"), c.want) << c.arg;
    EXPECT_EQ(GetSwitchWithDefaultValue({std::string("-s=") + c.arg}, "-s=", "d"), c.want) << c.arg;
  }
  EXPECT_EQ(GetSwitchWithDefaultValue({}, "-s=", "\"d\""), "\"d\"");  // the default is kept as is
}

TEST(ZkSwitches, ValuedSwitches) {
  EXPECT_EQ(GetSwitchWithDefaultValue({"-a=1", "-a=2"}, "-a=", "d"), "1");
  EXPECT_EQ(GetSwitchWithDefaultValue({"-a="}, "-a=", "d"), "");
  EXPECT_EQ(GetSwitchWithDefaultValue({"-ab=3"}, "-a", "d"), "b=3");
  EXPECT_EQ(GetSwitchWithDefaultValue({"p", "-a"}, "", "d"), "p");
  EXPECT_EQ(GetSwitchWithDefaultValue({"-a"}, "-a=", "d"), "d");

  struct {
    const char* value;
    int64_t want;
  } ints[] = {{"+7", 7}, {"-7", -7}, {"5x", 50}, {"99999999999999999999", 50}, {"", 50},
              {" 5", 50}, {"1_000", 50}, {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
              {"9223372036854775808", 50}, {"\"12\"", 12}};
  for (const auto& c : ints) {
    EXPECT_EQ(GetSwitchWithDefaultIntValue({std::string("-n=") + c.value}, "-n=", 50), c.want) << c.value;
    EXPECT_EQ(GetSwitchWithDefaultInt64Value({std::string("-n=") + c.value}, "-n=", 50), c.want) << c.value;
  }
  EXPECT_EQ(GetSwitchWithDefaultIntValue({"-m=1"}, "-n=", 50), 50);

  EXPECT_TRUE(IfSwitchExists({"-verbose"}, "-v"));
  EXPECT_FALSE(IfSwitchExistsWhole({"-verbose"}, "-v"));
  EXPECT_TRUE(IfSwitchExistsWhole({"a", "-v"}, "-v"));
  EXPECT_TRUE(IfSwitchExists({"x"}, ""));
  EXPECT_FALSE(IfSwitchExists({}, ""));
}

TEST(ZkSwitches, ParseCommandLine) {
  struct {
    const char* in;
    Args want;
  } cases[] = {
      {"cp \"my file\" 'b c' \\\"x", {"cp", "my file", "b c", "\"x"}},
      {"a \"\"", {"a", ""}},
      {"ab\"cd\"ef", {"abcd", "ef"}},
      {"\\a b", {"ab"}},
      {"a\\", {"a"}},
      {"", {}},
      {"  a\t\tb  ", {"a", "b"}},
      {"`x 'y' \"z\"`", {"x 'y' \"z\""}},
      {"a\nb c", {"a\nb", "c"}},
      {"\xFF", {"\xEF\xBF\xBD"}},
  };
  for (const auto& c : cases) {
    ParsedCommandLine r = ParseCommandLine(c.in);
    EXPECT_FALSE(r.err) << c.in << ": " << r.err.text;
    EXPECT_EQ(r.args, c.want) << c.in;
  }
  ParsedCommandLine bad = ParseCommandLine("a \"b\xFF");
  EXPECT_TRUE(bad.args.empty());
  EXPECT_EQ(bad.err.text, "Unclosed quote in command line: [97 32 34 98 65533]");
}

TEST(ZkSwitches, AnalyzeCommandLineParamter) {
  struct {
    const char* in;
    Args want;
  } cases[] = {
      {"a b", {"a", "b"}},
      {"a  b", {"a", "", "b"}},
      {"x \"y z\" w", {"x", "", "", "w"}},
      {"a\tb", {"a\tb"}},
      {"", {""}},
      {" ", {"", ""}},
      {"\"ab", {"\"ab"}},
      {"a 'b\nc' d", {"a", "'b\nc'", "d"}},  // a quoted run stays on one line
  };
  for (const auto& c : cases) EXPECT_EQ(AnalyzeCommandLineParamter(c.in), c.want) << c.in;
}

TEST(ZkSwitches, OSParameters) {
  Args args = ProcessArgs();
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args[0].find("zk_test"), std::string::npos);
  EXPECT_EQ(GetAllOSParameters(), GetAllParameters(args));
}

}  // namespace
}  // namespace zerl::zk
