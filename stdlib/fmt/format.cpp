// The fmt engine: Printf's verb, flag, width and precision handling, Print and Println, and the
// value printer that walks type descriptors, calling Error/String/GoString methods on the way.
#include "stdlib/fmt/format.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "interp/runtime/call.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/map.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/rtype.h"
#include "interp/runtime/string.h"
#include "interp/types/checker.h"
#include "interp/types/context.h"
#include "stdlib/fmt/numfmt.h"

namespace zerl::fmt {

using namespace zerl::rt;

namespace {

// Indexes 0 to 15 are digits; index 16 is the letter of the hexadecimal prefix, so choosing a
// table also chooses between "0x" and "0X".
const char ldigits[] = "0123456789abcdefx";
const char udigits[] = "0123456789ABCDEFX";

// The descriptor of func() string, the signature of Error, String and GoString.
const RType* func_string_type() {
  // Built once and kept in static storage together with its context. string_method compares
  // against it by address, which works because type_of is expected to give one descriptor for
  // identical signatures.
  static const RType* t = [] {
    static types::Context ctx;
    auto* s = ctx.make_type<types::Signature>();
    s->params = ctx.tuple({});
    auto* r = ctx.make_obj<types::Var>("");
    r->type = types::basic(types::BasicKind::String);
    s->results = ctx.tuple({r});
    return type_of(s);
  }();
  return t;
}

// The State a Formatter writes to: *fmt.pp, a type built here with methods in C++, so that one
// descriptor serves every interpreter of the process. Writes go to buf, which the printer copies
// out after Format returns (a State kept by the script writes to a dead buffer).
struct PState {
  // The order and types of the fields must match the field() calls in StateType, whose descriptor
  // describes this memory to the runtime.
  GoSlice buf;  // []byte
  int64_t wid, prec;
  bool wid_ok, prec_ok, minus, plus, sharp, space, zero;
};
struct WriteResult {
  int64_t n;
  GoIface err;
};

void state_append(PState* s, const void* p, int64_t n) {
  // An empty write returns early, so memcpy is never given the null buffer of a fresh State.
  if (n <= 0) return;
  if (s->buf.len + n > s->buf.cap) {
    // Capacity doubles and grows by 16, or takes exactly what is needed if that is more: a first
    // write of 5 bytes gets 16, and the 17th byte raises it to 48. The old block is left to the
    // collector.
    int64_t cap = std::max(s->buf.len + n, s->buf.cap * 2 + 16);
    void* nb = gc_alloc_atomic(size_t(cap));
    if (s->buf.len) std::memcpy(nb, s->buf.ptr, size_t(s->buf.len));
    s->buf = GoSlice{nb, s->buf.len, cap};
  }
  std::memcpy(static_cast<char*>(s->buf.ptr) + s->buf.len, p, size_t(n));
  s->buf.len += n;
}

// Builds the type behind fmt.State and holds the C++ bodies of its methods. Each body gets the
// receiver, the packed arguments and the result block as raw pointers, so the offsets used must
// fit the signatures declared in the constructor. The context lives in the object because the
// types it makes are used through `ptr`.
struct StateType {
  types::Context ctx;
  const RType* ptr = nullptr;  // *pp

  static void write(void* recv, const void* args, void* res) {
    auto* b = static_cast<const GoSlice*>(args);
    state_append(static_cast<PState*>(recv), b->ptr, b->len);
    *static_cast<WriteResult*>(res) = WriteResult{b->len, GoIface{nullptr, nullptr}};
  }
  static void write_string(void* recv, const void* args, void* res) {
    auto* str = static_cast<const GoString*>(args);
    state_append(static_cast<PState*>(recv), str->ptr, str->len);
    *static_cast<WriteResult*>(res) = WriteResult{str->len, GoIface{nullptr, nullptr}};
  }
  static void width(void* recv, const void*, void* res) {
    auto* s = static_cast<PState*>(recv);
    *static_cast<int64_t*>(res) = s->wid;
    // The second result follows the int64, at byte 8 of the result block.
    static_cast<bool*>(res)[8] = s->wid_ok;
  }
  static void precision(void* recv, const void*, void* res) {
    auto* s = static_cast<PState*>(recv);
    *static_cast<int64_t*>(res) = s->prec;
    static_cast<bool*>(res)[8] = s->prec_ok;
  }
  static void flag(void* recv, const void* args, void* res) {
    auto* s = static_cast<PState*>(recv);
    bool r = false;
    // The flag arrives as a Go int holding the character; any other character answers false.
    switch (*static_cast<const int64_t*>(args)) {
      case '-': r = s->minus; break;
      case '+': r = s->plus; break;
      case '#': r = s->sharp; break;
      case ' ': r = s->space; break;
      case '0': r = s->zero; break;
    }
    *static_cast<bool*>(res) = r;
  }

  types::Var* var(const char* name, types::Type* t, types::Package* pkg = nullptr) {
    auto* v = ctx.make_obj<types::Var>(name);
    v->type = t;
    v->pkg = pkg;
    return v;
  }

