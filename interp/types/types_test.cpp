// Constants, type spelling, identity and layout: the parts that need no parser.
#include <gtest/gtest.h>

#include "interp/types/checker.h"
#include "interp/types/context.h"
#include "interp/types/universe.h"

using namespace zerl::types;
using zerl::syntax::ChanDir;
using zerl::syntax::Tok;

namespace {

// A failed parse is recorded without stopping the test, so the constant comes back in whatever
// state const_from_literal left it and the caller carries on.
Constant lit(Tok k, const char* s) {
  Constant c;
  std::string err;
  EXPECT_TRUE(const_from_literal(k, s, &c, &err)) << s << ": " << err;
  return c;
}

// Expects the operation to succeed. A case that must fail, such as division by zero, has to call
// const_binary directly.
Constant bin(Tok op, const Constant& x, const Constant& y) {
  Constant r;
  EXPECT_TRUE(const_binary(op, x, y, &r));
  return r;
}

}  // namespace

TEST(Constant, LiteralsAndRendering) {
  struct Case {
    Tok kind;
    const char* lit;
    const char* str;
  };
  // The expected text is the normalised value, so prefixes and underscores vanish: 0x_FF is
  // 15*16+15 = 255. A leading zero means octal for an Int (017 is 8+7 = 15) but not for an Imag,
  // where 0123i stays 123. An exponent far too small collapses to 0 instead of failing.
  const Case cases[] = {
      {Tok::Int, "300", "300"},
      {Tok::Int, "0x_FF", "255"},
      {Tok::Int, "0o17", "15"},
      {Tok::Int, "017", "15"},
      {Tok::Int, "0b1010", "10"},
      {Tok::Int, "1_000_000", "1000000"},
      {Tok::Int, "123456789012345678901234567890", "123456789012345678901234567890"},
      {Tok::Float, "1.5", "1.5"},
      {Tok::Float, "1e100", "1e+100"},
      {Tok::Float, "0x1p-2", "0.25"},
      {Tok::Float, ".5e1", "5"},
      {Tok::Float, "1e646456992", "1e+646456992"},
      {Tok::Float, "1e-1000000000", "0"},
      {Tok::Imag, "2i", "(0 + 2i)"},
      {Tok::Imag, "0123i", "(0 + 123i)"},
      {Tok::Char, "'a'", "97"},
      {Tok::Char, "'\\x80'", "128"},
      {Tok::Char, "'\\u00e9'", "233"},
      {Tok::Char, "'é'", "233"},
      {Tok::String, "\"a\\tb\\u00e9\"", "\"a\\tbé\""},
      {Tok::String, "`raw\\n`", "\"raw\\\\n\""},
      {Tok::String, "\"\\xff\"", "\"\\xff\""},
  };
  for (auto& c : cases) EXPECT_EQ(lit(c.kind, c.lit).str(), c.str) << c.lit;

  Constant c;
  std::string err;
  // Too large an exponent is an error, unlike the equally extreme negative one in the table, and
  // the message must quote the literal as written.
  EXPECT_FALSE(const_from_literal(Tok::Float, "1e+1000000000", &c, &err));
  EXPECT_EQ(err, "malformed constant: 1e+1000000000");
  EXPECT_FALSE(const_from_literal(Tok::Char, "'ab'", &c, &err));
  EXPECT_FALSE(const_from_literal(Tok::String, "\"\\q\"", &c, &err));
}

