// Values as drivers deliver them (Go's driver.Value), errors of the SQL layer, and the text
// forms that fmt and convertAssign give them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "stdlib/time/time.h"

namespace zerl::gostd::sql {

// A Go []byte. nil distinguishes a nil slice (NULL scanned into *[]byte) from an empty one.
struct Bytes {
  std::string data;
  bool nil = false;
  bool operator==(const Bytes& o) const { return data == o.data && nil == o.nil; }
};

// driver.Value: nil, int64, float64, bool, []byte, string or time.Time; the index order is
// fixed (ValueKind) so the binding can switch on index().
using Value = std::variant<std::monostate, int64_t, double, bool, Bytes, std::string, time::Time>;
enum ValueKind { VNil, VInt64, VFloat64, VBool, VBytes, VString, VTime };

inline bool isNull(const Value& v) { return v.index() == VNil; }

// An error of the layer. kind names the Go sentinel a script may compare with.
struct Error {
  enum Kind {
    Other,
    NoRows,      // sql.ErrNoRows
    TxDone,      // sql.ErrTxDone
    ConnDone,    // sql.ErrConnDone
    End,         // io.EOF from a driver's Rows.Next: the end of the result set
    Skip,        // driver.ErrSkip: the driver asks the layer to take the prepared path
    BadConn,     // driver.ErrBadConn: the connection is unusable; the layer retries
  };
  Kind kind = Other;
  std::string text;
};
using Err = std::optional<Error>;

inline Error errorf(std::string text) { return Error{Error::Other, std::move(text)}; }

template <class T>
struct Result {
  T value{};
  Err err;
  bool ok() const { return !err.has_value(); }
};

// Go's %T of a driver value: "<nil>", "int64", "float64", "bool", "[]uint8", "string",
// "time.Time".
std::string_view typeName(const Value& v);

// convertAssign's asString: texts and bytes as they are, numbers by strconv, booleans
// "true"/"false", a time by its String method, nil as "<nil>".
std::string asString(const Value& v);

// fmt's "%v" and "%s" of a driver value ("[104 105]" for bytes, "%!s(int64=7)" ...).
std::string formatV(const Value& v);
std::string formatS(const Value& v);

}  // namespace zerl::gostd::sql
