// Locations: UTC, Local, fixed zones, zone files and POSIX TZ rules.
#include "stdlib/time/internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace zerl::gostd::time {

namespace {

// Holds no zones and no transitions; lookup answers UTC from the empty zone list, so nothing needs
// loading.
Location utcLoc("UTC", {}, {}, "");
// Stays empty until resolve meets its address and runs initLocal once. Code that reads its fields
// without going through get() first could see the unloaded state.
Location localLoc;
std::once_flag localOnce;

// Searched in this order. loadFrom adds another slash after each, and POSIX paths treat the
// doubled slash as one.
const char* const kPlatformZoneSources[] = {
    "/usr/share/zoneinfo/",
    "/usr/share/lib/zoneinfo/",
    "/usr/lib/locale/TZ/",
};

const char kBadData[] = "malformed time zone information";

// ---- POSIX TZ rules ----

bool tzsetName(std::string_view& s, std::string_view* name) {
  // Takes a zone name off the front of s. A bare name ends at a digit, comma or sign and needs at
  // least three characters; a name in angle brackets may contain those characters and is returned
  // without the brackets. "EST5EDT" gives "EST" and leaves "5EDT".
  if (s.empty()) return false;
  if (s[0] != '<') {
    for (size_t i = 0; i < s.size(); i++) {
      char c = s[i];
      if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '+') {
        if (i < 3) return false;
        *name = s.substr(0, i);
        s.remove_prefix(i);
        return true;
      }
    }
    if (s.size() < 3) return false;
    *name = s;
    s = {};
    return true;
  }
  size_t i = s.find('>');
  if (i == std::string_view::npos) return false;
  *name = s.substr(1, i - 1);
  s.remove_prefix(i + 1);
  return true;
}

// Reads a decimal number from the front of s and accepts it only within min..max. On failure s and
// *out stay as they were.
bool tzsetNum(std::string_view& s, int min, int max, int* out) {
  if (s.empty()) return false;
  int num = 0;
  for (size_t i = 0; i < s.size(); i++) {
    char c = s[i];
    if (c < '0' || c > '9') {
      if (i == 0 || num < min) return false;
      *out = num;
      s.remove_prefix(i);
      return true;
    }
    num = num * 10 + (c - '0');
    // Checked after each digit, so a long run of digits is refused before num can overflow.
    if (num > max) return false;
  }
  if (num < min) return false;
  *out = num;
  s = {};
  return true;
}

// Parses [+-]hh[:mm[:ss]] into seconds, keeping the sign as written; tzset does the flip to
// east-positive. "-3:30" gives -(10800 + 1800) = -12600. Hours go up to 168 because rule times
// share this parser and may fall days away from the named date.
bool tzsetOffset(std::string_view& s, int* out) {
  if (s.empty()) return false;
  bool neg = false;
  if (s[0] == '+') {
    s.remove_prefix(1);
  } else if (s[0] == '-') {
    s.remove_prefix(1);
    neg = true;
  }
  int hours;
  if (!tzsetNum(s, 0, 24 * 7, &hours)) return false;
  int off = hours * 3600;
  if (!s.empty() && s[0] == ':') {
    s.remove_prefix(1);
    int mins;
    if (!tzsetNum(s, 0, 59, &mins)) return false;
    off += mins * 60;
    if (!s.empty() && s[0] == ':') {
      s.remove_prefix(1);
      int secs;
      if (!tzsetNum(s, 0, 59, &secs)) return false;
      off += secs;
    }
  }
  *out = neg ? -off : off;
  return true;
}

// The meaning of day depends on kind: 1 to 365 for Julian, which never counts February 29; 0 to
// 365 for DOY, which does; 0 (Sunday) to 6 for MonthWeekDay. Only MonthWeekDay uses week and mon,
// and week 5 means the last such weekday of the month.
struct Rule {
  enum Kind { Julian, DOY, MonthWeekDay } kind = Julian;
  int day = 0, week = 0, mon = 0;
  // Seconds after local midnight on the rule's day; negative or longer than a day is allowed.
  int time = 0;
};

