/*
 * Checks the conversion rules and the text forms of driver values against tables of expected
 * strings. Each row of the first table goes through scan, which builds a destination from a type
 * name, runs convertAssign and turns the result or the error into one string. That lets successes,
 * failures and exact error texts share a single comparison. The second table tests formatV and
 * formatS directly.
 */
#include "stdlib/database/sql/convert.h"

#include <gtest/gtest.h>

namespace sql = zerl::gostd::sql;
namespace gt = zerl::gostd::time;

namespace {

// Scans src into a fresh destination of the given Go type and renders the outcome.
std::string scan(const sql::Value& src, std::string_view type) {
  // One variable for each destination type, all living in this frame. d points at one of them and
  // show captures by reference, so the result has to be rendered before the function returns.
  std::string s;
  sql::Bytes b;
  int64_t i64 = 0;
  int8_t i8 = 0;
  uint32_t u32 = 0;
  double f64 = 0;
  float f32 = 0;
  bool bo = false;
  gt::Time t;
  sql::Value any;
  sql::NullString ns;
  sql::NullInt32 ni;
  std::optional<sql::Dest> d;
  std::function<std::string()> show;
  // The comma operator joins both assignments into one statement, which keeps the else-if chain
  // free of braces. A type name used in the table needs a branch here, because d and show are
  // empty until one of them matches.
  if (type == "string") d = sql::Dest(&s), show = [&] { return s; };
  else if (type == "[]byte") d = sql::Dest(&b), show = [&] { return b.nil ? "nil" : sql::formatV(b); };
  else if (type == "int") d = sql::Dest::int_(&i64), show = [&] { return std::to_string(i64); };
  else if (type == "int8") d = sql::Dest(&i8), show = [&] { return std::to_string(i8); };
  else if (type == "uint32") d = sql::Dest(&u32), show = [&] { return std::to_string(u32); };
  else if (type == "float64") d = sql::Dest(&f64), show = [&] { return sql::asString(f64); };
  else if (type == "float32") d = sql::Dest(&f32), show = [&] { return sql::asString(double(f32)); };
  else if (type == "bool") d = sql::Dest(&bo), show = [&] { return bo ? "true" : "false"; };
  else if (type == "time") d = sql::Dest(&t), show = [&] { return t.String(); };
  else if (type == "any") d = sql::Dest(&any), show = [&] { return std::string(sql::typeName(any)) + " " + sql::formatV(any); };
  else if (type == "NullString") d = sql::Dest(&ns), show = [&] { return ns.String + (ns.Valid ? " valid" : " invalid"); };
  else if (type == "NullInt32") d = sql::Dest(&ni), show = [&] { return std::to_string(ni.Int32) + (ni.Valid ? " valid" : " invalid"); };
  else if (type == "ID") {  // type ID int64
    // The storage is a plain int64_t; the named flag is what turns off the shortcuts, and typeName
    // is what an unsupported Scan would print.
    d = sql::Dest(&i64), d->named = true, d->typeName = "*main.ID";
    show = [&] { return std::to_string(i64); };
  } else if (type == "Name") {  // type Name string
    d = sql::Dest(&s), d->named = true, d->typeName = "*main.Name";
    show = [&] { return s; };
  }
  // The prefix keeps a failure from looking like a converted value. On an error the destination is
  // not rendered, so these rows check the message alone.
  if (auto e = sql::convertAssign(*d, src)) return "ERR " + e->text;
  return show();
}

// Rows are grouped by source value, from NULL through numbers, bytes and strings to a time. The
// time rows for int and int8 differ on purpose: the parser reads digits from the left, so for int8
// the leading 2009 already exceeds the range, while for int it gets as far as the first dash and
// reports invalid syntax.
TEST(ConvertAssign, GoRules) {
  // The offset is in seconds, so 3600 prints as +01:00, and 120000000 nanoseconds print as .12.
  gt::Time tm = gt::Date(2009, 11, 10, 23, 4, 5, 120000000, gt::FixedZone("X", 3600));
  struct Case {
    sql::Value src;
    std::string_view type, want;
  } cases[] = {
      {sql::Value{}, "string", "ERR converting NULL to string is unsupported"},
      {sql::Value{}, "[]byte", "nil"},
      {sql::Value{}, "int", "ERR converting NULL to int is unsupported"},
      {sql::Value{}, "float32", "ERR converting NULL to float32 is unsupported"},
      {sql::Value{}, "bool", "ERR sql/driver: couldn't convert <nil> (<nil>) into type bool"},
      {sql::Value{}, "time", "ERR unsupported Scan, storing driver.Value type <nil> into type *time.Time"},
      {sql::Value{}, "any", "<nil> <nil>"},
      {sql::Value{}, "NullString", " invalid"},
      {sql::Value{}, "ID", "ERR converting NULL to int64 is unsupported"},
      {sql::Value{}, "Name", "ERR converting NULL to string is unsupported"},
      {int64_t(-7), "string", "-7"},
      {int64_t(-7), "[]byte", "[45 55]"},
      {int64_t(-7), "uint32", "ERR converting driver.Value type int64 (\"-7\") to a uint32: invalid syntax"},
      {int64_t(-7), "float32", "-7"},
      {int64_t(-7), "bool", "ERR sql/driver: couldn't convert -7 into type bool"},
      {int64_t(-7), "time", "ERR unsupported Scan, storing driver.Value type int64 into type *time.Time"},
      {int64_t(-7), "NullInt32", "-7 valid"},
      {int64_t(-7), "ID", "-7"},
      {int64_t(-7), "Name", "ERR unsupported Scan, storing driver.Value type int64 into type *main.Name"},
      {int64_t(300), "int8", "ERR converting driver.Value type int64 (\"300\") to a int8: value out of range"},
      {int64_t(300), "uint32", "300"},
      {1.5, "string", "1.5"},
      {1.5, "int", "ERR converting driver.Value type float64 (\"1.5\") to a int: invalid syntax"},
      {1.5, "bool", "ERR sql/driver: couldn't convert 1.5 (float64) into type bool"},
      {1.5, "NullInt32", "ERR converting driver.Value type float64 (\"1.5\") to a int32: invalid syntax"},
      {3.0, "int", "3"},
      {3.0, "uint32", "3"},
      {true, "string", "true"},
      {true, "int", "ERR converting driver.Value type bool (\"true\") to a int: invalid syntax"},
      {true, "any", "bool true"},
      {sql::Bytes{"hi"}, "string", "hi"},
      {sql::Bytes{"hi"}, "any", "[]uint8 [104 105]"},
      {sql::Bytes{"hi"}, "int8", "ERR converting driver.Value type []uint8 (\"hi\") to a int8: invalid syntax"},
      {sql::Bytes{"hi"}, "bool", "ERR sql/driver: couldn't convert \"hi\" into type bool"},
      {sql::Bytes{"hi"}, "time", "ERR unsupported Scan, storing driver.Value type []uint8 into type *time.Time"},
      {sql::Bytes{"hi"}, "Name", "hi"},
      {sql::Bytes{"0"}, "bool", "false"},
      {std::string("42"), "[]byte", "[52 50]"},
      {std::string("42"), "float64", "42"},
      {std::string("42"), "bool", "ERR sql/driver: couldn't convert \"42\" into type bool"},
      {std::string("42"), "ID", "42"},
      {std::string("1"), "bool", "true"},
      {std::string("abc"), "any", "string abc"},
      {tm, "string", "2009-11-10T23:04:05.12+01:00"},
      {tm, "time", "2009-11-10 23:04:05.12 +0100 X"},
      {tm, "NullString", "2009-11-10T23:04:05.12+01:00 valid"},
      {tm, "int", "ERR converting driver.Value type time.Time (\"2009-11-10 23:04:05.12 +0100 X\") to a int: invalid syntax"},
      {tm, "int8", "ERR converting driver.Value type time.Time (\"2009-11-10 23:04:05.12 +0100 X\") to a int8: value out of range"},
      {tm, "bool", "ERR sql/driver: couldn't convert 2009-11-10 23:04:05.12 +0100 X (time.Time) into type bool"},
      {tm, "Name", "ERR unsupported Scan, storing driver.Value type time.Time into type *main.Name"},
  };
  // The streamed text names the source type, its value and the target, since a failing line number
  // would be the same for every row.
  for (const auto& c : cases)
    EXPECT_EQ(scan(c.src, c.type), c.want) << sql::typeName(c.src) << " " << sql::formatV(c.src) << " into " << c.type;
}

// Compares the two verbs on the same value: v_ is the expected %v text and s_ the expected %s
// text. Strings, bytes and times have a %s form, while numbers and bools give Go's mismatch
// marker, such as %!s(int64=7). The float rows sit on both sides of the switch to exponent form:
// 123456.5 and 0.0001 stay plain, 1e6 and 0.00001 do not.
TEST(Format, VerbsOfDriverValues) {
  gt::Time tm = gt::Date(2009, 11, 10, 23, 0, 0, 0, gt::UTC());
  struct Case {
    sql::Value v;
    std::string_view v_, s_;
  } cases[] = {
      {std::string("hi"), "hi", "hi"},
      {sql::Bytes{"hi"}, "[104 105]", "hi"},
      {sql::Bytes{""}, "[]", ""},
      {int64_t(7), "7", "%!s(int64=7)"},
      {int64_t(-7), "-7", "%!s(int64=-7)"},
      {1e6, "1e+06", "%!s(float64=1e+06)"},
      {123456.5, "123456.5", "%!s(float64=123456.5)"},
      {0.0001, "0.0001", "%!s(float64=0.0001)"},
      {0.00001, "1e-05", "%!s(float64=1e-05)"},
      {false, "false", "%!s(bool=false)"},
      {tm, "2009-11-10 23:00:00 +0000 UTC", "2009-11-10 23:00:00 +0000 UTC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sql::formatV(c.v), c.v_);
    EXPECT_EQ(sql::formatS(c.v), c.s_);
  }
}

}  // namespace
