/*
 * Checks the time package against results recorded from Go, mostly as tables of inputs and
 * expected texts that a loop runs through, streaming the row into the failure message where the
 * values alone would not identify it. Zoned cases go through LoadLocation or FixedZone, while
 * others depend on the process's local zone. That zone is shared state: a static initialiser sets
 * TZ before main, and the expected CET and CEST names in the JSON, binary and Local tests hold
 * only because it ran before the first use of Local.
 */
#include "stdlib/time/time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gt = zerl::gostd::time;

namespace {

// Local is read once, on first use: fix it for the whole binary.
const bool kLocalZoneSet = setenv("TZ", "Europe/Berlin", 1) == 0;

// Expected values come from Go 1.19.

TEST(TimeDuration, StringAndFloatViews) {
  // The rows cover the choice of unit and both ends of the range. Below one second the text uses a
  // single unit (ns, µs or ms); from there on it is split, so 3661000000005 ns is 3661 s plus 5 ns
  // and prints as 1h1m1.000000005s. INT64_MIN has no positive counterpart in int64_t, so its
  // digits, ending in 808, can't come from simply negating it.
  struct Case {
    gt::Duration d;
    std::string_view str;
    double sec, min, hours;
  } cases[] = {
      {0LL, "0s", 0, 0, 0},
      {1LL, "1ns", 1e-09, 1.6666666666666667e-11, 2.777777777777778e-13},
      {999LL, "999ns", 9.99e-07, 1.665e-08, 2.775e-10},
      {1000LL, "1µs", 1e-06, 1.6666666666666667e-08, 2.7777777777777777e-10},
      {1001LL, "1.001µs", 1.001e-06, 1.6683333333333334e-08, 2.7805555555555556e-10},
      {1500LL, "1.5µs", 1.5e-06, 2.5e-08, 4.166666666666667e-10},
      {999999LL, "999.999µs", 0.000999999, 1.666665e-05, 2.777775e-07},
      {1000000LL, "1ms", 0.001, 1.6666666666666667e-05, 2.7777777777777776e-07},
      {1100000LL, "1.1ms", 0.0011, 1.8333333333333333e-05, 3.0555555555555553e-07},
      {2200000000LL, "2.2s", 2.2, 0.03666666666666667, 0.0006111111111111111},
      {1000000000LL, "1s", 1, 0.016666666666666666, 0.0002777777777777778},
      {61000000000LL, "1m1s", 61, 1.0166666666666666, 0.016944444444444446},
      {3661000000005LL, "1h1m1.000000005s", 3661.000000005, 61.01666666675, 1.0169444444458333},
      {360000000000000LL, "100h0m0s", 360000, 6000, 100},
      {-1LL, "-1ns", -1e-09, -1.6666666666666667e-11, -2.777777777777778e-13},
      {-1500000000LL, "-1.5s", -1.5, -0.025, -0.0004166666666666667},
      {9223372036854775807LL, "2562047h47m16.854775807s", 9.223372036854776e+09, 1.5372286728091294e+08, 2.5620477880152157e+06},
      {INT64_MIN, "-2562047h47m16.854775808s", -9.223372036854776e+09, -1.5372286728091294e+08, -2.5620477880152157e+06},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gt::DurationString(c.d), c.str);
    // EXPECT_DOUBLE_EQ accepts a difference of up to 4 ULPs, so the last bits of the division are
    // not pinned down.
    EXPECT_DOUBLE_EQ(gt::DurationSeconds(c.d), c.sec) << c.str;
    EXPECT_DOUBLE_EQ(gt::DurationMinutes(c.d), c.min) << c.str;
    EXPECT_DOUBLE_EQ(gt::DurationHours(c.d), c.hours) << c.str;
  }
  // The magnitude of INT64_MIN is one more than INT64_MAX, so the result saturates.
  EXPECT_EQ(gt::DurationAbs(INT64_MIN), INT64_MAX);
  EXPECT_EQ(gt::DurationAbs(-5), 5);
}

