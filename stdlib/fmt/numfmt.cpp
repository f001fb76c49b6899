/*
 * Forwards fmt's number and quoting helpers to strconv, so both packages give the same digits,
 * escapes and printable-rune decisions; append_float extends dst, while the quote helpers return
 * new strings.
 */
#include "stdlib/fmt/numfmt.h"

#include "stdlib/strconv/strconv.h"

namespace zerl::fmt {

namespace sc = zerl::gostd::strconv;

void append_float(std::string& dst, double v, char verb, int prec, int bit_size) {
  sc::AppendFloat(dst, v, verb, prec, bit_size);
}
std::string quote(std::string_view s) { return sc::Quote(s); }
std::string quote_ascii(std::string_view s) { return sc::QuoteToASCII(s); }
std::string quote_rune(int32_t r) { return sc::QuoteRune(r); }
std::string quote_rune_ascii(int32_t r) { return sc::QuoteRuneToASCII(r); }
bool can_backquote(std::string_view s) { return sc::CanBackquote(s); }
bool is_print(int32_t r) { return sc::IsPrint(r); }

}  // namespace zerl::fmt
