// Cores of Go's json.Decoder (values and tokens read from a stream) and json.Encoder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stdlib/encoding/json/json.h"

namespace zerl::gostd::json {
namespace detail {
class Scanner;
}

// One Read of the underlying reader: n bytes, then end of input or a failure (err is the reader's
// error value).
struct ReadResult {
  int64_t n = 0;
  bool eof = false;
  bool failed = false;
  rt::GoIface err{nullptr, nullptr};
};
using Reader = std::function<ReadResult(uint8_t* p, int64_t cap)>;

// A reader's error is kept in the decoder: place a Decoder in collected memory (or on a stack).
class Decoder {
 public:
  explicit Decoder(Reader r);
  ~Decoder();

  DecodeOptions opts;  // UseNumber, DisallowUnknownFields

  // Decode(v): reads the next value from the stream and stores it through the pointer in v.
  Error Decode(rt::GoEface v);
  // Decodes the next value into the variable at p of type t.
  Error DecodeInto(const rt::RType* t, void* p);
  bool More();
  std::string_view Buffered() const { return std::string_view(buf_).substr(scanp_); }
  int64_t InputOffset() const { return scanned_ + int64_t(scanp_); }

  struct Token {
    char delim = 0;                       // '[', ']', '{', '}' for a json.Delim, else 0
    rt::GoEface value{nullptr, nullptr};  // string, float64, json.Number, bool or nil
  };
  // Token(); a failure at the end of input has kind Eof.
  Error NextToken(Token* out);

 private:
  enum TokenState {
    TopValue, ArrayStart, ArrayValue, ArrayComma, ObjectStart, ObjectKey, ObjectColon, ObjectValue,
    ObjectComma,
  };
  Error read_value(size_t* n);
  Error refill();
  Error peek(char* c);
  Error prepare_for_decode();
  bool value_allowed() const;
  void value_end();
  Error token_error(char c);
  Error decode_value(const rt::RType* t, void* p, bool pointer_target);

  Reader r_;
  std::unique_ptr<detail::Scanner> scan_;  // its byte count runs over the whole stream
  std::string buf_;
  size_t scanp_ = 0;
  int64_t scanned_ = 0;
  Error err_;  // sticky
  TokenState tstate_ = TopValue;
  std::vector<TokenState> tstack_;
};

// Encoder.Encode: the JSON text of v and a newline, indented when prefix or indent is set.
class Encoder {
 public:
  bool escape_html = true;
  std::string prefix, indent;
  EncodeOptions base;  // further settings of the engine (key order, float forms)
  Error Encode(std::string& out, rt::GoEface v) const;
};

}  // namespace zerl::gostd::json
