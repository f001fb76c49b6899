// Marshal: Go values to JSON text by type descriptor, with Go 1.19's rules for methods, struct
// fields, maps, byte slices, floats and cycles, and the settings of EncodeOptions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/string.h"
#include "stdlib/encoding/json/internal.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::json {

using namespace zerl::rt;
using namespace detail;

namespace {

// Turns a Go value, given as a type descriptor and a pointer to its storage, into JSON appended to
// the caller's string. Marshal makes one Encoder per call; value() tries the raw, number and
// method encodings, then switches on kind, and containers recurse through nested(). An error is
// recorded in err and thrown as Failure, so the levels between need no checks, and Marshal cuts
// the output back to its old length. The addr flag travels with the pointer and says whether
// methods on the pointer type may be used.
const char kHex[] = "0123456789abcdef";

// Bytes written as they are: printable ASCII but '"' and '\\' (and "<>&" when escaping HTML).
struct SafeSets {
  // Both tables cover ASCII only, so a byte must be known to be below 0x80 before it is used as an
  // index.
  bool plain[128], html[128];
  SafeSets() {
    for (int c = 0; c < 128; c++) {
      plain[c] = c >= 0x20 && c != '"' && c != '\\';
      html[c] = plain[c] && c != '<' && c != '>' && c != '&';
    }
  }
};
const SafeSets kSafe;

// Up to this depth a guard costs only a counter; the 1001st nested level is the first to be put in
// the set.
constexpr unsigned kStartDetectingCycles = 1000;

struct Failure {};  // unwinds the encoder to Marshal, which returns the recorded error

// The address goes in a, and b keeps apart things that share an address: the type for pointers,
// the length for slices, and 0 for maps.
struct SeenKey {
  uintptr_t a, b;
  bool operator==(const SeenKey& o) const { return a == o.a && b == o.b; }
};
struct SeenHash {
  size_t operator()(const SeenKey& k) const { return std::hash<uintptr_t>()(k.a * 31 + k.b); }
};

// Decides what omit_empty drops. An array counts as empty only when its length is 0, so [3]int{}
// is still written, and a struct falls to the default and is kept even if all its fields are zero.
bool is_empty_value(const RType* t, const void* p) {
  switch (t->kind) {
    case Kind::Array: return t->len == 0;
    case Kind::Map: return map_len(*static_cast<GoMap* const*>(p)) == 0;
    case Kind::Slice: return static_cast<const GoSlice*>(p)->len == 0;
    case Kind::String: return static_cast<const GoString*>(p)->len == 0;
    case Kind::Bool: return !*static_cast<const bool*>(p);
    case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
      return load_int(t, p) == 0;
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64:
    case Kind::Uintptr:
      return load_uint(t, p) == 0;
    // Negative zero compares equal to 0 and is dropped as well; NaN is not.
    case Kind::Float32: case Kind::Float64: return load_float(t, p) == 0;
    // For an interface this reads the first word, the type or method table, so an interface
    // holding a nil pointer is not empty.
    case Kind::Interface: case Kind::Pointer: return *static_cast<void* const*>(p) == nullptr;
    default: return false;
  }
}

class Encoder {
 public:
  // Both references are kept, so the string and the options must outlive the encoder.
  Encoder(std::string& out, const EncodeOptions& o) : out_(out), o_(o) {}

  // Filled in just before Failure is thrown and meaningful only then.
  Error err;

