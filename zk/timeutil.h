// Time helpers: the current time as fixed-pattern texts, Unix stamps and their way back,
// formatting and parsing by Go layouts with defaults, and the script-settable layouts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "interp/host/values.h"
#include "stdlib/time/time.h"

namespace zerl::zk {

using Time = gostd::time::Time;

// A layout that scripts may set: a Go string cell (the script table's variable view is `cell`),
// which host code reads as a whole snapshot, so an assignment from another goroutine never gives
// it a torn pointer/length pair.
struct LayoutVar {
  go::String cell;

  std::string get() const;
  void set(std::string_view s);
  operator std::string() const { return get(); }
  LayoutVar& operator=(std::string_view s) {
    set(s);
    return *this;
  }
  bool operator==(std::string_view s) const { return get() == s; }
};

// Layouts that scripts may set; read at each call by the functions that use them.
extern LayoutVar TimeFormat;          // "2006-01-02 15:04:05"
extern LayoutVar TimeFormatCompact;   // "20060102150405"
extern LayoutVar TimeFormatCompact2;  // "2006/01/02 15:04:05"
extern LayoutVar TimeFormatMS;        // "2006-01-02 15:04:05.000"

// The start value of TimeFormat, the fallback of FormatTime and StrToTimeByFormat.
inline constexpr std::string_view kTimeFormatFixed = "2006-01-02 15:04:05";
inline constexpr std::string_view kDateFormatFixed = "20060102";

// The current local time.
std::string GetNowDateString();            // 20260102
std::string GetNowTimeString();            // 20260102150405
std::string GetNowTimeStringFormal();      // 2026-01-02 15:04:05
std::string GetNowTimeStringHourMinute();  // 15:04
std::string GetNowTimeOnlyStringBeijing(); // hhmmss at UTC+8
int64_t GetNowMinutesInDay();
std::string GetNowTimeStringFormat(std::string_view layout);  // "" for an empty layout
std::string NowToStrUTC(std::string_view layout);            // TimeFormat when empty
std::string NowToFileName();

std::string GetTimeStamp(const Time& t);      // Unix seconds
std::string GetTimeStampNano(const Time& t);  // Unix nanoseconds
std::string GetTimeStampMid(const Time& t);   // the first 13 characters of the nanoseconds
Time GetTimeFromUnixTimeStamp(int64_t sec);
Time GetTimeFromUnixTimeStampMid(std::string_view stamp);

std::string FormatTime(const Time& t, std::string_view layout);
// By TimeFormat (UTC); def on failure.
Time StrToTime(std::string_view s, const Time& def);
// By TimeFormatCompact (UTC); def, or for the NoError form the zero time, on failure.
Time StrToTimeCompact(std::string_view s, const Time& def);
Time StrToTimeCompactNoError(std::string_view s);
// In the local zone; the zero time and Go's *time.ParseError on failure.
std::tuple<Time, std::optional<gostd::time::ParseError>> StrToTimeByFormat(std::string_view s,
                                                                           std::string_view layout);
// Milliseconds from a to b, both parsed (UTC) by the trimmed layout or TimeFormat; def on failure.
int64_t GetTimeStringDiffMS(std::string_view a, std::string_view b, std::string_view layout, int64_t def);
bool IsYesterday(std::string_view s, std::string_view layout);

}  // namespace zerl::zk
