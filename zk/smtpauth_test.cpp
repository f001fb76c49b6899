// The authenticators alone, and through the SMTP client against a small fake server.
#include "zk/smtpauth.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

namespace zerl::zk {
namespace {

namespace smtp = gostd::smtp;

TEST(SMTPAuth, ChallengesAnsweredFromTheTextAlone) {
  LoginAuth a("ann", "pw");
  struct Case {
    const char* challenge;
    bool more;
    const char* answer;  // nullptr: none
    const char* err;
  } cases[] = {
      {"Username:", true, "ann", ""},
      {"USERNAME", true, "ann", ""},
      {"  username  ", true, "ann", ""},
      {"username:", true, "ann", ""},
      {"Password:", true, "pw", ""},
      {"Username:", true, "ann", ""},  // asked twice, answered twice
      {"username :", true, nullptr, "unexpected server challenge: username "},
      {"Password::", true, nullptr, "unexpected server challenge: password:"},
      {"anything", false, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.challenge);
    auto r = a.Next(c.challenge, c.more);
    EXPECT_EQ(r.response.has_value(), c.answer != nullptr);
    if (c.answer) {
      EXPECT_EQ(*r.response, c.answer);
    }
    EXPECT_EQ(r.err.value_or(""), c.err);
  }
  EXPECT_EQ(a.Start({"mail.example.com", false, {}}).mechanism, "LOGIN");
}

TEST(SMTPAuth, PlainStart) {
  struct Case {
    ServerInfo server;
    const char* err;
  } cases[] = {
      {{"mail.example.com", true, {"PLAIN"}}, ""},
      {{"Mail.example.com", true, {}}, "wrong host name"},
      {{"mail.example.com", false, {"PLAIN"}}, "unencrypted connection"},
  };
  for (const auto& c : cases) {
    for (int toolkit = 0; toolkit < 2; toolkit++) {
      std::unique_ptr<smtp::Auth> a;
      if (toolkit) a = std::make_unique<PlainAuth>("", "ann", "pw", "mail.example.com");
      else a = smtp::PlainAuth("", "ann", "pw", "mail.example.com");
      auto r = a->Start(c.server);
      EXPECT_EQ(r.err.value_or(""), c.err) << c.server.name << " toolkit=" << toolkit;
      if (!r.err) {
        EXPECT_EQ(r.mechanism, "PLAIN");
        EXPECT_EQ(*r.response, std::string("\0ann\0pw", 7));  // an empty identity: a leading NUL
      }
    }
  }
}

// A fake SMTP server for one connection: PLAIN and LOGIN for ann/pw, anything else refused.
class FakeSMTP {
 public:
  FakeSMTP() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 1);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeSMTP() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string addr() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string log;

 private:
  void Serve() {
    int c = accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    std::string buf;
    auto say = [&](const std::string& s) { send(c, (s + "\r\n").data(), s.size() + 2, MSG_NOSIGNAL); };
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
        say(smtp::Base64Decode(l->substr(11)).value_or("") == std::string("\0ann\0pw", 7) ? "235 2.7.0 ok"
                                                                                            : "535 5.7.8 Authentication failed");
      } else if (*l == "AUTH LOGIN") {
        say("334 " + smtp::Base64Encode("Username:"));
        auto u = line();
        say("334 " + smtp::Base64Encode("Password:"));
        auto p = line();
        bool ok = u && p && smtp::Base64Decode(*u) == "ann" && smtp::Base64Decode(*p) == "pw";
        say(ok ? "235 2.7.0 ok" : "535 5.7.8 Authentication failed");
      } else if (*l == "DATA") {
        say("354 go ahead");
        while (auto d = line())
          if (*d == ".") break;
        say("250 queued");
      } else if (*l == "QUIT") {
        say("221 bye");
        break;
      } else {
        say("250 ok");
      }
    }
    close(c);
  }
  int fd_ = -1, port_ = 0;
  std::thread thread_;
};

TEST(SMTPAuth, AgainstAFakeServer) {
  struct Case {
    const char* mech;
    const char* password;
    const char* err;
  } cases[] = {
      {"PLAIN", "pw", ""},
      {"PLAIN", "wrong", "535 5.7.8 Authentication failed"},
      {"LOGIN", "pw", ""},
      {"LOGIN", "wrong", "535 5.7.8 Authentication failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mech) + " " + c.password);
    FakeSMTP srv;
    auto [client, derr] = smtp::Client::Dial(srv.addr());
    ASSERT_TRUE(client) << *derr;
    EXPECT_EQ(client->Extension("auth"), (std::pair<bool, std::string>{true, "PLAIN LOGIN"}));
    std::unique_ptr<smtp::Auth> a;
    if (std::string(c.mech) == "PLAIN") a = std::make_unique<PlainAuth>("", "ann", c.password, "127.0.0.1");
    else a = std::make_unique<LoginAuth>("ann", c.password);
    auto err = client->Auth(*a);
    EXPECT_EQ(err.value_or(""), c.err);
    if (!err) {
      EXPECT_FALSE(client->Mail("ann@example.com"));
      EXPECT_FALSE(client->Rcpt("bob@example.com"));
      EXPECT_FALSE(client->Data("Subject: hi\n\n.dot line\n"));
    }
    client->Quit();
    // The PLAIN response travels only as the AUTH argument, never in an error.
    EXPECT_EQ(err.value_or("").find(smtp::Base64Encode(std::string("\0ann\0", 5) + c.password)), std::string::npos);
  }
}

}  // namespace
}  // namespace zerl::zk