  // p points at the value's storage, even when the value is itself a pointer or a map. The special
  // cases come before the switch because their kinds, slice and string, would otherwise select
  // base64 or a quoted string.
  void value(const RType* t, const void* p, bool addr, bool quoted) {
    if (const TypeInfo* ti = type_info(t)) {
      if (ti->is_raw) return raw(t, *static_cast<const GoSlice*>(p));
      if (ti->is_number) return number(view(*static_cast<const GoString*>(p)), quoted);
      // methods() returns false when no method fits, for example a pointer method on a value that
      // isn't addressable, and the kind then decides.
      if (ti->has_methods && methods(ti, p, addr)) return;
    }
    switch (t->kind) {
      case Kind::Bool:
        open_quote(quoted);
        out_ += *static_cast<const bool*>(p) ? "true" : "false";
        open_quote(quoted);
        return;
      case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
        open_quote(quoted);
        strconv::AppendInt(out_, load_int(t, p), 10);
        open_quote(quoted);
        return;
      case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64:
      case Kind::Uintptr:
        open_quote(quoted);
        strconv::AppendUint(out_, load_uint(t, p), 10);
        open_quote(quoted);
        return;
      case Kind::Float32: case Kind::Float64: return floating(t, load_float(t, p), quoted);
      case Kind::String: {
        std::string_view s = view(*static_cast<const GoString*>(p));
        if (!quoted) return AppendString(out_, s, o_.escape_html);
        std::string inner;
        AppendString(inner, s, o_.escape_html);
        return AppendString(out_, inner, false);
      }
      case Kind::Interface: {
        // The first word of an empty interface is the type itself, while other interfaces hold a
        // method table there and have to be converted first.
        GoEface e = t->is_empty_interface() ? *static_cast<const GoEface*>(p)
                                            : iface_to_eface(*static_cast<const GoIface*>(p));
        if (!e.type) {
          out_ += "null";
          return;
        }
        // A direct type keeps its value in the interface's data word, so the storage is that word,
        // 8 bytes in. For other types the data word already points at the value.
        const void* dp = e.type->is_direct() ? static_cast<const char*>(p) + 8 : e.data;
        // What an interface holds is not addressable, so its pointer-receiver methods are not
        // considered.
        return nested(e.type, dp, false, quoted);
      }
      case Kind::Struct: return structure(t, p, addr);
      case Kind::Map: return map(t, *static_cast<GoMap* const*>(p));
      case Kind::Slice: return slice(t, *static_cast<const GoSlice*>(p));
      case Kind::Array: return array(t->elem, p, t->len, addr);
      case Kind::Pointer: {
        const void* q = *static_cast<void* const*>(p);
        if (!q) {
          out_ += "null";
          return;
        }
        // The type is part of the key because a pointer to a struct and a pointer to its first
        // field have the same address without forming a cycle.
        CycleGuard g(*this, t, SeenKey{uintptr_t(q), uintptr_t(t)});
        // Whatever lies behind a pointer is addressable, whatever addr was for the pointer itself.
        nested(t->elem, q, true, quoted);
        return;
      }
      default: return fail_type(t);
    }
  }

 private:
  std::string& out_;
  const EncodeOptions& o_;
  unsigned ptr_level_ = 0;
  int depth_ = 0;  // indentation level
  // Holds the keys of the tracked guards now open, which is the current path below level 1000 and
  // not everything visited.
  std::unordered_set<SeenKey, SeenHash> seen_;

  // Go counts pointers, maps and slices entered, and from level 1000 on remembers them.
  struct CycleGuard {
    Encoder& e;
    SeenKey key;
    bool tracked = false;
    // If this throws, the destructor doesn't run and the level and key stay as they are. That does
    // no harm, since Marshal then gives up the encoder.
    CycleGuard(Encoder& enc, const RType* t, SeenKey k) : e(enc), key(k) {
      if (++e.ptr_level_ > kStartDetectingCycles) {
        if (!e.seen_.insert(key).second) e.fail_value("encountered a cycle via " + t->str);
        tracked = true;
      }
    }
    // Erasing the key on the way out lets the same pointer appear again in a sibling branch
    // without being taken for a cycle.
    ~CycleGuard() {
      if (tracked) e.seen_.erase(key);
      e.ptr_level_--;
    }
  };

