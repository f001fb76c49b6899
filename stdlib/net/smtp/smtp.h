// Go's package net/smtp: authenticators and a client that speaks SMTP up to AUTH and sending.
// Error texts never hold an authenticator's response.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerl::gostd::smtp {

struct ServerInfo {
  std::string name;  // the server's host name
  bool tls = false;  // whether the link is encrypted
  std::vector<std::string> auth;  // advertised mechanisms
};

struct StartResult {
  std::string mechanism;
  std::optional<std::string> response;  // absent: no initial response
  std::optional<std::string> err;
};
struct NextResult {
  std::optional<std::string> response;  // absent: nothing more to send
  std::optional<std::string> err;
};

// smtp.Auth.
class Auth {
 public:
  virtual ~Auth() = default;
  virtual StartResult Start(const ServerInfo& server) = 0;
  virtual NextResult Next(std::string_view from_server, bool more) = 0;
};

// PLAIN (RFC 4616), offered only over TLS or to localhost, and only to the named host.
std::unique_ptr<Auth> PlainAuth(std::string identity, std::string username, std::string password, std::string host);
std::unique_ptr<Auth> CRAMMD5Auth(std::string username, std::string secret);
bool IsLocalhost(std::string_view name);

std::string Base64Encode(std::string_view s);
// std::nullopt for text that is not standard Base64.
std::optional<std::string> Base64Decode(std::string_view s);

// A client over a plain TCP connection.
class Client {
 public:
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  // addr is "host:port"; the host is the server name given to authenticators.
  static std::pair<std::unique_ptr<Client>, std::optional<std::string>> Dial(
      std::string_view addr, std::chrono::milliseconds bound = std::chrono::seconds(30));

  std::optional<std::string> Hello(std::string_view local_name);
  // Whether the server advertised the extension, and its parameter text.
  std::pair<bool, std::string> Extension(std::string_view ext);
  std::optional<std::string> Auth(smtp::Auth& a);
  std::optional<std::string> Mail(std::string_view from);
  std::optional<std::string> Rcpt(std::string_view to);
  std::optional<std::string> Data(std::string_view message);
  std::optional<std::string> Quit();
  void Close();

 private:
  Client() = default;
  struct Reply {
    int code = 0;
    std::string msg;
    std::optional<std::string> err;
  };
  std::optional<std::string> ReadLine(std::string* line);
  Reply ReadReply(int expect);
  Reply Cmd(int expect, const std::string& line);
  std::optional<std::string> EnsureHello();

  int fd_ = -1;
  std::chrono::milliseconds bound_{30000};
  std::string server_name_, local_name_ = "localhost", buf_;
  bool did_hello_ = false, tls_ = false;
  std::optional<std::string> hello_err_;
  std::vector<std::pair<std::string, std::string>> ext_;
  std::vector<std::string> auth_;
};

}  // namespace zerl::gostd::smtp