  // The struct and its named type come first, since the methods need a pointer to that type as
  // receiver. The descriptor is requested last, when the five methods are in place.
  StateType() {
    using BK = types::BasicKind;
    types::Type* Int = types::basic(BK::Int);
    types::Type* Bool = types::basic(BK::Bool);
    types::Package* pkg = ctx.make_package();
    pkg->path = pkg->name = "fmt";
    pkg->scope = ctx.make_scope(nullptr);
    auto* st = ctx.make_type<types::Struct>();
    auto field = [&](const char* name, types::Type* t) {
      types::Var* f = var(name, t, pkg);
      f->is_field = true;
      st->fields.push_back(f);
      // One tag for each field, even if empty, keeps the two lists parallel.
      st->tags.push_back("");
    };
    field("buf", ctx.slice(types::basic(BK::Uint8)));
    field("wid", Int);
    field("prec", Int);
    for (const char* b : {"widPresent", "precPresent", "minus", "plus", "sharp", "space", "zero"}) field(b, Bool);
    auto* n = ctx.make_type<types::Named>();
    auto* obj = ctx.make_obj<types::TypeName>("pp");
    obj->type = n;
    obj->pkg = pkg;
    n->obj = obj;
    n->under = st;
    pkg->scope->insert(obj);
    auto method = [&](const char* name, std::vector<types::Var*> params, std::vector<types::Var*> results,
                      NativeMethod fn) {
      auto* m = ctx.make_obj<types::Func>(name);
      auto* sig = ctx.make_type<types::Signature>();
      sig->recv = var("p", ctx.pointer(n), pkg);
      sig->params = ctx.tuple(std::move(params));
      sig->results = ctx.tuple(std::move(results));
      m->type = sig;
      m->pkg = pkg;
      m->ptr_recv = true;
      n->methods.push_back(m);
      // Ties the declared method to its C++ function; the signature alone has no body to run.
      register_native_method(m, fn);
    };
    types::Type* Err = types::universe_error();
    method("Write", {var("b", ctx.slice(types::basic(BK::Uint8)))}, {var("n", Int), var("err", Err)}, &write);
    method("WriteString", {var("s", types::basic(BK::String))}, {var("n", Int), var("err", Err)}, &write_string);
    method("Width", {}, {var("wid", Int), var("ok", Bool)}, &width);
    method("Precision", {}, {var("prec", Int), var("ok", Bool)}, &precision);
    method("Flag", {var("b", Int)}, {var("", Bool)}, &flag);
    ptr = type_of(ctx.pointer(n));
  }
};

const RType* state_type() {
  // Made on first use and never freed, because PState objects and itabs refer to the descriptor
  // for as long as the process runs.
  static StateType* t = new StateType();
  return t->ptr;
}

// t's Format method when t implements fmt.Formatter: func(fmt.State, rune).
const RMethod* format_method(const RType* t) {
  const RMethod* m = find_method(t, "Format");
  // The name alone is not enough: a Format method with other parameters or with results belongs to
  // the script and must not be called with a State and a rune.
  if (!m || m->type->params.size() != 2 || !m->type->results.empty() || m->type->variadic) return nullptr;
  const RType* st = m->type->params[0];
  if (st->kind != Kind::Interface || st->name != "State" || st->pkg_path != "fmt") return nullptr;
  if (m->type->params[1]->kind != Kind::Int32) return nullptr;
  return m;
}

const RMethod* string_method(const RType* t, const char* name) {
  const RMethod* m = find_method(t, name);
  // A method that has the name but not the signature func() string is treated as absent.
  return m && m->type == func_string_type() ? m : nullptr;
}

// Widths count runes, not bytes: "é" takes two bytes but one column. The loop adds one per decoded
// rune and moves on by its width.
int64_t rune_count(std::string_view s) {
  int64_t n = 0;
  for (size_t i = 0; i < s.size(); n++)
    i += size_t(decode_rune(reinterpret_cast<const uint8_t*>(s.data()) + i, int64_t(s.size() - i)).width);
  return n;
}

// A value inside an operand: its type, its address, and whether it was reached only through
// exported fields (methods are called only on such values, as reflect's CanInterface allows).
struct Value {
  const RType* t = nullptr;
  const void* p = nullptr;
  bool can_iface = true;
  bool valid() const { return t != nullptr; }
};

// Turns a Value into an operand. An interface is replaced by what it holds, so the result never
// has an interface type. A direct type stores its word in `data`; for the others `data` points at
// the existing value, without a copy.
GoEface eface_of(const Value& v) {
  if (!v.t) return GoEface{nullptr, nullptr};
  if (v.t->kind == Kind::Interface) {
    if (v.t->is_empty_interface()) return *static_cast<const GoEface*>(v.p);
    return iface_to_eface(*static_cast<const GoIface*>(v.p));
  }
  void* data;
  if (v.t->is_direct()) std::memcpy(&data, v.p, sizeof data);
  else data = const_cast<void*>(v.p);
  return GoEface{v.t, data};
}

// A nil interface gives an invalid Value, the case print_value tests for first.
Value value_of(const GoEface& e) { return Value{e.type, e.type ? unbox(e) : nullptr, true}; }

bool is_predeclared_basic(const RType* t) {
  // The kind test relies on the enum listing the basic kinds up to Complex128 in one run. A script
  // type such as `type T int` has a package path and is excluded, so its methods are still looked
  // up.
  return t->named && t->pkg_path.empty() && (t->kind <= Kind::Complex128 || t->kind == Kind::String);
}
bool is_byte_slice(const RType* t) {
  // Only the unnamed []byte qualifies. A named slice type takes the ordinary route, where its
  // methods and its type name count.
  return t->kind == Kind::Slice && !t->named && t->elem->kind == Kind::Uint8 && is_predeclared_basic(t->elem);
}

// Prints operands into the caller's string. do_printf, do_print and do_println set up the flags
// and call print_arg for each operand; that prints basic types directly, then tries the operand's
// methods, then falls back to print_value, which recurses into containers. Flags, width and
// precision are shared members that nested values inherit, so code that changes them for one part
// must put them back.
class Printer {
 public:
  explicit Printer(std::string& out) : buf(out) {}

  void do_printf(std::string_view format, const GoEface* a, int64_t n);
  void do_print(const GoEface* a, int64_t n);
  void do_println(const GoEface* a, int64_t n);
  void print_arg(GoEface arg, char32_t verb);

  // Set by errorf only; without it %w is a bad verb. `wrapped` becomes the position of the %w
  // operand, or stays -1.
  bool wrap_errs = false;
  int64_t wrapped = -1;

 private:
  std::string& buf;
  struct Flags {
    // `plus_v` and `sharp_v` stand for %+v and %#v. They are kept apart from `plus` and `sharp`,
    // so that %+v adds field names without also putting a sign before each number.
    bool wid_present = false, prec_present = false, minus = false, plus = false, sharp = false,
         space = false, zero = false, plus_v = false, sharp_v = false;
  } f;
  int64_t wid = 0, prec = 0;
  GoEface arg{nullptr, nullptr};  // the operand being printed by print_arg, if any
  bool arg_set = false;
  Value value;  // the value being printed by print_value, if any
  // `erroring` keeps bad_verb from calling methods, `panicking` marks that a panic value is being
  // printed, `reordered` that an explicit argument index was used, and `good_arg_num` turns false
  // when such an index is invalid.
  bool erroring = false, panicking = false, reordered = false, good_arg_num = true;
  int64_t cur_arg = -1;

  void clear_flags() {
    f = Flags{};
    wid = prec = 0;
  }
  void write_rune(char32_t r) {
    uint8_t b[4];
    int n = encode_rune(b, int32_t(r));
    buf.append(reinterpret_cast<char*>(b), size_t(n));
  }
  void write_padding(int64_t n) {
    if (n <= 0) return;
    // The zero flag decides the fill, so callers that need blanks switch `f.zero` off around the
    // call and restore it.
    buf.append(size_t(n), f.zero ? '0' : ' ');
  }
  void pad(std::string_view s) {
    if (!f.wid_present || wid == 0) {
      buf += s;
      return;
    }
    // May be negative when the text is wider than the field; write_padding then adds nothing and
    // the text is not cut.
    int64_t width = wid - rune_count(s);
    if (!f.minus) {
      write_padding(width);
      buf += s;
    } else {
      buf += s;
      write_padding(width);
    }
  }

  // ---- formatting of basic values ----
  void fmt_boolean(bool v) { pad(v ? "true" : "false"); }

  void fmt_unicode(uint64_t u) {
    std::string s;
    // At least four digits: 0x41 gives the digits "41", which are filled up to U+0041. A larger
    // precision asks for more, and the sharp flag appends the character itself if it is printable.
    int64_t pr = 4;
    if (f.prec_present && prec > 4) pr = prec;
    std::string digits;
    uint64_t x = u;
    do {
      digits.insert(digits.begin(), udigits[x & 0xF]);
      x >>= 4;
    } while (x);
    s = "U+";
    if (int64_t(digits.size()) < pr) s.append(size_t(pr - int64_t(digits.size())), '0');
    s += digits;
    if (f.sharp && u <= 0x10FFFF && is_print(int32_t(u))) {
      s += " '";
      uint8_t b[4];
      int n = encode_rune(b, int32_t(u));
      s.append(reinterpret_cast<char*>(b), size_t(n));
      s += '\'';
    }
    // Padding goes before "U+", so zeros would corrupt the notation.
    bool old = f.zero;
    f.zero = false;
    pad(s);
    f.zero = old;
  }