TEST(TimeDuration, Parse) {
  // Only zero may lack a unit: "0" and "-0" pass, "3" fails. Digits may be missing on one side of
  // the point, not on both. The limit depends on the sign: 9223372036854775808ns is out of range,
  // yet with a minus it is INT64_MIN. 9007199254740993 is 2^53+1, which a double can't hold, so
  // whole numbers need integer arithmetic. Long fractions with more digits than int64_t can take
  // are still accepted. Both Unicode signs for micro are valid. The literal "\xff" "ff" is split
  // because a hex escape would otherwise swallow the letters after it.
  struct Case {
    std::string_view in;
    gt::Duration want;
    std::string_view err;
  } cases[] = {
      {"0", 0LL, ""},
      {"5s", 5000000000LL, ""},
      {"30s", 30000000000LL, ""},
      {"1478s", 1478000000000LL, ""},
      {"-5s", -5000000000LL, ""},
      {"+5s", 5000000000LL, ""},
      {"-0", 0LL, ""},
      {"+0", 0LL, ""},
      {"5.0s", 5000000000LL, ""},
      {"5.6s", 5600000000LL, ""},
      {"5.s", 5000000000LL, ""},
      {".5s", 500000000LL, ""},
      {"1.0s", 1000000000LL, ""},
      {"1.00s", 1000000000LL, ""},
      {"1.004s", 1004000000LL, ""},
      {"1.0040s", 1004000000LL, ""},
      {"100.00100s", 100001000000LL, ""},
      {"10ns", 10LL, ""},
      {"11us", 11000LL, ""},
      {"12µs", 12000LL, ""},
      {"12μs", 12000LL, ""},
      {"13ms", 13000000LL, ""},
      {"14s", 14000000000LL, ""},
      {"15m", 900000000000LL, ""},
      {"16h", 57600000000000LL, ""},
      {"3h30m", 12600000000000LL, ""},
      {"10.5s4m", 250500000000LL, ""},
      {"-2m3.4s", -123400000000LL, ""},
      {"1h2m3s4ms5us6ns", 3723004005006LL, ""},
      {"39h9m14.425s", 140954425000000LL, ""},
      {"52763797000ns", 52763797000LL, ""},
      {"0.3333333333333333333h", 1200000000000LL, ""},
      {"9007199254740993ns", 9007199254740993LL, ""},
      {"9223372036854775807ns", 9223372036854775807LL, ""},
      {"9223372036854775.807us", 9223372036854775807LL, ""},
      {"9223372036854s775ms807us", 0LL, "time: invalid duration \"9223372036854s775ms807us\""},
      {"-9223372036854775808ns", INT64_MIN, ""},
      {"-9223372036854775.808us", INT64_MIN, ""},
      {"0.100000000000000000000h", 360000000000LL, ""},
      {"0.830103483285477580700h", 2988372539827LL, ""},
      {"", 0LL, "time: invalid duration \"\""},
      {"3", 0LL, "time: missing unit in duration \"3\""},
      {"-", 0LL, "time: invalid duration \"-\""},
      {"s", 0LL, "time: invalid duration \"s\""},
      {".", 0LL, "time: invalid duration \".\""},
      {"-.", 0LL, "time: invalid duration \"-.\""},
      {".s", 0LL, "time: invalid duration \".s\""},
      {"+.s", 0LL, "time: invalid duration \"+.s\""},
      {"1d", 0LL, "time: unknown unit \"d\" in duration \"1d\""},
      {"\x85\x85", 0LL, "time: invalid duration \"\\x85\\x85\""},
      {"\xff" "ff", 0LL, "time: invalid duration \"\\xffff\""},
      {"hello \xff" "ff world", 0LL, "time: invalid duration \"hello \\xffff world\""},
      {"9223372036854775808ns", 0LL, "time: invalid duration \"9223372036854775808ns\""},
      {"9223372036854775.808us", 0LL, "time: invalid duration \"9223372036854775.808us\""},
      {"9223372036854ms775us808ns", 0LL, "time: invalid duration \"9223372036854ms775us808ns\""},
      {"-9223372036854775809ns", 0LL, "time: invalid duration \"-9223372036854775809ns\""},
      {"1.5x", 0LL, "time: unknown unit \"x\" in duration \"1.5x\""},
      {"3000000h", 0LL, "time: invalid duration \"3000000h\""},
  };
  for (const auto& c : cases) {
    auto r = gt::ParseDuration(c.in);
    // The value is checked for failing input too: an error comes with 0, not with the part parsed
    // so far.
    EXPECT_EQ(r.value, c.want) << c.in;
    EXPECT_EQ(r.err.value_or(""), c.err) << c.in;
  }
}

