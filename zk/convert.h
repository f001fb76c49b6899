// Conversions between texts and numbers with defaults or Go's parse errors, number texts, a text
// table as one text, and readable sizes in binary units and in the decimal units 万, 亿, 兆.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "zk/goerr.h"
#include "zk/listfmt.h"

namespace zerl::zk {

bool StrToBool(std::string_view s);  // "yes" or "true" in any case
std::string ByteToHex(uint8_t b);    // %X
std::string IntToStr(int64_t n);
std::string Int64ToStr(int64_t n);

// strconv.Atoi: the clamped value with a range error, 0 with a syntax error.
std::tuple<int64_t, Error> StrToInt(std::string_view s);
int64_t StrToIntWithDefaultValue(std::string_view s, int64_t def);
int64_t StrToInt64WithDefaultValue(std::string_view s, int64_t def);
int64_t StrToIntPositive(std::string_view s);  // -1 on failure
// strconv.ParseFloat(s, 64): ±Inf with a range error, 0 with a syntax error.
std::tuple<double, Error> StrToFloat64(std::string_view s);
double StrToFloat64WithDefaultValue(std::string_view s, double def);
std::string Float64ToStr(double f);  // %f

std::string FormatStringSliceSlice(const Rows* rows, std::string_view cell_sep, std::string_view row_sep);

// Sprintf(format, value) for the size formatters; the binding passes fmt's. Without one, the
// format may hold text, "%%" and one verb f, F, e, E, g, G or v with an optional precision.
using FloatFill = std::function<std::string(std::string_view format, double value)>;

// "%.2f" when the format is empty; the unit letter is joined to the format.
std::string IntToKMGT(int64_t n, std::string_view format, const FloatFill& fill = {});
std::string IntToWYZ(int64_t n, std::string_view format, const FloatFill& fill = {});

}  // namespace zerl::zk
