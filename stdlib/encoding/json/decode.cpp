// Unmarshal: JSON text (validated first, as Go does) into Go values by type descriptor, with Go
// 1.19's rules for pointers, interfaces, methods, struct fields, maps, slices and saved errors.
#include <cstring>
#include <string>
#include <vector>

#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/slice.h"
#include "interp/runtime/string.h"
#include "interp/types/checker.h"
#include "stdlib/encoding/json/internal.h"
#include "stdlib/strconv/strconv.h"
#include "stdlib/unicode/utf16/utf16.h"

namespace zerl::gostd::json {

using namespace zerl::rt;
using namespace detail;

namespace {

struct Abort {};  // unwinds to Unmarshal, which returns the decoder's error

// A decoding target: the variable at p of type t.
struct V {
  const RType* t = nullptr;
  void* p = nullptr;
  // True when p is a variable that null may clear; false for a pointer word that indirect() merely
  // reads through.
  bool settable = false;
  // An invalid V makes value() skip the JSON value; it stands for unknown fields and surplus array
  // elements.
  bool valid() const { return t != nullptr; }
};

// What indirect() found: a method to hand the text to, or the value to store into.
struct Indirect {
  const RType* mt = nullptr;  // receiver type of the method
  const RMethod* json = nullptr;
  const RMethod* text = nullptr;
  void* recv = nullptr;
  V v;
  void* tmp = nullptr;  // storage for a taken address
};

const RType* any_type() {
  static const RType* t = type_of(types::universe_any());
  return t;
}

inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns -1 on a character that is no hex digit; the caller makes sure that four characters are
// readable. "00e9" goes 0, 0, 14, then 14 * 16 + 9 = 233.
int hex4(const char* s) {
  int r = 0;
  for (int i = 0; i < 4; i++) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return -1;
    r = r * 16 + d;
  }
  return r;
}

// Go's unquoteBytes: item is a quoted JSON string; invalid UTF-8 becomes U+FFFD.
bool unquote(std::string_view item, std::string& out) {
  out.clear();
  if (item.size() < 2 || item.front() != '"' || item.back() != '"') return false;
  std::string_view s = item.substr(1, item.size() - 2);
  size_t r = 0;
  const auto* b = reinterpret_cast<const uint8_t*>(s.data());
  // Fast path: runs over text that needs no change, so that it is copied in one piece. An escape,
  // a quote, a control character or broken UTF-8 ends it, and the second loop rebuilds the rest.
  while (r < s.size()) {
    uint8_t c = b[r];
    if (c == '\\' || c == '"' || c < ' ') break;
    if (c < 0x80) {
      r++;
      continue;
    }
    DecodedRune d = decode_rune(b + r, int64_t(s.size() - r));
    // Width 1 marks a broken sequence; a genuine U+FFFD in the text is three bytes wide and
    // passes.
    if (d.r == 0xFFFD && d.width == 1) break;
    r += size_t(d.width);
  }
  out.assign(s.data(), r);
  if (r == s.size()) return true;
  uint8_t buf[4];
  while (r < s.size()) {
    uint8_t c = b[r];
    if (c == '\\') {
      r++;
      if (r >= s.size()) return false;
      switch (s[r]) {
        case '"': case '\\': case '/': case '\'': out += s[r]; r++; break;
        case 'b': out += '\b'; r++; break;
        case 'f': out += '\f'; r++; break;
        case 'n': out += '\n'; r++; break;
        case 'r': out += '\r'; r++; break;
        case 't': out += '\t'; r++; break;
        case 'u': {
          // Back to the backslash, so that the escape counts as six characters from r.
          r--;
          if (s.size() - r < 6 || s[r + 1] != 'u') return false;
          int rr = hex4(s.data() + r + 2);
          if (rr < 0) return false;
          r += 6;
          if (utf16::IsSurrogate(rr)) {
            int rr1 = -1;
            if (s.size() - r >= 6 && s[r] == '\\' && s[r + 1] == 'u') rr1 = hex4(s.data() + r + 2);
            int32_t dec = utf16::DecodeRune(rr, rr1);
            if (dec != 0xFFFD) {
              r += 6;
              out.append(reinterpret_cast<char*>(buf), size_t(encode_rune(buf, dec)));
              break;
            }
            rr = 0xFFFD;
          }
          out.append(reinterpret_cast<char*>(buf), size_t(encode_rune(buf, rr)));
          break;
        }
        default: return false;
      }
    } else if (c == '"' || c < ' ') {
      return false;
    } else if (c < 0x80) {
      out += char(c);
      r++;
    } else {
      DecodedRune d = decode_rune(b + r, int64_t(s.size() - r));
      r += size_t(d.width);
      out.append(reinterpret_cast<char*>(buf), size_t(encode_rune(buf, d.r)));
    }
  }
  return true;
}

// A type of size zero still asks for one byte, so the allocator gets no request for zero bytes.
void* new_value(const RType* t) { return gc_alloc(size_t(t->size ? t->size : 1), t->has_pointers); }

// n comes from a 64-bit parse, so only the narrower kinds can overflow: for Int8, 200 is out of
// range and -128 fits.
bool overflows_int(const RType* t, int64_t n) {
  switch (t->kind) {
    case Kind::Int8: return n < INT8_MIN || n > INT8_MAX;
    case Kind::Int16: return n < INT16_MIN || n > INT16_MAX;
    case Kind::Int32: return n < INT32_MIN || n > INT32_MAX;
    default: return false;
  }
}
bool overflows_uint(const RType* t, uint64_t n) {
  switch (t->kind) {
    case Kind::Uint8: return n > UINT8_MAX;
    case Kind::Uint16: return n > UINT16_MAX;
    case Kind::Uint32: return n > UINT32_MAX;
    default: return false;
  }
}
// Goes by size and not by kind, so it serves unsigned types too: 255 for a uint8 is cut to the
// byte 0xFF. Callers check the range first, since the casts would silently drop high bits.
void store_int(const RType* t, void* p, int64_t n) {
  switch (t->size) {
    case 1: *static_cast<int8_t*>(p) = int8_t(n); break;
    case 2: *static_cast<int16_t*>(p) = int16_t(n); break;
    case 4: *static_cast<int32_t*>(p) = int32_t(n); break;
    default: *static_cast<int64_t*>(p) = n;
  }
}

// Makes one pass over text that check_valid has accepted, so the scanning code does not test for
// missing brackets or separators. off_ is the shared cursor: value(), array(), object() and the
// interface builders start on the first character of a value and leave off_ just past it. Type
// mismatches are saved and decoding goes on, while abort() unwinds at once.
class Decoder {
 public:
  // Holds a view of data and a reference to the options, so both must outlive the decoder.
  Decoder(std::string_view data, const DecodeOptions& o) : data_(data), o_(o) {}

