// The owner of every Type, Object, Scope, Constant, Selection and Package the checker creates.
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interp/types/constant.h"
#include "interp/types/type.h"

namespace zerl::types {

class Context {
 public:
  template <class T, class... A>
  T* make_type(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    types_.push_back(std::move(p));
    return raw;
  }
  template <class T, class... A>
  T* make_obj(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    objects_.push_back(std::move(p));
    return raw;
  }
  Scope* make_scope(Scope* parent) {
    scopes_.push_back(std::make_unique<Scope>(parent));
    Scope* s = scopes_.back().get();
    // The universe (the one scope without a parent) outlives every context: it lists none.
    if (parent && parent->parent) parent->children.push_back(s);
    return s;
  }
  const Constant* make_const(Constant c) { return &consts_.emplace_back(std::move(c)); }
  Selection* make_selection() { return &selections_.emplace_back(); }
  Package* make_package() { return &packages_.emplace_back(); }

  // Canonical composite types, shared so that equal types compare by pointer where possible.
  Pointer* pointer(Type* elem);
  Slice* slice(Type* elem);
  Tuple* tuple(std::vector<Var*> vars);

 private:
  std::vector<std::unique_ptr<Type>> types_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::deque<Constant> consts_;
  std::deque<Selection> selections_;
  std::deque<Package> packages_;
  std::unordered_map<Type*, Pointer*> ptr_cache_;
  std::unordered_map<Type*, Slice*> slice_cache_;
};

}  // namespace zerl::types