TEST(Constant, Arithmetic) {
  Constant seven = Constant::make_int(7), two = Constant::make_int(2), m7 = Constant::make_int(-7);
  EXPECT_EQ(bin(Tok::Quo, seven, two).str(), "3");  // integer division for two Ints
  EXPECT_EQ(bin(Tok::Quo, m7, two).str(), "-3");     // truncated
  // The remainder takes the sign of the dividend, which matches the truncated quotient: -3*2 + -1
  // = -7.
  EXPECT_EQ(bin(Tok::Rem, m7, two).str(), "-1");
  // One Float operand is enough to turn integer division into exact division.
  EXPECT_EQ(bin(Tok::Quo, const_to_float(seven), two).str(), "3.5");
  // AndNot clears the bits set in the second operand: 0xff without 0x0f is 0xf0, or 240.
  EXPECT_EQ(bin(Tok::AndNot, Constant::make_int(0xff), Constant::make_int(0x0f)).str(), "240");
  Constant r;
  EXPECT_FALSE(const_binary(Tok::Quo, seven, Constant::make_int(0), &r));
  EXPECT_EQ(const_shift(Tok::Shl, Constant::make_int(1), 100).str(), "1267650600228229401496703205376");
  // The shift rounds towards negative infinity, so -3.5 becomes -4, whereas Quo above gives -3 for
  // the same operands.
  EXPECT_EQ(const_shift(Tok::Shr, m7, 1).str(), "-4");  // arithmetic shift
  // The last argument is a width in bits. With 8 the complement stays in one unsigned byte, 255 -
  // 1 = 254; with 0 it is unbounded and signed, giving -2.
  EXPECT_EQ(const_unary(Tok::Xor, Constant::make_int(1), 8).str(), "254");
  EXPECT_EQ(const_unary(Tok::Xor, Constant::make_int(1), 0).str(), "-2");
  EXPECT_TRUE(const_compare(Tok::Lss, Constant::make_int(1), lit(Tok::Float, "1.5")));
  EXPECT_EQ(bin(Tok::Mul, lit(Tok::Imag, "1i"), lit(Tok::Imag, "1i")).str(), "(-1 + 0i)");
  // huge exponents stay bounded and divide back to small values
  Constant q = bin(Tok::Quo, lit(Tok::Float, "1e646456992"), lit(Tok::Float, "1e646456991"));
  EXPECT_EQ(q.str(), "10");
  EXPECT_DOUBLE_EQ(q.to_double(), 10.0);
}

TEST(Constant, RoundingToFloatTypes) {
  Constant out;
  double d;
  // The second argument is the precision in bits, 53 for double and 24 for float. The rounded
  // value comes back both as a Constant and as a double.
  ASSERT_TRUE(const_round_float(lit(Tok::Float, "0.1"), 53, &out, &d));
  EXPECT_EQ(d, 0.1);
  ASSERT_TRUE(const_round_float(lit(Tok::Float, "0.1"), 24, &out, &d));
  EXPECT_EQ(float(d), 0.1f);
  // Overflow fails: 1e309 is above the largest double, about 1.8e308, and 1e39 is above the
  // largest float, about 3.4e38.
  EXPECT_FALSE(const_round_float(lit(Tok::Float, "1e309"), 53, &out, &d));
  EXPECT_FALSE(const_round_float(lit(Tok::Float, "1e39"), 24, &out, &d));
  ASSERT_TRUE(const_round_float(lit(Tok::Float, "1e-50"), 24, &out, &d));
  EXPECT_TRUE(out.is_zero());  // underflows to zero
  ASSERT_TRUE(const_round_float(lit(Tok::Float, "4.9406564584124654e-324"), 53, &out, &d));
  EXPECT_EQ(d, 4.9406564584124654e-324);  // the smallest denormal
  // halfway cases round to even
  ASSERT_TRUE(const_round_float(lit(Tok::Int, "9007199254740993"), 53, &out, &d));
  // The literal is 2^53 + 1, exactly halfway between the doubles 2^53 and 2^53 + 2, and the tie
  // goes to the even mantissa.
  EXPECT_EQ(d, 9007199254740992.0);
  EXPECT_EQ(lit(Tok::Int, "18446744073709551615").to_uint64(), 18446744073709551615ull);
  EXPECT_EQ(lit(Tok::Int, "-9223372036854775808").to_int64(), INT64_MIN);
}

