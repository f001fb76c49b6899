// Natives of the embedded packages. Each embedded package is a host table over its Go file
// (tables()); a registration function adds natives to it while the tables are built:
// bind<F>("pkg", "name") binds F to the bodiless Go function `name` of package `pkg`, converting
// arguments and results as host tables do (convert.h) — the Go declaration must have the layout of
// F's signature (std::string_view or go::String for string, go::Int for int, std::tuple for
// several results ...), which binding checks; native("pkg", "name", fn) binds a function in the
// VM's ABI (Go-layout parameter and result structs).
#pragma once

#include <gc/gc.h>

#include <memory>
#include <string_view>

#include "interp/host/table.h"
#include "interp/vm/native.h"

namespace zerl::stdlib {

// The embedded packages' tables, built once: import path -> table over the package's Go file.
const host::Registry& tables();

// The table of embedded package `path` (only while tables() builds them).
host::Table& package(std::string_view path);

template <auto F>
void bind(std::string_view path, std::string_view name) {
  package(path).native<F>(std::string(name));
}
inline void native(std::string_view path, std::string_view name, host::NativeFn fn) {
  package(path).native(std::string(name), fn);
}

// A C++ object owned by a collected cell: scripts hold the cell's address (a pointer-typed Go
// field), and the object is deleted when the cell is collected.
template <class T>
struct Handle {
  std::shared_ptr<T>* obj;

  static void* make(std::shared_ptr<T> p) {
    auto* cell = static_cast<Handle*>(GC_MALLOC_ATOMIC(sizeof(Handle)));
    cell->obj = new std::shared_ptr<T>(std::move(p));
    GC_register_finalizer_no_order(
        cell, [](void* c, void*) { delete static_cast<Handle*>(c)->obj; }, nullptr, nullptr, nullptr);
    return cell;
  }
  // The object, or null for a null cell.
  static T* get(const void* cell) { return cell ? static_cast<const Handle*>(cell)->obj->get() : nullptr; }
};

}  // namespace zerl::stdlib
