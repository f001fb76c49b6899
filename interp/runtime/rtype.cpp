// Building type descriptors from the checker's types: one per identical type, with Go's spelling,
// layout, comparison functions and method sets.
#include "interp/runtime/rtype.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "interp/runtime/alg.h"
#include "interp/runtime/call.h"
#include "interp/types/context.h"
#include "interp/types/type.h"
#include "interp/types/universe.h"

namespace zerl::rt {

using namespace zerl::types;

namespace {

// Guards the descriptor maps, the hooks and g_count; g_next_owner is atomic and the itab cache has
// its own lock. Being recursive, it lets a thread that already holds it, such as one running a
// release hook, call descriptor_count without deadlock.
std::recursive_mutex g_mu;
// Keyed by the Speller's keyed spelling. Separate checker objects for the same type, say two
// []int, meet here and share one descriptor, which is what lets the rest of the code compare types
// by pointer.
std::unordered_map<std::string, RType*> g_by_key;
// Read while a method set is built, so a binding must be registered before the descriptor of the
// receiver's type is made; a later one does not reach its RMethods.
std::unordered_map<Func*, NativeMethod> g_natives;
// Each interpreter's descriptors, and the pointer types pointer_to made for them.
std::unordered_map<uint32_t, std::vector<RType*>> g_owned;
// A descriptor keeps a pointer to its checker type, so these types must outlive the descriptors
// made from them.
std::unordered_map<uint32_t, std::vector<std::unique_ptr<Pointer>>> g_made;
std::vector<ReleaseHook> g_hooks;
// Incremented before use, so the first owner is 1 and 0 is left to mean the process.
std::atomic<uint32_t> g_next_owner{0};
size_t g_count = 0;

// Interface tables by (interface, dynamic type); a null itab records the missing method.
struct CachedItab {
  const Itab* itab;
  std::string missing;
};
// When both locks are needed, g_mu is taken first (release_owner). itab_of does not hold this one
// while it calls method_entry.
std::mutex g_itab_mu;
std::map<std::pair<const RType*, const RType*>, CachedItab> g_itabs;
// Descriptors under construction by the outermost type_of call; published into Type::rtype when
// it completes so that other threads never see a half-built descriptor.
thread_local int t_depth = 0;
// Pairs of a checker type and the descriptor it will get. Points to a local vector of the
// outermost type_of_locked call and is null when no build is running on this thread.
thread_local std::vector<std::pair<Type*, RType*>>* t_pending = nullptr;

// Go's quoting of a struct tag in a type's spelling.
std::string quote_tag(const std::string& s) {
  // Bytes are read as unsigned so that those from 0x80 up, as in UTF-8 text, pass through
  // unchanged instead of counting as control characters. A byte of value 1 becomes \x01.
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char b[8];
          std::snprintf(b, sizeof b, "\\x%02x", c);
          out += b;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// Writes a type as reflect spells it (keyed=false) or as a canonical identity key (keyed=true:
// named types by address, unexported names with their package).
struct Speller {
  bool keyed;
  std::string out;

  // A variadic parameter is stored as a slice, so the final []int is spelled "...int".
  void tuple(Tuple* t, bool variadic) {
    for (size_t i = 0; i < t->len(); i++) {
      if (i) out += ", ";
      Type* vt = t->at(i);
      if (variadic && i + 1 == t->len()) {
        out += "...";
        if (auto* s = vt->as<Slice>()) vt = s->elem;
      }
      write(vt);
    }
  }
  // Leaves out the word func, so that interface methods can put their name in front instead. A
  // single result goes without parentheses, as in "(int) string", and several get them.
  void signature(Signature* s) {
    out += '(';
    tuple(s->params, s->variadic);
    out += ')';
    size_t n = s->results->len();
    if (n == 1) {
      out += ' ';
      write(s->results->at(0));
    } else if (n > 1) {
      out += " (";
      tuple(s->results, false);
      out += ')';
    }
  }
  void name_of(Object* o) {
    // Unexported names from different packages are different names in Go. Without the path,
    // struct{ x int } from two packages would get the same key and share a descriptor.
    if (keyed && !o->exported() && o->pkg) out += o->pkg->path + ".";
    out += o->name;
  }
  void write(Type* t) {
    if (!t) {
      out += "<nil>";
      return;
    }
    switch (t->kind) {
      case TypeKind::Basic: {
        auto* b = static_cast<Basic*>(t);
        out += basic(default_type(b)->as<Basic>()->bkind)->name;  // byte and rune as uint8 and int32
        return;
      }
      case TypeKind::Pointer:
        out += '*';
        write(t->as<Pointer>()->elem);
        return;
      case TypeKind::Array:
        out += '[' + std::to_string(t->as<Array>()->len) + ']';
        write(t->as<Array>()->elem);
        return;
      case TypeKind::Slice:
        out += "[]";
        write(t->as<Slice>()->elem);
        return;
      case TypeKind::Map:
        out += "map[";
        write(t->as<Map>()->key);
        out += ']';
        write(t->as<Map>()->elem);
        return;
      case TypeKind::Chan: {
        auto* c = t->as<Chan>();
        if (c->dir == syntax::ChanDir::Recv) {
          out += "<-chan ";
        } else if (c->dir == syntax::ChanDir::Send) {
          out += "chan<- ";
        } else {
          out += "chan ";
        }
        auto* e = c->elem->underlying()->as<Chan>();
        // A send or two-way channel of receive-only channels is written "chan (<-chan int)". The
        // test on c->elem->kind leaves out named channel types, which are spelled by name and need
        // no parentheses.
        bool paren = c->dir != syntax::ChanDir::Recv && e && c->elem->kind == TypeKind::Chan &&
                     e->dir == syntax::ChanDir::Recv;
        if (paren) out += '(';
        write(c->elem);
        if (paren) out += ')';
        return;
      }
      case TypeKind::Struct: {
        auto* s = t->as<Struct>();
        if (s->fields.empty()) {
          out += "struct {}";
          return;
        }
        out += "struct { ";
        for (size_t i = 0; i < s->fields.size(); i++) {
          if (i) out += "; ";
          Var* f = s->fields[i];
          if (!f->embedded) {
            name_of(f);
            out += ' ';
          } else if (keyed) {
            out += "=";  // with its name: struct{ int } and struct{ Int } differ (type Int = int)
            name_of(f);
            out += ' ';
          }
          write(f->type);
          // Tags are part of a struct type's identity, so they go into the key as well. The tags
          // vector may be shorter than the fields.
          if (i < s->tags.size() && !s->tags[i].empty()) out += ' ' + quote_tag(s->tags[i]);
        }
        out += " }";
        return;
      }
      case TypeKind::Signature:
        out += "func";
        signature(t->as<Signature>());
        return;
      case TypeKind::Tuple:
        out += '(';
        tuple(t->as<Tuple>(), false);
        out += ')';
        return;
      case TypeKind::Interface: {
        // The methods are written in all_methods order, so two identical interfaces share a key
        // only if they list them in the same order.
        auto& ms = t->as<Interface>()->all_methods();
        if (ms.empty()) {
          out += "interface {}";
          return;
        }
        out += "interface { ";
        for (size_t i = 0; i < ms.size(); i++) {
          if (i) out += "; ";
          name_of(ms[i]);
          signature(ms[i]->sig());
        }
        out += " }";
        return;
      }
      case TypeKind::Named: {
        auto* n = t->as<Named>();
        // The serial alone identifies a named type, for example "N12". Since the underlying type
        // is not written, the spelling of a recursive type ends here.
        if (keyed) {
          out += 'N';
          out += std::to_string(n->serial);
          return;
        }
        // The readable form uses the package's name, not its path, and lists type arguments
        // without spaces: "main.Pair[int,string]".
        if (n->obj && n->obj->pkg) out += n->obj->pkg->name + ".";
        out += n->obj ? n->obj->name : "?";
        if (!n->targs.empty()) {
          out += "[";
          for (size_t i = 0; i < n->targs.size(); i++) {
            if (i) out += ",";
            write(n->targs[i]);
          }
          out += "]";
        }
        return;
      }
      case TypeKind::TypeParam: {
        auto* p = t->as<TypeParam>();
        out += p->obj ? p->obj->name : "?";
        return;
      }
    }
  }
};

// Untyped kinds take the kind of their default type: an untyped rune is Int32, an untyped float
// Float64. Untyped nil is treated as an unsafe.Pointer.
Kind basic_kind(BasicKind b) {
  switch (b) {
    case BasicKind::Bool: case BasicKind::UntypedBool: return Kind::Bool;
    case BasicKind::Int: case BasicKind::UntypedInt: return Kind::Int;
    case BasicKind::Int8: return Kind::Int8;
    case BasicKind::Int16: return Kind::Int16;
    case BasicKind::Int32: case BasicKind::UntypedRune: return Kind::Int32;
    case BasicKind::Int64: return Kind::Int64;
    case BasicKind::Uint: return Kind::Uint;
    case BasicKind::Uint8: return Kind::Uint8;
    case BasicKind::Uint16: return Kind::Uint16;
    case BasicKind::Uint32: return Kind::Uint32;
    case BasicKind::Uint64: return Kind::Uint64;
    case BasicKind::Uintptr: return Kind::Uintptr;
    case BasicKind::Float32: return Kind::Float32;
    case BasicKind::Float64: case BasicKind::UntypedFloat: return Kind::Float64;
    case BasicKind::Complex64: return Kind::Complex64;
    case BasicKind::Complex128: case BasicKind::UntypedComplex: return Kind::Complex128;
    case BasicKind::String: case BasicKind::UntypedString: return Kind::String;
    case BasicKind::UnsafePointer: case BasicKind::UntypedNil: return Kind::UnsafePointer;
    case BasicKind::Invalid: break;
  }
  return Kind::Invalid;
}

// The string by which method sets are sorted: "Close" when pkg is empty, "main.close" when it is
// "main".
std::string method_id(const std::string& name, const std::string& pkg) {
  return pkg.empty() ? name : pkg + "." + name;
}

const RType* type_of_locked(Type* t);

// ---- the process's copies of checker types, for descriptors shared by all interpreters ----

Context& process_types() {
  static Context* c = new Context();
  return *c;
}

// One copy per path, carrying only the path and the name, so nothing in it leads back to an
// interpreter's package. The map has no lock of its own; callers hold g_mu.
Package* process_package(const Package* p) {
  if (!p) return nullptr;
  static std::map<std::string, Package*>* by_path = new std::map<std::string, Package*>();
  Package*& q = (*by_path)[p->path];
  if (!q) {
    q = process_types().make_package();
    q->path = p->path;
    q->name = p->name;
  }
  return q;
}

// The copy of a component type: its descriptor's (a process one, so already a copy).
Type* copied(Type* t) { return t ? type_of_locked(t)->type : nullptr; }

// The object's type is replaced by the one its descriptor holds. The components were built by fill
// before this runs, so the lookup normally finds a finished descriptor.
template <class O>
void copy_object(O* to, O* from) {
  to->type = copied(from->type);
  to->pkg = process_package(from->pkg);
}

Tuple* copy_tuple(Tuple* t) {
  auto* c = process_types().make_type<Tuple>();
  for (Var* v : t->vars) {
    auto* cv = process_types().make_obj<Var>(v->name);
    copy_object(cv, v);
    cv->is_param = v->is_param;
    c->vars.push_back(cv);
  }
  return c;
}

// A copy of composite type t in process memory, made of the copies of its components.
Type* copy_type(Type* t) {
  Context& ctx = process_types();
  switch (t->kind) {
    // These are not copied: type_of_locked asks for copies of composite types only, and a named
    // type is identified by its serial, which a copy would not share.
    case TypeKind::Basic: case TypeKind::Named: case TypeKind::TypeParam: return t;
    case TypeKind::Pointer: return ctx.make_type<Pointer>(copied(t->as<Pointer>()->elem));
    case TypeKind::Array: return ctx.make_type<Array>(copied(t->as<Array>()->elem), t->as<Array>()->len);
    case TypeKind::Slice: return ctx.make_type<Slice>(copied(t->as<Slice>()->elem));
    case TypeKind::Map: return ctx.make_type<Map>(copied(t->as<Map>()->key), copied(t->as<Map>()->elem));
    case TypeKind::Chan: return ctx.make_type<Chan>(t->as<Chan>()->dir, copied(t->as<Chan>()->elem));
    case TypeKind::Tuple: return copy_tuple(t->as<Tuple>());
    case TypeKind::Struct: {
      auto* s = t->as<Struct>();
      auto* c = ctx.make_type<Struct>();
      for (Var* f : s->fields) {
        auto* cf = ctx.make_obj<Var>(f->name);
        copy_object(cf, f);
        cf->is_field = true;
        cf->embedded = f->embedded;
        c->fields.push_back(cf);
      }
      // Copied whole, since tags are matched to fields by index.
      c->tags = s->tags;
      return c;
    }
    case TypeKind::Signature: {
      auto* s = t->as<Signature>();
      auto* c = ctx.make_type<Signature>();
      c->params = copy_tuple(s->params);
      c->results = copy_tuple(s->results);
      c->variadic = s->variadic;
      return c;
    }
    case TypeKind::Interface: {
      auto* c = ctx.make_type<Interface>();
      // The copy declares the complete method list directly, so it needs no reference to the
      // interfaces that the original embeds.
      for (Func* m : t->as<Interface>()->all_methods()) {
        auto* cm = ctx.make_obj<Func>(m->name);
        copy_object(cm, m);
        c->methods.push_back(cm);
      }
      return c;
    }
  }
  return t;
}

// The owner of a descriptor whose components are built: a named type's package's, else any
// component's that is not the process's.
uint32_t owner_of(const RType* r, Type* t) {
  if (auto* n = t->as<Named>()) return n->obj && n->obj->pkg ? n->obj->pkg->rt_owner : 0;
  uint32_t o = 0;
  auto take = [&](const RType* c) {
    // Keeps the first owner that is not 0.
    if (!o && c) o = c->owner;
  };
  take(r->elem);
  take(r->key);
  for (auto& f : r->fields) take(f.type);
  for (auto* p : r->params) take(p);
  for (auto* p : r->results) take(p);
  for (auto& m : r->imethods) take(m.type);
  // An RType has no place for a tuple's variables, so their descriptors are looked up directly.
  if (auto* tu = t->as<Tuple>())
    for (Var* v : tu->vars) take(type_of_locked(v->type));
  return o;
}

// The method set of t (Go's rules: shallowest depth wins, ties and fields at the same depth
// block, pointer-receiver methods only through a pointer).
void method_set(RType* r, Type* t) {
  // The search goes breadth first: current holds the types embedded at one depth, next collects
  // those one level deeper, and names are settled after each level. Interface types get nothing
  // here, as their methods are in imethods.
  bool root_ptr = false;
  Type* root = t;
  if (auto* p = t->as<Pointer>()) {
    root = p->elem;
    root_ptr = true;
    // *T has methods only if T is a named or struct type; **T and *[]int have none.
    if (root->kind != TypeKind::Named && root->kind != TypeKind::Struct) return;
  }
  if (root->underlying()->kind == TypeKind::Interface || root->underlying()->kind == TypeKind::Pointer)
    return;
  if (root->kind != TypeKind::Named && root->kind != TypeKind::Struct) return;

  struct Entry {
    Type* type;
    // Field indices from the root: {2, 0} means field 2 of the root, then field 0 of that field's
    // type.
    std::vector<int> path;
    bool indirect;
  };
  struct Found {
    int count = 0;
    Func* method = nullptr;  // null for a field
    // Points into current, which must therefore stay unchanged until the names of this depth are
    // settled; new entries go to next.
    Entry* at = nullptr;
    bool via_iface = false;
  };
  std::vector<Entry> current{{root, {}, root_ptr}};
  std::vector<Named*> seen;
  std::map<std::string, bool> decided;  // id -> decided at a shallower depth
  std::vector<RMethod> out;
  while (!current.empty()) {
    std::vector<Entry> next;
    std::map<std::string, Found> found;
    for (auto& e : current) {
      Type* u = e.type;
      if (auto* n = e.type->as<Named>()) {
        // Ends the search on embedding cycles such as type T struct { *T }.
        if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
        seen.push_back(n);
        for (Func* m : n->methods) {
          auto& f = found[m->id()];
          f.count++;
          f.method = m;
          f.at = &e;
        }
        u = n->underlying();
      }
      if (auto* s = u->as<Struct>()) {
        for (size_t i = 0; i < s->fields.size(); i++) {
          Var* fv = s->fields[i];
          auto& f = found[fv->id()];
          f.count++;
          // A field counts like a method of the same name and clears the method, so it hides
          // deeper methods while adding none itself.
          f.method = nullptr;
          if (fv->embedded) {
            Type* ft = fv->type;
            bool ptr = false;
            if (auto* p = ft->as<Pointer>()) {
              ft = p->elem;
              ptr = true;
            }
            // Once a pointer has been crossed the rest of the path stays indirect, because
            // everything behind it can be addressed.
            Entry ne{ft, e.path, e.indirect || ptr};
            ne.path.push_back(int(i));
            next.push_back(std::move(ne));
          }
        }
      } else if (auto* it = u->as<Interface>(); it && !e.path.empty()) {
        // An embedded interface offers its methods for promotion. The path test above keeps the
        // root itself out of this.
        for (Func* m : it->all_methods()) {
          auto& f = found[m->id()];
          f.count++;
          f.method = m;
          f.at = &e;
          f.via_iface = true;
        }
      }
    }
    for (auto& [id, f] : found) {
      if (decided.count(id)) continue;
      // Set before the checks below, so that a name dropped as ambiguous or as a field still
      // blocks the same name at greater depths. With a field Close at depth 0, a Close method of
      // an embedded type is not promoted.
      decided[id] = true;
      if (f.count != 1 || !f.method) continue;
      Func* m = f.method;
      bool ptr_recv = !f.via_iface && m->ptr_recv;
      // For func (p *T) M(), M is in the set of *T but not of T. A struct embedding *T gets M
      // either way, since the embedded pointer makes the path indirect.
      if (ptr_recv && !f.at->indirect) continue;  // needs an addressable receiver
      RMethod rm{};
      rm.name = m->name;
      rm.pkg_path = (!m->exported() && m->pkg) ? m->pkg->path : "";
      // Descriptors of func types ignore the receiver.
      rm.type = type_of_locked(m->type);
      rm.obj = m;
      rm.path = f.at->path;
      rm.indirect = f.at->indirect;
      rm.ptr_recv = ptr_recv;
      rm.via_interface = f.via_iface;
      auto nit = g_natives.find(m);
      rm.native = nit == g_natives.end() ? nullptr : nit->second;
      rm.entry = nullptr;
      out.push_back(std::move(rm));
    }
    current = std::move(next);
  }
  std::sort(out.begin(), out.end(), [](const RMethod& a, const RMethod& b) {
    return method_id(a.name, a.pkg_path) < method_id(b.name, b.pkg_path);
  });
  // Replaces the old list, so pointers to RMethods are stable only once construction has finished.
  r->methods = std::move(out);
}

// Fills r for t. Size, spelling, name and method set come from t itself, kind and components from
// its underlying type: type IDs []int gets kind Slice and elem int but keeps its own name.
void fill(RType* r, Type* t) {
  Type* u = t->underlying();
  r->type = t;
  r->size = t->size();
  r->align = t->align();
  Speller sp{false, {}};
  sp.write(t);
  r->str = std::move(sp.out);
  if (auto* n = t->as<Named>()) {
    r->named = true;
    r->name = n->obj ? n->obj->name : "";
    // A generic type's name includes its arguments. Cutting after the first dot turns
    // "main.Pair[main.T]" into "Pair[main.T]"; if there is no dot, npos + 1 wraps to 0 and the
    // whole string stays.
    if (!n->targs.empty()) r->name = r->str.substr(r->str.find('.') + 1);
    r->pkg_path = n->obj && n->obj->pkg ? n->obj->pkg->path : "";
  } else if (auto* b = t->as<Basic>()) {
    r->named = true;
    if (b->bkind == BasicKind::UnsafePointer) {
      r->name = "Pointer";
      r->pkg_path = "unsafe";
    } else {
      r->name = r->str;
    }
  }
  switch (u->kind) {
    case TypeKind::Basic:
      r->kind = basic_kind(static_cast<Basic*>(u)->bkind);
      r->has_pointers = r->kind == Kind::String || r->kind == Kind::UnsafePointer;
      break;
    case TypeKind::Pointer:
      r->kind = Kind::Pointer;
      r->has_pointers = true;
      r->elem = type_of_locked(u->as<Pointer>()->elem);
      break;
    case TypeKind::Array: {
      auto* a = u->as<Array>();
      r->kind = Kind::Array;
      r->elem = type_of_locked(a->elem);
      r->len = a->len;
      r->has_pointers = a->len > 0 && r->elem->has_pointers;
      break;
    }
    case TypeKind::Slice:
      r->kind = Kind::Slice;
      r->has_pointers = true;
      r->elem = type_of_locked(u->as<Slice>()->elem);
      break;
    case TypeKind::Map:
      r->kind = Kind::Map;
      r->has_pointers = true;
      r->key = type_of_locked(u->as<Map>()->key);
      r->elem = type_of_locked(u->as<Map>()->elem);
      break;
    case TypeKind::Chan: {
      auto* c = u->as<Chan>();
      r->kind = Kind::Chan;
      r->has_pointers = true;
      r->elem = type_of_locked(c->elem);
      r->chan_dir = c->dir == syntax::ChanDir::Send ? 1 : c->dir == syntax::ChanDir::Recv ? 2 : 0;
      break;
    }
    case TypeKind::Struct: {
      auto* s = u->as<Struct>();
      r->kind = Kind::Struct;
      auto& offs = s->offsets();
      for (size_t i = 0; i < s->fields.size(); i++) {
        Var* f = s->fields[i];
        RField rf;
        rf.name = f->name;
        rf.pkg_path = (!f->exported() && f->pkg) ? f->pkg->path : "";
        rf.type = type_of_locked(f->type);
        rf.offset = offs[i];
        // A struct may have fewer tags than fields; the missing ones read as empty.
        rf.tag = i < s->tags.size() ? s->tags[i] : "";
        rf.embedded = f->embedded;
        rf.exported = f->exported();
        if (rf.type->has_pointers) r->has_pointers = true;
        r->fields.push_back(std::move(rf));
      }
      break;
    }
    case TypeKind::Signature: {
      auto* s = u->as<Signature>();
      r->kind = Kind::Func;
      r->has_pointers = true;
      // A variadic function keeps its last parameter as a slice: func(...int) has the single
      // parameter []int and variadic set.
      for (auto* v : s->params->vars) r->params.push_back(type_of_locked(v->type));
      for (auto* v : s->results->vars) r->results.push_back(type_of_locked(v->type));
      r->variadic = s->variadic;
      break;
    }
    case TypeKind::Interface:
      r->kind = Kind::Interface;
      r->has_pointers = true;
      for (Func* m : u->as<Interface>()->all_methods()) {
        RIMethod im;
        im.name = m->name;
        im.pkg_path = (!m->exported() && m->pkg) ? m->pkg->path : "";
        im.type = type_of_locked(m->type);
        r->imethods.push_back(std::move(im));
      }
      break;
    // Tuples end up here, having no run-time kind. They still get a descriptor, with a size and a
    // spelling.
    default:
      r->kind = Kind::Invalid;
      break;
  }
  // Interfaces count as comparable although the value inside may not be; that shows only when
  // equal or hash runs on it.
  r->comparable = r->kind != Kind::Invalid && r->kind != Kind::Func && r->kind != Kind::Map &&
                  r->kind != Kind::Slice;
  if (r->kind == Kind::Array) r->comparable = r->elem->comparable;
  if (r->kind == Kind::Struct)
    for (auto& f : r->fields) r->comparable = r->comparable && f.type->comparable;
  if (r->comparable) {
    r->equal = equal_fn(r->kind);
    r->hash = hash_fn(r->kind);
  }
  method_set(r, t);
}

// The caller must hold g_mu. Tries the cached pointer, then the key map, and only then builds a
// descriptor, recursing through fill for the components.
const RType* type_of_locked(Type* t) {
  if (!t) return nullptr;
  // An alias such as byte is a Basic object of its own. It borrows the descriptor of the standard
  // object for its kind, here uint8.
  if (auto* b = t->as<Basic>(); b && b != basic(b->bkind)) {
    const RType* r = type_of_locked(basic(b->bkind));  // byte, rune
    __atomic_store_n(&t->rtype, const_cast<RType*>(r), __ATOMIC_RELEASE);
    return r;
  }
  if (void* c = __atomic_load_n(&t->rtype, __ATOMIC_ACQUIRE)) return static_cast<const RType*>(c);
  Speller key{true, {}};
  key.write(t);
  auto it = g_by_key.find(key.out);
  if (it != g_by_key.end()) {
    // Inside a build the descriptor found may itself be unfinished, so the link waits in the
    // pending list. At depth 0 no build is running and it can be published at once.
    if (t_depth == 0) __atomic_store_n(&t->rtype, it->second, __ATOMIC_RELEASE);
    else t_pending->push_back({t, it->second});
    return it->second;
  }
  auto* r = new RType();
  g_count++;
  // Entered before fill so that recursive types end: for type Node struct { next *Node }, building
  // *Node asks for Node again and gets this r.
  g_by_key.emplace(std::move(key.out), r);
  std::vector<std::pair<Type*, RType*>> pending;
  bool outer = t_depth == 0;
  if (outer) t_pending = &pending;
  t_depth++;
  t_pending->push_back({t, r});
  // A named type's owner is known before its components, which may refer back to it.
  if (auto* n = t->as<Named>()) r->owner = n->obj && n->obj->pkg ? n->obj->pkg->rt_owner : 0;
  fill(r, t);
  r->owner = owner_of(r, t);
  if (r->owner) {
    g_owned[r->owner].push_back(r);
  } else if (t->kind != TypeKind::Basic && t->kind != TypeKind::Named && t->kind != TypeKind::TypeParam) {
    // Shared by every interpreter: made independent of the one whose type it was built from.
    Type* c = copy_type(t);
    r->type = c;
    // Run again on the copy, so that the methods refer to the copy's objects and not to those of
    // the interpreter that asked first.
    method_set(r, c);
    // The copy must lead to the same descriptor when it is later used as a component.
    t_pending->push_back({c, r});
  }
  t_depth--;
  if (outer) {
    // Everything reachable from these descriptors is complete by now. The release stores pair with
    // the acquire loads in type_of, which reads rtype without the lock.
    for (auto& [ty, rt] : pending) __atomic_store_n(&ty->rtype, rt, __ATOMIC_RELEASE);
    t_pending = nullptr;
  }
  return r;
}

}  // namespace

const RType* type_of(Type* t) {
  if (!t) return nullptr;
  // Once the type is published no lock is needed. A thread that misses here checks again under the
  // lock, as another may have built the descriptor in the meantime.
  if (void* c = __atomic_load_n(&t->rtype, __ATOMIC_ACQUIRE)) return static_cast<const RType*>(c);
  std::lock_guard<std::recursive_mutex> lock(g_mu);
  return type_of_locked(t);
}

// t must not be null. The result is cached in t->ptr_to, which is read first without the lock and
// then again with it.
const RType* pointer_to(const RType* t) {
  if (const RType* p = __atomic_load_n(&t->ptr_to, __ATOMIC_ACQUIRE)) return p;
  std::lock_guard<std::recursive_mutex> lock(g_mu);
  if (t->ptr_to) return t->ptr_to;
  // Pointer types made here live as long as t's owner.
  auto& made = g_made[t->owner];
  // The vector holds unique_ptrs, so a Pointer keeps its address as the vector grows. If *T is
  // already known under its key, the existing descriptor is returned.
  made.push_back(std::make_unique<Pointer>(t->type));
  const RType* p = type_of_locked(made.back().get());
  __atomic_store_n(&t->ptr_to, p, __ATOMIC_RELEASE);
  return p;
}

void register_native_method(Func* method, NativeMethod fn) {
  std::lock_guard<std::recursive_mutex> lock(g_mu);
  // A second registration for the same method replaces the first.
  g_natives[method] = fn;
}

NativeMethod native_method_of(Func* method) {
  std::lock_guard<std::recursive_mutex> lock(g_mu);
  auto it = g_natives.find(method);
  return it == g_natives.end() ? nullptr : it->second;
}

// The result points into t->methods and is valid as long as t. One set can hold unexported methods
// of the same name from different packages, which is why the path is compared too.
const RMethod* find_method(const RType* t, std::string_view name, std::string_view pkg_path) {
  if (!t) return nullptr;
  for (auto& m : t->methods)
    if (m.name == name && (m.pkg_path.empty() || m.pkg_path == pkg_path)) return &m;
  return nullptr;
}

uint32_t new_owner() { return ++g_next_owner; }

void add_release_hook(ReleaseHook h) {
  std::lock_guard<std::recursive_mutex> lock(g_mu);
  g_hooks.push_back(h);
}

size_t descriptor_count() {
  std::lock_guard<std::recursive_mutex> lock(g_mu);
  return g_count;
}

// The order matters: keys and itabs go first so that no lookup can return a dying descriptor, then
// the hooks run, then the memory is freed.
void release_owner(uint32_t owner) {
  std::lock_guard<std::recursive_mutex> lock(g_mu);
  auto it = g_owned.find(owner);
  // Process-owned descriptors are not listed in g_owned, so owner 0 ends here and frees nothing.
  if (it == g_owned.end()) return;
  std::vector<RType*> gone = std::move(it->second);
  g_owned.erase(it);
  std::unordered_set<const RType*> set(gone.begin(), gone.end());
  std::erase_if(g_by_key, [&](const auto& e) { return set.count(e.second) != 0; });
  {
    std::lock_guard<std::mutex> lk(g_itab_mu);
    for (auto i = g_itabs.begin(); i != g_itabs.end();) {
      // An entry goes if either side is being freed, since a process-owned interface may be paired
      // with an interpreter's type and the reverse.
      if (!set.count(i->first.first) && !set.count(i->first.second)) {
        ++i;
        continue;
      }
      // Cached failures have no table to free. The two deletes match the new[] and the raw
      // operator new in itab_of.
      if (const Itab* tab = i->second.itab) {
        delete[] tab->methods;
        ::operator delete(const_cast<Itab*>(tab));
      }
      i = g_itabs.erase(i);
    }
  }
  std::vector<const RType*> view(gone.begin(), gone.end());
  // Called while the descriptors still exist, so a hook may read them as well as use them as keys.
  for (ReleaseHook h : g_hooks) h(view);
  for (RType* r : gone) delete r;
  g_count -= gone.size();
  // Last, because the descriptors deleted above could point to these pointer types.
  g_made.erase(owner);
}

// Looks in the cache, builds without the lock, then locks again to insert. Failures are cached
// too, with the missing method's name; on success *missing becomes empty.
const Itab* itab_of(const RType* inter, const RType* type, std::string* missing) {
  auto& mu = g_itab_mu;
  auto& cache = g_itabs;
  {
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find({inter, type});
    if (it != cache.end()) {
      if (missing) *missing = it->second.missing;
      return it->second.itab;
    }
  }
  size_t n = inter->imethods.size();
  auto** ms = new const RMethod*[n ? n : 1];
  std::string miss;
  for (size_t i = 0; i < n; i++) {
    auto& im = inter->imethods[i];
    const RMethod* m = find_method(type, im.name, im.pkg_path);
    // Identical types share one descriptor, so comparing pointers is enough to compare signatures.
    // A method of the right name but another signature counts as missing.
    if (!m || m->type != im.type || m->pkg_path != im.pkg_path) {
      miss = im.name;
      break;
    }
    ms[i] = m;
  }
  Itab* tab = nullptr;
  if (miss.empty()) {
    // fun is a flexible array member, so its slots are allocated behind the struct: with 8-byte
    // pointers, two methods need 24 + 16 = 40 bytes.
    void* mem = ::operator new(sizeof(Itab) + n * sizeof(void*));
    tab = static_cast<Itab*>(mem);
    tab->inter = inter;
    tab->type = type;
    tab->methods = ms;
    for (size_t i = 0; i < n; i++) tab->fun[i] = method_entry(type, ms[i]);
  } else {
    delete[] ms;
  }
  std::lock_guard<std::mutex> lock(mu);
  // emplace leaves an existing entry alone, so all callers get the same table for a pair.
  auto [it, fresh] = cache.emplace(std::make_pair(inter, type), CachedItab{tab, miss});
  if (!fresh && tab) {  // another thread won the race; keep its table
    delete[] ms;
    ::operator delete(tab);
  }
  if (missing) *missing = it->second.missing;
  return it->second.itab;
}

// Unsigned kinds and bool are handed to load_uint, which in turn hands signed kinds back here. The
// two sets do not overlap, so the calls cannot loop. A uint64 of 2^64 - 1 comes out as -1, and
// kinds that are not integers or bool give 0.
int64_t load_int(const RType* t, const void* p) {
  switch (t->kind) {
    case Kind::Int8: return *static_cast<const int8_t*>(p);
    case Kind::Int16: return *static_cast<const int16_t*>(p);
    case Kind::Int32: return *static_cast<const int32_t*>(p);
    case Kind::Int: case Kind::Int64: return *static_cast<const int64_t*>(p);
    case Kind::Bool: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint:
    case Kind::Uint64: case Kind::Uintptr: return int64_t(load_uint(t, p));
    default: return 0;
  }
}

// Signed values are sign-extended first: an int8 of -1 gives 2^64 - 1.
uint64_t load_uint(const RType* t, const void* p) {
  switch (t->kind) {
    case Kind::Bool: case Kind::Uint8: return *static_cast<const uint8_t*>(p);
    case Kind::Uint16: return *static_cast<const uint16_t*>(p);
    case Kind::Uint32: return *static_cast<const uint32_t*>(p);
    case Kind::Uint: case Kind::Uint64: case Kind::Uintptr: return *static_cast<const uint64_t*>(p);
    case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int: case Kind::Int64:
      return uint64_t(load_int(t, p));
    default: return 0;
  }
}

// Integers are converted by value, and 64-bit ones above 2^53 may be rounded. Other kinds fall
// through to load_uint, so true gives 1 and a string 0.
double load_float(const RType* t, const void* p) {
  if (t->kind == Kind::Float32) return *static_cast<const float*>(p);
  if (t->kind == Kind::Float64) return *static_cast<const double*>(p);
  if (t->is_signed()) return double(load_int(t, p));
  return double(load_uint(t, p));
}

}  // namespace zerl::rt