  // Writes the digits in reverse, lowest first, then the prefix and the sign, and turns the whole
  // string round at the end. Zeros come from the minimum digit count `pr`, not from pad, so that
  // they land between sign and digits.
  void fmt_integer(uint64_t u, int base, bool is_signed, char32_t verb, const char* digits) {
    bool negative = is_signed && int64_t(u) < 0;
    // Negating the unsigned form also works for the lowest int64, whose magnitude of 2^63 has no
    // signed counterpart.
    if (negative) u = -u;
    int64_t pr = 0;
    if (f.prec_present) {
      pr = prec;
      // Precision 0 with value 0 prints no digit at all, only blanks up to the width.
      if (pr == 0 && u == 0) {
        bool old = f.zero;
        f.zero = false;
        write_padding(wid);
        f.zero = old;
        return;
      }
    } else if (f.zero && f.wid_present) {
      // Zero padding becomes a digit count. For %05d and -42 it is 5, less one for the sign, so
      // "0042" is built and the result is "-0042".
      pr = wid;
      if (negative || f.plus || f.space) pr--;  // room for the sign
    }
    std::string b;  // built reversed
    switch (base) {
      case 10:
        while (u >= 10) {
          b += char('0' + u % 10);
          u /= 10;
        }
        break;
      case 16:
        while (u >= 16) {
          b += digits[u & 0xF];
          u >>= 4;
        }
        break;
      case 8:
        while (u >= 8) {
          b += char('0' + (u & 7));
          u >>= 3;
        }
        break;
      case 2:
        while (u >= 2) {
          b += char('0' + (u & 1));
          u >>= 1;
        }
        break;
    }
    // The loops stop once `u` is below the base, so the leading digit is added here. This is also
    // what prints the single 0 for zero.
    b += digits[u];
    while (int64_t(b.size()) < pr) b += '0';
    if (f.sharp) {
      switch (base) {
        // Prefixes are appended backwards, "b0" turning into "0b" after the reversal. Octal gets
        // its 0 only if the number does not start with one already.
        case 2: b += "b0"; break;
        case 8:
          if (b.back() != '0') b += '0';
          break;
        case 16:
          b += digits[16];
          b += '0';
          break;
      }
    }
    if (verb == 'O') b += "o0";
    if (negative) b += '-';
    else if (f.plus) b += '+';
    else if (f.space) b += ' ';
    std::reverse(b.begin(), b.end());
    // The zeros are in the string by now; what pad still adds must be blanks.
    bool old = f.zero;
    f.zero = false;
    pad(b);
    f.zero = old;
  }

  // Precision counts runes, and the cut falls between two of them. For "héllo" with precision 2
  // the count drops below zero at byte 3, so the result is "hé", three bytes long.
  std::string_view truncate(std::string_view s) {
    if (f.prec_present) {
      int64_t n = prec;
      for (size_t i = 0; i < s.size();) {
        if (--n < 0) return s.substr(0, i);
        i += size_t(decode_rune(reinterpret_cast<const uint8_t*>(s.data()) + i, int64_t(s.size() - i)).width);
      }
    }
    return s;
  }
  void fmt_s(std::string_view s) { pad(truncate(s)); }

  // Hex dump of a string or byte slice, two digits per byte; here precision counts bytes. The
  // output length is computed first, because the text goes straight to `buf` and cannot be
  // measured afterwards.
  void fmt_sbx(std::string_view s, const char* digits) {
    int64_t length = int64_t(s.size());
    if (f.prec_present && prec < length) length = prec;
    int64_t width = 2 * length;
    if (width > 0) {
      if (f.space) {
        // For "hi" the plain form 6869 is 4 wide. With the space flag it is 5, as "68 69"; with
        // space and sharp each byte has its own prefix, so 8 plus one blank make the 9 of "0x68
        // 0x69"; with sharp alone one prefix makes 6.
        if (f.sharp) width *= 2;
        width += length - 1;
      } else if (f.sharp) {
        width += 2;
      }
    } else {
      // No bytes means no prefix either, only the padding.
      if (f.wid_present) write_padding(wid);
      return;
    }
    if (f.wid_present && wid > width && !f.minus) write_padding(wid - width);
    if (f.sharp) {
      buf += '0';
      buf += digits[16];
    }
    for (int64_t i = 0; i < length; i++) {
      if (f.space && i > 0) {
        buf += ' ';
        if (f.sharp) {
          buf += '0';
          buf += digits[16];
        }
      }
      uint8_t c = uint8_t(s[size_t(i)]);
      buf += digits[c >> 4];
      buf += digits[c & 0xF];
    }
    if (f.wid_present && wid > width && f.minus) write_padding(wid - width);
  }

  void fmt_q(std::string_view s) {
    // The cut comes before quoting, so the precision applies to the content and the closing quote
    // is never lost.
    s = truncate(s);
    if (f.sharp && can_backquote(s)) {
      pad("`" + std::string(s) + "`");
      return;
    }
    pad(f.plus ? quote_ascii(s) : quote(s));
  }
  void fmt_c(uint64_t c) {
    // Values beyond the last code point print as U+FFFD. Negative integers arrive as huge unsigned
    // ones and end up here too.
    int32_t r = c > 0x10FFFF ? 0xFFFD : int32_t(c);
    uint8_t b[4];
    int n = encode_rune(b, r);
    pad(std::string_view(reinterpret_cast<char*>(b), size_t(n)));
  }
  void fmt_qc(uint64_t c) {
    int32_t r = c > 0x10FFFF ? 0xFFFD : int32_t(c);
    pad(f.plus ? quote_rune_ascii(r) : quote_rune(r));
  }

  void fmt_float(double v, int size, char verb, int pr) {
    // A precision given in the format replaces the caller's default; -1 asks for the shortest
    // form.
    if (f.prec_present) pr = int(prec);
    // Starting with "+" makes sure that num[0] is a sign. When append_float writes its own, the
    // placeholder goes: "+-1.5" becomes "-1.5", while 1.5 stays "+1.5". The code below relies on
    // this position.
    std::string num = "+";
    append_float(num, v, verb, pr, size);
    if (num[1] == '-' || num[1] == '+') num.erase(0, 1);
    if (f.space && num[0] == '+' && !f.plus) num[0] = ' ';
    // Infinities and NaN are padded with blanks, never zeros. NaN drops its sign unless the plus
    // or space flag asks for one.
    if (num[1] == 'I' || num[1] == 'N') {
      bool old = f.zero;
      f.zero = false;
      if (num[1] == 'N' && !f.space && !f.plus) num.erase(0, 1);
      pad(num);
      f.zero = old;
      return;
    }
    // The sharp flag keeps the decimal point and the trailing zeros. For %#g and 1 the target is 6
    // significant digits; "+1" uses up one, a point is added, and five zeros give 1.00000.
    if (f.sharp && verb != 'b') {
      int digits = 0;
      switch (verb) {
        case 'v': case 'g': case 'G': case 'x':
          digits = pr;
          if (digits == -1) digits = 6;
          break;
      }
      std::string tail;
      bool has_point = false, saw_nonzero = false;
      for (size_t i = 1; i < num.size(); i++) {
        char c = num[i];
        if (c == '.') {
          has_point = true;
        } else if (c == 'p' || c == 'P' || ((c == 'e' || c == 'E') && verb != 'x' && verb != 'X')) {
          tail = num.substr(i);
          num.resize(i);
          break;
        } else {
          if (c != '0') saw_nonzero = true;
          if (saw_nonzero) digits--;
        }
      }
      if (!has_point) {
        // The loop above does not count leading zeros as significant, but a plain "0" does show
        // one digit.
        if (num.size() == 2 && num[1] == '0') digits--;
        num += '.';
      }
      while (digits > 0) {
        num += '0';
        digits--;
      }
      num += tail;
    }
    if (f.plus || num[0] != '+') {
      // Zeros belong after the sign: %+08.2f of 3.14159 gives "+3.14", which becomes "+0003.14".
      // Padding the whole string would put them before it.
      if (f.zero && f.wid_present && wid > int64_t(num.size())) {
        buf += num[0];
        write_padding(wid - int64_t(num.size()));
        buf.append(num, 1);
        return;
      }
      pad(num);
      return;
    }
    // No sign was asked for and the number is not negative, so the placeholder is dropped.
    pad(std::string_view(num).substr(1));
  }

