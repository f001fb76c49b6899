// A small driver: zerl file.go|file.zl [args...] runs a Go file (or script text).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "interp/interp.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zerl file.go|file.zl [args...]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zerl: cannot open %s\n", argv[1]);
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  zerl::Interpreter::Options opts;
  for (int i = 1; i < argc; i++) opts.args.push_back(argv[i]);
  zerl::Interpreter interp(opts);
  zerl::EvalResult r = interp.eval(ss.str(), argv[1]);
  std::fflush(stdout);
  // Goroutines may still run: end the process without running destructors under them.
  if (r.exited) std::_Exit(r.exit_code);
  if (r.panicked) {
    std::string text = r.panic_text + "\n" + r.stack;
    if (write(2, text.data(), text.size()) < 0) std::_Exit(2);
    std::_Exit(2);
  }
  if (!r.ok) {
    std::fputs(r.error.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::_Exit(0);
}
