// strconv natives over the C++ core.
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::stdlib {

namespace sc = zerl::gostd::strconv;

namespace {
using vm::gostr;
using vm::sv;

// Raw result record that fill writes through the untyped pointer r, so the order and width of its
// fields are a layout shared with whoever reads r. code is 0 for success, 1 for a syntax error, 2
// for a range error and 3 for a bad base or bit size.
template <class T>
struct ParseRes {
  T v;
  int64_t code;
  rt::GoString msg;
};

// Flattens a Result into the record. The value is stored even when err is set, because an
// out-of-range parse still hands back its clamped limit next to code 2.
template <class T, class R>
void fill(ParseRes<T>* out, const R& res) {
  out->v = T(res.value);
  out->code = 0;
  // msg is set on every path, so the record has no unwritten field. Only code 3 replaces it, since
  // that text depends on the offending base or bit size, while codes 1 and 2 say everything by
  // themselves.
  out->msg = rt::GoString{nullptr, 0};
  if (res.err) {
    switch (res.err->kind) {
      case sc::NumError::Syntax: out->code = 1; break;
      case sc::NumError::Range: out->code = 2; break;
      default: out->code = 3; out->msg = gostr(res.err->Err()); break;
    }
  }
}
}  // namespace

// Registers each function in one of two ways. bind takes a lambda with typed parameters and
// results, while stdlib::native takes a raw one that reads its arguments from p and writes its
// result to r, so there the casts and local structs must match the argument layout exactly.
void register_strconv_natives() {
  bind<[](std::string_view s) { return sc::QuoteToGraphic(s); }>("strconv", "QuoteToGraphic");
  bind<[](go::Rune r) { return sc::QuoteRuneToGraphic(sc::Rune(r)); }>("strconv", "QuoteRuneToGraphic");
  bind<[](std::string_view s) {
    auto q = sc::QuotedPrefix(s);
    // The flag carries the failure, because the string is simply empty when no quoted prefix was
    // found.
    return std::tuple<std::string, bool>(q ? *q : std::string(), bool(q));
  }>("strconv", "quotedPrefix");
  bind<[](std::string_view s, uint8_t quote) {
    auto c = sc::UnquoteChar(s, char(quote));
    if (!c) return std::tuple<go::Rune, bool, std::string, bool>(0, false, std::string(), false);
    // The tail is a string_view, so it is copied into an owning string before it leaves the
    // lambda.
    return std::tuple<go::Rune, bool, std::string, bool>(go::Rune(c->value), c->multibyte, std::string(c->tail), true);
  }>("strconv", "unquoteChar");
  bind<[](double re, double im, uint8_t fmt, go::Int prec, go::Int bits) {
    return sc::FormatComplex(std::complex<double>(re, im), char(fmt), int(prec), int(bits));
  }>("strconv", "formatComplex");
  bind<[](std::string_view s, go::Int bits) {
    auto res = sc::ParseComplex(s, int(bits));
    go::Int code = 0;
    std::string msg;
    if (res.err) {
      // The same 1, 2, 3 coding as fill uses. Keep the two in step.
      code = res.err->kind == sc::NumError::Syntax ? 1 : res.err->kind == sc::NumError::Range ? 2 : 3;
      if (code == 3) msg = res.err->Err();
    }
    return std::tuple<double, double, go::Int, std::string>(res.value.real(), res.value.imag(), code, msg);
  }>("strconv", "parseComplex");
  stdlib::native("strconv", "parseInt", [](const void* p, void* r) {
    // Mirrors the argument block: the string first, then base and bits as 64-bit integers.
    // Reordering these fields would read the wrong arguments.
    struct A {
      rt::GoString s;
      int64_t base, bits;
    };
    auto* a = static_cast<const A*>(p);
    fill(static_cast<ParseRes<int64_t>*>(r), sc::ParseInt(sv(a->s), int(a->base), int(a->bits)));
  });
  stdlib::native("strconv", "parseUint", [](const void* p, void* r) {
    struct A {
      rt::GoString s;
      int64_t base, bits;
    };
    auto* a = static_cast<const A*>(p);
    fill(static_cast<ParseRes<uint64_t>*>(r), sc::ParseUint(sv(a->s), int(a->base), int(a->bits)));
  });
  stdlib::native("strconv", "parseFloat", [](const void* p, void* r) {
    struct A {
      rt::GoString s;
      int64_t bits;
    };
    auto* a = static_cast<const A*>(p);
    fill(static_cast<ParseRes<double>*>(r), sc::ParseFloat(sv(a->s), int(a->bits)));
  });
  stdlib::native("strconv", "FormatInt", [](const void* p, void* r) {
    // Both arguments are 64 bits wide and adjacent, so the block is read as an array: a[0] is the
    // number, a[1] the base.
    auto* a = static_cast<const int64_t*>(p);
    *static_cast<rt::GoString*>(r) = gostr(sc::FormatInt(a[0], int(a[1])));
  });
  stdlib::native("strconv", "FormatUint", [](const void* p, void* r) {
    auto* a = static_cast<const uint64_t*>(p);
    *static_cast<rt::GoString*>(r) = gostr(sc::FormatUint(a[0], int(a[1])));
  });
  stdlib::native("strconv", "FormatFloat", [](const void* p, void* r) {
    // fmt takes one byte, and alignment padding after it puts prec at offset 16 rather than 9.
    struct A {
      double f;
      uint8_t fmt;
      int64_t prec, bits;
    };
    auto* a = static_cast<const A*>(p);
    *static_cast<rt::GoString*>(r) = gostr(sc::FormatFloat(a->f, char(a->fmt), int(a->prec), int(a->bits)));
  });
  stdlib::native("strconv", "Quote", [](const void* p, void* r) {
    *static_cast<rt::GoString*>(r) = gostr(sc::Quote(sv(*static_cast<const rt::GoString*>(p))));
  });
  stdlib::native("strconv", "QuoteToASCII", [](const void* p, void* r) {
    *static_cast<rt::GoString*>(r) = gostr(sc::QuoteToASCII(sv(*static_cast<const rt::GoString*>(p))));
  });
  stdlib::native("strconv", "QuoteRune", [](const void* p, void* r) {
    *static_cast<rt::GoString*>(r) = gostr(sc::QuoteRune(*static_cast<const int32_t*>(p)));
  });
  stdlib::native("strconv", "QuoteRuneToASCII", [](const void* p, void* r) {
    *static_cast<rt::GoString*>(r) = gostr(sc::QuoteRuneToASCII(*static_cast<const int32_t*>(p)));
  });
  stdlib::native("strconv", "CanBackquote", [](const void* p, void* r) {
    *static_cast<bool*>(r) = sc::CanBackquote(sv(*static_cast<const rt::GoString*>(p)));
  });
  stdlib::native("strconv", "IsPrint", [](const void* p, void* r) {
    *static_cast<bool*>(r) = sc::IsPrint(*static_cast<const int32_t*>(p));
  });
  stdlib::native("strconv", "IsGraphic", [](const void* p, void* r) {
    *static_cast<bool*>(r) = sc::IsGraphic(*static_cast<const int32_t*>(p));
  });
  stdlib::native("strconv", "unquote", [](const void* p, void* r) {
    // Result layout: the string, then the flag. Unquoting a pair of bare quotes succeeds with an
    // empty string, so only ok tells that case from a failure.
    struct R {
      rt::GoString s;
      bool ok;
    };
    auto u = sc::Unquote(sv(*static_cast<const rt::GoString*>(p)));
    auto* res = static_cast<R*>(r);
    res->ok = u.has_value();
    res->s = u ? gostr(*u) : rt::GoString{nullptr, 0};
  });
}

}  // namespace zerl::stdlib
