// The embedded packages' Go sources (generated table).
#pragma once

namespace zerl::stdlib {

struct EmbeddedFile {
  const char* path;
  const char* source;
};
extern const EmbeddedFile kEmbedded[];  // ends with {nullptr, nullptr}

}  // namespace zerl::stdlib
