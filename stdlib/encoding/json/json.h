// Go's encoding/json over the runtime's type descriptors: Marshal, Unmarshal, Valid, Compact,
// Indent, HTMLEscape, and the settings by which the toolkit's JSON engines differ from Go's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interp/runtime/rtype.h"
#include "interp/runtime/value.h"

namespace zerl::gostd::json {

// Which of Go's error values an engine failure is; the binding builds it from the fields.
enum class ErrorKind : uint8_t {
  None,
  Syntax,            // *SyntaxError{text, offset}
  UnmarshalType,     // *UnmarshalTypeError{value, type, offset, struct_name, field}
  InvalidUnmarshal,  // *InvalidUnmarshalError{type (null for Unmarshal(nil))}
  UnsupportedType,   // *UnsupportedTypeError{type}
  UnsupportedValue,  // *UnsupportedValueError{Str: value}
  Marshaler,         // *MarshalerError{type, cause or, when cause is nil, a *SyntaxError{cause_text}; source_func}
  Script,            // the error a script's UnmarshalJSON/UnmarshalText/MarshalText key returned, as is (cause)
  Base64,            // base64.CorruptInputError(offset)
  Plain,             // an errors.New / fmt.Errorf value with this text
  Eof,               // io.EOF (Decoder)
  UnexpectedEof,     // io.ErrUnexpectedEOF (Decoder)
  Read,              // the reader's own error (cause) (Decoder)
};

// An engine failure. `text` is the value's Error() text. `cause` is a script error value: keep
// an Error on the stack or in collected memory so that the collector sees it.
struct Error {
  ErrorKind kind = ErrorKind::None;
  std::string text;
  int64_t offset = 0;
  std::string value, struct_name, field;  // UnmarshalTypeError; value also UnsupportedValueError's Str
  const rt::RType* type = nullptr;
  std::string source_func;  // MarshalerError: "MarshalJSON" or "MarshalText"
  std::string cause_text;   // MarshalerError over a SyntaxError: its text (offset in `offset`)
  rt::GoIface cause{nullptr, nullptr};

  explicit operator bool() const { return kind != ErrorKind::None; }
};

struct EncodeOptions {
  bool escape_html = true;        // <, > and & as \u003c, \u003e, \u0026
  bool sort_map_keys = true;      // false: the map's own iteration order
  bool exponent_two_digits = false;  // 1e-07 instead of Go's 1e-7
  // Each member and element on its own line: prefix, then one indent per level, as Go's Indent.
  bool indented = false;
  std::string prefix, indent;
  bool empty_map_open = false;    // indented empty maps as "{", a line of the inner indentation, "}"
};

struct DecodeOptions {
  bool use_number = false;              // numbers into interface{} as json.Number
  bool disallow_unknown_fields = false;
};

// Appends the JSON form of the value at p (of type t) to out; on failure out keeps its old length.
// `addressable` marks p as a variable's address, so that pointer-receiver marshalers apply.
Error Marshal(std::string& out, const rt::RType* t, const void* p, const EncodeOptions& opts = {},
              bool addressable = false);
Error Marshal(std::string& out, rt::GoEface v, const EncodeOptions& opts = {});

// Unmarshal(data, v): v must hold a non-nil pointer.
Error Unmarshal(std::string_view data, rt::GoEface v, const DecodeOptions& opts = {});
// Decodes into the variable at p of type t (settable).
Error UnmarshalInto(std::string_view data, const rt::RType* t, void* p, const DecodeOptions& opts = {});

bool Valid(std::string_view data);
// Compact and Indent append to dst; on failure dst keeps its old length.
Error Compact(std::string& dst, std::string_view src);
Error Indent(std::string& dst, std::string_view src, std::string_view prefix, std::string_view indent);
void HTMLEscape(std::string& dst, std::string_view src);

// Appends s as a JSON string literal.
void AppendString(std::string& out, std::string_view s, bool escape_html);

// The descriptors the decoder builds interface{} values of: float64, string, bool,
// map[string]interface{}, []interface{}.
struct PlainTypes {
  const rt::RType *float64, *string, *boolean, *map, *slice;
};
const PlainTypes& plain_types();

// json.Number's descriptor, used for UseNumber. The binding registers the package's own type;
// without one, types named Number and RawMessage in package encoding/json are still recognised.
void set_number_type(const rt::RType* t);
const rt::RType* number_type();

}  // namespace zerl::gostd::json