  // ---- per-kind printing with verbs ----
  void bad_verb(char32_t verb) {
    // While this is set handle_methods refuses to run, so the operand prints by its plain value
    // and a method cannot lead back into the same report. The string "hi" under %d gives
    // %!d(string=hi).
    erroring = true;
    buf += "%!";
    write_rune(verb);
    buf += '(';
    // Inside print_arg the operand is known; deeper down print_value has cleared it and recorded
    // the nested value instead, which is then the one reported.
    if (arg_set && arg.type) {
      buf += arg.type->str;
      buf += '=';
      print_arg(arg, 'v');
    } else if (value.valid()) {
      buf += value.t->str;
      buf += '=';
      print_value(value, 'v', 0);
    } else {
      buf += "<nil>";
    }
    buf += ')';
    erroring = false;
  }

  void fmt_bool(bool v, char32_t verb) {
    if (verb == 't' || verb == 'v') fmt_boolean(v);
    else bad_verb(verb);
  }
  void fmt_0x64(uint64_t v, bool leading0x) {
    // The prefix is the caller's decision, so the format's own sharp flag is overridden for this
    // number and restored.
    bool sharp = f.sharp;
    f.sharp = leading0x;
    fmt_integer(v, 16, false, 'v', ldigits);
    f.sharp = sharp;
  }
  void fmt_int(uint64_t v, bool is_signed, char32_t verb) {
    switch (verb) {
      case 'v':
        // With %#v unsigned integers print in hex, as 0x2a, and signed ones stay decimal.
        if (f.sharp_v && !is_signed) fmt_0x64(v, true);
        else fmt_integer(v, 10, is_signed, verb, ldigits);
        break;
      case 'd': fmt_integer(v, 10, is_signed, verb, ldigits); break;
      case 'b': fmt_integer(v, 2, is_signed, verb, ldigits); break;
      case 'o': case 'O': fmt_integer(v, 8, is_signed, verb, ldigits); break;
      case 'x': fmt_integer(v, 16, is_signed, verb, ldigits); break;
      case 'X': fmt_integer(v, 16, is_signed, verb, udigits); break;
      case 'c': fmt_c(v); break;
      case 'q': fmt_qc(v); break;
      case 'U': fmt_unicode(v); break;
      default: bad_verb(verb);
    }
  }
  void fmt_flt(double v, int size, char32_t verb) {
    switch (verb) {
      case 'v': fmt_float(v, size, 'g', -1); break;
      case 'b': case 'g': case 'G': case 'x': case 'X': fmt_float(v, size, char(verb), -1); break;
      case 'f': case 'e': case 'E': fmt_float(v, size, char(verb), 6); break;
      case 'F': fmt_float(v, size, 'f', 6); break;
      default: bad_verb(verb);
    }
  }
  void fmt_complex(double re, double im, int size, char32_t verb) {
    switch (verb) {
      case 'v': case 'b': case 'g': case 'G': case 'x': case 'X': case 'f': case 'F': case 'e': case 'E': {
        // The plus flag is forced for the imaginary part, which gives the separator in (1+2i). The
        // old value is restored because other operands or elements may follow with the same flags.
        bool old_plus = f.plus;
        buf += '(';
        // `size` covers both parts, so each float is formatted with half of it.
        fmt_flt(re, size / 2, verb);
        f.plus = true;
        fmt_flt(im, size / 2, verb);
        buf += "i)";
        f.plus = old_plus;
        break;
      }
      default: bad_verb(verb);
    }
  }
  void fmt_string(std::string_view v, char32_t verb) {
    switch (verb) {
      case 'v':
        if (f.sharp_v) fmt_q(v);
        else fmt_s(v);
        break;
      case 's': fmt_s(v); break;
      case 'x': fmt_sbx(v, ldigits); break;
      case 'X': fmt_sbx(v, udigits); break;
      case 'q': fmt_q(v); break;
      default: bad_verb(verb);
    }
  }
  // bytes: the elements; nil_slice: a nil []byte (prints "(nil)" with %#v).
  void fmt_bytes(std::string_view v, bool nil_slice, char32_t verb, const std::string& type_string, Value whole) {
    switch (verb) {
      case 'v': case 'd':
        // %#v gives []byte{0x1, 0x2}; %v and %d give [1 2].
        if (f.sharp_v) {
          buf += type_string;
          if (nil_slice) {
            buf += "(nil)";
            return;
          }
          buf += '{';
          for (size_t i = 0; i < v.size(); i++) {
            if (i) buf += ", ";
            fmt_0x64(uint8_t(v[i]), true);
          }
          buf += '}';
        } else {
          buf += '[';
          for (size_t i = 0; i < v.size(); i++) {
            if (i) buf += ' ';
            fmt_integer(uint8_t(v[i]), 10, false, verb, ldigits);
          }
          buf += ']';
        }
        break;
      case 's': fmt_s(v); break;
      case 'x': fmt_sbx(v, ldigits); break;
      case 'X': fmt_sbx(v, udigits); break;
      case 'q': fmt_q(v); break;
      // Other verbs apply to each element. print_value sends byte elements back here only for s,
      // q, x and X, so the two functions cannot call each other endlessly.
      default: print_value(whole, verb, 0);
    }
  }

  static uint64_t pointer_word(const Value& v) {
    // A slice is identified by the address of its elements; for the other kinds accepted by
    // fmt_pointer the value itself is a single word.
    if (v.t->kind == Kind::Slice) return reinterpret_cast<uint64_t>(static_cast<const GoSlice*>(v.p)->ptr);
    uint64_t u;
    std::memcpy(&u, v.p, 8);
    return u;
  }
  void fmt_pointer(const Value& v, char32_t verb) {
    switch (v.t->kind) {
      case Kind::Chan: case Kind::Func: case Kind::Map: case Kind::Pointer: case Kind::Slice:
      case Kind::UnsafePointer:
        break;
      default:
        bad_verb(verb);
        return;
    }
    uint64_t u = pointer_word(v);
    switch (verb) {
      case 'v':
        if (f.sharp_v) {
          // The type is put in parentheses because it often starts with a star:
          // (*main.T)(0xc000010000), or (*main.T)(nil).
          buf += '(' + v.t->str + ")(";
          if (u == 0) buf += "nil";
          else fmt_0x64(u, true);
          buf += ')';
        } else if (u == 0) {
          pad("<nil>");
        } else {
          fmt_0x64(u, !f.sharp);
        }
        break;
      // The sharp flag works in reverse for pointers: %p has the 0x prefix and %#p leaves it out.
      case 'p': fmt_0x64(u, !f.sharp); break;
      case 'b': case 'o': case 'd': case 'x': case 'X': fmt_int(u, false, verb); break;
      default: bad_verb(verb);
    }
  }

