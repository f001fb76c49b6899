// AES-128 in CBC mode with a fixed all-zero initialisation vector (never stored) and PKCS#7
// padding. Only the key's first 16 bytes are used; a shorter key is refused. Errors are returned
// as their text beside an absent result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "zk/encoding.h"

namespace zerl::zk {

// The data followed by n = block - len % block bytes holding n % 256. A block size below 1 is
// taken as 1.
Bytes Pkcs7Padding(const Bytes& data, int64_t block);

using AESResult = std::pair<std::optional<Bytes>, std::optional<std::string>>;

AESResult AESEncrypt(const Bytes& plain, const Bytes& key);
// Padding is removed leniently: the last byte c is dropped with the c bytes before it only when
// all c of them hold c; otherwise the whole plaintext is kept. Bad padding is no error.
AESResult AESDecrypt(const Bytes& cipher, const Bytes& key);

}  // namespace zerl::zk
