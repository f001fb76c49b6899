// A walk over every node of a syntax tree, for tests that inspect what the checker recorded.
#pragma once

#include <functional>

#include "interp/syntax/ast.h"

namespace zerl::syntax {

// A generic function or a method of a generic type: the checker fills the slots of its
// instances' copies, not its own.
inline bool is_generic_decl(FuncDecl* fd) {
  // Type parameters on the function itself settle the question; what follows looks for a generic
  // receiver.
  if (fd->ftype && fd->ftype->type_params && !fd->ftype->type_params->list.empty()) return true;
  if (!fd->recv || fd->recv->list.empty()) return false;
  Expr* rt = fd->recv->list[0]->ftype;
  // Stars and parentheses may be nested in either order around the receiver type, so both are
  // peeled until something else appears.
  while (rt->as<ParenExpr>() || rt->as<StarExpr>())
    rt = rt->as<ParenExpr>() ? rt->as<ParenExpr>()->x : rt->as<StarExpr>()->x;
  // A generic receiver names its type parameters in brackets: *List[T] is a StarExpr around an
  // IndexExpr, while *List ends at a plain name.
  return rt->is<IndexExpr>();
}

// Calls f for every node below n (not inside generic declarations).
inline void walk(Node* n, const std::function<void(Node*)>& f) {
  // Optional parts such as a missing else branch or slice bound are null, and the cases below pass
  // them on without a test of their own.
  if (!n) return;
  // The parent comes before its children, so f may note something at a node and rely on it further
  // down.
  f(n);
  auto w = [&](Node* c) { walk(c, f); };
  // A generic lambda, because the lists hold different pointer types, such as expressions,
  // statements and declarations.
  auto ws = [&](auto& v) {
    for (auto* c : v) walk(c, f);
  };
  switch (n->kind) {
    case NodeKind::Ellipsis: w(n->as<Ellipsis>()->elt); break;
    case NodeKind::FuncLit: w(n->as<FuncLit>()->ftype); w(n->as<FuncLit>()->body); break;
    case NodeKind::CompositeLit: w(n->as<CompositeLit>()->ltype); ws(n->as<CompositeLit>()->elts); break;
    case NodeKind::ParenExpr: w(n->as<ParenExpr>()->x); break;
    case NodeKind::SelectorExpr: w(n->as<SelectorExpr>()->x); w(n->as<SelectorExpr>()->sel); break;
    case NodeKind::IndexExpr: w(n->as<IndexExpr>()->x); ws(n->as<IndexExpr>()->indices); break;
    case NodeKind::SliceExpr: {
      auto* s = n->as<SliceExpr>();
      // The commas evaluate left to right, so the parts are visited in source order; s[a:b] has no
      // max, and that call returns at once.
      w(s->x), w(s->low), w(s->high), w(s->max);
      break;
    }
    case NodeKind::TypeAssertExpr: w(n->as<TypeAssertExpr>()->x); w(n->as<TypeAssertExpr>()->atype); break;
    case NodeKind::CallExpr: w(n->as<CallExpr>()->fun); ws(n->as<CallExpr>()->args); break;
    case NodeKind::StarExpr: w(n->as<StarExpr>()->x); break;
    case NodeKind::UnaryExpr: w(n->as<UnaryExpr>()->x); break;
    case NodeKind::BinaryExpr: w(n->as<BinaryExpr>()->x); w(n->as<BinaryExpr>()->y); break;
    case NodeKind::KeyValueExpr: w(n->as<KeyValueExpr>()->key); w(n->as<KeyValueExpr>()->value); break;
    case NodeKind::DeclStmt: w(n->as<DeclStmt>()->decl); break;
    case NodeKind::LabeledStmt: w(n->as<LabeledStmt>()->stmt); break;
    case NodeKind::ExprStmt: w(n->as<ExprStmt>()->x); break;
    case NodeKind::SendStmt: w(n->as<SendStmt>()->chan); w(n->as<SendStmt>()->value); break;
    case NodeKind::IncDecStmt: w(n->as<IncDecStmt>()->x); break;
    case NodeKind::AssignStmt: ws(n->as<AssignStmt>()->lhs); ws(n->as<AssignStmt>()->rhs); break;
    case NodeKind::GoStmt: w(n->as<GoStmt>()->call); break;
    case NodeKind::DeferStmt: w(n->as<DeferStmt>()->call); break;
    case NodeKind::ReturnStmt: ws(n->as<ReturnStmt>()->results); break;
    case NodeKind::BlockStmt: ws(n->as<BlockStmt>()->list); break;
    case NodeKind::IfStmt: {
      auto* s = n->as<IfStmt>();
      w(s->init), w(s->cond), w(s->body), w(s->els);
      break;
    }
    // A clause's expressions are visited before its body. A default clause simply has none.
    case NodeKind::CaseClause: ws(n->as<CaseClause>()->list); ws(n->as<CaseClause>()->body); break;
    case NodeKind::SwitchStmt: w(n->as<SwitchStmt>()->init); w(n->as<SwitchStmt>()->tag); w(n->as<SwitchStmt>()->body); break;
    case NodeKind::TypeSwitchStmt:
      w(n->as<TypeSwitchStmt>()->init); w(n->as<TypeSwitchStmt>()->assign); w(n->as<TypeSwitchStmt>()->body);
      break;
    case NodeKind::CommClause: w(n->as<CommClause>()->comm); ws(n->as<CommClause>()->body); break;
    case NodeKind::SelectStmt: w(n->as<SelectStmt>()->body); break;
    case NodeKind::ForStmt: {
      auto* s = n->as<ForStmt>();
      w(s->init), w(s->cond), w(s->post), w(s->body);
      break;
    }
    case NodeKind::RangeStmt: {
      auto* s = n->as<RangeStmt>();
      w(s->key), w(s->value), w(s->x), w(s->body);
      break;
    }
    case NodeKind::GenDecl: ws(n->as<GenDecl>()->specs); break;
    // Only the initial values are visited, so f does not see the declared names or the type of a
    // var or const.
    case NodeKind::ValueSpec: ws(n->as<ValueSpec>()->values); break;
    case NodeKind::FuncDecl:
      // f has already received the FuncDecl itself, even a generic one; it is the body that is
      // left out. Receiver and signature are not visited for ordinary functions either.
      if (!is_generic_decl(n->as<FuncDecl>())) w(n->as<FuncDecl>()->body);
      break;
    case NodeKind::File: ws(n->as<File>()->decls); break;
    // Kinds without a case, such as a plain name, were passed to f above and are not descended
    // into. A new node kind with children needs a case here, or the walk will stop at it without
    // notice.
    default: break;
  }
}

}  // namespace zerl::syntax
