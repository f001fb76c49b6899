// Character sets: a registry of named sets, each with a decoder (set bytes to code points) and an
// encoder (code points to set bytes), and the conversions built on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zerl::charset {

// Returned last by every decoder and encoder step.
enum class Status : uint8_t {
  Success = 0,
  InvalidChar = 1,  // bad input (U+FFFD delivered) or no mapping (substitution byte written)
  NoRoom = 2,       // input ends inside a character, or output room too small; nothing consumed
  StateOnly = 3,    // the bytes carry state only (a byte-order mark)
};

struct Decoded {
  char32_t rune;
  size_t size;  // bytes consumed; 0 for NoRoom
  Status status;
};

struct Encoded {
  size_t size;  // bytes written
  Status status;
};

struct Translated {
  size_t consumed;
  std::string out;  // UTF-8
};

class Reader;
class Writer;
class ByteSource;
class ByteSink;

namespace detail {
struct DecoderOps;
struct EncoderOps;
}  // namespace detail

// A decoder value. Copies share the state of a stateful set (UTF-16's byte order), as one value
// does in the script language; make a new one per stream.
class Decoder {
 public:
  Decoder(const detail::DecoderOps* ops, const void* table, bool stateful);

  // Decodes one character from the front of `in`.
  Decoded Decode(std::span<const uint8_t> in) const;
  Decoded Decode(std::string_view in) const;

  // The whole text decoded to UTF-8; a character cut short at the end becomes one U+FFFD.
  std::string ConvertString(std::string_view s) const;

  // Decodes as far as it can. With eof false it stops before a character cut short and reports
  // how many bytes it consumed; the caller passes the rest again with more input.
  Translated Translate(std::string_view in, bool eof) const;

  Reader NewReader(std::shared_ptr<ByteSource> src) const;

 private:
  const detail::DecoderOps* ops_;
  const void* table_;
  std::shared_ptr<uint32_t> state_;
};

class Encoder {
 public:
  Encoder(const detail::EncoderOps* ops, const void* table, bool stateful);

  // Encodes one code point into `room`.
  Encoded Encode(std::span<uint8_t> room, char32_t c) const;

  // The UTF-8 text encoded in the set; each byte that is not valid UTF-8 counts as U+FFFD.
  std::string ConvertString(std::string_view utf8) const;

  Writer NewWriter(std::shared_ptr<ByteSink> sink) const;

 private:
  const detail::EncoderOps* ops_;
  const void* table_;
  std::shared_ptr<uint32_t> state_;
};

// The registry record of one set.
struct Charset {
  std::string Name;
  std::vector<std::string> Aliases;
  std::function<Decoder()> NewDecoder;
  std::function<Encoder()> NewEncoder;
};

// Enters a set under its name and aliases; a later record of the same name or key replaces the
// earlier one. The built-in sets are registered before the first lookup.
void RegisterCharset(Charset cs);

// The set of a name or alias, matched on SimplifyName; null when none matches.
std::shared_ptr<const Charset> GetCharset(std::string_view name);

// A new codec of the named set, or none.
std::optional<Decoder> NewDecoder(std::string_view name);
std::optional<Encoder> NewEncoder(std::string_view name);

// The lookup key of a name: decimal digits kept, letters lower-cased, everything else dropped.
std::string SimplifyName(std::string_view name);

// Canonical names of all registered sets, sorted.
std::vector<std::string> CharsetNames();

}  // namespace zerl::charset
