// Type descriptors, method sets, interfaces, strings, slices, run-time errors and print.
#include <gc/gc_allocator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "interp/runtime/iface.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/print.h"
#include "interp/runtime/slice.h"
#include "interp/runtime/string.h"
#include "interp/runtime/test_types.h"

namespace zerl::rt {
namespace {

using testing::TypeBuilder;
using BK = types::BasicKind;
using syntax::ChanDir;

// Types must outlive their descriptors: one builder for the whole test program.
TypeBuilder& tb() {
  // The builder is created on the first call and never deleted, so the types it made also stay
  // valid while static objects are destroyed at exit.
  static TypeBuilder* b = new TypeBuilder();
  return *b;
}
types::Type* B(BK k) { return types::basic(k); }

// The text of the Go panic fn raises, or "no panic".
std::string panic_text(const std::function<void()>& fn) {
  // Whatever fn returns is dropped. Only GoPanic is caught, so another C++ exception passes
  // through and fails the test instead of turning into text.
  try {
    fn();
  } catch (const GoPanic& p) {
    return panic_value_text(p.value);
  }
  return "no panic";
}

TEST(RType, SpellingLayoutAndIdentity) {
  auto& t = tb();
  // The builder puts named types in package main unless told otherwise, hence the main.T spellings
  // below.
  auto* T = t.named("T", t.strct({{"X", B(BK::Int)}}));
  struct Case {
    types::Type* type;
    const char* str;
    int64_t size;
    bool pointers, comparable;
  };
  // Sizes follow 64-bit Go layout. In the three-field struct, X takes bytes 0 to 7, y sits at 8,
  // and padding moves the embedded T to 16, which gives 24. An array of length zero holds no
  // string, so [0]string has no pointers although string itself does.
  Case cases[] = {
      {B(BK::Int), "int", 8, false, true},
      {t.slice(B(BK::Uint8)), "[]uint8", 24, true, false},
      {t.map(B(BK::String), t.any()), "map[string]interface {}", 8, true, false},
      {t.sig({B(BK::Int), t.slice(B(BK::String))}, {B(BK::Int), t.error()}, true), "func(int, ...string) (int, error)",
       8, true, false},
      {t.sig({}, {}), "func()", 8, true, false},
      {t.strct({{"X", B(BK::Int), false, "json:\"x\""}, {"y", B(BK::Bool)}, {"T", T, true}}),
       "struct { X int \"json:\\\"x\\\"\"; y bool; main.T }", 24, false, true},
      {t.strct({}), "struct {}", 0, false, true},
      {t.chan(ChanDir::Send, B(BK::Int)), "chan<- int", 8, true, true},
      {t.chan(ChanDir::Both, t.chan(ChanDir::Recv, B(BK::Int))), "chan (<-chan int)", 8, true, true},
      {t.ptr(T), "*main.T", 8, true, true},
      {t.array(B(BK::Uint8), 3), "[3]uint8", 3, false, true},
      {t.array(t.slice(B(BK::Int)), 2), "[2][]int", 48, true, false},
      {t.iface({{"M", t.sig({}, {})}}), "interface { M() }", 16, true, true},
      {t.array(B(BK::String), 0), "[0]string", 0, false, true},
      {B(BK::UnsafePointer), "unsafe.Pointer", 8, true, true},
  };
  for (auto& c : cases) {
    const RType* r = type_of(c.type);
    EXPECT_EQ(r->str, c.str);
    EXPECT_EQ(r->size, c.size) << c.str;
    EXPECT_EQ(r->has_pointers, c.pointers) << c.str;
    EXPECT_EQ(r->comparable, c.comparable) << c.str;
    // The equality function is present exactly when the type is comparable, so a null pointer and
    // a false flag must agree.
    EXPECT_EQ(r->equal != nullptr, c.comparable) << c.str;
  }
  // Identical types share a descriptor; distinct named types with one spelling do not.
  EXPECT_EQ(type_of(t.map(B(BK::String), t.slice(B(BK::Int)))), type_of(t.map(B(BK::String), t.slice(B(BK::Int)))));
  // A second declaration with the same name and the same body is still a new type. Identity comes
  // from the declaration, so code must compare descriptors and not their spellings.
  auto* T2 = t.named("T", t.strct({{"X", B(BK::Int)}}));
  EXPECT_NE(type_of(T), type_of(T2));
  EXPECT_EQ(type_of(T)->str, type_of(T2)->str);
  // Unexported field names of different packages make different struct types.
  auto* other = t.package("other");
  EXPECT_NE(type_of(t.strct({{"x", B(BK::Int)}})), type_of(t.strct({{"x", B(BK::Int)}}, other)));
  // Both routes to *T must end at one descriptor, otherwise comparing types by pointer would fail
  // for pointer types.
  EXPECT_EQ(pointer_to(type_of(T)), type_of(t.ptr(T)));
  // A recursive type: its descriptor refers to itself through the pointer.
  auto* L = t.named("L", t.strct({}));
  // L has to exist before a field can point to it, so its body is replaced afterwards, but before
  // type_of first builds the descriptor.
  L->under = t.strct({{"next", t.ptr(L)}, {"v", B(BK::Int)}});
  const RType* rl = type_of(L);
  // The first field is *L, and its element must be the very descriptor being tested, not a second
  // copy.
  EXPECT_EQ(rl->fields[0].type->elem, rl);
  EXPECT_EQ(rl->fields[1].offset, 8);
}

TEST(RType, MethodSetsFollowPromotionRules) {
  auto& t = tb();
  auto* s0 = t.sig({}, {});
  auto* A = t.named("A", t.strct({}));
  t.method(A, "Val", false, s0);
  t.method(A, "Ptr", true, s0);
  auto* Bn = t.named("Bn", t.strct({}));
  t.method(Bn, "Val", false, s0);  // collides with A.Val at the same depth
  t.method(Bn, "Other", false, s0);
  auto* R = t.named("R", t.iface({{"Read", s0}}));
  // A is embedded by value, Bn through a pointer and R as an interface, so each way of promoting a
  // method is covered. A.Val and Bn.Val both lie one level down, which cancels both.
  auto* Outer = t.named("Outer", t.strct({{"A", A, true}, {"Bn", t.ptr(Bn), true}, {"R", R, true}}));
  t.method(Outer, "Own", false, s0);
  auto* Shadow = t.named("Shadow", t.strct({{"A", A, true}, {"Ptr", B(BK::Int)}}));
  // Joins the method names in descriptor order, with a star for pointer receivers and a space
  // after each name. The expected strings therefore also pin the order by name.
  auto names = [](types::Type* ty) {
    std::string s;
    for (auto& m : type_of(ty)->methods) s += m.name + (m.ptr_recv ? "*" : "") + " ";
    return s;
  };
  struct Case {
    types::Type* type;
    const char* want;
  } cases[] = {
      {A, "Val "},
      {t.ptr(A), "Ptr* Val "},
      {Outer, "Other Own Read "},  // Val is ambiguous; Ptr needs an addressable A
      {t.ptr(Outer), "Other Own Ptr* Read "},
      {t.ptr(Shadow), "Val "},  // the field Ptr hides the promoted method
      {t.ptr(t.ptr(A)), ""},
      {R, ""},
  };
  // An interface type such as R lists no methods here although it declares Read, and a pointer to
  // a pointer has an empty method set.
  for (auto& c : cases) EXPECT_EQ(names(c.type), c.want) << type_of(c.type)->str;
  const RMethod* read = find_method(type_of(Outer), "Read");
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->via_interface);
  // The path holds the field indexes to follow from Outer to the receiver. R is its third field,
  // so the path is just 2.
  EXPECT_EQ(read->path, std::vector<int>{2});
  const RMethod* other = find_method(type_of(Outer), "Other");
  // Other is reached through the embedded *Bn, so a call has to load that pointer on its way to
  // the receiver.
  EXPECT_TRUE(other->indirect);
}

TEST(Iface, ItabsAndAssertions) {
  auto& t = tb();
  auto* s0 = t.sig({}, {});
  auto* I = t.named("I", t.iface({{"M", s0}}));
  auto* J = t.named("J", t.iface({{"M", s0}, {"N", s0}}));
  auto* T = t.named("T", t.strct({}));
  t.method(T, "M", false, s0);
  auto* W = t.named("W", t.strct({}));
  // The name matches but the parameter list does not, so a lookup by name alone would wrongly
  // accept W.
  t.method(W, "M", false, t.sig({B(BK::Int)}, {}));  // wrong signature
  const RType *ri = type_of(I), *rj = type_of(J), *rt = type_of(T), *rany = type_of(t.any());
  std::string missing;
  const Itab* tab = itab_of(ri, rt, &missing);
  ASSERT_NE(tab, nullptr);
  // The same pair of types must give the same table, since interface values may then be compared
  // by their itab pointer, as a case below does.
  EXPECT_EQ(tab, itab_of(ri, rt));
  EXPECT_EQ(tab->methods[0]->name, "M");
  EXPECT_EQ(itab_of(rj, rt, &missing), nullptr);
  // T has M but not N, so the lookup fails and reports the first method it could not find.
  EXPECT_EQ(missing, "N");
  EXPECT_FALSE(implements(ri, type_of(W)));
  EXPECT_TRUE(implements(ri, type_of(t.ptr(T))));

  int64_t five = 5;
  GoString str = make_string("s");
  // T is an empty struct, so tv carries no data and five merely supplies an address to box.
  GoEface nil{nullptr, nullptr}, s = box(type_of(B(BK::String)), &str), tv = box(rt, &five);
  int64_t out;
  // The lambdas capture by reference and run later in the loop. A failed assertion to a concrete
  // type names the static interface, while one to an interface says only "interface is nil". A
  // string lacks both M and N, and M is reported because it comes first. Two types that are both
  // spelled main.T need the scope suffix to be told apart.
  struct Case {
    std::function<void()> fn;
    const char* want;
  } cases[] = {
      {[&] { assert_type(rany, nil, type_of(B(BK::Int)), &out); }, "interface conversion: interface {} is nil, not int"},
      {[&] { assert_type(rany, s, type_of(B(BK::Int)), &out); }, "interface conversion: interface {} is string, not int"},
      {[&] { assert_iface(rany, nil, ri); }, "interface conversion: interface is nil, not main.I"},
      {[&] { assert_iface(ri, s, rj); }, "interface conversion: string is not main.J: missing method M"},
      {[&] { assert_iface(ri, tv, rj); }, "interface conversion: main.T is not main.J: missing method N"},
      {[&] { assert_eface(type_of(t.error()), nil, ri); }, "interface conversion: interface is nil, not main.I"},
      {[&] { assert_type(ri, tv, type_of(t.named("T", t.strct({}))), &out); },
       "interface conversion: main.I is main.T, not main.T (types from different scopes)"},
      {[&] { GoIface r = assert_iface(rany, tv, ri); EXPECT_EQ(r.itab, tab); }, "no panic"},
  };
  for (auto& c : cases) EXPECT_EQ(panic_text(c.fn), c.want);
  GoIface r;
  // The ok form returns false where assert_iface would panic, and the result must then have a null
  // itab.
  EXPECT_FALSE(assert_iface_ok(s, ri, &r));
  EXPECT_EQ(r.itab, nullptr);
  GoString got;
  EXPECT_TRUE(assert_type_ok(s, type_of(B(BK::String)), &got));
  EXPECT_EQ(view(got), "s");
}

TEST(Iface, EqualityAndHashing) {
  auto& t = tb();
  const RType* ints = type_of(t.slice(B(BK::Int)));
  GoSlice sl{nullptr, 0, 0};
  GoEface a = box(ints, &sl);
  // Even a value compared with itself must panic, so equality may not take a shortcut when both
  // data pointers are the same.
  EXPECT_EQ(panic_text([&] { eface_equal(a, a); }), "runtime error: comparing uncomparable type []int");
  EXPECT_EQ(panic_text([&] { eface_hash(a, 0); }), "runtime error: hash of unhashable type []int");
  double nan = std::nan(""), pz = 0.0, nz = -0.0;
  const RType* f64 = type_of(B(BK::Float64));
  EXPECT_FALSE(eface_equal(box(f64, &nan), box(f64, &nan)));
  EXPECT_TRUE(eface_equal(box(f64, &pz), box(f64, &nz)));
  // The two zeros compare equal, so they must hash alike under one seed, or a map could hold both
  // as separate keys. Hashing the raw bits would break this, as the sign bit differs.
  EXPECT_EQ(eface_hash(box(f64, &pz), 7), eface_hash(box(f64, &nz), 7));
  int64_t one = 1;
  double onef = 1;
  EXPECT_FALSE(eface_equal(box(type_of(B(BK::Int)), &one), box(f64, &onef)));  // different dynamic types
  // Structs compare field by field, skipping blank fields; an interface field panics only when compared.
  auto* st = t.strct({{"a", B(BK::Int)}, {"_", B(BK::Int)}, {"e", t.any()}});
  // V repeats the memory layout of st, two 8-byte integers and then a two-word interface, so its
  // address can stand for a value of that type. The blank fields differ on purpose, 2 against 3,
  // and must affect neither equality nor hash.
  struct V {
    int64_t a, blank;
    GoEface e;
  } x{1, 2, {nullptr, nullptr}}, y{1, 3, {nullptr, nullptr}};
  const RType* rs = type_of(st);
  EXPECT_TRUE(values_equal(rs, &x, &y));
  EXPECT_EQ(value_hash(rs, &x, 1), value_hash(rs, &y, 1));
  // The a fields are equal, so the comparison goes on to e, where both sides hold a slice.
  x.e = y.e = a;
  EXPECT_EQ(panic_text([&] { values_equal(rs, &x, &y); }), "runtime error: comparing uncomparable type []int");
}

TEST(Strings, DecodeAndConvert) {
  struct Case {
    const char* s;
    int32_t r;
    int64_t width;
  } cases[] = {
      {"a", 'a', 1},          {"\xc3\xa9", 0xE9, 2},     {"\xe6\x97\xa5", 0x65E5, 3}, {"\xf0\x9f\x98\x80", 0x1F600, 4},
      {"\xff", 0xFFFD, 1},    {"\xc3", 0xFFFD, 1},       {"\xc0\xaf", 0xFFFD, 1},     {"\xed\xa0\x80", 0xFFFD, 1},
      {"\xe0\x80\xaf", 0xFFFD, 1}, {"\xf4\x90\x80\x80", 0xFFFD, 1}, {"\xef\xbf\xbd", 0xFFFD, 3},
  };
  // Malformed input gives U+FFFD with width 1, so a caller advances one byte and tries again. This
  // covers overlong forms (c0 af), surrogates (ed a0 80) and values above 0x10FFFF (f4 90 80 80).
  // A correctly encoded U+FFFD has width 3, so the width is what tells it from an error.
  for (auto& c : cases) {
    auto d = decode_rune(make_string(c.s), 0);
    EXPECT_EQ(d.r, c.r) << c.s;
    EXPECT_EQ(d.width, c.width) << c.s;
  }
  struct RuneCase {
    int64_t r;
    const char* want;
  } runes[] = {{65, "A"}, {-1, "\xef\xbf\xbd"}, {0xD800, "\xef\xbf\xbd"}, {0x110000, "\xef\xbf\xbd"}, {0x10FFFF, "\xf4\x8f\xbf\xbf"}};
  // Negative numbers, surrogates and values above 0x10FFFF become the encoding of U+FFFD, while
  // 0x10FFFF itself is still valid.
  for (auto& c : runes) EXPECT_EQ(view(rune_to_string(c.r)), c.want);
  // The low 32 bits are 65, so narrowing before the range check would wrongly give "A".
  EXPECT_EQ(view(uint_to_string(uint64_t(1) << 32 | 65)), "\xef\xbf\xbd");

  // Five bytes make four runes: h, the two-byte 0xE9, l, and the stray ff, which decodes to
  // U+FFFD.
  GoString s = make_string("h\xc3\xa9l\xff");
  GoSlice rs = string_to_runes(s);
  ASSERT_EQ(rs.len, 4);
  EXPECT_EQ(static_cast<int32_t*>(rs.ptr)[1], 0xE9);
  EXPECT_EQ(static_cast<int32_t*>(rs.ptr)[3], 0xFFFD);
  // Going through runes loses the bad byte, since ff comes back as the three bytes ef bf bd. Going
  // through bytes, below, keeps it.
  EXPECT_EQ(view(runes_to_string(rs)), "h\xc3\xa9l\xef\xbf\xbd");
  GoSlice bs = string_to_bytes(s);
  EXPECT_EQ(bs.len, 5);
  EXPECT_EQ(view(bytes_to_string(bs)), view(s));

  GoString parts[] = {make_string("ab"), make_string(""), make_string("cd")};
  EXPECT_EQ(view(concat_n(parts, 3)), "abcd");
  EXPECT_EQ(view(concat(parts[0], parts[1])), "ab");
  EXPECT_EQ(string_compare(make_string("ab"), make_string("abc")), -1);
  EXPECT_EQ(string_compare(make_string("b"), make_string("abc")), 1);
  EXPECT_TRUE(string_equal(make_string("x"), make_string("x")));
  // The index 5 equals the length and is already out of range, since the last valid index is 4.
  EXPECT_EQ(panic_text([&] { string_index(s, 5); }), "runtime error: index out of range [5] with length 5");
  EXPECT_EQ(panic_text([&] { substring(s, 0, 7); }), "runtime error: slice bounds out of range [:7] with length 5");
  // Both bounds lie within the length of 5, so this case reaches the check that low does not
  // exceed high.
  EXPECT_EQ(panic_text([&] { substring(s, 3, 2); }), "runtime error: slice bounds out of range [3:2]");
}

TEST(Slices, GrowthMatchesGo) {
  auto& t = tb();
  // Appends one element at a time and records the capacity whenever it changes, which gives the
  // sequence of growth steps.
  auto caps = [](const RType* elem, int n) {
    GoSlice s{nullptr, 0, 0};
    std::vector<int64_t> out;
    std::vector<char> zero(size_t(elem->size), 0);
    for (int i = 0; i < n; i++) {
      s = append_n(elem, s, zero.data(), 1);
      if (out.empty() || out.back() != s.cap) out.push_back(s.cap);
    }
    return out;
  };
  using V = std::vector<int64_t>;
  // Capacity doubles while small, then grows by a quarter of itself plus 192, and the byte size is
  // rounded up to an allocation size class. From 512 bytes that gives 512 + (512 + 768) / 4 = 832,
  // rounded up to 896.
  EXPECT_EQ(caps(type_of(B(BK::Uint8)), 3000), (V{8, 16, 32, 64, 128, 256, 512, 896, 1408, 2048, 3072}));
  // For 8-byte elements, 512 grows to 832, or 6656 bytes. The size class holds 6784 bytes, so the
  // capacity is 848.
  EXPECT_EQ(caps(type_of(B(BK::Int)), 3000), (V{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 848, 1280, 1792, 2560, 3408}));
  // Three-byte elements do not fill a size class evenly. The first one needs 3 bytes, gets 8, and
  // so leaves a capacity of 2; growing to 4 needs 12, gets 16, and holds 5.
  EXPECT_EQ(caps(type_of(t.array(B(BK::Uint8), 3)), 2000), (V{2, 5, 10, 21, 42, 85, 170, 341, 682, 1066, 1621, 2261}));
  EXPECT_EQ(caps(type_of(t.array(B(BK::Uint8), 24)), 2000), (V{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 853, 1365, 2048}));

  const RType* ri = type_of(B(BK::Int));
  GoSlice a = make_slice(ri, 3, 3);
  int64_t ten[10] = {};
  // The 13 elements needed exceed twice the old capacity, so growth starts from 13. That is 104
  // bytes, rounded up to 112, or 14 elements.
  EXPECT_EQ(append_n(ri, a, ten, 10).cap, 14);
  GoSlice b = make_slice(type_of(B(BK::Uint8)), 5, 5);
  // The text has 25 bytes, so 30 are needed, more than double the old 5, and 30 rounds up to the
  // 32-byte class.
  EXPECT_EQ(append_string(b, make_string("hello world, this is long")).cap, 32);
  // Appending a slice to itself reads the old elements.
  GoSlice c = make_slice(ri, 2, 2);
  static_cast<int64_t*>(c.ptr)[0] = 7;
  static_cast<int64_t*>(c.ptr)[1] = 8;
  // The source is also the destination's old storage, so the result must read 7, 8, 7, 8.
  GoSlice d = append_slice(ri, c, c);
  EXPECT_EQ(static_cast<int64_t*>(d.ptr)[3], 8);

  struct Case {
    std::function<void()> fn;
    const char* want;
  } cases[] = {
      {[&] { make_slice(ri, -1, 0); }, "runtime error: makeslice: len out of range"},
      {[&] { make_slice(ri, 2, 1); }, "runtime error: makeslice: cap out of range"},
      {[&] { make_slice(ri, int64_t(1) << 60, int64_t(1) << 60); }, "runtime error: makeslice: len out of range"},
      {[&] { reslice(ri, a, 0, 5); }, "runtime error: slice bounds out of range [:5] with capacity 3"},
      {[&] { reslice(ri, a, 0, 5, true); }, "runtime error: slice bounds out of range [:5] with length 3"},
      {[&] { reslice(ri, a, 5, 3); }, "runtime error: slice bounds out of range [5:3]"},
      {[&] { reslice(ri, a, -1, 3); }, "runtime error: slice bounds out of range [-1:]"},
      {[&] { reslice3(ri, a, 0, 1, 5); }, "runtime error: slice bounds out of range [::5] with capacity 3"},
      {[&] { reslice3(ri, a, 0, 3, 2); }, "runtime error: slice bounds out of range [:3:2]"},
      {[&] { reslice3(ri, a, 2, 1, 3); }, "runtime error: slice bounds out of range [2:1:]"},
  };
  // For makeslice, 2 to the 60th elements of 8 bytes overflow the address range, and the length is
  // blamed even though the capacity is as large. For reslicing, the outermost bound is checked
  // first against the limit, then each pair from right to left. The extra true argument only
  // changes the wording from capacity to length here, as both are 3.
  for (auto& c : cases) EXPECT_EQ(panic_text(c.fn), c.want);
  // Length is 2 - 1 = 1 and capacity is 3 - 1 = 2, both counted from the low bound.
  GoSlice e = reslice3(ri, a, 1, 2, 3);
  EXPECT_EQ(e.len, 1);
  EXPECT_EQ(e.cap, 2);
  // The copy count is the smaller of the two lengths, min(1, 3) = 1.
  EXPECT_EQ(slice_copy(ri, e, a), 1);
}

TEST(Panics, ErrorTextsAndPanicValues) {
  auto& t = tb();
  // A negative index is shown without the length, because it is wrong whatever the length is.
  // Passing false marks the index as unsigned, so the same bits print as 18446744073709551615 and
  // the length appears again.
  struct Case {
    GoEface v;
    const char* want;
  } errors[] = {
      {bounds_error(BoundsCode::Index, 5, 3), "runtime error: index out of range [5] with length 3"},
      {bounds_error(BoundsCode::Index, -1, 3), "runtime error: index out of range [-1]"},
      {bounds_error(BoundsCode::Index, -1, 3, false), "runtime error: index out of range [18446744073709551615] with length 3"},
      {bounds_error(BoundsCode::SliceAcap, 7, 5), "runtime error: slice bounds out of range [:7] with capacity 5"},
      {bounds_error(BoundsCode::Slice3C, -2, 1), "runtime error: slice bounds out of range [-2::]"},
      {bounds_error(BoundsCode::Convert, 4, 3), "runtime error: cannot convert slice with length 3 to pointer to array with length 4"},
      {error_string("integer divide by zero"), "runtime error: integer divide by zero"},
      {plain_error("assignment to entry in nil map"), "assignment to entry in nil map"},
      {type_assertion_error(nullptr, nullptr, type_of(t.any())), "interface conversion: interface is nil, not interface {}"},
  };
  for (auto& c : errors) {
    EXPECT_EQ(runtime_error_text(c.v), c.want);
    EXPECT_EQ(panic_value_text(c.v), c.want);  // through the native Error method
    // Errors without the "runtime error: " prefix must satisfy the runtime error interface as
    // well, not just the plain error one.
    EXPECT_TRUE(implements(runtime_error_type(), c.v.type)) << c.want;
    EXPECT_TRUE(implements(error_type(), c.v.type));
  }
  EXPECT_EQ(type_of(t.ptr(t.strct({})))->str.substr(0, 1), "*");
  EXPECT_EQ(panic_text(panic_nil_map), "assignment to entry in nil map");
  EXPECT_EQ(panic_text(panic_nil_deref), "runtime error: invalid memory address or nil pointer dereference");
  // The lambda supplies the arguments, as panic_text takes a callable without parameters.
  EXPECT_EQ(panic_text([] { panic_nil_value_method("main", "T", "M"); }),
            "value method main.T.M called using nil *T pointer");

  // Values as the unrecovered-panic report prints them.
  auto* S = t.named("S", B(BK::String));
  auto* N = t.named("N", B(BK::Int));
  auto* C = t.named("C", B(BK::Complex128));
  auto* Str = t.named("Str", B(BK::Int));
  // The native body ignores its receiver and writes the result through res, so a boxed Str prints
  // as "stringer" and not as main.Str(5).
  t.method(Str, "String", false, t.func_string(),
           [](void*, const void*, void* res) { *static_cast<GoString*>(res) = make_string("stringer"); });
  GoString x = make_string("x");
  int64_t five = 5;
  double f = 1.5;
  GoComplex128 c{1, 2};
  struct Pt {
    int64_t a;
  } pt{1};
  // Values of named basic types are wrapped in the type name, with strings quoted, while
  // predeclared types print bare. A String method takes precedence over both forms.
  struct V {
    GoEface v;
    const char* want;
  } values[] = {
      {box(type_of(S), &x), "main.S(\"x\")"},
      {box(type_of(N), &five), "main.N(5)"},
      {box(type_of(B(BK::Int)), &five), "5"},
      {box(type_of(B(BK::String)), &x), "x"},
      {box(type_of(B(BK::Float64)), &f), "+1.500000e+000"},
      {box(type_of(C), &c), "main.C(+1.000000e+000+2.000000e+000i)"},
      {box(type_of(Str), &five), "stringer"},
      {GoEface{nullptr, nullptr}, "nil"},
  };
  for (auto& c : values) EXPECT_EQ(panic_value_text(c.v), c.want);
  GoEface st = box(type_of(t.named("P", t.strct({{"a", B(BK::Int)}}))), &pt);
  // Other types print as the type and a data address. The address varies between runs, so only the
  // 11 characters up to 0x are compared.
  EXPECT_EQ(panic_value_text(st).substr(0, 11), "(main.P) 0x");

  // Records run from the oldest panic to the newest. The first flag adds the recovered mark, and
  // each later panic goes on its own line after a tab.
  PanicRecord chain[] = {{box(type_of(B(BK::String)), &x), true, false}, {error_string("boom"), false, false}};
  EXPECT_EQ(panic_report(chain, 2), "panic: x [recovered]\n\tpanic: runtime error: boom\n");
}

TEST(Print, OperandsAsGoPrintsThem) {
  auto& t = tb();
  auto p = [](types::Type* ty, const void* v) {
    std::string s;
    print_operand(s, type_of(ty), v);
    return s;
  };
  // Floats print with six decimals and at least three exponent digits. Rounding can carry into the
  // exponent: 9.9999999 becomes 10.000000, which must appear as +1.000000e+001.
  double nz = -0.0, big = 1e100, neg = -123456789.0, near = 9.9999999, nan = std::nan(""), inf = INFINITY;
  float tenth = 0.1f;
  GoComplex128 c{1, 2};
  bool tr = true;
  // A rune is just an int32 to print, so 'x' comes out as 120.
  int32_t r = 'x';
  uint8_t u = 200;
  GoEface nil{nullptr, nullptr};
  struct Case {
    std::string got, want;
  } cases[] = {
      {p(B(BK::Float64), &nz), "-0.000000e+000"},
      {p(B(BK::Float64), &big), "+1.000000e+100"},
      {p(B(BK::Float64), &neg), "-1.234568e+008"},
      {p(B(BK::Float64), &near), "+1.000000e+001"},
      {p(B(BK::Float64), &nan), "NaN"},
      {p(B(BK::Float64), &inf), "+Inf"},
      {p(B(BK::Float32), &tenth), "+1.000000e-001"},
      {p(B(BK::Complex128), &c), "(+1.000000e+000+2.000000e+000i)"},
      {p(B(BK::Bool), &tr), "true"},
      {p(B(BK::Int32), &r), "120"},
      {p(B(BK::Uint8), &u), "200"},
      {p(t.any(), &nil), "(0x0,0x0)"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
  GoString s = make_string("s");
  int64_t one = 1;
  const RType* ts[] = {type_of(B(BK::String)), type_of(B(BK::Int))};
  // Values are passed as addresses in an array parallel to ts, so entry i must point to a value of
  // type ts[i].
  const void* vs[] = {&s, &one};
  // The last argument selects println style, with spaces between operands and a final newline.
  // With false, both are left out.
  EXPECT_EQ(format_print(ts, vs, 2, true), "s 1\n");
  EXPECT_EQ(format_print(ts, vs, 2, false), "s1");
}

}  // namespace
}  // namespace zerl::rt
