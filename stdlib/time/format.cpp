// Layout-driven formatting and parsing of times, and duration parsing.
#include "stdlib/time/internal.h"

namespace zerl::gostd::time {

namespace {

// Layout elements. The low byte numbers them; the flags say which fields an element needs;
// fractional seconds carry their digit count and separator in the high bits.
enum : int {
  // The need flags sit just above the low byte. Each run below starts with a flag added, and the
  // following enumerators count up from it, so stdMonth is 258 and carries stdNeedDate as well.
  stdNeedDate = 1 << 8,
  stdNeedClock = 2 << 8,
  // Bits 16 to 27 hold the digit count of a fraction, and bit 28 is set when its separator is a
  // comma.
  stdArgShift = 16,
  stdSeparatorShift = 28,
  // Keeps the element number and its need flags but drops the fraction's digit count and
  // separator. Switches on an element mask with it, or fractions would match no case.
  stdMask = (1 << stdArgShift) - 1,

  stdLongMonth = 1 + stdNeedDate,  // "January"
  stdMonth,                        // "Jan"
  stdNumMonth,                     // "1"
  stdZeroMonth,                    // "01"
  stdLongWeekDay,                  // "Monday"
  stdWeekDay,                      // "Mon"
  stdDay,                          // "2"
  stdUnderDay,                     // "_2"
  stdZeroDay,                      // "02"
  stdUnderYearDay,                 // "__2"
  stdZeroYearDay,                  // "002"
  // Restarts at 12 because the date elements used 1 to 11. Adding an element to a run means moving
  // the start of the later runs, so that the low bytes stay unique.
  stdHour = 12 + stdNeedClock,     // "15"
  stdHour12,                       // "3"
  stdZeroHour12,                   // "03"
  stdMinute,                       // "4"
  stdZeroMinute,                   // "04"
  stdSecond,                       // "5"
  stdZeroSecond,                   // "05"
  stdLongYear = 19 + stdNeedDate,  // "2006"
  stdYear,                         // "06"
  stdPM = 21 + stdNeedClock,       // "PM"
  stdpm,                           // "pm"
  // No need flag from here on: zones come from the looked-up offset and name, and fractions from
  // the nanoseconds, so neither needs the date or clock worked out.
  stdTZ = 23,                      // "MST"
  stdISO8601TZ,                    // "Z0700"
  stdISO8601SecondsTZ,             // "Z070000"
  stdISO8601ShortTZ,               // "Z07"
  stdISO8601ColonTZ,               // "Z07:00"
  stdISO8601ColonSecondsTZ,        // "Z07:00:00"
  stdNumTZ,                        // "-0700"
  stdNumSecondsTz,                 // "-070000"
  stdNumShortTZ,                   // "-07"
  stdNumColonTZ,                   // "-07:00"
  stdNumColonSecondsTZ,            // "-07:00:00"
  stdFracSecond0,                  // ".0", ".00", ... trailing zeros kept
  stdFracSecond9,                  // ".9", ".99", ... trailing zeros dropped
};

// Indexed by the digit after the zero, less one: "01" is the month, "02" the day, on to "06" for
// the year. The order must follow those digits.
const int std0x[] = {stdZeroMonth, stdZeroDay, stdZeroHour12, stdZeroMinute, stdZeroSecond,
                     stdYear};

// Starts at Sunday because absWeekday's result indexes it directly.
const char* const kLongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const kShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Starts at 0 for January, while months count from 1, hence the month - 1 and m + 1 where it is
// used.
const char* const kShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonthNames[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};

// False past the end of s, so callers can look ahead without checking the length.
bool isDigit(std::string_view s, size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

// Used to keep "Jan" and "Mon" inside longer words, such as "Janet" or "Month", as literal text.
bool startsWithLowerCase(std::string_view s) { return !s.empty() && s[0] >= 'a' && s[0] <= 'z'; }

// Packs a fraction element into one int. ",00" gives stdFracSecond0 with 2 in the digit count and
// the comma bit set; digitsLen and separator unpack it.
int stdFracSecond(int code, int n, char c) {
  int r = code | ((n & 0xfff) << stdArgShift);
  if (c != '.') r |= 1 << stdSeparatorShift;
  return r;
}

int digitsLen(int std) { return (std >> stdArgShift) & 0xfff; }
char separator(int std) { return (std >> stdSeparatorShift) == 0 ? '.' : ','; }

// The pieces are views into the layout and hold no copy, so they last only as long as the layout
// text does.
struct Chunk {
  std::string_view prefix;
  // 0 means no element was found; prefix then holds the whole layout.
  int std;
  std::string_view suffix;
};

// The first layout element of layout, with the text before and after it.
Chunk nextStdChunk(std::string_view l) {
  // substr shortens at the end of l, so a word that does not fit simply compares unequal.
  auto at = [&](size_t i, std::string_view w) { return l.substr(i, w.size()) == w; };
  for (size_t i = 0; i < l.size(); i++) {
    switch (l[i]) {
      case 'J':
        if (at(i, "Jan")) {
          // The full name is tried before "Jan", which would otherwise match and leave "uary" as
          // literal text.
          if (at(i, "January")) return {l.substr(0, i), stdLongMonth, l.substr(i + 7)};
          if (!startsWithLowerCase(l.substr(i + 3)))
            return {l.substr(0, i), stdMonth, l.substr(i + 3)};
        }
        break;
      case 'M':
        if (l.size() >= i + 3) {
          if (at(i, "Mon")) {
            if (at(i, "Monday")) return {l.substr(0, i), stdLongWeekDay, l.substr(i + 6)};
            if (!startsWithLowerCase(l.substr(i + 3)))
              return {l.substr(0, i), stdWeekDay, l.substr(i + 3)};
          }
          if (at(i, "MST")) return {l.substr(0, i), stdTZ, l.substr(i + 3)};
        }
        break;
      case '0':
        // The digits 1 to 6 index std0x. "002" has a second zero, so it falls through to the test
        // below.
        if (l.size() >= i + 2 && '1' <= l[i + 1] && l[i + 1] <= '6')
          return {l.substr(0, i), std0x[l[i + 1] - '1'], l.substr(i + 2)};
        if (at(i, "002")) return {l.substr(0, i), stdZeroYearDay, l.substr(i + 3)};
        break;
      case '1':
        // "15" is the hour; any other "1" is the month without padding, so "11" reads as two
        // months.
        if (l.size() >= i + 2 && l[i + 1] == '5') return {l.substr(0, i), stdHour, l.substr(i + 2)};
        return {l.substr(0, i), stdNumMonth, l.substr(i + 1)};
      case '2':
        // "2006" goes first, or the year would be taken as day "2" followed by other text.
        if (at(i, "2006")) return {l.substr(0, i), stdLongYear, l.substr(i + 4)};
        return {l.substr(0, i), stdDay, l.substr(i + 1)};
      case '_':
        if (l.size() >= i + 2 && l[i + 1] == '2') {
          // "_2006" is a literal "_" and then the year.
          if (at(i + 1, "2006")) return {l.substr(0, i + 1), stdLongYear, l.substr(i + 5)};
          return {l.substr(0, i), stdUnderDay, l.substr(i + 2)};
        }
        // Reached when the second character is not "2", so "_2" and "__2" cannot be confused.
        if (at(i, "__2")) return {l.substr(0, i), stdUnderYearDay, l.substr(i + 3)};
        break;
      case '3':
        return {l.substr(0, i), stdHour12, l.substr(i + 1)};
      case '4':
        return {l.substr(0, i), stdMinute, l.substr(i + 1)};
      case '5':
        return {l.substr(0, i), stdSecond, l.substr(i + 1)};
      case 'P':
        if (at(i, "PM")) return {l.substr(0, i), stdPM, l.substr(i + 2)};
        break;
      case 'p':
        if (at(i, "pm")) return {l.substr(0, i), stdpm, l.substr(i + 2)};
        break;
      case '-':
        // Longer forms are tested before the shorter ones that begin them: "-07:00:00" before
        // "-07:00" before "-07". Otherwise the rest of the zone would be left as literal text. The
        // "Z" forms below follow the same order.
        if (at(i, "-070000")) return {l.substr(0, i), stdNumSecondsTz, l.substr(i + 7)};
        if (at(i, "-07:00:00")) return {l.substr(0, i), stdNumColonSecondsTZ, l.substr(i + 9)};
        if (at(i, "-0700")) return {l.substr(0, i), stdNumTZ, l.substr(i + 5)};
        if (at(i, "-07:00")) return {l.substr(0, i), stdNumColonTZ, l.substr(i + 6)};
        if (at(i, "-07")) return {l.substr(0, i), stdNumShortTZ, l.substr(i + 3)};
        break;
      case 'Z':
        if (at(i, "Z070000")) return {l.substr(0, i), stdISO8601SecondsTZ, l.substr(i + 7)};
        if (at(i, "Z07:00:00")) return {l.substr(0, i), stdISO8601ColonSecondsTZ, l.substr(i + 9)};
        if (at(i, "Z0700")) return {l.substr(0, i), stdISO8601TZ, l.substr(i + 5)};
        if (at(i, "Z07:00")) return {l.substr(0, i), stdISO8601ColonTZ, l.substr(i + 6)};
        if (at(i, "Z07")) return {l.substr(0, i), stdISO8601ShortTZ, l.substr(i + 3)};
        break;
      case '.':
      case ',':
        // Separator and digits together form the element, so ".000" yields a count of 3 and ".01"
        // is left as literal text.
        if (i + 1 < l.size() && (l[i + 1] == '0' || l[i + 1] == '9')) {
          char ch = l[i + 1];
          size_t j = i + 1;
          while (j < l.size() && l[j] == ch) j++;
          // The run of digits must end here: only a fractional second is all 0s or 9s.
          if (!isDigit(l, j)) {
            int code = ch == '9' ? stdFracSecond9 : stdFracSecond0;
            return {l.substr(0, i), stdFracSecond(code, int(j - (i + 1)), l[i]), l.substr(j)};
          }
        }
        break;
    }
  }
  return {l, 0, {}};
}

// Appends x in decimal, padded with zeros to width digits. The sign is not counted: -5 with width
// 4 gives "-0005". A longer number is never cut.
void appendInt(std::string& b, int64_t x, int width) {
  uint64_t u = uint64_t(x);
  if (x < 0) {
    b += '-';
    // Negating as unsigned also works for the smallest int64_t, whose positive value does not fit
    // in an int64_t.
    u = 0 - u;
  }
  char buf[20];
  int i = sizeof buf;
  while (u >= 10) {
    buf[--i] = char('0' + u % 10);
    u /= 10;
  }
  buf[--i] = char('0' + u);
  for (int w = int(sizeof buf) - i; w < width; w++) b += '0';
  b.append(buf + i, sizeof buf - i);
}

// Appends separator and fraction. 120000000 ns gives ".120" for ".000" and ".12" for ".999"; extra
// digits are cut off, not rounded.
void formatNano(std::string& b, uint32_t nanosec, int std) {
  int n = digitsLen(std);
  bool trim = (std & stdMask) == stdFracSecond9;
  char buf[9];
  // All nine digits are filled from the right, so leading zeros stay: 5000000 ns becomes
  // 005000000.
  for (int i = 8; i >= 0; i--) {
    buf[i] = char('0' + nanosec % 10);
    nanosec /= 10;
  }
  // Nanoseconds have nine digits, so a layout that asks for more gets nine.
  if (n > 9) n = 9;
  if (trim) {
    while (n > 0 && buf[n - 1] == '0') n--;
    // With the 9s form a zero fraction vanishes together with its separator.
    if (n == 0) return;
  }
  b += separator(std);
  b.append(buf, size_t(n));
}

// ---- parsing helpers ----

bool matchFold(std::string_view s1, std::string_view s2) {
  for (size_t i = 0; i < s1.size(); i++) {
    unsigned char c1 = s1[i], c2 = s2[i];
    if (c1 != c2) {
      c1 |= 'a' - 'A';
      c2 |= 'a' - 'A';
      // The letter test is needed because setting the case bit also makes some other pairs equal,
      // such as "@" and "`".
      if (c1 != c2 || c1 < 'a' || c1 > 'z') return false;
    }
  }
  return true;
}

// Finds the table entry that val begins with, ignoring case, and removes it from val. With no
// match val stays as it was and the index is -1.
bool lookup(const char* const* tab, int n, std::string_view& val, int* idx) {
  for (int i = 0; i < n; i++) {
    std::string_view v = tab[i];
    if (val.size() >= v.size() && matchFold(val.substr(0, v.size()), v)) {
      *idx = i;
      val.remove_prefix(v.size());
      return true;
    }
  }
  *idx = -1;
  return false;
}

// The leading [0-9]* of s as a number; false on overflow of 1<<63.
bool leadingInt(std::string_view& s, uint64_t* x) {
  size_t i = 0;
  uint64_t v = 0;
  for (; i < s.size(); i++) {
    char c = s[i];
    if (c < '0' || c > '9') break;
    // Tested before multiplying so that v * 10 cannot wrap. The limit of 1<<63 itself is let
    // through because it is the size of the smallest int64_t.
    if (v > (uint64_t(1) << 63) / 10) return false;
    v = v * 10 + uint64_t(c - '0');
    if (v > uint64_t(1) << 63) return false;
  }
  *x = v;
  s.remove_prefix(i);
  return true;
}

// Reads an optional sign and then digits up to the end; anything left over is a failure. An empty
// digit part counts as 0.
bool atoi(std::string_view s, int64_t* x) {
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  uint64_t q;
  if (!leadingInt(s, &q) || !s.empty()) return false;
  *x = neg ? int64_t(0 - q) : int64_t(q);
  return true;
}

// Takes one or two digits from the front, never more: "123" gives 12 and leaves "3". With fixed,
// both digits must be there, so "7:" fails for "01" but gives 7 for "1".
bool getnum(std::string_view& s, bool fixed, int64_t* out) {
  *out = 0;
  if (!isDigit(s, 0)) return false;
  if (!isDigit(s, 1)) {
    if (fixed) return false;
    *out = s[0] - '0';
    s.remove_prefix(1);
    return true;
  }
  *out = (s[0] - '0') * 10 + (s[1] - '0');
  s.remove_prefix(2);
  return true;
}

// The same for a day of the year: up to three digits, or exactly three with fixed, so "7" and
// "007" both read as 7 when fixed is off.
bool getnum3(std::string_view& s, bool fixed, int64_t* out) {
  *out = 0;
  int64_t n = 0;
  size_t i = 0;
  for (; i < 3 && isDigit(s, i); i++) n = n * 10 + (s[i] - '0');
  if (i == 0 || (fixed && i != 3)) return false;
  *out = n;
  s.remove_prefix(i);
  return true;
}

std::string_view cutspace(std::string_view s) {
  while (!s.empty() && s[0] == ' ') s.remove_prefix(1);
  return s;
}

// Removes prefix from value, a run of spaces matching any run of spaces.
bool skip(std::string_view& value, std::string_view prefix) {
  while (!prefix.empty()) {
    if (prefix[0] == ' ') {
      // A space in the layout needs a space in the value, except at the value's end, where nothing
      // is left to match.
      if (!value.empty() && value[0] != ' ') return false;
      prefix = cutspace(prefix);
      value = cutspace(value);
      continue;
    }
    // On a mismatch value has already lost the part that matched, so the error shows the text from
    // the point of trouble.
    if (value.empty() || value[0] != prefix[0]) return false;
    prefix.remove_prefix(1);
    value.remove_prefix(1);
  }
  return true;
}

// Returns the length of a sign and an hour, or 0 when it is not one: "+3" gives 2 and "+24" gives
// 0. value must not be empty.
size_t parseSignedOffset(std::string_view value) {
  char sign = value[0];
  if (sign != '-' && sign != '+') return 0;
  std::string_view rem = value.substr(1);
  uint64_t x;
  // An unchanged size after the sign means there were no digits.
  if (!leadingInt(rem, &x) || rem.size() == value.size() - 1) return 0;
  if (x > 23) return 0;
  return value.size() - rem.size();
}

// The caller has already seen "GMT". "GMT+3" gives 5; "GMT" alone, or with something that is no
// offset, gives 3.
size_t parseGMT(std::string_view value) {
  value.remove_prefix(3);
  if (value.empty()) return 3;
  return 3 + parseSignedOffset(value);
}

// The length of a zone abbreviation at the start of value: three upper-case letters, four
// or five ending in T, a few special names, or GMT with an hour offset.
bool parseTimeZone(std::string_view value, size_t* length) {
  if (value.size() < 3) return false;
  if (value.size() >= 4 && (value.substr(0, 4) == "ChST" || value.substr(0, 4) == "MeST")) {
    *length = 4;
    return true;
  }
  if (value.substr(0, 3) == "GMT") {
    *length = parseGMT(value);
    return true;
  }
  // Some zones have a bare offset such as "+03" for a name.
  if (value[0] == '+' || value[0] == '-') {
    *length = parseSignedOffset(value);
    return *length > 0;
  }
  int nUpper = 0;
  // Counting goes on to six so that a longer run of capitals is told apart from five and refused.
  for (; nUpper < 6; nUpper++) {
    if (size_t(nUpper) >= value.size()) break;
    char c = value[nUpper];
    if (c < 'A' || 'Z' < c) break;
  }
  switch (nUpper) {
    case 5:
      if (value[4] == 'T') {
        *length = 5;
        return true;
      }
      break;
    case 4:
      // "CEST" passes by its final T; "WITA" is the exception that lacks one.
      if (value[3] == 'T' || value.substr(0, 4) == "WITA") {
        *length = 4;
        return true;
      }
      break;
    case 3:
      *length = 3;
      return true;
  }
  return false;
}

bool commaOrPeriod(char b) { return b == '.' || b == ','; }

// Reads value[1:nbytes] as a fraction of a second; false for bad syntax.
bool parseNanoseconds(std::string_view value, size_t nbytes, int64_t* ns, std::string* rangeErr) {
  if (!commaOrPeriod(value[0])) return false;
  // Nine digits are all a nanosecond can hold; further ones are dropped without rounding.
  if (nbytes > 10) {
    value = value.substr(0, 10);
    nbytes = 10;
  }
  if (!atoi(value.substr(1, nbytes - 1), ns)) return false;
  // atoi accepts a sign, so ".-12" ends up here. It is reported through rangeErr, which the caller
  // tests before the plain syntax result.
  if (*ns < 0) {
    *rangeErr = "fractional second";
    return true;
  }
  for (size_t i = 0; i < 10 - nbytes; i++) *ns *= 10;
  return true;
}

// The leading digits of s as a fraction: its value and scale; stops accumulating on overflow.
void leadingFraction(std::string_view& s, uint64_t* x, double* scale) {
  size_t i = 0;
  uint64_t v = 0;
  double sc = 1;
  bool overflow = false;
  for (; i < s.size(); i++) {
    char c = s[i];
    if (c < '0' || c > '9') break;
    if (overflow) continue;
    if (v > (uint64_t(INT64_MAX)) / 10) {
      overflow = true;
      continue;
    }
    uint64_t y = v * 10 + uint64_t(c - '0');
    if (y > uint64_t(1) << 63) {
      overflow = true;
      continue;
    }
    v = y;
    sc *= 10;
  }
  *x = v;
  *scale = sc;
  s.remove_prefix(i);
}

// Walks layout and value side by side: each round matches the literal text, then lets one element
// take its part from the front of value. Fields are only collected in the loop and become a Time
// afterwards, since AM or PM, the year and the zone may come in any order. defaultLocation applies
// when the value names no zone; local is where offsets and abbreviations are looked up.
Result<Time, ParseError> parse(std::string_view layout, std::string_view value,
                               const Location* defaultLocation, const Location* local) {
  const std::string_view alayout = layout, avalue = value;
  std::string rangeErrString;
  bool amSet = false, pmSet = false;
  // -1 marks month, day and yday as not given, so the checks below can tell a missing field from
  // one that was read. The rest default to zero.
  int64_t year = 0, month = -1, day = -1, yday = -1, hour = 0, min = 0, sec = 0, nsec = 0;
  const Location* z = nullptr;
  // -1 stands for no numeric offset in the value.
  int64_t zoneOffset = -1;
  std::string_view zoneName;

  // Errors quote the complete layout and value, which is why alayout and avalue are kept while
  // layout and value shrink.
  auto fail = [&](std::string_view layoutElem, std::string_view valueElem,
                  std::string message) -> Result<Time, ParseError> {
    return {Time{}, ParseError{std::string(alayout), std::string(avalue), std::string(layoutElem),
                               std::string(valueElem), std::move(message)}};
  };

  for (;;) {
    Chunk c = nextStdChunk(layout);
    // The element's own text, found by cutting off both ends: "Jan 2" with suffix " 2" leaves
    // "Jan".
    std::string_view stdstr = layout.substr(c.prefix.size(),
                                            layout.size() - c.prefix.size() - c.suffix.size());
    if (!skip(value, c.prefix)) return fail(c.prefix, value, "");
    // No element is left and the closing literal text has matched, so the value must be used up
    // too.
    if (c.std == 0) {
      if (!value.empty()) return fail("", value, ": extra text: " + quote(value));
      break;
    }
    layout = c.suffix;
    int std = c.std;
    bool ok = true;
    switch (std & stdMask) {
      case stdYear: {
        if (value.size() < 2) {
          ok = false;
          break;
        }
        std::string_view p = value.substr(0, 2);
        if (!atoi(p, &year)) {
          ok = false;
        } else {
          value.remove_prefix(2);
          // Two digits cover 1969 to 2068: "69" becomes 1969 and "68" becomes 2068.
          year += year >= 69 ? 1900 : 2000;
        }
        break;
      }
      case stdLongYear:
        if (value.size() < 4 || !isDigit(value, 0)) {
          ok = false;
          break;
        }
        ok = atoi(value.substr(0, 4), &year);
        value.remove_prefix(4);
        break;
      case stdMonth: {
        int m;
        ok = lookup(kShortMonthNames, 12, value, &m);
        // The table index starts at 0 and months at 1. A failed lookup gives 0 here, but ok is
        // then false and stops the parse below.
        month = m + 1;
        break;
      }
      case stdLongMonth: {
        int m;
        ok = lookup(kLongMonthNames, 12, value, &m);
        month = m + 1;
        break;
      }
      case stdNumMonth:
      case stdZeroMonth:
        ok = getnum(value, std == stdZeroMonth, &month);
        if (ok && (month <= 0 || 12 < month)) rangeErrString = "month";
        break;
      case stdWeekDay: {
        int d;
        // The weekday has to be a valid name but is not compared with the date.
        ok = lookup(kShortDayNames, 7, value, &d);
        break;
      }
      case stdLongWeekDay: {
        int d;
        ok = lookup(kLongDayNames, 7, value, &d);
        break;
      }
      case stdDay:
      case stdUnderDay:
      case stdZeroDay:
        // The padded form may have one space before a single digit, as in " 5".
        if (std == stdUnderDay && !value.empty() && value[0] == ' ') value.remove_prefix(1);
        ok = getnum(value, std == stdZeroDay, &day);
        if (!ok) day = 0;
        break;
      case stdUnderYearDay:
      case stdZeroYearDay:
        // Up to two pad spaces are dropped, since a day such as 7 is printed as "  7".
        for (int i = 0; i < 2; i++)
          if (std == stdUnderYearDay && !value.empty() && value[0] == ' ') value.remove_prefix(1);
        ok = getnum3(value, std == stdZeroYearDay, &yday);
        if (!ok) yday = 0;
        break;
      case stdHour:
        // "15" also takes a single digit, so "7:30" parses.
        ok = getnum(value, false, &hour);
        if (hour < 0 || 24 <= hour) rangeErrString = "hour";
        break;
      case stdHour12:
      case stdZeroHour12:
        ok = getnum(value, std == stdZeroHour12, &hour);
        // 0 is allowed here along with 1 to 12; AM and PM are applied after the loop.
        if (hour < 0 || 12 < hour) rangeErrString = "hour";
        break;
      case stdMinute:
      case stdZeroMinute:
        ok = getnum(value, std == stdZeroMinute, &min);
        if (min < 0 || 60 <= min) rangeErrString = "minute";
        break;
      case stdSecond:
      case stdZeroSecond: {
        ok = getnum(value, std == stdZeroSecond, &sec);
        if (sec < 0 || 60 <= sec) {
          rangeErrString = "second";
          break;
        }
        // A fractional second in the value that the layout does not show.
        if (value.size() >= 2 && commaOrPeriod(value[0]) && isDigit(value, 1)) {
          // If the layout asks for the fraction itself, it is left in value for that element;
          // taking it here would leave nothing to match.
          int next = nextStdChunk(layout).std & stdMask;
          if (next == stdFracSecond0 || next == stdFracSecond9) break;
          size_t n = 2;
          while (n < value.size() && isDigit(value, n)) n++;
          ok = parseNanoseconds(value, n, &nsec, &rangeErrString);
          value.remove_prefix(n);
        }
        break;
      }
      case stdPM:
      case stdpm: {
        if (value.size() < 2) {
          ok = false;
          break;
        }
        std::string_view p = value.substr(0, 2);
        value.remove_prefix(2);
        // The layout's case decides: "PM" accepts "PM" or "AM", and "pm" only the small letters.
        bool upper = std == stdPM;
        if (p == (upper ? "PM" : "pm")) {
          pmSet = true;
        } else if (p == (upper ? "AM" : "am")) {
          amSet = true;
        } else {
          ok = false;
        }
        break;
      }
      case stdISO8601TZ:
      case stdISO8601ColonTZ:
      case stdISO8601SecondsTZ:
      case stdISO8601ShortTZ:
      case stdISO8601ColonSecondsTZ:
      case stdNumTZ:
      case stdNumShortTZ:
      case stdNumColonTZ:
      case stdNumSecondsTz:
      case stdNumColonSecondsTZ: {
        if ((std == stdISO8601TZ || std == stdISO8601ShortTZ || std == stdISO8601ColonTZ) &&
            !value.empty() && value[0] == 'Z') {
          value.remove_prefix(1);
          z = UTC();
          break;
        }
        std::string_view sign, hh, mm, ss;
        // The branches cut sign, hours, minutes and seconds from fixed positions and fill missing
        // parts with "00", so the arithmetic below serves every form.
        if (std == stdISO8601ColonTZ || std == stdNumColonTZ) {
          if (value.size() < 6 || value[3] != ':') {
            ok = false;
            break;
          }
          sign = value.substr(0, 1), hh = value.substr(1, 2), mm = value.substr(4, 2), ss = "00";
          value.remove_prefix(6);
        } else if (std == stdNumShortTZ || std == stdISO8601ShortTZ) {
          if (value.size() < 3) {
            ok = false;
            break;
          }
          sign = value.substr(0, 1), hh = value.substr(1, 2), mm = "00", ss = "00";
          value.remove_prefix(3);
        } else if (std == stdISO8601ColonSecondsTZ || std == stdNumColonSecondsTZ) {
          if (value.size() < 9 || value[3] != ':' || value[6] != ':') {
            ok = false;
            break;
          }
          sign = value.substr(0, 1), hh = value.substr(1, 2), mm = value.substr(4, 2),
          ss = value.substr(7, 2);
          value.remove_prefix(9);
        } else if (std == stdISO8601SecondsTZ || std == stdNumSecondsTz) {
          if (value.size() < 7) {
            ok = false;
            break;
          }
          sign = value.substr(0, 1), hh = value.substr(1, 2), mm = value.substr(3, 2),
          ss = value.substr(5, 2);
          value.remove_prefix(7);
        } else {
          if (value.size() < 5) {
            ok = false;
            break;
          }
          sign = value.substr(0, 1), hh = value.substr(1, 2), mm = value.substr(3, 2), ss = "00";
          value.remove_prefix(5);
        }
        int64_t hr = 0, m = 0, s = 0;
        ok = atoi(hh, &hr) && atoi(mm, &m) && atoi(ss, &s);
        // In seconds east of UTC: "-0730" gives (7 * 60 + 30) * 60 = 27000, then -27000.
        zoneOffset = (hr * 60 + m) * 60 + s;
        if (sign[0] == '-') {
          zoneOffset = -zoneOffset;
        } else if (sign[0] != '+') {
          ok = false;
        }
        break;
      }
      case stdTZ: {
        if (value.size() >= 3 && value.substr(0, 3) == "UTC") {
          z = UTC();
          value.remove_prefix(3);
          break;
        }
        size_t n;
        if (!parseTimeZone(value, &n)) {
          ok = false;
          break;
        }
        // Only the name is noted here; its offset depends on the date, which may not be complete
        // yet.
        zoneName = value.substr(0, n);
        value.remove_prefix(n);
        break;
      }
      case stdFracSecond0: {
        // Exactly as many digits as the layout shows.
        size_t ndigit = 1 + size_t(digitsLen(std));
        // ndigit includes the separator. Any digits beyond it stay in value and then fail against
        // the rest of the layout.
        if (value.size() < ndigit) {
          ok = false;
          break;
        }
        ok = parseNanoseconds(value, ndigit, &nsec, &rangeErrString);
        value.remove_prefix(ndigit);
        break;
      }
      case stdFracSecond9: {
        if (value.size() < 2 || !commaOrPeriod(value[0]) || value[1] < '0' || '9' < value[1])
          break;  // fraction omitted
        // i counts the digits after the separator and stops at nine, so 1 + i is the length to
        // remove.
        size_t i = 0;
        while (i < 9 && i + 1 < value.size() && '0' <= value[i + 1] && value[i + 1] <= '9') i++;
        ok = parseNanoseconds(value, 1 + i, &nsec, &rangeErrString);
        value.remove_prefix(1 + i);
        break;
      }
    }
    // Tested before ok, so a number that was read but is too large gets the more exact message.
    if (!rangeErrString.empty())
      return fail(stdstr, value, ": " + rangeErrString + " out of range");
    if (!ok) return fail(stdstr, value, "");
  }
  // 3 PM becomes 15 while 12 PM stays 12, and 12 AM becomes 0. An hour already above 12 is left
  // alone.
  if (pmSet && hour < 12) {
    hour += 12;
  } else if (amSet && hour == 12) {
    hour = 0;
  }

  if (yday >= 0) {
    int64_t d = 0, m = 0;
    if (isLeap(year)) {
      // Day 60 of a leap year is February 29, which the table for ordinary years lacks. Later days
      // move back by one to fit that table, so day 61 is looked up as 60, March 1.
      if (yday == 31 + 29) {
        m = February;
        d = 29;
      } else if (yday > 31 + 29) {
        yday--;
      }
    }
    if (yday < 1 || yday > 365) return fail("", value, ": day-of-year out of range");
    if (m == 0) {
      // Dividing by 31 gives the right month or the one before it, and the next line corrects it.
      // Day 60 gives 59 / 31 + 1 = 2; 59 days precede March, fewer than 60, so the month is 3 and
      // the day 1.
      m = (yday - 1) / 31 + 1;
      if (kDaysBefore[m] < yday) m++;
      d = yday - kDaysBefore[m - 1];
    }
    // A month or day that was also given must agree with the day of the year.
    if (month >= 0 && month != m) return fail("", value, ": day-of-year does not match month");
    month = m;
    if (day >= 0 && day != d) return fail("", value, ": day-of-year does not match day");
    day = d;
  } else {
    if (month < 0) month = January;
    if (day < 0) day = 1;
  }

  // Checked only now because the length of February needs the year, which may follow the day in
  // the layout.
  if (day < 1 || day > daysIn(Month(month), year)) return fail("", value, ": day out of range");

  // A "Z" or "UTC" in the value settles the zone before any offset or abbreviation is considered.
  if (z) return {Date(year, month, day, hour, min, sec, nsec, z), std::nullopt};

  if (zoneOffset != -1) {
    Time t = Date(year, month, day, hour, min, sec, nsec, UTC());
    // The fields were read as if in UTC, so the offset is taken off again: 12:00 at +0200 is 10:00
    // UTC.
    t.addSec(-zoneOffset);
    // The local zone, when it had that offset (and name) then.
    auto lz = resolve(local).lookup(t.unixSec());
    if (lz.offset == zoneOffset && (zoneName.empty() || lz.name == zoneName)) {
      t.setLoc(local);
      return {t, std::nullopt};
    }
    t.setLoc(FixedZone(zoneName, int(zoneOffset)));
    return {t, std::nullopt};
  }

  if (!zoneName.empty()) {
    Time t = Date(year, month, day, hour, min, sec, nsec, UTC());
    // The abbreviation is looked up in local near that date, and its offset then turns the wall
    // time into the right instant.
    if (auto off = resolve(local).lookupName(zoneName, t.unixSec())) {
      t.addSec(-*off);
      t.setLoc(local);
      return {t, std::nullopt};
    }
    // Unknown abbreviation: a made-up zone of that name, at the offset GMT+h gives, else 0.
    int64_t offset = 0;
    if (zoneName.size() > 3 && zoneName.substr(0, 3) == "GMT") {
      atoi(zoneName.substr(3), &offset);
      offset *= 3600;
    }
    t.setLoc(FixedZone(zoneName, int(offset)));
    return {t, std::nullopt};
  }

  return {Date(year, month, day, hour, min, sec, nsec, defaultLocation), std::nullopt};
}

}  // namespace

// Puts s in double quotes for error messages, with a backslash before quotes and backslashes.
// Control and non-ASCII bytes come out in hex, so a micro sign prints as \xc2\xb5.
std::string quote(std::string_view s) {
  static const char lowerhex[] = "0123456789abcdef";
  std::string buf = "\"";
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    if (c >= 0x80 || c < ' ') {
      // Every byte of the rune (or the single invalid byte) as \x..
      size_t width = 1;
      if (c >= 0x80) {
        // The lead byte gives the length of the sequence. A cut-off or broken one is escaped as a
        // single byte, and the scan goes on with the next.
        size_t w = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        bool valid = w > 1 && i + w <= s.size();
        for (size_t k = 1; valid && k < w; k++) valid = (uint8_t(s[i + k]) & 0xc0) == 0x80;
        if (valid) width = w;
      }
      for (size_t j = 0; j < width; j++) {
        buf += "\\x";
        buf += lowerhex[uint8_t(s[i + j]) >> 4];
        buf += lowerhex[uint8_t(s[i + j]) & 0xf];
      }
      i += width;
    } else {
      if (c == '"' || c == '\\') buf += '\\';
      buf += char(c);
      i++;
    }
  }
  buf += '"';
  return buf;
}

std::string ParseError::Error() const {
  // An empty message means an element did not match. Otherwise the message already starts with ":
  // " and follows the quoted value directly.
  if (Message.empty())
    return "parsing time " + quote(Value) + " as " + quote(Layout) + ": cannot parse " +
           quote(ValueElem) + " as " + quote(LayoutElem);
  return "parsing time " + quote(Value) + Message;
}

// Copies literal text and expands one element per round. Date and clock are worked out when an
// element first needs them, so a layout with only a time skips the date arithmetic.
void Time::AppendFormat(std::string& b, std::string_view layout) const {
  LocAbs la = locabs();
  // -1 marks the date as not computed yet, and hour does the same for the clock. A negative year
  // is simply computed again with the same result.
  int64_t year = -1;
  int month = 0, day = 0, yday = 0;
  int hour = -1, min = 0, sec = 0;
  while (!layout.empty()) {
    Chunk c = nextStdChunk(layout);
    b.append(c.prefix);
    if (c.std == 0) break;
    layout = c.suffix;
    int std = c.std;
    if (year < 0 && (std & stdNeedDate)) {
      AbsDate d = absDate(la.abs, true);
      // absDate counts the day of the year from 0 while layouts print it from 1.
      year = d.year, month = d.month, day = d.day, yday = d.yday + 1;
    }
    if (hour < 0 && (std & stdNeedClock)) {
      HMS h = absClock(la.abs);
      hour = h.hour, min = h.min, sec = h.sec;
    }
    switch (std & stdMask) {
      case stdYear: {
        // The remainder of a negative year would be negative, so the sign is dropped first: -5
        // prints as "05".
        int64_t y = year < 0 ? -year : year;
        appendInt(b, y % 100, 2);
        break;
      }
      case stdLongYear: appendInt(b, year, 4); break;
      case stdMonth: b.append(kShortMonthNames[month - 1]); break;
      case stdLongMonth: b.append(kLongMonthNames[month - 1]); break;
      case stdNumMonth: appendInt(b, month, 0); break;
      case stdZeroMonth: appendInt(b, month, 2); break;
      case stdWeekDay: b.append(kShortDayNames[absWeekday(la.abs)]); break;
      case stdLongWeekDay: b.append(kLongDayNames[absWeekday(la.abs)]); break;
      case stdDay: appendInt(b, day, 0); break;
      case stdUnderDay:
        if (day < 10) b += ' ';
        appendInt(b, day, 0);
        break;
      case stdZeroDay: appendInt(b, day, 2); break;
      case stdUnderYearDay:
        if (yday < 100) {
          b += ' ';
          if (yday < 10) b += ' ';
        }
        appendInt(b, yday, 0);
        break;
      case stdZeroYearDay: appendInt(b, yday, 3); break;
      case stdHour: appendInt(b, hour, 2); break;
      case stdHour12:
      case stdZeroHour12: {
        int hr = hour % 12;
        if (hr == 0) hr = 12;  // noon is 12PM, midnight 12AM
        appendInt(b, hr, (std & stdMask) == stdZeroHour12 ? 2 : 0);
        break;
      }
      case stdMinute: appendInt(b, min, 0); break;
      case stdZeroMinute: appendInt(b, min, 2); break;
      case stdSecond: appendInt(b, sec, 0); break;
      case stdZeroSecond: appendInt(b, sec, 2); break;
      case stdPM: b += hour >= 12 ? "PM" : "AM"; break;
      case stdpm: b += hour >= 12 ? "pm" : "am"; break;
      case stdISO8601TZ:
      case stdISO8601ColonTZ:
      case stdISO8601SecondsTZ:
      case stdISO8601ShortTZ:
      case stdISO8601ColonSecondsTZ:
      case stdNumTZ:
      case stdNumColonTZ:
      case stdNumSecondsTz:
      case stdNumShortTZ:
      case stdNumColonSecondsTZ: {
        bool iso = std == stdISO8601TZ || std == stdISO8601ColonTZ || std == stdISO8601SecondsTZ ||
                   std == stdISO8601ShortTZ || std == stdISO8601ColonSecondsTZ;
        // The "Z" forms print a bare Z at offset zero; the "-07" forms print "+00" and so on.
        if (la.offset == 0 && iso) {
          b += 'Z';
          break;
        }
        // Minutes east of UTC: -12600 seconds gives -210, printed as "-", then 210 / 60 = 03 and
        // 210 % 60 = 30.
        int zone = la.offset / 60;
        int absoffset = la.offset;
        if (zone < 0) {
          b += '-';
          zone = -zone;
          absoffset = -absoffset;
        } else {
          b += '+';
        }
        appendInt(b, zone / 60, 2);
        if (std == stdISO8601ColonTZ || std == stdNumColonTZ || std == stdISO8601ColonSecondsTZ ||
            std == stdNumColonSecondsTZ)
          b += ':';
        if (std != stdNumShortTZ && std != stdISO8601ShortTZ) appendInt(b, zone % 60, 2);
        if (std == stdISO8601SecondsTZ || std == stdNumSecondsTz || std == stdNumColonSecondsTZ ||
            std == stdISO8601ColonSecondsTZ) {
          if (std == stdNumColonSecondsTZ || std == stdISO8601ColonSecondsTZ) b += ':';
          appendInt(b, absoffset % 60, 2);
        }
        break;
      }
      case stdTZ: {
        if (!la.name.empty()) {
          b.append(la.name);
          break;
        }
        // No abbreviation: print the offset as -0700.
        int zone = la.offset / 60;
        if (zone < 0) {
          b += '-';
          zone = -zone;
        } else {
          b += '+';
        }
        appendInt(b, zone / 60, 2);
        appendInt(b, zone % 60, 2);
        break;
      }
      case stdFracSecond0:
      case stdFracSecond9:
        formatNano(b, uint32_t(nsec()), std);
        break;
    }
  }
}

std::string Time::Format(std::string_view layout) const {
  std::string b;
  // The extra room covers elements that print longer than their layout text, such as "January"
  // turning into "September".
  b.reserve(layout.size() + 10);
  AppendFormat(b, layout);
  return b;
}

std::string Time::String() const {
  std::string s = Format("2006-01-02 15:04:05.999999999 -0700 MST");
  if (hasMono()) {
    // The monotonic reading as m=±ddd.nnnnnnnnn.
    uint64_t m2 = uint64_t(ext);
    char sign = '+';
    if (ext < 0) {
      sign = '-';
      m2 = 0 - m2;
    }
    uint64_t m1 = m2 / 1000000000;
    m2 %= 1000000000;
    uint64_t m0 = m1 / 1000000000;
    m1 %= 1000000000;
    s += " m=";
    s += sign;
    int wid = 0;
    // Seconds are split at a billion. The lower part is padded to nine digits only when a higher
    // part stands before it, so 1500000000 ns prints as m=+1.500000000.
    if (m0 != 0) {
      appendInt(s, int64_t(m0), 0);
      wid = 9;
    }
    appendInt(s, int64_t(m1), wid);
    s += '.';
    appendInt(s, int64_t(m2), 9);
  }
  return s;
}

std::string Time::GoString() const {
  std::string b = "time.Date(";
  YMD d = Date();
  HMS c = Clock();
  appendInt(b, d.year, 0);
  b += ", time.";
  b += MonthString(d.month);
  b += ", ";
  appendInt(b, d.day, 0);
  b += ", ";
  appendInt(b, c.hour, 0);
  b += ", ";
  appendInt(b, c.min, 0);
  b += ", ";
  appendInt(b, c.sec, 0);
  b += ", ";
  appendInt(b, nsec(), 0);
  b += ", ";
  const time::Location* l = Location();
  // UTC and Local are known by their pointer, so another location that merely has the same name is
  // printed through its quoted name.
  if (l == time::UTC()) {
    b += "time.UTC";
  } else if (l == time::Local()) {
    b += "time.Local";
  } else {
    b += "time.Location(" + quote(l->String()) + ")";
  }
  b += ')';
  return b;
}

Result<std::string> Time::MarshalText() const {
  int64_t y = Year();
  // RFC 3339 has room for exactly four year digits, so other years are refused instead of giving
  // text that could not be read back.
  if (y < 0 || y >= 10000) return {"", "Time.MarshalText: year outside of range [0,9999]"};
  return {Format(RFC3339Nano), std::nullopt};
}

Result<std::string> Time::MarshalJSON() const {
  int64_t y = Year();
  if (y < 0 || y >= 10000) return {"", "Time.MarshalJSON: year outside of range [0,9999]"};
  std::string b = "\"";
  AppendFormat(b, RFC3339Nano);
  b += '"';
  return {b, std::nullopt};
}

Result<Time, ParseError> UnmarshalText(std::string_view data) {
  // The fraction may be present even though RFC3339 shows none, because parse accepts one after
  // the seconds.
  return Parse(RFC3339, data);
}

JSONResult UnmarshalJSON(std::string_view data) {
  // null succeeds with an empty Time, and the second field is set so the caller can tell it from a
  // parsed value.
  if (data == "null") return {Time{}, true, std::nullopt};
  // The quotes are literal text in the layout, so parse itself demands them around the value.
  auto r = Parse("\"2006-01-02T15:04:05Z07:00\"", data);
  return {r.value, false, r.err};
}

Result<Time, ParseError> Parse(std::string_view layout, std::string_view value) {
  // Without a zone the value counts as UTC, while offsets and abbreviations are still matched
  // against the local zone.
  return parse(layout, value, UTC(), Local());
}

Result<Time, ParseError> ParseInLocation(std::string_view layout, std::string_view value,
                                         const Location* loc) {
  if (!loc) loc = UTC();
  // loc serves twice: as the zone when none is given, and as the place to look up abbreviations.
  return parse(layout, value, loc, loc);
}

// Adds up number and unit pairs: "1h30m" is 3600 s plus 1800 s. The sum is kept unsigned, up to
// 1<<63, and the one sign at the front is applied at the end.
Result<Duration> ParseDuration(std::string_view s) {
  const std::string_view orig = s;
  auto invalid = [&] { return Result<Duration>{0, "time: invalid duration " + quote(orig)}; };
  uint64_t d = 0;
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  // Zero is the only number accepted without a unit.
  if (s == "0") return {0, std::nullopt};
  if (s.empty()) return invalid();
  while (!s.empty()) {
    uint64_t v = 0, f = 0;
    double scale = 1;
    if (!(s[0] == '.' || ('0' <= s[0] && s[0] <= '9'))) return invalid();
    size_t pl = s.size();
    if (!leadingInt(s, &v)) return invalid();
    // Digits may be missing on one side of the point, as in ".5s" or "1.s", but not on both.
    bool pre = pl != s.size();
    bool post = false;
    if (!s.empty() && s[0] == '.') {
      s.remove_prefix(1);
      size_t pl2 = s.size();
      leadingFraction(s, &f, &scale);
      post = pl2 != s.size();
    }
    if (!pre && !post) return invalid();
    size_t i = 0;
    // The unit is everything up to the next digit or point, so "1hx" fails with the unit "hx".
    for (; i < s.size(); i++) {
      char c = s[i];
      if (c == '.' || ('0' <= c && c <= '9')) break;
    }
    if (i == 0) return {0, "time: missing unit in duration " + quote(orig)};
    std::string_view u = s.substr(0, i);
    s.remove_prefix(i);
    uint64_t unit;
    if (u == "ns") {
      unit = Nanosecond;
    } else if (u == "us" || u == "\xc2\xb5s" || u == "\xce\xbcs") {
      unit = Microsecond;
    } else if (u == "ms") {
      unit = Millisecond;
    } else if (u == "s") {
      unit = Second;
    } else if (u == "m") {
      unit = Minute;
    } else if (u == "h") {
      unit = Hour;
    } else {
      return {0, "time: unknown unit " + quote(u) + " in duration " + quote(orig)};
    }
    // Dividing the limit instead of multiplying v finds an overflow before it happens.
    if (v > (uint64_t(1) << 63) / unit) return invalid();
    v *= unit;
    if (f > 0) {
      // float64 keeps fractions of an hour exact to the nanosecond.
      v += uint64_t(double(f) * (double(unit) / scale));
      if (v > uint64_t(1) << 63) return invalid();
    }
    d += v;
    if (d > uint64_t(1) << 63) return invalid();
  }
  // A negative result may have the full size of 1<<63, the smallest Duration. A positive one may
  // not, hence the test below.
  if (neg) return {Duration(0 - d), std::nullopt};
  if (d > uint64_t(INT64_MAX)) return invalid();
  return {Duration(d), std::nullopt};
}

}  // namespace zerl::gostd::time
