// crypto/internal/digest natives: OpenSSL's EVP message digests in collected cells.
#include <openssl/evp.h>

#include <cstring>

#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
struct Cell {};
struct Ctx {
  const EVP_MD* md;
  EVP_MD_CTX* ctx;
  explicit Ctx(const EVP_MD* m) : md(m), ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx, md, nullptr); }
  ~Ctx() { EVP_MD_CTX_free(ctx); }
};

// The digests in the order of digest.go's constants.
const EVP_MD* md_of(go::Int kind) {
  switch (kind) {
    case 0: return EVP_md5();
    case 1: return EVP_sha1();
    case 2: return EVP_sha224();
    case 3: return EVP_sha256();
    case 4: return EVP_sha384();
    case 5: return EVP_sha512();
    case 6: return EVP_sha512_224();
    default: return EVP_sha512_256();
  }
}

Ctx& ctx(Cell* c) {
  if (!c) go::detail::raise_nil();
  return *Handle<Ctx>::get(c);
}

go::Slice<uint8_t> bytes(const unsigned char* p, unsigned n) {
  auto s = go::Slice<uint8_t>::make(n);
  if (n) std::memcpy(s.data(), p, n);
  return s;
}
}  // namespace

void register_digest_natives() {
  const char* P = "crypto/internal/digest";
  bind<[](go::Int kind) { return static_cast<Cell*>(Handle<Ctx>::make(std::make_shared<Ctx>(md_of(kind)))); }>(
      P, "newCtx");
  bind<[](Cell* c, go::Slice<uint8_t> p) { EVP_DigestUpdate(ctx(c).ctx, p.data(), size_t(p.size())); }>(P, "update");
  bind<[](Cell* c) {
    // Sum leaves the running state as it is: finish a copy.
    EVP_MD_CTX* tmp = EVP_MD_CTX_new();
    EVP_MD_CTX_copy_ex(tmp, ctx(c).ctx);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_DigestFinal_ex(tmp, out, &n);
    EVP_MD_CTX_free(tmp);
    return bytes(out, n);
  }>(P, "final");
  bind<[](Cell* c) { EVP_DigestInit_ex(ctx(c).ctx, ctx(c).md, nullptr); }>(P, "reset");
  bind<[](go::Int kind, go::Slice<uint8_t> p) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(p.data(), size_t(p.size()), out, &n, md_of(kind), nullptr);
    return bytes(out, n);
  }>(P, "oneShot");
}

}  // namespace zerl::stdlib
