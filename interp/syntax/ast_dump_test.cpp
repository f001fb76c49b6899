/*
 * Turns a syntax tree into one line of nested parentheses, so that a tree can be compared as plain
 * text. dump makes a Dumper and hands it the root; node picks a case by kind, opens a group,
 * visits the children in a fixed order and closes the group. The text grows in a single shared
 * string, and spacing is decided from its last character, so pieces must be written strictly left
 * to right. Absent children mostly print as "_" to hold their position, while a few optional parts
 * are left out altogether.
 */
#include "interp/syntax/ast_dump_test.h"

namespace zerl::syntax {

namespace {

class Dumper {
 public:
  std::string out;

  // Writes the separator before a new item: nothing at the start of the text or right after '(',
  // otherwise one space. After "(call" an item f gives "(call f", and after a bare "(" it gives
  // "(f".
  void sp() {
    if (!out.empty() && out.back() != '(') out += ' ';
  }
  void atom(std::string_view s) {
    sp();
    out += s;
  }
  // The head is added directly after the parenthesis. An empty head leaves '(' as the last
  // character, so the first child follows it without a space.
  void open(std::string_view head) {
    sp();
    out += '(';
    out += head;
  }
  void close() { out += ')'; }

  // Null elements are not skipped; node prints them as "_", so the count of items stays visible.
  template <class T>
  void all(const std::vector<T*>& v) {
    for (auto* n : v) node(n);
  }
  // Wraps a list in its own parentheses, which keeps neighbouring lists apart; an empty list
  // prints "()".
  template <class T>
  void group(const std::vector<T*>& v) {
    open("");
    all(v);
    close();
  }

  // Prints a field list as a group of groups, one for each field. Names that share a type are
  // joined by commas: a, b int followed by c string gives "((a,b int) (c string))". A null list
  // prints "_" and an empty one "()", so the two can be told apart. A field without names shows
  // its type alone, as in "((int))".
  void fields(const FieldList* fl) {
    if (!fl) {
      atom("_");
      return;
    }
    open("");
    for (const Field* f : fl->list) {
      open("");
      for (size_t i = 0; i < f->names.size(); i++) {
        if (i) out += ',';
        if (i == 0) sp();
        out += f->names[i]->name;
      }
      node(f->ftype);
      // The tag is written only when there is one, so an untagged field has no trailing "_".
      if (f->tag) node(f->tag);
      close();
    }
    close();
  }