  Error saved;  // the first saved error
  Error err;    // the error that ended decoding

  void run(V v) {
    // value() reads data_[off_] as it is, so leading blanks have to go first.
    skip_ws();
    value(v);
  }

 private:
  std::string_view data_;
  const DecodeOptions& o_;
  size_t off_ = 0;
  size_t lit_end_ = 0;  // end of the last literal read (Go's readIndex after it)
  // The struct and the field path being decoded, used in error texts. object() sets them for each
  // struct field and restores them after its value.
  const RType* ctx_struct_ = nullptr;
  std::vector<std::string> field_stack_;
  // Shared buffer for unquoted strings; its content holds only until the next string is unquoted
  // into it.
  std::string scratch_;

  // -- scanning over validated text --
  void skip_ws() {
    while (off_ < data_.size() && is_space(data_[off_])) off_++;
  }
  // Finds the end from the first character alone, which validated text allows. In a string the
  // character after a backslash is skipped, so an escaped quote does not close it. A number runs
  // up to the first character that cannot belong to one: for "12," from 0 the result is 2.
  size_t literal_end(size_t i) const {
    const char* d = data_.data();
    size_t n = data_.size();
    switch (d[i]) {
      case '"':
        for (i++; i < n; i++) {
          if (d[i] == '\\') i++;
          else if (d[i] == '"') return i + 1;
        }
        return n;
      case 't': case 'n': return i + 4;
      case 'f': return i + 5;
      default:
        for (i++; i < n; i++) {
          char c = d[i];
          if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) break;
        }
        return i;
    }
  }
  // Skips the value at off_ (validated text).
  void skip() {
    // Brackets are counted without matching their kinds. A scalar ends the loop after one turn at
    // depth 0; for [1,{}] the depth goes 1, 1, 1, 2, 1, 0.
    size_t depth = 0;
    do {
      skip_ws();
      char c = data_[off_];
      if (c == '{' || c == '[') {
        depth++;
        off_++;
      } else if (c == '}' || c == ']') {
        depth--;
        off_++;
      } else if (c == ',' || c == ':') {
        off_++;
      } else {
        off_ = literal_end(off_);
      }
    } while (depth > 0);
  }
  // Leaves off_ on the returned character. Some callers ignore the result and need only the
  // skipped blanks.
  char peek() {
    skip_ws();
    return data_[off_];
  }

