// The fmt engine against outputs of Go 1.19's fmt.
#include "stdlib/fmt/format.h"

#include <gc/gc_allocator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "interp/runtime/map.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/slice.h"
#include "interp/runtime/string.h"
#include "interp/runtime/test_types.h"

namespace zerl::fmt {
namespace {

using namespace zerl::rt;
using rt::testing::TypeBuilder;
using rt::testing::box_of;
using BK = types::BasicKind;
using Args = std::vector<GoEface, gc_allocator<GoEface>>;

// Turns a C string literal into a runtime string, so operands and formats can be written as plain
// text.
GoString gs(const char* s) { return make_string(s); }
// The slice points into the vector's own storage, so the vector must outlive the call and must not
// grow while the slice is in use. Capacity equals length.
GoSlice slice_of(Args& a) { return GoSlice{a.data(), int64_t(a.size()), int64_t(a.size())}; }

// Native methods return through a raw results area; for a func() string that area is read as one
// GoString.
void set_result(void* results, std::string_view s) { *static_cast<GoString*>(results) = make_string(s); }

struct Fixture {
  // Must stay the first member: the initializers of Int, Str and F64 below call tb, and members
  // are initialized in declaration order.
  TypeBuilder tb;
  types::Type *Int = tb.b(BK::Int), *Str = tb.b(BK::String), *F64 = tb.b(BK::Float64);
  types::Named *T, *S, *P, *E, *Hidden, *Named, *U, *IfField, *ErrorString;

