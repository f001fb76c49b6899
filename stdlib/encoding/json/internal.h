// Shared parts of the JSON engine: the byte scanner, per-type information (fields, methods) and
// method calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interp/runtime/rtype.h"
#include "stdlib/encoding/json/json.h"

namespace zerl::gostd::json::detail {

// Results of Scanner::step, in Go's order (values at or past SkipSpace end a token).
enum ScanCode : int {
  ScanContinue,
  ScanBeginLiteral,
  ScanBeginObject,
  ScanObjectKey,
  ScanObjectValue,
  ScanEndObject,
  ScanBeginArray,
  ScanArrayValue,
  ScanEndArray,
  ScanSkipSpace,
  ScanEnd,
  ScanError,
};

constexpr size_t kMaxNestingDepth = 10000;

// The JSON state machine, byte by byte; errors carry Go's texts.
class Scanner {
 public:
  Scanner() { reset(); }
  void reset();
  int step(uint8_t c);
  int eof();
  // Reacts to c as if it followed a finished value (Go's stateEndValue, used by the stream decoder).
  int end_value(uint8_t c);

  size_t depth() const { return parse_.size(); }
  bool in_string() const { return state_ == InString; }
  bool has_error() const { return err_; }
  const std::string& error_text() const { return msg_; }
  int64_t error_offset() const { return err_offset_; }
  Error error() const;

  int64_t bytes = 0;  // counted by the caller, as Go's scanner.bytes

 private:
  enum State : uint8_t {
    BeginValue, BeginValueOrEmpty, BeginStringOrEmpty, BeginString, EndValue, EndTop,
    InString, InStringEsc, EscU, EscU1, EscU12, EscU123, Neg, One, Zero, Dot, Dot0, E, ESign, E0,
    T, Tr, Tru, F, Fa, Fal, Fals, N, Nu, Nul, Failed,
  };
  enum Parse : uint8_t { ObjectKey, ObjectValue, ArrayValue };
  int begin_value(uint8_t c);
  int state_end_value(uint8_t c);
  int end_top(uint8_t c);
  int zero(uint8_t c);
  int push(uint8_t c, Parse p, int success);
  void pop();
  int fail(uint8_t c, const char* context);

  State state_ = BeginValue;
  bool end_top_ = false;
  bool err_ = false;
  std::vector<uint8_t> parse_;
  std::string msg_;
  int64_t err_offset_ = 0;
};

// Go's checkValid: the first syntax error of data, or none.
Error check_valid(std::string_view data);
// Compact/Indent into dst; `escape` as the encoder's HTML setting; `depth` is the nesting level
// the text is embedded at.
Error compact(std::string& dst, std::string_view src, bool escape);
Error indent(std::string& dst, std::string_view src, std::string_view prefix, std::string_view ind, int depth);
// "'x'" as Go's quoteChar writes a byte in scanner errors.
std::string quote_char(uint8_t c);

bool is_valid_number(std::string_view s);
bool equal_fold(std::string_view a, std::string_view b);
// reflect.StructTag.Get
std::string tag_get(std::string_view tag, std::string_view key);

// One step from a struct to a field on a field's index path.
struct FieldStep {
  int64_t offset;         // field offset inside the struct
  const rt::RType* type;  // the field's type
  bool exported;
};

struct Field {
  std::string name;
  std::string key_html, key_plain;  // "\"name\":" with and without HTML escaping
  std::vector<int> index;
  std::vector<FieldStep> path;  // one per index entry; embedded pointers are followed between steps
  const rt::RType* type;        // the field's own type
  bool tagged = false;
  bool omit_empty = false;
  bool quoted = false;
};

struct StructInfo {
  std::vector<Field> list;
  // Exact name -> list index (sorted by name for binary search).
  std::vector<std::pair<std::string, int>> by_name;
  const Field* find(std::string_view key) const;
};

// Methods and shapes of one type, computed once.
struct TypeInfo {
  const rt::RType* type;
  const rt::RType* ptr;  // *T
  // In T's own method set:
  const rt::RMethod* marshal_json = nullptr;
  const rt::RMethod* marshal_text = nullptr;
  const rt::RMethod* unmarshal_json = nullptr;
  const rt::RMethod* unmarshal_text = nullptr;
  // In *T's method set (T not a pointer):
  const rt::RMethod* ptr_marshal_json = nullptr;
  const rt::RMethod* ptr_marshal_text = nullptr;
  const rt::RMethod* ptr_unmarshal_json = nullptr;
  const rt::RMethod* ptr_unmarshal_text = nullptr;
  bool is_number = false;       // json.Number
  bool is_raw = false;          // json.RawMessage
  bool has_methods = false;     // any of the above
  const StructInfo* fields = nullptr;  // structs
};

// Null for types that cannot have methods or fields of interest (fast path).
const TypeInfo* type_info(const rt::RType* t);
const StructInfo& struct_info(const rt::RType* t);

// Method calls through the runtime's call hook. recv is the interface data word.
struct BytesResult {
  rt::GoSlice bytes;
  rt::GoIface err;
};
BytesResult call_marshal(const rt::RType* t, const rt::RMethod* m, void* recv);
rt::GoIface call_unmarshal(const rt::RType* t, const rt::RMethod* m, void* recv, std::string_view data);
// err.Error()
std::string error_text(rt::GoIface err);
// The receiver word for a value at p: the pointer itself for pointer-shaped types.
inline void* recv_word(const rt::RType* t, const void* p) {
  return t->is_direct() ? *static_cast<void* const*>(p) : const_cast<void*>(p);
}

// True while the C++ stack of the calling thread has room for another nesting level.
bool stack_ok();

void base64_encode(std::string& out, const uint8_t* p, size_t n);
// Go's StdEncoding.Decode; on failure returns false and *bad_offset is CorruptInputError's value.
bool base64_decode(std::string& out, std::string_view src, int64_t* bad_offset);

}  // namespace zerl::gostd::json::detail