  // -- errors --
  void add_context(Error& e) {
    // Only type errors inside a struct field are reworded. The name is that of the innermost
    // struct, but the path starts at the outermost: field B of an Inner held in field A of Outer
    // reads "Inner.A.B".
    if (e.kind != ErrorKind::UnmarshalType || (!ctx_struct_ && field_stack_.empty())) return;
    e.struct_name = ctx_struct_ ? ctx_struct_->name : "";
    e.field.clear();
    for (size_t i = 0; i < field_stack_.size(); i++) {
      if (i) e.field += '.';
      e.field += field_stack_[i];
    }
    e.text = "json: cannot unmarshal " + e.value + " into Go struct field " + e.struct_name + "." + e.field +
             " of type " + e.type->str;
  }
  void save(Error e) {
    // Later errors are dropped, so the first mismatch is reported while the remaining values are
    // still stored.
    if (saved) return;
    add_context(e);
    saved = std::move(e);
  }
  static Error type_error(std::string value, const RType* t, size_t offset) {
    Error e;
    e.kind = ErrorKind::UnmarshalType;
    e.value = std::move(value);
    e.type = t;
    e.offset = int64_t(offset);
    e.text = "json: cannot unmarshal " + e.value + " into Go value of type " + t->str;
    return e;
  }
  static Error plain(std::string text) {
    Error e;
    e.kind = ErrorKind::Plain;
    e.text = std::move(text);
    return e;
  }
  // Unwinds through all nested calls. Values stored so far stay in place, and run() then returns
  // err, so an error saved earlier is not reported.
  [[noreturn]] void abort(Error e) {
    add_context(e);
    err = std::move(e);
    throw Abort{};
  }
  // Ends decoding with the error a Go method returned. The interface is kept in cause next to its
  // text, and no field context is added.
  [[noreturn]] void abort_script(GoIface cause) {
    Error e;
    e.kind = ErrorKind::Script;
    e.cause = cause;
    e.text = error_text(cause);
    err = std::move(e);
    throw Abort{};
  }
  static std::string invalid_string_use(std::string_view item, const RType* t) {
    return "json: invalid use of ,string struct tag, trying to unmarshal " + strconv::Quote(item) + " into " +
           (t ? t->str : "<nil>");
  }

  // -- targets --
  Indirect indirect(V v, bool decoding_null) {
    // Follows pointers, and interfaces that hold pointers, down to a plain value or to a type with
    // an unmarshal method, and allocates nil pointers on the way. For null it stops at a settable
    // pointer, so that this pointer becomes nil and its target is left alone.
    Indirect r;
    V v0 = v;
    bool have_addr = false;
    // A method may belong to *T, so a named variable is first examined through its own address. If
    // that pointer type has no usable method, have_addr brings the walk back to v0.
    if (v.t->kind != Kind::Pointer && v.t->named && v.settable) {
      have_addr = true;
      r.tmp = v.p;
      v = V{pointer_to(v.t), &r.tmp, false};
    }
    for (;;) {
      if (v.t->kind == Kind::Interface) {
        GoEface e = v.t->is_empty_interface() ? *static_cast<GoEface*>(v.p)
                                              : iface_to_eface(*static_cast<GoIface*>(v.p));
        // A non-nil pointer inside an interface is followed, so its existing target is filled. For
        // null this happens only if it points to another pointer; otherwise the interface itself
        // is cleared.
        if (e.type && e.type->kind == Kind::Pointer && e.data &&
            (!decoding_null || e.type->elem->kind == Kind::Pointer)) {
          have_addr = false;
          // The interface's second word is the pointer itself, so it can serve as a pointer
          // variable. Not being settable, it does not stop the walk on null.
          v = V{e.type, static_cast<char*>(v.p) + 8, false};
          continue;
        }
      }
      if (v.t->kind != Kind::Pointer) break;
      if (decoding_null && v.settable) break;
      void*& ptr = *static_cast<void**>(v.p);
      const RType* et = v.t->elem;
      if (ptr && et->kind == Kind::Interface) {
        GoEface inner = et->is_empty_interface() ? *static_cast<GoEface*>(ptr)
                                                 : iface_to_eface(*static_cast<GoIface*>(ptr));
        // The interface holds a pointer to itself, which would be followed forever; stopping here
        // lets it be overwritten.
        if (inner.type == v.t && inner.data == ptr) {
          v = V{et, ptr, true};
          break;
        }
      }
      if (!ptr) ptr = new_value(et);
      if (const TypeInfo* ti = type_info(v.t)) {
        if (ti->unmarshal_json) {
          r.mt = v.t;
          r.json = ti->unmarshal_json;
          r.recv = ptr;
          return r;
        }
        // A JSON method is called even for null, a text method is not, and the walk then goes on.
        if (!decoding_null && ti->unmarshal_text) {
          r.mt = v.t;
          r.text = ti->unmarshal_text;
          r.recv = ptr;
          return r;
        }
      }
      if (have_addr) {
        v = v0;
        have_addr = false;
      } else {
        v = V{et, ptr, true};
      }
    }
    r.v = v;
    return r;
  }

