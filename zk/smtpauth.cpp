#include "zk/smtpauth.h"

#include "zk/gocore.h"

namespace zerl::zk {
namespace {

// Both records answer a challenge from the challenge alone: no state between calls.
gostd::smtp::NextResult Answer(std::string_view challenge, bool more, const std::string& user, const std::string& pass) {
  if (!more) return {};
  std::string_view t = gocore::TrimSpace(challenge);
  if (!t.empty() && t.back() == ':') t.remove_suffix(1);
  std::string c = gocore::ToLower(t);
  if (c == "username") return {user, std::nullopt};
  if (c == "password") return {pass, std::nullopt};
  return {std::nullopt, "unexpected server challenge: " + c};
}

}  // namespace

gostd::smtp::StartResult PlainAuth::Start(const ServerInfo& server) {
  // The password goes out in the clear otherwise.
  if (!server.tls && !gostd::smtp::IsLocalhost(server.name)) return {"", std::nullopt, "unencrypted connection"};
  if (server.name != host_) return {"", std::nullopt, "wrong host name"};
  return {"PLAIN", identity_ + '\0' + username_ + '\0' + password_, std::nullopt};
}

gostd::smtp::NextResult PlainAuth::Next(std::string_view challenge, bool more) {
  return Answer(challenge, more, username_, password_);
}

gostd::smtp::StartResult LoginAuth::Start(const ServerInfo&) { return {"LOGIN", std::nullopt, std::nullopt}; }

gostd::smtp::NextResult LoginAuth::Next(std::string_view challenge, bool more) {
  return Answer(challenge, more, username_, password_);
}

}  // namespace zerl::zk
