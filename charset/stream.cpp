/*
 * Converts between a set's bytes and UTF-8 over streams whose chunks may cut characters anywhere.
 * The reader collects source bytes in a buffer, decodes from its front and refills when the
 * decoder reports too few bytes. The writer decodes UTF-8, encodes each character into a buffer
 * that grows on demand, and hands the result to the sink in one call. Each side carries an
 * unfinished character over to its next call.
 */
#include "charset/stream.h"

#include <cstring>

#include "charset/utf8.h"

namespace zerl::charset {
namespace {

class MessageError : public StreamError {
 public:
  explicit MessageError(std::string m) : msg_(std::move(m)) {}
  std::string Message() const override { return msg_; }

 private:
  std::string msg_;
};

}  // namespace

const Error& EndOfStream() {
  static const Error eof = std::make_shared<MessageError>("EOF");
  return eof;
}

// Makes a new object per call, so two errors with the same text are not equal as pointers.
Error MakeError(std::string message) { return std::make_shared<MessageError>(std::move(message)); }

Reader::Reader(std::shared_ptr<ByteSource> src, Decoder dec)
    : buf_(4096), rd_(std::move(src)), decode_(std::move(dec)) {}

// Moves the unread bytes to the front, then reads the source once into the space behind them. The
// decoder therefore sees a cut character joined with its remaining bytes.
void Reader::fill() {
  if (r_ > 0) {
    std::memmove(buf_.data(), buf_.data() + r_, w_ - r_);
    w_ -= r_;
    r_ = 0;
  }
  IoResult res = rd_->Read(std::span<uint8_t>(buf_.data() + w_, buf_.size() - w_));
  // The count is capped so that w_ cannot pass the end of the buffer, whatever the source claims.
  w_ += std::min(res.n, buf_.size() - w_);
  if (res.err) err_ = res.err;
}

// Fills at most once per call, so it can return no bytes and no error when the source gave too
// little or p cannot hold the next character.
IoResult Reader::Read(std::span<uint8_t> p) {
  if (p.empty()) return {0, err_};
  bool filled = false;
  if (r_ == w_) {
    if (err_) return {0, err_};
    // Done only while nothing is unread, since assign overwrites the buffer.
    if (p.size() > buf_.size()) {
      buf_.assign(p.size(), 0);
      r_ = w_ = 0;
    }
    fill();
    if (r_ == w_) return {0, err_};
    filled = true;
  }
  size_t n = 0;
  while (n < p.size()) {
    Decoded d = decode_.Decode(std::span<const uint8_t>(buf_.data() + r_, w_ - r_));
    // Bytes such as a byte-order mark are consumed without giving a character.
    if (d.status == Status::StateOnly) {
      r_ += d.size;
      continue;
    }
    if (d.status == Status::NoRoom) {
      if (!err_) {
        if (filled) break;
        fill();
        filled = true;
        continue;
      }
      if (r_ == w_) break;
      // The source has ended inside a character: all remaining bytes become a single U+FFFD.
      d = {0xFFFD, w_ - r_, Status::InvalidChar};
    }
    size_t len = detail::RuneLength(d.rune);
    // Tested before r_ advances, so a character that does not fit stays buffered for the next
    // call.
    if (len > p.size() - n) break;
    r_ += d.size;
    if (d.rune < 0x80)
      p[n++] = static_cast<uint8_t>(d.rune);
    else
      n += detail::AppendRune(reinterpret_cast<char*>(p.data() + n), d.rune);
  }
  return {n, nullptr};
}

RuneResult Reader::ReadRune() {
  Decoded d;
  // A source that keeps returning nothing without an error must not hold the caller forever.
  int empty = 0;
  for (;;) {
    d = decode_.Decode(std::span<const uint8_t>(buf_.data() + r_, w_ - r_));
    if (d.status == Status::NoRoom && !err_) {
      size_t before = w_ - r_;
      fill();
      // Counts the fills that added nothing; the hundredth stores an error, which ends the loop on
      // the next pass.
      if (w_ - r_ == before && !err_ && ++empty >= 100) err_ = MakeError("multiple Read calls return no data or error");
      continue;
    }
    if (d.status == Status::StateOnly) {
      r_ += d.size;
      continue;
    }
    break;
  }
  if (r_ == w_) return {0, 0, err_};
  if (d.status == Status::NoRoom) d = {0xFFFD, w_ - r_, Status::InvalidChar};
  r_ += d.size;
  return {d.rune, d.size, nullptr};
}

Writer::Writer(std::shared_ptr<ByteSink> sink, Encoder enc) : wr_(std::move(sink)), encode_(std::move(enc)) {}

IoResult Writer::Write(std::span<const uint8_t> p) {
  std::span<const uint8_t> input = p;
  std::vector<uint8_t> joined;
  if (!inbuf_.empty()) {
    joined = std::move(inbuf_);
    joined.insert(joined.end(), p.begin(), p.end());
    // input now points into joined, which must live until the tail is saved below.
    input = joined;
  }
  inbuf_.clear();
  if (outbuf_.size() < input.size()) outbuf_.assign(input.size() + 10, 0);
  size_t out = 0;
  size_t i = 0;
  while (i < input.size()) {
    char32_t c;
    size_t len = detail::DecodeRune(input.data() + i, input.size() - i, c);
    // A cut character also decodes as U+FFFD with length 1; FullRune tells it from a bad byte,
    // which is encoded as U+FFFD.
    if (c == 0xFFFD && len == 1 && !detail::FullRune(input.data() + i, input.size() - i)) break;
    i += len;
    for (;;) {
      Encoded e = encode_.Encode(std::span<uint8_t>(outbuf_.data() + out, outbuf_.size() - out), c);
      if (e.status == Status::NoRoom) {
        // Keeps the bytes already encoded; the added 4 lets even an empty buffer grow.
        outbuf_.resize(outbuf_.size() * 2 + 4);
        continue;
      }
      out += e.size;
      // After StateOnly the encoder has written bytes but not yet c, so the same character is
      // offered again.
      if (e.status != Status::StateOnly) break;
    }
  }
  inbuf_.assign(input.begin() + static_cast<std::ptrdiff_t>(i), input.end());
  IoResult res = wr_->Write(std::span<const uint8_t>(outbuf_.data(), out));
  // The sink counts encoded bytes, while the caller is told a count of its own input once the sink
  // reports at least p.size().
  if (res.err && res.n < p.size()) return res;
  return {p.size(), res.err};
}

IoResult Writer::WriteRune(char32_t c) {
  if (!inbuf_.empty()) {
    // Cleared before the nested call, which would otherwise find the same bytes and recurse
    // without end.
    inbuf_.clear();
    WriteRune(0xFFFD);
  }
  // Doubling below needs a size above zero.
  if (outbuf_.empty()) outbuf_.assign(16, 0);
  size_t out = 0;
  for (;;) {
    Encoded e = encode_.Encode(std::span<uint8_t>(outbuf_.data() + out, outbuf_.size() - out), c);
    if (e.status == Status::NoRoom) {
      outbuf_.resize(outbuf_.size() * 2);
      continue;
    }
    out += e.size;
    if (e.status != Status::StateOnly) break;
  }
  return wr_->Write(std::span<const uint8_t>(outbuf_.data(), out));
}

}  // namespace zerl::charset
