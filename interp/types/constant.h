// Constant values of arbitrary precision (untyped and typed constants), as go/constant models them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gmpxx.h>

#include "interp/syntax/token.h"

namespace zerl::types {

struct Constant {
  enum Kind : uint8_t { Unknown, Bool, String, Int, Float, Complex };
  Kind kind = Unknown;
  bool b = false;
  std::string s;
  mpz_class i;            // Int
  mpq_class re, im;       // Float (re), Complex (re, im); exact rationals
  // A Float too large or too small for an exact rational of bounded size (1e1000000) is held
  // in `bf` (512-bit mantissa) instead of `re`.
  bool big = false;
  mpf_class bf;
  // Accessors for the compiler; the checker guarantees representability for typed uses.
  int64_t to_int64() const;    // Int (or an integral Float)
  uint64_t to_uint64() const;  // Int
  double to_double() const;    // Int, Float
  float to_float() const;      // rounded once, to float32
  double real() const;         // Complex, Float, Int
  double imag() const;
  // Go's rendering in messages: "300", "1.5", "(1 + 2i)", "\"abc\"", "true".
  std::string str() const;

  static Constant make_bool(bool v);
  static Constant make_string(std::string v);
  static Constant make_int(mpz_class v);
  static Constant make_float(mpq_class v);
  static Constant make_complex(mpq_class re, mpq_class im);
  bool is_unknown() const { return kind == Unknown; }
  bool is_zero() const;
  int sign() const;  // Int and Float
};

// Value of a literal of kind Int, Float, Imag, Char or String; false with *err when malformed.
bool const_from_literal(syntax::Tok kind, std::string_view lit, Constant* out, std::string* err);

// Decodes a quoted Go string or rune literal (with its quotes); false when malformed.
bool unquote_literal(std::string_view lit, std::string* out, std::string* err);

// Go's strconv.Quote.
std::string quote_string(std::string_view s);

// Numeric kind conversions: Int <-> Float <-> Complex. to_int gives Unknown for a non-integral
// value; to_float gives Unknown for a complex with non-zero imaginary part.
Constant const_to_int(const Constant& x);
Constant const_to_float(const Constant& x);
Constant const_to_complex(const Constant& x);

// Arithmetic on constants of matching or promotable kinds. `/` of two Ints is integer division.
// Returns false (division by zero) when y is zero for / and %.
bool const_binary(syntax::Tok op, const Constant& x, const Constant& y, Constant* out);
bool const_compare(syntax::Tok op, const Constant& x, const Constant& y);
// Unary + - ^ !; `uint_bits` > 0 makes ^ complement within that many bits (unsigned types).
Constant const_unary(syntax::Tok op, const Constant& x, int uint_bits);
Constant const_shift(syntax::Tok op, const Constant& x, uint64_t s);
// Bit length of an Int's magnitude.
size_t const_bitlen(const Constant& x);

// Rounds a numeric constant to a binary floating-point format with `mant` mantissa bits (24 or
// 53); false on overflow. *out receives the rounded Float, *d the value as a double.
bool const_round_float(const Constant& x, int mant, Constant* out, double* d);

}  // namespace zerl::types
