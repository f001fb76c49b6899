#include "zk/timeutil.h"

#include <atomic>
#include <cstdio>

#include "stdlib/strconv/strconv.h"
#include "zk/gocore.h"

namespace zerl::zk {

namespace gt = gostd::time;

LayoutVar TimeFormat{"2006-01-02 15:04:05"};
LayoutVar TimeFormatCompact{"20060102150405"};
LayoutVar TimeFormatCompact2{"2006/01/02 15:04:05"};
LayoutVar TimeFormatMS{"2006-01-02 15:04:05.000"};

std::string LayoutVar::get() const {
  auto& raw = const_cast<rt::GoString&>(cell.raw());
  std::atomic_ref<const uint8_t*> ptr(raw.ptr);
  std::atomic_ref<int64_t> len(raw.len);
  for (;;) {
    const uint8_t* p = ptr.load();
    int64_t n = len.load();
    if (ptr.load() == p) return p && n > 0 ? std::string(reinterpret_cast<const char*>(p), size_t(n)) : std::string();
  }
}

void LayoutVar::set(std::string_view s) {
  rt::GoString v = go::String::make(s).raw();
  auto& raw = const_cast<rt::GoString&>(cell.raw());
  std::atomic_ref<const uint8_t*>(raw.ptr).store(v.ptr);
  std::atomic_ref<int64_t>(raw.len).store(v.len);
}

namespace {

std::string Digits(int64_t v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
  return buf;
}

std::string DateText(const Time& t, std::string_view between) {
  auto d = t.Date();
  std::string s = Digits(d.year, 4);
  s += between;
  s += Digits(d.month, 2);
  s += between;
  s += Digits(d.day, 2);
  return s;
}

std::string ClockText(const Time& t, std::string_view between, bool seconds = true) {
  auto c = t.Clock();
  std::string s = Digits(c.hour, 2);
  s += between;
  s += Digits(c.min, 2);
  if (seconds) {
    s += between;
    s += Digits(c.sec, 2);
  }
  return s;
}

Time ParseOr(std::string_view layout, std::string_view s, const Time& def) {
  auto r = gt::Parse(layout, s);
  return r.ok() ? r.value : def;
}

}  // namespace

std::string GetNowDateString() { return DateText(gt::Now(), ""); }

std::string GetNowTimeString() {
  Time t = gt::Now();
  return DateText(t, "") + ClockText(t, "");
}

std::string GetNowTimeStringFormal() {
  Time t = gt::Now();
  return DateText(t, "-") + " " + ClockText(t, ":");
}

std::string GetNowTimeStringHourMinute() { return ClockText(gt::Now(), ":", false); }

std::string GetNowTimeOnlyStringBeijing() {
  return ClockText(gt::Now().In(gt::FixedZone("GMT+08:00", 8 * 3600)), "");
}

int64_t GetNowMinutesInDay() {
  auto c = gt::Now().Clock();
  return int64_t(c.hour) * 60 + c.min;
}

std::string GetNowTimeStringFormat(std::string_view layout) { return gt::Now().Format(layout); }

std::string NowToStrUTC(std::string_view layout) {
  std::string fallback = layout.empty() ? TimeFormat.get() : std::string();
  return gt::Now().UTC().Format(layout.empty() ? std::string_view(fallback) : layout);
}

std::string NowToFileName() {
  std::string s = gt::Now().String();
  for (char& c : s)
    if (c == '-' || c == ' ' || c == ':' || c == '.' || c == '+' || c == '=') c = '_';
  return s;
}

std::string GetTimeStamp(const Time& t) { return gostd::strconv::Itoa(t.Unix()); }
std::string GetTimeStampNano(const Time& t) { return gostd::strconv::Itoa(t.UnixNano()); }

std::string GetTimeStampMid(const Time& t) {
  std::string s = GetTimeStampNano(t);
  if (s.size() > 13) s.resize(13);
  return s;
}

Time GetTimeFromUnixTimeStamp(int64_t sec) { return gt::Unix(sec, 0); }

Time GetTimeFromUnixTimeStampMid(std::string_view stamp) {
  if (stamp.size() < 13) return Time();
  int64_t sec = 0, ms = 0;
  if (!gocore::ParseInt64(stamp.substr(0, 10), &sec)) sec = 0;
  if (!gocore::ParseInt64(stamp.substr(10), &ms)) ms = 0;
  // Carried into the seconds first, so a count near the int64 range cannot overflow.
  return gt::Unix(sec + ms / 1000, (ms % 1000) * 1000000);
}

std::string FormatTime(const Time& t, std::string_view layout) {
  return t.Format(layout.empty() ? kTimeFormatFixed : layout);
}

Time StrToTime(std::string_view s, const Time& def) { return ParseOr(TimeFormat.get(), s, def); }
Time StrToTimeCompact(std::string_view s, const Time& def) { return ParseOr(TimeFormatCompact.get(), s, def); }
Time StrToTimeCompactNoError(std::string_view s) { return ParseOr(TimeFormatCompact.get(), s, Time()); }

std::tuple<Time, std::optional<gt::ParseError>> StrToTimeByFormat(std::string_view s, std::string_view layout) {
  auto r = gt::ParseInLocation(layout.empty() ? kTimeFormatFixed : layout, s, gt::Local());
  if (!r.ok()) return {Time(), r.err};
  return {r.value, std::nullopt};
}

int64_t GetTimeStringDiffMS(std::string_view a, std::string_view b, std::string_view layout, int64_t def) {
  std::string_view l = gocore::TrimSpace(layout);
  std::string fallback;
  if (l.empty()) l = fallback = TimeFormat.get();
  auto ta = gt::Parse(l, a);
  if (!ta.ok()) return def;
  auto tb = gt::Parse(l, b);
  if (!tb.ok()) return def;
  return gt::DurationMilliseconds(tb.value.Sub(ta.value));
}

bool IsYesterday(std::string_view s, std::string_view layout) {
  Time y = gt::Now().Add(-24 * gt::Hour);
  return y.Format(layout.empty() ? kDateFormatFixed : layout) == s;
}

}  // namespace zerl::zk
