// strings natives over the C++ core.
#include "interp/runtime/gc.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/strings/strings.h"

namespace zerl::stdlib {

namespace gs = zerl::gostd::strings;

namespace {
using vm::gostr;
using vm::sv;
// These structs overlay the raw argument block p that a native receives, so member order and width
// must match the arguments the script passes. Changing a field shifts each one after it.
struct S1 {
  rt::GoString a;
};
struct S2 {
  rt::GoString a, b;
};
struct S3 {
  rt::GoString a, b, c;
};
struct SB {
  rt::GoString a;
  uint8_t c;
};
struct SR {
  rt::GoString a;
  int32_t r;
};
struct SSN {
  rt::GoString a, b;
  int64_t n;
};
struct SSSN {
  rt::GoString a, b, c;
  int64_t n;
};

// A substring of the argument when v lies inside it (no copy), else a copy.
rt::GoString sub_or_copy(const rt::GoString& src, std::string_view v) {
  // The bounds test runs on addresses, so a view taken from src shares its memory, and text held
  // elsewhere, such as the static U+FFFD that Split hands out, fails the test and is copied.
  auto* b = reinterpret_cast<const char*>(src.ptr);
  // An empty view can carry any data pointer, so it becomes null and length 0 before the range
  // test.
  if (v.empty()) return rt::GoString{nullptr, 0};
  // Both ends must lie inside src. With src "a,b,c" at b, the part "b" spans b+2 to b+3 and is
  // shared.
  if (b && v.data() >= b && v.data() + v.size() <= b + src.len)
    return rt::GoString{reinterpret_cast<const uint8_t*>(v.data()), int64_t(v.size())};
  return gostr(v);
}

// src must be the string that parts were cut from. With another string the result would still be
// right, but the parts would be copied.
rt::GoSlice string_slice(const rt::GoString& src, const std::vector<std::string_view>& parts) {
  // Room for at least one element is requested, so an empty parts list asks for one GoString
  // rather than zero bytes and the slice has length 0 over a real array.
  auto* out = static_cast<rt::GoString*>(rt::gc_alloc(sizeof(rt::GoString) * std::max<size_t>(parts.size(), 1), true));
  for (size_t i = 0; i < parts.size(); i++) out[i] = sub_or_copy(src, parts[i]);
  // Length and capacity are equal, so an append in the script has to move to a new array.
  return rt::GoSlice{out, int64_t(parts.size()), int64_t(parts.size())};
}
}  // namespace

// The lambda captures nothing because call is pasted in as text, giving each registration its own
// plain function. The int64_t cast widens Compare's int to the result slot.
#define STR2_INT(name, call)                                                     \
  stdlib::native("strings", name, [](const void* p, void* r) {              \
    auto* a = static_cast<const S2*>(p);                                         \
    *static_cast<int64_t*>(r) = int64_t(call(sv(a->a), sv(a->b)));               \
  })
#define STR2_BOOL(name, call)                                                    \
  stdlib::native("strings", name, [](const void* p, void* r) {              \
    auto* a = static_cast<const S2*>(p);                                         \
    *static_cast<bool*>(r) = call(sv(a->a), sv(a->b));                           \
  })
// Only a->a is offered for sharing, since a trimmed result is a piece of the first argument and
// never of the second.
#define STR2_STR(name, call)                                                     \
  stdlib::native("strings", name, [](const void* p, void* r) {              \
    auto* a = static_cast<const S2*>(p);                                         \
    *static_cast<rt::GoString*>(r) = sub_or_copy(a->a, call(sv(a->a), sv(a->b))); \
  })
// ToUpper and its siblings return a std::string temporary. It lives until the end of the full
// expression, so sub_or_copy has copied the text before it is destroyed; TrimSpace returns a view
// and shares instead.
#define STR1_STR(name, call)                                                     \
  stdlib::native("strings", name, [](const void* p, void* r) {              \
    auto* a = static_cast<const S1*>(p);                                         \
    *static_cast<rt::GoString*>(r) = sub_or_copy(a->a, call(sv(a->a)));          \
  })

void register_strings_natives() {
  STR2_INT("Index", gs::Index);
  STR2_INT("LastIndex", gs::LastIndex);
  STR2_INT("IndexAny", gs::IndexAny);
  STR2_INT("LastIndexAny", gs::LastIndexAny);
  STR2_INT("Count", gs::Count);
  STR2_INT("Compare", gs::Compare);
  STR2_BOOL("Contains", gs::Contains);
  STR2_BOOL("ContainsAny", gs::ContainsAny);
  STR2_BOOL("HasPrefix", gs::HasPrefix);
  STR2_BOOL("HasSuffix", gs::HasSuffix);
  STR2_BOOL("EqualFold", gs::EqualFold);
  STR2_STR("Trim", gs::Trim);
  STR2_STR("TrimLeft", gs::TrimLeft);
  STR2_STR("TrimRight", gs::TrimRight);
  STR2_STR("TrimPrefix", gs::TrimPrefix);
  STR2_STR("TrimSuffix", gs::TrimSuffix);
  STR1_STR("TrimSpace", gs::TrimSpace);
  STR1_STR("ToUpper", gs::ToUpper);
  STR1_STR("ToLower", gs::ToLower);
  STR1_STR("ToTitle", gs::ToTitle);
  STR1_STR("Title", gs::Title);
  stdlib::native("strings", "IndexByte", [](const void* p, void* r) {
    auto* a = static_cast<const SB*>(p);
    *static_cast<int64_t*>(r) = gs::IndexByte(sv(a->a), a->c);
  });
  stdlib::native("strings", "LastIndexByte", [](const void* p, void* r) {
    auto* a = static_cast<const SB*>(p);
    *static_cast<int64_t*>(r) = gs::LastIndexByte(sv(a->a), a->c);
  });
  stdlib::native("strings", "IndexRune", [](const void* p, void* r) {
    auto* a = static_cast<const SR*>(p);
    *static_cast<int64_t*>(r) = gs::IndexRune(sv(a->a), a->r);
  });
  stdlib::native("strings", "ContainsRune", [](const void* p, void* r) {
    auto* a = static_cast<const SR*>(p);
    *static_cast<bool*>(r) = gs::ContainsRune(sv(a->a), a->r);
  });
  stdlib::native("strings", "SplitN", [](const void* p, void* r) {
    auto* a = static_cast<const SSN*>(p);
    *static_cast<rt::GoSlice*>(r) = string_slice(a->a, gs::SplitN(sv(a->a), sv(a->b), a->n));
    // Go tells a nil slice from an empty one. Here n == 0 gives nil, while SplitN("", "", -1) also
    // has no parts but keeps its non-null array.
    if (static_cast<rt::GoSlice*>(r)->len == 0 && a->n == 0) *static_cast<rt::GoSlice*>(r) = rt::GoSlice{nullptr, 0, 0};
  });
  stdlib::native("strings", "SplitAfterN", [](const void* p, void* r) {
    auto* a = static_cast<const SSN*>(p);
    *static_cast<rt::GoSlice*>(r) = string_slice(a->a, gs::SplitAfterN(sv(a->a), sv(a->b), a->n));
  });
  stdlib::native("strings", "Fields", [](const void* p, void* r) {
    auto* a = static_cast<const S1*>(p);
    *static_cast<rt::GoSlice*>(r) = string_slice(a->a, gs::Fields(sv(a->a)));
  });
  stdlib::native("strings", "Join", [](const void* p, void* r) {
    struct A {
      rt::GoSlice elems;
      rt::GoString sep;
    };
    auto* a = static_cast<const A*>(p);
    std::vector<std::string_view> parts;
    auto* e = static_cast<const rt::GoString*>(a->elems.ptr);
    // The views point at the script's own strings, so the element text is not copied until Join
    // builds the result.
    for (int64_t i = 0; i < a->elems.len; i++) parts.push_back(sv(e[i]));
    *static_cast<rt::GoString*>(r) = gostr(gs::Join(parts, sv(a->sep)));
  });
  // The result is a freshly built string that cannot lie inside an argument, so it goes to gostr
  // directly without the range test.
  stdlib::native("strings", "Replace", [](const void* p, void* r) {
    auto* a = static_cast<const SSSN*>(p);
    *static_cast<rt::GoString*>(r) = gostr(gs::Replace(sv(a->a), sv(a->b), sv(a->c), a->n));
  });
  stdlib::native("strings", "ReplaceAll", [](const void* p, void* r) {
    auto* a = static_cast<const S3*>(p);
    *static_cast<rt::GoString*>(r) = gostr(gs::ReplaceAll(sv(a->a), sv(a->b), sv(a->c)));
  });
  stdlib::native("strings", "repeat", [](const void* p, void* r) {
    struct A {
      rt::GoString s;
      int64_t n;
    };
    // The outcome is reported as a flag next to the string, so the native itself raises no panic.
    struct R {
      rt::GoString s;
      bool ok;
    };
    auto* a = static_cast<const A*>(p);
    auto* res = static_cast<R*>(r);
    auto rr = gs::Repeat(sv(a->s), a->n);
    // A non-null panic text means failure. A count of -1 gives ok = false and a null string, and
    // the text itself is not passed on.
    res->ok = rr.panic == nullptr;
    res->s = res->ok ? gostr(rr.value) : rt::GoString{nullptr, 0};
  });
}

}  // namespace zerl::stdlib