  // ---- methods ----
  // Runs a method call, reporting a panic inside it as Go does.
  template <class F>
  void guarded(GoEface a, char32_t verb, const char* method, F&& call) {
    try {
      call();
    } catch (const GoPanic& p) {
      if (!p.value.type) return;  // panic(nil) is recovered as nil: Go's fmt does not see it
      // A method that panics on a nil pointer receiver is reported as a nil value, not as a panic.
      if (a.type && a.type->kind == Kind::Pointer && a.data == nullptr) {
        buf += "<nil>";
        return;
      }
      // A second panic, raised while the value of the first is being printed, is passed on;
      // otherwise the reports could nest without end.
      if (panicking) throw;
      // The panic value is printed with no flags, and the operand's own are put back afterwards,
      // since the rest of a container may still have to be printed with them. The output looks
      // like %!v(PANIC=String method: boom).
      Flags old = f;
      int64_t ow = wid, op = prec;
      clear_flags();
      buf += "%!";
      write_rune(verb);
      buf += "(PANIC=";
      buf += method;
      buf += " method: ";
      panicking = true;
      print_arg(p.value, 'v');
      panicking = false;
      buf += ')';
      f = old;
      wid = ow;
      prec = op;
    }
  }
  std::string call_string_method(GoEface a, const RMethod* m) {
    GoString r{nullptr, 0};
    call_method(a.type, m, a.data, nullptr, &r);
    // The text is copied out of the script's string, so printing it no longer depends on that
    // memory.
    return std::string(view(r));
  }

  // Tries to print the value through its own methods and returns true if the output is done,
  // including a reported panic or a bad verb. On false the caller prints the value by its
  // structure.
  bool handle_methods(GoEface a, char32_t verb) {
    if (erroring || !a.type) return false;
    if (verb == 'w') {
      const RMethod* em = string_method(a.type, "Error");
      // %w needs errorf, an operand with an Error method, and no earlier %w. Otherwise it prints
      // as a bad verb, `wrapped` goes back to -1 and wrapping stays off for the rest of the call.
      if (!em || !wrap_errs || wrapped >= 0) {
        wrapped = -1;
        wrap_errs = false;
        bad_verb(verb);
        return true;
      }
      wrapped = cur_arg;
      // Apart from being recorded, a wrapped error prints as with %v.
      verb = 'v';
    }
    // Format comes first because it takes charge of every verb and flag; the other methods only
    // supply a string.
    if (const RMethod* m = format_method(a.type)) {
      if (const Itab* tab = itab_of(m->type->params[0], state_type())) {
        // The State lives on the collected heap, as the script's Format may keep a reference to it
        // beyond the call.
        auto* s = static_cast<PState*>(gc_alloc_ptrs(sizeof(PState)));
        *s = PState{GoSlice{nullptr, 0, 0}, wid, prec, f.wid_present, f.prec_present, f.minus,
                    f.plus || f.plus_v, f.sharp || f.sharp_v, f.space, f.zero};
        // Laid out as the argument block of Format(State, rune).
        struct {
          GoIface state;
          int32_t verb;
        } args{GoIface{tab, s}, int32_t(verb)};
        // What Format wrote stays in the output also when it panics.
        auto flush = [&] {
          buf.append(static_cast<const char*>(s->buf.ptr), size_t(s->buf.len));
          // Detaching the buffer makes later writes through a kept State start a new one, apart
          // from the bytes already printed.
          s->buf = GoSlice{nullptr, 0, 0};
        };
        guarded(a, verb, "Format", [&] {
          // The inner handler runs before guarded's, so the partial output appears ahead of the
          // panic report.
          try {
            call_method(a.type, m, a.data, &args, nullptr);
          } catch (...) {
            flush();
            throw;
          }
          flush();
        });
        return true;
      }
    }
    // %#v asks for Go syntax, so only GoString counts; Error and String are passed over even if
    // present.
    if (f.sharp_v) {
      if (const RMethod* m = string_method(a.type, "GoString")) {
        guarded(a, verb, "GoString", [&] { fmt_s(call_string_method(a, m)); });
        return true;
      }
      return false;
    }
    // Only verbs that make sense for a string use these methods. Under %d an error type prints its
    // underlying value. Error is tried before String, so it wins on a type that has both.
    switch (verb) {
      case 'v': case 's': case 'x': case 'X': case 'q':
        if (const RMethod* m = string_method(a.type, "Error")) {
          guarded(a, verb, "Error", [&] { fmt_string(call_string_method(a, m), verb); });
          return true;
        }
        if (const RMethod* m = string_method(a.type, "String")) {
          guarded(a, verb, "String", [&] { fmt_string(call_string_method(a, m), verb); });
          return true;
        }
    }
    return false;
  }

  void print_value(Value v, char32_t verb, int depth);
  static Value field_value(const Value& v, const RField& fl) {
    // The permission to call methods can only be lost on the way down: below an unexported field
    // it stays false, even for exported fields further in.
    Value fv{fl.type, static_cast<const char*>(v.p) + fl.offset, v.can_iface && fl.exported};
    // Interfaces in fields print as their dynamic values.
    if (fl.type->kind == Kind::Interface) {
      GoEface e = eface_of(fv);
      if (e.type) return Value{e.type, unbox_ptr(fv, e), fv.can_iface};
    }
    return fv;
  }
  // Address of an interface's dynamic value: the data word's own address for pointer-shaped types.
  static const void* unbox_ptr(const Value& iv, const GoEface& e) {
    // An indirect value is already referred to by its address.
    if (!e.type->is_direct()) return e.data;
    return static_cast<const char*>(iv.p) + 8;  // the data word inside the interface value
  }

