// net/smtp from scripts against a fake SMTP peer on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "interp/interp.h"
#include "stdlib/net/smtp/smtp.h"
#include "stdlib/net/smtp/smtp_table.h"

namespace zerl {
namespace {

namespace smtp = gostd::smtp;

// Serves connections one after another until destroyed: PLAIN and LOGIN for ann/pw.
class FakeSMTP {
 public:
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
        say(u && p && smtp::Base64Decode(*u) == "ann" && smtp::Base64Decode(*p) == "pw" ? "235 2.7.0 ok"
                                                                                        : "535 5.7.8 Authentication failed");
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

TEST(SMTPPackage, ScriptsSendMail) {
  FakeSMTP peer;
  host::Registry reg{{"net/smtp", smtp::Table()}};
  Interpreter in;
  in.use(host::provider(reg));
  auto r = in.eval(R"(import (
	"errors"
	"fmt"
	"net/smtp"
	"strings"
)

// LOGIN written by the script: the core drives it through the Auth interface.
type loginAuth struct{ user, pass string }

func (a loginAuth) Start(s *smtp.ServerInfo) (string, []byte, error) {
	return "LOGIN", nil, nil
}

func (a loginAuth) Next(from []byte, more bool) ([]byte, error) {
	if !more {
		return nil, nil
	}
	switch strings.ToLower(string(from)) {
	case "username:":
		return []byte(a.user), nil
	case "password:":
		return []byte(a.pass), nil
	}
	return nil, errors.New("unexpected " + string(from))
}

func run(addr string) string {
	var b strings.Builder
	p := func(a ...interface{}) { fmt.Fprintln(&b, a...) }
	msg := []byte("Subject: hi\n\n.dot line\n")
	p(smtp.SendMail(addr, smtp.PlainAuth("", "ann", "pw", "127.0.0.1"), "ann@x", []string{"bob@y"}, msg))
	p(smtp.SendMail(addr, smtp.PlainAuth("", "ann", "bad", "127.0.0.1"), "ann@x", []string{"bob@y"}, msg))
	p(smtp.SendMail(addr, smtp.PlainAuth("", "ann", "pw", "example.com"), "ann@x", []string{"bob@y"}, msg))
	p(smtp.SendMail(addr, loginAuth{"ann", "pw"}, "ann@x", []string{"bob@y"}, msg))
	p(smtp.SendMail(addr, loginAuth{"ann", "nope"}, "ann@x", nil, msg))
	p(smtp.SendMail(addr, nil, "ann@x\r\nRCPT TO:<evil>", nil, msg))
	c, err := smtp.Dial(addr)
	p(err)
	ok, param := c.Extension("AUTH")
	p(ok, param)
	p(c.Mail("ann@x"), c.Rcpt("bob@y"))
	w, _ := c.Data()
	fmt.Fprint(w, "line\n.\n")
	p(w.Close(), c.Quit())
	_, err = smtp.Dial("127.0.0.1:1")
	p(err != nil)
	return b.String()
}
)" + std::string("run(\"") + peer.addr() + "\")");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text;
  EXPECT_EQ(r.value_text, R"(<nil>
535 5.7.8 Authentication failed
wrong host name
<nil>
535 5.7.8 Authentication failed
smtp: A line must not contain CR or LF
<nil>
true PLAIN LOGIN
<nil> <nil>
<nil> <nil>
true
)");
  EXPECT_NE(peer.log.find("..dot line\n"), std::string::npos) << peer.log;
  EXPECT_NE(peer.log.find("\n..\n"), std::string::npos) << peer.log;
  // No password and no PLAIN response in any error text.
  EXPECT_EQ(r.value_text.find("pw"), std::string::npos);
}

}  // namespace
}  // namespace zerl