// Consumes one rule and leaves s at whatever follows it, so tzset can check for the comma between
// the rules and for the end of the text after the second.
bool tzsetRule(std::string_view& s, Rule* r) {
  if (s.empty()) return false;
  if (s[0] == 'J') {
    s.remove_prefix(1);
    if (!tzsetNum(s, 1, 365, &r->day)) return false;
    r->kind = Rule::Julian;
  } else if (s[0] == 'M') {
    s.remove_prefix(1);
    if (!tzsetNum(s, 1, 12, &r->mon) || s.empty() || s[0] != '.') return false;
    s.remove_prefix(1);
    if (!tzsetNum(s, 1, 5, &r->week) || s.empty() || s[0] != '.') return false;
    s.remove_prefix(1);
    if (!tzsetNum(s, 0, 6, &r->day)) return false;
    r->kind = Rule::MonthWeekDay;
  } else {
    if (!tzsetNum(s, 0, 365, &r->day)) return false;
    r->kind = Rule::DOY;
  }
  if (s.empty() || s[0] != '/') {
    // Without an explicit "/time" the change happens at 02:00 local time.
    r->time = 2 * 3600;
    return true;
  }
  s.remove_prefix(1);
  return tzsetOffset(s, &r->time);
}

// Seconds since the start of year at which rule r takes effect, for a zone at offset off.
int tzruleTime(int64_t year, const Rule& r, int off) {
  int s = 0;
  switch (r.kind) {
    case Rule::Julian:
      s = (r.day - 1) * int(kSecondsPerDay);
      // Day 60 is March 1 in this numbering, so from there on a leap year needs one more day to
      // step over February 29.
      if (isLeap(year) && r.day >= 60) s += int(kSecondsPerDay);
      break;
    case Rule::DOY:
      s = r.day * int(kSecondsPerDay);
      break;
    case Rule::MonthWeekDay: {
      // Zeller's congruence for the weekday of the first of the month.
      int m1 = (r.mon + 9) % 12 + 1;
      int64_t yy0 = year;
      if (r.mon <= 2) yy0--;
      int64_t yy1 = yy0 / 100;
      int64_t yy2 = yy0 % 100;
      // For March 2024, m1 is 1, yy1 is 20 and yy2 is 24: 2 + 1 + 24 + 6 + 5 - 40 = -2, which the
      // next line turns into 5, a Friday. January and February count as months of the previous
      // year, hence yy0.
      int dow = int(((26 * m1 - 2) / 10 + 1 + yy2 + yy2 / 4 + yy1 / 4 - 2 * yy1) % 7);
      if (dow < 0) dow += 7;
      // d is the zero-based day of the month of the first matching weekday. For M3.2.0 in 2024 it
      // is 0 - 5 + 7 = 2, March 3; one pass of the loop makes it 9, March 10.
      int d = r.day - dow;
      if (d < 0) d += 7;
      for (int i = 1; i < r.week; i++) {
        // Stops at the last matching weekday, so week 5 also works in months that have only four
        // of them.
        if (d + 7 >= daysIn(r.mon, year)) break;
        d += 7;
      }
      d += kDaysBefore[r.mon - 1];
      if (isLeap(year) && r.mon > 2) d++;
      s = d * int(kSecondsPerDay);
      break;
    }
  }
  // Subtracting the offset turns local time into UTC: 02:00 at -18000 becomes 7200 + 18000 =
  // 25200, or 07:00 UTC. The result can fall before the year's start or after its end.
  return s + r.time - off;
}

// ---- zone files ----

struct DataIO {
  std::string_view p;
  bool error = false;
  std::string_view read(size_t n) {
    // A short read drops the remaining bytes and sets error, which is not cleared again.
    // parseTZData relies on this to make several reads in a row and check once at the end.
    if (p.size() < n) {
      p = {};
      error = true;
      return {};
    }
    std::string_view r = p.substr(0, n);
    p.remove_prefix(n);
    return r;
  }
  bool big4(uint32_t* n) {
    std::string_view b = read(4);
    if (b.size() < 4) return false;
    *n = uint32_t(uint8_t(b[3])) | uint32_t(uint8_t(b[2])) << 8 | uint32_t(uint8_t(b[1])) << 16 |
         uint32_t(uint8_t(b[0])) << 24;
    return true;
  }
  bool big8(uint64_t* n) {
    // The high half comes first, so the two big4 calls must stay in this order.
    uint32_t a, b;
    bool ok1 = big4(&a), ok2 = big4(&b);
    if (!ok1 || !ok2) {
      error = true;
      return false;
    }
    *n = uint64_t(a) << 32 | b;
    return true;
  }
};

