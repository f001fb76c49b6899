// A decoding reader and an encoding writer over byte streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "charset/charset.h"

namespace zerl::charset {

// A stream error; a null Error means none. A binding wraps its own error values by subclassing.
class StreamError {
 public:
  virtual ~StreamError() = default;
  virtual std::string Message() const = 0;
};
using Error = std::shared_ptr<const StreamError>;

// The end-of-stream error (one shared value, compare by pointer).
const Error& EndOfStream();
// An error carrying a message.
Error MakeError(std::string message);

struct IoResult {
  size_t n;
  Error err;
};

struct RuneResult {
  char32_t rune;
  size_t size;  // set bytes the character took
  Error err;
};

// A byte source: fills up to buf.size() bytes, returns the count and an error (EndOfStream at the end).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual IoResult Read(std::span<uint8_t> buf) = 0;
};

// A byte sink: takes the bytes, returns how many it wrote and an error.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual IoResult Write(std::span<const uint8_t> data) = 0;
};

// Reads set bytes from a source and delivers UTF-8.
class Reader {
 public:
  Reader(std::shared_ptr<ByteSource> src, Decoder dec);

  // Places UTF-8 bytes into p; the source's error comes once no buffered bytes remain.
  IoResult Read(std::span<uint8_t> p);
  RuneResult ReadRune();

 private:
  void fill();

  std::vector<uint8_t> buf_;
  std::shared_ptr<ByteSource> rd_;
  Decoder decode_;
  size_t r_ = 0;  // first unread byte
  size_t w_ = 0;  // after the last byte read into buf_
  Error err_;     // kept once the source reported it
};

// Takes UTF-8 and writes set bytes to a sink.
class Writer {
 public:
  Writer(std::shared_ptr<ByteSink> sink, Encoder enc);

  // Encodes p; a UTF-8 character cut short at the end waits for the next call.
  IoResult Write(std::span<const uint8_t> p);
  IoResult WriteRune(char32_t c);

 private:
  std::shared_ptr<ByteSink> wr_;
  Encoder encode_;
  std::vector<uint8_t> inbuf_;   // an incomplete UTF-8 character from the previous Write
  std::vector<uint8_t> outbuf_;  // empty until first used
};

}  // namespace zerl::charset
