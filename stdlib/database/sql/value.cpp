/*
 * Turns driver values into text. The functions dispatch on the variant's index, so the table of
 * names and the switches depend on the order of the alternatives. formatV and formatS handle the
 * kinds that print differently and leave the others to asString.
 */
#include "stdlib/database/sql/value.h"

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql {

namespace sc = zerl::gostd::strconv;

std::string_view typeName(const Value& v) {
  static constexpr std::string_view names[] = {"<nil>",    "int64",  "float64",  "bool",
                                               "[]uint8", "string", "time.Time"};
  return names[v.index()];
}

std::string asString(const Value& v) {
  switch (v.index()) {
    case VNil: return "<nil>";
    case VInt64: return sc::FormatInt(std::get<int64_t>(v), 10);
    // Precision -1 asks for the shortest digits that parse back to the same double.
    case VFloat64: return sc::FormatFloat(std::get<double>(v), 'g', -1, 64);
    case VBool: return sc::FormatBool(std::get<bool>(v));
    case VBytes: return std::get<Bytes>(v).data;
    case VString: return std::get<std::string>(v);
    default: return std::get<time::Time>(v).String();
  }
}

std::string formatV(const Value& v) {
  if (v.index() != VBytes) return asString(v);
  const std::string& b = std::get<Bytes>(v).data;
  std::string out = "[";
  for (size_t i = 0; i < b.size(); i++) {
    if (i) out += ' ';
    // The cast keeps bytes from 128 up positive, so 0xFF prints as 255 even where char is signed.
    sc::AppendUint(out, static_cast<unsigned char>(b[i]), 10);
  }
  return out + "]";
}

std::string formatS(const Value& v) {
  switch (v.index()) {
    case VNil: return "%!s(<nil>)";
    case VInt64: case VFloat64: case VBool:
      return "%!s(" + std::string(typeName(v)) + "=" + asString(v) + ")";
    default: return asString(v);
  }
}

}  // namespace zerl::gostd::sql
