// errors natives: the type checks of Is and As.
#include <cstring>

#include "interp/runtime/iface.h"
#include "interp/runtime/panic.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
// The argument block of assignTo, read through a raw pointer; the order of the fields is the order
// of the arguments.
struct AssignArgs {
  rt::GoIface err;
  rt::GoEface target;
};
}  // namespace

void register_errors_natives() {
  // A nil interface has no type and counts as comparable.
  stdlib::native("errors", "isComparable", [](const void* p, void* r) {
    auto* e = static_cast<const rt::GoEface*>(p);
    *static_cast<bool*>(r) = !e->type || e->type->comparable;
  });
  // Panics unless the target is a non-nil pointer to an interface or to a type implementing error.
  // assignTo relies on this and follows `target.type->elem` and `target.data` unchecked.
  stdlib::native("errors", "checkTarget", [](const void* p, void*) {
    auto* t = static_cast<const rt::GoEface*>(p);
    if (!t->type || t->type->kind != rt::Kind::Pointer || !t->data)
      rt::panic_plain("errors: target must be a non-nil pointer");
    const rt::RType* e = t->type->elem;
    if (!e->is_interface() && !rt::implements(rt::error_type(), e))
      rt::panic_plain("errors: *target must be interface or implement error");
  });
  stdlib::native("errors", "assignTo", [](const void* p, void* r) {
    auto* a = static_cast<const AssignArgs*>(p);
    bool ok = false;
    // A nil error matches nothing and leaves the target untouched.
    if (a->err.itab) {
      const rt::RType* dyn = a->err.itab->type;
      const rt::RType* want = a->target.type->elem;
      void* dst = a->target.data;
      if (want->is_interface()) {
        if (rt::implements(want, dyn)) {
          ok = true;
          // The two interface layouts differ in their first word: a type for the empty interface,
          // an itab for the others.
          if (want->is_empty_interface())
            *static_cast<rt::GoEface*>(dst) = rt::GoEface{dyn, a->err.data};
          else
            *static_cast<rt::GoIface*>(dst) = rt::GoIface{rt::itab_of(want, dyn), a->err.data};
        }
      } else if (dyn == want) {
        ok = true;
        // A direct type keeps its value in the data word itself; for the others the word points to
        // the value.
        if (dyn->is_direct())
          *static_cast<void**>(dst) = a->err.data;
        else
          std::memcpy(dst, a->err.data, size_t(dyn->size));
      }
    }
    *static_cast<bool*>(r) = ok;
  });
}

}  // namespace zerl::stdlib
