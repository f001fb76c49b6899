// Constant values of arbitrary precision (untyped and typed constants), as go/constant models them.
#pragma once

#include <cstdint>
#include <string>

#include <gmpxx.h>

namespace zerl::types {

struct Constant {
  enum Kind : uint8_t { Unknown, Bool, String, Int, Float, Complex };
  Kind kind = Unknown;
  bool b = false;
  std::string s;
  mpz_class i;            // Int
  mpq_class re, im;       // Float (re), Complex (re, im); exact rationals
  // Accessors for the compiler; the checker guarantees representability for typed uses.
  int64_t to_int64() const;    // Int (or an integral Float)
  uint64_t to_uint64() const;  // Int
  double to_double() const;    // Int, Float
  float to_float() const;      // rounded once, to float32
  double real() const;         // Complex, Float, Int
  double imag() const;
  // Go's rendering in messages: "300", "1.5", "(1 + 2i)", "\"abc\"", "true".
  std::string str() const;
};

}  // namespace zerl::types
