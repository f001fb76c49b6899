#include "charset/toolkit.h"

#include "charset/charset.h"
#include "zk/errtext.h"

namespace zerl::charset {
namespace {

std::string UnknownCharset(std::string_view name) {
  return zk::GenerateErrorString("encoding failed: unknown charset \"" + std::string(name) + "\"");
}

std::optional<Decoder> DecoderFor(std::string_view name) { return NewDecoder(name.empty() ? "GB18030" : name); }

}  // namespace

std::string ConvertToGB18030(std::string_view text) { return NewEncoder("GB18030")->ConvertString(text); }

std::vector<uint8_t> ConvertToGB18030Bytes(std::string_view text) {
  std::string s = ConvertToGB18030(text);
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::string ConvertToUTF8(std::span<const uint8_t> bytes, std::string_view charset) {
  auto dec = DecoderFor(charset);
  if (!dec) return UnknownCharset(charset);
  return dec->Translate(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true).out;
}

std::string ConvertStringToUTF8(std::string_view text, std::string_view charset) {
  auto dec = DecoderFor(charset);
  if (!dec) return UnknownCharset(charset);
  return dec->ConvertString(text);
}

}  // namespace zerl::charset
