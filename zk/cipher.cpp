/*
 * Encrypts by adding a keystream to the data modulo 256 and decrypts by subtracting it; a
 * keystream byte is a code byte plus the position plus one plus a mix byte. The framings differ in
 * where mix comes from: QZDEE takes the second of two leading drawn bytes and appends two more,
 * QZDEF takes byte J of a K-byte prefix, and QZTE has no frame and uses 0. The string functions
 * carry these bytes as hex. Where CodeOrDefault is applied, an empty code stands for a
 * process-wide default guarded by a mutex.
 */
#include "zk/cipher.h"

#include <algorithm>
#include <mutex>
#include <numeric>

#include "zk/errtext.h"

namespace zerl::zk {

namespace {

std::mutex default_code_mu;
std::string default_code(kBuiltinCipherCode);

// Returns a copy, so one operation keeps the same code even if another thread changes the default
// meanwhile.
std::string CodeOrDefault(std::string_view code) { return code.empty() ? DefaultCipherCode() : std::string(code); }

template <bool kEncrypt>
void QZBody(const uint8_t* in, uint8_t* out, size_t n, std::string_view code, uint8_t mix, uint64_t pos) {
  // code must not be empty here, because positions are reduced modulo its length.
  QZKeystream ks(code, mix, n);
  if (kEncrypt)
    ks.Encrypt(in, out, n, pos);
  else
    ks.Decrypt(in, out, n, pos);
}

}  // namespace

std::optional<Bytes> EncryptDataByQZDEEWith(const std::optional<Bytes>& data, std::string_view code,
                                            const std::function<uint8_t()>& draw) {
  if (!data || data->empty()) return data;
  const std::string c = CodeOrDefault(code);
  const size_t n = data->size();
  Bytes out(n + 4);
  // The third byte is cipher text and not known yet, so the pair 74 04 is refused outright and the
  // output can't begin with 74 04 04, whatever the data.
  do {
    out[0] = draw();
    out[1] = draw();
  } while (out[0] == 0x74 && out[1] == 0x04);
  QZBody<true>(data->data(), out.data() + 2, n, c, out[1], 0);
  out[n + 2] = draw();
  out[n + 3] = draw();
  return out;
}

namespace {

// The text without one leading marker of those given, in the order given.
std::string_view StripMarker(std::string_view s, bool allow_header) {
  if (s.size() >= 6 && s.substr(0, 6) == kMarker740404) return s.substr(6);
  if (allow_header && s.size() >= 8 && s.substr(0, 8) == kMarkerQZDEF) return s.substr(8);
  return s;
}

}  // namespace

void SetDefaultCipherCode(std::string_view code) {
  std::lock_guard<std::mutex> lock(default_code_mu);
  default_code = code.empty() ? std::string(kBuiltinCipherCode) : std::string(code);
}

std::string DefaultCipherCode() {
  std::lock_guard<std::mutex> lock(default_code_mu);
  return default_code;
}

uint8_t SumBytes(const std::optional<Bytes>& data) {
  uint8_t s = 0;
  if (data)
    for (uint8_t b : *data) s += b;
  return s;
}

// K falls in 2 to 6 and J in 0 to K - 1, so J stays inside the prefix. For the code "A" the sum is
// 65, K is 65 % 5 + 2 = 2 and J is 65 % 2 = 1. Decryption derives both again from the code, so
// they aren't stored.
QZDEFParams QZDEFParamsFor(std::string_view code) {
  QZDEFParams p;
  p.code = CodeOrDefault(code);
  p.S = 0;
  for (unsigned char b : p.code) p.S += b;
  p.K = p.S % 5 + 2;
  p.J = p.S % p.K;
  return p;
}

Bytes DrawQZDEFPrefix(int K, const std::function<uint8_t()>& draw) {
  static constexpr uint8_t kHex740404[] = {0x74, 0x04, 0x04};
  Bytes p(K);
  for (;;) {
    for (int i = 0; i < K; i++) p[i] = draw();
    // With K = 2 only 74 04 can be compared, since the byte after the prefix is cipher text;
    // longer prefixes are checked on three bytes.
    const int m = K < 3 ? K : 3;
    if (std::equal(p.begin(), p.begin() + m, kHex740404)) continue;
    if (std::equal(p.begin(), p.end(), kMarkerQZDEF.begin())) continue;
    return p;
  }
}

QZKeystream::QZKeystream(std::string_view code, uint8_t mix, size_t n_hint) : code_(code), mix_(mix) {
  const size_t L = code_.size();
  // The code repeats every L bytes and the counter every 256, so their sum repeats at the least
  // common multiple: L = 6 gives 6 / 2 * 256 = 768. Without a table Apply computes the same bytes
  // one by one, so n_hint affects speed, not the result.
  const size_t period = L / std::gcd(L, size_t(256)) * 256;
  // A table pays when it is short and the data covers it.
  if (period > (size_t(1) << 16) || n_hint < period) return;
  table_.resize(period);
  for (size_t t = 0; t < period; t++) table_[t] = uint8_t(uint8_t(code_[t % L]) + uint8_t(t + 1) + mix_);
}

template <bool kEncrypt>
void QZKeystream::Apply(const uint8_t* in, uint8_t* out, size_t n, uint64_t pos) const {
  if (!table_.empty()) {
    const size_t period = table_.size();
    const uint8_t* ks = table_.data();
    for (size_t t = pos % period; n > 0; t = 0) {
      const size_t m = std::min(n, period - t);
      for (size_t j = 0; j < m; j++) out[j] = kEncrypt ? uint8_t(in[j] + ks[t + j]) : uint8_t(in[j] - ks[t + j]);
      in += m;
      out += m;
      n -= m;
    }
    return;
  }
  const size_t L = code_.size();
  size_t ci = pos % L;
  // The counter wraps at 256 as in the table: position 255 gives 0. With code "AB" and mix 3,
  // positions 0 and 1 get 65 + 1 + 3 = 69 and 66 + 2 + 3 = 71.
  uint8_t term = uint8_t(pos + 1);
  for (size_t i = 0; i < n; i++) {
    const uint8_t k = uint8_t(uint8_t(code_[ci]) + term + mix_);
    out[i] = kEncrypt ? uint8_t(in[i] + k) : uint8_t(in[i] - k);
    term++;
    if (++ci == L) ci = 0;
  }
}

void QZKeystream::Encrypt(const uint8_t* in, uint8_t* out, size_t n, uint64_t pos) const {
  Apply<true>(in, out, n, pos);
}

void QZKeystream::Decrypt(const uint8_t* in, uint8_t* out, size_t n, uint64_t pos) const {
  Apply<false>(in, out, n, pos);
}

// pos lets a long body be handled in pieces: a piece that follows 1000 bytes passes 1000 and
// continues the same keystream. code is used as given, with no default put in.
void QZDEFEncryptBody(const uint8_t* in, uint8_t* out, size_t n, std::string_view code, uint8_t mix, uint64_t pos) {
  QZBody<true>(in, out, n, code, mix, pos);
}

void QZDEFDecryptBody(const uint8_t* in, uint8_t* out, size_t n, std::string_view code, uint8_t mix, uint64_t pos) {
  QZBody<false>(in, out, n, code, mix, pos);
}

// prefix must hold at least p.K bytes, with p.J below p.K.
Bytes EncryptDataByQZDEFWithPrefix(const uint8_t* data, size_t n, const QZDEFParams& p, const Bytes& prefix) {
  Bytes out(n + p.K);
  std::copy(prefix.begin(), prefix.begin() + p.K, out.begin());
  QZBody<true>(data, out.data() + p.K, n, p.code, prefix[p.J], 0);
  return out;
}

std::optional<Bytes> EncryptDataByQZDEE(const std::optional<Bytes>& data, std::string_view code) {
  return EncryptDataByQZDEEWith(data, code, GetRandomByte);
}

std::optional<Bytes> DecryptDataByQZDEE(const std::optional<Bytes>& data, std::string_view code) {
  // Four bytes are the bare frame and decrypt to an empty value; fewer give no value.
  if (!data || data->size() < 4) return std::nullopt;
  const std::string c = CodeOrDefault(code);
  Bytes out(data->size() - 4);
  QZBody<false>(data->data() + 2, out.data(), out.size(), c, (*data)[1], 0);
  return out;
}

std::optional<Bytes> EncryptDataByQZDEF(const std::optional<Bytes>& data, std::string_view code) {
  if (!data || data->empty()) return data;
  const QZDEFParams p = QZDEFParamsFor(code);
  return EncryptDataByQZDEFWithPrefix(data->data(), data->size(), p, DrawQZDEFPrefix(p.K));
}

std::optional<Bytes> DecryptDataByQZDEF(const std::optional<Bytes>& data, std::string_view code) {
  if (!data) return std::nullopt;
  const QZDEFParams p = QZDEFParamsFor(code);
  if (data->size() < size_t(p.K)) return std::nullopt;
  Bytes out(data->size() - p.K);
  QZBody<false>(data->data() + p.K, out.data(), out.size(), p.code, (*data)[p.J], 0);
  return out;
}

std::string EncryptStringByQZTE(std::string_view text, std::string_view code) {
  const std::string c = CodeOrDefault(code);
  std::string buf(text);
  auto* b = reinterpret_cast<uint8_t*>(buf.data());
  QZBody<true>(b, b, buf.size(), c, 0, 0);
  return BytesToHex(b, buf.size());
}

std::string DecryptStringByQZTE(std::string_view text, std::string_view code) {
  std::string buf(text);
  // Text that can't be decoded gives an empty string, the same as an empty message.
  if (DecodeHexInPlace(buf)) return std::string();
  auto* b = reinterpret_cast<uint8_t*>(buf.data());
  QZBody<false>(b, b, buf.size(), CodeOrDefault(code), 0, 0);
  return buf;
}

std::string EncryptStringByQZDEE(std::string_view text, std::string_view code) {
  if (text.empty()) return std::string();
  auto out = EncryptDataByQZDEE(Bytes(text.begin(), text.end()), code);
  return BytesToHex(*out);
}

std::string DecryptStringByQZDEE(std::string_view text, std::string_view code) {
  if (text.empty()) return std::string();
  std::string buf(StripMarker(text, false));
  if (DecodeHexInPlace(buf) || buf.size() < 4) return GenerateErrorString("decrypting failed");
  const std::string c = CodeOrDefault(code);
  auto* b = reinterpret_cast<uint8_t*>(buf.data());
  const uint8_t mix = b[1];
  // Input and output overlap, with the output two bytes behind. Apply runs forward and reads each
  // byte before writing, so no unread byte is overwritten.
  QZBody<false>(b + 2, b, buf.size() - 4, c, mix, 0);
  buf.resize(buf.size() - 4);
  return buf;
}

std::string EncryptStringByQZDEF(std::string_view text, std::string_view code) {
  if (text.empty()) return std::string();
  const QZDEFParams p = QZDEFParamsFor(code);
  Bytes out = EncryptDataByQZDEFWithPrefix(reinterpret_cast<const uint8_t*>(text.data()), text.size(), p,
                                           DrawQZDEFPrefix(p.K));
  return BytesToHex(out);
}

std::string DecryptStringByQZDEF(std::string_view text, std::string_view code) {
  if (text.empty()) return std::string();
  std::string buf(StripMarker(text, true));
  if (auto err = DecodeHexInPlace(buf)) return GenerateErrorString("decrypting failed: " + *err);
  const QZDEFParams p = QZDEFParamsFor(code);
  if (buf.size() < size_t(p.K)) return GenerateErrorString("decrypting failed");
  auto* b = reinterpret_cast<uint8_t*>(buf.data());
  const uint8_t mix = b[p.J];
  // The same overlap as in QZDEE, here K bytes apart.
  QZBody<false>(b + p.K, b, buf.size() - p.K, p.code, mix, 0);
  buf.resize(buf.size() - p.K);
  return buf;
}

}  // namespace zerl::zk