  [[noreturn]] void fail_value(std::string what) {
    err.kind = ErrorKind::UnsupportedValue;
    err.value = what;
    err.text = "json: unsupported value: " + what;
    throw Failure{};
  }
  [[noreturn]] void fail_type(const RType* t) {
    err.kind = ErrorKind::UnsupportedType;
    err.type = t;
    err.text = "json: unsupported type: " + t->str;
    throw Failure{};
  }
  [[noreturn]] void fail_plain(std::string text) {
    err.kind = ErrorKind::Plain;
    err.text = std::move(text);
    throw Failure{};
  }
  // The reason comes from one of two places: the method's own error in cause, or, when syntax is
  // set, the error found while processing the JSON.
  [[noreturn]] void fail_marshaler(const RType* t, const char* func, GoIface cause, const Error* syntax) {
    err.kind = ErrorKind::Marshaler;
    err.type = t;
    err.source_func = func;
    err.cause = cause;
    std::string why;
    if (syntax) {
      err.cause_text = syntax->text;
      err.offset = syntax->offset;
      why = syntax->text;
    } else {
      why = error_text(cause);
    }
    err.text = std::string("json: error calling ") + func + " for type " + t->str + ": " + why;
    throw Failure{};
  }

  // Recursion passes through here so that deep nesting ends in an ordinary error before the native
  // stack runs out, including nesting that is no cycle.
  void nested(const RType* t, const void* p, bool addr, bool quoted) {
    if (!stack_ok()) fail_value("exceeded max depth");
    value(t, p, addr, quoted);
  }

  // Called both before and after a value, as the opening and closing quotes are the same
  // character.
  void open_quote(bool quoted) {
    if (quoted) out_ += '"';
  }

  // At depth 2 with a two-space indent this writes a line break, the prefix and four spaces.
  void newline() {
    out_ += '\n';
    out_ += o_.prefix;
    for (int i = 0; i < depth_; i++) out_ += o_.indent;
  }
  void begin(char c) {
    out_ += c;
    depth_++;
  }
  // Must be called before each member, with first true just once, or the commas come out wrong.
  void element(bool first) {
    if (!first) out_ += ',';
    if (o_.indented) newline();
  }
  // The depth drops before the line break so that the closing bracket lines up with the line that
  // opened it. An empty container gets no break and stays {} or [].
  void end(char c, bool any) {
    depth_--;
    if (o_.indented && any) newline();
    out_ += c;
  }
  // Adds only the space after a colon; the colon itself must already have been written.
  void colon() {
    if (o_.indented) out_ += ' ';
  }

  // Appends a method's JSON output compacted (and re-indented at this level).
  void embed_json(std::string_view b, const RType* t) {
    Error se;
    if (!o_.indented) {
      se = compact(out_, b, o_.escape_html);
    } else {
      // The text is compacted into a temporary first, so the method's own whitespace is gone
      // before indent lays it out at this depth.
      std::string c;
      se = compact(c, b, o_.escape_html);
      if (!se) se = indent(out_, c, o_.prefix, o_.indent, depth_);
    }
    if (se) fail_marshaler(t, "MarshalJSON", GoIface{nullptr, nullptr}, &se);
  }

