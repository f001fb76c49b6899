// Cost of a script's call to a trivial host function func(int) int, beside the same call to a
// script function and the bare loop. Prints calls per second and the ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "interp/host/table.h"

namespace {

zerl::go::Int inc(zerl::go::Int x) { return x + 1; }

double run(zerl::Interpreter& in, const char* call, long n) {
  std::string src = "package main\n\nimport \"hostbench\"\n\nvar _ = hostbench.Inc\n\n"
                    "func inc(x int) int { return x + 1 }\n\nvar sink int\n\n"
                    "func main() {\n\ts := 0\n\tfor i := 0; i < " + std::to_string(n) + "; i++ {\n\t\ts = " + call +
                    "\n\t}\n\tsink = s\n}\n";
  auto t0 = std::chrono::steady_clock::now();
  auto r = in.eval(src);
  auto t1 = std::chrono::steady_clock::now();
  if (!r.ok) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 20000000;
  auto t = std::make_shared<zerl::host::Table>("hostbench");
  t->func<&inc>("Inc");
  zerl::Interpreter in;
  in.use(zerl::host::provider({{"hostbench", t}}));
  run(in, "s + 1", 1000);  // warm-up: imports and compiles
  double loop = run(in, "s + 1", n);
  double script = run(in, "inc(s)", n);
  double host = run(in, "hostbench.Inc(s)", n);
  auto ns = [&](double s) { return (s - loop) * 1e9 / double(n); };
  std::printf("loop of %ld iterations: %.3f s\n", n, loop);
  std::printf("script func(int) int: %.1f ns/call (%.1f M calls/s)\n", ns(script), n / (script - loop) / 1e6);
  std::printf("host   func(int) int: %.1f ns/call (%.1f M calls/s)\n", ns(host), n / (host - loop) / 1e6);
  std::printf("host/script ratio: %.2f\n", ns(host) / ns(script));
  return 0;
}
