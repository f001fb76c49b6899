/*
 * Checks the reply builders and the reader through tables of forms and expected texts. The
 * builders are compared as complete strings, which pins the member order and the escaping as well
 * as the values. The last check feeds a built reply to GetSuccessValue, so the two sides are also
 * tested against each other.
 */
#include "zk/httpreply.h"

#include <gtest/gtest.h>

namespace zerl::zk {
namespace {

TEST(HTTPReply, JSONPResponse) {
  // This form is parsed but empty; the null form is checked separately after the loop.
  Form none;
  // A null want marks the one case whose expected text, with its 128-character callback, is put
  // together in the loop instead of being written as a literal.
  struct Case {
    const char* what;
    Form form;
    const char* status;
    std::vector<std::string> extras;
    const char* want;
  } cases[] = {
      {"plain", none, "success", {}, R"({"Status":"success","Value":"ok"})"},
      {"extras, odd last ignored", none, "success", {"a", "1", "b"}, R"({"Status":"success","Value":"ok","a":"1"})"},
      {"extra replaces Value, later pair wins", none, "success", {"Value", "x", "Value", "y"},
       R"({"Status":"success","Value":"y"})"},
      {"returnvalue first", {{"returnvalue", {"7"}}}, "success", {"ReturnValue", "lost"},
       R"({"ReturnValue":"7","Status":"success","Value":"ok"})"},
      {"returnvalue without value", {{"returnvalue", {}}}, "success", {}, R"({"ReturnValue":"","Status":"success","Value":"ok"})"},
      {"callback", {{"callback", {"cb"}}}, "success", {}, R"(cb({"Status":"success","Value":"ok"});)"},
      {"callback path", {{"callback", {"jQuery_1.$x9"}}}, "fail", {}, R"(jQuery_1.$x9({"Status":"fail","Value":"ok"});)"},
      {"script in callback refused", {{"callback", {"alert(1);x"}}}, "success", {}, R"({"Status":"success","Value":"ok"})"},
      {"callback starting with a digit refused", {{"callback", {"1cb"}}}, "success", {}, R"({"Status":"success","Value":"ok"})"},
      {"callback too long refused", {{"callback", {std::string(129, 'a')}}}, "success", {}, R"({"Status":"success","Value":"ok"})"},
      {"callback of 128 kept", {{"callback", {std::string(128, 'a')}}}, "success", {},
       nullptr},
      {"valueonly", {{"valueonly", {}}}, "fail", {}, "ok"},
      {"valueonly witherror fail", {{"valueonly", {"1"}}, {"witherror", {}}}, "fail", {}, "QZERROR:ok"},
      {"valueonly witherror success", {{"valueonly", {"1"}}, {"witherror", {"1"}}}, "success", {}, "ok"},
      {"field names are exact", {{"ValueOnly", {"1"}}, {"Callback", {"cb"}}}, "success", {}, R"({"Status":"success","Value":"ok"})"},
  };
  // The value is "ok" throughout, so the cases differ only in form, status and extras. The label
  // in what is printed on a mismatch to tell them apart.
  for (auto& c : cases) {
    std::string got = GenerateJSONPResponse(c.status, "ok", &c.form, c.extras);
    if (c.want) EXPECT_EQ(got, c.want) << c.what;
    else EXPECT_EQ(got, std::string(128, 'a') + R"(({"Status":"success","Value":"ok"});)") << c.what;
  }
  // A form never parsed: no field at all.
  EXPECT_EQ(GenerateJSONPResponse("success", "<&>", nullptr, {}), R"({"Status":"success","Value":"\u003c\u0026\u003e"})");
}

TEST(HTTPReply, ObjectResponses) {
  // The flags carry no values on purpose, since their presence alone must be enough.
  Form both{{"objectonly", {}}, {"valueonly", {}}}, value{{"valueonly", {}}, {"witherror", {}}};
  // With both flags set the object wins, and it comes back raw, without quotes, even though the
  // status is "fail".
  EXPECT_EQ(GenerateJSONPResponseWithObjects("fail", "v", {"{\"a\":1}"}, &both), "{\"a\":1}");
  // "witherror" is set and the status is "fail", yet the plain value comes back: this builder does
  // not turn it into an error text.
  EXPECT_EQ(GenerateJSONPResponseWithObjects("fail", "v", {"o"}, &value), "v");
  // A null form gives the full reply, where the object's own quotes are escaped because it is
  // stored as a string.
  EXPECT_EQ(GenerateJSONPResponseWithObjects("success", "v", {"{\"a\":1}"}, nullptr),
            R"({"Object":"{\"a\":1}","Status":"success","Value":"v"})");
  Form cb{{"callback", {"f"}}, {"returnvalue", {"r"}}};
  // "ReturnValue" lands between "Object3" and "Status" because members are sorted by name, and the
  // callback then wraps the finished text.
  EXPECT_EQ(GenerateJSONPResponseWithObjects("success", "v", {"1", "2", "3"}, &cb),
            R"(f({"Object":"1","Object2":"2","Object3":"3","ReturnValue":"r","Status":"success","Value":"v"});)");
}

TEST(HTTPReply, FormValueAndSuccessValue) {
  // One field has two values, of which the first must be taken, and one exists without values,
  // which must give the default just like a missing field.
  Form f{{"a", {"1", "2"}}, {"empty", {}}};
  EXPECT_EQ(GetFormValueWithDefaultValue(&f, "a", "d"), "1");
  EXPECT_EQ(GetFormValueWithDefaultValue(&f, "empty", "d"), "d");
  // Names are matched with their case, so "A" does not find "a".
  EXPECT_EQ(GetFormValueWithDefaultValue(&f, "A", "d"), "d");
  EXPECT_EQ(GetFormValueWithDefaultValue(nullptr, "a", "d"), "d");
  // The accepted cases include blanks around the object, an escaped character that must be
  // decoded, and a null Value that reads as empty text. In the refusals, a missing Status or Value
  // counts as invalid data, while a Status other than "success" has its own message.
  struct Case {
    const char* json;
    const char* want;
  } cases[] = {
      {R"({"Status":"success","Value":"v"})", "v"},
      {R"( {"Status":"success","Value":"a\u003cb"} )", "a<b"},
      {R"({"Status":"success","Value":null})", ""},
      {R"({"Status":"fail","Value":"v"})", "QZERROR:status not success"},
      {R"({"Status":"success"})", "QZERROR:invalid json data"},
      {R"({"Status":"success","Value":5})", "QZERROR:invalid json data"},
      {R"({"Value":"v"})", "QZERROR:invalid json data"},
      {"not json", "QZERROR:invalid json data"},
      {R"(["Status"])", "QZERROR:invalid json data"},
      {R"({"Status":"success","Value":"v"} x)", "QZERROR:invalid json data"},
  };
  for (auto& c : cases) EXPECT_EQ(GetSuccessValue(c.json), c.want) << c.json;
  EXPECT_EQ(GetSuccessValue(GenerateJSONPResponse("success", "</script>", nullptr, {"x", "y"})), "</script>");
}

}  // namespace
}  // namespace zerl::zk
