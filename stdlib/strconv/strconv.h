// Go's package strconv: conversions between strings and numbers, and Go-syntax quoting.
#pragma once

#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zerl::gostd::strconv {

using Rune = int32_t;

constexpr int IntSize = 64;

// Go's *NumError. Error() gives Go's text, e.g.
// `strconv.Atoi: parsing "x": invalid syntax`.
struct NumError {
  enum Kind { Syntax, Range, Base, BitSize };
  std::string func;  // "ParseInt", "Atoi", ...
  std::string num;   // the input
  Kind kind = Syntax;
  int arg = 0;  // the base or bit size for Base and BitSize
  std::string Err() const;  // "invalid syntax", "value out of range", "invalid base 1", ...
  std::string Error() const;
};

// A value and Go's error; value is what Go returns alongside the error
// (the clamped limit on overflow, ±Inf for a float out of range).
template <class T>
struct Result {
  T value{};
  std::optional<NumError> err;
  bool ok() const { return !err.has_value(); }
};

Result<bool> ParseBool(std::string_view s);
Result<uint64_t> ParseUint(std::string_view s, int base, int bitSize);
Result<int64_t> ParseInt(std::string_view s, int base, int bitSize);
Result<int64_t> Atoi(std::string_view s);
Result<double> ParseFloat(std::string_view s, int bitSize);
Result<std::complex<double>> ParseComplex(std::string_view s, int bitSize);

std::string FormatBool(bool b);
// base must be 2..36 (Go panics otherwise; here the result is empty).
std::string FormatInt(int64_t i, int base);
std::string FormatUint(uint64_t i, int base);
std::string Itoa(int64_t i);
void AppendInt(std::string& dst, int64_t i, int base);
void AppendUint(std::string& dst, uint64_t i, int base);

// fmt is one of b e E f g G x X (another gives "%" fmt, as Go does); prec -1 means the
// fewest digits that read back exactly; bitSize 32 rounds f to float32 first.
std::string FormatFloat(double f, char fmt, int prec, int bitSize);
void AppendFloat(std::string& dst, double f, char fmt, int prec, int bitSize);
// bitSize 64 (complex64) or 128.
std::string FormatComplex(std::complex<double> c, char fmt, int prec, int bitSize);

std::string Quote(std::string_view s);
std::string QuoteToASCII(std::string_view s);
std::string QuoteToGraphic(std::string_view s);
std::string QuoteRune(Rune r);
std::string QuoteRuneToASCII(Rune r);
std::string QuoteRuneToGraphic(Rune r);
void AppendQuote(std::string& dst, std::string_view s);
void AppendQuoteToASCII(std::string& dst, std::string_view s);
void AppendQuoteToGraphic(std::string& dst, std::string_view s);
void AppendQuoteRune(std::string& dst, Rune r);
void AppendQuoteRuneToASCII(std::string& dst, Rune r);
void AppendQuoteRuneToGraphic(std::string& dst, Rune r);
bool CanBackquote(std::string_view s);
bool IsPrint(Rune r);
bool IsGraphic(Rune r);

// Unquote and friends fail only with Go's ErrSyntax, "invalid syntax".
extern const char kErrSyntax[];
std::optional<std::string> Unquote(std::string_view s);
std::optional<std::string> QuotedPrefix(std::string_view s);
struct UnquotedChar {
  Rune value;
  bool multibyte;
  std::string_view tail;
};
std::optional<UnquotedChar> UnquoteChar(std::string_view s, char quote);

}  // namespace zerl::gostd::strconv