TEST(TimeDuration, TruncateAndRound) {
  // Truncation goes toward zero and halves round away from it: -1.5s gives -1s and -2s. A multiple
  // of 0 leaves the duration alone. Rounding saturates: INT64_MAX is halfway between multiples of
  // 2, but the upper one does not fit, so INT64_MAX itself is returned. Likewise INT64_MIN with
  // multiple 3 would go to a value one below the range and stays at INT64_MIN.
  struct Case {
    gt::Duration d, m, trunc, round;
  } cases[] = {
      {1234567890LL, 1000000LL, 1234000000LL, 1235000000LL},
      {-1234567890LL, 1000000LL, -1234000000LL, -1235000000LL},
      {1500000000LL, 1000000000LL, 1000000000LL, 2000000000LL},
      {-1500000000LL, 1000000000LL, -1000000000LL, -2000000000LL},
      {2500000000LL, 1000000000LL, 2000000000LL, 3000000000LL},
      {7LL, 0LL, 7LL, 7LL},
      {9223372036854775807LL, 2LL, 9223372036854775806LL, 9223372036854775807LL},
      {INT64_MIN, 3LL, -9223372036854775806LL, INT64_MIN},
      {5340000000000LL, 3600000000000LL, 3600000000000LL, 3600000000000LL},
      {5400000000000LL, 3600000000000LL, 3600000000000LL, 7200000000000LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gt::DurationTruncate(c.d, c.m), c.trunc) << c.d << " " << c.m;
    EXPECT_EQ(gt::DurationRound(c.d, c.m), c.round) << c.d << " " << c.m;
  }
}

TEST(Time, DateNormalisesAndCalendarFields) {
  // Fields carry into the next larger one in both directions. Month 0 of 2011 is December 2010,
  // and month -13 is November 2009; day 0 of November is October 31; 24:60:60 plus 1000000000 ns
  // on March 1 is 01:01:01 on March 2. The ISO year may differ from the calendar year: 2012-01-01
  // is a Sunday and belongs to week 52 of 2011, while 1969-12-31 lies in week 1 of 1970. Year 0
  // exists and precedes year 1.
  struct Case {
    int64_t y, mo, d, h, mi, s, ns;
    std::string_view str;
    int64_t unix;
    int weekday, yday, isoWeek;
    int64_t isoYear;
  } cases[] = {
      {2011, 10, 31, 0, 0, 0, 0, "2011-10-31 00:00:00 +0000 UTC", 1320019200LL, 1, 304, 44, 2011LL},
      {2011, 11, 0, 0, 0, 0, 0, "2011-10-31 00:00:00 +0000 UTC", 1320019200LL, 1, 304, 44, 2011LL},
      {2011, 13, 1, 0, 0, 0, 0, "2012-01-01 00:00:00 +0000 UTC", 1325376000LL, 0, 1, 52, 2011LL},
      {2011, 0, 1, 0, 0, 0, 0, "2010-12-01 00:00:00 +0000 UTC", 1291161600LL, 3, 335, 48, 2010LL},
      {2011, -13, 1, 0, 0, 0, 0, "2009-11-01 00:00:00 +0000 UTC", 1257033600LL, 0, 305, 44, 2009LL},
      {2012, 2, 30, 0, 0, 0, 0, "2012-03-01 00:00:00 +0000 UTC", 1330560000LL, 4, 61, 9, 2012LL},
      {2011, 3, 1, 24, 60, 60, 1000000000, "2011-03-02 01:01:01 +0000 UTC", 1299027661LL, 3, 61, 9, 2011LL},
      {2011, 3, 1, -1, -1, -1, -1, "2011-02-28 22:58:58.999999999 +0000 UTC", 1298933938LL, 1, 59, 9, 2011LL},
      {2000, 1, 1, 0, 0, 0, -1, "1999-12-31 23:59:59.999999999 +0000 UTC", 946684799LL, 5, 365, 52, 1999LL},
      {1, 1, 1, 0, 0, 0, 0, "0001-01-01 00:00:00 +0000 UTC", -62135596800LL, 1, 1, 1, 1LL},
      {0, 1, 1, 0, 0, 0, 0, "0000-01-01 00:00:00 +0000 UTC", -62167219200LL, 6, 1, 52, -1LL},
      {-400, 3, 1, 0, 0, 0, 0, "-0400-03-01 00:00:00 +0000 UTC", -74784816000LL, 3, 61, 9, -400LL},
      {1969, 12, 31, 23, 59, 59, 999999999, "1969-12-31 23:59:59.999999999 +0000 UTC", -1LL, 3, 365, 1, 1970LL},
      {2000, 1, 366, 0, 0, 0, 0, "2000-12-31 00:00:00 +0000 UTC", 978220800LL, 0, 366, 52, 2000LL},
  };
  for (const auto& c : cases) {
    gt::Time t = gt::Date(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ns, gt::UTC());
    EXPECT_EQ(t.String(), c.str);
    // Unix() rounds down, not toward zero: the last nanosecond of 1969 gives -1.
    EXPECT_EQ(t.Unix(), c.unix) << c.str;
    EXPECT_EQ(t.Weekday(), c.weekday) << c.str;
    EXPECT_EQ(t.YearDay(), c.yday) << c.str;
    EXPECT_EQ(t.ISOWeek(), std::make_pair(c.isoYear, c.isoWeek)) << c.str;
  }
}

