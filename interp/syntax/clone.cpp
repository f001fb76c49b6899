// Deep copies of syntax trees.
#include "interp/syntax/clone.h"

#include <functional>
#include <unordered_map>

namespace zerl::syntax {

namespace {

// Walks a tree and rebuilds it in an arena. The helpers call each other in a circle: copy makes
// one node and sends its children through c or list, which come back to node, which calls copy
// again. One Cloner serves one top-level call, so that its map describes a single source tree.
struct Cloner {
  Arena& a;
  // Maps each source node to its copy. File also uses it, to find the copies of its import specs.
  std::unordered_map<Node*, Node*> done;  // for in-tree references (ValueSpec::implicit_from)
  // Optional hook for identifiers; while it is null, the walk only copies.
  const std::function<void(Ident*)>* on_ident = nullptr;

  // Copies an optional child: null stays null. The cast back to T holds because copy builds a node
  // of the same kind as the one it was given.
  template <class T>
  T* c(T* n) {
    return n ? static_cast<T*>(node(n)) : nullptr;
  }
  // Keeps order and length, with null elements staying null.
  template <class T>
  std::vector<T*> list(const std::vector<T*>& v) {
    std::vector<T*> out;
    out.reserve(v.size());
    for (T* x : v) out.push_back(c(x));
    return out;
  }

  // Copies a node and then records the pair. The entry is made after the whole subtree is
  // finished, so a lookup finds nodes completed earlier but not an ancestor still being copied.
  // The argument must not be null; c and the public functions check for that first.
  Node* node(Node* n) {
    Node* out = copy(n);
    done[n] = out;
    return out;
  }

