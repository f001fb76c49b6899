// Standard Base64 (padded) for []byte values, with Go's decoder rules and error offsets.
#include "stdlib/encoding/json/internal.h"

namespace zerl::gostd::json::detail {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The reverse of kAlphabet: m gives the 6-bit value of a symbol and 0xFF for other bytes, among
// them '=' and line breaks.
struct DecodeMap {
  uint8_t m[256];
  DecodeMap() {
    for (auto& x : m) x = 0xFF;
    for (int i = 0; i < 64; i++) m[uint8_t(kAlphabet[i])] = uint8_t(i);
  }
};
const DecodeMap kDecode;

}  // namespace

void base64_encode(std::string& out, const uint8_t* p, size_t n) {
  size_t at = out.size();
  // Each started group of three bytes takes four characters: n = 4 gives (4 + 2) / 3 * 4 = 8. The
  // text is appended after what out already holds.
  out.resize(at + (n + 2) / 3 * 4);
  char* d = out.data() + at;
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
    *d++ = kAlphabet[v >> 18 & 0x3F];
    *d++ = kAlphabet[v >> 12 & 0x3F];
    *d++ = kAlphabet[v >> 6 & 0x3F];
    *d++ = kAlphabet[v & 0x3F];
  }
  if (size_t rem = n - i) {
    uint32_t v = uint32_t(p[i]) << 16;
    if (rem == 2) v |= uint32_t(p[i + 1]) << 8;
    *d++ = kAlphabet[v >> 18 & 0x3F];
    *d++ = kAlphabet[v >> 12 & 0x3F];
    *d++ = rem == 2 ? kAlphabet[v >> 6 & 0x3F] : '=';
    *d++ = '=';
  }
}

// One quantum of up to four symbols, as Go's decodeQuantum; returns false with *bad set on error.
bool base64_decode(std::string& out, std::string_view src, int64_t* bad) {
  const auto* s = reinterpret_cast<const uint8_t*>(src.data());
  size_t n = src.size(), si = 0;
  auto is_nl = [](uint8_t c) { return c == '\n' || c == '\r'; };
  while (si < n) {
    uint8_t dbuf[4] = {0, 0, 0, 0};
    int dlen = 4;
    bool trailing = false;
    for (int j = 0; j < 4; j++) {
      if (si == n) {
        // Input that ends between quanta is complete, also when only line breaks followed the last
        // one.
        if (j == 0) return true;
        *bad = int64_t(si) - j;  // padding is required
        return false;
      }
      uint8_t in = s[si++];
      uint8_t v = kDecode.m[in];
      if (v != 0xFF) {
        dbuf[j] = v;
        continue;
      }
      if (is_nl(in)) {
        // Cancels the loop's step, so a line break does not use up a place in the quantum.
        j--;
        continue;
      }
      // Padding may stand only in the third or fourth place. si is already past the byte, hence
      // the - 1.
      if (in != '=' || j < 2) {
        *bad = int64_t(si) - 1;
        return false;
      }
      if (j == 2) {
        while (si < n && is_nl(s[si])) si++;
        if (si == n) {
          *bad = int64_t(n);
          return false;
        }
        if (s[si] != '=') {
          *bad = int64_t(si) - 1;
          return false;
        }
        si++;
      }
      while (si < n && is_nl(s[si])) si++;
      // Text after the padding is an error, but it is reported only after this quantum's bytes
      // have been appended.
      if (si < n) trailing = true;
      dlen = j;
      break;
    }
    uint32_t val = uint32_t(dbuf[0]) << 18 | uint32_t(dbuf[1]) << 12 | uint32_t(dbuf[2]) << 6 | dbuf[3];
    // dlen symbols carry dlen - 1 bytes: "TQ==" has dlen 2 and yields the single byte 'M'.
    if (dlen >= 2) out += char(val >> 16);
    if (dlen >= 3) out += char(val >> 8);
    if (dlen >= 4) out += char(val);
    if (trailing) {
      *bad = int64_t(si);
      return false;
    }
  }
  return true;
}

}  // namespace zerl::gostd::json::detail