std::string errnoText(int e) {
  // Lowercases the first letter to fit Go's error style, as in "permission denied", but leaves a
  // word alone when its second letter is a capital too, as in an acronym.
  std::string s = strerror(e);
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
    s[0] = char(s[0] - 'A' + 'a');
  return s;
}

// Reads a whole file; *err is 0 on success, an errno value or -1 for a file too large.
std::string readFile(const std::string& name, int* err) {
  *err = 0;
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return {};
  }
  std::string ret;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal interrupted the read before it delivered data; try again instead of failing.
      if (errno == EINTR) continue;
      *err = errno;
      break;
    }
    if (n == 0) break;
    ret.append(buf, size_t(n));
    // The limit is 10 MiB, tested after each chunk. On this or a read error the bytes gathered so
    // far are still returned, so callers must look at *err before using them.
    if (ret.size() > (10u << 20)) {
      *err = -1;
      break;
    }
  }
  ::close(fd);
  return ret;
}

std::unique_ptr<Location> parseTZData(std::string_view name, std::string_view data);

// Reads the zone file name from the first source that has it; *err says why none did.
std::unique_ptr<Location> loadFrom(std::string_view name, const std::string& source,
                                   std::optional<std::string>* firstErr) {
  // An empty source means name is already a full path; initLocal uses this for an absolute TZ
  // value.
  std::string path = source.empty() ? std::string(name) : source + "/" + std::string(name);
  int err;
  std::string data = readFile(path, &err);
  if (err == 0) {
    auto l = parseTZData(name, data);
    // A malformed file is recorded but does not end the search, as loadLocation goes on to the
    // next source after a null result.
    if (!l && !*firstErr) *firstErr = kBadData;
    return l;
  }
  // A missing file is normal while searching several directories, so it is not recorded. Other
  // failures are, and only the first is kept.
  if (!*firstErr && err != ENOENT)
    *firstErr = err == -1 ? "time: file " + path + " is too large" : errnoText(err);
  return nullptr;
}

std::unique_ptr<Location> loadLocation(std::string_view name,
                                       const std::vector<std::string>& sources,
                                       std::optional<std::string>* firstErr) {
  for (const std::string& source : sources)
    if (auto l = loadFrom(name, source, firstErr)) return l;
  // Reached with no recorded error when every source simply lacked the file.
  if (!*firstErr) *firstErr = "unknown time zone " + std::string(name);
  return nullptr;
}

std::vector<std::string> platformSources() {
  return {std::begin(kPlatformZoneSources), std::end(kPlatformZoneSources)};
}

bool containsDotDot(std::string_view s) { return s.find("..") != std::string_view::npos; }

// Guards both maps below. Their entries are not erased, and each Location sits behind a
// unique_ptr, so pointers handed out stay valid as the maps grow.
std::mutex cacheMu;
// The transparent comparison lets LoadLocation search with a string_view without building a
// string.
std::map<std::string, std::unique_ptr<Location>, std::less<>> loadedZones;
std::map<std::pair<std::string, int>, std::unique_ptr<Location>> fixedZones;

}  // namespace

