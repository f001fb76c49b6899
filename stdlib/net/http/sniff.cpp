/*
 * Guesses a media type by trying tests in a fixed order over at most 512 bytes, and the first
 * match wins. DetectContentType finds the first byte that is not white space, runs the first
 * signature table through match, then the mp4, webm and font-object checks, then the second table.
 * Data that nothing recognises is text unless a control byte marks it as binary, so there is
 * always an answer, even for empty input. The tables are constant and nothing is kept between
 * calls.
 */
#include "stdlib/net/http/sniff.h"

#include <cstdint>

namespace zerl::gostd::http {

namespace {

// Html ignores letter case and leading white space and wants a tag end; Masked compares under a
// bit mask; Exact compares the leading bytes as they are.
enum class Kind { Html, Masked, Exact };

struct Sig {
  Kind kind;
  // A mask must be as long as its pattern, since match indexes both together. Where the mask is
  // zero, the pattern byte must be zero too or the entry could never match. The sv suffix on the
  // entries keeps the length of patterns that contain zero bytes.
  std::string_view pat, mask;  // mask only for Masked
  const char* ct;
  bool skip_ws = false;
};

using namespace std::string_view_literals;

constexpr const char* kHtml = "text/html; charset=utf-8";

// In the order they are tried; the text test comes after them all.
const Sig kSigs[] = {
    {Kind::Html, "<!DOCTYPE HTML"sv, {}, kHtml}, {Kind::Html, "<HTML"sv, {}, kHtml},
    {Kind::Html, "<HEAD"sv, {}, kHtml},          {Kind::Html, "<SCRIPT"sv, {}, kHtml},
    {Kind::Html, "<IFRAME"sv, {}, kHtml},        {Kind::Html, "<H1"sv, {}, kHtml},
    {Kind::Html, "<DIV"sv, {}, kHtml},           {Kind::Html, "<FONT"sv, {}, kHtml},
    {Kind::Html, "<TABLE"sv, {}, kHtml},         {Kind::Html, "<A"sv, {}, kHtml},
    {Kind::Html, "<STYLE"sv, {}, kHtml},         {Kind::Html, "<TITLE"sv, {}, kHtml},
    {Kind::Html, "<B"sv, {}, kHtml},             {Kind::Html, "<BODY"sv, {}, kHtml},
    {Kind::Html, "<BR"sv, {}, kHtml},            {Kind::Html, "<P"sv, {}, kHtml},
    {Kind::Html, "<!--"sv, {}, kHtml},
    {Kind::Masked, "<?xml"sv, "\xFF\xFF\xFF\xFF\xFF"sv, "text/xml; charset=utf-8", true},
    {Kind::Exact, "%PDF-"sv, {}, "application/pdf"},
    {Kind::Exact, "%!PS-Adobe-"sv, {}, "application/postscript"},
    {Kind::Masked, "\xFE\xFF\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain; charset=utf-16be"},
    {Kind::Masked, "\xFF\xFE\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain; charset=utf-16le"},
    {Kind::Masked, "\xEF\xBB\xBF\x00"sv, "\xFF\xFF\xFF\x00"sv, "text/plain; charset=utf-8"},
    {Kind::Exact, "\x00\x00\x01\x00"sv, {}, "image/x-icon"},
    {Kind::Exact, "\x00\x00\x02\x00"sv, {}, "image/x-icon"},
    {Kind::Exact, "BM"sv, {}, "image/bmp"},
    {Kind::Exact, "GIF87a"sv, {}, "image/gif"},
    {Kind::Exact, "GIF89a"sv, {}, "image/gif"},
    {Kind::Masked, "RIFF\x00\x00\x00\x00WEBPVP"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/webp"},
    {Kind::Exact, "\x89PNG\x0D\x0A\x1A\x0A"sv, {}, "image/png"},
    {Kind::Exact, "\xFF\xD8\xFF"sv, {}, "image/jpeg"},
    {Kind::Masked, "FORM\x00\x00\x00\x00AIFF"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/aiff"},
    {Kind::Masked, "ID3"sv, "\xFF\xFF\xFF"sv, "audio/mpeg"},
    {Kind::Masked, "OggS\x00"sv, "\xFF\xFF\xFF\xFF\xFF"sv, "application/ogg"},
    {Kind::Masked, "MThd\x00\x00\x00\x06"sv, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "audio/midi"},
    {Kind::Masked, "RIFF\x00\x00\x00\x00" "AVI "sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "video/avi"},
    {Kind::Masked, "RIFF\x00\x00\x00\x00WAVE"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/wave"},
};

// After the mp4, webm and font-object tests.
const Sig kLaterSigs[] = {
    {Kind::Exact, "\x00\x01\x00\x00"sv, {}, "font/ttf"},
    {Kind::Exact, "OTTO"sv, {}, "font/otf"},
    {Kind::Exact, "ttcf"sv, {}, "font/collection"},
    {Kind::Exact, "wOFF"sv, {}, "font/woff"},
    {Kind::Exact, "wOF2"sv, {}, "font/woff2"},
    {Kind::Exact, "\x1F\x8B\x08"sv, {}, "application/x-gzip"},
    {Kind::Exact, "PK\x03\x04"sv, {}, "application/zip"},
    {Kind::Exact, "Rar!\x1A\x07\x00"sv, {}, "application/x-rar-compressed"},
    {Kind::Exact, "Rar!\x1A\x07\x01\x00"sv, {}, "application/x-rar-compressed"},
    {Kind::Exact, "\x00\x61\x73\x6D"sv, {}, "application/wasm"},
};

bool ws(unsigned char b) { return b == '\t' || b == '\n' || b == '\x0c' || b == '\r' || b == ' '; }

bool match(const Sig& s, std::string_view data, size_t first_non_ws) {
  switch (s.kind) {
    case Kind::Exact:
      // Data shorter than the pattern gives a shorter piece, which compares unequal.
      return data.substr(0, s.pat.size()) == s.pat;
    case Kind::Masked: {
      // first_non_ws is at most data.size(), so this cannot throw; data that is all white space
      // becomes empty.
      if (s.skip_ws) data = data.substr(first_non_ws);
      if (data.size() < s.pat.size()) return false;
      for (size_t i = 0; i < s.pat.size(); i++)
        if ((uint8_t(data[i]) & uint8_t(s.mask[i])) != uint8_t(s.pat[i])) return false;
      return true;
    }
    case Kind::Html: {
      data = data.substr(first_non_ws);
      // One byte more than the pattern is needed, for the tag end looked at below.
      if (data.size() < s.pat.size() + 1) return false;
      for (size_t i = 0; i < s.pat.size(); i++) {
        uint8_t b = uint8_t(s.pat[i]), d = uint8_t(data[i]);
        // Clearing bit 5 turns 'h' (0x68) into 'H' (0x48). It is done just where the pattern has a
        // letter, so '<', '!' and '1' must match exactly.
        if (b >= 'A' && b <= 'Z') d &= 0xDF;
        if (b != d) return false;
      }
      // The tag must end here: "<b>" matches "<B", while "<br>" does not and is left to the "<BR"
      // entry.
      char tt = data[s.pat.size()];
      return tt == ' ' || tt == '>';
    }
  }
  return false;
}

// Big-endian: 00 00 00 18 reads as 24. The caller must supply at least four bytes.
uint32_t be32(std::string_view d) {
  return uint32_t(uint8_t(d[0])) << 24 | uint32_t(uint8_t(d[1])) << 16 | uint32_t(uint8_t(d[2])) << 8 | uint8_t(d[3]);
}

bool mp4(std::string_view data) {
  if (data.size() < 12) return false;
  uint32_t box = be32(data);
  // The box must lie wholly within the data given, which the caller has cut to 512 bytes, and
  // consist of whole 4-byte words.
  if (data.size() < box || box % 4 != 0) return false;
  if (data.substr(4, 4) != "ftyp") return false;
  for (size_t st = 8; st < box; st += 4) {
    // The word at 12 is the version number, not a brand. For a box of 24 the brands read are those
    // at 8, 16 and 20.
    if (st == 12) continue;
    if (data.substr(st, 3) == "mp4") return true;
  }
  return false;
}

}  // namespace

std::string DetectContentType(std::string_view data) {
  // The cut comes first, so that bytes past the limit cannot change the answer.
  if (data.size() > 512) data = data.substr(0, 512);
  size_t first = 0;
  while (first < data.size() && ws(uint8_t(data[first]))) first++;
  for (const Sig& s : kSigs)
    if (match(s, data, first)) return s.ct;
  if (mp4(data)) return "video/mp4";
  // Signatures are tested at the true start of the data; leading white space is skipped for the
  // HTML and XML entries alone.
  if (data.substr(0, 4) == "\x1A\x45\xDF\xA3"sv) return "video/webm";
  // The masked font pattern: "LP" at offset 34.
  if (data.size() >= 36 && data.substr(34, 2) == "LP") return "application/vnd.ms-fontobject";
  for (const Sig& s : kLaterSigs)
    if (match(s, data, first)) return s.ct;
  // Tab, line feed, form feed, carriage return and escape (0x1B) are allowed in text. Bytes from
  // 0x80 up pass too, so text in other encodings is not called binary.
  for (unsigned char b : data.substr(first))
    if (b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1A) || (b >= 0x1C && b <= 0x1F)) return "application/octet-stream";
  return "text/plain; charset=utf-8";
}

}  // namespace zerl::gostd::http
