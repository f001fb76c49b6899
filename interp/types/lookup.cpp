// Field and method lookup through embedding, method sets and interface satisfaction.
#include <algorithm>

#include "interp/types/checker_impl.h"

namespace zerl::types {

namespace {

// Exported names match by spelling alone. Unexported ones also need the same package, by pointer
// or by path, unless either package is null.
bool same_id(Object* o, Package* p, const std::string& name) {
  if (o->name != name) return false;
  if (o->exported()) return true;
  if (!o->pkg || !p) return true;
  return o->pkg == p || o->pkg->path == p->path;
}

// A type still to be searched at the current depth. The index is the path of field positions
// leading to it, indirect says that a pointer was crossed on the way, and multiples says that
// several paths reach it, which makes a hit in it ambiguous.
struct Embedded {
  Type* type;
  std::vector<int> index;
  bool indirect;
  bool multiples;
};

bool has_invalid(Type* t) {
  auto* s = t->as<Signature>();
  if (!s) return is_invalid(t);
  for (Var* v : s->params->vars)
    if (is_invalid(v->type)) return true;
  for (Var* v : s->results->vars)
    if (is_invalid(v->type)) return true;
  return false;
}

}  // namespace

// Searches breadth first, one embedding depth for each pass of the while loop, so a shallow match
// hides deeper ones and two matches at one depth are ambiguous. On failure obj stays null, and
// ambiguous or needs_ptr tells why if either applies.
Impl::LookupResult Impl::lookup(Type* T, bool addressable, const std::string& name, Package* p) {
  LookupResult res;
  if (name == "_") return res;
  if (auto* pt2 = T->underlying()->as<Pointer>(); pt2 && T->kind == TypeKind::Named) {
    // a named pointer type has no methods: look up through the pointer, keep only fields
    LookupResult r = lookup(pt2, false, name, p);
    if (r.obj && r.obj->kind == ObjKind::Func) return LookupResult();
    if (r.needs_ptr) return LookupResult();
    return r;
  }
  Type* typ = T;
  bool is_ptr = false;
  if (auto* pt = T->as<Pointer>()) {
    typ = pt->elem;
    is_ptr = true;
  }
  // A pointer to an interface has no fields or methods of its own, so the result is empty.
  if (is_ptr && typ->underlying()->kind == TypeKind::Interface) return res;
  std::vector<Embedded> current{{typ, {}, is_ptr, false}};
  // A named type is expanded once, at its shallowest depth. This also ends the search for types
  // that embed themselves through a pointer.
  std::unordered_set<Named*> seen;
  while (!current.empty()) {
    std::vector<Embedded> next;
    Object* obj = nullptr;
    std::vector<int> index;
    bool indirect = false;
    for (auto& e : current) {
      Type* t = e.type;
      if (auto* n = t->as<Named>()) {
        if (!seen.insert(n).second) continue;
        {
          int i = 0;
          bool found = false;
          for (Func* m : n->methods) {
            if (same_id(m, p, name)) {
              if (obj || e.multiples) {
                res.index = e.index;
                res.ambiguous = true;
                return res;
              }
              obj = m;
              index = e.index;
              index.push_back(i);
              indirect = e.indirect;
              found = true;
              break;
            }
            i++;
          }
          if (found) continue;
        }
        t = n->under ? n->under : t;
      }
      if (auto* st = t->as<Struct>()) {
        for (size_t i = 0; i < st->fields.size(); i++) {
          Var* f = st->fields[i];
          if (same_id(f, p, name)) {
            if (obj || e.multiples) {
              res.index = e.index;
              res.ambiguous = true;
              return res;
            }
            obj = f;
            index = e.index;
            index.push_back(int(i));
            indirect = e.indirect;
            continue;
          }
          // Once something matched at this depth the next one will not be visited, so nothing more
          // is queued. The remaining fields are still compared, to detect ambiguity.
          if (!obj && f->embedded) {
            Type* ft = f->type;
            bool ip = false;
            if (auto* fp = ft->as<Pointer>()) {
              ft = fp->elem;
              ip = true;
            }
            auto idx = e.index;
            idx.push_back(int(i));
            // Field 2 of an entry with path {1} is queued with path {1, 2}. Once indirect is true
            // it stays true further down.
            next.push_back({ft, idx, e.indirect || ip, e.multiples});
          }
        }
      } else if (auto* it = t->as<Interface>()) {
        {
          auto& ms = it->all_methods();
          for (size_t i = 0; i < ms.size(); i++) {
            if (same_id(ms[i], p, name)) {
              if (obj || e.multiples) {
                res.index = e.index;
                res.ambiguous = true;
                return res;
              }
              obj = ms[i];
              index = e.index;
              index.push_back(int(i));
              indirect = e.indirect;
              break;
            }
          }
        }
      }
    }
    if (obj) {
      if (auto* f = obj->as<Func>()) {
        if (!f->type) obj_decl(f);
        // A pointer-receiver method needs a pointer on the path or an addressable operand.
        // Otherwise obj stays null and needs_ptr lets the caller explain the failure.
        if (f->ptr_recv && !indirect && !addressable) {
          res.needs_ptr = true;
          res.index = index;
          return res;
        }
      }
      res.obj = obj;
      res.index = index;
      res.indirect = indirect;
      return res;
    }
    // merge entries of the same type found more than once at this depth
    std::vector<Embedded> merged;
    for (auto& e : next) {
      bool dup = false;
      // If B and C at one depth both embed A, A is kept once, with the first path and multiples
      // set. Only a name found in A is then ambiguous; other names can still be found.
      for (auto& m : merged)
        if (identical(m.type, e.type)) {
          m.multiples = true;
          dup = true;
          break;
        }
      if (!dup) merged.push_back(e);
    }
    current = std::move(merged);
  }
  return res;
}

// Returns the first method of iface that t lacks, or null if none is lacking. A method found with
// another signature is handed back in alt. When t is itself an interface and static_ is false, an
// absent method is tolerated, since the dynamic value may have it, but a conflicting signature
// still fails.
Func* Impl::missing_method(Type* t, Interface* iface, bool static_, Func** alt, bool* ptr_recv) {
  *alt = nullptr;
  *ptr_recv = false;
  auto& ms = iface->all_methods();
  if (ms.empty()) return nullptr;
  if (auto* ti = t->underlying()->as<Interface>()) {
    auto& tm = ti->all_methods();
    for (Func* m : ms) {
      Func* f = nullptr;
      for (Func* x : tm)
        if (x->id() == m->id() || (x->name == m->name && same_id(x, m->pkg, m->name))) f = x;
      if (!f) {
        if (static_) return m;
        continue;
      }
      if (!identical(f->type, m->type)) {
        *alt = f;
        return m;
      }
    }
    return nullptr;
  }
  for (Func* m : ms) {
    // Passing false for addressable tests the method set of the type itself, so pointer-receiver
    // methods do not count for a plain value.
    LookupResult r = lookup(t, false, m->name, m->pkg);
    auto* f = r.obj ? r.obj->as<Func>() : nullptr;
    if (!f) {
      if (r.needs_ptr) {
        *ptr_recv = true;
        return m;
      }
      return m;
    }
    if (!f->type) obj_decl(f);
    // A signature containing an invalid type is accepted here, so it causes no missing-method
    // message.
    if (f->type && has_invalid(f->type)) continue;
    if (!f->type || !identical(f->type, m->type)) {
      *alt = f;
      return m;
    }
  }
  return nullptr;
}

std::string Impl::missing_reason(Type* t, Type* iface, Func* m, Func* alt, bool ptr_recv) {
  std::string s = tstr(t) + " does not implement " + tstr(iface);
  if (ptr_recv) return s + " (" + m->name + " method has pointer receiver)";
  if (alt) {
    auto sig_str = [&](Func* f) {
      std::string str = tstr(f->type);
      // Turns a type string such as func(int) string into (int) string, so that the method name
      // can stand in front of it.
      if (str.rfind("func", 0) == 0) str = str.substr(4);
      return f->name + str;
    };
    return s + " (wrong type for " + m->name + " method)\n\t\thave " + sig_str(alt) + "\n\t\twant " + sig_str(m);
  }
  if (auto* p = t->underlying()->as<Pointer>(); p && p->elem->underlying()->kind == TypeKind::Interface)
    return s + " (type " + tstr(t) + " is pointer to interface, not interface)";
  return s + " (missing " + m->name + " method)";
}

// A target that is not an interface, or an invalid t, counts as implemented and gives no message.
// The reason is optional and is written only when the result is false.
bool Impl::implements(Type* t, Type* iface_t, std::string* reason) {
  auto* iface = iface_t->underlying()->as<Interface>();
  if (!iface || is_invalid(t)) return true;
  if (iface->has_type_terms) {
    if (reason) *reason = "cannot use interface " + tstr(iface_t) + " in conversion (contains specific type constraints or is comparable)";
    return false;
  }
  Func* alt;
  bool pr;
  Func* m = missing_method(t, iface, true, &alt, &pr);
  if (!m) return true;
  if (reason) *reason = missing_reason(t, iface_t, m, alt, pr);
  return false;
}

// An interface target passes at once, because a dynamic value may satisfy both interfaces. Unlike
// in implements(), reason must not be null.
bool Impl::assertable_to(Interface* xi, Type* t, std::string* reason, Type* named) {
  if (t->underlying()->kind == TypeKind::Interface) return true;
  Func* alt;
  bool pr;
  Func* m = missing_method(t, xi, false, &alt, &pr);
  if (!m) return true;
  // xi's type for messages: use the interface itself
  *reason = missing_reason(t, named ? named : xi, m, alt, pr);
  return false;
}

}  // namespace zerl::types
