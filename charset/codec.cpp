/*
 * Passes each Decoder and Encoder call through a table of function pointers, together with the
 * set's data table and a state word. The word is allocated with value 0 for a stateful set and is
 * null for the others; because it lives behind a pointer, const methods can still change it.
 * NewReader and NewWriter give the codec itself to the stream object.
 */
#include "charset/codec.h"

#include "charset/stream.h"

namespace zerl::charset {

Decoder::Decoder(const detail::DecoderOps* ops, const void* table, bool stateful)
    : ops_(ops), table_(table), state_(stateful ? std::make_shared<uint32_t>(0) : nullptr) {}

Decoded Decoder::Decode(std::span<const uint8_t> in) const {
  return ops_->decode(table_, state_.get(), in.data(), in.size());
}

Decoded Decoder::Decode(std::string_view in) const {
  return ops_->decode(table_, state_.get(), reinterpret_cast<const uint8_t*>(in.data()), in.size());
}

std::string Decoder::ConvertString(std::string_view s) const { return ops_->convert(table_, state_.get(), s); }

// With eof false, the bytes of a character cut short at the end are not counted as consumed and
// must be passed again with the next piece.
Translated Decoder::Translate(std::string_view in, bool eof) const {
  return ops_->translate(table_, state_.get(), in, eof);
}

Reader Decoder::NewReader(std::shared_ptr<ByteSource> src) const { return Reader(std::move(src), *this); }

Encoder::Encoder(const detail::EncoderOps* ops, const void* table, bool stateful)
    : ops_(ops), table_(table), state_(stateful ? std::make_shared<uint32_t>(0) : nullptr) {}

Encoded Encoder::Encode(std::span<uint8_t> room, char32_t c) const {
  return ops_->encode(table_, state_.get(), room.data(), room.size(), c);
}

std::string Encoder::ConvertString(std::string_view utf8) const { return ops_->convert(table_, state_.get(), utf8); }

Writer Encoder::NewWriter(std::shared_ptr<ByteSink> sink) const { return Writer(std::move(sink), *this); }

}  // namespace zerl::charset
