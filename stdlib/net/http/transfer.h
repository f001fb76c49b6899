// One request on the wire: a libcurl transfer driven by the reading side, so the body streams
// through a bounded buffer. Internal to the client core.
#pragma once

#include <curl/curl.h>
#include <zlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "stdlib/net/http/client.h"

namespace zerl::gostd::http {

using Clock = std::chrono::steady_clock;

// The failure of a transfer as Go would word its cause (no url.Error wrapping yet).
struct Cause {
  std::string text;
  bool timeout = false;  // the client's whole-request deadline passed
};

class Transfer {
 public:
  Transfer(const Transport& transport, std::optional<Clock::time_point> deadline);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Sends req and waits for the final response header; fills resp (not its body).
  std::optional<Cause> Start(const Request& req, Response* resp);
  Body::ReadResult Read(char* buf, size_t len);
  void Close();

 private:
  static size_t OnHeader(char* data, size_t size, size_t n, void* self);
  static size_t OnWrite(char* data, size_t size, size_t n, void* self);
  enum class Wait { Headers, Data };
  // Drives the transfer until the condition holds, it ends, or a bound passes.
  void Pump(Wait what);
  bool Satisfied(Wait what) const;
  Cause Failure(bool in_body) const;
  std::string ConnText(const char* op) const;
  std::optional<std::string> Inflate(char* buf, size_t len, size_t* n);

  const Transport& transport_;
  std::optional<Clock::time_point> deadline_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string body_;
  std::string url_text_;
  char errbuf_[CURL_ERROR_SIZE] = {};

  // Response header as it arrives.
  int status_code_ = 0;
  std::string status_, proto_;
  std::vector<std::pair<std::string, std::string>> fields_;
  bool headers_done_ = false;

  std::string raw_;  // body bytes received and not yet consumed
  size_t raw_pos_ = 0;
  bool paused_ = false, done_ = false, closed_ = false;
  bool timed_out_ = false, idle_out_ = false;
  CURLcode result_ = CURLE_OK;
  Clock::time_point last_activity_;

  bool gzip_ = false, gzip_end_ = false, gzip_started_ = false;
  z_stream zs_{};
};

}  // namespace zerl::gostd::http