  // JSON methods win over text methods, and within each the pointer receiver is tried first if the
  // value is addressable. Returns false when nothing was written.
  bool methods(const TypeInfo* ti, const void* p, bool addr) {
    const RType* t = ti->type;
    auto json_call = [&](const RType* rt, const RMethod* m, void* recv) {
      BytesResult r = call_marshal(rt, m, recv);
      // A null method table in the returned error means that the call succeeded.
      if (r.err.itab) fail_marshaler(t, "MarshalJSON", r.err, nullptr);
      embed_json(std::string_view(static_cast<const char*>(r.bytes.ptr), size_t(r.bytes.len)), t);
    };
    auto text_call = [&](const RType* rt, const RMethod* m, void* recv) {
      BytesResult r = call_marshal(rt, m, recv);
      if (r.err.itab) fail_marshaler(t, "MarshalText", r.err, nullptr);
      AppendString(out_, std::string_view(static_cast<const char*>(r.bytes.ptr), size_t(r.bytes.len)),
                   o_.escape_html);
    };
    // A nil pointer with a method of its own is written as null without calling the method.
    auto nil_ptr = [&] { return t->kind == Kind::Pointer && !*static_cast<void* const*>(p); };
    // The receiver here is the address of the value, so p is passed as it is; the value-receiver
    // branches go through recv_word instead.
    if (addr && ti->ptr_marshal_json) {
      json_call(ti->ptr, ti->ptr_marshal_json, const_cast<void*>(p));
    } else if (ti->marshal_json) {
      if (nil_ptr()) out_ += "null";
      else json_call(t, ti->marshal_json, recv_word(t, p));
    } else if (addr && ti->ptr_marshal_text) {
      text_call(ti->ptr, ti->ptr_marshal_text, const_cast<void*>(p));
    } else if (ti->marshal_text) {
      if (nil_ptr()) out_ += "null";
      else text_call(t, ti->marshal_text, recv_word(t, p));
    } else {
      return false;
    }
    return true;
  }

  // A nil slice becomes null; other content is checked and compacted like the result of
  // MarshalJSON.
  void raw(const RType* t, GoSlice b) {
    if (!b.ptr) {
      out_ += "null";
      return;
    }
    embed_json(std::string_view(static_cast<const char*>(b.ptr), size_t(b.len)), t);
  }

  void number(std::string_view s, bool quoted) {
    // An empty number, the zero value, is written as 0.
    if (s.empty()) s = "0";
    // The text is copied to the output without escaping, so anything but a valid number has to be
    // stopped here.
    if (!is_valid_number(s)) fail_plain("json: invalid number literal " + strconv::Quote(s));
    open_quote(quoted);
    out_ += s;
    open_quote(quoted);
  }

  void floating(const RType* t, double f, bool quoted) {
    int bits = t->kind == Kind::Float32 ? 32 : 64;
    // JSON has no notation for infinities or NaN, so these fail before a quote is written.
    if (std::isinf(f) || std::isnan(f)) fail_value(strconv::FormatFloat(f, 'g', -1, bits));
    double a = std::fabs(f);
    char fmt = 'f';
    if (a != 0) {
      // A float32 is compared in its own precision, so that rounding at the limits doesn't pick
      // the wrong format.
      if (bits == 64 ? (a < 1e-6 || a >= 1e21) : (float(a) < 1e-6f || float(a) >= 1e21f)) fmt = 'e';
    }
    open_quote(quoted);
    size_t at = out_.size();
    strconv::AppendFloat(out_, f, fmt, -1, bits);
    // Shortens 1e-07 to 1e-7 by moving the last digit over the zero and dropping the final byte.
    // Positive exponents need no such step, because this format starts at 1e+21.
    if (fmt == 'e' && !o_.exponent_two_digits) {
      size_t n = out_.size() - at;
      char* b = out_.data() + at;
      if (n >= 4 && b[n - 4] == 'e' && b[n - 3] == '-' && b[n - 2] == '0') {
        b[n - 2] = b[n - 1];
        out_.pop_back();
      }
    }
    open_quote(quoted);
  }

  void structure(const RType* t, const void* p, bool addr) {
    // Expects type information with a field list to exist for each struct type that gets here.
    const StructInfo& si = *type_info(t)->fields;
    begin('{');
    bool first = true;
    for (const Field& f : si.list) {
      const char* fp = static_cast<const char*>(p);
      bool faddr = addr;
      bool skip = false;
      // Walks from the outer struct to a possibly promoted field. After a step through an embedded
      // pointer, the pointer is loaded before the next offset is added; if it is nil, the field is
      // left out.
      for (size_t k = 0; k < f.path.size(); k++) {
        if (k > 0 && f.path[k - 1].type->kind == Kind::Pointer) {
          fp = *reinterpret_cast<const char* const*>(fp);
          if (!fp) {
            skip = true;
            break;
          }
          // Once a pointer has been followed, the field is addressable even if the outer struct
          // wasn't.
          faddr = true;
        }
        fp += f.path[k].offset;
      }
      if (skip || (f.omit_empty && is_empty_value(f.type, fp))) continue;
      // Comes after the skip test, so omitted fields leave no stray comma.
      element(first);
      first = false;
      // The stored key text has to include its quotes and colon, since neither is added here.
      out_ += o_.escape_html ? f.key_html : f.key_plain;
      colon();
      nested(f.type, fp, faddr, f.quoted);
    }
    end('}', !first);
  }

