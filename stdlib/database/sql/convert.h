// Scan destinations and Go's convertAssign: how a driver value is stored into *string,
// *[]byte, *int.., *uint.., *float.., *bool, *time.Time, *interface{}, the Null types and
// Scanners.
#pragma once

#include <cstdint>
#include <string>

#include "stdlib/database/sql/value.h"

namespace zerl::gostd::sql {

struct NullString { std::string String; bool Valid = false; };
struct NullInt64 { int64_t Int64 = 0; bool Valid = false; };
struct NullInt32 { int32_t Int32 = 0; bool Valid = false; };
struct NullInt16 { int16_t Int16 = 0; bool Valid = false; };
struct NullByte { uint8_t Byte = 0; bool Valid = false; };
struct NullFloat64 { double Float64 = 0; bool Valid = false; };
struct NullBool { bool Bool = false; bool Valid = false; };
struct NullTime { time::Time Time; bool Valid = false; };

// sql.Scanner: a destination that converts the value itself (a script type's Scan method).
class Scanner {
 public:
  virtual ~Scanner() = default;
  virtual Err Scan(const Value& src) = 0;
};

// One Scan destination: a Go kind and the C++ storage behind it.
struct Dest {
  enum Kind {
    String, Bytes, RawBytes, Bool,
    Int, Int8, Int16, Int32, Int64,
    Uint, Uint8, Uint16, Uint32, Uint64,
    Float32, Float64, Time, Any,
    NullString, NullInt64, NullInt32, NullInt16, NullByte, NullFloat64, NullBool, NullTime,
    Scanner,
  };
  Kind kind;
  void* ptr;
  // For a named type whose underlying type is kind (type ID int64): Go then skips the fast
  // paths for *string, *[]byte and *time.Time. typeName is the pointer's %T ("*main.ID") for
  // the "unsupported Scan" message; empty means the kind's own name.
  bool named = false;
  std::string typeName;

  Dest(std::string* p) : kind(String), ptr(p) {}
  Dest(sql::Bytes* p) : kind(Bytes), ptr(p) {}
  Dest(bool* p) : kind(Bool), ptr(p) {}
  Dest(int8_t* p) : kind(Int8), ptr(p) {}
  Dest(int16_t* p) : kind(Int16), ptr(p) {}
  Dest(int32_t* p) : kind(Int32), ptr(p) {}
  Dest(int64_t* p) : kind(Int64), ptr(p) {}
  Dest(uint8_t* p) : kind(Uint8), ptr(p) {}
  Dest(uint16_t* p) : kind(Uint16), ptr(p) {}
  Dest(uint32_t* p) : kind(Uint32), ptr(p) {}
  Dest(uint64_t* p) : kind(Uint64), ptr(p) {}
  Dest(float* p) : kind(Float32), ptr(p) {}
  Dest(double* p) : kind(Float64), ptr(p) {}
  Dest(time::Time* p) : kind(Time), ptr(p) {}
  Dest(Value* p) : kind(Any), ptr(p) {}
  Dest(sql::NullString* p) : kind(NullString), ptr(p) {}
  Dest(sql::NullInt64* p) : kind(NullInt64), ptr(p) {}
  Dest(sql::NullInt32* p) : kind(NullInt32), ptr(p) {}
  Dest(sql::NullInt16* p) : kind(NullInt16), ptr(p) {}
  Dest(sql::NullByte* p) : kind(NullByte), ptr(p) {}
  Dest(sql::NullFloat64* p) : kind(NullFloat64), ptr(p) {}
  Dest(sql::NullBool* p) : kind(NullBool), ptr(p) {}
  Dest(sql::NullTime* p) : kind(NullTime), ptr(p) {}
  Dest(sql::Scanner* p) : kind(Scanner), ptr(p) {}
  Dest(Kind k, void* p) : kind(k), ptr(p) {}
  // Go's int and uint (64 bits) and sql.RawBytes, which C++ types alone cannot tell apart.
  static Dest int_(int64_t* p) { return Dest(Int, p); }
  static Dest uint_(uint64_t* p) { return Dest(Uint, p); }
  static Dest rawBytes(sql::Bytes* p) { return Dest(RawBytes, p); }
};

// Stores src into dest as Go's convertAssign does; the error text is Go's ("converting NULL
// to string is unsupported", `converting driver.Value type string ("x") to a int: invalid
// syntax`, ...). dest is left unchanged on failure.
Err convertAssign(const Dest& dest, const Value& src);

}  // namespace zerl::gostd::sql
