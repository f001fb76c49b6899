// Declaration-file importer for tests and tools.
#include "interp/types/stub_importer.h"

#include <fstream>
#include <sstream>

namespace zerl::types {

Package* StubImporter::import(std::string_view path, std::string* err) {
  if (auto it = loaded_.find(path); it != loaded_.end()) {
    if (!it->second->pkg) *err = "import cycle or broken declarations";
    return it->second->pkg;
  }
  std::string file = dir_ + "/" + std::string(path) + ".go";
  std::ifstream in(file);
  if (!in) {
    *err = "package " + std::string(path) + " is not in std";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string src = ss.str();
  // The entry goes into the map before parsing and checking, since the checker imports through
  // this same object: if a/b leads back to a/b, the lookup above finds a null pkg and reports the
  // cycle instead of recursing forever. A failed load leaves its entry too, so a later import of
  // that path gets the general message.
  auto& l = loaded_[std::string(path)];
  l = std::make_unique<Loaded>();
  l->parse = syntax::parse(file, src, syntax::ParseMode::File);
  if (!l->parse.ok()) {
    *err = l->parse.errors[0].format(file);
    return nullptr;
  }
  l->checker = std::make_unique<Checker>(this, std::string(path));
  if (!l->checker->check(l->parse.file)) {
    *err = l->checker->errors()[0].format();
    return nullptr;
  }
  l->pkg = l->checker->package();
  return l->pkg;
}

}  // namespace zerl::types
