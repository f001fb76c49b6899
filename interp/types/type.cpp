// Type predicates, identity, scopes and objects.
#include <algorithm>

#include "interp/types/context.h"
#include "interp/types/typestring.h"
#include "interp/types/universe.h"

namespace zerl::types {

// May still return a Named: one whose under is not yet set stands for itself. A type parameter
// answers with its constraint's underlying type, so callers see the constraint there.
Type* Type::underlying() {
  if (auto* n = as<Named>()) return n->under ? n->under : this;
  if (auto* p = as<TypeParam>()) return p->constraint ? p->constraint->underlying() : this;
  return this;
}

std::string Type::str() { return type_string(this, nullptr); }

bool Basic::is_integer() const {
  // The range tests here and in is_unsigned depend on the order of BasicKind: signed kinds, then
  // unsigned ones, ending at Uintptr. A kind inserted between Int and Uintptr counts as an
  // integer.
  return (bkind >= BasicKind::Int && bkind <= BasicKind::Uintptr) || bkind == BasicKind::UntypedInt ||
         bkind == BasicKind::UntypedRune;
}
bool Basic::is_unsigned() const { return bkind >= BasicKind::Uint && bkind <= BasicKind::Uintptr; }
bool Basic::is_float() const {
  return bkind == BasicKind::Float32 || bkind == BasicKind::Float64 || bkind == BasicKind::UntypedFloat;
}
bool Basic::is_complex() const {
  return bkind == BasicKind::Complex64 || bkind == BasicKind::Complex128 || bkind == BasicKind::UntypedComplex;
}

Type* Tuple::at(size_t i) const { return vars[i]->type; }

bool Object::exported() const { return !name.empty() && name[0] >= 'A' && name[0] <= 'Z'; }

std::string Object::id() const {
  // Qualifying keeps unexported names of different packages apart: x in a/b gives "a/b.x", which
  // never equals "c.x", while X gives "X" from both.
  if (exported() || !pkg) return name;
  return pkg->path + "." + name;
}

Object* Scope::lookup_local(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second;
}

Object* Scope::lookup(std::string_view name) const {
  for (const Scope* s = this; s; s = s->parent)
    if (auto* o = s->lookup_local(name)) return o;
  return nullptr;
}

Object* Scope::insert(Object* obj) {
  auto [it, ok] = names_.emplace(obj->name, obj);
  if (!ok) return it->second;
  // An object inserted into a second scope keeps the first as its parent; replace() always moves
  // it.
  if (!obj->parent) obj->parent = this;
  return nullptr;
}

void Scope::replace(Object* obj) {
  names_[obj->name] = obj;
  obj->parent = this;
}

Pointer* Context::pointer(Type* elem) {
  // Keyed by the element's address, so the same elem always yields the same Pointer. Two distinct
  // but identical elems get two Pointers, which is why comparisons still go through identical().
  auto& p = ptr_cache_[elem];
  if (!p) p = make_type<Pointer>(elem);
  return p;
}

Slice* Context::slice(Type* elem) {
  auto& p = slice_cache_[elem];
  if (!p) p = make_type<Slice>(elem);
  return p;
}

Tuple* Context::tuple(std::vector<Var*> vars) {
  auto* t = make_type<Tuple>();
  t->vars = std::move(vars);
  return t;
}

namespace {

// The interface pairs now being compared, as a linked list whose nodes sit in the stack frames of
// the active ident() calls.
struct IfacePair {
  Interface *x, *y;
  const IfacePair* prev;
};

bool ident(Type* x, Type* y, const IfacePair* seen, bool tags = true);

bool ident_tuple(Tuple* a, Tuple* b, const IfacePair* seen, bool tags) {
  if (a->len() != b->len()) return false;
  for (size_t i = 0; i < a->len(); i++)
    if (!ident(a->at(i), b->at(i), seen, tags)) return false;
  return true;
}

bool ident(Type* x, Type* y, const IfacePair* seen, bool tags) {
  if (x == y) return true;
  // Two nulls have already matched by address, so a null here means just one side is missing.
  if (!x || !y || x->kind != y->kind) return false;
  switch (x->kind) {
    case TypeKind::Basic:
      return static_cast<Basic*>(x)->bkind == static_cast<Basic*>(y)->bkind;
    case TypeKind::Pointer:
      return ident(x->as<Pointer>()->elem, y->as<Pointer>()->elem, seen, tags);
    case TypeKind::Slice:
      return ident(x->as<Slice>()->elem, y->as<Slice>()->elem, seen, tags);
    case TypeKind::Array: {
      auto *a = x->as<Array>(), *b = y->as<Array>();
      return a->len == b->len && ident(a->elem, b->elem, seen, tags);
    }
    case TypeKind::Map: {
      auto *a = x->as<Map>(), *b = y->as<Map>();
      return ident(a->key, b->key, seen, tags) && ident(a->elem, b->elem, seen, tags);
    }
    case TypeKind::Chan: {
      auto *a = x->as<Chan>(), *b = y->as<Chan>();
      return a->dir == b->dir && ident(a->elem, b->elem, seen, tags);
    }
    case TypeKind::Struct: {
      auto *a = x->as<Struct>(), *b = y->as<Struct>();
      if (a->fields.size() != b->fields.size()) return false;
      for (size_t i = 0; i < a->fields.size(); i++) {
        Var *f = a->fields[i], *g = b->fields[i];
        // Comparing id() rather than name makes structs with the same unexported field name from
        // different packages differ.
        if (f->embedded != g->embedded || f->id() != g->id() || (tags && a->tags[i] != b->tags[i]) ||
            !ident(f->type, g->type, seen, tags))
          return false;
      }
      return true;
    }
    case TypeKind::Tuple:
      return ident_tuple(x->as<Tuple>(), y->as<Tuple>(), seen, tags);
    case TypeKind::Signature: {
      auto *a = x->as<Signature>(), *b = y->as<Signature>();
      // Only parameter and result types count: names and the receiver are left out, so methods of
      // different types can have identical signatures.
      return a->variadic == b->variadic && ident_tuple(a->params, b->params, seen, tags) &&
             ident_tuple(a->results, b->results, seen, tags);
    }
    case TypeKind::Interface: {
      auto *a = x->as<Interface>(), *b = y->as<Interface>();
      if (a->has_type_terms || b->has_type_terms) return false;
      auto& ma = a->all_methods();
      auto& mb = b->all_methods();
      if (ma.size() != mb.size()) return false;
      // Meeting a pair again, in either order, means the comparison has come back to itself. It
      // counts as equal here, and any real difference is still found by the outer call; without
      // this the recursion would not end.
      for (auto* p = seen; p; p = p->prev)
        if ((p->x == a && p->y == b) || (p->x == b && p->y == a)) return true;
      IfacePair q{a, b, seen};
      // Both lists are sorted by id, so equal sets line up index by index.
      for (size_t i = 0; i < ma.size(); i++)
        if (ma[i]->id() != mb[i]->id() || !ident(ma[i]->type, mb[i]->type, &q, tags)) return false;
      return true;
    }
    // The address test at the top has already accepted the same object, so two distinct Named
    // types differ even when their underlying types match.
    case TypeKind::Named:
    case TypeKind::TypeParam:
      return false;
  }
  return false;
}

}  // namespace

bool identical(Type* a, Type* b) { return ident(a, b, nullptr); }
bool identical_ignore_tags(Type* a, Type* b) { return ident(a, b, nullptr, false); }

const std::vector<Func*>& Interface::all_methods() {
  // A call that arrives while the set is being built gets just the explicit methods, which stops
  // recursion through interfaces that embed each other.
  if (complete_ || computing_) return complete_ ? all_ : methods;
  computing_ = true;
  std::vector<Func*> all = methods;
  bool done = true;
  for (Type* e : embeddeds) {
    if (auto* n = e->as<Named>(); n && !n->under) {
      // An embedded type not yet resolved is skipped and the result stays incomplete, so the next
      // call builds the set again.
      done = false;
      continue;
    }
    auto* it = e->underlying()->as<Interface>();
    if (!it || it == this) continue;
    for (Func* m : it->all_methods()) {
      bool dup = false;
      // A method reached through several embedded interfaces is kept once, and an explicit one
      // wins because it is already in the list.
      for (Func* x : all)
        if (x->name == m->name && x->id() == m->id()) dup = true;
      if (!dup) all.push_back(m);
    }
  }
  // ident() pairs methods by position, and Selection::index refers to positions in this list, so
  // the order must depend on ids alone.
  std::stable_sort(all.begin(), all.end(), [](Func* a, Func* b) { return a->id() < b->id(); });
  all_ = std::move(all);
  complete_ = done;
  computing_ = false;
  return all_;
}

namespace {
bool comparable_rec(Type* t, std::vector<Type*>& seen) {
  // A type already visited is taken as comparable. That holds for finished ones as well as those
  // in progress, because a single false ends the whole walk.
  if (std::find(seen.begin(), seen.end(), t) != seen.end()) return true;
  Type* u = t->underlying();
  switch (u->kind) {
    case TypeKind::Basic:
      return static_cast<Basic*>(u)->bkind != BasicKind::UntypedNil;
    case TypeKind::Pointer:
    case TypeKind::Chan:
    case TypeKind::Interface:
      return true;
    case TypeKind::Struct:
      seen.push_back(t);
      for (auto* f : u->as<Struct>()->fields)
        if (!comparable_rec(f->type, seen)) return false;
      return true;
    case TypeKind::Array:
      seen.push_back(t);
      return comparable_rec(u->as<Array>()->elem, seen);
    // Slices, maps, signatures and tuples end here, as does a Named that is still unresolved.
    default:
      return false;
  }
}
}  // namespace

bool comparable(Type* t) {
  std::vector<Type*> seen;
  return comparable_rec(t, seen);
}

Type* default_type(Type* t) {
  // Tests t itself, not its underlying type, so a Named over int is returned unchanged, as are
  // typed basics and untyped nil.
  if (auto* b = t->as<Basic>()) {
    switch (b->bkind) {
      case BasicKind::UntypedBool: return basic(BasicKind::Bool);
      case BasicKind::UntypedInt: return basic(BasicKind::Int);
      case BasicKind::UntypedRune: return universe_rune();
      case BasicKind::UntypedFloat: return basic(BasicKind::Float64);
      case BasicKind::UntypedComplex: return basic(BasicKind::Complex128);
      case BasicKind::UntypedString: return basic(BasicKind::String);
      default: break;
    }
  }
  return t;
}

}  // namespace zerl::types
