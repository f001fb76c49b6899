// The toolkit's SMTP authenticators: PLAIN (only over TLS or to localhost, and only to the named
// host) and LOGIN, answering the "Username:" and "Password:" challenges.
#pragma once

#include <string>
#include <string_view>

#include "stdlib/net/smtp/smtp.h"

namespace zerl::zk {

using ServerInfo = gostd::smtp::ServerInfo;

class PlainAuth : public gostd::smtp::Auth {
 public:
  PlainAuth(std::string identity, std::string username, std::string password, std::string host)
      : identity_(std::move(identity)), username_(std::move(username)), password_(std::move(password)), host_(std::move(host)) {}
  gostd::smtp::StartResult Start(const ServerInfo& server) override;
  gostd::smtp::NextResult Next(std::string_view challenge, bool more) override;

 private:
  std::string identity_, username_, password_, host_;
};

class LoginAuth : public gostd::smtp::Auth {
 public:
  LoginAuth(std::string username, std::string password) : username_(std::move(username)), password_(std::move(password)) {}
  gostd::smtp::StartResult Start(const ServerInfo& server) override;
  gostd::smtp::NextResult Next(std::string_view challenge, bool more) override;

 private:
  std::string username_, password_;
};

inline PlainAuth GetPlainAuth(std::string identity, std::string username, std::string password, std::string host) {
  return PlainAuth(std::move(identity), std::move(username), std::move(password), std::move(host));
}
inline LoginAuth GetLoginAuth(std::string username, std::string password) {
  return LoginAuth(std::move(username), std::move(password));
}

}  // namespace zerl::zk
