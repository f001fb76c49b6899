// Decoding and encoding throughput of GB18030 and Shift_JIS, beside glibc's iconv on the same text.
// Built by charset/CMakeLists.txt; run by hand: charset_bench [megabytes of text, default 16]
#include <iconv.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "charset/charset.h"

namespace {

using zerl::charset::NewDecoder;
using zerl::charset::NewEncoder;

void AppendUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A text like running prose: mostly characters of the set's main repertoire, with ASCII words,
// spaces and line breaks, and for GB18030 a few characters that need four bytes.
std::string MakeText(bool chinese, size_t bytes) {
  std::mt19937 rng(42);
  std::string s;
  while (s.size() < bytes) {
    unsigned r = rng() % 100;
    if (r < 12) {
      AppendUtf8(s, "abcdefghijklmnopqrstuvwxyz0123456789"[rng() % 36]);
    } else if (r < 16) {
      AppendUtf8(s, rng() % 8 ? ' ' : '\n');
    } else if (chinese) {
      if (r < 18)
        AppendUtf8(s, 0x3400 + rng() % 0x19B5);  // CJK extension A: four bytes
      else if (r < 20)
        AppendUtf8(s, 0x3001 + rng() % 2);  // ideographic comma and full stop
      else
        AppendUtf8(s, 0x4E00 + rng() % 0x5200);  // unified ideographs: two bytes
    } else {
      if (r < 45)
        AppendUtf8(s, 0x3041 + rng() % 0x53);  // hiragana
      else if (r < 55)
        AppendUtf8(s, 0x30A1 + rng() % 0x56);  // katakana
      else
        AppendUtf8(s, 0x4E00 + rng() % 0x5200);  // kanji; those outside JIS X 0208 are filtered below
    }
  }
  return s;
}

double Seconds(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best of a few runs, in MB of input per second.
template <class F>
double Rate(size_t inputBytes, F&& run) {
  double best = 1e30;
  for (int i = 0; i < 5; i++) {
    auto t0 = std::chrono::steady_clock::now();
    run();
    best = std::min(best, Seconds(t0));
  }
  return inputBytes / best / 1e6;
}

std::string IconvConvert(iconv_t cd, const std::string& in) {
  std::string out(in.size() * 4 + 16, '\0');
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  char* op = out.data();
  size_t ol = out.size();
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
    std::perror("iconv");
    std::exit(1);
  }
  out.resize(out.size() - ol);
  return out;
}

void Bench(const char* set, const char* iconvName, bool chinese, size_t bytes) {
  auto enc = *NewEncoder(set);
  auto dec = *NewDecoder(set);
  // Keep only characters the set maps, so both sides see the same valid text.
  std::string utf8 = dec.ConvertString(enc.ConvertString(MakeText(chinese, bytes)));
  std::string coded = enc.ConvertString(utf8);

  iconv_t toUtf8 = iconv_open("UTF-8", iconvName);
  iconv_t fromUtf8 = iconv_open(iconvName, "UTF-8");
  if (toUtf8 == reinterpret_cast<iconv_t>(-1) || fromUtf8 == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open");
    std::exit(1);
  }
  if (IconvConvert(toUtf8, coded) != utf8 || IconvConvert(fromUtf8, utf8) != coded) {
    std::fprintf(stderr, "%s: iconv and the set disagree on the benchmark text\n", set);
    std::exit(1);
  }

  size_t sink = 0;
  double decOurs = Rate(coded.size(), [&] { sink += dec.ConvertString(coded).size(); });
  double decIconv = Rate(coded.size(), [&] { sink += IconvConvert(toUtf8, coded).size(); });
  double encOurs = Rate(utf8.size(), [&] { sink += enc.ConvertString(utf8).size(); });
  double encIconv = Rate(utf8.size(), [&] { sink += IconvConvert(fromUtf8, utf8).size(); });
  std::printf("%-10s decode %8.1f MB/s  (iconv %8.1f)   encode %8.1f MB/s  (iconv %8.1f)   [%zu set bytes, %zu UTF-8]\n",
              set, decOurs, decIconv, encOurs, encIconv, coded.size(), utf8.size());
  if (sink == 0) std::puts("");
  iconv_close(toUtf8);
  iconv_close(fromUtf8);
}

}  // namespace

int main(int argc, char** argv) {
  size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
  std::printf("MB/s of input; best of 5 runs over about %zu MB of UTF-8 text\n", mb);
  Bench("GB18030", "GB18030", true, mb << 20);
  Bench("Shift_JIS", "SHIFT_JIS", false, mb << 20);
}
