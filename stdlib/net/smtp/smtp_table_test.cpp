// net/smtp from scripts against a fake SMTP peer on loopback.
#include <gtest/gtest.h>

#include "interp/interp.h"
#include "stdlib/net/smtp/smtp.h"
#include "stdlib/net/smtp/smtp_table.h"
#include "stdlib/net/smtp/fake_smtp.h"

namespace zerl {
namespace {

namespace smtp = gostd::smtp;
using zerl::testing::FakeSMTP;

TEST(SMTPPackage, ScriptsSendMail) {
  // Declared before the interpreter and so destroyed after it, which keeps the peer serving for as
  // long as scripts can run.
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
  // The peer logs lines as they arrive, so the script's ".dot line" shows up with its dot doubled.
  EXPECT_NE(peer.log.find("..dot line\n"), std::string::npos) << peer.log;
  // The script's lone "." must arrive as "..", or it would have ended the message early; the
  // closing line is a single dot and cannot match.
  EXPECT_NE(peer.log.find("\n..\n"), std::string::npos) << peer.log;
  // No password and no PLAIN response in any error text.
  EXPECT_EQ(r.value_text.find("pw"), std::string::npos);
}

}  // namespace
}  // namespace zerl
