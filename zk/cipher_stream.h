// The QZDEF cipher over streams and files. Every form writes or reads the QZDEF data form (the
// K prefix bytes, then one byte per plaintext byte); the header file form puts the 8 bytes
// "//QZDEF#" in front of it. Errors are returned as their text, nullopt meaning success.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zk/stream.h"

namespace zerl::zk {

// The piece length for reads from the reader and writes of the body to the writer.
inline constexpr int64_t QZDEF_BUFFER_LEN = 1000;

// The writer sees the prefix in one write, then writes of QZDEF_BUFFER_LEN bytes, then the rest.
// An empty input gives the prefix alone.
std::optional<std::string> EncryptStreamByQZDEF(Reader* r, std::string_view code, Writer* w);
// The prefix is read in full however the reader splits it; fewer than K bytes before the end
// fail with "failed to read header".
std::optional<std::string> DecryptStreamByQZDEF(Reader* r, std::string_view code, Writer* w);

// File forms: an empty target means the source path with ".qzdef" (encrypting) or ".unqzdef"
// (decrypting) appended. A missing target is created with the source's permission bits; an
// existing one keeps its bits and is cut to length 0. A target that is the source file itself is
// refused before anything is written. The whole-file forms hold the file in memory; the stream
// forms go through the stream functions.
std::optional<std::string> EncryptFileByQZDEF(std::string_view src, std::string_view code, std::string_view dst);
std::optional<std::string> EncryptFileByQZDEFWithHeader(std::string_view src, std::string_view code,
                                                        std::string_view dst);
std::optional<std::string> EncryptFileByQZDEFStream(std::string_view src, std::string_view code,
                                                    std::string_view dst);
// Removes a leading "//QZDEF#" before decrypting.
std::optional<std::string> DecryptFileByQZDEF(std::string_view src, std::string_view code, std::string_view dst);
// Reads the plain data form: a header is taken as data.
std::optional<std::string> DecryptFileByQZDEFStream(std::string_view src, std::string_view code,
                                                    std::string_view dst);

// As their namesakes, with the empty text for success and an error text for failure.
std::string EncryptFileByQZDEFS(std::string_view src, std::string_view code, std::string_view dst);
std::string EncryptFileByQZDEFStreamS(std::string_view src, std::string_view code, std::string_view dst);
std::string DecryptFileByQZDEFS(std::string_view src, std::string_view code, std::string_view dst);
std::string DecryptFileByQZDEFStreamS(std::string_view src, std::string_view code, std::string_view dst);

}  // namespace zerl::zk