  // Builds the new node with the source position, then fills its fields one by one. A field not
  // assigned here keeps the value it gets from construction, so a syntax field added to a node
  // type must also be added to its case.
  Node* copy(Node* n) {
    switch (n->kind) {
      case NodeKind::BadExpr: return a.make<BadExpr>(n->pos);
      case NodeKind::Ident:
        // The hook receives the source identifier, not the copy, and runs before the name is read.
        // If it changes the name, the copy gets the changed one.
        if (on_ident) (*on_ident)(static_cast<Ident*>(n));
        return a.make<Ident>(n->pos, static_cast<Ident*>(n)->name);
      case NodeKind::Ellipsis: {
        auto* s = static_cast<Ellipsis*>(n);
        auto* d = a.make<Ellipsis>(n->pos);
        d->elt = c(s->elt);
        return d;
      }
      case NodeKind::BasicLit: {
        auto* s = static_cast<BasicLit*>(n);
        auto* d = a.make<BasicLit>(n->pos, s->lit_kind, s->value);
        // The flag is not among the constructor arguments, so it is carried over separately.
        d->bad = s->bad;
        return d;
      }
      case NodeKind::FuncLit: {
        auto* s = static_cast<FuncLit*>(n);
        auto* d = a.make<FuncLit>(n->pos);
        d->ftype = c(s->ftype);
        d->body = c(s->body);
        return d;
      }
      case NodeKind::CompositeLit: {
        auto* s = static_cast<CompositeLit*>(n);
        auto* d = a.make<CompositeLit>(n->pos);
        d->ltype = c(s->ltype);
        d->elts = list(s->elts);
        // Bracket and brace positions are separate from the node's own position, so they have to
        // be copied by hand, here and in the cases below.
        d->lbrace = s->lbrace;
        d->rbrace = s->rbrace;
        return d;
      }
      case NodeKind::ParenExpr: {
        auto* s = static_cast<ParenExpr*>(n);
        auto* d = a.make<ParenExpr>(n->pos);
        d->x = c(s->x);
        d->rparen = s->rparen;
        return d;
      }
      case NodeKind::SelectorExpr: {
        auto* s = static_cast<SelectorExpr*>(n);
        auto* d = a.make<SelectorExpr>(n->pos);
        d->x = c(s->x);
        d->sel = c(s->sel);
        return d;
      }
      case NodeKind::IndexExpr: {
        auto* s = static_cast<IndexExpr*>(n);
        auto* d = a.make<IndexExpr>(n->pos);
        d->x = c(s->x);
        d->indices = list(s->indices);
        d->lbrack = s->lbrack;
        d->rbrack = s->rbrack;
        return d;
      }
      case NodeKind::SliceExpr: {
        auto* s = static_cast<SliceExpr*>(n);
        auto* d = a.make<SliceExpr>(n->pos);
        d->x = c(s->x);
        d->low = c(s->low);
        d->high = c(s->high);
        // Copied whatever slice3 says; if there is no third bound, null is passed on.
        d->max = c(s->max);
        d->slice3 = s->slice3;
        d->lbrack = s->lbrack;
        d->rbrack = s->rbrack;
        return d;
      }
      case NodeKind::TypeAssertExpr: {
        auto* s = static_cast<TypeAssertExpr*>(n);
        auto* d = a.make<TypeAssertExpr>(n->pos);
        d->x = c(s->x);
        d->atype = c(s->atype);
        d->lparen = s->lparen;
        d->rparen = s->rparen;
        return d;
      }
      case NodeKind::CallExpr: {
        auto* s = static_cast<CallExpr*>(n);
        auto* d = a.make<CallExpr>(n->pos);
        d->fun = c(s->fun);
        d->args = list(s->args);
        d->lparen = s->lparen;
        d->rparen = s->rparen;
        d->ellipsis = s->ellipsis;
        return d;
      }
      case NodeKind::StarExpr: {
        auto* d = a.make<StarExpr>(n->pos);
        d->x = c(static_cast<StarExpr*>(n)->x);
        return d;
      }
      case NodeKind::UnaryExpr: {
        auto* s = static_cast<UnaryExpr*>(n);
        auto* d = a.make<UnaryExpr>(n->pos, s->op);
        d->x = c(s->x);
        return d;
      }
      case NodeKind::BinaryExpr: {
        auto* s = static_cast<BinaryExpr*>(n);
        auto* d = a.make<BinaryExpr>(n->pos, s->op);
        d->x = c(s->x);
        d->y = c(s->y);
        return d;
      }
      case NodeKind::KeyValueExpr: {
        auto* s = static_cast<KeyValueExpr*>(n);
        auto* d = a.make<KeyValueExpr>(n->pos);
        d->key = c(s->key);
        d->value = c(s->value);
        return d;
      }
      case NodeKind::ArrayType: {
        auto* s = static_cast<ArrayType*>(n);
        auto* d = a.make<ArrayType>(n->pos);
        // A null length must stay null, because it is what marks a slice type.
        d->len = c(s->len);
        d->elt = c(s->elt);
        return d;
      }
      case NodeKind::StructType: {
        auto* d = a.make<StructType>(n->pos);
        d->fields = c(static_cast<StructType*>(n)->fields);
        return d;
      }
      case NodeKind::FuncType: {
        auto* s = static_cast<FuncType*>(n);
        auto* d = a.make<FuncType>(n->pos);
        // An absent list stays null and does not become an empty one, so "no type parameters" and
        // "an empty list" remain different in the copy.
        d->type_params = c(s->type_params);
        d->params = c(s->params);
        d->results = c(s->results);
        return d;
      }
      case NodeKind::InterfaceType: {
        auto* d = a.make<InterfaceType>(n->pos);
        d->methods = c(static_cast<InterfaceType*>(n)->methods);
        return d;
      }
      case NodeKind::MapType: {
        auto* s = static_cast<MapType*>(n);
        auto* d = a.make<MapType>(n->pos);
        d->key = c(s->key);
        d->value = c(s->value);
        return d;
      }
      case NodeKind::ChanType: {
        auto* s = static_cast<ChanType*>(n);
        auto* d = a.make<ChanType>(n->pos);
        d->dir = s->dir;
        d->value = c(s->value);
        return d;
      }
      case NodeKind::BadStmt: return a.make<BadStmt>(n->pos);
      case NodeKind::DeclStmt: {
        auto* d = a.make<DeclStmt>(n->pos);
        d->decl = c(static_cast<DeclStmt*>(n)->decl);
        return d;
      }
      case NodeKind::EmptyStmt: {
        auto* d = a.make<EmptyStmt>(n->pos);
        // Keeps the difference between an empty statement that was written out and an implicit
        // one.
        d->implicit = static_cast<EmptyStmt*>(n)->implicit;
        return d;
      }
      case NodeKind::LabeledStmt: {
        auto* s = static_cast<LabeledStmt*>(n);
        auto* d = a.make<LabeledStmt>(n->pos);
        d->label = c(s->label);
        d->stmt = c(s->stmt);
        return d;
      }
      case NodeKind::ExprStmt: {
        auto* d = a.make<ExprStmt>(n->pos);
        d->x = c(static_cast<ExprStmt*>(n)->x);
        return d;
      }
      case NodeKind::SendStmt: {
        auto* s = static_cast<SendStmt*>(n);
        auto* d = a.make<SendStmt>(n->pos);
        d->chan = c(s->chan);
        d->value = c(s->value);
        d->arrow = s->arrow;
        return d;
      }
      case NodeKind::IncDecStmt: {
        auto* s = static_cast<IncDecStmt*>(n);
        auto* d = a.make<IncDecStmt>(n->pos, s->tok);
        d->x = c(s->x);
        d->tok_pos = s->tok_pos;
        return d;
      }
      case NodeKind::AssignStmt: {
        auto* s = static_cast<AssignStmt*>(n);
        auto* d = a.make<AssignStmt>(n->pos, s->tok);
        d->lhs = list(s->lhs);
        d->tok_pos = s->tok_pos;
        d->rhs = list(s->rhs);
        return d;
      }
      case NodeKind::GoStmt: {
        auto* d = a.make<GoStmt>(n->pos);
        d->call = c(static_cast<GoStmt*>(n)->call);
        return d;
      }
      case NodeKind::DeferStmt: {
        auto* d = a.make<DeferStmt>(n->pos);
        d->call = c(static_cast<DeferStmt*>(n)->call);
        return d;
      }
      case NodeKind::ReturnStmt: {
        auto* d = a.make<ReturnStmt>(n->pos);
        d->results = list(static_cast<ReturnStmt*>(n)->results);
        return d;
      }
      case NodeKind::BranchStmt: {
        auto* s = static_cast<BranchStmt*>(n);
        auto* d = a.make<BranchStmt>(n->pos, s->tok);
        // The label is copied as an ordinary identifier; no link to the labeled statement is made.
        d->label = c(s->label);
        return d;
      }
      case NodeKind::BlockStmt: {
        auto* s = static_cast<BlockStmt*>(n);
        auto* d = a.make<BlockStmt>(n->pos);
        d->list = list(s->list);
        d->rbrace = s->rbrace;
        return d;
      }
      case NodeKind::IfStmt: {
        auto* s = static_cast<IfStmt*>(n);
        auto* d = a.make<IfStmt>(n->pos);
        d->init = c(s->init);
        d->cond = c(s->cond);
        d->body = c(s->body);
        d->els = c(s->els);
        return d;
      }
      case NodeKind::CaseClause: {
        auto* s = static_cast<CaseClause*>(n);
        auto* d = a.make<CaseClause>(n->pos);
        d->list = list(s->list);
        d->body = list(s->body);
        // Stored as its own flag, so the copy does not depend on an empty list to recognize a
        // default clause.
        d->is_default = s->is_default;
        d->colon = s->colon;
        return d;
      }
      case NodeKind::SwitchStmt: {
        auto* s = static_cast<SwitchStmt*>(n);
        auto* d = a.make<SwitchStmt>(n->pos);
        d->init = c(s->init);
        d->tag = c(s->tag);
        d->body = c(s->body);
        return d;
      }
      case NodeKind::TypeSwitchStmt: {
        auto* s = static_cast<TypeSwitchStmt*>(n);
        auto* d = a.make<TypeSwitchStmt>(n->pos);
        d->init = c(s->init);
        d->assign = c(s->assign);
        d->body = c(s->body);
        return d;
      }
      case NodeKind::CommClause: {
        auto* s = static_cast<CommClause*>(n);
        auto* d = a.make<CommClause>(n->pos);
        d->comm = c(s->comm);
        d->body = list(s->body);
        d->colon = s->colon;
        return d;
      }
      case NodeKind::SelectStmt: {
        auto* d = a.make<SelectStmt>(n->pos);
        d->body = c(static_cast<SelectStmt*>(n)->body);
        return d;
      }
      case NodeKind::ForStmt: {
        auto* s = static_cast<ForStmt*>(n);
        auto* d = a.make<ForStmt>(n->pos);
        d->init = c(s->init);
        d->cond = c(s->cond);
        d->post = c(s->post);
        d->body = c(s->body);
        return d;
      }
      case NodeKind::RangeStmt: {
        auto* s = static_cast<RangeStmt*>(n);
        auto* d = a.make<RangeStmt>(n->pos);
        d->key = c(s->key);
        d->value = c(s->value);
        // The token is copied as it is, including Tok::Illegal for a range clause that assigns
        // nothing.
        d->tok = s->tok;
        d->tok_pos = s->tok_pos;
        d->x = c(s->x);
        d->body = c(s->body);
        return d;
      }
      case NodeKind::BadDecl: return a.make<BadDecl>(n->pos);
      case NodeKind::GenDecl: {
        auto* s = static_cast<GenDecl*>(n);
        auto* d = a.make<GenDecl>(n->pos, s->tok);
        d->lparen = s->lparen;
        d->rparen = s->rparen;
        // The specs must be copied in source order. A later ValueSpec can refer back to an earlier
        // one through implicit_from, and finds its copy in the map only if that one is already
        // done.
        d->specs = list(s->specs);
        return d;
      }
      case NodeKind::FuncDecl: {
        auto* s = static_cast<FuncDecl*>(n);
        auto* d = a.make<FuncDecl>(n->pos);
        d->recv = c(s->recv);
        d->name = c(s->name);
        d->ftype = c(s->ftype);
        d->body = c(s->body);
        return d;
      }
      case NodeKind::ImportSpec: {
        auto* s = static_cast<ImportSpec*>(n);
        auto* d = a.make<ImportSpec>(n->pos);
        d->name = c(s->name);
        d->path = c(s->path);
        return d;
      }
      case NodeKind::ValueSpec: {
        auto* s = static_cast<ValueSpec*>(n);
        auto* d = a.make<ValueSpec>(n->pos);
        d->names = list(s->names);
        d->vtype = c(s->vtype);
        d->values = list(s->values);
        d->iota = s->iota;
        // This is a reference to another spec, not a child, so it is looked up and not copied
        // again. With A copied to A2, a spec B that repeats A gets A2. If the source spec is not
        // in the map, as when B is cloned alone, the copy keeps pointing at the original A.
        if (s->implicit_from) {
          auto it = done.find(s->implicit_from);
          d->implicit_from = it != done.end() ? static_cast<ValueSpec*>(it->second) : s->implicit_from;
        }
        return d;
      }
      case NodeKind::TypeSpec: {
        auto* s = static_cast<TypeSpec*>(n);
        auto* d = a.make<TypeSpec>(n->pos);
        d->name = c(s->name);
        d->type_params = c(s->type_params);
        d->assign = s->assign;
        d->ttype = c(s->ttype);
        return d;
      }
      case NodeKind::Field: {
        auto* s = static_cast<Field*>(n);
        auto* d = a.make<Field>(n->pos);
        d->names = list(s->names);
        d->ftype = c(s->ftype);
        d->tag = c(s->tag);
        return d;
      }
      case NodeKind::FieldList: {
        auto* s = static_cast<FieldList*>(n);
        auto* d = a.make<FieldList>(n->pos);
        d->list = list(s->list);
        d->closing = s->closing;
        return d;
      }
      case NodeKind::File: {
        auto* s = static_cast<File*>(n);
        auto* d = a.make<File>(n->pos);
        d->filename = s->filename;
        d->package_name = c(s->package_name);
        // The declarations go first, because the imports below are looked up among the nodes
        // copied here.
        d->decls = list(s->decls);
        // The imports list refers to specs that normally sit inside the declarations too. Using
        // their existing copies keeps both routes leading to the same node, and keeps the
        // identifier hook from seeing an import name twice. A spec not reached through the
        // declarations is copied now.
        for (ImportSpec* is : s->imports) {
          auto it = done.find(is);
          d->imports.push_back(it != done.end() ? static_cast<ImportSpec*>(it->second) : c(is));
        }
        // Taken over by plain assignment, without a walk through the Cloner.
        d->comments = s->comments;
        return d;
      }
    }
    // Reached only for a kind that has no case above. The result is a BadExpr whatever the source
    // was, so a new node kind needs a case before trees containing it are cloned; c would
    // otherwise cast the BadExpr to the wrong type.
    return a.make<BadExpr>(n->pos);
  }
};

}  // namespace

// Null gives null. Each call starts with an empty map, so references between two trees survive
// only if both are cloned under a common root: specs cloned one at a time keep implicit_from
// pointing into the source tree. The new nodes are made in the given arena, which must outlive
// their use.
Node* clone_node(Arena& arena, Node* n) {
  if (!n) return nullptr;
  // The hook is left at its default of null.
  Cloner c{arena, {}};
  return c.node(n);
}

// Visits identifiers in the order in which copy handles the fields; for a range statement that is
// key, value, operand, body. Labels, field names, selectors and the package name are reported as
// well as variables, so f has to sort them out if it matters. Specs reached only through
// implicit_from are not entered. The nodes passed to f belong to the caller's tree and stay valid
// after the scratch arena is gone.
void for_each_ident(Node* n, const std::function<void(Ident*)>& f) {
  if (!n) return;
  Arena scratch;  // the walk is a copy that is thrown away
  Cloner c{scratch, {}};
  // Only the address of f is kept, which is enough because the Cloner does not outlive this call.
  c.on_ident = &f;
  c.node(n);
}

}  // namespace zerl::syntax
