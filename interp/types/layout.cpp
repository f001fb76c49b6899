// Go's amd64 sizes and alignments.
#include "interp/types/context.h"

namespace zerl::types {

// Sizes are computed lazily: Type::size() and align() call compute() while the cached field is
// negative, and compute() asks element and field types in turn. A pointer's element is not asked
// for its size, so a struct that holds a pointer to itself terminates.
struct Layout {
  static void compute(Type* t);
  static void structure(Struct* s);
};

namespace {
// The alignment a must be positive. align_up(9, 8) is 16 / 8 * 8 = 16, and align_up(8, 8) is 15 /
// 8 * 8 = 8.
int64_t align_up(int64_t x, int64_t a) { return (x + a - 1) / a * a; }
}  // namespace

void Layout::structure(Struct* s) {
  s->offsets_.clear();
  int64_t off = 0, maxa = 1;
  for (auto* f : s->fields) {
    int64_t a = f->type->align(), sz = f->type->size();
    off = align_up(off, a);
    s->offsets_.push_back(off);
    off += sz;
    if (a > maxa) maxa = a;
  }
  // gc pads a trailing zero-size field so that its address stays inside the object.
  if (!s->fields.empty() && off > 0 && s->fields.back()->type->size() == 0) off++;
  // For an int64 followed by an empty struct, off is bumped from 8 to 9 and rounds up to 16.
  s->size_ = align_up(off, maxa);
  s->align_ = maxa;
}

// Switches on the underlying type but stores the result in t, so a named type caches its own copy.
// The 8/8 defaults cover the kinds without a case.
void Layout::compute(Type* t) {
  Type* u = t->underlying();
  int64_t size = 8, align = 8;
  switch (u->kind) {
    case TypeKind::Basic:
      switch (static_cast<Basic*>(u)->bkind) {
        case BasicKind::Bool:
        case BasicKind::Int8:
        case BasicKind::Uint8: size = align = 1; break;
        case BasicKind::Int16:
        case BasicKind::Uint16: size = align = 2; break;
        case BasicKind::Int32:
        case BasicKind::Uint32:
        case BasicKind::Float32: size = align = 4; break;
        case BasicKind::Complex64: size = 8, align = 4; break;
        case BasicKind::Complex128: size = 16; break;
        case BasicKind::String:
        case BasicKind::UntypedString: size = 16; break;
        default: break;
      }
      break;
    case TypeKind::Slice: size = 24; break;
    case TypeKind::Interface: size = 16; break;
    case TypeKind::Array: {
      auto* a = u->as<Array>();
      size = a->elem->size() * a->len;
      align = a->elem->align();
      break;
    }
    case TypeKind::Struct: {
      auto* s = u->as<Struct>();
      if (s->size_ < 0) structure(s);
      size = s->size_;
      align = s->align_;
      break;
    }
    case TypeKind::Tuple: {
      int64_t off = 0, maxa = 1;
      for (auto* v : u->as<Tuple>()->vars) {
        int64_t a = v->type->align();
        // Variables are packed like struct fields, but no offsets are kept.
        off = align_up(off, a) + v->type->size();
        if (a > maxa) maxa = a;
      }
      size = align_up(off, maxa);
      align = maxa;
      break;
    }
    default: break;  // pointers, maps, chans, funcs
  }
  t->size_ = size;
  t->align_ = align;
}

int64_t Type::size() {
  if (size_ < 0) Layout::compute(this);
  return size_;
}

int64_t Type::align() {
  if (align_ < 0) Layout::compute(this);
  return align_;
}

const std::vector<int64_t>& Struct::offsets() {
  // The count check catches a struct whose size is known while its offsets are not filled in.
  if (size_ < 0 || offsets_.size() != fields.size()) {
    Layout::structure(this);
  }
  return offsets_;
}

}  // namespace zerl::types
