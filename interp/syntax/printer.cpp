/*
 * Turns syntax trees back into short source text by walking the nodes recursively and appending to
 * one string. expr() is the core; the helpers for lists, fields, signatures and statements add the
 * separators and call back into it. The three public functions each use a fresh Printer, so
 * nothing carries over between calls. Spacing is fixed rather than taken from the source.
 */
#include "interp/syntax/printer.h"

namespace zerl::syntax {

namespace {

class Printer {
 public:
  std::string out;

  // A null x adds nothing, so optional parts can be passed without a test: s[lo:] has a null high
  // bound and still prints correctly. Kinds without a case print "?".
  void expr(const Expr* x) {
    if (!x) return;
    switch (x->kind) {
      case NodeKind::BadExpr:
        out += "BadExpr";
        break;
      case NodeKind::Ident:
        out += static_cast<const Ident*>(x)->name;
        break;
      case NodeKind::Ellipsis:
        out += "...";
        expr(static_cast<const Ellipsis*>(x)->elt);
        break;
      case NodeKind::BasicLit:
        out += static_cast<const BasicLit*>(x)->value;
        break;
      case NodeKind::FuncLit: {
        auto* f = static_cast<const FuncLit*>(x);
        expr(f->ftype);
        // A missing body and an empty one both print as " {}".
        out += f->body && !f->body->list.empty() ? " {…}" : " {}";
        break;
      }
      case NodeKind::CompositeLit: {
        auto* c = static_cast<const CompositeLit*>(x);
        expr(c->ltype);
        out += c->elts.empty() ? "{}" : "{…}";
        break;
      }
      case NodeKind::ParenExpr:
        out += '(';
        expr(static_cast<const ParenExpr*>(x)->x);
        out += ')';
        break;
      case NodeKind::SelectorExpr: {
        auto* s = static_cast<const SelectorExpr*>(x);
        expr(s->x);
        out += '.';
        expr(s->sel);
        break;
      }
      case NodeKind::IndexExpr: {
        auto* ix = static_cast<const IndexExpr*>(x);
        expr(ix->x);
        out += '[';
        list(ix->indices);
        out += ']';
        break;
      }
      case NodeKind::SliceExpr: {
        auto* s = static_cast<const SliceExpr*>(x);
        expr(s->x);
        out += '[';
        expr(s->low);
        out += ':';
        expr(s->high);
        // The flag, not a null max, decides on the second colon.
        if (s->slice3) {
          out += ':';
          expr(s->max);
        }
        out += ']';
        break;
      }
      case NodeKind::TypeAssertExpr: {
        auto* a = static_cast<const TypeAssertExpr*>(x);
        expr(a->x);
        out += ".(";
        // A null type stands for the x.(type) form of a type switch.
        if (a->atype) {
          expr(a->atype);
        } else {
          out += "type";
        }
        out += ')';
        break;
      }
      case NodeKind::CallExpr: {
        auto* c = static_cast<const CallExpr*>(x);
        expr(c->fun);
        out += '(';
        list(c->args);
        if (c->has_dots()) out += "...";
        out += ')';
        break;
      }
      case NodeKind::StarExpr:
        out += '*';
        expr(static_cast<const StarExpr*>(x)->x);
        break;
      case NodeKind::UnaryExpr: {
        auto* u = static_cast<const UnaryExpr*>(x);
        out += tok_string(u->op);
        expr(u->x);
        break;
      }
      // No parentheses are worked out from precedence. (a + b) * c keeps its pair because the tree
      // has a ParenExpr there; a tree built without that node would print as a + b * c.
      case NodeKind::BinaryExpr: {
        auto* b = static_cast<const BinaryExpr*>(x);
        expr(b->x);
        out += ' ';
        out += tok_string(b->op);
        out += ' ';
        expr(b->y);
        break;
      }
      case NodeKind::KeyValueExpr: {
        auto* kv = static_cast<const KeyValueExpr*>(x);
        expr(kv->key);
        out += ": ";
        expr(kv->value);
        break;
      }
      case NodeKind::ArrayType: {
        auto* a = static_cast<const ArrayType*>(x);
        out += '[';
        // A null length prints "[]", a slice type. An Ellipsis node without an element prints
        // "[...]".
        expr(a->len);
        out += ']';
        expr(a->elt);
        break;
      }
      case NodeKind::StructType:
        out += "struct{";
        fields(static_cast<const StructType*>(x)->fields, "; ");
        out += '}';
        break;
      case NodeKind::FuncType:
        out += "func";
        signature(static_cast<const FuncType*>(x));
        break;
      case NodeKind::InterfaceType: {
        out += "interface{";
        auto* fl = static_cast<const InterfaceType*>(x)->methods;
        bool first = true;
        // A null method list is replaced by an empty vector. The conditional yields a temporary,
        // which the range-for keeps alive until the loop ends.
        for (const Field* f : fl ? fl->list : std::vector<Field*>{}) {
          if (!first) out += "; ";
          first = false;
          if (!f->names.empty()) {
            out += f->names[0]->name;
            // A method prints its name and then the signature without "func", giving M() in the
            // list. Embedded types and unions have no name and go to expr() below.
            if (auto* ft = f->ftype->as<FuncType>()) {
              signature(ft);
              continue;
            }
          }
          expr(f->ftype);
        }
        out += '}';
        break;
      }
      case NodeKind::MapType: {
        auto* m = static_cast<const MapType*>(x);
        out += "map[";
        expr(m->key);
        out += ']';
        expr(m->value);
        break;
      }
      case NodeKind::ChanType: {
        auto* c = static_cast<const ChanType*>(x);
        if (c->dir == ChanDir::Recv) out += "<-";
        out += "chan";
        if (c->dir == ChanDir::Send) out += "<-";
        out += ' ';
        auto* e = c->value ? c->value->as<ChanType>() : nullptr;
        // Without parentheses, a chan of <-chan int would print as "chan <-chan int", which reads
        // back as a send-only channel of chan int. If the tree already holds a ParenExpr here, e
        // is null and no second pair is added.
        if (c->dir == ChanDir::Both && e && e->dir == ChanDir::Recv) {
          out += '(';
          expr(c->value);
          out += ')';
        } else {
          expr(c->value);
        }
        break;
      }
      default:
        out += "?";
    }
  }