  void call_json(const Indirect& ind, std::string_view text) {
    GoIface e = call_unmarshal(ind.mt, ind.json, ind.recv, text);
    // A null itab means a nil error; anything else ends decoding at once and is not just saved.
    if (e.itab) abort_script(e);
  }
  void call_text(const Indirect& ind, std::string_view text) {
    GoIface e = call_unmarshal(ind.mt, ind.text, ind.recv, text);
    if (e.itab) abort_script(e);
  }
  // Stores the undecoded source text. The old array is reused when its capacity suffices, so
  // another slice sharing that array sees the new bytes.
  static void store_raw(V v, std::string_view text) {
    auto& s = *static_cast<GoSlice*>(v.p);
    if (s.cap < int64_t(text.size()) || !s.ptr) s = make_slice(v.t->elem, 0, int64_t(text.size()));
    std::memcpy(s.ptr, text.data(), text.size());
    s.len = int64_t(text.size());
  }
  static bool is_raw(const RType* t) {
    const TypeInfo* ti = type_info(t);
    return ti && ti->is_raw;
  }
  static bool is_number(const RType* t) {
    const TypeInfo* ti = type_info(t);
    return ti && ti->is_number;
  }

  void value(V v) {
    // Nested values recurse through here on the native stack, so the check comes before any deeper
    // call.
    if (!stack_ok()) abort(plain("json: exceeded max depth"));
    char c = data_[off_];
    if (!v.valid()) {
      skip();
      return;
    }
    if (c == '[') return array(v);
    if (c == '{') return object(v);
    size_t start = off_;
    // lit_end_ keeps this position because type errors about literals report the offset behind the
    // literal, also after a nested call has returned.
    off_ = lit_end_ = literal_end(off_);
    literal_store(data_.substr(start, off_ - start), v, false);
  }

  void array(V v) {
    size_t start = off_;
    Indirect ind = indirect(v, false);
    if (ind.json) {
      skip();
      return call_json(ind, data_.substr(start, off_ - start));
    }
    if (ind.text) {
      // A text method takes strings only. The array is still skipped, so that off_ ends up behind
      // it; start + 1 is the offset just past the bracket.
      save(type_error("array", v.t, start + 1));
      return skip();
    }
    v = ind.v;
    if (is_raw(v.t)) {
      skip();
      return store_raw(v, data_.substr(start, off_ - start));
    }
    switch (v.t->kind) {
      case Kind::Interface:
        if (v.t->is_empty_interface()) {
          GoEface e = array_interface();
          *static_cast<GoEface*>(v.p) = e;
          return;
        }
        // An interface with methods gives no concrete type to build, so it ends as a type error.
        [[fallthrough]];
      default:
        save(type_error("array", v.t, start + 1));
        return skip();
      case Kind::Array: case Kind::Slice: break;
    }
    const RType* et = v.t->elem;
    bool is_slice = v.t->kind == Kind::Slice;
    GoSlice* s = is_slice ? static_cast<GoSlice*>(v.p) : nullptr;
    int64_t len = is_slice ? s->len : v.t->len;
    off_++;
    int64_t i = 0;
    for (;;) {
      if (peek() == ']') {
        off_++;
        break;
      }
      if (is_slice) {
        // Capacity grows by half with a floor of 4, so from empty it goes 4, 6, 9, 13. The old
        // elements are copied because later input may merge into them.
        if (i >= s->cap) {
          int64_t newcap = s->cap + s->cap / 2;
          if (newcap < 4) newcap = 4;
          GoSlice ns = make_slice(et, s->len, newcap);
          if (s->len && et->size) std::memcpy(ns.ptr, s->ptr, size_t(s->len * et->size));
          *s = ns;
        }
        // An element inside the old capacity is not cleared first, so a struct decoded into it
        // keeps fields that the JSON leaves out.
        if (i >= s->len) s->len = i + 1;
        len = s->len;
      }
      // Taken anew on each turn, because growing replaces the slice's storage.
      char* base = static_cast<char*>(is_slice ? s->ptr : v.p);
      if (i < len) value(V{et, base + i * et->size, true});
      else value(V{});
      i++;
      if (peek() == ',') {
        off_++;
        skip_ws();
      } else {
        off_++;  // ']'
        break;
      }
    }
    // Shorter input cuts a slice to i elements and zeroes the rest of a fixed array: [1,2] into a
    // [4]int clears the last two.
    if (i < len) {
      if (is_slice) s->len = i;
      else std::memset(static_cast<char*>(v.p) + i * et->size, 0, size_t((len - i) * et->size));
    }
    // An empty JSON array stores a newly made slice, whereas null zeroes the slice in
    // literal_store().
    if (i == 0 && is_slice) *s = make_slice(et, 0, 0);
  }

