// libFuzzer target: parsing, type checking and compiling (no run) must survive any input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "interp/interp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An interpreter keeps what it compiled; a fresh one now and then bounds the memory, and
  // keeps loaded packages between inputs.
  static std::unique_ptr<zerl::Interpreter> in;
  static int uses = 0;
  if (!in || ++uses % 500 == 0) in = std::make_unique<zerl::Interpreter>();
  std::string_view src(reinterpret_cast<const char*>(data), size);
  (void)in->check(src, "f.go");
  return 0;
}