TEST(Time, ZonesTransitionsAndRules) {
  // Gaps move forward, repeated hours take the first offset, the zone file's closing rule
  // covers years past its last transition, and the south has summer over the new year.
  struct Case {
    // 02:30 on 2021-03-14 is skipped in New York. Reading it with the later offset, -0400, gives
    // 06:30 UTC, which is before the change at 07:00 UTC and therefore prints as 01:30 EST. An end
    // bound is printed in the zone that starts there. A missing bound is the zero Time: the start
    // for 1800, the end for Kolkata. Past the last transition a span also ends at the turn of the
    // UTC year, so New York's winter of 2200 stops at 19:00 EST on December 31.
    std::string_view zone;
    int64_t y, mo, d, h, mi;
    std::string_view str;
    int64_t unix;
    bool dst;
    std::string_view start, end;
  } cases[] = {
      {"America/New_York", 2021, 3, 14, 2, 30, "2021-03-14 01:30:00 -0500 EST", 1615703400LL, false, "2020-11-01 01:00:00 -0500 EST", "2021-03-14 03:00:00 -0400 EDT"},
      {"America/New_York", 2021, 11, 7, 1, 30, "2021-11-07 01:30:00 -0400 EDT", 1636263000LL, true, "2021-03-14 03:00:00 -0400 EDT", "2021-11-07 01:00:00 -0500 EST"},
      {"America/New_York", 2200, 7, 1, 12, 0, "2200-07-01 12:00:00 -0400 EDT", 7273814400LL, true, "2200-03-09 03:00:00 -0400 EDT", "2200-11-02 01:00:00 -0500 EST"},
      {"America/New_York", 2200, 12, 1, 12, 0, "2200-12-01 12:00:00 -0500 EST", 7287037200LL, false, "2200-11-02 01:00:00 -0500 EST", "2200-12-31 19:00:00 -0500 EST"},
      {"America/New_York", 1800, 1, 1, 0, 0, "1800-01-01 00:00:00 -0456 LMT", -5364644638LL, false, "0001-01-01 00:00:00 +0000 UTC", "1883-11-18 12:00:00 -0500 EST"},
      {"Australia/Sydney", 2021, 1, 1, 0, 0, "2021-01-01 00:00:00 +1100 AEDT", 1609419600LL, true, "2020-10-04 03:00:00 +1100 AEDT", "2021-04-04 02:00:00 +1000 AEST"},
      {"Australia/Sydney", 2021, 7, 1, 0, 0, "2021-07-01 00:00:00 +1000 AEST", 1625061600LL, false, "2021-04-04 02:00:00 +1000 AEST", "2021-10-03 03:00:00 +1100 AEDT"},
      {"Australia/Sydney", 2150, 1, 1, 0, 0, "2150-01-01 00:00:00 +1100 AEDT", 5680242000LL, true, "2149-10-05 03:00:00 +1100 AEDT", "2150-01-01 11:00:00 +1100 AEDT"},
      {"Asia/Kolkata", 2021, 7, 1, 0, 0, "2021-07-01 00:00:00 +0530 IST", 1625077800LL, false, "1945-10-14 23:00:00 +0530 IST", "0001-01-01 00:00:00 +0000 UTC"},
  };
  for (const auto& c : cases) {
    auto loc = gt::LoadLocation(c.zone);
    // Ends the test if the zone can't be loaded, since the rest of the loop works on loc.value.
    // The error is dereferenced only when the assertion fails.
    ASSERT_TRUE(loc.ok()) << *loc.err;
    gt::Time t = gt::Date(c.y, c.mo, c.d, c.h, c.mi, 0, 0, loc.value);
    EXPECT_EQ(t.String(), c.str);
    EXPECT_EQ(t.Unix(), c.unix) << c.str;
    EXPECT_EQ(t.IsDST(), c.dst) << c.str;
    auto [start, end] = t.ZoneBounds();
    EXPECT_EQ(start.String(), c.start) << c.str;
    EXPECT_EQ(end.String(), c.end) << c.str;
  }
}

