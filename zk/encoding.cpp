#include "zk/encoding.h"

#include "zk/random.h"

#include <openssl/evp.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>

namespace zerl::zk {

namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..15 for a hex digit of either case, 0xff otherwise.
constexpr uint8_t HexVal(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0xff;
}

bool IsDigitOrLower(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
bool IsAlnum(uint8_t c) { return IsDigitOrLower(c) || (c >= 'A' && c <= 'Z'); }

template <bool (*Kept)(uint8_t)>
std::string EscapeAppend(std::string_view s, char esc) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (Kept(c)) {
      out += char(c);
    } else {
      out += esc;
      out += kHexUpper[c >> 4];
      out += kHexUpper[c & 15];
    }
  }
  return out;
}

std::string UnescapeLenient(std::string_view s, char esc) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] != esc) {
      out += s[i];
      continue;
    }
    if (s.size() - i < 3) return std::string(s);
    uint8_t hi = HexVal(s[i + 1]), lo = HexVal(s[i + 2]);
    out += char(((hi == 0xff ? 0 : hi) << 4) | (lo == 0xff ? 0 : lo));
    i += 2;
  }
  return out;
}

std::string IllegalBase64(size_t pos) { return "illegal base64 data at input byte " + std::to_string(pos); }

uint8_t B64Val(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0xff;
}

// Go's strconv.IsPrint for runes below 256.
bool IsPrintLatin1(unsigned r) { return (r >= 0x20 && r < 0x7f) || (r >= 0xa1 && r != 0xad); }

}  // namespace

std::string EncodeToBase64(const Bytes& data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  size_t rest = data.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t(data[i]) << 16 | (rest == 2 ? uint32_t(data[i + 1]) << 8 : 0);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += rest == 2 ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// One quantum of four symbols at a time, with Go's rules for newlines, padding and the fault
// position; only whole quanta before a fault are kept.
std::pair<Bytes, std::optional<std::string>> DecodeFromBase64(std::string_view src) {
  Bytes out;
  out.reserve(src.size() / 4 * 3 + 3);
  size_t si = 0;
  auto skip_newlines = [&] {
    while (si < src.size() && (src[si] == '\n' || src[si] == '\r')) si++;
  };
  while (si < src.size()) {
    uint8_t q[4] = {0, 0, 0, 0};
    int dlen = 4;
    std::optional<std::string> err;
    for (int j = 0; j < 4; j++) {
      if (si == src.size()) {
        if (j == 0) return {std::move(out), std::nullopt};
        return {std::move(out), IllegalBase64(si - j)};
      }
      uint8_t in = src[si++];
      uint8_t v = B64Val(in);
      if (v != 0xff) {
        q[j] = v;
        continue;
      }
      if (in == '\n' || in == '\r') {
        j--;
        continue;
      }
      if (in != '=' || j < 2) return {std::move(out), IllegalBase64(si - 1)};
      if (j == 2) {  // a second '=' must follow
        skip_newlines();
        if (si == src.size()) return {std::move(out), IllegalBase64(src.size())};
        if (src[si] != '=') return {std::move(out), IllegalBase64(si - 1)};
        si++;
      }
      skip_newlines();
      if (si < src.size()) err = IllegalBase64(si);  // trailing garbage
      dlen = j;
      break;
    }
    uint32_t v = uint32_t(q[0]) << 18 | uint32_t(q[1]) << 12 | uint32_t(q[2]) << 6 | q[3];
    out.push_back(uint8_t(v >> 16));
    if (dlen >= 3) out.push_back(uint8_t(v >> 8));
    if (dlen == 4) out.push_back(uint8_t(v));
    if (err) return {std::move(out), err};
  }
  return {std::move(out), std::nullopt};
}

std::string EncodeStringSimple(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += !IsDigitOrLower(c);
  if (n == 0) return std::string(s);
  std::string out(s.size() + 2 * n, '\0');
  size_t o = 0;
  for (unsigned char c : s) {
    if (IsDigitOrLower(c)) {
      out[o++] = char(c);
    } else {
      out[o++] = '%';
      out[o++] = kHexUpper[c >> 4];
      out[o++] = kHexUpper[c & 15];
    }
  }
  return out;
}

std::string EncodeStringUnderline(std::string_view s) { return EscapeAppend<IsAlnum>(s, '_'); }

std::string EncodeStringCustom(std::string_view s, uint8_t esc) {
  return EscapeAppend<IsAlnum>(s, esc == 0 ? '_' : char(esc));
}

std::string EncodeStringCustomEx(std::string_view s, uint8_t esc) {
  return EscapeAppend<IsDigitOrLower>(s, esc == 0 ? '_' : char(esc));
}

std::string DecodeStringSimple(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] != '%') continue;
    if (s.size() - i < 3 || HexVal(s[i + 1]) == 0xff || HexVal(s[i + 2]) == 0xff) return std::string(s);
    n++;
    i += 2;
  }
  std::string out(s.size() - 2 * n, '\0');
  size_t o = 0;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '%') {
      out[o++] = char(HexVal(s[i + 1]) << 4 | HexVal(s[i + 2]));
      i += 2;
    } else {
      out[o++] = s[i];
    }
  }
  return out;
}