  // Admits just the key types that store_map_entry() can build; its last branch takes whatever is
  // left to be an unsigned integer.
  static bool map_key_ok(const RType* kt) {
    if (kt->kind == Kind::String || kt->is_integer()) return true;
    const TypeInfo* ti = type_info(kt);
    return ti && ti->ptr_unmarshal_text;
  }

  void object(V v) {
    size_t start = off_;
    Indirect ind = indirect(v, false);
    if (ind.json) {
      skip();
      return call_json(ind, data_.substr(start, off_ - start));
    }
    if (ind.text) {
      save(type_error("object", v.t, start + 1));
      return skip();
    }
    v = ind.v;
    const RType* t = v.t;
    if (is_raw(t)) {
      skip();
      return store_raw(v, data_.substr(start, off_ - start));
    }
    if (t->kind == Kind::Interface && t->is_empty_interface()) {
      GoEface e = object_interface();
      *static_cast<GoEface*>(v.p) = e;
      return;
    }
    const StructInfo* fields = nullptr;
    GoMap* m = nullptr;
    if (t->kind == Kind::Map) {
      if (!map_key_ok(t->key)) {
        save(type_error("object", t, start + 1));
        return skip();
      }
      m = *static_cast<GoMap**>(v.p);
      // Created before any entry is read, so {} gives an empty map and not a nil one. An existing
      // map is added to, and its other entries remain.
      if (!m) *static_cast<GoMap**>(v.p) = m = make_map(t);
    } else if (t->kind == Kind::Struct) {
      fields = type_info(t)->fields;
    } else {
      save(type_error("object", t, start + 1));
      return skip();
    }
    void* map_elem = nullptr;
    const RType* orig_struct = ctx_struct_;
    size_t orig_fields = field_stack_.size();
    std::string key;
    off_++;
    for (;;) {
      if (peek() == '}') {
        off_++;
        break;
      }
      size_t kstart = off_;
      off_ = literal_end(off_);
      std::string_view item = data_.substr(kstart, off_ - kstart);
      unquote(item, key);
      V subv;
      bool destring = false;
      if (m) {
        // One element buffer serves all entries of this object. Zeroing it for each key keeps
        // parts of one value out of the next.
        if (!map_elem) map_elem = new_value(t->elem);
        else std::memset(map_elem, 0, size_t(t->elem->size));
        subv = V{t->elem, map_elem, true};
      } else if (const Field* f = fields->find(key)) {
        subv = field_target(v, *f, &destring);
        field_stack_.push_back(f->name);
        ctx_struct_ = t;
      } else if (o_.disallow_unknown_fields) {
        // Saved and not thrown, so the remaining fields are still decoded; subv stays invalid and
        // the value is skipped.
        save(plain("json: unknown field " + strconv::Quote(key)));
      }
      peek();
      off_++;  // ':'
      skip_ws();
      if (destring) {
        quoted_value(subv);
      } else {
        value(subv);
      }
      if (m) store_map_entry(t, m, item, key, map_elem, kstart);
      field_stack_.resize(orig_fields);
      ctx_struct_ = orig_struct;
      if (peek() == ',') {
        off_++;
        skip_ws();
      } else {
        off_++;  // '}'
        break;
      }
    }
  }

  // The field's variable, allocating nil embedded pointers on the way.
  V field_target(V v, const Field& f, bool* destring) {
    // Each step adds an offset, and an embedded pointer is followed before the next one is added.
    // With offsets 16 and 8 and a pointer as the first step, the field lies at the address stored
    // at p + 16, plus 8.
    char* p = static_cast<char*>(v.p);
    for (size_t k = 0; k < f.path.size(); k++) {
      if (k > 0 && f.path[k - 1].type->kind == Kind::Pointer) {
        void*& ptr = *reinterpret_cast<void**>(p);
        if (!ptr) {
          // The pointer cannot be set, so the invalid result makes the caller skip this value.
          // *destring is still false at this point, which sends it through value().
          if (!f.path[k - 1].exported) {
            save(plain("json: cannot set embedded pointer to unexported struct: " + f.path[k - 1].type->elem->str));
            return V{};
          }
          ptr = new_value(f.path[k - 1].type->elem);
        }
        p = static_cast<char*>(ptr);
      }
      p += f.path[k].offset;
    }
    *destring = f.quoted;
    return V{f.type, p, true};
  }

