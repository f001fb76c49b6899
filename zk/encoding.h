// Printable forms of bytes: Base64, hex, the MD5 digest, and the escape encodings that make any
// text safe as a file name or identifier. Texts are byte strings; nothing here decodes UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zerl::zk {

using Bytes = std::vector<uint8_t>;

// Standard alphabet, "=" padding, no line breaks.
std::string EncodeToBase64(const Bytes& data);
// Strict standard Base64; CR and LF are skipped. On failure the error is Go's
// "illegal base64 data at input byte N" and the bytes are those decoded before the fault.
std::pair<Bytes, std::optional<std::string>> DecodeFromBase64(std::string_view text);

// Escapes: every byte outside the kept set becomes the escape byte and two upper-case hex digits.
std::string EncodeStringSimple(std::string_view s);                 // keeps 0-9 a-z, escape '%'
std::string EncodeStringUnderline(std::string_view s);              // keeps 0-9 a-z A-Z, escape '_'
std::string EncodeStringCustom(std::string_view s, uint8_t esc);    // keeps 0-9 a-z A-Z; 0 means '_'
std::string EncodeStringCustomEx(std::string_view s, uint8_t esc);  // keeps 0-9 a-z; 0 means '_'
// Returns the input unchanged when any '%' is not followed by two hex digits.
std::string DecodeStringSimple(std::string_view s);
// No digit check (a non-digit counts as 0); an escape with fewer than two bytes after it returns
// the input unchanged.
std::string DecodeStringUnderline(std::string_view s);
std::string DecodeStringCustom(std::string_view s, uint8_t esc);

// 32 lower-case hex digits.
std::string MD5Encrypt(std::string_view s);
// Two upper-case hex digits per byte.
std::string BytesToHex(const uint8_t* data, size_t n);
inline std::string BytesToHex(const Bytes& b) { return BytesToHex(b.data(), b.size()); }
// Either case; an odd length or a non-digit gives nullopt.
std::optional<Bytes> HexToBytes(std::string_view s);
// Big-endian, modulo 2^64, as a signed value; -1 on bad input, 0 for the empty text.
int64_t HexToInt(std::string_view s);

// Go's hex.DecodeString on the bytes of s, decoding in place: on failure the error is Go's
// ("encoding/hex: invalid byte: U+0067 'g'" or "encoding/hex: odd length hex string").
std::optional<std::string> DecodeHexInPlace(std::string& s);

// One byte, uniform over 0..255, from the shared random source (seeded once per process with
// the Unix time in seconds).
uint8_t GetRandomByte();

}  // namespace zerl::zk
