// Shared internals of the time package's files.
#pragma once

#include "stdlib/time/time.h"

namespace zerl::gostd::time {

inline constexpr int64_t kSecondsPerDay = 86400;
inline constexpr int64_t kSecondsPerWeek = 7 * kSecondsPerDay;

// Absolute time counts seconds from a year far before year 1 so that calendar arithmetic runs
// on unsigned values; internal time counts from year 1.
inline constexpr int64_t kAbsoluteZeroYear = -292277022399;
inline constexpr int64_t kAbsoluteToInternal = -9223371966579724800;
inline constexpr int64_t kInternalToAbsolute = -kAbsoluteToInternal;
inline constexpr int64_t kUnixToInternal = 62135596800;
inline constexpr int64_t kInternalToUnix = -kUnixToInternal;
inline constexpr int64_t kWallToInternal = 59453308800;

inline constexpr int64_t kAlpha = INT64_MIN;
inline constexpr int64_t kOmega = INT64_MAX;

extern const int32_t kDaysBefore[13];
bool isLeap(int64_t year);
int daysIn(Month m, int64_t year);
uint64_t daysSinceEpoch(int64_t year);

struct AbsDate {
  int64_t year;
  Month month;
  int day;
  int yday;  // from 0
};
AbsDate absDate(uint64_t abs, bool full);
Weekday absWeekday(uint64_t abs);
Time::HMS absClock(uint64_t abs);
Time unixTime(int64_t sec, int32_t nsec);

// The location to compute with: nullptr is UTC, Local is read on first use.
const Location& resolve(const Location* l);

// The zone a POSIX TZ rule gives at sec (names point into s); false when the rule does not
// parse.
bool tzset(std::string_view s, int64_t lastTxSec, int64_t sec, Location::Lookup* out);

}  // namespace zerl::gostd::time
