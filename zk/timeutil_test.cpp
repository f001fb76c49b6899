#include "zk/timeutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace zerl::zk {
namespace {

namespace gt = gostd::time;

Time UTCDate(int64_t y, int64_t mo, int64_t d, int64_t h, int64_t mi, int64_t s, int64_t ns = 0) {
  return gt::Date(y, mo, d, h, mi, s, ns, gt::UTC());
}

// A text of the current time against the same moment taken by the test (retried across a tick).
void ExpectNow(const std::function<std::string()>& got, const std::function<std::string()>& want) {
  std::string g, w;
  for (int i = 0; i < 3; i++) {
    g = got();
    w = want();
    if (g == w) return;
  }
  EXPECT_EQ(g, w);
}

TEST(TimeUtil, StampsAndBack) {
  Time t = UTCDate(2020, 1, 1, 0, 0, 0, 123456789);
  EXPECT_EQ(GetTimeStamp(t), "1577836800");
  EXPECT_EQ(GetTimeStampNano(t), "1577836800123456789");
  EXPECT_EQ(GetTimeStampMid(t), "1577836800123");
  EXPECT_EQ(GetTimeStampMid(UTCDate(1969, 12, 31, 23, 59, 59)), "-1000000000");
  EXPECT_EQ(GetTimeStampMid(UTCDate(1970, 1, 1, 0, 0, 1)), "1000000000");

  const struct {
    const char* stamp;
    bool zero;
    int64_t sec, nsec;
  } cases[] = {
      {"1577836800123", false, 1577836800, 123000000},
      {"157783680012", true, 0, 0},
      {"", true, 0, 0},
      {"1577836800abc", false, 1577836800, 0},
      {"abcdefghij123", false, 0, 123000000},
      {"15778368001500", false, 1577836801, 500000000},  // 1000 ms or more carry into the seconds
      {"1577836800-500", false, 1577836799, 500000000},
      {"15778368009223372036854775808", false, 1577836800, 0},  // beyond 64 bits: not a number
      {"15778368009223372036854775807", false, 1577836800 + 9223372036854775, 807000000},
      {"15778368009223372036854775", false, 1577836800 + 9223372036854, 775000000},
  };
  for (const auto& c : cases) {
    Time got = GetTimeFromUnixTimeStampMid(c.stamp);
    if (c.zero) {
      EXPECT_TRUE(got.IsZero()) << c.stamp;
      continue;
    }
    EXPECT_TRUE(got.Equal(gt::Unix(c.sec, c.nsec))) << c.stamp << ": " << got.String();
    EXPECT_EQ(got.Location(), gt::Local()) << c.stamp;
  }
  EXPECT_TRUE(GetTimeFromUnixTimeStamp(1577836800).Equal(UTCDate(2020, 1, 1, 0, 0, 0)));
  EXPECT_EQ(GetTimeFromUnixTimeStamp(0).Location(), gt::Local());
}

TEST(TimeUtil, ParsingByTheLayouts) {
  Time def = UTCDate(1999, 9, 9, 9, 9, 9);
  Time want = UTCDate(2020, 1, 2, 3, 4, 5);
  Time got = StrToTime("2020-01-02 03:04:05", def);
  EXPECT_TRUE(got.Equal(want));
  EXPECT_EQ(got.Location(), gt::UTC());
  EXPECT_TRUE(StrToTime("2020-01-02 03:04:05 ", def) == def);
  EXPECT_TRUE(StrToTimeCompact("20200102030405", def).Equal(want));
  EXPECT_TRUE(StrToTimeCompact("2020-01-02 03:04:05", def) == def);
  EXPECT_TRUE(StrToTimeCompactNoError("x").IsZero());

  auto [local, err] = StrToTimeByFormat("2020-01-02 03:04:05", "");
  EXPECT_FALSE(err.has_value());
  EXPECT_TRUE(local == gt::Date(2020, 1, 2, 3, 4, 5, 0, gt::Local()));
  auto [bad, bad_err] = StrToTimeByFormat("bad", "");
  EXPECT_TRUE(bad.IsZero());
  ASSERT_TRUE(bad_err.has_value());
  EXPECT_EQ(bad_err->Error(), "parsing time \"bad\" as \"2006-01-02 15:04:05\": cannot parse \"bad\" as \"2006\"");
  auto [by, by_err] = StrToTimeByFormat("02.01.2020", "02.01.2006");
  EXPECT_FALSE(by_err.has_value());
  EXPECT_EQ(by.Format("2006-01-02"), "2020-01-02");

  // A script's own TimeFormat reaches StrToTime but not the fixed fallbacks.
  std::string saved = TimeFormat;
  TimeFormat = TimeFormatCompact;
  EXPECT_TRUE(StrToTime("20200102030405", def).Equal(want));
  EXPECT_EQ(FormatTime(want, ""), "2020-01-02 03:04:05");
  EXPECT_FALSE(std::get<1>(StrToTimeByFormat("2020-01-02 03:04:05", "")).has_value());
  TimeFormat = saved;
  EXPECT_EQ(FormatTime(want, "15:04 Jan"), "03:04 Jan");
  EXPECT_EQ(TimeFormatMS, "2006-01-02 15:04:05.000");
  EXPECT_EQ(UTCDate(2020, 1, 2, 3, 4, 5, 999999999).Format(TimeFormatMS.get()), "2020-01-02 03:04:05.999");
  EXPECT_EQ(want.Format(TimeFormatCompact2.get()), "2020/01/02 03:04:05");
}

TEST(TimeUtil, DiffInMilliseconds) {
  const struct {
    const char *a, *b, *layout;
    int64_t want;
  } cases[] = {
      {"2020-01-01 00:00:00", "2020-01-01 00:00:01", "", 1000},
      {"2020-01-01 00:00:01", "2020-01-01 00:00:00", "", -1000},
      {"2020-01-01 00:00:00", "2020-01-01 00:00:01", "   ", 1000},
      {"2020", "2021", " 2006 ", 31622400000},
      {"00:00:00.0009", "00:00:00.0", "15:04:05.9999", 0},  // -0.9 ms truncates toward zero
      {"x", "2020-01-01 00:00:00", "", -7},
      {"2020-01-01 00:00:00", "2020-01-01", "", -7},
  };
  for (const auto& c : cases) EXPECT_EQ(GetTimeStringDiffMS(c.a, c.b, c.layout, -7), c.want) << c.a << " " << c.b;
}

TEST(TimeUtil, CurrentTimeTexts) {
  const struct {
    std::function<std::string()> got;
    const char* layout;
    const gt::Location* zone;
  } cases[] = {
      {GetNowDateString, "20060102", nullptr},
      {GetNowTimeString, "20060102150405", nullptr},
      {GetNowTimeStringFormal, "2006-01-02 15:04:05", nullptr},
      {GetNowTimeStringHourMinute, "15:04", nullptr},
      {GetNowTimeOnlyStringBeijing, "150405", gt::FixedZone("GMT+08:00", 28800)},
      {[] { return NowToStrUTC(""); }, "2006-01-02 15:04:05", gt::UTC()},
      {[] { return NowToStrUTC("15h"); }, "15h", gt::UTC()},
      {[] { return GetNowTimeStringFormat("Jan 2 2006"); }, "Jan 2 2006", nullptr},
      {[] { return IsYesterday(gt::Now().Add(-24 * gt::Hour).Format("20060102"), "") ? "yes" : "no"; }, "yes",
       nullptr},
  };
  for (const auto& c : cases) {
    ExpectNow(c.got, [&] {
      Time now = gt::Now();
      return c.zone ? now.In(c.zone).Format(c.layout) : now.Format(c.layout);
    });
  }
  EXPECT_EQ(GetNowTimeStringFormat(""), "");
  EXPECT_FALSE(IsYesterday(gt::Now().Format("20060102"), ""));
  ExpectNow([] { return std::to_string(GetNowMinutesInDay()); },
            [] {
              auto c = gt::Now().Clock();
              return std::to_string(c.hour * 60 + c.min);
            });
  std::string f = NowToFileName();
  EXPECT_TRUE(std::regex_match(f, std::regex(R"(\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d(_\d{1,9})?__\d{4}_\S+_m__\d+_\d{9})"))) << f;
}

}  // namespace
}  // namespace zerl::zk
