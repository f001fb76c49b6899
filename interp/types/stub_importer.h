// An Importer over Go-syntax declaration files: import path "a/b" is the file <dir>/a/b.go,
// parsed and checked as package "a/b" (function bodies may be absent: only types matter).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interp/syntax/parser.h"
#include "interp/types/checker.h"

namespace zerl::types {

class StubImporter : public Importer {
 public:
  explicit StubImporter(std::string dir) : dir_(std::move(dir)) {}
  Package* import(std::string_view path, std::string* err) override;

 private:
  struct Loaded {
    syntax::ParseResult parse;
    std::unique_ptr<Checker> checker;
    Package* pkg = nullptr;
  };
  std::string dir_;
  std::map<std::string, std::unique_ptr<Loaded>, std::less<>> loaded_;
};

}  // namespace zerl::types
