// The toolkit's URL helpers and HTTP client helpers, on the net/url and net/http cores.
// Text results carry failures as error texts ("QZERROR:" + message); the others return an Error.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "stdlib/net/http/client.h"
#include "stdlib/net/url/url.h"
#include "zk/files.h"
#include "zk/goerr.h"

namespace zerl::zk {

using FormValues = gostd::url::Values;
using CookieStore = std::shared_ptr<gostd::http::CookieJar>;

// "a=1__b=2" -> {a: 1, b: 2}; nothing unescaped.
std::map<std::string, std::string> AnalyzeURLParams(std::string_view s);
std::string UrlEncode(std::string_view s);
std::string UrlDecode(std::string_view s);
std::string UrlEncode2(std::string_view raw);
std::string JoinURL(std::string_view base, std::string_view ref);
std::string GetLastComponentOfUrl(std::string_view raw);

// Header lines: one header a line, "name:value", a backtick in the value standing for ":".
gostd::http::Header ParseHeaderLines(std::string_view text);

// timeout_secs: whole seconds for the whole request; 0 or less means none.
std::string DownloadPageUTF8(std::string_view url, const std::optional<FormValues>& form,
                             std::string_view header_lines, int64_t timeout_secs);
std::string DownloadPage(std::string_view url, std::string_view charset, const std::optional<FormValues>& form,
                         std::string_view header_lines, int64_t timeout_secs);
std::string DownloadPageByMap(std::string_view url, std::string_view charset,
                              const std::optional<std::map<std::string, std::string>>& fields,
                              std::string_view header_lines, int64_t timeout_secs);
// Streams the body into the file; the saved path, or an error text (a failed write included).
std::string DownloadFile(std::string_view url, std::string_view folder, std::string_view name, bool rename);
std::tuple<std::optional<Bytes>, Error> DownloadBytes(std::string_view url);

std::tuple<std::string, Error> PostRequest(std::string_view url, std::string_view body, int64_t timeout_secs);
std::tuple<std::string, Error> PostRequestX(std::string_view url, std::string_view body, std::string_view header_lines,
                                            int64_t timeout_secs);
std::tuple<std::optional<Bytes>, Error> PostRequestBytesX(std::string_view url, const Bytes& body,
                                                          std::string_view header_lines, int64_t timeout_secs);
std::tuple<std::optional<Bytes>, Error> PostRequestBytesWithMSSHeaderX(
    std::string_view url, const Bytes& body, const std::optional<std::map<std::string, std::string>>& headers,
    int64_t timeout_secs);
// The store passed in, or a new one when absent, comes back on success; absent on failure.
std::tuple<std::optional<Bytes>, CookieStore, Error> PostRequestBytesWithCookieX(
    std::string_view url, const Bytes& body, std::string_view header_lines, CookieStore store, int64_t timeout_secs);

}  // namespace zerl::zk
