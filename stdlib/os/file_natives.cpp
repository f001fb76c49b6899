// os natives beyond the process basics: random numbers for temporary names.
#include <random>

#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

void register_os_file_natives() {
  bind<[]() -> uint32_t {
    thread_local std::mt19937 gen{std::random_device{}()};
    return uint32_t(gen());
  }>("os", "nextRandom");
}

}  // namespace zerl::stdlib
