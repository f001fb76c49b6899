/*
 * Encrypts and decrypts byte strings with AES-128 in CBC mode through OpenSSL's EVP interface.
 * Both directions check the key length first and then share one cipher routine. Padding is added
 * before that routine when encrypting and examined after it when decrypting, so OpenSSL sees whole
 * blocks only.
 */
#include "zk/aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace zerl::zk {

namespace {

constexpr size_t kBlock = 16;

std::optional<std::string> KeyError(const Bytes& key) {
  if (key.size() < kBlock) return "crypto/aes: invalid key size " + std::to_string(key.size());
  return std::nullopt;
}

// Runs whole blocks through AES-128-CBC with the zero vector and no padding of OpenSSL's own.
bool RunCBC(bool encrypt, const Bytes& key, const uint8_t* in, size_t n, uint8_t* out) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  static const uint8_t kZeroIV[kBlock] = {};
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), kZeroIV, encrypt ? 1 : 0) != 1)
    return false;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  int len = 0;
  for (size_t done = 0; done < n;) {  // EVP lengths are int
    // 1 << 30 fits an int and is a multiple of 16, so each chunk's output is as long as its input
    // and lands at the same offset. The context carries the CBC chain from one chunk to the next.
    size_t chunk = std::min<size_t>(n - done, size_t(1) << 30);
    if (EVP_CipherUpdate(ctx.get(), out + done, &len, in + done, int(chunk)) != 1) return false;
    done += chunk;
  }
  // With padding off this writes nothing and fails if a partial block is left over.
  return EVP_CipherFinal_ex(ctx.get(), out + n, &len) == 1;
}

}  // namespace

Bytes Pkcs7Padding(const Bytes& data, int64_t block) {
  if (block < 1) block = 1;
  const int64_t n = block - int64_t(data.size() % uint64_t(block));
  Bytes out(data.size() + size_t(n), uint8_t(n));
  std::copy(data.begin(), data.end(), out.begin());
  return out;
}

AESResult AESEncrypt(const Bytes& plain, const Bytes& key) {
  if (auto e = KeyError(key)) return {std::nullopt, e};
  Bytes buf = Pkcs7Padding(plain, kBlock);
  if (!RunCBC(true, key, buf.data(), buf.size(), buf.data())) return {std::nullopt, std::string("crypto/aes: cipher failed")};
  return {std::move(buf), std::nullopt};
}

AESResult AESDecrypt(const Bytes& cipher, const Bytes& key) {
  if (auto e = KeyError(key)) return {std::nullopt, e};
  if (cipher.size() % kBlock) return {std::nullopt, std::string("Need a multiple of the blocksize")};
  Bytes buf(cipher.size());
  if (!buf.empty() && !RunCBC(false, key, cipher.data(), cipher.size(), buf.data()))
    return {std::nullopt, std::string("crypto/aes: cipher failed")};
  if (!buf.empty()) {
    // c is bounded by the whole buffer, not by the 16-byte block, so 32 bytes ending in twenty 20s
    // shrink to 12.
    const size_t c = buf.back();
    if (c > 0 && c <= buf.size()) {
      bool pad = true;
      for (size_t i = buf.size() - c; i < buf.size(); i++) pad &= buf[i] == c;
      if (pad) buf.resize(buf.size() - c);
    }
  }
  return {std::move(buf), std::nullopt};
}

}  // namespace zerl::zk
