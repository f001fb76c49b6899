// crypto/aes natives: OpenSSL's AES block transform and GCM sealing.
#include <openssl/evp.h>

#include <cstring>
#include <tuple>

#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
struct Cell {};

const EVP_CIPHER* ecb_of(size_t n) {
  return n == 16 ? EVP_aes_128_ecb() : n == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
}
const EVP_CIPHER* gcm_of(size_t n) {
  return n == 16 ? EVP_aes_128_gcm() : n == 24 ? EVP_aes_192_gcm() : EVP_aes_256_gcm();
}

// One key's encrypting and decrypting single-block contexts.
struct Key {
  EVP_CIPHER_CTX* enc = EVP_CIPHER_CTX_new();
  EVP_CIPHER_CTX* dec = EVP_CIPHER_CTX_new();
  explicit Key(go::Slice<uint8_t> k) {
    EVP_EncryptInit_ex(enc, ecb_of(size_t(k.size())), nullptr, k.data(), nullptr);
    EVP_DecryptInit_ex(dec, ecb_of(size_t(k.size())), nullptr, k.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(enc, 0);
    EVP_CIPHER_CTX_set_padding(dec, 0);
  }
  ~Key() {
    EVP_CIPHER_CTX_free(enc);
    EVP_CIPHER_CTX_free(dec);
  }
};

Key& key(Cell* c) {
  if (!c) go::detail::raise_nil();
  return *Handle<Key>::get(c);
}

void block(EVP_CIPHER_CTX* ctx, go::Slice<uint8_t> dst, go::Slice<uint8_t> src) {
  unsigned char out[16];
  int n = 0;
  EVP_CipherUpdate(ctx, out, &n, src.data(), 16);
  std::memcpy(dst.data(), out, 16);
}

// AES-GCM over a whole message: seal appends the tag; open checks and strips it.
go::Slice<uint8_t> seal(go::Slice<uint8_t> k, go::Slice<uint8_t> nonce, go::Slice<uint8_t> plain,
                        go::Slice<uint8_t> aad, go::Int tagSize) {
  auto out = go::Slice<uint8_t>::make(plain.size() + tagSize);
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  int n = 0;
  EVP_EncryptInit_ex(c, gcm_of(size_t(k.size())), nullptr, nullptr, nullptr);
  EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr);
  EVP_EncryptInit_ex(c, nullptr, nullptr, k.data(), nonce.data());
  if (aad.size()) EVP_EncryptUpdate(c, nullptr, &n, aad.data(), int(aad.size()));
  if (plain.size()) EVP_EncryptUpdate(c, out.data(), &n, plain.data(), int(plain.size()));
  EVP_EncryptFinal_ex(c, out.data() + plain.size(), &n);
  EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, int(tagSize), out.data() + plain.size());
  EVP_CIPHER_CTX_free(c);
  return out;
}

std::tuple<go::Slice<uint8_t>, bool> open(go::Slice<uint8_t> k, go::Slice<uint8_t> nonce, go::Slice<uint8_t> sealed,
                                          go::Slice<uint8_t> aad, go::Int tagSize) {
  int64_t len = sealed.size() - tagSize;
  auto out = go::Slice<uint8_t>::make(len);
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  int n = 0;
  EVP_DecryptInit_ex(c, gcm_of(size_t(k.size())), nullptr, nullptr, nullptr);
  EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr);
  EVP_DecryptInit_ex(c, nullptr, nullptr, k.data(), nonce.data());
  if (aad.size()) EVP_DecryptUpdate(c, nullptr, &n, aad.data(), int(aad.size()));
  if (len) EVP_DecryptUpdate(c, out.data(), &n, sealed.data(), int(len));
  EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_TAG, int(tagSize), sealed.data() + len);
  unsigned char tail[16];
  bool ok = EVP_DecryptFinal_ex(c, tail, &n) > 0;
  EVP_CIPHER_CTX_free(c);
  return {out, ok};
}
}  // namespace

void register_aes_natives() {
  constexpr std::string_view P = "crypto/aes";
  bind<[](go::Slice<uint8_t> k) { return static_cast<Cell*>(Handle<Key>::make(std::make_shared<Key>(k))); }>(P, "newKey");
  bind<[](Cell* c, go::Slice<uint8_t> dst, go::Slice<uint8_t> src) { block(key(c).enc, dst, src); }>(P, "encryptBlock");
  bind<[](Cell* c, go::Slice<uint8_t> dst, go::Slice<uint8_t> src) { block(key(c).dec, dst, src); }>(P, "decryptBlock");
  bind<seal>(P, "gcmSeal");
  bind<open>(P, "gcmOpen");
}

}  // namespace zerl::stdlib