  // Recursive core of the dump. The static_casts rely on kind naming the real type of the node, so
  // a new node type needs its own case here, with the cast matching the kind. Null is accepted and
  // prints "_".
  void node(const Node* n) {
    if (!n) {
      atom("_");
      return;
    }
    switch (n->kind) {
      case NodeKind::BadExpr: atom("Bad"); break;
      case NodeKind::Ident: atom(static_cast<const Ident*>(n)->name); break;
      case NodeKind::BasicLit: atom(static_cast<const BasicLit*>(n)->value); break;
      // The element type is optional: "(... int)" with one, "(...)" without.
      case NodeKind::Ellipsis:
        open("...");
        if (auto* e = static_cast<const Ellipsis*>(n)->elt) node(e);
        close();
        break;
      case NodeKind::FuncLit: {
        auto* f = static_cast<const FuncLit*>(n);
        open("funclit");
        node(f->ftype);
        node(f->body);
        close();
        break;
      }
      // A literal with no type of its own shows "_" first, so elements 1 and 2 give "(lit _ 1 2)".
      case NodeKind::CompositeLit: {
        auto* c = static_cast<const CompositeLit*>(n);
        open("lit");
        node(c->ltype);
        all(c->elts);
        close();
        break;
      }
      case NodeKind::ParenExpr: open("paren"); node(static_cast<const ParenExpr*>(n)->x); close(); break;
      case NodeKind::SelectorExpr: {
        auto* s = static_cast<const SelectorExpr*>(n);
        open(".");
        node(s->x);
        node(s->sel);
        close();
        break;
      }
      case NodeKind::IndexExpr: {
        auto* ix = static_cast<const IndexExpr*>(n);
        open("index");
        node(ix->x);
        all(ix->indices);
        close();
        break;
      }
      // Both bounds keep a slot even when absent: a[1:] gives "(slice a 1 _)". The third bound is
      // printed only for the slice3 form, which also has its own head.
      case NodeKind::SliceExpr: {
        auto* s = static_cast<const SliceExpr*>(n);
        open(s->slice3 ? "slice3" : "slice");
        node(s->x);
        node(s->low);
        node(s->high);
        if (s->slice3) node(s->max);
        close();
        break;
      }
      case NodeKind::TypeAssertExpr: {
        auto* a = static_cast<const TypeAssertExpr*>(n);
        open("assert");
        node(a->x);
        // A null type stands for the x.(type) form and prints the word type instead of "_".
        if (a->atype) {
          node(a->atype);
        } else {
          atom("type");
        }
        close();
        break;
      }
      case NodeKind::CallExpr: {
        auto* c = static_cast<const CallExpr*>(n);
        open("call");
        node(c->fun);
        all(c->args);
        // A spread last argument is marked after the arguments, as in "(call f xs ...)".
        if (c->has_dots()) atom("...");
        close();
        break;
      }
      case NodeKind::StarExpr: open("*"); node(static_cast<const StarExpr*>(n)->x); close(); break;
      case NodeKind::UnaryExpr: {
        auto* u = static_cast<const UnaryExpr*>(n);
        open(tok_string(u->op));
        node(u->x);
        close();
        break;
      }
      case NodeKind::BinaryExpr: {
        auto* b = static_cast<const BinaryExpr*>(n);
        open(tok_string(b->op));
        node(b->x);
        node(b->y);
        close();
        break;
      }
      case NodeKind::KeyValueExpr: {
        auto* kv = static_cast<const KeyValueExpr*>(n);
        open("kv");
        node(kv->key);
        node(kv->value);
        close();
        break;
      }
      case NodeKind::ArrayType: {
        auto* a = static_cast<const ArrayType*>(n);
        // The absence of a length is what tells a slice type from an array type: "(slicetype int)"
        // against "(array 3 int)".
        if (a->len) {
          open("array");
          node(a->len);
        } else {
          open("slicetype");
        }
        node(a->elt);
        close();
        break;
      }
      case NodeKind::StructType: open("struct"); fields(static_cast<const StructType*>(n)->fields); close(); break;
      case NodeKind::FuncType: {
        auto* f = static_cast<const FuncType*>(n);
        open("func");
        // Type parameters appear only when present, whereas missing results print "_". A plain
        // func(a int) therefore gives "(func ((a int)) _)".
        if (f->type_params) fields(f->type_params);
        fields(f->params);
        fields(f->results);
        close();
        break;
      }
      case NodeKind::InterfaceType:
        open("interface");
        fields(static_cast<const InterfaceType*>(n)->methods);
        close();
        break;
      case NodeKind::MapType: {
        auto* m = static_cast<const MapType*>(n);
        open("map");
        node(m->key);
        node(m->value);
        close();
        break;
      }
      case NodeKind::ChanType: {
        auto* c = static_cast<const ChanType*>(n);
        open(c->dir == ChanDir::Both ? "chan" : c->dir == ChanDir::Send ? "chan<-" : "<-chan");
        node(c->value);
        close();
        break;
      }
      case NodeKind::BadStmt: atom("BadStmt"); break;
      case NodeKind::DeclStmt: node(static_cast<const DeclStmt*>(n)->decl); break;
      // The parentheses are part of the atom's text, so no open and close pair is needed.
      case NodeKind::EmptyStmt: atom(static_cast<const EmptyStmt*>(n)->implicit ? "(empty-nl)" : "(empty)"); break;
      case NodeKind::LabeledStmt: {
        auto* l = static_cast<const LabeledStmt*>(n);
        open("label");
        node(l->label);
        node(l->stmt);
        close();
        break;
      }
      case NodeKind::ExprStmt: open("expr"); node(static_cast<const ExprStmt*>(n)->x); close(); break;
      case NodeKind::SendStmt: {
        auto* s = static_cast<const SendStmt*>(n);
        open("send");
        node(s->chan);
        node(s->value);
        close();
        break;
      }
      case NodeKind::IncDecStmt: {
        auto* s = static_cast<const IncDecStmt*>(n);
        open(tok_string(s->tok));
        node(s->x);
        close();
        break;
      }
      case NodeKind::AssignStmt: {
        auto* a = static_cast<const AssignStmt*>(n);
        open(tok_string(a->tok));
        // Each side gets its own group, since otherwise the border between targets and values
        // would be lost: a, b = 1, 2 gives "(= (a b) (1 2))".
        group(a->lhs);
        group(a->rhs);
        close();
        break;
      }
      case NodeKind::GoStmt: open("go"); node(static_cast<const GoStmt*>(n)->call); close(); break;
      case NodeKind::DeferStmt: open("defer"); node(static_cast<const DeferStmt*>(n)->call); close(); break;
      case NodeKind::ReturnStmt: open("return"); all(static_cast<const ReturnStmt*>(n)->results); close(); break;
      case NodeKind::BranchStmt: {
        auto* b = static_cast<const BranchStmt*>(n);
        open(tok_string(b->tok));
        if (b->label) node(b->label);
        close();
        break;
      }
      case NodeKind::BlockStmt: open("block"); all(static_cast<const BlockStmt*>(n)->list); close(); break;
      case NodeKind::IfStmt: {
        auto* s = static_cast<const IfStmt*>(n);
        open("if");
        // Init and condition always take a slot, but the else branch is added only if it exists:
        // if x {} gives "(if _ x (block))".
        node(s->init);
        node(s->cond);
        node(s->body);
        if (s->els) node(s->els);
        close();
        break;
      }
      case NodeKind::CaseClause: {
        auto* c = static_cast<const CaseClause*>(n);
        open(c->is_default ? "default" : "case");
        // A default clause has no expression group, so its body statements follow the head
        // directly.
        if (!c->is_default) group(c->list);
        all(c->body);
        close();
        break;
      }
      case NodeKind::SwitchStmt: {
        auto* s = static_cast<const SwitchStmt*>(n);
        open("switch");
        node(s->init);
        node(s->tag);
        // The clauses are printed straight from the body's list, with no "block" level around
        // them. The body must not be null here.
        all(s->body->list);
        close();
        break;
      }
      case NodeKind::TypeSwitchStmt: {
        auto* s = static_cast<const TypeSwitchStmt*>(n);
        open("typeswitch");
        node(s->init);
        node(s->assign);
        all(s->body->list);
        close();
        break;
      }
      case NodeKind::CommClause: {
        auto* c = static_cast<const CommClause*>(n);
        open("comm");
        node(c->comm);
        all(c->body);
        close();
        break;
      }
      case NodeKind::SelectStmt: open("select"); all(static_cast<const SelectStmt*>(n)->body->list); close(); break;
      case NodeKind::ForStmt: {
        auto* f = static_cast<const ForStmt*>(n);
        open("for");
        // All three header parts keep a slot, so for {} gives "(for _ _ _ (block))".
        node(f->init);
        node(f->cond);
        node(f->post);
        node(f->body);
        close();
        break;
      }
      case NodeKind::RangeStmt: {
        auto* r = static_cast<const RangeStmt*>(n);
        open("range");
        node(r->key);
        node(r->value);
        // Tok::Illegal means that the clause has no assignment token, so for range x {} gives
        // "(range _ _ _ x (block))".
        atom(r->tok == Tok::Illegal ? "_" : tok_string(r->tok));
        node(r->x);
        node(r->body);
        close();
        break;
      }
      case NodeKind::BadDecl: atom("BadDecl"); break;
      case NodeKind::GenDecl: {
        auto* g = static_cast<const GenDecl*>(n);
        open(tok_string(g->tok));
        // Marks a parenthesized declaration, so a group holding one spec differs from the same
        // spec written without parentheses.
        if (g->lparen.valid()) atom("()");
        all(g->specs);
        close();
        break;
      }
      case NodeKind::ImportSpec: {
        auto* s = static_cast<const ImportSpec*>(n);
        open("spec");
        node(s->name);
        node(s->path);
        close();
        break;
      }
      case NodeKind::ValueSpec: {
        auto* s = static_cast<const ValueSpec*>(n);
        open("spec");
        group(s->names);
        node(s->vtype);
        group(s->values);
        // An iota of 0 is not printed, so only specs with a non-zero value show it.
        if (s->iota) atom("iota=" + std::to_string(s->iota));
        // Names the spec this one repeats by its first name instead of printing that spec again;
        // it must have at least one name. A spec B with no type or values, iota 1 and source A
        // gives "(spec (B) _ () iota=1 from=A)".
        if (s->implicit_from) atom("from=" + s->implicit_from->names[0]->name);
        close();
        break;
      }
      case NodeKind::TypeSpec: {
        auto* s = static_cast<const TypeSpec*>(n);
        open("spec");
        node(s->name);
        if (s->type_params) fields(s->type_params);
        if (s->is_alias()) atom("=");
        node(s->ttype);
        close();
        break;
      }
      case NodeKind::FuncDecl: {
        auto* f = static_cast<const FuncDecl*>(n);
        open("funcdecl");
        // The receiver is left out for plain functions, while a declaration without a body ends in
        // "_".
        if (f->recv) fields(f->recv);
        node(f->name);
        node(f->ftype);
        node(f->body);
        close();
        break;
      }
      // Only the package name and the declarations are shown; the file name, the imports list and
      // the comments do not appear in the dump.
      case NodeKind::File: {
        auto* f = static_cast<const File*>(n);
        open("file");
        if (f->package_name) node(f->package_name);
        all(f->decls);
        close();
        break;
      }
      // Catches kinds with no case above. Field and FieldList nodes end up here if passed in
      // directly, because they are normally printed through fields.
      default:
        atom("?");
    }
  }
};

}  // namespace

// Uses a new Dumper for each call, so no text carries over. A null root gives "_".
std::string dump(const Node* n) {
  Dumper d;
  d.node(n);
  return d.out;
}

}  // namespace zerl::syntax