  // The key is copied text, but elem is the iterator's pointer and must stay valid until the entry
  // is written.
  struct Entry {
    std::string key;
    const void* elem;
  };

  // A string kind is used directly even if the type has a text method. A nil pointer key gives an
  // empty string, and integers are written in decimal.
  void map_key(std::string& ks, const RType* kt, const void* kp, const RType* mt) {
    if (kt->kind == Kind::String) {
      ks = view(*static_cast<const GoString*>(kp));
      return;
    }
    const TypeInfo* ti = type_info(kt);
    if (ti && ti->marshal_text) {
      if (kt->kind == Kind::Pointer && !*static_cast<void* const*>(kp)) return;
      BytesResult r = call_marshal(kt, ti->marshal_text, recv_word(kt, kp));
      ks.assign(static_cast<const char*>(r.bytes.ptr), size_t(r.bytes.len));
      if (r.err.itab)
        fail_plain("json: encoding error for type " + strconv::Quote(mt->str) + ": " +
                   strconv::Quote(error_text(r.err)));
      return;
    }
    if (kt->is_signed()) strconv::AppendInt(ks, load_int(kt, kp), 10);
    else strconv::AppendUint(ks, load_uint(kt, kp), 10);
  }

  // Only the method on the key type itself counts; one on the pointer type doesn't make a key
  // usable.
  static bool key_supported(const RType* kt) {
    if (kt->kind == Kind::String || kt->is_integer()) return true;
    const TypeInfo* ti = type_info(kt);
    return ti && ti->marshal_text;
  }