// Works out which zone a POSIX TZ string puts in force at sec, and the span of time for which that
// answer holds. lastTxSec serves only as the start of the span when the string has no daylight
// saving part. Returns false on malformed text, and callers then keep the zone of the last stored
// transition.
bool tzset(std::string_view s, int64_t lastTxSec, int64_t sec, Location::Lookup* out) {
  std::string_view stdName, dstName;
  int stdOffset = 0, dstOffset = 0;
  if (!tzsetName(s, &stdName) || !tzsetOffset(s, &stdOffset)) return false;
  // The TZ offset counts west of UTC; zones count east.
  stdOffset = -stdOffset;
  if (s.empty() || s[0] == ',') {
    *out = {stdName, stdOffset, lastTxSec, kOmega, false};
    return true;
  }
  if (!tzsetName(s, &dstName)) return false;
  if (s.empty() || s[0] == ',') {
    // Daylight time without an offset of its own is one hour ahead of standard time.
    dstOffset = stdOffset + 3600;
  } else {
    if (!tzsetOffset(s, &dstOffset)) return false;
    dstOffset = -dstOffset;
  }
  // With no rules given, daylight time runs from the second Sunday of March to the first Sunday of
  // November.
  if (s.empty()) s = ",M3.2.0,M11.1.0";
  if (s[0] != ',' && s[0] != ';') return false;
  s.remove_prefix(1);
  Rule startRule, endRule;
  if (!tzsetRule(s, &startRule) || s.empty() || s[0] != ',') return false;
  s.remove_prefix(1);
  // Text left over after the second rule makes the whole string invalid.
  if (!tzsetRule(s, &endRule) || !s.empty()) return false;

  AbsDate ad = absDate(uint64_t(sec) + uint64_t(kUnixToInternal + kInternalToAbsolute), false);
  int64_t ysec = int64_t(ad.yday) * kSecondsPerDay + sec % kSecondsPerDay;
  uint64_t d = daysSinceEpoch(ad.year);
  // The Unix time at which this year starts. The rules give seconds within the year, so adding abs
  // turns them into Unix times.
  int64_t abs = int64_t(d * kSecondsPerDay + uint64_t(kAbsoluteToInternal + kInternalToUnix));

  // Each rule is read on the clock in force just before it: the start on standard time, the end on
  // daylight time. For "EST5EDT" both happen at 02:00 local, which is 07:00 UTC in March but 06:00
  // UTC in November.
  int64_t startSec = tzruleTime(ad.year, startRule, stdOffset);
  int64_t endSec = tzruleTime(ad.year, endRule, dstOffset);
  bool dstIsDST = true, stdIsDST = false;
  // Southern hemisphere: daylight saving spans the turn of the year.
  if (endSec < startSec) {
    // Everything is exchanged together so the three cases below serve both hemispheres: after the
    // swap the "dst" variables describe the middle of the year, which here is standard time, and
    // dstIsDST is false.
    std::swap(startSec, endSec);
    std::swap(stdName, dstName);
    std::swap(stdOffset, dstOffset);
    std::swap(stdIsDST, dstIsDST);
  }
  // The span starts at the year's beginning, though the zone has usually been in force since the
  // last change of the previous year. A narrower span only costs callers another lookup.
  if (ysec < startSec) {
    *out = {stdName, stdOffset, abs, startSec + abs, stdIsDST};
  } else if (ysec >= endSec) {
    *out = {stdName, stdOffset, endSec + abs, abs + 365 * kSecondsPerDay, stdIsDST};
  } else {
    *out = {dstName, dstOffset, startSec + abs, endSec + abs, dstIsDST};
  }
  return true;
}

Location::Location(std::string name, std::vector<Zone> zones, std::vector<Trans> tx,
                   std::string extend)
    : name_(std::move(name)), zone_(std::move(zones)), tx_(std::move(tx)), extend_(std::move(extend)) {
  // Must come after the members are set, since it reads the zones, transitions and rule string.
  setCache();
}

// Going through resolve is what loads the local zone on first use, so accessors must start here
// instead of reading their own fields.
const Location& Location::get() const { return resolve(this); }

const std::string& Location::String() const { return get().name_; }

// Caches the zone in effect now, as most times handled are near now.
void Location::setCache() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  int64_t sec = ts.tv_sec;
  // Finds the last transition at or before now. If there is none, nothing is cached and lookup
  // does its full search.
  for (size_t i = 0; i < tx_.size(); i++) {
    if (tx_[i].when <= sec && (i + 1 == tx_.size() || sec < tx_[i + 1].when)) {
      cacheStart_ = tx_[i].when;
      cacheEnd_ = kOmega;
      cacheZone_ = zone_[tx_[i].index];
      if (i + 1 < tx_.size()) {
        cacheEnd_ = tx_[i + 1].when;
      } else if (!extend_.empty()) {
        // Past the last stored transition the rule string decides, and its span replaces the
        // open-ended one. If it can't be parsed, the last transition's zone is cached through
        // kOmega.
        Lookup z;
        if (tzset(extend_, cacheStart_, sec, &z)) {
          cacheStart_ = z.start;
          cacheEnd_ = z.end;
          cacheZone_ = Zone{std::string(z.name), z.offset, z.isDST};
        }
      }
      break;
    }
  }
}