  Fixture() {
    T = tb.named("T", tb.strct({{"A", Int}, {"B", Str}}));
    S = tb.named("S", Int);
    // The method is on the value, and r points to the receiver's data, so an S of 3 is read as an
    // int64_t and yields S<3>.
    tb.method(S, "String", false, tb.func_string(), [](void* r, const void*, void* res) {
      set_result(res, "S<" + std::to_string(*static_cast<int64_t*>(r)) + ">");
    });
    P = tb.named("P", tb.strct({{"X", Int}}));
    // Declared on the pointer, so *P has the method. It panics to show that the engine catches the
    // panic and prints it in place of the operand; a nil *P must print <nil> instead.
    tb.method(P, "String", true, tb.func_string(), [](void*, const void*, void*) {
      GoString boom = make_string("boom");
      panic_value(box(type_of(types::basic(BK::String)), &boom));
    });
    // Has both Error and String, which lets a case check that Error wins for %v and %s.
    E = tb.named("E", tb.strct({}));
    tb.method(E, "Error", false, tb.func_string(), [](void*, const void*, void* res) { set_result(res, "an error"); });
    tb.method(E, "String", false, tb.func_string(), [](void*, const void*, void* res) { set_result(res, "a stringer"); });
    // Both fields have type S, but s is unexported. With %+v the expected text is {s:1 V:S<2>}:
    // String is not called on the unexported field.
    Hidden = tb.named("Hidden", tb.strct({{"s", S}, {"V", S}}));
    Named = tb.named("Named", Str);
    U = tb.named("U", tb.b(BK::Uint8));
    IfField = tb.named("IfField", tb.strct({{"I", tb.any()}}));
    auto* errors = tb.package("errors");
    // Placed in package errors so that its pointer prints as *errors.errorString; the types named
    // without a package print under main.
    ErrorString = tb.named("errorString", tb.strct({{"s", Str}}, errors), errors);
    // The string is the struct's first and sole field, so the receiver pointer can be read
    // directly as a GoString.
    tb.method(ErrorString, "Error", true, tb.func_string(), [](void* r, const void*, void* res) {
      *static_cast<GoString*>(res) = *static_cast<GoString*>(r);
    });
  }
  GoEface i(int64_t v) { return box_of(Int, v); }
  GoEface s(const char* v) { return box_of(Str, gs(v)); }
  GoEface f(double v) { return box_of(F64, v); }
  template <class V>
  GoEface v(types::Type* t, V x) { return box_of(t, x); }
  // Boxes b as []uint8 unless t names another type, which must then have a slice's layout.
  GoEface bytes(std::string_view b, types::Type* t = nullptr) {
    GoSlice sl = string_to_bytes(make_string(b));
    return box_of(t ? t : tb.slice(tb.b(BK::Uint8)), sl);
  }
  // V must have exactly the size and layout of elem, because the elements are copied as raw bytes.
  // A slice of S is therefore built from int64_t values.
  template <class V>
  GoEface slice(types::Type* elem, std::vector<V> xs, bool nil = false) {
    GoSlice sl = make_slice(type_of(elem), int64_t(xs.size()), int64_t(xs.size()));
    // A nil slice has a null pointer, not just length zero; %#v tells them apart by printing
    // []int(nil).
    if (nil) sl = GoSlice{nullptr, 0, 0};
    if (!xs.empty()) std::memcpy(sl.ptr, xs.data(), xs.size() * sizeof(V));
    return box_of(tb.slice(elem), sl);
  }
  GoEface errors_new(const char* msg) {
    auto* p = static_cast<GoString*>(gc_alloc_ptrs(16));
    *p = gs(msg);
    // For a pointer type the interface's data word is the pointer itself, so p goes in directly
    // instead of through box_of.
    return GoEface{type_of(tb.ptr(ErrorString)), p};
  }
  // Mirrors the layout of the Go struct T, field for field; a change to T's fields needs the same
  // change here.
  struct TV {
    int64_t a;
    GoString b;
  };
  GoEface t(int64_t a, const char* b) { return box_of(T, TV{a, gs(b)}); }
  // Same value as t() but behind a pointer, which %v prints with a leading ampersand, as &{2 y}.
  GoEface tptr(int64_t a, const char* b) {
    auto* p = static_cast<TV*>(gc_alloc_ptrs(sizeof(TV)));
    *p = TV{a, gs(b)};
    return GoEface{type_of(tb.ptr(T)), p};
  }
  template <class K, class V>
  GoEface map(types::Type* kt, types::Type* vt, std::vector<std::pair<K, V>> kvs, bool nil = false) {
    auto* mt = tb.map(kt, vt);
    // A nil map is boxed as a null pointer. The pair list must then be empty, or the loop would
    // hand map_assign a null map.
    GoMap* m = nil ? nullptr : make_map(type_of(mt));
    // map_assign returns the address of the value's slot for the key, and the value is stored
    // through it.
    for (auto& [k, v] : kvs) *static_cast<V*>(map_assign(type_of(mt), m, &k)) = v;
    return box_of(mt, m);
  }
};

struct Case {
  // One Sprintf call and its exact expected output. Formats join several verbs with bars, so one
  // row covers a group of related verbs and flags.
  const char* format;
  Args args;
  const char* want;
};

// Descriptors live as long as the process, so the types behind them must too.
Fixture& fixture() {
  // Built on first use and shared by the tests, so each named type is created once.
  static Fixture* f = new Fixture();
  return *f;
}

TEST(Fmt, SprintfMatchesGo) {
  Fixture& x = fixture();
  auto& tb = x.tb;
  double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  // A nil interface has neither type nor data. It differs from a typed nil pointer, which keeps
  // its type and so still answers %T with *main.T.
  GoEface nil{nullptr, nullptr};
  types::Type* Rune = tb.b(BK::Int32);
  types::Type* C128 = tb.b(BK::Complex128);
  // Its address serves as a non-null data word for the func operand, which is formatted with %T
  // alone, so it is not called.
  int dummy = 0;
  // Mirrors the layout of IfField, a struct with a single interface field.
  struct IfV {
    GoEface i;
  };
  // Some expectations need working out. In %05d the sign counts towards the width, so -42 gives
  // -0042, while infinities are padded with spaces even under the 0 flag. Exact ties round to
  // even: 2.25 gives +2.2 and 1234.5 gives 1.234e+03 with three decimals. A star takes its width
  // from the operand list: 5 then 1 gives four spaces and 1, and a string there gives BADWIDTH
  // before 2 is printed. After %[1]d a plain %d continues with operand 2.
  std::vector<Case> cases = {
      {"%d|%5d|%-5d|%05d|%+d|% d|%.3d", {x.i(12345), x.i(42), x.i(42), x.i(-42), x.i(5), x.i(5), x.i(7)},
       "12345|   42|42   |-0042|+5| 5|007"},
      {"%x|%#x|%X|%#X|%o|%#o|%O|%b|%x",
       {x.i(255), x.i(255), x.i(255), x.i(255), x.i(8), x.i(8), x.i(8), x.i(5), x.i(-255)},
       "ff|0xff|FF|0XFF|10|010|0o10|101|-ff"},
      {"%c|%q|%U|%#U|%q", {x.v(Rune, int32_t('x')), x.v(Rune, int32_t('x')), x.i(0x1F600), x.i(0x1F600), x.i(7)},
       "x|'x'|U+1F600|U+1F600 '😀'|'\\a'"},
      {"%d|%v|%v|%x",
       {x.v(tb.b(BK::Uint64), ~uint64_t(0)), x.v(tb.b(BK::Int8), int8_t(-5)), x.v(tb.b(BK::Uint16), uint16_t(7)),
        x.v(tb.b(BK::Int64), std::numeric_limits<int64_t>::min())},
       "18446744073709551615|-5|7|-8000000000000000"},
      {"%v|%v|%v|%v|%v|%v", {x.f(1.0), x.f(1e6), x.f(1e21), x.f(123456789.0), x.f(0.000012), x.f(100000.0)},
       "1|1e+06|1e+21|1.23456789e+08|1.2e-05|100000"},
      {"%f|%.2f|%e|%E|%g|%G", {x.f(3.14159), x.f(3.14159), x.f(1234.5678), x.f(1234.5678), x.f(0.0001), x.f(1e-7)},
       "3.141590|3.14|1.234568e+03|1.234568E+03|0.0001|1E-07"},
      {"%8.3f|%-8.3f|%+.1f|%08.3f|% f", {x.f(3.14159), x.f(3.14159), x.f(2.25), x.f(-3.14159), x.f(1.5)},
       "   3.142|3.142   |+2.2|-003.142| 1.500000"},
      {"%v|%+v|%5.1f|%v|%05v|%.1f|%+v", {x.f(nan), x.f(inf), x.f(-inf), x.f(-0.0), x.f(-inf), x.f(-0.0), x.f(0.0)},
       "NaN|+Inf| -Inf|-0| -Inf|-0.0|0"},
      {"%#g|%#.0f|%v|%x|%.3g|%g",
       {x.f(1.0), x.f(1.0), x.v(tb.b(BK::Float32), 0.1f), x.f(1.0), x.f(1234.5678), x.v(tb.b(BK::Float32), 1e20f)},
       "1.00000|1.|0.1|0x1p+00|1.23e+03|1e+20"},
      {"%v|%.2f|%v",
       {x.v(C128, GoComplex128{1, 2}), x.v(C128, GoComplex128{1, 2}), x.v(tb.b(BK::Complex64), GoComplex64{-1.5, -0.5})},
       "(1+2i)|(1.00+2.00i)|(-1.5-0.5i)"},
      {"%s|%q|%x|% x|%#x|%X", {x.s("hi"), x.s("a\"b"), x.s("hi"), x.s("hi"), x.s("hi"), x.s("hi")},
       "hi|\"a\\\"b\"|6869|68 69|0x6869|6869"},
      {"%10s|%-10s|%.2s|%5.1s|%q|%+q|%#q|%#q",
       {x.s("abc"), x.s("abc"), x.s("hello"), x.s("hello"), x.s("日本"), x.s("日本"), x.s("abc"), x.s("a`b")},
       "       abc|abc       |he|    h|\"日本\"|\"\\u65e5\\u672c\"|`abc`|\"a`b\""},
      {"%t|%v|%d", {x.v(tb.b(BK::Bool), true), x.v(tb.b(BK::Bool), false), x.v(tb.b(BK::Bool), true)},
       "true|false|%!d(bool=true)"},
      {"%s|%x|%v|%q|%#v|%X",
       {x.bytes("hi"), x.bytes("hi"), x.bytes("\x01\x02\x03"), x.bytes("a"), x.bytes("\x01\x02"), x.bytes("\xab")},
       "hi|6869|[1 2 3]|\"a\"|[]byte{0x1, 0x2}|AB"},
      {"%v|%d|%#v|%#v|%v|%q",
       {x.slice<int64_t>(x.Int, {1, 2, 3}), x.slice<int64_t>(x.Int, {1, 2}), x.slice<int64_t>(x.Int, {1, 2}),
        x.slice<int64_t>(x.Int, {}, true), x.slice<int64_t>(x.Int, {}, true),
        x.slice<GoString>(x.Str, {gs("a"), gs("b")})},
       "[1 2 3]|[1 2]|[]int{1, 2}|[]int(nil)|[]|[\"a\" \"b\"]"},
      {"%v|%#v|%v|%v",
       {x.map<GoString, int64_t>(x.Str, x.Int, {{gs("b"), 2}, {gs("a"), 1}}),
        x.map<GoString, int64_t>(x.Str, x.Int, {{gs("b"), 2}, {gs("a"), 1}}),
        x.map<int64_t, GoString>(x.Int, x.Str, {{10, gs("x")}, {2, gs("y")}}),
        x.map<GoString, int64_t>(x.Str, x.Int, {}, true)},
       "map[a:1 b:2]|map[string]int{\"a\":1, \"b\":2}|map[2:y 10:x]|map[]"},
      {"%v|%+v|%#v|%v|%+v", {x.t(1, "x"), x.t(1, "x"), x.t(1, "x"), x.tptr(2, "y"), x.tptr(2, "y")},
       "{1 x}|{A:1 B:x}|main.T{A:1, B:\"x\"}|&{2 y}|&{A:2 B:y}"},
      {"%v|%d|%s|%v|%x", {nil, nil, nil, GoEface{type_of(tb.ptr(x.T)), nullptr}, nil},
       "<nil>|%!d(<nil>)|%!s(<nil>)|<nil>|%!x(<nil>)"},
      {"%T|%T|%T|%T|%T|%T|%T",
       {x.i(1), x.slice<GoEface>(tb.any(), {}), x.map<GoString, int64_t>(x.Str, x.Int, {}),
        GoEface{type_of(tb.ptr(x.T)), nullptr}, GoEface{type_of(tb.sig({x.Int}, {x.Str})), &dummy},
        x.v(tb.strct({{"X", x.Int}}), int64_t(0)), nil},
       "int|[]interface {}|map[string]int|*main.T|func(int) string|struct { X int }|<nil>"},
      {"%d %d", {x.i(1)}, "1 %!d(MISSING)"},
      {"%d", {x.i(1), x.i(3), x.s("x")}, "1%!(EXTRA int=3, string=x)"},
      {"%[2]d %[1]d|%[3]d|%[1]d %d", {x.i(1), x.i(2)}, "2 1|%!d(BADINDEX)|1 2"},
      {"%*d|%-*d|%*d|%.*f|%", {x.i(5), x.i(1), x.i(5), x.i(1), x.s("x"), x.i(2), x.i(2), x.f(3.14159)},
       "    1|1    |%!(BADWIDTH)2|3.14|%!(NOVERB)"},
      {"%z|%!|%.0d|%5.0d|", {x.i(5), x.i(6), x.i(0), x.i(0)}, "%!z(int=5)|%!!(int=6)||     |"},
      {"%v|%s|%d|%v", {x.v(x.S, int64_t(3)), x.v(x.S, int64_t(4)), x.v(x.S, int64_t(5)), x.slice<int64_t>(x.S, {1, 2})},
       "S<3>|S<4>|5|[S<1> S<2>]"},
      {"%v|%s", {GoEface{type_of(tb.ptr(x.P)), gc_alloc_ptrs(8)}, GoEface{type_of(tb.ptr(x.P)), nullptr}},
       "%!v(PANIC=String method: boom)|<nil>"},
      {"%v|%s|%+v", {x.v(x.E, 0), x.v(x.E, 0), x.v(x.Hidden, std::pair<int64_t, int64_t>{1, 2})},
       "an error|an error|{s:1 V:S<2>}"},
      {"%v|%#v|%#v|%#v|%v",
       {x.v(x.Named, gs("n")), x.v(x.Named, gs("n")), x.v(x.U, uint8_t(200)), x.v(x.S, int64_t(1)),
        x.v(x.IfField, IfV{nil})},
       "n|\"n\"|0xc8|1|{<nil>}"},
      {"%#v|%#v|%v|%+v",
       {x.v(x.IfField, IfV{nil}), x.v(x.IfField, IfV{x.i(7)}), x.v(x.IfField, IfV{x.s("s")}),
        x.slice<GoEface>(tb.any(), {x.i(1), x.s("a"), nil})},
       "main.IfField{I:interface {}(nil)}|main.IfField{I:7}|{s}|[1 a <nil>]"},
      {"%v|%x|%X|%o|%c|%U", {x.v(Rune, int32_t('a')), x.s("\xff"), x.i(-1), x.i(-8), x.i(0x110000), x.i(-1)},
       "97|ff|-1|-10|\xef\xbf\xbd|U+FFFFFFFFFFFFFFFF"},
      {"%6.2v|%-6v|%06d|%-06d|%x", {x.f(3.14159), x.i(1), x.i(-12), x.i(12), x.f(3.5)},
       "   3.1|1     |-00012|12    |0x1.cp+01"},
      {"%v|%v|%.3v", {x.v(tb.array(tb.b(BK::Bool), 2), std::pair<bool, bool>{true, false}), x.v(tb.strct({}), 0),
                      x.s("abcdef")},
       "[true false]|{}|abc"},
      {"%s|%v|%d", {x.errors_new("e1"), x.v(tb.b(BK::Bool), false), x.slice<GoEface>(tb.any(), {x.i(1), x.s("a")})},
       "e1|false|[1 %!d(string=a)]"},
      {"%08.3e|%+e|%.0e|%g|%g|%v",
       {x.f(1234.5), x.f(0.0), x.f(5.5), x.f(1e100), x.f(4.9406564584124654e-324), x.v(tb.b(BK::Float32), 3.4e38f)},
       "1.234e+03|+0.000000e+00|6e+00|1e+100|5e-324|3.4e+38"},
  };
  for (auto& c : cases) {
    // The format is added to the failure message because the cases share this one check and the
    // line number would not tell them apart.
    EXPECT_EQ(Sprintf(gs(c.format), slice_of(c.args)), c.want) << c.format;
  }
}

TEST(Fmt, PrintAndPrintlnSpacing) {
  Fixture& x = fixture();
  // Print puts a space only where neither neighbour is a string: 1 and 2 are separated, a and 1
  // are not. The S value prints as text but is not of string type, so it gets a space after <nil>;
  // the string c after it does not.
  Args a = {x.s("a"), x.i(1), x.i(2), x.s("b"), x.f(3.5), GoEface{nullptr, nullptr}, x.v(x.S, int64_t(1)), x.s("c")};
  EXPECT_EQ(Sprint(slice_of(a)), "a1 2b3.5 <nil> S<1>c");
  // Here a string operand does not suppress the space, so a and 1 are separated, and the newline
  // follows the last operand.
  Args b = {x.s("a"), x.i(1), GoEface{nullptr, nullptr}, x.f(2.5)};
  EXPECT_EQ(Sprintln(slice_of(b)), "a 1 <nil> 2.5\n");
}

TEST(Fmt, ErrorfWrapsOneError) {
  Fixture& x = fixture();
  Args a = {x.errors_new("in"), x.errors_new("in2")};
  // Starts at a value other than -1, so the check below proves that errorf wrote the result.
  int64_t wrapped = -2;
  std::string out;
  errorf(out, gs("wrap %w|%w"), slice_of(a), &wrapped);
  // The first %w prints the error's text. The second is a bad verb, which shows the type and the
  // raw struct without calling Error.
  EXPECT_EQ(out, "wrap in|%!w(*errors.errorString=&{in2})");
  EXPECT_EQ(wrapped, -1);  // a second %w cancels wrapping, as Go 1.19 does

  out.clear();
  // An int under %w prints as a bad verb but does not cancel wrapping, so the error after it is
  // still reported, by its operand index 1.
  Args b = {x.i(5), x.errors_new("e")};
  errorf(out, gs("bad %w %w"), slice_of(b), &wrapped);
  EXPECT_EQ(out, "bad %!w(int=5) e");
  EXPECT_EQ(wrapped, 1);
}

}  // namespace
}  // namespace zerl::fmt
