// Throughput of the QZDEF file forms on a 100 MB file: cipher_bench [folder] [megabytes]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "zk/cipher_stream.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const size_t mb = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
  // The process id in the name keeps two runs in one folder from touching each other's files.
  const std::string base = (dir / ("cipher_bench_" + std::to_string(getpid()))).string();
  const std::string plain = base + ".plain", enc = base + ".enc", dec = base + ".dec";
  {
    // A block is 131072 words of 8 bytes, which is 1 MiB, so the loop writes exactly mb blocks.
    // The inner scope closes the file, which flushes it before the first step reads it.
    std::vector<uint64_t> block(1 << 17);
    std::mt19937_64 gen(1);
    std::ofstream f(plain, std::ios::binary);
    for (size_t done = 0; done < mb << 20; done += block.size() * 8) {
      for (auto& x : block) x = gen();
      f.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 8));
    }
  }
  using Fn = std::optional<std::string> (*)(std::string_view, std::string_view, std::string_view);
  // Order matters: each decryption reads the enc file that the encryption above it wrote, and the
  // stream pair reuses the same paths.
  struct Step {
    const char* name;
    Fn fn;
    const std::string *src, *dst;
  } steps[] = {
      {"EncryptFileByQZDEF", zerl::zk::EncryptFileByQZDEF, &plain, &enc},
      {"DecryptFileByQZDEF", zerl::zk::DecryptFileByQZDEF, &enc, &dec},
      {"EncryptFileByQZDEFStream", zerl::zk::EncryptFileByQZDEFStream, &plain, &enc},
      {"DecryptFileByQZDEFStream", zerl::zk::DecryptFileByQZDEFStream, &enc, &dec},
  };
  int status = 0;
  for (const Step& s : steps) {
    const auto t0 = std::chrono::steady_clock::now();
    auto err = s.fn(*s.src, "bench code", *s.dst);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A returned string is the error text. Stop here, since the next step may read this one's
    // output.
    if (err) {
      std::fprintf(stderr, "%s: %s\n", s.name, err->c_str());
      status = 1;
      break;
    }
    std::printf("%-26s %8.1f MB/s  (%zu MB in %.3f s)\n", s.name, double(mb) / secs, mb, secs);
  }
  if (status == 0 && fs::file_size(plain) != fs::file_size(dec)) {
    std::fprintf(stderr, "round trip changed the size\n");
    status = 1;
  }
  // Reached after a failure too. remove returns false for a file that does not exist, so an early
  // stop still cleans up.
  for (const auto& p : {plain, enc, dec}) fs::remove(p);
  return status;
}
