/*
 * Stores one driver value into one destination, which is described by a kind tag and an untyped
 * pointer. convertAssign works through stages in order and returns from the first that applies:
 * shortcuts for unnamed types, the Null wrappers and Scanner, a plain copy where both kinds match,
 * then parsing the value's text for numbers. What no stage takes ends in the "unsupported Scan"
 * error. A Null wrapper calls convertAssign again for its inner field, so it follows the same
 * conversion rules. Nothing is remembered between calls.
 */
#include "stdlib/database/sql/convert.h"

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql {

namespace sc = zerl::gostd::strconv;

namespace {

std::string_view kindName(Dest::Kind k) {
  switch (k) {
    case Dest::Int: return "int";
    case Dest::Int8: return "int8";
    case Dest::Int16: return "int16";
    case Dest::Int32: return "int32";
    case Dest::Int64: return "int64";
    case Dest::Uint: return "uint";
    case Dest::Uint8: return "uint8";
    case Dest::Uint16: return "uint16";
    case Dest::Uint32: return "uint32";
    case Dest::Uint64: return "uint64";
    case Dest::Float32: return "float32";
    case Dest::Float64: return "float64";
    case Dest::String: return "string";
    case Dest::Bool: return "bool";
    case Dest::Bytes: case Dest::RawBytes: return "slice";
    default: return "struct";
  }
}

// An explicit typeName wins, so a named type reports itself, such as "*main.ID". Otherwise the
// kind supplies the text: Bool falls to the default and gives "*bool".
std::string pointerTypeName(const Dest& d) {
  if (!d.typeName.empty()) return d.typeName;
  switch (d.kind) {
    case Dest::Bytes: return "*[]uint8";
    case Dest::RawBytes: return "*sql.RawBytes";
    case Dest::Time: return "*time.Time";
    case Dest::Any: return "*interface {}";
    default: {
      std::string name = "*";
      name += kindName(d.kind);
      return name;
    }
  }
}

// The width handed to the number parsers. It makes them reject what the destination cannot hold,
// which is what lets convertAssign narrow the result with a plain cast. Int and Uint fall to the
// default, as they are stored in 64 bits.
int bits(Dest::Kind k) {
  switch (k) {
    case Dest::Int8: case Dest::Uint8: return 8;
    case Dest::Int16: case Dest::Uint16: return 16;
    case Dest::Int32: case Dest::Uint32: case Dest::Float32: return 32;
    default: return 64;
  }
}

// The cast is unchecked: T must be the type that d.ptr really points to. Int shares int64_t with
// Int64, Uint shares uint64_t with Uint64, and RawBytes shares Bytes with Bytes.
template <class T>
T& at(const Dest& d) { return *static_cast<T*>(d.ptr); }

Err nullUnsupported(Dest::Kind k) {
  return errorf("converting NULL to " + std::string(kindName(k)) + " is unsupported");
}

// s is the text the parser was given, so the message shows what was actually read: int64 300 into
// an int8 gives `type int64 ("300") to a int8: value out of range`.
Err parseFailed(const Value& src, const std::string& s, Dest::Kind k, const sc::NumError& e) {
  return errorf("converting driver.Value type " + std::string(typeName(src)) + " (" +
                sc::Quote(s) + ") to a " + std::string(kindName(k)) + ": " + e.Err());
}

// driver.Bool.ConvertValue.
Err toBool(const Value& src, bool& out) {
  // Strings and byte slices share this parser. out is written on success alone.
  auto fromText = [&](const std::string& s) -> Err {
    auto r = sc::ParseBool(s);
    if (!r.ok()) return errorf("sql/driver: couldn't convert " + sc::Quote(s) + " into type bool");
    out = r.value;
    return std::nullopt;
  };
  switch (src.index()) {
    case VBool: out = std::get<bool>(src); return std::nullopt;
    case VString: return fromText(std::get<std::string>(src));
    case VBytes: return fromText(std::get<Bytes>(src).data);
    case VInt64: {
      int64_t i = std::get<int64_t>(src);
      // Of the integers, 0 and 1 are accepted; -7, for example, is an error and does not count as
      // true.
      if (i == 0 || i == 1) { out = i == 1; return std::nullopt; }
      return errorf("sql/driver: couldn't convert " + sc::Itoa(i) + " into type bool");
    }
    // Floats, times and NULL end here. NULL thus gets a bool-specific message, "couldn't convert
    // <nil> (<nil>)", and not the "converting NULL" one.
    default:
      return errorf("sql/driver: couldn't convert " + asString(src) + " (" +
                    std::string(typeName(src)) + ") into type bool");
  }
}

template <class N, class F>
Err scanNull(const Value& src, N& n, F field) {
  // NULL is a success for these wrappers: the whole struct is reset, which clears Valid and zeroes
  // an older value.
  if (isNull(src)) { n = N{}; return std::nullopt; }
  n.Valid = true;
  // The type of the field pointer picks the Dest constructor and so the kind. Scanning 1.5 into a
  // NullInt32 therefore fails with a message about int32, not about the wrapper.
  return convertAssign(Dest(&(n.*field)), src);
}

}  // namespace

Err convertAssign(const Dest& d, const Value& src) {
  const int sk = src.index();
  // Named types skip this whole block and meet stricter rules below: int64 -7 goes into a plain
  // string as "-7", but into a named string type it ends as unsupported.
  if (!d.named) {
    // Common cases.
    switch (sk) {
      case VString: {
        const auto& s = std::get<std::string>(src);
        if (d.kind == Dest::String) { at<std::string>(d) = s; return std::nullopt; }
        if (d.kind == Dest::Bytes || d.kind == Dest::RawBytes) { at<Bytes>(d) = Bytes{s}; return std::nullopt; }
        break;
      }
      case VBytes: {
        const auto& b = std::get<Bytes>(src);
        if (d.kind == Dest::String) { at<std::string>(d) = b.data; return std::nullopt; }
        if (d.kind == Dest::Any) { at<Value>(d) = b; return std::nullopt; }
        if (d.kind == Dest::Bytes || d.kind == Dest::RawBytes) { at<Bytes>(d) = b; return std::nullopt; }
        break;
      }
      case VTime: {
        const auto& t = std::get<time::Time>(src);
        if (d.kind == Dest::Time) { at<time::Time>(d) = t; return std::nullopt; }
        // Text destinations get the RFC 3339 form with trailing zeros of the fraction dropped,
        // such as 2009-11-10T23:04:05.12+01:00.
        if (d.kind == Dest::String) { at<std::string>(d) = t.Format(time::RFC3339Nano); return std::nullopt; }
        if (d.kind == Dest::Bytes || d.kind == Dest::RawBytes) {
          at<Bytes>(d) = Bytes{t.Format(time::RFC3339Nano)};
          return std::nullopt;
        }
        break;
      }
      case VNil:
        if (d.kind == Dest::Any) { at<Value>(d) = Value{}; return std::nullopt; }
        // The second member marks the slice as nil, which keeps NULL distinct from an empty slice.
        if (d.kind == Dest::Bytes || d.kind == Dest::RawBytes) { at<Bytes>(d) = Bytes{"", true}; return std::nullopt; }
        break;
    }
    // Takes what the source-driven switch left over. A NULL for a String matches none of these
    // tests and goes on to the "converting NULL" error near the end.
    switch (d.kind) {
      case Dest::String:
        if (sk == VInt64 || sk == VFloat64 || sk == VBool) { at<std::string>(d) = asString(src); return std::nullopt; }
        break;
      case Dest::Bytes: case Dest::RawBytes:
        if (sk == VInt64 || sk == VFloat64 || sk == VBool) { at<Bytes>(d) = Bytes{asString(src)}; return std::nullopt; }
        break;
      case Dest::Bool: {
        bool b = false;
        if (Err e = toBool(src, b)) return e;
        at<bool>(d) = b;
        return std::nullopt;
      }
      case Dest::Any: at<Value>(d) = src; return std::nullopt;
      default: break;
    }
  }

  // This stands outside the named test, so it holds for named destinations too. It also comes
  // before the NULL checks below, because the wrappers and Scanner deal with NULL themselves.
  switch (d.kind) {
    case Dest::NullString: return scanNull(src, at<NullString>(d), &NullString::String);
    case Dest::NullInt64: return scanNull(src, at<NullInt64>(d), &NullInt64::Int64);
    case Dest::NullInt32: return scanNull(src, at<NullInt32>(d), &NullInt32::Int32);
    case Dest::NullInt16: return scanNull(src, at<NullInt16>(d), &NullInt16::Int16);
    case Dest::NullByte: return scanNull(src, at<NullByte>(d), &NullByte::Byte);
    case Dest::NullFloat64: return scanNull(src, at<NullFloat64>(d), &NullFloat64::Float64);
    case Dest::NullBool: return scanNull(src, at<NullBool>(d), &NullBool::Bool);
    case Dest::NullTime: return scanNull(src, at<NullTime>(d), &NullTime::Time);
    // A void pointer cast back does no base-class adjustment, so ptr must have been stored from a
    // Scanner*, as the Dest constructor does, and not from a derived pointer.
    case Dest::Scanner: return static_cast<Scanner*>(d.ptr)->Scan(src);
    default: break;
  }

  // A value whose kind matches the destination's is assigned or converted directly.
  if ((sk == VInt64 && d.kind == Dest::Int64) || (sk == VFloat64 && d.kind == Dest::Float64) ||
      (sk == VBool && d.kind == Dest::Bool) || (sk == VTime && d.kind == Dest::Time)) {
    // The condition paired each source type with a single kind, so sk alone identifies the
    // storage. The bool and time cases serve named destinations, since unnamed ones have returned
    // by now.
    if (sk == VInt64) at<int64_t>(d) = std::get<int64_t>(src);
    else if (sk == VFloat64) at<double>(d) = std::get<double>(src);
    else if (sk == VBool) at<bool>(d) = std::get<bool>(src);
    else at<time::Time>(d) = std::get<time::Time>(src);
    return std::nullopt;
  }
  if (sk == VBytes && (d.kind == Dest::Bytes || d.kind == Dest::RawBytes)) {
    at<Bytes>(d) = std::get<Bytes>(src);
    return std::nullopt;
  }

  // Numbers go through their text form, so that an int64 fits an int32 when it can.
  switch (d.kind) {
    case Dest::Int: case Dest::Int8: case Dest::Int16: case Dest::Int32: case Dest::Int64: {
      if (isNull(src)) return nullUnsupported(d.kind);
      // The text decides what fits: 3.0 prints as "3" and parses, while 1.5 fails with invalid
      // syntax.
      std::string s = asString(src);
      auto r = sc::ParseInt(s, 10, bits(d.kind));
      if (!r.ok()) return parseFailed(src, s, d.kind, *r.err);
      switch (d.kind) {
        case Dest::Int8: at<int8_t>(d) = int8_t(r.value); break;
        case Dest::Int16: at<int16_t>(d) = int16_t(r.value); break;
        case Dest::Int32: at<int32_t>(d) = int32_t(r.value); break;
        default: at<int64_t>(d) = r.value; break;
      }
      return std::nullopt;
    }
    case Dest::Uint: case Dest::Uint8: case Dest::Uint16: case Dest::Uint32: case Dest::Uint64: {
      if (isNull(src)) return nullUnsupported(d.kind);
      std::string s = asString(src);
      // The unsigned parser takes no sign, so -7 is reported as invalid syntax and not as out of
      // range.
      auto r = sc::ParseUint(s, 10, bits(d.kind));
      if (!r.ok()) return parseFailed(src, s, d.kind, *r.err);
      switch (d.kind) {
        case Dest::Uint8: at<uint8_t>(d) = uint8_t(r.value); break;
        case Dest::Uint16: at<uint16_t>(d) = uint16_t(r.value); break;
        case Dest::Uint32: at<uint32_t>(d) = uint32_t(r.value); break;
        default: at<uint64_t>(d) = r.value; break;
      }
      return std::nullopt;
    }
    case Dest::Float32: case Dest::Float64: {
      if (isNull(src)) return nullUnsupported(d.kind);
      std::string s = asString(src);
      auto r = sc::ParseFloat(s, bits(d.kind));
      if (!r.ok()) return parseFailed(src, s, d.kind, *r.err);
      if (d.kind == Dest::Float32) at<float>(d) = float(r.value);
      else at<double>(d) = r.value;
      return std::nullopt;
    }
    // Reached by NULL and by named string types. Strings and bytes are copied; numbers, bools and
    // times fall through to the unsupported error.
    case Dest::String:
      if (isNull(src)) return nullUnsupported(d.kind);
      if (sk == VString) { at<std::string>(d) = std::get<std::string>(src); return std::nullopt; }
      if (sk == VBytes) { at<std::string>(d) = std::get<Bytes>(src).data; return std::nullopt; }
      break;
    default: break;
  }
  return errorf("unsupported Scan, storing driver.Value type " + std::string(typeName(src)) +
                " into type " + pointerTypeName(d));
}

}  // namespace zerl::gostd::sql
