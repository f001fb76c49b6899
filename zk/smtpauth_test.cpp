// The authenticators alone, and through the SMTP client against a small fake server.
#include "zk/smtpauth.h"

#include <gtest/gtest.h>

#include "stdlib/net/smtp/fake_smtp.h"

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

using zerl::testing::FakeSMTP;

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
