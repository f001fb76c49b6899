// The built-ins print and println, in the runtime's own number formats.
#include "interp/runtime/print.h"

#include <unistd.h>

#include <cmath>
#include <cstring>

namespace zerl::rt {

// Apart from NaN and the infinities the result is always 14 characters wide: 2.5 becomes
// "+2.500000e+000". The value is scaled into [1, 10) while e counts the decimal steps, then the
// digits are peeled off from the front.
void print_float(std::string& out, double v) {
  if (v != v) {
    out += "NaN";
    return;
  }
  // Only zero and the infinities equal their own double, and the sign test rules out zero.
  if (v + v == v && v > 0) {
    out += "+Inf";
    return;
  }
  if (v + v == v && v < 0) {
    out += "-Inf";
    return;
  }
  // Seven significant digits, "+d.dddddde+ddd", computed with the same float arithmetic as Go.
  constexpr int n = 7;
  char buf[n + 7];
  buf[0] = '+';
  int e = 0;
  if (v == 0) {
    if (std::signbit(v)) buf[0] = '-';
  } else {
    if (v < 0) {
      v = -v;
      buf[0] = '-';
    }
    while (v >= 10) {
      e++;
      v /= 10;
    }
    while (v < 1) {
      e--;
      v *= 10;
    }
    // h ends as 5e-7, half a unit of the seventh digit, so the truncating digit loop below rounds.
    // 9.9999999 grows to 10.0000004 here and has to be scaled once more, giving "+1.000000e+001".
    double h = 5.0;
    for (int i = 0; i < n; i++) h /= 10;
    v += h;
    if (v >= 10) {
      e++;
      v /= 10;
    }
  }
  // The digits land in buf[2] to buf[8]; the first then moves to buf[1] to make room for the
  // point. Zero skipped the scaling and yields seven '0' digits.
  for (int i = 0; i < n; i++) {
    int s = int(v);
    buf[i + 2] = char(s + '0');
    v -= double(s);
    v *= 10;
  }
  buf[1] = buf[2];
  buf[2] = '.';
  buf[n + 2] = 'e';
  buf[n + 3] = '+';
  if (e < 0) {
    e = -e;
    buf[n + 3] = '-';
  }
  buf[n + 4] = char(e / 100 + '0');
  buf[n + 5] = char((e / 10) % 10 + '0');
  buf[n + 6] = char(e % 10 + '0');
  out.append(buf, sizeof buf);
}

void print_complex(std::string& out, double re, double im) {
  out += '(';
  print_float(out, re);
  print_float(out, im);
  out += "i)";
}

// Fills buf from its end. The do-while emits a digit even for 0, so a null pointer prints as 0x0;
// a uint64_t needs at most 16 digits.
static void print_hex(std::string& out, uint64_t v) {
  static const char dig[] = "0123456789abcdef";
  char buf[20];
  int i = sizeof buf;
  do {
    buf[--i] = dig[v % 16];
    v /= 16;
  } while (v);
  out += "0x";
  out.append(buf + i, sizeof buf - size_t(i));
}

void print_pointer(std::string& out, const void* p) { print_hex(out, reinterpret_cast<uintptr_t>(p)); }

// A null t prints nil without reading value; otherwise value must point to storage laid out for
// t's kind.
void print_operand(std::string& out, const RType* t, const void* value) {
  if (!t) {
    out += "nil";
    return;
  }
  switch (t->kind) {
    case Kind::Bool:
      out += *static_cast<const bool*>(value) ? "true" : "false";
      return;
    case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
      out += std::to_string(load_int(t, value));
      return;
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64:
    case Kind::Uintptr:
      out += std::to_string(load_uint(t, value));
      return;
    case Kind::Float32: case Kind::Float64:
      print_float(out, load_float(t, value));
      return;
    case Kind::Complex64: {
      auto* c = static_cast<const float*>(value);
      print_complex(out, c[0], c[1]);
      return;
    }
    case Kind::Complex128: {
      auto* c = static_cast<const double*>(value);
      print_complex(out, c[0], c[1]);
      return;
    }
    case Kind::String: {
      auto* s = static_cast<const GoString*>(value);
      out.append(reinterpret_cast<const char*>(s->ptr), size_t(s->len));
      return;
    }
    case Kind::Slice: {
      auto* s = static_cast<const GoSlice*>(value);
      out += '[' + std::to_string(s->len) + '/' + std::to_string(s->cap) + ']';
      print_pointer(out, s->ptr);
      return;
    }
    case Kind::Interface: {
      auto* e = static_cast<const void* const*>(value);  // type or itab word, data word
      out += '(';
      print_pointer(out, e[0]);
      out += ',';
      print_pointer(out, e[1]);
      out += ')';
      return;
    }
    default: {  // pointer-shaped
      void* p;
      std::memcpy(&p, value, sizeof p);
      print_pointer(out, p);
      return;
    }
  }
}

std::string format_print(const RType* const* types, const void* const* values, size_t n, bool ln) {
  std::string out;
  for (size_t i = 0; i < n; i++) {
    // println(1, 2) gives "1 2" and a newline, print(1, 2) gives "12".
    if (ln && i) out += ' ';
    print_operand(out, types[i], values[i]);
  }
  if (ln) out += '\n';
  return out;
}

// A short write goes on from where it stopped. An error or a zero result drops the rest without a
// report.
void write_stderr(std::string_view s) {
  while (!s.empty()) {
    ssize_t k = ::write(2, s.data(), s.size());
    if (k <= 0) return;
    s.remove_prefix(size_t(k));
  }
}

}  // namespace zerl::rt