  // A ,string field: the value must be a string holding the literal (or null).
  void quoted_value(V subv) {
    char c = data_[off_];
    if (c == '[' || c == '{') {
      skip();
    } else {
      size_t start = off_;
      off_ = lit_end_ = literal_end(off_);
      std::string_view item = data_.substr(start, off_ - start);
      // A bare null needs no quotes even here and is stored like any other null.
      if (c == 'n') return literal_store("null", subv, false);
      if (c == '"') {
        std::string qv;
        unquote(item, qv);
        // The text inside the quotes is decoded as a literal of its own: "42" reaches an integer
        // field as the number 42. check_valid saw only the outer string, so from_quoted tells
        // literal_store() that this text may be malformed.
        return literal_store(qv, subv, true);
      }
      // A number out of range saves its own error here, and that one wins over the error below.
      if (c != 't' && c != 'f') (void)number_interface(item);  // Go converts it first
    }
    save(plain("json: invalid use of ,string struct tag, trying to unmarshal unquoted value into " +
               (subv.t ? subv.t->str : std::string("<nil>"))));
  }

  void store_map_entry(const RType* t, GoMap* m, std::string_view item, const std::string& key, void* elem,
                       size_t kstart) {
    const RType* kt = t->key;
    const TypeInfo* kti = type_info(kt);
    // Holds a string header or an integer of up to 64 bits; a key with a text method gets its own
    // allocation instead.
    alignas(16) char kbuf[16];
    void* kp = kbuf;
    if (kti && kti->ptr_unmarshal_text) {
      kp = new_value(kt);
      // The item still has its quotes, so literal_store() treats it as a string and finds the
      // key's text method through indirect().
      literal_store(item, V{kt, kp, true}, true);
    } else if (kt->kind == Kind::String) {
      *reinterpret_cast<GoString*>(kbuf) = make_string(key);
    } else if (kt->is_signed()) {
      auto r = strconv::ParseInt(key, 10, 64);
      // The value has already been decoded by now, but with a malformed or overflowing key the
      // entry is left out of the map.
      if (!r.ok() || overflows_int(kt, r.value)) return save(type_error("number " + key, kt, kstart + 1));
      store_int(kt, kbuf, r.value);
    } else {
      auto r = strconv::ParseUint(key, 10, 64);
      if (!r.ok() || overflows_uint(kt, r.value)) return save(type_error("number " + key, kt, kstart + 1));
      store_int(kt, kbuf, int64_t(r.value));
    }
    void* slot = map_assign(t, m, kp);
    // Overwrites the whole slot, so nothing of an earlier entry with the same key is merged in.
    std::memcpy(slot, elem, size_t(t->elem->size));
  }