TEST(Time, TruncateAndRound) {
  gt::Time base = gt::Date(2011, 1, 31, 13, 45, 17, 987654321, gt::UTC());
  // Multiples are counted from January 1 of year 1, not from 1970. That day was a Monday, so a
  // step of 604800 s cuts to Monday 2011-01-31. Zero and negative steps change nothing here.
  // 3000000007 ns neither divides a second nor is a whole number of them, so its remainder depends
  // on all the nanoseconds since year 1, a count too large for int64_t; the two results lie
  // exactly one step apart.
  struct Case {
    gt::Duration d;
    std::string_view trunc, round;
  } cases[] = {
      {0LL, "2011-01-31 13:45:17.987654321 +0000 UTC", "2011-01-31 13:45:17.987654321 +0000 UTC"},
      {1LL, "2011-01-31 13:45:17.987654321 +0000 UTC", "2011-01-31 13:45:17.987654321 +0000 UTC"},
      {1000LL, "2011-01-31 13:45:17.987654 +0000 UTC", "2011-01-31 13:45:17.987654 +0000 UTC"},
      {1000000000LL, "2011-01-31 13:45:17 +0000 UTC", "2011-01-31 13:45:18 +0000 UTC"},
      {7000000000LL, "2011-01-31 13:45:11 +0000 UTC", "2011-01-31 13:45:18 +0000 UTC"},
      {60000000000LL, "2011-01-31 13:45:00 +0000 UTC", "2011-01-31 13:45:00 +0000 UTC"},
      {3600000000000LL, "2011-01-31 13:00:00 +0000 UTC", "2011-01-31 14:00:00 +0000 UTC"},
      {86400000000000LL, "2011-01-31 00:00:00 +0000 UTC", "2011-02-01 00:00:00 +0000 UTC"},
      {604800000000000LL, "2011-01-31 00:00:00 +0000 UTC", "2011-01-31 00:00:00 +0000 UTC"},
      {3000000007LL, "2011-01-31 13:45:16.008182392 +0000 UTC", "2011-01-31 13:45:19.008182399 +0000 UTC"},
      {-5LL, "2011-01-31 13:45:17.987654321 +0000 UTC", "2011-01-31 13:45:17.987654321 +0000 UTC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base.Truncate(c.d).String(), c.trunc) << c.d;
    EXPECT_EQ(base.Round(c.d).String(), c.round) << c.d;
  }
  // Before year 1 the count is negative. Truncation must still go to the earlier instant, so half
  // a second past midnight is cut back to midnight, and the half rounds up to the later second.
  gt::Time neg = gt::Date(-1, 6, 1, 0, 0, 0, 500000000, gt::UTC());
  EXPECT_EQ(neg.Truncate(gt::Hour).String(), "-0001-06-01 00:00:00 +0000 UTC");
  EXPECT_EQ(neg.Round(gt::Second).String(), "-0001-06-01 00:00:01 +0000 UTC");
  EXPECT_EQ(neg.Round(7 * gt::Second + 3).String(), "-0001-06-01 00:00:00.978523429 +0000 UTC");
}

TEST(Time, AddDateSubAndUnix) {
  gt::Time base = gt::Date(2011, 1, 31, 13, 45, 17, 987654321, gt::UTC());
  // Months are added before the day is normalised: January 31 becomes February 31, which in 2011,
  // with 28 days in February, is March 3.
  EXPECT_EQ(base.AddDate(0, 1, 0).String(), "2011-03-03 13:45:17.987654321 +0000 UTC");
  // Year 2012 and month 1 - 13 = -12 lead to December 2010; day 31 + 400 then counts on to
  // 2012-02-04.
  EXPECT_EQ(base.AddDate(1, -13, 400).String(), "2012-02-04 13:45:17.987654321 +0000 UTC");
  EXPECT_EQ(base.AddDate(0, 0, -31).String(), "2010-12-31 13:45:17.987654321 +0000 UTC");

  gt::Time a = gt::Date(2020, 1, 1, 0, 0, 0, 0, gt::UTC());
  gt::Time b = gt::Date(1700, 1, 1, 0, 0, 0, 0, gt::UTC());
  // 320 years exceed the roughly 292 that a Duration can hold, so Sub saturates at the end that
  // matches the sign instead of wrapping.
  EXPECT_EQ(a.Sub(b), gt::kMaxDuration);
  EXPECT_EQ(b.Sub(a), gt::kMinDuration);
  EXPECT_EQ(a.Sub(a.Add(-1500 * gt::Millisecond)), 1500 * gt::Millisecond);

  struct Case {
    int64_t sec;
    std::string_view str;
  } cases[] = {
      {0LL, "1970-01-01 00:00:00 +0000 UTC"},
      {1LL, "1970-01-01 00:00:01 +0000 UTC"},
      {-1LL, "1969-12-31 23:59:59 +0000 UTC"},
      {1000000000LL, "2001-09-09 01:46:40 +0000 UTC"},
      {-10000000000LL, "1653-02-10 06:13:20 +0000 UTC"},
      {1099511627776LL, "36812-02-20 00:36:16 +0000 UTC"},
  };
  // The call to UTC() keeps the expected texts independent of the local zone.
  for (const auto& c : cases) EXPECT_EQ(gt::Unix(c.sec, 0).UTC().String(), c.str);
  // Nanoseconds outside [0, 1000000000) carry into the seconds: -1 borrows one second, and
  // 3000000007 adds three and leaves 7.
  EXPECT_EQ(gt::Unix(5, -1).UTC().String(), "1970-01-01 00:00:04.999999999 +0000 UTC");
  EXPECT_EQ(gt::Unix(5, 3000000007).UTC().String(), "1970-01-01 00:00:08.000000007 +0000 UTC");
  // -1500 ms is two seconds before 1970 plus 500 ms, since the nanosecond part is kept
  // non-negative.
  EXPECT_EQ(gt::UnixMilli(-1500).UTC().String(), "1969-12-31 23:59:58.5 +0000 UTC");
  EXPECT_EQ(gt::UnixMicro(1234567).UTC().String(), "1970-01-01 00:00:01.234567 +0000 UTC");
  gt::Time t = gt::Date(2020, 1, 1, 0, 0, 0, 123456789, gt::UTC());
  EXPECT_EQ(t.Unix(), 1577836800);
  // Finer digits are dropped, not rounded: the fraction .123456789 gives 123 ms.
  EXPECT_EQ(t.UnixMilli(), 1577836800123);
  EXPECT_EQ(t.UnixMicro(), 1577836800123456);
  EXPECT_EQ(t.UnixNano(), 1577836800123456789);
  EXPECT_TRUE(gt::Time{}.IsZero());
  // Year 1 is about -6.2e19 ns from 1970, outside int64_t. The expected value is that count
  // wrapped modulo 2^64, that is with 3 * 2^64 added.
  EXPECT_EQ(gt::Time{}.UnixNano(), -6795364578871345152);
}

// Signed overflow is undefined in C++, so sums that wrap as Go's do have to be made in unsigned
// arithmetic. These inputs fail if one of them is changed to plain signed addition.
TEST(Time, ExtremeValuesWrapAsInGo) {
  EXPECT_EQ(gt::Unix(INT64_MAX, 0).UTC().String(), "292277026596-12-04 15:30:07 +0000 UTC");
  // Modulo 2^64 this instant is one second after the one above, hence the same far year: 15:30:08
  // UTC less 4:56:02 is 10:34:06. The zone is still looked up by the very negative Unix seconds,
  // which picks the earliest one, LMT.
  EXPECT_EQ(gt::Unix(INT64_MIN, 0).In(gt::LoadLocation("America/New_York").value).String(),
            "292277026596-12-04 10:34:06 -0456 LMT");
  // Of the nanoseconds, INT64_MAX modulo 1000000000 remains visible as .854775807; the other
  // fields wrap.
  EXPECT_EQ(gt::Date(INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX,
                     gt::UTC()).String(),
            "292277024918-01-12 00:49:59.854775807 +0000 UTC");
  EXPECT_EQ(gt::Date(2000, 1, 1, 0, 0, 0, 0, gt::UTC()).AddDate(INT64_MIN, 0, 0).String(),
            "1999-12-31 13:26:24 +0000 UTC");
  // Two steps of INT64_MAX ns make 18446744073.709551614 s. That is too long for one Duration but
  // not for a Time, so nothing wraps here.
  EXPECT_EQ(gt::Unix(0, 0).Add(INT64_MAX).Add(INT64_MAX).UTC().String(),
            "2554-07-21 23:34:33.709551614 +0000 UTC");
}

TEST(Time, NamesAndMarshalling) {
  EXPECT_EQ(gt::MonthString(13), "%!Month(13)");
  EXPECT_EQ(gt::MonthString(0), "%!Month(0)");
  // The number is printed as an unsigned 64-bit value, so -1 has to be widened with its sign first
  // and shows as 2^64 - 1.
  EXPECT_EQ(gt::MonthString(-1), "%!Month(18446744073709551615)");
  EXPECT_EQ(gt::WeekdayString(7), "%!Weekday(7)");
  EXPECT_EQ(gt::WeekdayString(gt::Saturday), "Saturday");

  gt::Time base = gt::Date(2011, 1, 31, 13, 45, 17, 987654321, gt::UTC());
  EXPECT_EQ(base.MarshalJSON().value, "\"2011-01-31T13:45:17.987654321Z\"");
  // RFC 3339 has four digits for the year, so 10000 is refused rather than written with five.
  EXPECT_EQ(*gt::Date(10000, 1, 1, 0, 0, 0, 0, gt::UTC()).MarshalJSON().err,
            "Time.MarshalJSON: year outside of range [0,9999]");
  // The text holds only +01:00. The name CET appears because that is the offset of the local zone,
  // Berlin, at this instant.
  auto j = gt::UnmarshalJSON("\"2011-01-31T13:45:17.987+01:00\"");
  EXPECT_EQ(j.value.String(), "2011-01-31 13:45:17.987 +0100 CET");
  EXPECT_FALSE(j.err);
  EXPECT_TRUE(gt::UnmarshalJSON("null").keep);
  // The quotes belong to both the layout and the value. After the date the parser expects T and
  // finds the closing quote, which is why it is the closing quote that the message names.
  EXPECT_EQ(gt::UnmarshalJSON("\"2011-01-31\"").err->Error(),
            "parsing time \"\\\"2011-01-31\\\"\" as \"\\\"2006-01-02T15:04:05Z07:00\\\"\": cannot "
            "parse \"\\\"\" as \"T\"");
}

// Two lowercase digits per byte, high half first: 0x2d gives "2d". The loop variable is unsigned
// char because a negative char would index outside digits.
std::string hex(std::string_view b) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) s += {digits[c >> 4], digits[c & 15]};
  return s;
}