TEST(Types, SpellingAndLayout) {
  Context ctx;
  Type* i = basic(BasicKind::Int);
  Type* s = basic(BasicKind::String);
  Type* b = basic(BasicKind::Uint8);
  auto var = [&](const char* n, Type* t) {
    auto* v = ctx.make_obj<Var>(n);
    v->type = t;
    return v;
  };
  // A sits at 0, B is moved up to 8 by its alignment and C lands at 16. The end at 18 is rounded
  // up to a multiple of 8, giving size 24.
  auto* st = ctx.make_type<Struct>();
  st->fields = {var("A", b), var("B", i), var("C", basic(BasicKind::Int16))};
  // tags runs parallel to fields and needs one entry per field, even an empty one, because the
  // type writer indexes both with the same i.
  st->tags = {"", "json:\"b\"", ""};
  auto* empty = ctx.make_type<Struct>();
  auto* tail0 = ctx.make_type<Struct>();
  tail0->fields = {var("X", i), var("Z", empty)};
  tail0->tags = {"", ""};
  auto* sig = ctx.make_type<Signature>();
  // A variadic parameter is stored with its slice type, so []string here is spelled ...string.
  sig->params = ctx.tuple({var("", i), var("", ctx.slice(s))});
  sig->variadic = true;
  sig->results = ctx.tuple({var("", s), var("", universe_error())});
  auto* m = ctx.make_type<Map>(s, ctx.slice(universe_any()));
  auto* rc = ctx.make_type<Chan>(ChanDir::Recv, i);
  struct Case {
    Type* t;
    const char* str;
    int64_t size, align;
  };
  // Sizes assume 8-byte words: a string or interface takes two words, a slice three, and maps,
  // channels, pointers and functions one.
  const Case cases[] = {
      {i, "int", 8, 8},
      {b, "uint8", 1, 1},
      {s, "string", 16, 8},
      {basic(BasicKind::Complex64), "complex64", 8, 4},
      {ctx.slice(i), "[]int", 24, 8},
      {universe_any(), "interface {}", 16, 8},
      {universe_error(), "error", 16, 8},
      {m, "map[string][]interface {}", 8, 8},
      {ctx.make_type<Chan>(ChanDir::Send, i), "chan<- int", 8, 8},
      {ctx.make_type<Chan>(ChanDir::Both, rc), "chan (<-chan int)", 8, 8},
      {ctx.make_type<Array>(basic(BasicKind::Int16), 3), "[3]int16", 6, 2},
      {ctx.pointer(st), "*struct { A uint8; B int \"json:\\\"b\\\"\"; C int16 }", 8, 8},
      {st, "struct { A uint8; B int \"json:\\\"b\\\"\"; C int16 }", 24, 8},
      {empty, "struct {}", 0, 1},
      {tail0, "struct { X int; Z struct {} }", 16, 8},  // padded trailing zero-size field
      {sig, "func(int, ...string) (string, error)", 8, 8},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.t->str(), c.str);
    EXPECT_EQ(c.t->size(), c.size) << c.str;
    EXPECT_EQ(c.t->align(), c.align) << c.str;
  }
  EXPECT_EQ(st->offsets(), (std::vector<int64_t>{0, 8, 16}));

  // identity: structural for composites, by name for named types, tags count
  auto* st2 = ctx.make_type<Struct>();
  st2->fields = {var("A", b), var("B", i), var("C", basic(BasicKind::Int16))};
  st2->tags = {"", "", ""};
  // The two structs differ only in the tag on B.
  EXPECT_FALSE(identical(st, st2));
  EXPECT_TRUE(identical_ignore_tags(st, st2));
  // A second Map object must still be identical to m, so identity can't rest on comparing
  // pointers.
  EXPECT_TRUE(identical(ctx.make_type<Map>(s, ctx.slice(universe_any())), m));
  EXPECT_FALSE(identical(rc, ctx.make_type<Chan>(ChanDir::Both, i)));
  EXPECT_TRUE(comparable(st));
  EXPECT_FALSE(comparable(m));
  // This compares pointers: the default type must be the rune object itself, which is identical to
  // int32 but keeps its own spelling.
  EXPECT_EQ(default_type(basic(BasicKind::UntypedRune)), universe_rune());
  EXPECT_TRUE(identical(universe_rune(), basic(BasicKind::Int32)));
  EXPECT_EQ(universe_rune()->str(), "rune");
}

TEST(Types, Universe) {
  Scope* u = universe_scope();
  for (const char* n : {"bool", "int", "byte", "rune", "error", "any", "true", "nil", "iota", "append", "recover"})
    EXPECT_NE(u->lookup(n), nullptr) << n;
  EXPECT_EQ(u->lookup("byte")->type, universe_byte());
  EXPECT_TRUE(identical(universe_byte(), basic(BasicKind::Uint8)));
  auto* err = universe_error()->as<Named>();
  // ASSERT stops the test here, since the next lines dereference err.
  ASSERT_NE(err, nullptr);
  ASSERT_EQ(err->under_as<Interface>()->all_methods().size(), 1u);
  EXPECT_EQ(err->under_as<Interface>()->all_methods()[0]->name, "Error");
  EXPECT_NE(unsafe_package()->scope->lookup_local("Sizeof"), nullptr);
}
