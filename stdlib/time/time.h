// Go's package time: instants, durations, calendar arithmetic, layouts and time zones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zerl::gostd::time {

// A value and Go's error beside it; value is what Go returns with the error.
template <class T, class E = std::string>
struct Result {
  T value{};
  std::optional<E> err;
  bool ok() const { return !err.has_value(); }
};

// ---- Duration ----

using Duration = int64_t;
inline constexpr Duration Nanosecond = 1;
inline constexpr Duration Microsecond = 1000 * Nanosecond;
inline constexpr Duration Millisecond = 1000 * Microsecond;
inline constexpr Duration Second = 1000 * Millisecond;
inline constexpr Duration Minute = 60 * Second;
inline constexpr Duration Hour = 60 * Minute;
inline constexpr Duration kMinDuration = INT64_MIN;
inline constexpr Duration kMaxDuration = INT64_MAX;

std::string DurationString(Duration d);  // "1h2m0.5s", "1.5µs", "0s"
double DurationSeconds(Duration d);
double DurationMinutes(Duration d);
double DurationHours(Duration d);
inline int64_t DurationMicroseconds(Duration d) { return d / 1000; }
inline int64_t DurationMilliseconds(Duration d) { return d / 1000000; }
Duration DurationTruncate(Duration d, Duration m);
Duration DurationRound(Duration d, Duration m);
Duration DurationAbs(Duration d);
// Errors: `time: invalid duration "x"`, `time: missing unit in duration "1"`,
// `time: unknown unit "d" in duration "1d"`.
Result<Duration> ParseDuration(std::string_view s);

// ---- Month and Weekday ----

using Month = int;  // January == 1
inline constexpr Month January = 1, February = 2, March = 3, April = 4, May = 5, June = 6,
                       July = 7, August = 8, September = 9, October = 10, November = 11,
                       December = 12;
using Weekday = int;  // Sunday == 0
inline constexpr Weekday Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4,
                         Friday = 5, Saturday = 6;
std::string MonthString(Month m);      // "January"; "%!Month(13)" out of range
std::string WeekdayString(Weekday d);  // "Sunday"; "%!Weekday(7)" out of range

// ---- Location ----

// A time zone: a list of zones and the transitions between them, and, past the last
// transition, the POSIX TZ rule of the zone file. Immutable once built; shared freely.
class Location {
 public:
  struct Zone {
    std::string name;  // abbreviation, "CET"
    int offset = 0;    // seconds east of UTC
    bool isDST = false;
  };
  struct Trans {
    int64_t when = 0;  // Unix seconds
    uint8_t index = 0;
    bool isstd = false, isutc = false;
  };
  // What lookup finds: the zone in effect at an instant and the span [start, end) it covers.
  struct Lookup {
    std::string_view name;
    int offset = 0;
    int64_t start = 0, end = 0;
    bool isDST = false;
  };

  Location() = default;
  Location(std::string name, std::vector<Zone> zones, std::vector<Trans> tx, std::string extend);

  const std::string& String() const;  // the name: "UTC", "Local", "Europe/Berlin"
  Lookup lookup(int64_t unixSec) const;
  // The offset of the zone called name at about the instant unix (for Parse).
  std::optional<int> lookupName(std::string_view name, int64_t unix) const;

 private:
  friend void initLocal(Location&);
  const Location& get() const;
  void setCache();

  std::string name_;
  std::vector<Zone> zone_;
  std::vector<Trans> tx_;
  std::string extend_;
  int64_t cacheStart_ = 0, cacheEnd_ = 0;
  std::optional<Zone> cacheZone_;
};

const Location* UTC();
// The zone from $TZ or /etc/localtime, read on first use; "UTC" when neither gives one.
const Location* Local();
// A zone always at offset seconds east of UTC. Equal arguments give the same pointer.
const Location* FixedZone(std::string_view name, int offset);
// Errors: "unknown time zone X", "time: invalid location name", "malformed time zone
// information". Each name is read once; later calls give the same pointer.
Result<const Location*> LoadLocation(std::string_view name);
Result<const Location*> LoadLocationFromTZData(std::string_view name, std::string_view data);

// ---- Time ----

// Go's *ParseError; Error() gives Go's text.
struct ParseError {
  std::string Layout, Value, LayoutElem, ValueElem, Message;
  std::string Error() const;
};

// An instant with nanosecond precision, the zone it is shown in and, for a time read from
// the clock, a monotonic reading. Same fields and encoding as Go's time.Time: wall holds a
// monotonic flag, 33 bits of seconds since 1885 and 30 bits of nanoseconds; ext the seconds
// since year 1 or the monotonic reading. loc == nullptr means UTC. The zero value is
// January 1, year 1, 00:00:00 UTC.
class Time {
 public:
  uint64_t wall = 0;
  int64_t ext = 0;
  const time::Location* loc = nullptr;

  bool After(const Time& u) const;
  bool Before(const Time& u) const;
  bool Equal(const Time& u) const;
  bool IsZero() const;
  // Go's ==: same fields, including location pointer and monotonic reading.
  bool operator==(const Time& u) const = default;