TEST(Time, BinaryForm) {
  // Go reads a negative seconds offset back as unsigned: -1h0m30s returns as -56m16s.
  const gt::Location* berlin = gt::LoadLocation("Europe/Berlin").value;
  // The encoding is a version byte, 8 bytes of seconds since year 1, 4 of nanoseconds and 2 of
  // offset in minutes, all big-endian; version 2 adds a byte for leftover seconds. Berlin's summer
  // offset is 0078, or 120 minutes, and ffff (-1) marks UTC. For Y, -3630 s is stored as -60
  // minutes and e2; e2 is read as 226, so the offset becomes -3374 s and 01:00:30 UTC shows as
  // 00:04:16. Names are not stored: CEST comes back through the local zone, X and Y do not.
  struct Case {
    gt::Time t;
    std::string_view hex, back;
  } cases[] = {
      {gt::Date(2009, 11, 10, 23, 4, 5, 123456789, gt::UTC()), "010000000ec28be865075bcd15ffff",
       "2009-11-10 23:04:05.123456789 +0000 UTC"},
      {gt::Date(2021, 6, 1, 12, 0, 0, 7, berlin), "010000000ed847fc20000000070078",
       "2021-06-01 12:00:00.000000007 +0200 CEST"},
      {gt::Date(1, 1, 1, 0, 0, 0, 0, gt::FixedZone("X", 45)), "02ffffffffffffffd30000000000002d",
       "0001-01-01 00:00:00 +0000 +0000"},
      {gt::Date(2000, 1, 1, 0, 0, 0, 0, gt::FixedZone("Y", -3600 - 30)),
       "020000000eafff48ae00000000ffc4e2", "2000-01-01 00:04:16 -0056 -0056"},
  };
  for (const auto& c : cases) {
    auto enc = c.t.MarshalBinary();
    ASSERT_TRUE(enc.ok());
    EXPECT_EQ(hex(enc.value), c.hex);
    auto dec = gt::UnmarshalBinary(enc.value);
    ASSERT_TRUE(dec.ok());
    EXPECT_EQ(dec.value.String(), c.back);
  }
  EXPECT_EQ(*gt::UnmarshalBinary("").err, "Time.UnmarshalBinary: no data");
  // This input is also too short, so the version must be checked before the length for this
  // message to appear.
  EXPECT_EQ(*gt::UnmarshalBinary("\x03").err, "Time.UnmarshalBinary: unsupported version");
  EXPECT_EQ(*gt::UnmarshalBinary("\x01\x02").err, "Time.UnmarshalBinary: invalid length");
  // An offset of -60 s would encode as -1 minute, the mark for UTC, so it is rejected instead of
  // being read back as UTC.
  EXPECT_EQ(*gt::Date(2000, 1, 1, 0, 0, 0, 0, gt::FixedZone("", -60)).MarshalBinary().err,
            "Time.MarshalBinary: unexpected zone offset");
}

