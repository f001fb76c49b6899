/*
 * Tests the AES functions against fixed padding cases, the openssl command line, expected error
 * texts and hand-made block endings. Inputs come from a generator with fixed seeds, so each run
 * sees the same bytes. The comparison with the command line passes data through temporary files
 * and needs openssl on the shell's path.
 */
#include "zk/aes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace zerl::zk {
namespace {

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = uint8_t(gen());
  return b;
}

TEST(AES, Pkcs7Padding) {
  // The 300 case pads 3 bytes with 297 more, whose value wraps to 297 - 256 = 41. A block of 1
  // still adds one byte, as 5 % 1 is 0.
  struct Case {
    size_t len;
    int64_t block;
    size_t out_len;
    uint8_t pad;
  } cases[] = {{16, 16, 32, 16}, {0, 16, 16, 16}, {15, 16, 16, 1}, {5, 1, 6, 1}, {3, 300, 300, uint8_t(297)}};
  for (const auto& c : cases) {
    const Bytes in = RandomBytes(c.len, 1);
    const Bytes out = Pkcs7Padding(in, c.block);
    ASSERT_EQ(out.size(), c.out_len);
    EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
    for (size_t i = c.len; i < out.size(); i++) EXPECT_EQ(out[i], c.pad);
  }
}

// Runs the openssl command line on data and returns its output.
Bytes OpenSSL(const std::string& args, const Bytes& in) {
  namespace fs = std::filesystem;
  // The process id keeps concurrent test processes apart; calls within one process reuse the names
  // one after another.
  const std::string base = (fs::temp_directory_path() / ("zk_aes_" + std::to_string(getpid()))).string();
  {
    // The inner scope closes the stream, so the data is flushed before the command reads the file.
    std::ofstream f(base + ".in", std::ios::binary);
    f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size()));
  }
  const std::string cmd = "openssl enc " + args + " -in " + base + ".in -out " + base + ".out 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(base + ".out", std::ios::binary);
  Bytes out((std::istreambuf_iterator<char>(f)), {});
  fs::remove(base + ".in");
  fs::remove(base + ".out");
  return out;
}

TEST(AES, MatchesOpenSSLCommandLine) {
  const std::string zero_iv = " -iv 00000000000000000000000000000000";
  uint32_t seed = 2;
  // Keys of 20 and 32 bytes must give the same result as their first 16, which is all the command
  // gets.
  for (size_t key_len : {16, 20, 32}) {
    const Bytes key = RandomBytes(key_len, seed++);
    const std::string k = " -K " + BytesToHex(key.data(), 16);
    for (size_t n : {0, 1, 15, 16, 17, 1000}) {
      const Bytes plain = RandomBytes(n, seed++);
      auto [cipher, err] = AESEncrypt(plain, key);
      ASSERT_FALSE(err);
      EXPECT_EQ(*cipher, OpenSSL("-aes-128-cbc -e -nosalt" + k + zero_iv, plain)) << key_len << " " << n;
      auto [back, err2] = AESDecrypt(*cipher, key);
      EXPECT_FALSE(err2);
      EXPECT_EQ(back, plain);
    }
  }
  // Their cipher text, whose last block hides the padding, reads back with ours.
  const Bytes key = RandomBytes(16, 99), plain = RandomBytes(48, 100);
  auto [back, err] = AESDecrypt(OpenSSL("-aes-128-cbc -e -nosalt -K " + BytesToHex(key) + zero_iv, plain), key);
  EXPECT_EQ(back, plain);
}

// The row with 15 bytes of data and a 15-byte key breaks both rules and shows that the key is
// checked first.
TEST(AES, Errors) {
  const Bytes key16 = RandomBytes(16, 3);
  struct Case {
    bool encrypt;
    size_t data_len, key_len;
    std::string err;
  } cases[] = {
      {true, 10, 15, "crypto/aes: invalid key size 15"},
      {true, 10, 0, "crypto/aes: invalid key size 0"},
      {false, 15, 15, "crypto/aes: invalid key size 15"},
      {false, 15, 16, "Need a multiple of the blocksize"},
      {false, 17, 24, "Need a multiple of the blocksize"},
  };
  for (const auto& c : cases) {
    auto [out, err] = (c.encrypt ? AESEncrypt : AESDecrypt)(Bytes(c.data_len), RandomBytes(c.key_len, 4));
    EXPECT_FALSE(out);
    EXPECT_EQ(err.value_or(""), c.err);
  }
  auto [empty, err] = AESDecrypt(Bytes{}, key16);
  EXPECT_FALSE(err);
  EXPECT_EQ(empty, Bytes{});
}

TEST(AES, PaddingRemovedLeniently) {
  const Bytes key = RandomBytes(16, 5);
  // The first blocks of our cipher text decrypt, alone, to the plaintext's first blocks.
  auto decrypt_raw = [&](Bytes plain) {
    auto [c, err] = AESEncrypt(plain, key);
    // Cutting off the padding block leaves whole blocks only if plain is a multiple of 16 long;
    // otherwise the decryption has no value to dereference.
    c->resize(plain.size());
    return *AESDecrypt(*c, key).first;
  };
  Bytes ends_zero = RandomBytes(16, 6);
  ends_zero.back() = 0;
  EXPECT_EQ(decrypt_raw(ends_zero), ends_zero);
  Bytes too_big = RandomBytes(16, 7);
  too_big.back() = 17;
  EXPECT_EQ(decrypt_raw(too_big), too_big);
  Bytes mismatch = RandomBytes(16, 8);
  // c is 3, so bytes 13 to 15 are compared, and the 4 at 13 keeps all 16 bytes.
  mismatch[15] = 3, mismatch[14] = 3, mismatch[13] = 4;
  EXPECT_EQ(decrypt_raw(mismatch), mismatch);
  Bytes wide(32, 20);  // a padding value beyond the block size is still removed
  std::fill(wide.begin(), wide.begin() + 12, 'x');
  EXPECT_EQ(decrypt_raw(wide), Bytes(12, 'x'));
  // Sixteen 16s count as padding in full, so nothing is left.
  Bytes whole(16, 16);
  EXPECT_EQ(decrypt_raw(whole), Bytes{});
}

}  // namespace
}  // namespace zerl::zk