  struct YMD {
    int64_t year;
    time::Month month;
    int day;
  };
  struct HMS {
    int hour, min, sec;
  };
  YMD Date() const;
  int64_t Year() const;
  time::Month Month() const;
  int Day() const;
  time::Weekday Weekday() const;
  std::pair<int64_t, int> ISOWeek() const;  // year, week
  HMS Clock() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Nanosecond() const;
  int YearDay() const;

  Time Add(Duration d) const;
  Duration Sub(const Time& u) const;
  Time AddDate(int64_t years, int64_t months, int64_t days) const;
  Time Truncate(Duration d) const;
  Time Round(Duration d) const;

  Time UTC() const;
  Time Local() const;
  Time In(const time::Location* l) const;  // Go panics on nil; here nil means UTC
  const time::Location* Location() const;
  std::pair<std::string, int> Zone() const;  // abbreviation, offset
  std::pair<Time, Time> ZoneBounds() const;
  bool IsDST() const;

  int64_t Unix() const;
  int64_t UnixMilli() const;
  int64_t UnixMicro() const;
  int64_t UnixNano() const;

  std::string String() const;    // "2009-11-10 23:00:00 +0000 UTC", " m=+0.000001" if monotonic
  std::string GoString() const;  // "time.Date(2009, time.November, 10, 23, 0, 0, 0, time.UTC)"
  std::string Format(std::string_view layout) const;
  void AppendFormat(std::string& b, std::string_view layout) const;

  // RFC 3339 forms used by encoding/json and encoding.TextMarshaler.
  Result<std::string> MarshalText() const;
  Result<std::string> MarshalJSON() const;  // with quotes
  // The binary form of encoding.BinaryMarshaler (and gob).
  Result<std::string> MarshalBinary() const;

  // Internal helpers shared by the package's files.
  int64_t sec() const;
  int32_t nsec() const { return int32_t(wall & ((1u << 30) - 1)); }
  int64_t unixSec() const;
  void addSec(int64_t d);
  void setLoc(const time::Location* l);
  void stripMono();
  void setMono(int64_t m);
  bool hasMono() const { return (wall >> 63) != 0; }
  uint64_t abs() const;
  struct LocAbs {
    std::string_view name;
    int offset;
    uint64_t abs;
  };
  LocAbs locabs() const;
};

Time Now();
Time Unix(int64_t sec, int64_t nsec);
Time UnixMilli(int64_t msec);
Time UnixMicro(int64_t usec);
// Normalises out-of-range fields as Go does (month 13 is January of the next year, ...).
Time Date(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t min, int64_t sec,
          int64_t nsec, const Location* loc);
Duration Since(const Time& t);
Duration Until(const Time& t);

// Layouts.
inline constexpr std::string_view Layout = "01/02 03:04:05PM '06 -0700";
inline constexpr std::string_view ANSIC = "Mon Jan _2 15:04:05 2006";
inline constexpr std::string_view UnixDate = "Mon Jan _2 15:04:05 MST 2006";
inline constexpr std::string_view RubyDate = "Mon Jan 02 15:04:05 -0700 2006";
inline constexpr std::string_view RFC822 = "02 Jan 06 15:04 MST";
inline constexpr std::string_view RFC822Z = "02 Jan 06 15:04 -0700";
inline constexpr std::string_view RFC850 = "Monday, 02-Jan-06 15:04:05 MST";
inline constexpr std::string_view RFC1123 = "Mon, 02 Jan 2006 15:04:05 MST";
inline constexpr std::string_view RFC1123Z = "Mon, 02 Jan 2006 15:04:05 -0700";
inline constexpr std::string_view RFC3339 = "2006-01-02T15:04:05Z07:00";
inline constexpr std::string_view RFC3339Nano = "2006-01-02T15:04:05.999999999Z07:00";
inline constexpr std::string_view Kitchen = "3:04PM";
inline constexpr std::string_view Stamp = "Jan _2 15:04:05";
inline constexpr std::string_view StampMilli = "Jan _2 15:04:05.000";
inline constexpr std::string_view StampMicro = "Jan _2 15:04:05.000000";
inline constexpr std::string_view StampNano = "Jan _2 15:04:05.000000000";

Result<Time, ParseError> Parse(std::string_view layout, std::string_view value);

// (*Time).UnmarshalText and UnmarshalJSON: the new value. For JSON "null", keep is set: Go
// leaves the value as it was.
Result<Time, ParseError> UnmarshalText(std::string_view data);
struct JSONResult {
  Time value;
  bool keep = false;
  std::optional<ParseError> err;
};
JSONResult UnmarshalJSON(std::string_view data);
Result<Time> UnmarshalBinary(std::string_view data);
Result<Time, ParseError> ParseInLocation(std::string_view layout, std::string_view value,
                                         const Location* loc);

// Go's quoting for time's error texts: non-ASCII and control bytes as \x.., " and \ escaped.
std::string quote(std::string_view s);

}  // namespace zerl::gostd::time