// Tries the cached span, then the time before the first transition, then a binary search, and past
// the last transition the rule string. The returned start and end bound the time for which the
// answer holds, end excluded.
Location::Lookup Location::lookup(int64_t sec) const {
  const Location& l = get();
  if (l.zone_.empty()) return {"UTC", 0, kAlpha, kOmega, false};
  if (l.cacheZone_ && l.cacheStart_ <= sec && sec < l.cacheEnd_)
    return {l.cacheZone_->name, l.cacheZone_->offset, l.cacheStart_, l.cacheEnd_,
            l.cacheZone_->isDST};

  if (l.tx_.empty() || sec < l.tx_[0].when) {
    // Before the first transition: the first standard-time zone, as Go picks it.
    size_t zi = 0;
    bool firstUsed = false;
    // If no transition leads to zone 0, that zone is there to describe the time before the first
    // one and is used directly. Otherwise a standard-time zone has to be picked.
    for (const Trans& t : l.tx_) firstUsed = firstUsed || t.index == 0;
    if (firstUsed) {
      bool found = false;
      if (!l.tx_.empty() && l.zone_[l.tx_[0].index].isDST) {
        // When the first change goes into daylight time, the nearest earlier standard zone in the
        // list is the likeliest predecessor; failing that, the first standard zone anywhere, then
        // zone 0.
        for (int i = int(l.tx_[0].index) - 1; i >= 0; i--) {
          if (!l.zone_[i].isDST) {
            zi = size_t(i);
            found = true;
            break;
          }
        }
      }
      if (!found) {
        for (size_t i = 0; i < l.zone_.size(); i++) {
          if (!l.zone_[i].isDST) {
            zi = i;
            found = true;
            break;
          }
        }
      }
      if (!found) zi = 0;
    }
    const Zone& z = l.zone_[zi];
    return {z.name, z.offset, kAlpha, l.tx_.empty() ? kOmega : l.tx_[0].when, z.isDST};
  }

  int64_t end = kOmega;
  size_t lo = 0, hi = l.tx_.size();
  // Keeps tx_[lo].when <= sec < end. With transitions at 100, 200 and 300 and sec 250, the first
  // step sets lo to 1, the second sets end to 300 and hi to 2, and the answer runs from 200 to
  // 300.
  while (hi - lo > 1) {
    size_t m = lo + (hi - lo) / 2;
    int64_t lim = l.tx_[m].when;
    if (sec < lim) {
      end = lim;
      hi = m;
    } else {
      lo = m;
    }
  }
  const Zone& z = l.zone_[l.tx_[lo].index];
  Lookup r{z.name, z.offset, l.tx_[lo].when, end, z.isDST};
  if (lo == l.tx_.size() - 1 && !l.extend_.empty()) {
    Lookup e;
    if (tzset(l.extend_, r.start, sec, &e)) return e;
  }
  return r;
}

std::optional<int> Location::lookupName(std::string_view name, int64_t unix) const {
  const Location& l = get();
  // A zone of that name in effect at the instant wins over one that merely exists.
  for (const Zone& z : l.zone_) {
    if (z.name == name) {
      // Here unix is a wall-clock reading counted as if it were UTC, so subtracting the zone's
      // offset gives the instant to test. The offset returned is the one lookup found, which can
      // differ from z.offset when two zones share a name.
      auto r = l.lookup(unix - z.offset);
      if (r.name == z.name) return r.offset;
    }
  }
  // The name was not in force at that time; the first zone in the list that bears it decides.
  for (const Zone& z : l.zone_)
    if (z.name == name) return z.offset;
  return std::nullopt;
}

// Picks the local zone from TZ: unset means /etc/localtime, empty means UTC, an absolute path is
// read as a file, and other values are looked up in the platform directories. Load errors are
// dropped and end in UTC. It runs inside call_once, so it must not call a method on loc that goes
// through resolve, which would enter the same once_flag again.
void initLocal(Location& loc) {
  const char* env = getenv("TZ");
  std::optional<std::string> err;
  if (!env) {
    if (auto l = loadLocation("localtime", {"/etc"}, &err)) {
      loc = std::move(*l);
      loc.name_ = "Local";
      return;
    }
  } else if (*env) {
    std::string_view tz = env;
    if (tz[0] == ':') tz.remove_prefix(1);
    if (!tz.empty() && tz[0] == '/') {
      if (auto l = loadLocation(tz, {""}, &err)) {
        loc = std::move(*l);
        // loadLocation names the zone after the path it was given; the system's own file is shown
        // as "Local" instead.
        loc.name_ = tz == "/etc/localtime" ? "Local" : std::string(tz);
        return;
      }
    } else if (!tz.empty() && tz != "UTC") {
      if (auto l = loadLocation(tz, platformSources(), &err)) {
        loc = std::move(*l);
        return;
      }
    }
  }
  // loc still has no zones here, which lookup reads as UTC.
  loc.name_ = "UTC";
}

