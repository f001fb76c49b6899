/*
 * Runs the conversions over tables of inputs and expected results, mostly at the edges: clamped
 * numbers, special floats, empty rows and values just below or at a unit. The size tests call the
 * formatters first without a fill, which exercises the built-in format handling, and then with one
 * that records what it is given.
 */
#include "zk/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zerl::zk {
namespace {

TEST(Convert, StrToBool) {
  for (const char* s : {"YES", "True", "yes", "true", "tRuE"}) EXPECT_TRUE(StrToBool(s)) << s;
  // Spaces are not trimmed, so "true " and " yes" are false.
  for (const char* s : {"y", "1", "on", "true ", " yes", "", "no", "false"}) EXPECT_FALSE(StrToBool(s)) << s;
}

TEST(Convert, NumberTexts) {
  const struct {
    uint8_t b;
    // 15 and 16 lie on either side of the step from one digit to two.
    const char* want;
  } hex[] = {{0, "0"}, {10, "A"}, {15, "F"}, {16, "10"}, {171, "AB"}, {255, "FF"}};
  for (const auto& c : hex) EXPECT_EQ(ByteToHex(c.b), c.want);
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(Int64ToStr(INT64_MIN), "-9223372036854775808");
  const struct {
    double f;
    const char* want;
  } floats[] = {
      {0.1, "0.100000"}, {-0.0, "-0.000000"}, {1e21, "1000000000000000000000.000000"}, {2.5e-7, "0.000000"},
      {123456789.0000005, "123456789.000001"}, {-1.5, "-1.500000"}, {INFINITY, "+Inf"}, {-INFINITY, "-Inf"},
      {NAN, "NaN"},
  };
  // 123456789.0000005 is stored slightly above the half, so its sixth decimal rounds up to 1,
  // while 2.5e-7 rounds down to zeros.
  for (const auto& c : floats) EXPECT_EQ(Float64ToStr(c.f), c.want) << c.f;
}

TEST(Convert, IntegersWithDefaultsAndErrors) {
  const struct {
    const char* s;
    // Both default functions share this column, because they must accept the same texts and the
    // same range. The default 99 equals none of the parsed numbers, so it cannot be mistaken for
    // one.
    int64_t with_default;  // default 99
    int64_t positive;
  } cases[] = {
      {"", 99, -1}, {"12a", 99, -1}, {"1_000", 99, -1}, {"0x10", 99, -1}, {"99999999999999999999", 99, -1},
      {" 1", 99, -1}, {"-12", -12, -12}, {"+7", 7, 7}, {"0", 0, 0}, {"9223372036854775807", INT64_MAX, INT64_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToIntWithDefaultValue(c.s, 99), c.with_default) << c.s;
    EXPECT_EQ(StrToInt64WithDefaultValue(c.s, 99), c.with_default) << c.s;
    EXPECT_EQ(StrToIntPositive(c.s), c.positive) << c.s;
  }
  const struct {
    const char* s;
    // The value expected beside the error: the nearest limit when out of range, 0 for bad syntax.
    int64_t v;
    const char* err;
  } errs[] = {
      {"99999999999999999999", INT64_MAX, "strconv.Atoi: parsing \"99999999999999999999\": value out of range"},
      {"-99999999999999999999", INT64_MIN, "strconv.Atoi: parsing \"-99999999999999999999\": value out of range"},
      {"abc", 0, "strconv.Atoi: parsing \"abc\": invalid syntax"},
      {"", 0, "strconv.Atoi: parsing \"\": invalid syntax"},
      {"-5", -5, ""},
  };
  for (const auto& c : errs) {
    auto [v, err] = StrToInt(c.s);
    EXPECT_EQ(v, c.v) << c.s;
    EXPECT_EQ(err.text, c.err) << c.s;
    // An Error must test true exactly when it has a text.
    EXPECT_EQ(bool(err), *c.err != 0) << c.s;
  }
}

TEST(Convert, Floats) {
  const struct {
    const char* s;
    // "1_000.5" parses here although the integer functions refuse "1_000". "1e400" is out of range
    // and gives the default, not infinity.
    double with_default;  // default -7
  } cases[] = {
      {"1.5e3", 1500}, {"inf", INFINITY}, {"-Infinity", -INFINITY}, {"0x1p-2", 0.25}, {"1_000.5", 1000.5},
      {"1e400", -7}, {"", -7}, {" 1", -7}, {"1.5x", -7},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloat64WithDefaultValue(c.s, -7), c.with_default) << c.s;
  // NaN equals nothing, itself included, so it cannot stand in the table compared with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(StrToFloat64WithDefaultValue("NaN", -7)));

  auto [big, big_err] = StrToFloat64("-1e400");
  // Without a default, the range error keeps the signed infinity next to its message.
  EXPECT_EQ(big, -INFINITY);
  EXPECT_EQ(big_err.text, "strconv.ParseFloat: parsing \"-1e400\": value out of range");
  auto [bad, bad_err] = StrToFloat64("abc");
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(bad_err.text, "strconv.ParseFloat: parsing \"abc\": invalid syntax");
  auto [ok, ok_err] = StrToFloat64("2.5");
  EXPECT_EQ(ok, 2.5);
  EXPECT_FALSE(ok_err);
}

TEST(Convert, FormatStringSliceSlice) {
  Rows rows{{"a", "b"}, {"c"}};
  Rows with_empty{{"a"}, {}, {"b"}};
  EXPECT_EQ(FormatStringSliceSlice(&rows, ",", "\n"), "a,b\nc");
  EXPECT_EQ(FormatStringSliceSlice(&with_empty, ",", ";"), "a;;b");
  Rows none;
  EXPECT_EQ(FormatStringSliceSlice(&none, ",", "\n"), "");
  // A null table gives the same empty text as one without rows.
  EXPECT_EQ(FormatStringSliceSlice(nullptr, ",", "\n"), "");
}

TEST(Convert, ReadableSizes) {
  const struct {
    int64_t n;
    // Both formatters get the same format; the wyz column ignores it for numbers below 10000, as
    // the kmgt column does below 1024.
    const char* format;
    const char* kmgt;
    const char* wyz;
  } cases[] = {
      {1536, "", "1.50K", "1536"},
      {1048576, "", "1.00M", "104.86万"},
      {1023, "", "1023B", "1023"},
      {-5, "", "-5B", "-5"},
      {1099511627775, "", "1024.00G", "1.10兆"},
      {1099511627776, "%.2f", "1.00T", "1.10兆"},
      {1536, "%.0f", "2K", "1536"},
      {2560, "%.0f", "2K", "2560"},  // 2.5 rounds to even
      {3584, "%.0f", "4K", "3584"},
      {12345, "", "12.06K", "1.23万"},
      {12345, "%.10f", "12.0556640625K", "1.2345000000万"},
      {100000000, "", "95.37M", "1.00亿"},
      {9999, "", "9.76K", "9999"},
      {999999999999, "", "931.32G", "10000.00亿"},
      {1000000000000, "", "931.32G", "1.00兆"},
      {INT64_MAX, "", "8388608.00T", "9223372.04兆"},
      {INT64_MIN, "", "-9223372036854775808B", "-9223372036854775808"},
      {1536, "%e", "1.500000e+00K", "1536"},
      {1536, "%v", "1.5K", "1536"},
      {1536, "size %.1f%%", "size 1.5%K", "1536"},
      {2147483648, "%F", "2.000000G", "21.474836亿"},
      {1234567, "%g", "1.1773748397827148M", "123.4567万"},
  };
  // The unit is chosen before rounding: 1099511627775 is one short of 2^40, so it stays in G and
  // rounds to "1024.00G". INT64_MAX becomes 2^63 as a double, and 2^63 / 2^40 is exactly 8388608.
  // In "size %.1f%%" the unit follows the literal percent sign, giving "1.5%K".
  for (const auto& c : cases) {
    EXPECT_EQ(IntToKMGT(c.n, c.format), c.kmgt) << c.n << " " << c.format;
    EXPECT_EQ(IntToWYZ(c.n, c.format), c.wyz) << c.n << " " << c.format;
  }
  // Other formats go to the caller's fmt with the unit joined and the scaled value.
  std::string seen;
  double value = 0;
  // Keeps its arguments in the two variables above, so the checks can see what the formatter
  // passed as well as what it returned.
  FloatFill fill = [&](std::string_view f, double v) {
    seen = f;
    value = v;
    return std::string("filled");
  };
  EXPECT_EQ(IntToKMGT(1536, "%8.1f", fill), "filled");
  EXPECT_EQ(seen, "%8.1fK");
  // 1536 / 1024 is exact in binary, so plain equality is enough.
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(IntToWYZ(5, "%8.1f", fill), "5");  // below the first unit: "%d", no fill
}

}  // namespace
}  // namespace zerl::zk
