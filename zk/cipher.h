// The toolkit's three byte ciphers, keyed by a text code:
//   QZTE   c[i] = p[i] + code[i%L] + i + 1                                  (text form only)
//   QZDEE  R0 R1 | code[i%L] + p[i] + i + 1 + R1 ... | R2 R3
//   QZDEF  P[0..K-1] | code[i%L] + p[i] + i + 1 + P[J] ...
// all modulo 256, with K = S%5 + 2 and J = S%K for S the byte sum of the code. An empty code
// means the default code. Nothing checks integrity: a wrong code gives other bytes.
// Text forms are upper-case hex; decryption takes either case and one leading marker
// ("740404", or "//QZDEF#" for QZDEF). Files and texts in users' hands depend on every byte of
// these layouts.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zk/encoding.h"

namespace zerl::zk {

inline constexpr std::string_view kBuiltinCipherCode = "wambly";
inline constexpr std::string_view kMarkerQZDEF = "//QZDEF#";  // encrypted scripts, header files
inline constexpr std::string_view kMarker740404 = "740404";

// The code that an empty code stands for; kBuiltinCipherCode until set. Setting the empty code
// restores the built-in one. Safe from any thread.
void SetDefaultCipherCode(std::string_view code);
std::string DefaultCipherCode();

uint8_t SumBytes(const std::optional<Bytes>& data);

struct QZDEFParams {
  std::string code;  // the code in force (the default for an empty one)
  uint8_t S;         // byte sum of the code
  int K;             // prefix length, 2..6
  int J;             // position of the prefix byte mixed into the body
};
QZDEFParams QZDEFParamsFor(std::string_view code);

// Data forms: absent in gives absent out; decryption of fewer bytes than the header gives absent.
std::optional<Bytes> EncryptDataByQZDEE(const std::optional<Bytes>& data, std::string_view code);
std::optional<Bytes> DecryptDataByQZDEE(const std::optional<Bytes>& data, std::string_view code);
std::optional<Bytes> EncryptDataByQZDEF(const std::optional<Bytes>& data, std::string_view code);
std::optional<Bytes> DecryptDataByQZDEF(const std::optional<Bytes>& data, std::string_view code);

// Text forms. The decryptors of QZDEE and QZDEF return an error text on failure.
std::string EncryptStringByQZTE(std::string_view text, std::string_view code);
std::string DecryptStringByQZTE(std::string_view text, std::string_view code);
std::string EncryptStringByQZDEE(std::string_view text, std::string_view code);
std::string DecryptStringByQZDEE(std::string_view text, std::string_view code);
std::string EncryptStringByQZDEF(std::string_view text, std::string_view code);
std::string DecryptStringByQZDEF(std::string_view text, std::string_view code);

// Building blocks shared with the stream forms.

// Draws K prefix bytes with draw(), one call per byte in order, and draws the whole prefix again
// while it could make a reader misread the output: when the hex form would begin with "740404"
// whatever the body (its first bytes 74 04 04, or 74 04 for K = 2), or the raw form with
// "//QZDEF#" (the prefix equals that marker's first K bytes). Decryption reads either way.
Bytes DrawQZDEFPrefix(int K, const std::function<uint8_t()>& draw = GetRandomByte);

// EncryptDataByQZDEE with its random bytes from draw(); R0 R1 are drawn again while they are
// 74 04, which a reader would take for the "740404" marker whenever the body starts with 04.
std::optional<Bytes> EncryptDataByQZDEEWith(const std::optional<Bytes>& data, std::string_view code,
                                            const std::function<uint8_t()>& draw);

// The keystream code[pos%L] + pos + 1 + mix (mod 256) of a QZDEF body (mix = P[J]) or a QZTE
// text (mix = 0), applied at any position pos counted from the first body byte. It repeats after
// lcm(L, 256) bytes; one period is kept as a table when that is short.
class QZKeystream {
 public:
  QZKeystream(std::string_view code, uint8_t mix, size_t n_hint = SIZE_MAX);
  // in and out may be the same buffer, or out may lie before in.
  void Encrypt(const uint8_t* in, uint8_t* out, size_t n, uint64_t pos) const;
  void Decrypt(const uint8_t* in, uint8_t* out, size_t n, uint64_t pos) const;

 private:
  template <bool kEncrypt>
  void Apply(const uint8_t* in, uint8_t* out, size_t n, uint64_t pos) const;
  std::string code_;
  uint8_t mix_;
  Bytes table_;  // one period, or empty
};

void QZDEFEncryptBody(const uint8_t* in, uint8_t* out, size_t n, std::string_view code, uint8_t mix,
                      uint64_t pos);
void QZDEFDecryptBody(const uint8_t* in, uint8_t* out, size_t n, std::string_view code, uint8_t mix,
                      uint64_t pos);

// The QZDEF data form of non-empty data with a given prefix of K bytes.
Bytes EncryptDataByQZDEFWithPrefix(const uint8_t* data, size_t n, const QZDEFParams& p, const Bytes& prefix);

}  // namespace zerl::zk