const Location& resolve(const Location* l) {
  if (!l) return utcLoc;
  // call_once makes concurrent first users wait until loading is done. TZ is read only at that
  // point, so later changes to it have no effect.
  if (l == &localLoc) std::call_once(localOnce, [] { initLocal(localLoc); });
  return *l;
}

const Location* UTC() { return &utcLoc; }
// Only hands out the address; loading waits until a method resolves it.
const Location* Local() { return &localLoc; }

// Equal name and offset give the same pointer on each call.
const Location* FixedZone(std::string_view name, int offset) {
  std::lock_guard<std::mutex> lock(cacheMu);
  auto key = std::make_pair(std::string(name), offset);
  auto it = fixedZones.find(key);
  if (it == fixedZones.end()) {
    // The single transition at kAlpha puts the zone in force for the whole time range, so setCache
    // can cache it at construction.
    auto l = std::make_unique<Location>(
        std::string(name), std::vector<Location::Zone>{{std::string(name), offset, false}},
        std::vector<Location::Trans>{{kAlpha, 0, false, false}}, "");
    it = fixedZones.emplace(std::move(key), std::move(l)).first;
  }
  return it->second.get();
}

namespace {

// Decodes a TZif file: a 20-byte header, six counts, then the arrays in a fixed order. Malformed
// data gives null, never a partly filled Location.
std::unique_ptr<Location> parseTZData(std::string_view name, std::string_view data) {
  DataIO d{data};
  // Left null; returning it is how each failed check below reports failure.
  std::unique_ptr<Location> bad;
  if (d.read(4) != "TZif") return bad;
  std::string_view p = d.read(16);
  if (p.size() != 16) return bad;
  int version;
  switch (p[0]) {
    case 0: version = 1; break;
    case '2': version = 2; break;
    case '3': version = 3; break;
    default: return bad;
  }
  // The order in which the counts are stored in the file; the names index n.
  enum { NUTCLocal, NStdWall, NLeap, NTime, NZone, NChar };
  size_t n[6];
  for (int i = 0; i < 6; i++) {
    uint32_t nn;
    if (!d.big4(&nn)) return bad;
    n[i] = nn;
  }
  // Version 2 and later repeat the data with 64-bit times after the 32-bit block.
  bool is64 = false;
  if (version > 1) {
    // Per entry, the 32-bit block holds 4 + 1 bytes for a transition, 6 for a zone and 8 for a
    // leap second. With 2 transitions, 2 zones and 8 name characters that is 10 + 12 + 8 = 30
    // bytes; the next line adds the second header's magic, version and padding.
    size_t skip = n[NTime] * 4 + n[NTime] + n[NZone] * 6 + n[NChar] + n[NLeap] * 8 +
                  n[NStdWall] + n[NUTCLocal];
    skip += 4 + 16;
    d.read(skip);
    is64 = true;
    for (int i = 0; i < 6; i++) {
      uint32_t nn;
      if (!d.big4(&nn)) return bad;
      n[i] = nn;
    }
  }
  size_t size = is64 ? 8 : 4;
  // These reads follow the file's layout and must keep their order. Leap seconds are read only to
  // get past them. A read that came up short is caught by the error check at the end.
  DataIO txtimes{d.read(n[NTime] * size)};
  std::string_view txzones = d.read(n[NTime]);
  DataIO zonedata{d.read(n[NZone] * 6)};
  std::string_view abbrev = d.read(n[NChar]);
  d.read(n[NLeap] * (size + 4));
  std::string_view isstd = d.read(n[NStdWall]);
  std::string_view isutc = d.read(n[NUTCLocal]);
  if (d.error) return bad;

  std::string extend;
  std::string_view rest = d.p;
  // The footer is a TZ rule string between two newlines; it covers times after the last
  // transition.
  if (rest.size() > 2 && rest[0] == '\n' && rest.back() == '\n')
    extend = std::string(rest.substr(1, rest.size() - 2));

  size_t nzone = n[NZone];
  // A Location without zones would pass for UTC in lookup, so such a file is refused.
  if (nzone == 0) return bad;
  std::vector<Location::Zone> zones(nzone);
  for (auto& z : zones) {
    uint32_t off;
    if (!zonedata.big4(&off)) return bad;
    // Offsets west of UTC are negative, so the 32 bits must be read as signed.
    z.offset = int(int32_t(off));
    std::string_view b = zonedata.read(1);
    if (b.empty()) return bad;
    z.isDST = b[0] != 0;
    b = zonedata.read(1);
    if (b.empty() || size_t(uint8_t(b[0])) >= abbrev.size()) return bad;
    // Names lie end to end, each closed by a NUL, and zones point into them: index 4 of
    // "LMT\0EST\0" gives "EST". Without a NUL the name runs to the end of the block.
    std::string_view a = abbrev.substr(uint8_t(b[0]));
    z.name = std::string(a.substr(0, a.find('\0')));
  }

  std::vector<Location::Trans> tx(n[NTime]);
  for (size_t i = 0; i < tx.size(); i++) {
    int64_t w;
    if (!is64) {
      uint32_t n4;
      if (!txtimes.big4(&n4)) return bad;
      // Going through int32_t keeps times before 1970 negative when widened.
      w = int64_t(int32_t(n4));
    } else {
      uint64_t n8;
      if (!txtimes.big8(&n8)) return bad;
      w = int64_t(n8);
    }
    tx[i].when = w;
    // setCache and lookup index the zone list with this value unchecked, so it has to be verified
    // here.
    if (size_t(uint8_t(txzones[i])) >= zones.size()) return bad;
    tx[i].index = uint8_t(txzones[i]);
    if (i < isstd.size()) tx[i].isstd = isstd[i] != 0;
    if (i < isutc.size()) tx[i].isutc = isutc[i] != 0;
  }
  // Makes zone 0 hold from the beginning of time. It also lets the rule string take effect,
  // because lookup consults that only after the last transition.
  if (tx.empty()) tx.push_back({kAlpha, 0, false, false});

  return std::make_unique<Location>(std::string(name), std::move(zones), std::move(tx),
                                    std::move(extend));
}

}  // namespace