  void literal_store(std::string_view item, V v, bool from_quoted) {
    // Only a ,string field holding "" can bring an empty item, and item[0] below needs a
    // character.
    if (item.empty()) return save(plain(invalid_string_use(item, v.t)));
    char c = item[0];
    Indirect ind = indirect(v, c == 'n');
    if (ind.json) return call_json(ind, item);
    if (ind.text) {
      if (c != '"') {
        if (from_quoted) return save(plain(invalid_string_use(item, v.t)));
        const char* val = c == 'n' ? "null" : (c == 't' || c == 'f') ? "bool" : "number";
        return save(type_error(val, v.t, lit_end_));
      }
      std::string s;
      if (!unquote(item, s)) abort(plain(invalid_string_use(item, v.t)));
      return call_text(ind, s);
    }
    v = ind.v;
    const RType* t = v.t;
    if (is_raw(t)) return store_raw(v, item);
    // The first character picks the kind of literal. Text from a ,string field may be malformed,
    // so the null and bool cases compare the whole word there: "nope" is refused although it
    // starts with n.
    switch (c) {
      case 'n':
        if (from_quoted && item != "null") return save(plain(invalid_string_use(item, t)));
        // null clears the kinds that have a nil. Other targets, such as an int, keep their value
        // and no error is saved.
        switch (t->kind) {
          case Kind::Interface: case Kind::Pointer: case Kind::Map: case Kind::Slice:
            std::memset(v.p, 0, size_t(t->size));
            break;
          default: break;
        }
        return;
      case 't': case 'f': {
        bool b = c == 't';
        if (from_quoted && item != "true" && item != "false") return save(plain(invalid_string_use(item, t)));
        if (t->kind == Kind::Bool) {
          *static_cast<bool*>(v.p) = b;
        } else if (t->kind == Kind::Interface && t->is_empty_interface()) {
          *static_cast<GoEface*>(v.p) = box(plain_types().boolean, &b);
        } else if (from_quoted && t->kind != Kind::Interface) {
          save(plain(invalid_string_use(item, t)));
        } else {
          save(type_error("bool", t, lit_end_));
        }
        return;
      }
      case '"': {
        std::string& s = scratch_;
        if (!unquote(item, s)) {
          if (from_quoted) abort(plain(invalid_string_use(item, t)));
          return;
        }
        switch (t->kind) {
          case Kind::Slice: {
            if (t->elem->kind != Kind::Uint8) return save(type_error("string", t, lit_end_));
            std::string b;
            int64_t bad = 0;
            // Byte slices take strings as Base64: "aGk=" gives the two bytes of "hi". The slice is
            // replaced only after the whole text has decoded, so an error leaves the old one in
            // place.
            if (!base64_decode(b, s, &bad)) {
              Error e;
              e.kind = ErrorKind::Base64;
              e.offset = bad;
              e.text = "illegal base64 data at input byte " + std::to_string(bad);
              return save(std::move(e));
            }
            GoSlice sl = make_slice(t->elem, int64_t(b.size()), int64_t(b.size()));
            if (!b.empty()) std::memcpy(sl.ptr, b.data(), b.size());
            *static_cast<GoSlice*>(v.p) = sl;
            return;
          }
          case Kind::String:
            // A number type keeps its text, so a string must spell a valid number; if not,
            // decoding stops here.
            if (is_number(t) && !is_valid_number(s))
              abort(plain("json: invalid number literal, trying to unmarshal " + strconv::Quote(item) +
                          " into Number"));
            *static_cast<GoString*>(v.p) = make_string(s);
            return;
          case Kind::Interface:
            if (t->is_empty_interface()) {
              GoString gs = make_string(s);
              *static_cast<GoEface*>(v.p) = box(plain_types().string, &gs);
              return;
            }
            [[fallthrough]];
          default: return save(type_error("string", t, lit_end_));
        }
      }
      default: break;
    }
    // Validated text begins with a digit or a minus sign at this point, so another character can
    // come only from a ,string field.
    if (c != '-' && (c < '0' || c > '9')) {
      if (from_quoted) abort(plain(invalid_string_use(item, t)));
      return;
    }
    std::string_view s = item;
    switch (t->kind) {
      case Kind::Interface: {
        GoEface n;
        // Conversion comes before the type check, so a number out of range is reported as such
        // even for an interface with methods. On failure the target keeps its old value.
        if (!number_interface(s, &n)) return;
        if (!t->is_empty_interface()) return save(type_error("number", t, lit_end_));
        *static_cast<GoEface*>(v.p) = n;
        return;
      }
      case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64: {
        // ParseInt takes no fraction or exponent, so 1.0 and 1e3 are type errors for an integer
        // target even though their values are whole.
        auto r = strconv::ParseInt(s, 10, 64);
        if (!r.ok() || overflows_int(t, r.value)) return save(type_error("number " + std::string(s), t, lit_end_));
        store_int(t, v.p, r.value);
        return;
      }
      case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64:
      case Kind::Uintptr: {
        // ParseUint accepts no sign, so -1 ends as a type error and does not wrap around.
        auto r = strconv::ParseUint(s, 10, 64);
        if (!r.ok() || overflows_uint(t, r.value)) return save(type_error("number " + std::string(s), t, lit_end_));
        store_int(t, v.p, int64_t(r.value));
        return;
      }
      case Kind::Float32: case Kind::Float64: {
        bool f32 = t->kind == Kind::Float32;
        // The bit size makes the range check fit the target: 1e39 fails for a float32 and is fine
        // for a float64.
        auto r = strconv::ParseFloat(s, f32 ? 32 : 64);
        if (!r.ok()) return save(type_error("number " + std::string(s), t, lit_end_));
        if (f32) *static_cast<float*>(v.p) = float(r.value);
        else *static_cast<double*>(v.p) = r.value;
        return;
      }
      default:
        // The digits are kept as text, so a long number loses no precision.
        if (t->kind == Kind::String && is_number(t)) {
          *static_cast<GoString*>(v.p) = make_string(s);
          return;
        }
        if (from_quoted) abort(plain(invalid_string_use(item, t)));
        return save(type_error("number", t, lit_end_));
    }
  }

  // -- interface{} values --
  // A number as float64 (or json.Number); false after saving the error of a float out of range.
  bool number_interface(std::string_view s, GoEface* out = nullptr) {
    // The text is boxed unparsed, so there is no range check in this mode. If number_type() gives
    // null, the value is boxed as a plain string.
    if (o_.use_number) {
      const RType* nt = number_type();
      GoString gs = make_string(s);
      if (out) *out = box(nt ? nt : plain_types().string, &gs);
      return true;
    }
    auto r = strconv::ParseFloat(s, 64);
    if (!r.ok()) {
      save(type_error("number " + std::string(s), plain_types().float64, lit_end_ + 1));
      // literal_interface() passes this nil on, so such a number inside a list or map becomes a
      // nil element while decoding continues.
      if (out) *out = GoEface{nullptr, nullptr};
      return false;
    }
    if (out) *out = box(plain_types().float64, &r.value);
    return true;
  }

