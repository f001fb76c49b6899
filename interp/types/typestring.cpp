// Go's spelling of types, as %T and the checker's messages print them.
#include "interp/types/typestring.h"

#include "interp/types/constant.h"

namespace zerl::types {

namespace {

// Appends to out while recursing through the type. rel also selects the form: null gives the
// run-time spelling, as in "struct {}", and a package gives the compact message spelling, as in
// "struct{}", with parameter names.
struct Writer {
  Package* rel;
  std::string out;
  std::vector<Type*> seen;  // interfaces being written, to stop on cycles

  void tuple(Tuple* t, bool variadic) {
    out += '(';
    for (size_t i = 0; i < t->len(); i++) {
      if (i) out += ", ";
      Var* v = t->vars[i];
      if (rel && !v->name.empty()) out += v->name + " ";  // messages show parameter names
      // The last parameter of a variadic signature holds a slice, so its element is written after
      // the dots: []string becomes ...string. A type that isn't a slice falls through and is
      // written whole.
      if (variadic && i + 1 == t->len()) {
        out += "...";
        if (auto* s = v->type->as<Slice>()) {
          write(s->elem);
          continue;
        }
      }
      write(v->type);
    }
    out += ')';
  }

  // Writes only parameters and results, so that it can follow either "func" or a method name.
  void signature(Signature* s) {
    tuple(s->params, s->variadic);
    size_t n = s->results->len();
    if (n == 0) return;
    out += ' ';
    // A lone result goes without parentheses unless its name is shown: func() int, but func() (n
    // int) in messages.
    if (n == 1 && (!rel || s->results->vars[0]->name.empty())) {
      write(s->results->at(0));
      return;
    }
    tuple(s->results, false);
  }

  void write(Type* t) {
    if (!t) {
      out += "<nil>";
      return;
    }
    switch (t->kind) {
      case TypeKind::Basic:
        out += static_cast<Basic*>(t)->name;
        return;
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
      // A receive-only element needs parentheses inside a two-way channel, because chan <-chan int
      // would be read as chan<- (chan int). After an explicit arrow there is no such ambiguity.
      case TypeKind::Chan: {
        auto* c = t->as<Chan>();
        bool paren = false;
        if (c->dir == syntax::ChanDir::Recv) {
          out += "<-chan ";
        } else if (c->dir == syntax::ChanDir::Send) {
          out += "chan<- ";
        } else {
          out += "chan ";
          auto* e = c->elem->as<Chan>();
          paren = e && e->dir == syntax::ChanDir::Recv;
        }
        if (paren) out += '(';
        write(c->elem);
        if (paren) out += ')';
        return;
      }
      case TypeKind::Struct: {
        auto* s = t->as<Struct>();
        if (s->fields.empty()) {
          out += rel ? "struct{}" : "struct {}";
          return;
        }
        out += rel ? "struct{" : "struct { ";
        for (size_t i = 0; i < s->fields.size(); i++) {
          if (i) out += "; ";
          Var* f = s->fields[i];
          if (!f->embedded) out += f->name + " ";
          write(f->type);
          if (!s->tags[i].empty()) {
            // Wrapping the tag in a String constant reuses its quoting, so json:"b" comes out as
            // "json:\"b\"".
            Constant c;
            c.kind = Constant::String;
            c.s = s->tags[i];
            out += ' ' + c.str();
          }
        }
        out += rel ? "}" : " }";
        return;
      }
      case TypeKind::Signature:
        out += "func";
        signature(t->as<Signature>());
        return;
      case TypeKind::Tuple:
        tuple(t->as<Tuple>(), false);
        return;
      case TypeKind::Interface: {
        auto* it = t->as<Interface>();
        // seen holds just the interfaces enclosing the current position, because each is popped
        // when finished. A repeated interface is therefore written in full, and only one nested in
        // itself is cut short.
        for (auto* s : seen)
          if (s == t) {
            out += "interface{...}";
            return;
          }
        if (it->methods.empty() && it->embeddeds.empty()) {
          out += rel ? "interface{}" : "interface {}";
          return;
        }
        seen.push_back(t);
        if (!rel) {
          // the run-time form lists the whole method set, unexported names qualified
          auto& all = it->all_methods();
          // The method set can be empty even though embeddeds is not, for example when only an
          // empty interface is embedded.
          if (all.empty()) {
            out += "interface {}";
          } else {
            out += "interface { ";
            for (size_t i = 0; i < all.size(); i++) {
              if (i) out += "; ";
              if (!all[i]->exported() && all[i]->pkg) out += all[i]->pkg->name + ".";
              out += all[i]->name;
              signature(all[i]->sig());
            }
            out += " }";
          }
          // Every return after the push must pop, or a later sibling use of this interface would
          // be taken for a cycle.
          seen.pop_back();
          return;
        }
        out += "interface{";
        // Shared by both loops, so the separator also appears between the last embedded type and
        // the first method.
        bool first = true;
        for (auto* e : it->embeddeds) {
          if (!first) out += "; ";
          first = false;
          write(e);
        }
        for (auto* m : it->methods) {
          if (!first) out += "; ";
          first = false;
          out += m->name;
          signature(m->sig());
        }
        out += "}";
        seen.pop_back();
        return;
      }
      case TypeKind::Named:
      case TypeKind::TypeParam: {
        TypeName* obj = t->kind == TypeKind::Named ? t->as<Named>()->obj : t->as<TypeParam>()->obj;
        if (!obj) {
          out += "?";
          return;
        }
        // Predeclared types such as error have no package and stay bare, as do types of rel. Type
        // parameters are never qualified. With a null rel, a named type that has a package is
        // always qualified.
        if (obj->pkg && obj->pkg != rel && t->kind == TypeKind::Named) out += obj->pkg->name + ".";
        out += obj->name;
        if (auto* n = t->as<Named>(); n && !n->targs.empty()) {
          // messages separate type arguments with ", ", the run-time form with ","
          out += "[";
          for (size_t i = 0; i < n->targs.size(); i++) {
            if (i) out += rel ? ", " : ",";
            write(n->targs[i]);
          }
          out += "]";
        }
        return;
      }
    }
  }
};

}  // namespace

// Each call starts with a fresh Writer, so cycle tracking never carries over between types.
std::string type_string(Type* t, Package* rel) {
  Writer w{rel, {}, {}};
  w.write(t);
  return w.out;
}

}  // namespace zerl::types