  void list(const std::vector<Expr*>& l) {
    for (size_t i = 0; i < l.size(); i++) {
      if (i) out += ", ";
      expr(l[i]);
    }
  }

  // Names that share a type are printed together, as in "a, b int"; an unnamed field prints just
  // its type. The caller picks the separator: "; " for struct fields, ", " for parameters.
  void fields(const FieldList* fl, const char* sep) {
    if (!fl) return;
    for (size_t i = 0; i < fl->list.size(); i++) {
      const Field* f = fl->list[i];
      if (i) out += sep;
      for (size_t k = 0; k < f->names.size(); k++) {
        if (k) out += ", ";
        out += f->names[k]->name;
      }
      if (!f->names.empty()) out += ' ';
      expr(f->ftype);
      if (f->tag) {
        out += ' ';
        out += f->tag->value;
      }
    }
  }

  // Leaves out the word "func", so function types and interface methods can share it.
  void signature(const FuncType* ft) {
    if (ft->type_params) {
      out += '[';
      fields(ft->type_params, ", ");
      out += ']';
    }
    out += '(';
    fields(ft->params, ", ");
    out += ')';
    const FieldList* r = ft->results;
    if (!r || r->list.empty()) return;
    out += ' ';
    // One unnamed result stands bare, as in func() int. A named result or several need
    // parentheses: (n int), (int, error).
    if (r->list.size() == 1 && r->list[0]->names.empty()) {
      expr(r->list[0]->ftype);
    } else {
      out += '(';
      fields(r, ", ");
      out += ')';
    }
  }

  // Unlike expr(), this needs a non-null s. Kinds without a case print the word "statement".
  void stmt(const Stmt* s) {
    switch (s->kind) {
      case NodeKind::ExprStmt:
        expr(static_cast<const ExprStmt*>(s)->x);
        break;
      case NodeKind::SendStmt: {
        auto* snd = static_cast<const SendStmt*>(s);
        expr(snd->chan);
        out += " <- ";
        expr(snd->value);
        break;
      }
      case NodeKind::IncDecStmt: {
        auto* i = static_cast<const IncDecStmt*>(s);
        expr(i->x);
        out += tok_string(i->tok);
        break;
      }
      case NodeKind::AssignStmt: {
        auto* a = static_cast<const AssignStmt*>(s);
        list(a->lhs);
        out += ' ';
        out += tok_string(a->tok);
        out += ' ';
        list(a->rhs);
        break;
      }
      case NodeKind::RangeStmt: {
        auto* r = static_cast<const RangeStmt*>(s);
        // Without a key there is no token to print either, giving "range ch"; otherwise the form
        // is "k, v := range m". The leading "for" is left out.
        if (r->key) {
          expr(r->key);
          if (r->value) {
            out += ", ";
            expr(r->value);
          }
          out += ' ';
          out += tok_string(r->tok);
          out += ' ';
        }
        out += "range ";
        expr(r->x);
        break;
      }
      default:
        out += "statement";
    }
  }
};

}  // namespace

std::string expr_string(const Expr* x) {
  Printer p;
  p.expr(x);
  return p.out;
}

std::string expr_list_string(const std::vector<Expr*>& list) {
  Printer p;
  p.list(list);
  return p.out;
}

std::string stmt_string(const Stmt* s) {
  Printer p;
  p.stmt(s);
  return p.out;
}

}  // namespace zerl::syntax
