// Instants, durations and calendar arithmetic.
#include "stdlib/time/internal.h"

#include <ctime>

namespace zerl::gostd::time {

namespace {

// Keeps an instant in one of two forms, chosen by this top bit of wall. When set, wall packs 33
// bits of seconds since 1885 above 30 bits of nanoseconds, and ext holds a monotonic reading; when
// clear, ext holds seconds since year 1. Code that reads ext must test the bit first, or go
// through sec(). Calendar fields come from shifting the instant by its zone offset onto the
// absolute scale and splitting that unsigned count; Date runs the same path backwards.
constexpr uint64_t kHasMonotonic = uint64_t(1) << 63;
constexpr int64_t kMaxWall = kWallToInternal + ((int64_t(1) << 33) - 1);  // year 2157
constexpr int64_t kMinWall = kWallToInternal;                             // year 1885
constexpr uint64_t kNsecMask = (uint64_t(1) << 30) - 1;
constexpr int kNsecShift = 30;

// 400 years hold 97 leap days: one every fourth year makes 100, less the three century years not
// divisible by 400.
constexpr int64_t kDaysPer400Years = 365 * 400 + 97;
constexpr int64_t kDaysPer100Years = 365 * 100 + 24;
constexpr int64_t kDaysPer4Years = 365 * 4 + 1;

const char* const kLongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// The kernel's monotonic clock has an arbitrary start but is not moved when the wall clock is set,
// so only differences between readings mean anything.
int64_t monoNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Monotonic readings count from just before the library was loaded.
const int64_t startNano = monoNow() - 1;

std::string fmtUint(uint64_t v) {
  char buf[24];
  int w = sizeof buf;
  do {
    buf[--w] = char('0' + v % 10);
    v /= 10;
  } while (v > 0);
  return std::string(buf + w, sizeof buf - w);
}

// Go's int arithmetic wraps; these keep extreme script values defined here too.
int64_t wrapAdd(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
int64_t wrapSub(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
int64_t wrapMul(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

// Carries lo into hi until 0 <= lo < base. Adding 1 before negating keeps INT64_MIN from
// overflowing. With base 12, lo = -1 gives n = 1, so hi drops by 1 and lo becomes 11; lo = -12
// also gives n = 1 and ends at 0.
void norm(int64_t& hi, int64_t& lo, int64_t base) {
  if (lo < 0) {
    int64_t n = (-(lo + 1)) / base + 1;
    hi = wrapSub(hi, n);
    lo = wrapAdd(lo, wrapMul(n, base));
  }
  if (lo >= base) {
    int64_t n = lo / base;
    hi = wrapAdd(hi, n);
    lo = wrapSub(lo, wrapMul(n, base));
  }
}

// Doubling in unsigned arithmetic cannot overflow for a non-negative x. An exact half yields
// false, which makes the rounding callers move away from zero or up.
bool lessThanHalf(Duration x, Duration y) { return uint64_t(x) + uint64_t(x) < uint64_t(y); }

// The remainder of t modulo d (d > 0), as Go's div computes it.
Duration divRem(const Time& t, Duration d) {
  bool neg = false;
  int64_t nsec = t.nsec();
  int64_t sec = t.sec();
  // Works on the magnitude and mirrors the result at the end. For -0.7s (sec -1, nsec 300000000)
  // the magnitude is 0 s and 700000000 ns; with d = 1s the remainder 0.7s turns into 0.3s, the
  // distance up from the multiple below.
  if (sec < 0) {
    neg = true;
    sec = int64_t(0 - uint64_t(sec));
    nsec = -nsec;
    if (nsec < 0) {
      nsec += 1000000000;
      sec--;
    }
  }
  Duration r;
  // Here d divides a second evenly, so whole seconds add nothing to the remainder.
  if (d < Second && Second % (d + d) == 0) {
    r = nsec % d;
  } else if (d % Second == 0) {
    int64_t d1 = d / Second;
    r = (sec % d1) * Second + nsec;
  } else {
    // Seconds times 1e9 can exceed 64 bits, so the general case needs a 128-bit product.
    unsigned __int128 u = (unsigned __int128)uint64_t(sec) * 1000000000u + uint64_t(nsec);
    r = Duration(u % uint64_t(d));
  }
  if (neg && r != 0) r = d - r;
  return r;
}

}  // namespace

bool isLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Entry i is the number of days before month i + 1 in a common year. The thirteenth entry lets
// daysIn subtract neighbours for December too: 365 - 334 = 31.
const int32_t kDaysBefore[13] = {
    0,
    31,
    31 + 28,
    31 + 28 + 31,
    31 + 28 + 31 + 30,
    31 + 28 + 31 + 30 + 31,
    31 + 28 + 31 + 30 + 31 + 30,
    31 + 28 + 31 + 30 + 31 + 30 + 31,
    31 + 28 + 31 + 30 + 31 + 30 + 31 + 31,
    31 + 28 + 31 + 30 + 31 + 30 + 31 + 31 + 30,
    31 + 28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 31,
    31 + 28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30,
    31 + 28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30 + 31,
};

int daysIn(Month m, int64_t year) {
  if (m == February && isLeap(year)) return 29;
  return kDaysBefore[m] - kDaysBefore[m - 1];
}

// Peels off 400, 100 and 4 year cycles in turn. This works because the zero year is the first of a
// 400-year cycle, so the longer, leap-bearing part comes last in each cycle.
uint64_t daysSinceEpoch(int64_t year) {
  uint64_t y = uint64_t(year) - uint64_t(kAbsoluteZeroYear);
  uint64_t n = y / 400;
  y -= 400 * n;
  uint64_t d = kDaysPer400Years * n;
  n = y / 100;
  y -= 100 * n;
  d += kDaysPer100Years * n;
  n = y / 4;
  y -= 4 * n;
  d += kDaysPer4Years * n;
  d += 365 * y;
  return d;
}

AbsDate absDate(uint64_t abs, bool full) {
  AbsDate r{};
  uint64_t d = abs / kSecondsPerDay;
  uint64_t n = d / kDaysPer400Years;
  uint64_t y = 400 * n;
  d -= kDaysPer400Years * n;
  n = d / kDaysPer100Years;
  // The last day of a 400-year cycle is day 146096, and 146096 / 36524 gives 4, a century that
  // does not exist. Subtracting n >> 2 turns 4 into 3 and leaves 0 to 3 alone. The division by 365
  // below needs the same correction on the last day of a leap year.
  n -= n >> 2;
  y += 100 * n;
  d -= kDaysPer100Years * n;
  n = d / kDaysPer4Years;
  y += 4 * n;
  d -= kDaysPer4Years * n;
  n = d / 365;
  n -= n >> 2;
  y += n;
  d -= 365 * n;
  r.year = int64_t(y) + kAbsoluteZeroYear;
  r.yday = int(d);
  // Month and day stay zero here; callers that need just the year or the day of the year skip the
  // rest.
  if (!full) return r;

  int day = r.yday;
  if (isLeap(r.year)) {
    // Days after February 29 move back by one so that the common-year table fits; the leap day
    // itself has no place in the table and returns directly.
    if (day > 31 + 29 - 1) {
      day--;
    } else if (day == 31 + 29 - 1) {
      r.month = February;
      r.day = 29;
      return r;
    }
  }
  // No month is longer than 31 days, so this guess is right or one too low. Day 59 of a common
  // year gives 1, but the table's end for that month is 59, so it steps to 2 and yields March 1.
  int month = day / 31;
  int end = kDaysBefore[month + 1];
  int begin;
  if (day >= end) {
    month++;
    begin = end;
  } else {
    begin = kDaysBefore[month];
  }
  r.month = month + 1;
  r.day = day - begin + 1;
  return r;
}

Weekday absWeekday(uint64_t abs) {
  // The absolute zero year begins on a Monday, so the shift makes Sunday the start of each
  // seven-day block.
  uint64_t sec = (abs + uint64_t(Monday) * kSecondsPerDay) % kSecondsPerWeek;
  return Weekday(sec / kSecondsPerDay);
}

Time::HMS absClock(uint64_t abs) {
  int sec = int(abs % kSecondsPerDay);
  int hour = sec / 3600;
  sec -= hour * 3600;
  int min = sec / 60;
  sec -= min * 60;
  return {hour, min, sec};
}

Time unixTime(int64_t sec, int32_t nsec) {
  Time t;
  // nsec must already be in 0 to 999999999: it fills wall unmasked, and a negative value would set
  // the monotonic bit.
  t.wall = uint64_t(nsec);
  t.ext = int64_t(uint64_t(sec) + uint64_t(kUnixToInternal));
  t.loc = Local();
  return t;
}

// ---- Duration ----

namespace {

// Writes digits right to left and skips trailing zeros, leaving the integer part in v for the
// caller. With v = 1500 and prec 3 it writes .5 and leaves v = 1; if all digits are zero, no point
// is written either.
int fmtFrac(char* buf, int w, uint64_t& v, int prec) {
  bool print = false;
  for (int i = 0; i < prec; i++) {
    uint64_t digit = v % 10;
    print = print || digit != 0;
    if (print) buf[--w] = char(digit + '0');
    v /= 10;
  }
  if (print) buf[--w] = '.';
  return w;
}

int fmtInt(char* buf, int w, uint64_t v) {
  if (v == 0) {
    buf[--w] = '0';
  } else {
    while (v > 0) {
      buf[--w] = char(v % 10 + '0');
      v /= 10;
    }
  }
  return w;
}

}  // namespace

std::string DurationString(Duration d) {
  char buf[32];
  int w = sizeof buf;
  uint64_t u = uint64_t(d);
  bool neg = d < 0;
  // Unsigned negation gives the right magnitude even for the most negative duration, whose
  // positive counterpart does not fit in int64_t.
  if (neg) u = 0 - u;
  if (u < uint64_t(Second)) {
    int prec;
    buf[--w] = 's';
    // Reserves the byte before the s for the unit prefix, which the branches below fill in.
    --w;
    if (u == 0) return "0s";
    if (u < uint64_t(Microsecond)) {
      prec = 0;
      buf[w] = 'n';
    } else if (u < uint64_t(Millisecond)) {
      prec = 3;
      --w;
      buf[w] = '\xc2';  // µ
      buf[w + 1] = '\xb5';
    } else {
      prec = 6;
      buf[w] = 'm';
    }
    w = fmtFrac(buf, w, u, prec);
    w = fmtInt(buf, w, u);
  } else {
    buf[--w] = 's';
    w = fmtFrac(buf, w, u, 9);
    w = fmtInt(buf, w, u % 60);
    // Larger units appear only when reached, but the smaller ones then stay even at zero: 5400
    // seconds print as 1h30m0s.
    u /= 60;
    if (u > 0) {
      buf[--w] = 'm';
      w = fmtInt(buf, w, u % 60);
      u /= 60;
      if (u > 0) {
        buf[--w] = 'h';
        w = fmtInt(buf, w, u);
      }
    }
  }
  if (neg) buf[--w] = '-';
  return std::string(buf + w, sizeof buf - w);
}

double DurationSeconds(Duration d) {
  // Whole seconds and the rest are converted separately, so the full nanosecond count is not
  // rounded to a double before the division.
  return double(d / Second) + double(d % Second) / 1e9;
}
double DurationMinutes(Duration d) {
  return double(d / Minute) + double(d % Minute) / (60 * 1e9);
}
double DurationHours(Duration d) {
  return double(d / Hour) + double(d % Hour) / (60 * 60 * 1e9);
}

Duration DurationTruncate(Duration d, Duration m) {
  if (m <= 0) return d;
  // The remainder takes the sign of d, so this moves toward zero: -7 with m = 5 gives -5.
  return d - d % m;
}

// Rounds to the nearest multiple of m, halves away from zero: -8 with m = 5 has r = 3 and gives
// -10. The sums wrap in unsigned arithmetic, and a result on the wrong side of d reveals the
// overflow and is replaced by the limit.
Duration DurationRound(Duration d, Duration m) {
  if (m <= 0) return d;
  Duration r = d % m;
  if (d < 0) {
    r = -r;
    if (lessThanHalf(r, m)) return d + r;
    Duration d1 = Duration(uint64_t(d) - uint64_t(m) + uint64_t(r));
    if (d1 < d) return d1;
    return kMinDuration;
  }
  if (lessThanHalf(r, m)) return d - r;
  Duration d1 = Duration(uint64_t(d) + uint64_t(m) - uint64_t(r));
  if (d1 > d) return d1;
  return kMaxDuration;
}

Duration DurationAbs(Duration d) {
  if (d >= 0) return d;
  if (d == kMinDuration) return kMaxDuration;
  return -d;
}

std::string MonthString(Month m) {
  static const char* const names[] = {"January", "February", "March",     "April",
                                      "May",     "June",     "July",      "August",
                                      "September", "October", "November", "December"};
  if (January <= m && m <= December) return names[m - 1];
  // A negative value prints as its unsigned 64-bit form.
  return "%!Month(" + fmtUint(uint64_t(int64_t(m))) + ")";
}

std::string WeekdayString(Weekday d) {
  if (Sunday <= d && d <= Saturday) return kLongDayNames[d];
  return "%!Weekday(" + fmtUint(uint64_t(int64_t(d))) + ")";
}

// ---- Time: representation ----

int64_t Time::sec() const {
  // Shifting left by one drops the flag bit, and the right shift then drops the nanoseconds.
  if (wall & kHasMonotonic) return kWallToInternal + int64_t(wall << 1 >> (kNsecShift + 1));
  return ext;
}

int64_t Time::unixSec() const { return int64_t(uint64_t(sec()) + uint64_t(kInternalToUnix)); }

void Time::addSec(int64_t d) {
  if (wall & kHasMonotonic) {
    int64_t s = int64_t(wall << 1 >> (kNsecShift + 1));
    int64_t dsec;
    // The packed seconds can be rewritten only while they fit in 33 bits. Otherwise the monotonic
    // reading is given up and the sum is made in ext, which saturates instead of wrapping.
    if (!__builtin_add_overflow(s, d, &dsec) && 0 <= dsec && dsec <= (int64_t(1) << 33) - 1) {
      wall = (wall & kNsecMask) | uint64_t(dsec) << kNsecShift | kHasMonotonic;
      return;
    }
    stripMono();
  }
  int64_t sum;
  if (!__builtin_add_overflow(ext, d, &sum)) {
    ext = sum;
  } else if (d > 0) {
    ext = INT64_MAX;
  } else {
    ext = -INT64_MAX;
  }
}

void Time::setLoc(const time::Location* l) {
  // UTC is stored as nullptr, and Location() maps it back.
  if (l == time::UTC()) l = nullptr;
  stripMono();
  loc = l;
}

void Time::stripMono() {
  if (wall & kHasMonotonic) {
    // sec() must run before the mask, since it reads the seconds packed in wall.
    ext = sec();
    wall &= kNsecMask;
  }
}

void Time::setMono(int64_t m) {
  if (!(wall & kHasMonotonic)) {
    int64_t s = ext;
    // Seconds outside the 33-bit range cannot be packed, so the time stays as it was, without a
    // reading.
    if (s < kMinWall || kMaxWall < s) return;
    wall |= kHasMonotonic | uint64_t(s - kMinWall) << kNsecShift;
  }
  ext = m;
}

bool Time::After(const Time& u) const {
  // When both times carry a reading, ext alone decides and the wall clock is ignored; Before,
  // Equal and Sub follow the same rule.
  if (wall & u.wall & kHasMonotonic) return ext > u.ext;
  int64_t ts = sec(), us = u.sec();
  return ts > us || (ts == us && nsec() > u.nsec());
}

bool Time::Before(const Time& u) const {
  if (wall & u.wall & kHasMonotonic) return ext < u.ext;
  int64_t ts = sec(), us = u.sec();
  return ts < us || (ts == us && nsec() < u.nsec());
}

bool Time::Equal(const Time& u) const {
  if (wall & u.wall & kHasMonotonic) return ext == u.ext;
  return sec() == u.sec() && nsec() == u.nsec();
}

bool Time::IsZero() const { return sec() == 0 && nsec() == 0; }

// Seconds on the absolute scale after adding the zone offset, so the calendar functions yield
// local fields.
uint64_t Time::abs() const {
  int64_t s = unixSec();
  const time::Location& l = resolve(loc);
  if (&l != time::UTC()) s = wrapAdd(s, l.lookup(s).offset);
  return uint64_t(s) + uint64_t(kUnixToInternal + kInternalToAbsolute);
}

Time::LocAbs Time::locabs() const {
  LocAbs r{};
  int64_t s = unixSec();
  const time::Location& l = resolve(loc);
  if (&l != time::UTC()) {
    auto z = l.lookup(s);
    r.name = z.name;
    r.offset = z.offset;
    s = wrapAdd(s, z.offset);
  } else {
    r.name = "UTC";
  }
  r.abs = uint64_t(s) + uint64_t(kUnixToInternal + kInternalToAbsolute);
  return r;
}

// ---- Time: calendar fields ----

Time::YMD Time::Date() const {
  AbsDate d = absDate(abs(), true);
  return {d.year, d.month, d.day};
}
int64_t Time::Year() const { return absDate(abs(), false).year; }
Month Time::Month() const { return absDate(abs(), true).month; }
int Time::Day() const { return absDate(abs(), true).day; }
Weekday Time::Weekday() const { return absWeekday(abs()); }

std::pair<int64_t, int> Time::ISOWeek() const {
  uint64_t a = abs();
  // An ISO week belongs to the year that holds its Thursday, so the date moves to that Thursday
  // first. Friday 2021-01-01 moves to 2020-12-31, whose yday 365 gives week 53 of 2020.
  int d = Thursday - absWeekday(a);
  if (d == 4) d = -3;  // Sunday
  a += uint64_t(int64_t(d)) * kSecondsPerDay;
  AbsDate ad = absDate(a, false);
  return {ad.year, ad.yday / 7 + 1};
}

Time::HMS Time::Clock() const { return absClock(abs()); }
int Time::Hour() const { return int(abs() % kSecondsPerDay) / 3600; }
int Time::Minute() const { return int(abs() % 3600) / 60; }
int Time::Second() const { return int(abs() % 60); }
int Time::Nanosecond() const { return nsec(); }
int Time::YearDay() const { return absDate(abs(), false).yday + 1; }

// ---- Time: arithmetic ----

Time Time::Add(Duration d) const {
  Time t = *this;
  int64_t dsec = d / 1000000000;
  // The remainder carries the sign of d, so the sum lies strictly between -1e9 and 2e9 and one
  // carry or borrow is enough.
  int32_t ns = t.nsec() + int32_t(d % 1000000000);
  if (ns >= 1000000000) {
    dsec++;
    ns -= 1000000000;
  } else if (ns < 0) {
    dsec--;
    ns += 1000000000;
  }
  t.wall = (t.wall & ~kNsecMask) | uint64_t(ns);
  t.addSec(dsec);
  // Tested again because addSec may have dropped the reading, after which ext holds seconds and
  // must not take nanoseconds.
  if (t.wall & kHasMonotonic) {
    int64_t te;
    if (__builtin_add_overflow(t.ext, d, &te)) {
      t.stripMono();
    } else {
      t.ext = te;
    }
  }
  return t;
}

Duration Time::Sub(const Time& u) const {
  if (wall & u.wall & kHasMonotonic) {
    int64_t d;
    if (__builtin_sub_overflow(ext, u.ext, &d)) return ext > u.ext ? kMaxDuration : kMinDuration;
    return d;
  }
  // The product may wrap. Adding the result back to u exposes that, and the order of the two times
  // then picks the limit to return.
  Duration d = Duration((uint64_t(sec()) - uint64_t(u.sec())) * uint64_t(time::Second) +
                        uint64_t(int64_t(nsec() - u.nsec())));
  if (u.Add(d).Equal(*this)) return d;
  if (Before(u)) return kMinDuration;
  return kMaxDuration;
}

Time Time::AddDate(int64_t years, int64_t months, int64_t days) const {
  YMD ymd = Date();
  HMS c = Clock();
  // Out-of-range fields are left for Date to carry over: January 31 plus one month is February 31,
  // which becomes March 3 in a common year.
  return time::Date(wrapAdd(ymd.year, years), wrapAdd(ymd.month, months), wrapAdd(ymd.day, days),
                    c.hour, c.min, c.sec, nsec(), Location());
}

Time Time::Truncate(Duration d) const {
  Time t = *this;
  t.stripMono();
  if (d <= 0) return t;
  // divRem is never negative, so this moves back to a multiple of d counted from year 1, also for
  // earlier times.
  return t.Add(-divRem(t, d));
}

Time Time::Round(Duration d) const {
  Time t = *this;
  t.stripMono();
  if (d <= 0) return t;
  Duration r = divRem(t, d);
  if (lessThanHalf(r, d)) return t.Add(-r);
  return t.Add(d - r);
}

// ---- Time: zones ----

Time Time::UTC() const {
  Time t = *this;
  t.setLoc(time::UTC());
  return t;
}

Time Time::Local() const {
  Time t = *this;
  t.setLoc(time::Local());
  return t;
}

Time Time::In(const time::Location* l) const {
  Time t = *this;
  t.setLoc(l ? l : time::UTC());
  return t;
}

const time::Location* Time::Location() const { return loc ? loc : time::UTC(); }

std::pair<std::string, int> Time::Zone() const {
  auto z = resolve(loc).lookup(unixSec());
  return {std::string(z.name), z.offset};
}

std::pair<Time, Time> Time::ZoneBounds() const {
  auto z = resolve(loc).lookup(unixSec());
  Time start, end;
  // kAlpha and kOmega mark a zone period without a start or end; that side is returned as the zero
  // Time.
  if (z.start != kAlpha) {
    start = unixTime(z.start, 0);
    start.setLoc(loc);
  }
  if (z.end != kOmega) {
    end = unixTime(z.end, 0);
    end.setLoc(loc);
  }
  return {start, end};
}

bool Time::IsDST() const { return resolve(loc).lookup(Unix()).isDST; }

int64_t Time::Unix() const { return unixSec(); }
int64_t Time::UnixMilli() const {
  // Nanoseconds count forward from the second even before 1970, so the result rounds down, not
  // toward zero.
  return int64_t(uint64_t(unixSec()) * 1000 + uint64_t(nsec() / 1000000));
}
int64_t Time::UnixMicro() const {
  return int64_t(uint64_t(unixSec()) * 1000000 + uint64_t(nsec() / 1000));
}
int64_t Time::UnixNano() const {
  return int64_t(uint64_t(unixSec()) * 1000000000 + uint64_t(nsec()));
}

// ---- Binary form: version, seconds since year 1, nanoseconds, zone offset in minutes ----

Result<std::string> Time::MarshalBinary() const {
  int16_t offsetMin;  // -1 is UTC
  int8_t offsetSec = 0;
  uint8_t version = 1;
  if (Location() == time::UTC()) {
    offsetMin = -1;
  } else {
    int offset = Zone().second;
    if (offset % 60 != 0) {
      version = 2;
      offsetSec = int8_t(offset % 60);
    }
    offset /= 60;
    // The value -1 is reserved for UTC, so a real offset that comes to -1 minute cannot be
    // encoded.
    if (offset < -32768 || offset == -1 || offset > 32767)
      return {"", "Time.MarshalBinary: unexpected zone offset"};
    offsetMin = int16_t(offset);
  }
  int64_t s = sec();
  int32_t ns = nsec();
  std::string enc(1, char(version));
  // Fields go out in big-endian order; the monotonic reading and the zone name are not written.
  for (int sh = 56; sh >= 0; sh -= 8) enc += char(uint64_t(s) >> sh);
  for (int sh = 24; sh >= 0; sh -= 8) enc += char(uint32_t(ns) >> sh);
  enc += char(uint16_t(offsetMin) >> 8);
  enc += char(uint16_t(offsetMin));
  if (version == 2) enc += char(offsetSec);
  return {enc, std::nullopt};
}

Result<Time> UnmarshalBinary(std::string_view data) {
  if (data.empty()) return {Time{}, "Time.UnmarshalBinary: no data"};
  uint8_t version = uint8_t(data[0]);
  if (version != 1 && version != 2) return {Time{}, "Time.UnmarshalBinary: unsupported version"};
  size_t want = 1 + 8 + 4 + 2 + (version == 2 ? 1 : 0);
  if (data.size() != want) return {Time{}, "Time.UnmarshalBinary: invalid length"};
  auto byte = [&](size_t i) { return uint64_t(uint8_t(data[i])); };
  uint64_t s = 0;
  for (size_t i = 1; i <= 8; i++) s = s << 8 | byte(i);
  uint32_t ns = 0;
  for (size_t i = 9; i <= 12; i++) ns = ns << 8 | uint32_t(byte(i));
  int offset = int(int16_t(uint16_t(byte(13) << 8 | byte(14)))) * 60;
  if (version == 2) offset += int(uint8_t(data[15]));  // unsigned, as Go reads it
  Time t;
  t.wall = uint64_t(int32_t(ns));
  t.ext = int64_t(s);
  // An offset field of -1 minute is the UTC marker. Any other offset becomes Local if the local
  // zone has that offset at this instant, else an unnamed fixed zone.
  if (offset == -60) {
    t.setLoc(UTC());
  } else if (resolve(Local()).lookup(t.unixSec()).offset == offset) {
    t.setLoc(Local());
  } else {
    t.setLoc(FixedZone("", offset));
  }
  return {t, std::nullopt};
}

// ---- Constructors ----

Time Now() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  int64_t mono = monoNow() - startNano;
  int64_t sec = int64_t(ts.tv_sec) + kUnixToInternal - kMinWall;
  Time t;
  // Times before 1885 turn into huge unsigned values, so one shift catches both ends of the range;
  // such times keep full seconds and no monotonic reading.
  if (uint64_t(sec) >> 33 != 0) {
    t.wall = uint64_t(ts.tv_nsec);
    t.ext = sec + kMinWall;
  } else {
    t.wall = kHasMonotonic | uint64_t(sec) << kNsecShift | uint64_t(ts.tv_nsec);
    t.ext = mono;
  }
  t.loc = Local();
  return t;
}

Time Unix(int64_t sec, int64_t nsec) {
  if (nsec < 0 || nsec >= 1000000000) {
    int64_t n = nsec / 1000000000;
    sec = wrapAdd(sec, n);
    nsec -= n * 1000000000;
    // Division truncates toward zero, so a negative rest borrows a second: Unix(5, -1) becomes 4 s
    // and 999999999 ns.
    if (nsec < 0) {
      nsec += 1000000000;
      sec--;
    }
  }
  return unixTime(sec, int32_t(nsec));
}

Time UnixMilli(int64_t msec) { return Unix(msec / 1000, (msec % 1000) * 1000000); }
Time UnixMicro(int64_t usec) { return Unix(usec / 1000000, (usec % 1000000) * 1000); }

Time Date(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t min, int64_t sec,
          int64_t nsec, const Location* loc) {
  if (!loc) loc = UTC();
  int64_t m = wrapSub(month, 1);
  norm(year, m, 12);
  month = m + 1;
  // Runs from the smallest unit up, since each step carries into the next. Surplus days are not
  // carried into months; they simply add to the day count below.
  norm(sec, nsec, 1000000000);
  norm(min, sec, 60);
  norm(hour, min, 60);
  norm(day, hour, 24);

  uint64_t d = daysSinceEpoch(year);
  d += uint64_t(kDaysBefore[month - 1]);
  if (isLeap(year) && month >= March) d++;
  d += uint64_t(day) - 1;
  uint64_t abs = d * kSecondsPerDay;
  abs += uint64_t(hour * 3600 + min * 60 + sec);
  int64_t unix = int64_t(abs + uint64_t(kAbsoluteToInternal + kInternalToUnix));

  // The offset depends on the instant, which is not yet known, so the first lookup treats the
  // local clock as UTC. For 05:00 in New York on 2024-03-10 it finds -5h, giving 10:00 UTC, past
  // that period's end at 07:00; the second lookup finds -4h and the result is 09:00 UTC.
  auto z = resolve(loc).lookup(unix);
  int offset = z.offset;
  if (offset != 0) {
    int64_t utc = wrapSub(unix, offset);
    if (utc < z.start || utc >= z.end) offset = resolve(loc).lookup(utc).offset;
    unix = wrapSub(unix, offset);
  }
  Time t = unixTime(unix, int32_t(nsec));
  t.setLoc(loc);
  return t;
}

Duration Since(const Time& t) {
  Time now;
  if (t.hasMono()) {
    // Sub compares only ext when both flags are set, so the wall seconds can stay empty and the
    // realtime clock need not be read.
    now.wall = kHasMonotonic;
    now.ext = monoNow() - startNano;
  } else {
    now = Now();
  }
  return now.Sub(t);
}

Duration Until(const Time& t) {
  Time now;
  if (t.hasMono()) {
    now.wall = kHasMonotonic;
    now.ext = monoNow() - startNano;
  } else {
    now = Now();
  }
  return t.Sub(now);
}

}  // namespace zerl::gostd::time
