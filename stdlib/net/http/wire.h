// The server side's sockets: listening, accepting, reading one HTTP/1.x request at a time from
// a connection (bodies by length or chunked, pipelined bytes kept for the next request) and
// writing replies, every wait bounded by the caller's time-out.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zerl::gostd::http::wire {

struct ListenResult {
  int fd = -1;
  std::string err;  // "listen tcp :80: bind: permission denied"
};
ListenResult Listen(std::string_view addr);
std::string LocalAddr(int fd);  // "127.0.0.1:8080"

struct AcceptResult {
  int fd = -1;
  std::string remote, err;
};
AcceptResult Accept(int listen_fd);

struct Request {
  std::string method, target, proto;
  int major = 1, minor = 1;
  std::vector<std::pair<std::string, std::string>> header;  // as sent
  std::string body;
  bool close = false;  // the connection ends after this request
  bool idle = false;   // the peer closed (or the connection was shut down) before a request
  int err_code = 0;    // the status to answer with when the request is unusable (400, 408, 413, 431)
  std::string err;
};
// timeout_ms <= 0: no bound. max_header: the bytes allowed before the blank line.
Request ReadRequest(int fd, int timeout_ms, size_t max_header);

// "" or the failure's text.
std::string Write(int fd, std::string_view data, int timeout_ms);
// Wakes a blocked accept or read on fd; Close releases it (and its buffered bytes).
void Shutdown(int fd);
void Close(int fd);

}  // namespace zerl::gostd::http::wire