  void map(const RType* t, GoMap* m) {
    // The key type is checked before nil, so even a nil map fails if its keys can't be encoded.
    if (!key_supported(t->key)) fail_type(t);
    if (!m) {
      out_ += "null";
      return;
    }
    CycleGuard g(*this, t, SeenKey{uintptr_t(m), 0});
    int64_t n = map_len(m);
    // With this option an empty map is opened up: a brace, an indented line with nothing on it,
    // and the closing brace on its own line.
    if (n == 0 && o_.indented && o_.empty_map_open) {
      out_ += '{';
      depth_++;
      newline();
      depth_--;
      newline();
      out_ += '}';
      return;
    }
    std::vector<Entry> sv;
    sv.reserve(size_t(n));
    MapIter it;
    map_iter_init(t, m, &it);
    while (map_iter_next(&it)) {
      // The entry is added first so that map_key can build the text in place.
      sv.push_back(Entry{{}, it.elem});
      map_key(sv.back().key, t->key, it.key, t);
    }
    // Keys are ordered bytewise by their final text, so -2 comes before 1, and 10 before 9.
    // Without sorting they keep the iterator's order.
    if (o_.sort_map_keys)
      std::sort(sv.begin(), sv.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    begin('{');
    for (size_t i = 0; i < sv.size(); i++) {
      element(i == 0);
      AppendString(out_, sv[i].key, o_.escape_html);
      out_ += ':';
      colon();
      // Map elements are not addressable, so a pointer-receiver method on the element type is not
      // used here.
      nested(t->elem, sv[i].elem, false, false);
    }
    end('}', !sv.empty());
  }

  void slice(const RType* t, GoSlice s) {
    const RType* et = t->elem;
    if (et->kind == Kind::Uint8) {
      const TypeInfo* ti = type_info(et);
      // Bytes become base64 only if the element type has no marshal method of its own; otherwise
      // each one is encoded as an array element.
      if (!ti || (!ti->ptr_marshal_json && !ti->ptr_marshal_text && !ti->marshal_json && !ti->marshal_text)) {
        // Nil is written as null, while an empty slice that isn't nil gives "".
        if (!s.ptr) {
          out_ += "null";
          return;
        }
        out_ += '"';
        base64_encode(out_, static_cast<const uint8_t*>(s.ptr), size_t(s.len));
        out_ += '"';
        return;
      }
    }
    if (!s.ptr) {
      out_ += "null";
      return;
    }
    // The length is in the key because a slice and a shorter slice of it can start at the same
    // address without being a cycle.
    CycleGuard g(*this, t, SeenKey{uintptr_t(s.ptr), uintptr_t(s.len)});
    // Slice elements are addressable whatever the slice is, whereas a real array passes on its own
    // addr.
    array(et, s.ptr, s.len, true);
  }

  void array(const RType* et, const void* p, int64_t n, bool addr) {
    begin('[');
    const char* q = static_cast<const char*>(p);
    for (int64_t i = 0; i < n; i++) {
      element(i == 0);
      nested(et, q + i * et->size, addr, false);
    }
    end(']', n > 0);
  }
};

}  // namespace

// Copies unescaped stretches in one piece: start marks the first byte not yet written, and each
// escape first flushes up to i and then moves start past itself.
void AppendString(std::string& out, std::string_view s, bool escape_html) {
  const bool* safe = escape_html ? kSafe.html : kSafe.plain;
  const auto* b = reinterpret_cast<const uint8_t*>(s.data());
  size_t n = s.size(), start = 0;
  out += '"';
  for (size_t i = 0; i < n;) {
    uint8_t c = b[i];
    if (c < 0x80) {
      if (safe[c]) {
        i++;
        continue;
      }
      out.append(s.data() + start, i - start);
      out += '\\';
      switch (c) {
        case '\\': case '"': out += char(c); break;
        case '\n': out += 'n'; break;
        case '\r': out += 'r'; break;
        case '\t': out += 't'; break;
        default:
          out += "u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
      }
      start = ++i;
      continue;
    }
    DecodedRune d = decode_rune(b + i, int64_t(n - i));
    // Width 1 marks an invalid byte. A real U+FFFD in the input takes three bytes and is copied
    // unchanged.
    if (d.r == 0xFFFD && d.width == 1) {
      out.append(s.data() + start, i - start);
      out += "\\ufffd";
      start = ++i;
      continue;
    }
    if (d.r == 0x2028 || d.r == 0x2029) {
      out.append(s.data() + start, i - start);
      out += "\\u202";
      out += kHex[d.r & 0xF];
      i += size_t(d.width);
      start = i;
      continue;
    }
    i += size_t(d.width);
  }
  out.append(s.data() + start, n - start);
  out += '"';
}

// Appends to out, and on failure restores its old length so that earlier content stays and no
// partial JSON is left. A null type is written as null.
Error Marshal(std::string& out, const RType* t, const void* p, const EncodeOptions& opts, bool addressable) {
  size_t orig = out.size();
  Encoder e(out, opts);
  if (!t) {
    out += "null";
    return {};
  }
  try {
    e.value(t, p, addressable, false);
  } catch (const Failure&) {
    out.resize(orig);
    return e.err;
  } catch (...) {  // a Go panic in a script method goes on to the VM
    out.resize(orig);
    throw;
  }
  return {};
}

// A value passed in an interface counts as not addressable, and it is unboxed only when there is a
// type.
Error Marshal(std::string& out, GoEface v, const EncodeOptions& opts) {
  return Marshal(out, v.type, v.type ? unbox(v) : nullptr, opts, false);
}

}  // namespace zerl::gostd::json
