#include "zk/httpclient.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "charset/toolkit.h"
#include "zk/errtext.h"
#include "zk/gocore.h"
#include "zk/paths.h"
#include "zk/strings.h"

namespace zerl::zk {
namespace http = gostd::http;
namespace url = gostd::url;

namespace {

std::string CompleteURL(std::string_view u) {
  if (u.size() >= 4 && gocore::ToLower(u.substr(0, 4)) == "http") return std::string(u);
  return "http://" + std::string(u);
}

http::Client ClientWithTimeout(int64_t secs) {
  http::Client c;
  if (secs > 0) c.timeout = std::chrono::seconds(secs);
  return c;
}

// Formats text as a format with no arguments, as fmt.Sprintf(text) prints it.
std::string SprintfNoArgs(std::string_view f) {
  std::string out;
  for (size_t i = 0; i < f.size(); i++) {
    if (f[i] != '%') {
      out += f[i];
      continue;
    }
    size_t j = i + 1;
    while (j < f.size() && std::string_view("+-# 0").find(f[j]) != std::string_view::npos) j++;
    while (j < f.size() && ((f[j] >= '0' && f[j] <= '9') || f[j] == '.')) j++;
    if (j >= f.size()) {
      out += "%!(NOVERB)";
      break;
    }
    size_t w = 1;
    gocore::DecodeRune(f.substr(j), &w);
    if (f[j] == '%') out += '%';
    else out += "%!" + std::string(f.substr(j, w)) + "(MISSING)";
    i = j + w - 1;
  }
  return out;
}

std::string PageRequest(std::string_view raw_url, const std::optional<FormValues>& form, std::string_view header_lines,
                        int64_t timeout_secs, std::string* body) {
  http::Client client = ClientWithTimeout(timeout_secs);
  std::string u = CompleteURL(raw_url);
  http::Result<std::unique_ptr<http::Response>> res;
  if (gocore::TrimSpace(header_lines).empty()) {
    res = form ? client.PostForm(u, *form) : client.Get(u);
  } else {
    auto req = form ? http::NewRequest("POST", u, url::Encode(*form)) : http::NewRequest("GET", u, std::nullopt);
    if (!req.ok()) return GenerateErrorString(req.err->Error());
    http::Header extra = ParseHeaderLines(header_lines);
    if (form && !extra.Has("Content-Type")) req.value.header.Set("Content-Type", "application/x-www-form-urlencoded");
    for (auto& [k, vs] : extra.map())
      for (auto& v : vs) req.value.header.map()[k].push_back(v);
    res = client.Do(std::move(req.value));
  }
  if (!res.ok()) return GenerateErrorString(res.err->Error());
  if (res.value->status_code != 200) return GenerateErrorString("response status: " + std::to_string(res.value->status_code));
  auto all = res.value->body->ReadAll();
  if (!all.ok()) return GenerateErrorString(all.err->Error());
  *body = std::move(all.value);
  return "";
}

struct Posted {
  std::string body;
  Error err;
};

Posted Post(std::string_view raw_url, std::string body, const http::Header& headers, int64_t timeout_secs,
            const CookieStore& jar) {
  auto req = http::NewRequest("POST", raw_url, std::move(body));
  if (!req.ok()) return {"", NewError(req.err->Error())};
  for (auto& [k, vs] : headers.map())
    for (auto& v : vs) req.value.header.map()[k].push_back(v);
  http::Client client = ClientWithTimeout(timeout_secs);
  client.jar = jar;
  auto res = client.Do(std::move(req.value));
  if (!res.ok()) return {"", NewError(res.err->Error())};
  auto all = res.value->body->ReadAll();
  if (!all.ok()) return {"", NewError(all.err->Error())};
  return {std::move(all.value), NoError()};
}

std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

std::map<std::string, std::string> AnalyzeURLParams(std::string_view s) {
  std::map<std::string, std::string> m;
  if (s.empty()) return m;
  for (const std::string& piece : gocore::SplitN(s, "__", -1)) {
    size_t eq = piece.find('=');
    if (eq == std::string::npos) continue;
    m[piece.substr(0, eq)] = piece.substr(eq + 1);
  }
  return m;
}

std::string UrlEncode(std::string_view s) { return url::QueryEscape(s); }

std::string UrlDecode(std::string_view s) {
  std::optional<std::string> err;
  std::string r = url::QueryUnescape(s, &err);
  return err ? GenerateErrorString(*err) : r;
}

std::string UrlEncode2(std::string_view raw) {
  auto u = url::Parse(raw);
  if (!u.ok()) return GenerateErrorString("parsing URL failed");
  return u.value.String();
}

std::string JoinURL(std::string_view base, std::string_view ref) {
  auto r = url::Parse(ref);
  if (!r.ok()) return GenerateErrorString(r.err->Error());
  auto b = url::Parse(base);
  if (!b.ok()) return GenerateErrorString(b.err->Error());
  return b.value.ResolveReference(r.value).String();
}

std::string GetLastComponentOfUrl(std::string_view raw) {
  auto u = url::Parse(raw);
  if (!u.ok()) return SprintfNoArgs(GenerateErrorString(u.err->Error()));
  const std::string& p = u.value.path;
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

http::Header ParseHeaderLines(std::string_view text) {
  http::Header h;
  for (const std::string& line : SplitLines(text)) {
    std::vector<std::string> pieces = gocore::SplitN(line, ":", -1);
    if (pieces.size() < 2) continue;
    h.Add(pieces[0], gocore::ReplaceAll(pieces[1], "`", ":"));
  }
  return h;
}

std::string DownloadPageUTF8(std::string_view url, const std::optional<FormValues>& form,
                             std::string_view header_lines, int64_t timeout_secs) {
  std::string body;
  std::string err = PageRequest(url, form, header_lines, timeout_secs, &body);
  return err.empty() ? body : err;
}

std::string DownloadPage(std::string_view url, std::string_view charset, const std::optional<FormValues>& form,
                         std::string_view header_lines, int64_t timeout_secs) {
  std::string body;
  std::string err = PageRequest(url, form, header_lines, timeout_secs, &body);
  if (!err.empty()) return err;
  if (charset.empty() || gocore::ToLower(charset) == "utf-8") return body;
  return charset::ConvertToUTF8(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
                                charset);
}

std::string DownloadPageByMap(std::string_view url, std::string_view charset,
                              const std::optional<std::map<std::string, std::string>>& fields,
                              std::string_view header_lines, int64_t timeout_secs) {
  std::optional<FormValues> form;
  if (fields) {
    form.emplace();
    for (const auto& [k, v] : *fields) (*form)[k] = {v};
  }
  return DownloadPage(url, charset, form, header_lines, timeout_secs);
}

std::string DownloadFile(std::string_view raw_url, std::string_view folder, std::string_view name, bool rename) {
  std::string u = CompleteURL(raw_url);
  auto res = http::DefaultClient().Get(u);
  if (!res.ok()) return GenerateErrorString("failed to get URL: " + res.err->Error());
  http::Response& resp = *res.value;
  if (resp.status_code != 200)
    return GenerateErrorString("failed to get URL: status code = " + std::to_string(resp.status_code));
  std::string path = name.empty() ? GetLastComponentOfUrl(u) : std::string(name);
  if (!folder.empty()) path = gocore::Join(folder, path);
  if (rename) path = GetAvailableFileName(path);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return GenerateErrorString("failed to create file: " + PathError("open", path, errno).text);
  std::string buf(1000000, '\0');
  for (;;) {
    auto r = resp.body->Read(buf.data(), buf.size());
    if (r.err) {
      close(fd);
      return GenerateErrorString("failed to download: " + r.err->Error());
    }
    for (size_t off = 0; off < r.n;) {
      ssize_t w = write(fd, buf.data() + off, r.n - off);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        int e = w < 0 ? errno : EIO;
        close(fd);
        return GenerateErrorString("failed to write file: " + PathError("write", path, e).text);
      }
      off += size_t(w);
    }
    if (r.eof) break;
  }
  if (close(fd) != 0) return GenerateErrorString("failed to write file: " + PathError("close", path, errno).text);
  return path;
}

std::tuple<std::optional<Bytes>, Error> DownloadBytes(std::string_view raw_url) {
  auto res = http::DefaultClient().Get(CompleteURL(raw_url));
  if (!res.ok()) return {std::nullopt, NewError("failed to get URL: " + res.err->Error())};
  if (res.value->status_code != 200)
    return {std::nullopt, NewError("failed to get URL: status code = " + std::to_string(res.value->status_code))};
  auto all = res.value->body->ReadAll();
  if (!all.ok()) return {std::nullopt, NewError("failed to get http response body: " + all.err->Error())};
  return {ToBytes(all.value), NoError()};
}

std::tuple<std::string, Error> PostRequest(std::string_view url, std::string_view body, int64_t timeout_secs) {
  http::Header h;
  h.Set("Content-Type", "application/json; encoding=utf-8");
  Posted p = Post(url, std::string(body), h, timeout_secs, nullptr);
  return {p.body, p.err};
}

std::tuple<std::string, Error> PostRequestX(std::string_view url, std::string_view body, std::string_view header_lines,
                                            int64_t timeout_secs) {
  Posted p = Post(url, std::string(body), ParseHeaderLines(header_lines), timeout_secs, nullptr);
  return {p.body, p.err};
}

std::tuple<std::optional<Bytes>, Error> PostRequestBytesX(std::string_view url, const Bytes& body,
                                                          std::string_view header_lines, int64_t timeout_secs) {
  Posted p = Post(url, ToText(body), ParseHeaderLines(header_lines), timeout_secs, nullptr);
  if (p.err) return {std::nullopt, p.err};
  return {ToBytes(p.body), NoError()};
}

std::tuple<std::optional<Bytes>, Error> PostRequestBytesWithMSSHeaderX(
    std::string_view url, const Bytes& body, const std::optional<std::map<std::string, std::string>>& headers,
    int64_t timeout_secs) {
  http::Header h;
  if (headers)
    for (const auto& [k, v] : *headers) h.Add(k, v);
  Posted p = Post(url, ToText(body), h, timeout_secs, nullptr);
  if (p.err) return {std::nullopt, p.err};
  return {ToBytes(p.body), NoError()};
}

std::tuple<std::optional<Bytes>, CookieStore, Error> PostRequestBytesWithCookieX(
    std::string_view url, const Bytes& body, std::string_view header_lines, CookieStore store, int64_t timeout_secs) {
  if (!store) store = std::make_shared<http::CookieJar>();
  Posted p = Post(url, ToText(body), ParseHeaderLines(header_lines), timeout_secs, store);
  if (p.err) return {std::nullopt, nullptr, p.err};
  return {ToBytes(p.body), store, NoError()};
}

}  // namespace zerl::zk