TEST(Time, LocalAndLoadLocation) {
  ASSERT_TRUE(kLocalZoneSet);
  // With TZ naming a zone file, the local zone keeps that file's name instead of being called
  // "Local".
  EXPECT_EQ(gt::Local()->String(), "Europe/Berlin");
  EXPECT_EQ(gt::Date(2021, 6, 1, 12, 0, 0, 0, gt::Local()).String(),
            "2021-06-01 12:00:00 +0200 CEST");
  gt::Time base = gt::Date(2011, 1, 31, 13, 45, 17, 987654321, gt::UTC());
  EXPECT_EQ(base.Local().String(), "2011-01-31 14:45:17.987654321 +0100 CET");
  EXPECT_EQ(base.In(gt::LoadLocation("America/New_York").value).String(),
            "2011-01-31 08:45:17.987654321 -0500 EST");
  // MST in a layout asks for the abbreviation. This zone has none to print, so the offset takes
  // its place: -27000 s is -0730.
  EXPECT_EQ(gt::Date(2021, 6, 1, 12, 0, 0, 0, gt::FixedZone("", -7 * 3600 - 1800)).Format(gt::RFC1123),
            "Tue, 01 Jun 2021 12:00:00 -0730");

  // Names that climb with .. or start with a slash are refused as names, even if such a file
  // exists. America is a directory in the zone database, which gives an error of its own.
  struct Case {
    std::string_view name, err;
  } cases[] = {
      {"Nowhere/Land", "unknown time zone Nowhere/Land"},
      {"../etc/passwd", "time: invalid location name"},
      {"/etc/localtime", "time: invalid location name"},
      {"America", "is a directory"},
  };
  for (const auto& c : cases) EXPECT_EQ(gt::LoadLocation(c.name).err.value_or(""), c.err);
  EXPECT_EQ(gt::LoadLocation("Local").value, gt::Local());
  EXPECT_EQ(gt::LoadLocation("").value, gt::UTC());
  // Compares pointers, not contents. Time's == includes the location pointer, so equal times in a
  // zone loaded twice would differ if each load built a new Location.
  EXPECT_EQ(gt::LoadLocation("Europe/Paris").value, gt::LoadLocation("Europe/Paris").value);
  // "TZif" is just the magic that opens a zone file; the header that must follow is cut off.
  EXPECT_EQ(*gt::LoadLocationFromTZData("x", "TZif").err, "malformed time zone information");
}

TEST(Time, MonotonicReading) {
  gt::Time a = gt::Now();
  std::string s = a.String();
  EXPECT_NE(s.find(" m=+"), std::string::npos) << s;
  // Add has to move the monotonic reading along with the wall time; both times then carry one, and
  // their difference is exactly one second.
  gt::Time b = a.Add(gt::Second);
  EXPECT_EQ(b.Sub(a), gt::Second);
  EXPECT_TRUE(b.After(a));
  // Zone changes and rounding drop the reading, as Go does.
  EXPECT_EQ(a.UTC().String().find(" m="), std::string::npos);
  EXPECT_EQ(a.Round(0).String().find(" m="), std::string::npos);
  // == compares the stored fields, so losing the monotonic reading makes the values differ, while
  // Equal compares only the instant.
  EXPECT_FALSE(a == a.Round(0));
  EXPECT_TRUE(a.Equal(a.Round(0)));
  EXPECT_GE(gt::Since(a), 0);
}

}  // namespace
