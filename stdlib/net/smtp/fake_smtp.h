// Test helper: a fake SMTP peer on a loopback port, serving connections one after another:
// EHLO advertises PLAIN and LOGIN, which succeed for ann/pw; other commands get 250.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>

#include "stdlib/net/smtp/smtp.h"

namespace zerl::testing {

// Serves connections one after another until destroyed: PLAIN and LOGIN for ann/pw.
class FakeSMTP {
 public:
  // Binds to port 0 and reads the chosen port back with getsockname. The socket is already
  // listening when the thread starts, so a client may dial addr() as soon as construction ends.
  FakeSMTP() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        Serve(c);
      }
    });
  }
  // The shutdown wakes the thread from accept, whose failure ends its loop. The join also waits
  // for a Serve still running, so clients should have quit or closed their connection by then.
  ~FakeSMTP() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string addr() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string log;  // what the peer received, DATA included

 private:
  void Serve(int c) {
    std::string buf;
    auto say = [&](const std::string& s) { send(c, (s + "\r\n").data(), s.size() + 2, MSG_NOSIGNAL); };
    // Returns the next line without its CRLF, or nullopt once the connection ends. Bytes beyond
    // the line stay in buf for the next call. The line is logged before any reply to it goes out,
    // so a client that has its reply can rely on the log holding the command.
    auto line = [&]() -> std::optional<std::string> {
      for (;;) {
        size_t nl = buf.find("\r\n");
        if (nl != std::string::npos) {
          std::string l = buf.substr(0, nl);
          buf.erase(0, nl + 2);
          log += l + "\n";
          return l;
        }
        char tmp[512];
        ssize_t n = recv(c, tmp, sizeof tmp, 0);
        if (n <= 0) return std::nullopt;
        buf.append(tmp, size_t(n));
      }
    };
    say("220 fake ESMTP");
    while (auto l = line()) {
      if (l->rfind("EHLO", 0) == 0) {
        say("250-fake");
        say("250 AUTH PLAIN LOGIN");
      } else if (l->rfind("AUTH PLAIN ", 0) == 0) {
        // The length is given because the text holds NUL bytes: 1 + 3 + 1 + 2 = 7, an empty
        // identity, then ann and pw.
        say(gostd::smtp::Base64Decode(l->substr(11)).value_or("") == std::string("\0ann\0pw", 7) ? "235 2.7.0 ok"
                                                                                            : "535 5.7.8 Authentication failed");
      } else if (*l == "AUTH LOGIN") {
        say("334 " + gostd::smtp::Base64Encode("Username:"));
        auto u = line();
        say("334 " + gostd::smtp::Base64Encode("Password:"));
        auto p = line();
        say(u && p && gostd::smtp::Base64Decode(*u) == "ann" && gostd::smtp::Base64Decode(*p) == "pw" ? "235 2.7.0 ok"
                                                                                        : "535 5.7.8 Authentication failed");
      } else if (*l == "DATA") {
        say("354 go ahead");
        // Doubled leading dots are not undone, so the log shows the message as it travelled.
        while (auto d = line())
          if (*d == ".") break;
        say("250 queued");
      } else if (*l == "QUIT") {
        say("221 bye");
        break;
      } else {
        // Also answers the "*" that the client sends after a failed login; the client ignores that
        // reply.
        say("250 ok");
      }
    }
    close(c);
  }
  int fd_ = -1, port_ = 0;
  std::thread thread_;
};

}  // namespace zerl::testing