std::string DecodeStringUnderline(std::string_view s) { return UnescapeLenient(s, '_'); }

std::string DecodeStringCustom(std::string_view s, uint8_t esc) {
  return UnescapeLenient(s, esc == 0 ? '_' : char(esc));
}

std::string MD5Encrypt(std::string_view s) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(s.data(), s.size(), md, &len, EVP_md5(), nullptr);
  static constexpr char kHexLower[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; i++) {
    out += kHexLower[md[i] >> 4];
    out += kHexLower[md[i] & 15];
  }
  return out;
}

std::string BytesToHex(const uint8_t* data, size_t n) {
  std::string out(2 * n, '\0');
  for (size_t i = 0; i < n; i++) {
    out[2 * i] = kHexUpper[data[i] >> 4];
    out[2 * i + 1] = kHexUpper[data[i] & 15];
  }
  return out;
}

std::optional<Bytes> HexToBytes(std::string_view s) {
  if (s.size() % 2) return std::nullopt;
  Bytes out(s.size() / 2);
  for (size_t i = 0; i < out.size(); i++) {
    uint8_t hi = HexVal(s[2 * i]), lo = HexVal(s[2 * i + 1]);
    if (hi == 0xff || lo == 0xff) return std::nullopt;
    out[i] = uint8_t(hi << 4 | lo);
  }
  return out;
}

int64_t HexToInt(std::string_view s) {
  auto b = HexToBytes(s);
  if (!b) return -1;
  uint64_t v = 0;
  for (uint8_t x : *b) v = v << 8 | x;
  return int64_t(v);
}

std::optional<std::string> DecodeHexInPlace(std::string& s) {
  auto invalid = [](unsigned char c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    std::string msg = std::string("encoding/hex: invalid byte: ") + buf;
    if (IsPrintLatin1(c)) {
      msg += " '";
      if (c < 0x80) {
        msg += char(c);
      } else {
        msg += char(0xc0 | (c >> 6));
        msg += char(0x80 | (c & 0x3f));
      }
      msg += '\'';
    }
    return msg;
  };
  size_t i = 0, j = 1;
  for (; j < s.size(); j += 2) {
    uint8_t a = HexVal(s[j - 1]), b = HexVal(s[j]);
    if (a == 0xff || b == 0xff) {
      unsigned char bad = a == 0xff ? s[j - 1] : s[j];
      s.resize(i);
      return invalid(bad);
    }
    s[i++] = char(a << 4 | b);
  }
  if (s.size() % 2) {
    unsigned char last = s[j - 1];
    s.resize(i);
    if (HexVal(last) == 0xff) return invalid(last);
    return std::string("encoding/hex: odd length hex string");
  }
  s.resize(i);
  return std::nullopt;
}

uint8_t GetRandomByte() {
  Randomize();
  return uint8_t(GetRandomIntLessThan(256));
}

}  // namespace zerl::zk