  friend int compare_values(const Value& a, const Value& b);
};

int float_compare(double a, double b) {
  if (a != a) return -1;
  if (b != b) return 1;
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

// Keys of different dynamic types sort by the address of their type descriptors. Go's linker
// lays the descriptors out by byte size and then by name; this is that size: the common header,
// the kind's own fields, the uncommon part with its methods, and trailing parameter, method or
// field entries.
int64_t descriptor_size(const RType* t) {
  // Examples: an unnamed pointer without methods is 48 + 8 = 56, while the named type int without
  // methods is 48 + 16 = 64, so the pointer sorts first.
  int64_t n = 48;
  switch (t->kind) {
    case Kind::Pointer: case Kind::Slice: n += 8; break;
    case Kind::Chan: n += 16; break;
    case Kind::Array: n += 24; break;
    case Kind::Map: n += 40; break;
    case Kind::Func: n += 8 + 8 * int64_t(t->params.size() + t->results.size()); break;
    case Kind::Interface: n += 32 + 8 * int64_t(t->imethods.size()); break;
    case Kind::Struct: n += 32 + 24 * int64_t(t->fields.size()); break;
    default: break;
  }
  if (t->named || !t->methods.empty()) n += 16 + 16 * int64_t(t->methods.size());
  return n;
}

// Size decides first, then the type's name, then the address. The last step makes sure that two
// different descriptors never compare as equal.
int compare_types(const RType* x, const RType* y) {
  if (x == y) return 0;
  int64_t sx = descriptor_size(x), sy = descriptor_size(y);
  if (sx != sy) return sx < sy ? -1 : 1;
  if (x->str != y->str) return x->str < y->str ? -1 : 1;
  // std::less is defined for unrelated pointers, where the plain operator gives no guaranteed
  // order.
  return std::less<const RType*>()(x, y) ? -1 : 1;
}

// internal/fmtsort's order of map keys.
int compare_values(const Value& a, const Value& b) {
  // Keys of one map share a static type, and the Interface case settles differing dynamic types
  // through compare_types before recursing, so sorting map keys does not depend on this answer.
  if (a.t != b.t) return -1;
  const RType* t = a.t;
  auto cmp = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
  switch (t->kind) {
    case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
      return cmp(load_int(t, a.p), load_int(t, b.p));
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64:
    case Kind::Uintptr:
      return cmp(load_uint(t, a.p), load_uint(t, b.p));
    case Kind::String: {
      int c = string_compare(*static_cast<const GoString*>(a.p), *static_cast<const GoString*>(b.p));
      return c;
    }
    case Kind::Float32: case Kind::Float64: return float_compare(load_float(t, a.p), load_float(t, b.p));
    case Kind::Complex64: {
      auto *x = static_cast<const float*>(a.p), *y = static_cast<const float*>(b.p);
      if (int c = float_compare(x[0], y[0])) return c;
      return float_compare(x[1], y[1]);
    }
    case Kind::Complex128: {
      auto *x = static_cast<const double*>(a.p), *y = static_cast<const double*>(b.p);
      if (int c = float_compare(x[0], y[0])) return c;
      return float_compare(x[1], y[1]);
    }
    case Kind::Bool: {
      bool x = *static_cast<const bool*>(a.p), y = *static_cast<const bool*>(b.p);
      // false sorts before true.
      return x == y ? 0 : x ? 1 : -1;
    }
    case Kind::Pointer: case Kind::UnsafePointer: case Kind::Chan: {
      uint64_t x, y;
      std::memcpy(&x, a.p, 8);
      std::memcpy(&y, b.p, 8);
      return cmp(x, y);
    }
    case Kind::Struct:
      // The first differing field decides, in declaration order; arrays work the same way by
      // index.
      for (auto& fl : t->fields) {
        Value x{fl.type, static_cast<const char*>(a.p) + fl.offset, false};
        Value y{fl.type, static_cast<const char*>(b.p) + fl.offset, false};
        if (int c = compare_values(x, y)) return c;
      }
      return 0;
    case Kind::Array:
      for (int64_t i = 0; i < t->len; i++) {
        Value x{t->elem, static_cast<const char*>(a.p) + i * t->elem->size, false};
        Value y{t->elem, static_cast<const char*>(b.p) + i * t->elem->size, false};
        if (int c = compare_values(x, y)) return c;
      }
      return 0;
    case Kind::Interface: {
      GoEface x = eface_of(a), y = eface_of(b);
      // A nil interface sorts before every other key, and two nil ones are equal.
      if (!x.type) return y.type ? -1 : 0;
      if (!y.type) return 1;
      if (int c = compare_types(x.type, y.type)) return c;
      return compare_values(value_of(x), value_of(y));
    }
    default:
      // Kinds without an order compare as equal; the stable sort then keeps the order in which
      // they were iterated.
      return 0;
  }
}

// Prints a value by its structure. `depth` is 0 for an operand itself and grows by one with each
// container entered, which decides on method calls and on how pointers are shown.
void Printer::print_value(Value v, char32_t verb, int depth) {
  // At depth 0 the caller has already tried the methods, so only nested values do so here, and
  // only those reached through exported fields.
  if (depth > 0 && v.valid() && v.can_iface) {
    GoEface a = eface_of(v);
    GoEface saved = arg;
    bool saved_set = arg_set;
    arg = a;
    arg_set = true;
    if (handle_methods(a, verb)) return;
    arg = saved;
    arg_set = saved_set;
  }
  // From here on bad_verb has to name this value, not the operand that contains it, so the operand
  // is cleared and the value recorded.
  arg_set = false;
  arg = GoEface{nullptr, nullptr};
  value = v;
  if (!v.valid()) {
    if (depth == 0) buf += "<invalid reflect.Value>";
    else if (verb == 'v') buf += "<nil>";
    else bad_verb(verb);
    return;
  }
  const RType* t = v.t;
  switch (t->kind) {
    case Kind::Bool: fmt_bool(*static_cast<const bool*>(v.p), verb); return;
    case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
      fmt_int(uint64_t(load_int(t, v.p)), true, verb);
      return;
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64:
    case Kind::Uintptr:
      fmt_int(load_uint(t, v.p), false, verb);
      return;
    case Kind::Float32: fmt_flt(*static_cast<const float*>(v.p), 32, verb); return;
    case Kind::Float64: fmt_flt(*static_cast<const double*>(v.p), 64, verb); return;
    case Kind::Complex64: {
      auto* c = static_cast<const float*>(v.p);
      fmt_complex(c[0], c[1], 64, verb);
      return;
    }
    case Kind::Complex128: {
      auto* c = static_cast<const double*>(v.p);
      fmt_complex(c[0], c[1], 128, verb);
      return;
    }
    case Kind::String: fmt_string(view(*static_cast<const GoString*>(v.p)), verb); return;
    case Kind::Map: {
      GoMap* m;
      std::memcpy(&m, v.p, sizeof m);
      if (f.sharp_v) {
        buf += t->str;
        if (!m) {
          buf += "(nil)";
          return;
        }
        buf += '{';
      } else {
        buf += "map[";
      }
      // The entries are gathered first because they print in key order, not in the order of
      // iteration. They hold addresses of keys and elements, not copies.
      std::vector<std::pair<Value, Value>> entries;
      MapIter it;
      map_iter_init(t, m, &it);
      while (map_iter_next(&it))
        entries.push_back({Value{t->key, it.key, v.can_iface}, Value{t->elem, it.elem, v.can_iface}});
      std::stable_sort(entries.begin(), entries.end(),
                       [](const auto& x, const auto& y) { return compare_values(x.first, y.first) < 0; });
      for (size_t i = 0; i < entries.size(); i++) {
        if (i) buf += f.sharp_v ? ", " : " ";
        print_value(entries[i].first, verb, depth + 1);
        buf += ':';
        print_value(entries[i].second, verb, depth + 1);
      }
      buf += f.sharp_v ? '}' : ']';
      return;
    }
    case Kind::Struct: {
      if (f.sharp_v) buf += t->str;
      // The three styles: {1 2} for %v, {A:1 B:2} for %+v, and main.T{A:1, B:2} for %#v.
      buf += '{';
      for (size_t i = 0; i < t->fields.size(); i++) {
        if (i) buf += f.sharp_v ? ", " : " ";
        if (f.plus_v || f.sharp_v) {
          buf += t->fields[i].name;
          buf += ':';
        }
        print_value(field_value(v, t->fields[i]), verb, depth + 1);
      }
      buf += '}';
      return;
    }
    case Kind::Interface: {
      GoEface e = eface_of(v);
      if (!e.type) {
        if (f.sharp_v) {
          buf += t->str;
          buf += "(nil)";
        } else {
          buf += "<nil>";
        }
        return;
      }
      // The greater depth makes the dynamic value's own methods be tried, which would be skipped
      // at depth 0.
      print_value(Value{e.type, unbox_ptr(v, e), v.can_iface}, verb, depth + 1);
      return;
    }
    case Kind::Array: case Kind::Slice: {
      const char* base;
      int64_t n;
      bool nil_slice = false;
      if (t->kind == Kind::Slice) {
        auto* s = static_cast<const GoSlice*>(v.p);
        base = static_cast<const char*>(s->ptr);
        n = s->len;
        nil_slice = s->ptr == nullptr;
      } else {
        base = static_cast<const char*>(v.p);
        n = t->len;
      }
      // For these verbs bytes are taken together as one string, for arrays as well as slices, and
      // also when the slice type has a name.
      if ((verb == 's' || verb == 'q' || verb == 'x' || verb == 'X') && t->elem->kind == Kind::Uint8) {
        fmt_bytes(std::string_view(base, size_t(n)), nil_slice, verb, t->str, v);
        return;
      }
      if (f.sharp_v) {
        buf += t->str;
        if (nil_slice) {
          buf += "(nil)";
          return;
        }
        buf += '{';
        for (int64_t i = 0; i < n; i++) {
          if (i) buf += ", ";
          print_value(Value{t->elem, base + i * t->elem->size, v.can_iface}, verb, depth + 1);
        }
        buf += '}';
      } else {
        buf += '[';
        for (int64_t i = 0; i < n; i++) {
          if (i) buf += ' ';
          print_value(Value{t->elem, base + i * t->elem->size, v.can_iface}, verb, depth + 1);
        }
        buf += ']';
      }
      return;
    }
    case Kind::Pointer: {
      void* p;
      std::memcpy(&p, v.p, sizeof p);
      // Only a pointer given as the operand is followed, and only to these four kinds: a pointer
      // to a struct prints as &{1 2}. Nested pointers print as addresses, so a struct that points
      // to itself does not recurse forever.
      if (depth == 0 && p) {
        Kind ek = t->elem->kind;
        if (ek == Kind::Array || ek == Kind::Slice || ek == Kind::Struct || ek == Kind::Map) {
          buf += '&';
          print_value(Value{t->elem, p, v.can_iface}, verb, depth + 1);
          return;
        }
      }
      fmt_pointer(v, verb);
      return;
    }
    case Kind::Chan: case Kind::Func: case Kind::UnsafePointer:
      fmt_pointer(v, verb);
      return;
    default:
      buf += '?' + t->str + '?';
      return;
  }
}

void Printer::print_arg(GoEface a, char32_t verb) {
  arg = a;
  arg_set = true;
  // Cleared so that bad_verb cannot report a value left over from an earlier operand.
  value = Value{};
  if (!a.type) {
    // A nil operand has no type to go by: %v and %T print <nil>, and %d gives %!d(<nil>).
    if (verb == 'T' || verb == 'v') pad("<nil>");
    else bad_verb(verb);
    return;
  }
  // %T and %p are answered before any method is looked up, since they ask about the type and the
  // address, not the content.
  if (verb == 'T') {
    fmt_s(a.type->str);
    return;
  }
  Value v = value_of(a);
  if (verb == 'p') {
    // fmt_pointer may report a bad verb for a kind without an address; clearing `arg_set` makes
    // the report use this value.
    value = v;
    arg_set = false;
    fmt_pointer(v, 'p');
    return;
  }
  const RType* t = a.type;
  if (t->kind == Kind::Struct && t->name == "Value" && t->pkg_path == "reflect") {
    // A reflect.Value prints the value it holds. Its layout is {typ *rtype (whose first word is
    // the descriptor), ptr to the value, flag}; flag bits 5 and 6 mark unexported origins.
    auto* w = static_cast<void* const*>(v.p);
    const RType* held = w[0] ? *static_cast<const RType* const*>(w[0]) : nullptr;
    Value hv{held, w[1], (reinterpret_cast<const uint64_t*>(w)[2] & 0x60) == 0};
    if (hv.valid() && hv.can_iface) {
      arg = eface_of(hv);
      // The held value is printed at depth 0 next, where print_value skips the methods, so they
      // have to be tried here.
      if (handle_methods(arg, verb)) return;
    }
    print_value(hv, verb, 0);
    return;
  }
  // Predeclared types have no methods, so they go straight to their formatter without a lookup.
  if (is_predeclared_basic(t)) {
    switch (t->kind) {
      case Kind::Bool: fmt_bool(*static_cast<const bool*>(v.p), verb); return;
      case Kind::Float32: fmt_flt(*static_cast<const float*>(v.p), 32, verb); return;
      case Kind::Float64: fmt_flt(*static_cast<const double*>(v.p), 64, verb); return;
      case Kind::Complex64: {
        auto* c = static_cast<const float*>(v.p);
        fmt_complex(c[0], c[1], 64, verb);
        return;
      }
      case Kind::Complex128: {
        auto* c = static_cast<const double*>(v.p);
        fmt_complex(c[0], c[1], 128, verb);
        return;
      }
      case Kind::String: fmt_string(view(*static_cast<const GoString*>(v.p)), verb); return;
      default:
        if (t->is_signed()) fmt_int(uint64_t(load_int(t, v.p)), true, verb);
        else fmt_int(load_uint(t, v.p), false, verb);
        return;
    }
  }
  if (is_byte_slice(t)) {
    auto* s = static_cast<const GoSlice*>(v.p);
    fmt_bytes(std::string_view(static_cast<const char*>(s->ptr), size_t(s->len)), s->ptr == nullptr, verb,
              "[]byte", v);
    return;
  }
  if (!handle_methods(a, verb)) print_value(v, verb, 0);
}

// Reads decimal digits from `start`. `isnum` tells whether there was at least one, and `newi` is
// the position after the last: for "12d" it gives 12 and position 2.
int64_t parsenum(std::string_view s, size_t start, size_t end, bool* isnum, size_t* newi) {
  *isnum = false;
  int64_t num = 0;
  if (start >= end) {
    *newi = end;
    return 0;
  }
  size_t i = start;
  for (; i < end && s[i] >= '0' && s[i] <= '9'; i++) {
    // Once the number is past a million and another digit follows, it is given up: the result is
    // 0, not a number, and the position jumps to `end`. This also keeps the multiplication from
    // overflowing.
    if (num > 1000000 || num < -1000000) {
      *isnum = false;
      *newi = end;
      return 0;
    }
    num = num * 10 + (s[i] - '0');
    *isnum = true;
  }
  *newi = i;
  return num;
}

// Takes a width or precision for a star from the operands. Operands that are no integer, are out
// of the int64 range or exceed a million either way give 0 and false.
bool int_from_arg(const GoEface* a, int64_t n, int64_t* arg_num, int64_t* num) {
  bool is_int = false;
  *num = 0;
  if (*arg_num < n) {
    const GoEface& e = a[*arg_num];
    if (e.type && e.type->is_signed()) {
      *num = load_int(e.type, unbox(e));
      is_int = true;
    } else if (e.type && e.type->is_unsigned()) {
      uint64_t u = load_uint(e.type, unbox(e));
      if (int64_t(u) >= 0) {
        *num = int64_t(u);
        is_int = true;
      }
    }
    (*arg_num)++;
    if (*num > 1000000 || *num < -1000000) {
      *num = 0;
      is_int = false;
    }
  }
  return is_int;
}

// Copies literal text and handles one directive per turn of the loop, in the order flags, index,
// width, precision, index, verb. `arg_num` is the next operand; a star or a verb moves it on by
// one, and an index such as [2] sets it. Mistakes in the format are written into the output and
// the loop goes on.
void Printer::do_printf(std::string_view format, const GoEface* a, int64_t n) {
  size_t end = format.size();
  int64_t arg_num = 0;
  bool after_index = false;
  reordered = false;

  // [n] argument index at format[i]; updates arg_num and i.
  auto arg_number = [&](size_t& i) -> bool {
    if (i >= end || format[i] != '[') return false;
    reordered = true;
    // parseArgNumber
    std::string_view s = format.substr(i);
    // Without a closing bracket only the "[" itself is skipped.
    size_t wid = 1;
    bool ok = false;
    int64_t index = 0;
    if (s.size() >= 3) {
      for (size_t j = 1; j < s.size(); j++) {
        if (s[j] == ']') {
          bool isnum;
          size_t newi;
          int64_t w = parsenum(s, 1, j, &isnum, &newi);
          if (!isnum || newi != j) {
            wid = j + 1;
            ok = false;
          } else {
            // Indexes in the format start at 1: "[2]" gives 1 and is 3 characters long.
            index = w - 1;
            wid = j + 1;
            ok = true;
          }
          break;
        }
      }
    }
    if (ok && 0 <= index && index < n) {
      arg_num = index;
      i += wid;
      return true;
    }
    // The index is unusable, but parsing goes on behind it; the flag makes the verb print as
    // BADINDEX instead of using an operand.
    good_arg_num = false;
    i += wid;
    return ok;
  };

  size_t i = 0;
  while (i < end) {
    good_arg_num = true;
    size_t lasti = i;
    while (i < end && format[i] != '%') i++;
    if (i > lasti) buf.append(format.substr(lasti, i - lasti));
    if (i >= end) break;
    i++;  // skip %
    clear_flags();
    bool done_simple = false;
    for (; i < end; i++) {
      char c = format[i];
      if (c == '#') f.sharp = true;
      else if (c == '0') f.zero = !f.minus;
      else if (c == '+') f.plus = true;
      else if (c == '-') {
        // Left alignment cancels zero padding whichever flag comes first, since zeros on the right
        // would change the number.
        f.minus = true;
        f.zero = false;
      } else if (c == ' ') f.space = true;
      else {
        // Shortcut for the common directive with no index, width or precision: a lower-case letter
        // right after the flags is the verb. Anything else leaves the flag loop and is parsed in
        // full.
        if ('a' <= c && c <= 'z' && arg_num < n) {
          if (c == 'v') {
            // For %v the flags change their meaning, so they move to their v forms and no longer
            // affect nested numbers.
            f.sharp_v = f.sharp;
            f.sharp = false;
            f.plus_v = f.plus;
            f.plus = false;
          }
          // Recorded so that handle_methods can tell which operand %w wrapped.
          cur_arg = arg_num;
          print_arg(a[arg_num], char32_t(c));
          arg_num++;
          i++;
          done_simple = true;
        }
        break;
      }
    }
    if (done_simple) continue;

    after_index = arg_number(i);
    if (i < end && format[i] == '*') {
      i++;
      f.wid_present = int_from_arg(a, n, &arg_num, &wid);
      if (!f.wid_present) buf += "%!(BADWIDTH)";
      // A negative width from an operand means left alignment: -5 acts like the minus flag with
      // width 5.
      if (wid < 0) {
        wid = -wid;
        f.minus = true;
        f.zero = false;
      }
      // The star has used the index, so the verb may be given one of its own.
      after_index = false;
    } else {
      bool isnum;
      size_t newi;
      wid = parsenum(format, i, end, &isnum, &newi);
      f.wid_present = isnum;
      i = newi;
      // Digits directly after an index, as in %[3]2d, are not valid: the index must come right
      // before a star or the verb.
      if (after_index && f.wid_present) good_arg_num = false;
    }
    if (i + 1 < end && format[i] == '.') {
      i++;
      if (after_index) good_arg_num = false;
      after_index = arg_number(i);
      if (i < end && format[i] == '*') {
        i++;
        f.prec_present = int_from_arg(a, n, &arg_num, &prec);
        // A negative precision from an operand is refused and reported, unlike a negative width.
        if (prec < 0) {
          prec = 0;
          f.prec_present = false;
        }
        if (!f.prec_present) buf += "%!(BADPREC)";
        after_index = false;
      } else {
        bool isnum;
        size_t newi;
        prec = parsenum(format, i, end, &isnum, &newi);
        f.prec_present = isnum;
        i = newi;
        // A point without digits means precision 0, so %.f prints no decimals.
        if (!f.prec_present) {
          prec = 0;
          f.prec_present = true;
        }
      }
    }
    // An index still pending already belongs to the verb; a second one is not read.
    if (!after_index) after_index = arg_number(i);
    if (i >= end) {
      buf += "%!(NOVERB)";
      break;
    }
    char32_t verb = uint8_t(format[i]);
    size_t size = 1;
    // A verb outside ASCII is decoded whole, so the error text shows the character and parsing
    // goes on after its last byte.
    if (verb >= 0x80) {
      auto d = decode_rune(reinterpret_cast<const uint8_t*>(format.data()) + i, int64_t(end - i));
      verb = char32_t(d.r);
      size = size_t(d.width);
    }
    i += size;
    // %% takes no operand, and flags or a width given with it have no effect.
    if (verb == '%') {
      buf += '%';
    } else if (!good_arg_num) {
      buf += "%!";
      write_rune(verb);
      buf += "(BADINDEX)";
    } else if (arg_num >= n) {
      buf += "%!";
      write_rune(verb);
      buf += "(MISSING)";
    } else {
      if (verb == 'v') {
        f.sharp_v = f.sharp;
        f.sharp = false;
        f.plus_v = f.plus;
        f.plus = false;
      }
      cur_arg = arg_num;
      print_arg(a[arg_num], verb);
      arg_num++;
    }
  }
  // Left-over operands are reported with their types: the format %d with 1 and 2 gives 1%!(EXTRA
  // int=2). With explicit indexes operands may be skipped on purpose, so the check is dropped.
  if (!reordered && arg_num < n) {
    clear_flags();
    buf += "%!(EXTRA ";
    for (int64_t k = arg_num; k < n; k++) {
      if (k > arg_num) buf += ", ";
      if (!a[k].type) {
        buf += "<nil>";
      } else {
        buf += a[k].type->str;
        buf += '=';
        print_arg(a[k], 'v');
      }
    }
    buf += ')';
  }
}

void Printer::do_print(const GoEface* a, int64_t n) {
  bool prev_string = false;
  for (int64_t i = 0; i < n; i++) {
    bool is_string = a[i].type && a[i].type->kind == Kind::String;
    // A blank goes only between two operands that are both not strings: "a", 1, 2, "b" prints as
    // a1 2b. Named string types count as strings too, since the kind is compared.
    if (i > 0 && !is_string && !prev_string) buf += ' ';
    clear_flags();
    print_arg(a[i], 'v');
    prev_string = is_string;
  }
}

void Printer::do_println(const GoEface* a, int64_t n) {
  for (int64_t i = 0; i < n; i++) {
    // Unlike do_print, a blank goes between any two operands, strings included.
    if (i > 0) buf += ' ';
    clear_flags();
    print_arg(a[i], 'v');
  }
  buf += '\n';
}

// The slice must be an []interface{}, whose elements have the layout of GoEface.
const GoEface* operands(GoSlice args) { return static_cast<const GoEface*>(args.ptr); }

}  // namespace

// Appends to `out` and leaves what is already there. The Printer is made for this call alone, so
// no flags or positions carry over to the next.
void sprintf(std::string& out, GoString format, GoSlice args) {
  Printer p(out);
  p.do_printf(view(format), operands(args), args.len);
}

void sprint(std::string& out, GoSlice args) {
  Printer p(out);
  p.do_print(operands(args), args.len);
}

void sprintln(std::string& out, GoSlice args) {
  Printer p(out);
  p.do_println(operands(args), args.len);
}

void errorf(std::string& out, GoString format, GoSlice args, int64_t* wrapped) {
  Printer p(out);
  // Has to be set before printing starts, as handle_methods checks it at the first %w. Afterwards
  // `wrapped` holds that operand's position or -1.
  p.wrap_errs = true;
  p.do_printf(view(format), operands(args), args.len);
  *wrapped = p.wrapped;
}

std::string Sprintf(GoString format, GoSlice args) {
  std::string s;
  sprintf(s, format, args);
  return s;
}

std::string Sprint(GoSlice args) {
  std::string s;
  sprint(s, args);
  return s;
}

std::string Sprintln(GoSlice args) {
  std::string s;
  sprintln(s, args);
  return s;
}

std::string format_value(const GoEface& x, char verb) {
  std::string s;
  Printer p(s);
  // Calls print_arg directly, so the value is printed with no flags, width or precision. The cast
  // through uint8_t keeps a byte above 0x7F from becoming a huge verb.
  p.print_arg(x, char32_t(uint8_t(verb)));
  return s;
}

}  // namespace zerl::fmt
