// Natives behind the script package time: a script's Time has the core's layout (wall, ext,
// loc), and a *Location is the core's Location pointer, never dereferenced by script code.
#include <cstdint>
#include <string>

#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/time/time.h"

namespace zerl::stdlib {
namespace {

namespace gt = gostd::time;
using rt::GoString;
using Loc = const gt::Location*;

// Writes v into the result slot at r. T is deduced from the argument, so the type of the
// expression passed in decides how many bytes land there; that is why int results are cast to
// int64_t before the call.
template <class T>
void ret(void* r, T v) {
  *static_cast<T*>(r) = v;
}
// Views the argument block at p as a T, without a copy. A struct used for T therefore has to list
// the native's arguments in call order, with the types the script side passes.
template <class T>
const T& arg(const void* p) {
  return *static_cast<const T*>(p);
}

// Arguments of tAdd, tTruncate and tRound: the receiver, then a duration in nanoseconds.
struct TimeD {
  gt::Time t;
  int64_t d;
};
struct TimeLoc {
  gt::Time t;
  Loc l;
};
struct TimeStr {
  gt::Time t;
  GoString s;
};
struct TwoTimes {
  gt::Time t, u;
};
// Serves in both directions: as arguments for unixTime (seconds, nanoseconds) and for durTruncate
// and durRound (duration, multiple), and as the result of tISOWeek (year, week).
struct Pair {
  int64_t a, b;
};
struct StrErr {
  GoString s, err;
};
// A parse result with the ParseError flattened into its five strings. ok carries success on its
// own, so no string has to be tested for it. parseErrorText takes the same five strings in the
// same order.
struct ParseOut {
  gt::Time t;
  GoString layout, value, layoutElem, valueElem, message;
  bool ok;
};

void reg(const char* name, vm::NativeFn f) { stdlib::native("time", name, f); }

// Stores the value on failure too, because Result keeps what Go returns beside the error. The
// strings are filled only when ok is false, as res.err holds nothing to dereference otherwise; on
// success they stay value-initialised.
void put_parse(void* r, const gt::Result<gt::Time, gt::ParseError>& res) {
  ParseOut o{};
  o.t = res.value;
  o.ok = res.ok();
  if (!o.ok) {
    o.layout = vm::gostr(res.err->Layout);
    o.value = vm::gostr(res.err->Value);
    o.layoutElem = vm::gostr(res.err->LayoutElem);
    o.valueElem = vm::gostr(res.err->ValueElem);
    o.message = vm::gostr(res.err->Message);
  }
  ret(r, o);
}

// Turns the optional error into a plain string: success becomes an empty err. The condition guards
// the dereference of res.err.
void put_strerr(void* r, const gt::Result<std::string>& res) {
  ret(r, StrErr{vm::gostr(res.value), vm::gostr(res.ok() ? std::string() : *res.err)});
}

}  // namespace

// Binds script-visible names to the core. Each lambda captures nothing, reads its arguments from p
// through arg and writes one result to r through ret. Natives that take no arguments leave p
// unnamed.
void register_time_natives() {
  reg("utcLoc", [](const void*, void* r) { ret(r, gt::UTC()); });
  reg("localLoc", [](const void*, void* r) { ret(r, gt::Local()); });
  reg("nowTime", [](const void*, void* r) { ret(r, gt::Now()); });
  reg("unixTime", [](const void* p, void* r) {
    auto a = arg<Pair>(p);
    ret(r, gt::Unix(a.a, a.b));
  });
  reg("dateTime", [](const void* p, void* r) {
    // The fields follow the parameter order of gt::Date. They stay 64 bits wide up to the call, so
    // month 13 or second -1 reaches the core unchanged and is normalised there.
    struct A {
      int64_t y, mo, d, h, mi, s, ns;
      Loc l;
    };
    auto a = arg<A>(p);
    ret(r, gt::Date(a.y, a.mo, a.d, a.h, a.mi, a.s, a.ns, a.l));
  });
  reg("tYear", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Year())); });
  // Month() returns an int. Without the cast ret would store only an int's bytes and leave the
  // rest of a 64-bit slot as it was.
  reg("tMonth", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Month())); });
  reg("tDay", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Day())); });
  reg("tWeekday", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Weekday())); });
  reg("tYearDay", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).YearDay())); });
  reg("tHour", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Hour())); });
  reg("tMinute", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Minute())); });
  reg("tSecond", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Second())); });
  reg("tNanosecond", [](const void* p, void* r) { ret(r, int64_t(arg<gt::Time>(p).Nanosecond())); });
  reg("tISOWeek", [](const void* p, void* r) {
    auto w = arg<gt::Time>(p).ISOWeek();
    ret(r, Pair{w.first, w.second});
  });
  reg("tUnix", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).Unix()); });
  reg("tUnixMilli", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).UnixMilli()); });
  reg("tUnixMicro", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).UnixMicro()); });
  reg("tUnixNano", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).UnixNano()); });
  reg("tIsZero", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).IsZero()); });
  // The comparison natives store a C++ bool, not an int64_t.
  reg("tEqual", [](const void* p, void* r) { ret(r, arg<TwoTimes>(p).t.Equal(arg<TwoTimes>(p).u)); });
  reg("tBefore", [](const void* p, void* r) { ret(r, arg<TwoTimes>(p).t.Before(arg<TwoTimes>(p).u)); });
  reg("tAfter", [](const void* p, void* r) { ret(r, arg<TwoTimes>(p).t.After(arg<TwoTimes>(p).u)); });
  reg("tSub", [](const void* p, void* r) { ret(r, arg<TwoTimes>(p).t.Sub(arg<TwoTimes>(p).u)); });
  reg("tAdd", [](const void* p, void* r) { ret(r, arg<TimeD>(p).t.Add(arg<TimeD>(p).d)); });
  reg("tTruncate", [](const void* p, void* r) { ret(r, arg<TimeD>(p).t.Truncate(arg<TimeD>(p).d)); });
  reg("tRound", [](const void* p, void* r) { ret(r, arg<TimeD>(p).t.Round(arg<TimeD>(p).d)); });
  reg("tAddDate", [](const void* p, void* r) {
    struct A {
      gt::Time t;
      int64_t y, m, d;
    };
    auto a = arg<A>(p);
    ret(r, a.t.AddDate(a.y, a.m, a.d));
  });
  // A null l means UTC to the core, so this native reports nothing for a nil location; Go's panic
  // would have to be raised before the call.
  reg("tIn", [](const void* p, void* r) { ret(r, arg<TimeLoc>(p).t.In(arg<TimeLoc>(p).l)); });
  reg("tUTC", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).UTC()); });
  reg("tLocal", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).Local()); });
  reg("tLocation", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).Location()); });
  reg("tZone", [](const void* p, void* r) {
    auto z = arg<gt::Time>(p).Zone();
    // The core's offset is an int; the int64_t member widens it, sign included, so -18000 stays
    // -18000.
    struct R {
      GoString name;
      int64_t off;
    };
    ret(r, R{vm::gostr(z.first), z.second});
  });
  reg("tIsDST", [](const void* p, void* r) { ret(r, arg<gt::Time>(p).IsDST()); });
  reg("tZoneBounds", [](const void* p, void* r) {
    auto b = arg<gt::Time>(p).ZoneBounds();
    ret(r, TwoTimes{b.first, b.second});
  });
  reg("tMarshalBinary", [](const void* p, void* r) { put_strerr(r, arg<gt::Time>(p).MarshalBinary()); });
  reg("unmarshalBinary", [](const void* p, void* r) {
    auto res = gt::UnmarshalBinary(vm::sv(arg<GoString>(p)));
    struct R {
      gt::Time t;
      GoString err;
    };
    ret(r, R{res.value, vm::gostr(res.ok() ? std::string() : *res.err)});
  });
  reg("loadLocationFromTZData", [](const void* p, void* r) {
    struct A {
      GoString name, data;
    };
    auto res = gt::LoadLocationFromTZData(vm::sv(arg<A>(p).name), vm::sv(arg<A>(p).data));
    struct R {
      Loc l;
      GoString err;
    };
    ret(r, R{res.value, vm::gostr(res.ok() ? std::string() : *res.err)});
  });
  reg("tString", [](const void* p, void* r) { ret(r, vm::gostr(arg<gt::Time>(p).String())); });
  reg("tGoString", [](const void* p, void* r) { ret(r, vm::gostr(arg<gt::Time>(p).GoString())); });
  reg("tFormat", [](const void* p, void* r) {
    ret(r, vm::gostr(arg<TimeStr>(p).t.Format(vm::sv(arg<TimeStr>(p).s))));
  });
  reg("tMarshalJSON", [](const void* p, void* r) { put_strerr(r, arg<gt::Time>(p).MarshalJSON()); });
  reg("tMarshalText", [](const void* p, void* r) { put_strerr(r, arg<gt::Time>(p).MarshalText()); });
  reg("parse", [](const void* p, void* r) {
    // in picks the function: true parses with l as the location, false calls Parse and ignores l.
    struct A {
      GoString layout, value;
      Loc l;
      bool in;
    };
    auto& a = arg<A>(p);
    if (a.in)
      put_parse(r, gt::ParseInLocation(vm::sv(a.layout), vm::sv(a.value), a.l));
    else
      put_parse(r, gt::Parse(vm::sv(a.layout), vm::sv(a.value)));
  });
  // Rebuilds the core's ParseError from the strings put_parse handed out, so that the wording of
  // the message stays in ParseError::Error() alone. The views are copied because ParseError owns
  // its strings.
  reg("parseErrorText", [](const void* p, void* r) {
    struct A {
      GoString layout, value, layoutElem, valueElem, message;
    };
    auto& a = arg<A>(p);
    gt::ParseError e{std::string(vm::sv(a.layout)), std::string(vm::sv(a.value)), std::string(vm::sv(a.layoutElem)),
                     std::string(vm::sv(a.valueElem)), std::string(vm::sv(a.message))};
    ret(r, vm::gostr(e.Error()));
  });
  reg("parseDuration", [](const void* p, void* r) {
    auto res = gt::ParseDuration(vm::sv(arg<GoString>(p)));
    struct R {
      int64_t d;
      GoString err;
    };
    ret(r, R{res.value, vm::gostr(res.ok() ? std::string() : *res.err)});
  });
  reg("loadLocation", [](const void* p, void* r) {
    auto res = gt::LoadLocation(vm::sv(arg<GoString>(p)));
    struct R {
      Loc l;
      GoString err;
    };
    ret(r, R{res.value, vm::gostr(res.ok() ? std::string() : *res.err)});
  });
  // Calls with equal name and offset yield the same pointer, so location pointers can be compared
  // for identity. The offset is narrowed to the int the core takes.
  reg("fixedZone", [](const void* p, void* r) {
    struct A {
      GoString name;
      int64_t off;
    };
    auto& a = arg<A>(p);
    ret(r, gt::FixedZone(vm::sv(a.name), int(a.off)));
  });
  reg("locString", [](const void* p, void* r) {
    // A nil *Location stands for UTC, so the null pointer is replaced before String() is called on
    // it.
    Loc l = arg<Loc>(p);
    ret(r, vm::gostr(l ? l->String() : gt::UTC()->String()));
  });
  // Out-of-range months go through unchecked; the core answers 13 with "%!Month(13)".
  reg("monthString", [](const void* p, void* r) {
    ret(r, vm::gostr(gt::MonthString(gt::Month(arg<int64_t>(p)))));
  });
  reg("weekdayString", [](const void* p, void* r) {
    ret(r, vm::gostr(gt::WeekdayString(gt::Weekday(arg<int64_t>(p)))));
  });
  reg("durTruncate", [](const void* p, void* r) { ret(r, gt::DurationTruncate(arg<Pair>(p).a, arg<Pair>(p).b)); });
  reg("durRound", [](const void* p, void* r) { ret(r, gt::DurationRound(arg<Pair>(p).a, arg<Pair>(p).b)); });
  reg("durAbs", [](const void* p, void* r) { ret(r, gt::DurationAbs(arg<int64_t>(p))); });
  // This native and the next two store a double in r, whereas durTruncate, durRound and durAbs
  // store a 64-bit integer.
  reg("durSeconds", [](const void* p, void* r) { ret(r, gt::DurationSeconds(arg<int64_t>(p))); });
  reg("durMinutes", [](const void* p, void* r) { ret(r, gt::DurationMinutes(arg<int64_t>(p))); });
  reg("durHours", [](const void* p, void* r) { ret(r, gt::DurationHours(arg<int64_t>(p))); });
}

}  // namespace zerl::stdlib
