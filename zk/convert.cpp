/*
 * Wraps the strconv parsers and formatters: a parse result goes out either with its error as an
 * Error or replaced by the caller's default. The two size functions share Scaled, which picks a
 * unit from a constant table and fills the format through the caller's fill or, without one,
 * through FormatOneFloat.
 */
#include "zk/convert.h"

#include "stdlib/strconv/strconv.h"
#include "zk/gocore.h"

namespace zerl::zk {

namespace sc = gostd::strconv;

namespace {

Error NumErr(const std::optional<sc::NumError>& e) { return e ? NewError(e->Error()) : Error(); }

// The formats the size formatters understand without fmt: text, "%%", and one float verb
// with an optional precision; anything else stays as it is written.
std::string FormatOneFloat(std::string_view format, double v) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < format.size(); i++) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      i++;
      continue;
    }
    size_t j = i + 1;
    int prec = -1;
    // A "." without digits means precision 0. Digits stop counting once the value reaches 1000, so
    // in "%.12345f" the "5" is taken as the verb and the whole text stays as written.
    if (format[j] == '.') {
      prec = 0;
      for (j++; j < format.size() && format[j] >= '0' && format[j] <= '9' && prec < 1000; j++)
        prec = prec * 10 + (format[j] - '0');
    }
    char verb = j < format.size() ? format[j] : 0;
    // Only the first verb takes the value: "%.1f %f" with 1.5 gives "1.5 %f".
    if (used || verb == 0 || std::string_view("fFeEgGv").find(verb) == std::string_view::npos) {
      out += c;
      continue;
    }
    if (verb == 'F') verb = 'f';
    if (verb == 'v') verb = 'g';
    // A precision of -1 asks for the shortest text that parses back to the same number, which "g"
    // and "v" keep.
    if (prec < 0 && verb != 'g') prec = 6;
    out += sc::FormatFloat(v, verb, prec, 64);
    used = true;
    i = j;
  }
  return out;
}

struct Unit {
  int64_t from;
  double scale;
  const char* name;
};

std::string Scaled(int64_t n, std::string_view format, const FloatFill& fill, const Unit* units, size_t count,
                   std::string_view small_unit) {
  std::string f = format.empty() ? std::string("%.2f") : std::string(format);
  for (size_t i = 0; i < count; i++) {
    // The table must run from the largest unit down, as the first fit wins: 1536 passes over T, G
    // and M, then 1536 / 1024 fills "%.2fK" as "1.50K". Negative numbers fit no unit and skip the
    // format.
    if (n < units[i].from) continue;
    f += units[i].name;
    double v = double(n) / units[i].scale;
    return fill ? fill(f, v) : FormatOneFloat(f, v);
  }
  return sc::Itoa(n) + std::string(small_unit);
}

}  // namespace

bool StrToBool(std::string_view s) {
  std::string l = gocore::ToLower(s);
  return l == "yes" || l == "true";
}

std::string ByteToHex(uint8_t b) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // No leading zero: 10 gives "A", 171 gives "AB".
  if (b >= 16) out += digits[b >> 4];
  out += digits[b & 15];
  return out;
}

std::string IntToStr(int64_t n) { return sc::Itoa(n); }
std::string Int64ToStr(int64_t n) { return sc::Itoa(n); }

std::tuple<int64_t, Error> StrToInt(std::string_view s) {
  auto r = sc::Atoi(s);
  return {r.value, NumErr(r.err)};
}

int64_t StrToIntWithDefaultValue(std::string_view s, int64_t def) {
  auto r = sc::Atoi(s);
  // A range error also gives def, not the clamped value that StrToInt returns.
  return r.ok() ? r.value : def;
}

int64_t StrToInt64WithDefaultValue(std::string_view s, int64_t def) {
  auto r = sc::ParseInt(s, 10, 64);
  return r.ok() ? r.value : def;
}

// A parsed negative passes through, so "-12" gives -12.
int64_t StrToIntPositive(std::string_view s) { return StrToIntWithDefaultValue(s, -1); }

std::tuple<double, Error> StrToFloat64(std::string_view s) {
  auto r = sc::ParseFloat(s, 64);
  return {r.value, NumErr(r.err)};
}

double StrToFloat64WithDefaultValue(std::string_view s, double def) {
  auto r = sc::ParseFloat(s, 64);
  return r.ok() ? r.value : def;
}

std::string Float64ToStr(double f) { return sc::FormatFloat(f, 'f', 6, 64); }

std::string FormatStringSliceSlice(const Rows* rows, std::string_view cell_sep, std::string_view row_sep) {
  std::string out;
  if (!rows) return out;
  for (size_t i = 0; i < rows->size(); i++) {
    // Separators depend on position alone, so an empty row still shows: "a", nothing, "b" joined
    // by ";" give "a;;b".
    if (i > 0) out += row_sep;
    const auto& row = (*rows)[i];
    for (size_t j = 0; j < row.size(); j++) {
      if (j > 0) out += cell_sep;
      out += row[j];
    }
  }
  return out;
}

std::string IntToKMGT(int64_t n, std::string_view format, const FloatFill& fill) {
  static const Unit units[] = {
      {int64_t(1) << 40, double(int64_t(1) << 40), "T"},
      {int64_t(1) << 30, double(int64_t(1) << 30), "G"},
      {int64_t(1) << 20, double(int64_t(1) << 20), "M"},
      {int64_t(1) << 10, double(int64_t(1) << 10), "K"},
  };
  return Scaled(n, format, fill, units, 4, "B");
}

std::string IntToWYZ(int64_t n, std::string_view format, const FloatFill& fill) {
  static const Unit units[] = {
      {1000000000000, 1e12, "兆"},
      {100000000, 1e8, "亿"},
      {10000, 1e4, "万"},
  };
  return Scaled(n, format, fill, units, 3, "");
}

}  // namespace zerl::zk