Result<const Location*> LoadLocationFromTZData(std::string_view name, std::string_view data) {
  auto l = parseTZData(name, data);
  if (!l) return {nullptr, kBadData};
  // Ownership leaves with the raw pointer. The result is not cached, so parsing the same data
  // twice gives two separate Locations.
  return {l.release(), std::nullopt};
}

Result<const Location*> LoadLocation(std::string_view name) {
  if (name.empty() || name == "UTC") return {UTC(), std::nullopt};
  if (name == "Local") return {Local(), std::nullopt};
  // The name is joined to a directory path below, so forms that could lead out of that directory
  // are rejected.
  if (containsDotDot(name) || name[0] == '/' || name[0] == '\\')
    return {nullptr, "time: invalid location name"};
  {
    // The lock covers only the search and is dropped while files are read, so a slow disk does not
    // hold up other lookups.
    std::lock_guard<std::mutex> lock(cacheMu);
    auto it = loadedZones.find(name);
    if (it != loadedZones.end()) return {it->second.get(), std::nullopt};
  }
  std::optional<std::string> firstErr;
  std::unique_ptr<Location> l;
  const char* zi = getenv("ZONEINFO");
  // The ZONEINFO directory comes before the platform ones. If both fail, its error is the one
  // reported, unless the file was merely missing there.
  if (zi && *zi) l = loadFrom(name, zi, &firstErr);
  if (!l) {
    std::optional<std::string> err;
    l = loadLocation(name, platformSources(), &err);
    if (!l) return {nullptr, firstErr ? firstErr : err};
  }
  std::lock_guard<std::mutex> lock(cacheMu);
  // Two threads may have loaded the same zone meanwhile. emplace keeps the entry that came first,
  // so both get the same pointer and the spare copy is freed.
  auto it = loadedZones.emplace(std::string(name), std::move(l)).first;
  return {it->second.get(), std::nullopt};
}

}  // namespace zerl::gostd::time