  GoEface value_interface() {
    // This recursion builds values below an empty interface without passing through value(), so it
    // needs the depth check too.
    if (!stack_ok()) abort(plain("json: exceeded max depth"));
    char c = data_[off_];
    if (c == '[') return array_interface();
    if (c == '{') return object_interface();
    return literal_interface();
  }

  GoEface array_interface() {
    // Starts from a made slice, so [] is boxed as an empty slice, whereas null gives a nil
    // interface.
    GoSlice s = make_slice(any_type(), 0, 0);
    off_++;
    if (peek() == ']') {
      off_++;
    } else {
      for (;;) {
        GoEface e = value_interface();
        s = append_n(any_type(), s, &e, 1);
        if (peek() == ',') {
          off_++;
          skip_ws();
        } else {
          off_++;
          break;
        }
      }
    }
    return box(plain_types().slice, &s);
  }

  GoEface object_interface() {
    const RType* mt = plain_types().map;
    GoMap* m = make_map(mt);
    std::string key;
    off_++;
    for (;;) {
      if (peek() == '}') {
        off_++;
        break;
      }
      size_t kstart = off_;
      off_ = literal_end(off_);
      unquote(data_.substr(kstart, off_ - kstart), key);
      peek();
      off_++;  // ':'
      skip_ws();
      // The value is finished before map_assign() is called, so no slot pointer has to stay valid
      // while nested objects and arrays are built.
      GoEface e = value_interface();
      GoString k = make_string(key);
      *static_cast<GoEface*>(map_assign(mt, m, &k)) = e;
      if (peek() == ',') {
        // Blanks after the comma are left to peek() at the top of the loop.
        off_++;
      } else {
        off_++;
        break;
      }
    }
    return box(mt, &m);
  }

  GoEface literal_interface() {
    size_t start = off_;
    off_ = lit_end_ = literal_end(off_);
    std::string_view item = data_.substr(start, off_ - start);
    switch (item[0]) {
      case 'n': return GoEface{nullptr, nullptr};
      case 't': case 'f': {
        bool b = item[0] == 't';
        return box(plain_types().boolean, &b);
      }
      case '"': {
        unquote(item, scratch_);
        GoString gs = make_string(scratch_);
        return box(plain_types().string, &gs);
      }
      default: {
        GoEface n{nullptr, nullptr};
        number_interface(item, &n);
        return n;
      }
    }
  }
};

// Tells apart a target without a type, one that is no pointer, and a pointer. The last is reported
// as nil, so callers come here only after ruling out a usable pointer.
Error invalid_unmarshal(const RType* t) {
  Error e;
  e.kind = ErrorKind::InvalidUnmarshal;
  e.type = t;
  if (!t) e.text = "json: Unmarshal(nil)";
  else if (t->kind != Kind::Pointer) e.text = "json: Unmarshal(non-pointer " + t->str + ")";
  else e.text = "json: Unmarshal(nil " + t->str + ")";
  return e;
}

// Decodes validated text.
Error run(std::string_view data, V v, const DecodeOptions& opts) {
  Decoder d(data, opts);
  try {
    d.run(v);
  } catch (const Abort&) {
    return std::move(d.err);
  }
  // With a saved error the values that did fit are already stored, so the caller gets a partly
  // filled target along with the error.
  return std::move(d.saved);
}

}  // namespace

// The whole text is checked before anything is written, so a syntax error leaves the target
// untouched. That check also comes before the one on v, so malformed JSON is reported even when
// the target is unusable.
Error Unmarshal(std::string_view data, GoEface v, const DecodeOptions& opts) {
  if (Error e = check_valid(data)) return e;
  if (!v.type || v.type->kind != Kind::Pointer || !v.data) return invalid_unmarshal(v.type);
  // indirect() wants the address of a pointer variable, so the pointer is put into a local. It is
  // marked not settable, so a top-level null acts on the value behind it and not on this copy.
  void* word = v.data;
  return run(data, V{v.type, &word, false}, opts);
}

// Decodes straight into the variable at p, which must be storage of type t. It is settable, so
// null can clear it when t is itself a pointer.
Error UnmarshalInto(std::string_view data, const RType* t, void* p, const DecodeOptions& opts) {
  if (Error e = check_valid(data)) return e;
  return run(data, V{t, p, true}, opts);
}

}  // namespace zerl::gostd::json
