/*
 * Checks the regexp API against tables of expected results: error texts, match offsets,
 * replacements, split pieces and literal prefixes. Most tests walk a table, compile the row's
 * pattern and compare the outcome with the text in the row; ints, all and quoted turn vectors into
 * that text. Valid patterns usually go through must, which records a failure when one does not
 * compile, while tests of bad patterns call Compile directly. The tests share no state and compile
 * their own Regexp objects, which matters because Longest changes an object for good.
 */
#include "stdlib/regexp/regexp.h"

#include <gtest/gtest.h>

#include "stdlib/strconv/strconv.h"

namespace gr = zerl::gostd::regexp;

namespace {

// Expected values come from Go 1.19.

std::shared_ptr<gr::Regexp> must(std::string_view expr) {
  auto r = gr::Compile(expr);
  // The streamed message is evaluated only when the check fails, so r.err is dereferenced only
  // when it holds an error.
  EXPECT_TRUE(r.ok()) << expr << ": " << r.err->Error();
  return r.re;
}

// Renders one match as its offsets, such as "[0 1 -1 -1 0 1]". An empty vector becomes "nil",
// which keeps "no match" apart from an empty match, "[0 0]".
std::string ints(const gr::Indices& m) {
  if (m.empty()) return "nil";
  std::string s = "[";
  for (size_t i = 0; i < m.size(); i++) {
    if (i) s += ' ';
    s += std::to_string(m[i]);
  }
  return s + "]";
}

// Joins the matches with nothing between them, so offsets {0,1} and {3,5} read "[0 1][3 5]"; no
// matches at all read "nil".
std::string all(const std::vector<gr::Indices>& ms) {
  if (ms.empty()) return "nil";
  std::string s;
  for (const auto& m : ms) s += ints(m);
  return s;
}

// Quoting keeps empty pieces visible and countable: no pieces give [], while one empty piece gives
// [""].
std::string quoted(const std::vector<std::string>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); i++) {
    if (i) s += ' ';
    s += zerl::gostd::strconv::Quote(v[i]);
  }
  return s + "]";
}

// Where a pattern has several faults, its row pins which one is reported. In "a**\\C" the
// repetition comes first and wins, whereas "(\\C" reports \C, because the missing parenthesis is
// known only at the end of the pattern.
TEST(Regexp, CompileErrorsAsGoReportsThem) {
  // Includes what RE2 accepts but Go rejects: \C, Unicode classes newer than Go's tables,
  // names outside [A-Za-z0-9_], invalid UTF-8 (with the earlier error winning).
  struct Case {
    // An empty err means the pattern must compile. Literals such as "\xff" "b" are split in two
    // because a hex escape takes every hex digit that follows, so an unsplit b would become part
    // of it.
    std::string_view expr, err;
  } cases[] = {
      {"(a", "error parsing regexp: missing closing ): `(a`"},
      {"a)", "error parsing regexp: unexpected ): `a)`"},
      {"(a))", "error parsing regexp: unexpected ): `(a))`"},
      {"[a", "error parsing regexp: missing closing ]: `[a`"},
      {"[]a", "error parsing regexp: missing closing ]: `[]a`"},
      {"[z-a]", "error parsing regexp: invalid character class range: `z-a`"},
      {"a**", "error parsing regexp: invalid nested repetition operator: `**`"},
      {"a*+", "error parsing regexp: invalid nested repetition operator: `*+`"},
      {"a??*", "error parsing regexp: invalid nested repetition operator: `??*`"},
      {"**", "error parsing regexp: missing argument to repetition operator: `*`"},
      {"+a", "error parsing regexp: missing argument to repetition operator: `+`"},
      {"{1}", "error parsing regexp: missing argument to repetition operator: `{1}`"},
      {"a{1001}", "error parsing regexp: invalid repeat count: `{1001}`"},
      {"a{2,1}", "error parsing regexp: invalid repeat count: `{2,1}`"},
      {"(?P<>a)", "error parsing regexp: invalid named capture: `(?P<>`"},
      {"(?P<a", "error parsing regexp: invalid named capture: `(?P<a`"},
      {"(?<n>a)", "error parsing regexp: invalid or unsupported Perl syntax: `(?<`"},
      {"(?z)a", "error parsing regexp: invalid or unsupported Perl syntax: `(?z`"},
      {"(?", "error parsing regexp: invalid or unsupported Perl syntax: `(?`"},
      {"(?:", "error parsing regexp: missing closing ): `(?:`"},
      {"(?i", "error parsing regexp: invalid or unsupported Perl syntax: `(?i`"},
      {"(?i-)a", "error parsing regexp: invalid or unsupported Perl syntax: `(?i-)`"},
      {"\\8", "error parsing regexp: invalid escape sequence: `\\8`"},
      {"\\", "error parsing regexp: trailing backslash at end of expression: ``"},
      {"a\\", "error parsing regexp: trailing backslash at end of expression: ``"},
      {"\\Z", "error parsing regexp: invalid escape sequence: `\\Z`"},
      {"\\pX", "error parsing regexp: invalid character class range: `\\pX`"},
      {"\\p{Foo}", "error parsing regexp: invalid character class range: `\\p{Foo}`"},
      {"[[:foo:]]", "error parsing regexp: invalid character class range: `[:foo:]`"},
      {"\\x{110000}", "error parsing regexp: invalid escape sequence: `\\x{110000`"},
      {"x{2}{3}", "error parsing regexp: invalid nested repetition operator: `{2}{3}`"},
      {"(a{500}){500}", "error parsing regexp: invalid repeat count: `{500}`"},
      {"[a-\\d]", "error parsing regexp: invalid escape sequence: `\\d`"},
      {"\\cA", "error parsing regexp: invalid escape sequence: `\\c`"},
      {"(?=a)", "error parsing regexp: invalid or unsupported Perl syntax: `(?=`"},
      {"(?#c)", "error parsing regexp: invalid or unsupported Perl syntax: `(?#`"},
      {"[\\Qa]\\E]", "error parsing regexp: invalid escape sequence: `\\Q`"},
      {"\\Q\\E*", "error parsing regexp: missing argument to repetition operator: `*`"},
      {"(?P<n!>a)", "error parsing regexp: invalid named capture: `(?P<n!>`"},
      {"\\p{Cn}", "error parsing regexp: invalid character class range: `\\p{Cn}`"},
      {"a|*", "error parsing regexp: missing argument to repetition operator: `*`"},
      {"\\C", "error parsing regexp: invalid escape sequence: `\\C`"},
      {"[\\C]", "error parsing regexp: invalid escape sequence: `\\C`"},
      {"x*\\C", "error parsing regexp: invalid escape sequence: `\\C`"},
      {"(\\C", "error parsing regexp: invalid escape sequence: `\\C`"},
      {"a**\\C", "error parsing regexp: invalid nested repetition operator: `**`"},
      {"a)\\C", "error parsing regexp: unexpected ): `a)\\C`"},
      {"\\C(", "error parsing regexp: invalid escape sequence: `\\C`"},
      {"\\p{Kawi}", "error parsing regexp: invalid character class range: `\\p{Kawi}`"},
      {"[\\p{Toto}]", "error parsing regexp: invalid character class range: `\\p{Toto}`"},
      {"\\p{^Vithkuqi}", "error parsing regexp: invalid character class range: `\\p{^Vithkuqi}`"},
      {"\\PL\\p{Cypro_Minoan}", "error parsing regexp: invalid character class range: `\\p{Cypro_Minoan}`"},
      {"(?P<名>.)", "error parsing regexp: invalid named capture: `(?P<名>`"},
      {"a\xff" "b", "error parsing regexp: invalid UTF-8: `\xff" "b`"},
      {"(\xff", "error parsing regexp: invalid UTF-8: `\xff`"},
      {"a)\xff", "error parsing regexp: unexpected ): `a)\xff`"},
      {"[a\xff]", "error parsing regexp: invalid UTF-8: `\xff]`"},
      {"\\Q\xff\\E", "error parsing regexp: invalid UTF-8: `\xff`"},
      {"\\p{Gre\xff" "ek}", "error parsing regexp: invalid UTF-8: `\xff" "ek`"},
      {"\\pN", ""},
      {"\\p{Greek}", ""},
      {"\\Q\\C\\E", ""},
      {"(?P<n>a)(?P<n>b)", ""},
      {"a{1000}", ""},
      {"[[:word:]]", ""},
      {"\\z", ""},
      {"(?i)(?P<Nm>x)", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto r = gr::Compile(c.expr);
    // Success is mapped to the empty string, so one comparison covers both the rows that must fail
    // and those that must compile.
    EXPECT_EQ(r.ok() ? "" : r.err->Error(), c.err) << c.expr;
    EXPECT_EQ(r.re == nullptr, !r.ok());
  }
  // Pins both sides of the nesting limit: 999 groups around a single "a" compile, and 1000 do not.
  for (auto [depth, bad] : {std::pair{999, false}, std::pair{1000, true}}) {
    std::string p = std::string(size_t(depth), '(') + "a" + std::string(size_t(depth), ')');
    auto r = gr::Compile(p);
    EXPECT_EQ(!r.ok(), bad) << depth;
    if (bad) {
      EXPECT_EQ(r.err->code, "expression nests too deeply");
    }
  }
}

// The pattern is shown in backquotes unless it contains one itself; then, as in the second row, it
// is double-quoted. The error text after it keeps its backquotes either way.
TEST(Regexp, MustCompilePanicAndPackageMatch) {
  struct Case {
    std::string_view expr, panic;
  } cases[] = {
      {"a(b", "regexp: Compile(`a(b`): error parsing regexp: missing closing ): `a(b`"},
      {"a`b(", "regexp: Compile(\"a`b(\"): error parsing regexp: missing closing ): `a`b(`"},
      {"\\x{", "regexp: Compile(`\\x{`): error parsing regexp: invalid escape sequence: `\\x{`"},
  };
  for (const auto& c : cases) {
    auto r = gr::Compile(c.expr);
    // ASSERT rather than EXPECT: the next line dereferences r.err, so the test has to stop here if
    // the pattern compiled.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(gr::MustCompilePanic(c.expr, *r.err), c.panic);
  }
  // Plain Compile accepts \d, but POSIX syntax does not, and that fault is met before the unclosed
  // parenthesis.
  auto p = gr::CompilePOSIX("\\d(");
  ASSERT_FALSE(p.ok());
  // Passing true for posix changes the function name in the message to CompilePOSIX.
  EXPECT_EQ(gr::MustCompilePanic("\\d(", *p.err, true),
            "regexp: CompilePOSIX(`\\d(`): error parsing regexp: invalid escape sequence: `\\d`");
  EXPECT_TRUE(gr::MatchString("^[a-c]+$", "abc").matched);
  // A bad pattern also gives matched == false, so err is what tells it from a plain non-match.
  auto bad = gr::MatchString("(", "abc");
  EXPECT_FALSE(bad.matched);
  EXPECT_EQ(bad.err->Error(), "error parsing regexp: missing closing ): `(`");
}

// Each match lists the whole match first, then a pair for each group: "(a)|(b)" on "ba" first
// gives 0 1, then -1 -1 for the unused group and 0 1 for the second. An empty match touching the
// end of the previous match is dropped: "a*" on "baaab" gives [0 0][1 4][5 5], with nothing at 4.
TEST(Regexp, FindFirstAndAll) {
  // Leftmost-first choices, empty matches, Unicode, invalid UTF-8 read as U+FFFD.
  struct Case {
    // Offsets count bytes, not characters: in "日a" the first character fills bytes 0 to 3, so
    // "(.)(.)" puts its groups at 0 3 and 3 4. An invalid byte counts as one character of width
    // one, which is why "." on "\xff\xfe日" gives [0 1][1 2][2 5].
    std::string_view expr, text, first, every;
  } cases[] = {
      {"", "", "[0 0]", "[0 0]"},
      {"^abcdefg", "abcdefg", "[0 7]", "[0 7]"},
      {"a+", "baaab", "[1 4]", "[1 4]"},
      {"x", "y", "nil", "nil"},
      {".*", "abcdef", "[0 6]", "[0 6]"},
      {"^", "abcde", "[0 0]", "[0 0]"},
      {"$", "abcde", "[5 5]", "[5 5]"},
      {"a*", "baaab", "[0 0]", "[0 0][1 4][5 5]"},
      {"[a\\-\\]z]+", "az]-bcz", "[0 4]", "[0 4][6 7]"},
      {"[日本語]+", "日本語日本語", "[0 18]", "[0 18]"},
      {"(.)(.)", "日a", "[0 4 0 3 3 4]", "[0 4 0 3 3 4]"},
      {"((a|b|c)*(d))", "abcd", "[0 4 0 4 2 3 3 4]", "[0 4 0 4 2 3 3 4]"},
      {"a*(|(b))c*", "aacc", "[0 4 2 2 -1 -1]", "[0 4 2 2 -1 -1]"},
      {"(aa)*$", "a", "[1 1 -1 -1]", "[1 1 -1 -1]"},
      {"(a){0}", "", "[0 0 -1 -1]", "[0 0 -1 -1]"},
      {"(?s)(?:(?:^).)", "\n", "[0 1]", "[0 1]"},
      {"(?:(?:^).)", "\n", "nil", "nil"},
      {"\\b", "xx yy", "[0 0]", "[0 0][2 2][3 3][5 5]"},
      {"\\B", "xx yy", "[1 1]", "[1 1][4 4]"},
      {"(|a)*", "aa", "[0 0 0 0]", "[0 0 0 0][1 1 1 1][2 2 2 2]"},
      {"(?i)\\W", "k", "nil", "nil"},
      {"�", "hello\xffworld", "[5 6]", "[5 6]"},
      {".*", "hello\xffworld", "[0 11]", "[0 11]"},
      {"\\x{fffd}", "\xc2\x00", "[0 1]", "[0 1]"},
      {"[�]", "\xff", "[0 1]", "[0 1]"},
      {"a.b", "a\xff" "b a\xe6\x97" "b", "[0 3]", "[0 3]"},
      {".", "\xff\xfe日", "[0 1]", "[0 1][1 2][2 5]"},
      {"a|ab", "ab", "[0 1]", "[0 1]"},
      {"ab|a", "ab", "[0 2]", "[0 2]"},
      {"(?m)^\\w+$", "one\ntwo\n", "[0 3]", "[0 3][4 7]"},
      {"(?U)a+", "aaa", "[0 1]", "[0 1][1 2][2 3]"},
      {"a+?", "aaa", "[0 1]", "[0 1][1 2][2 3]"},
      {"x*", "日本", "[0 0]", "[0 0][3 3][6 6]"},
      {"(?i)straße", "STRASSE strasse Straße", "[16 23]", "[16 23]"},
      {"\\pL+", "αβγ123", "[0 6]", "[0 6]"},
      {"\\p{Greek}+", "abcαβγ", "[3 9]", "[3 9]"},
      {"[[:alpha:]]+", "ab12cd", "[0 2]", "[0 2][4 6]"},
      {"(?P<first>\\w+) (?P<last>\\w+)", "Ada Lovelace", "[0 12 0 3 4 12]", "[0 12 0 3 4 12]"},
      {"\\Qa.b\\E+", "a.bbb a.b", "[0 5]", "[0 5][6 9]"},
      {"\\d+", "a1b22c333", "[1 2]", "[1 2][3 5][6 9]"},
      {"\\s+", "a \t\n\f\r\vb", "[1 6]", "[1 6]"},
      {"(a)|(b)", "ba", "[0 1 -1 -1 0 1]", "[0 1 -1 -1 0 1][1 2 1 2 -1 -1]"},
  };
  for (const auto& c : cases) {
    auto re = must(c.expr);
    EXPECT_EQ(ints(re->FindStringSubmatchIndex(c.text)), c.first) << c.expr << " on " << c.text;
    // A limit of -1 asks for every match. After an empty match the search moves on by a whole
    // character, so "x*" on "日本" matches at 0, 3 and 6 and never inside a character.
    EXPECT_EQ(all(re->FindAllStringSubmatchIndex(c.text, -1)), c.every) << c.expr << " on " << c.text;
    // MatchString must agree with the offset form: true for an empty match as well, false only
    // where the row says "nil".
    EXPECT_EQ(re->MatchString(c.text), c.first != "nil") << c.expr;
  }
}

// Covers where the string and byte-slice forms part ways. For "a(x)?" on "a", the string form
// gives "" for the unused group, while the byte form gives nullopt.
TEST(Regexp, FindFormsAgree) {
  auto re = must("a(x)?");
  EXPECT_EQ(re->FindAllStringSubmatch("a ax", -1),
            (std::vector<std::vector<std::string>>{{"a", ""}, {"ax", "x"}}));
  auto sub = re->FindSubmatch("a");
  // Two entries: the whole match and one group. ASSERT stops the test before the indexing below
  // could run past the end.
  ASSERT_EQ(sub.size(), 2u);
  EXPECT_EQ(sub[0], "a");
  EXPECT_FALSE(sub[1].has_value());  // nil, not empty
  EXPECT_FALSE(re->Find("zzz").has_value());
  // "x*" matches the empty text at offset 0, so the result is an optional holding an empty view,
  // not nullopt as for "zzz" above.
  EXPECT_EQ(must("x*")->Find("abc"), std::optional<std::string_view>(""));
  auto kv = must("(?P<key>\\w+):\\s+(?P<value>\\w+)");
  // With n == 2 the search ends after two matches, though "c: 3" would also match.
  EXPECT_EQ(kv->FindAllString("a: 1 b: 2 c: 3", 2), (std::vector<std::string>{"a: 1", "b: 2"}));
  EXPECT_TRUE(kv->FindStringSubmatch("nope").empty());
  EXPECT_EQ(kv->FindAll("a: 1 b: 2", 1).size(), 1u);
  EXPECT_EQ(kv->FindAllSubmatch("a: 1 b: 2", -1).size(), 2u);
  // The match cannot begin at "x", because the word there is followed by a space and not a colon;
  // it begins at "y".
  EXPECT_EQ(kv->FindString("x y: zz"), "y: zz");
}

// Runs each replacement twice: once as a template, once literally, where $ has no meaning. A
// template name runs as far as it can, so "$1x" asks for a group called "1x" and expands to
// nothing, while "${1}x" gives group 1 and then "x". Malformed references such as "${oops" stay as
// written.
TEST(Regexp, ReplaceAllAndLiteral) {
  struct Case {
    // With "" replaced by "x", "abc" has empty matches at 0, 1, 2 and 3, hence "xaxbxcx". When two
    // groups share a name, the one that took part is used: "$x$x$x" on "bye" gives "byebyebye".
    // "$01" and "${01}" do not mean group 1 and expand to nothing.
    std::string_view expr, repl, in, expanded, literal;
  } cases[] = {
      {"", "", "", "", ""},
      {"", "x", "", "x", "x"},
      {"", "x", "abc", "xaxbxcx", "xaxbxcx"},
      {"b", "x", "abc", "axc", "axc"},
      {"[a-c]*", "x", "日", "x日x", "x日x"},
      {"[^日]", "x", "abc日def", "xxx日xxx", "xxx日xxx"},
      {"^[a-c]*", "x", "abcdabc", "xdabc", "xdabc"},
      {"[a-c]*$", "x", "abcdabc", "abcdx", "abcdx"},
      {"^[a-c]*$", "x", "", "x", "x"},
      {"[a-c]+$", "x", "dabce", "dabce", "dabce"},
      {"x", "xXx", "xxxXxxx", "xXxxXxxXxXxXxxXxxXx", "xXxxXxxXxXxXxxXxxXx"},
      {"[a-c]*", "x", "abcbcdcdedef", "xdxdxexdxexfx", "xdxdxexdxexfx"},
      {"a+", "(${0})$0", "banana", "b(a)an(a)an(a)a", "b(${0})$0n(${0})$0n(${0})$0"},
      {"hello, (.+)", "goodbye, $1x", "hello, world", "goodbye, ", "goodbye, $1x"},
      {"hello, (.+)", "goodbye, ${1}x", "hello, world", "goodbye, worldx", "goodbye, ${1}x"},
      {"hello, (.+)", "<$0><$1><$2><$3>", "hello, world", "<hello, world><world><><>", "<$0><$1><$2><$3>"},
      {"hello, (?P<noun>.+)", "goodbye, $noun!", "hello, world", "goodbye, world!", "goodbye, $noun!"},
      {"(?P<x>hi)|(?P<x>bye)", "$x$x$x", "bye", "byebyebye", "$x$x$x"},
      {"(?P<x>hi)|(?P<x>bye)", "$xyz", "hi", "", "$xyz"},
      {"(?P<x>hi)|(?P<x>bye)", "hello $$x", "hi", "hello $x", "hello $$x"},
      {"a+", "${oops", "aaa", "${oops", "${oops"},
      {"a+", "$", "aaa", "$", "$"},
      {"(x)?", "$1", "123", "123", "$11$12$13$1"},
      {"(a)(b){0}(c)", ".$1|$3.", "xacxacx", "x.a|c.x.a|c.x", "x.$1|$3.x.$1|$3.x"},
      {"((a(b){0}){3}){5}(h)", "y caramb$2", "say aaaaaaaaaaaaaaaah", "say ay caramba", "say ay caramb$2"},
      {"(\\d)", "<$1>", "a1b2", "a<1>b<2>", "a<$1>b<$1>"},
      {"(\\d)", "$1x", "a1b2", "ab", "a$1xb$1x"},
      {"(\\w+)", "$01 $1 ${01} $١", "ab", " ab  ", "$01 $1 ${01} $١"},
      {"(.)", "[$1]", "a\xff" "b", "[a][\xff][b]", "[$1][$1][$1]"},
      {"x*", "-", "日\xff", "-日-\xff-", "-日-\xff-"},
  };
  for (const auto& c : cases) {
    auto re = must(c.expr);
    EXPECT_EQ(re->ReplaceAllString(c.in, c.repl), c.expanded) << c.expr << " / " << c.repl;
    EXPECT_EQ(re->ReplaceAllLiteralString(c.in, c.repl), c.literal) << c.expr << " / " << c.repl;
  }
  auto vowels = must("[aeiou]");
  EXPECT_EQ(vowels->ReplaceAllStringFunc("seafood fool",
                                         [](std::string_view m) {
                                           std::string u(m);
                                           // The arithmetic works because the pattern matches only
                                           // lower-case ASCII vowels: 'e' is 4 past 'a', and 'A' +
                                           // 4 is 'E'.
                                           for (char& ch : u) ch = char(ch - 'a' + 'A');
                                           return u;
                                         }),
            "sEAfOOd fOOl");
}

TEST(Regexp, ExpandTemplates) {
  auto re = must("(?P<key>\\w+):\\s+(?P<value>\\w+)");
  std::string src = "a: 1\nbb: 22", dst;
  // The offsets index src, so the same string has to go to ExpandString. dst is not cleared
  // between matches, and each expansion is added after the last.
  for (const auto& m : re->FindAllStringSubmatchIndex(src, -1))
    re->ExpandString(dst, "$key=$value;${1}x$1x$$;", src, m);
  // For the first match, key and value give "a=1;", ${1}x gives "ax", $1x names no group and
  // vanishes, and $$ becomes a single dollar sign: "a=1;ax$;".
  EXPECT_EQ(dst, "a=1;ax$;bb=22;bbx$;");
}

// An empty match at the very start or end adds no empty piece: "a*" on "baabaab" matches at [0 0],
// [1 3], [4 6] and [7 7], leaving just three "b" pieces. A separator with text does leave one, so
// ":x:y:z:" begins and ends with "". Empty input gives one empty piece for "," but none for the
// empty pattern.
TEST(Regexp, Split) {
  struct Case {
    // A positive n caps the pieces and the last one keeps the rest unsplit: with 3, "a,b,c,d,e,f"
    // gives "a", "b" and "c,d,e,f".
    std::string_view s, expr;
    int n;
    std::string_view want;
  } cases[] = {
      {"foo:and:bar", ":", -1, "[\"foo\" \"and\" \"bar\"]"},
      {"foo:and:bar", ":", 2, "[\"foo\" \"and:bar\"]"},
      {"foo:and:bar", "foo", -1, "[\"\" \":and:bar\"]"},
      {"foo:and:bar", "bar", -1, "[\"foo:and:\" \"\"]"},
      {"baabaab", "a", -1, "[\"b\" \"\" \"b\" \"\" \"b\"]"},
      {"baabaab", "a*", -1, "[\"b\" \"b\" \"b\"]"},
      {"baabaab", "ba*", -1, "[\"\" \"\" \"\" \"\"]"},
      {"foobar", "f*b*", -1, "[\"\" \"o\" \"o\" \"a\" \"r\"]"},
      {"a,b,c,d,e,f", ",", 3, "[\"a\" \"b\" \"c,d,e,f\"]"},
      {"a,b,c,d,e,f", ",", 0, "[]"},
      {",,,", ",", -1, "[\"\" \"\" \"\" \"\"]"},
      {"", ",", -1, "[\"\"]"},
      {"", "", -1, "[]"},
      {"foobar", "", -1, "[\"f\" \"o\" \"o\" \"b\" \"a\" \"r\"]"},
      {"abaabaccadaaae", "a*", 5, "[\"\" \"b\" \"b\" \"c\" \"cadaaae\"]"},
      {":x:y:z:", ":", -1, "[\"\" \"x\" \"y\" \"z\" \"\"]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(quoted(must(c.expr)->Split(c.s, c.n)), c.want) << c.s << " by " << c.expr << " " << c.n;
}

// The prefix runs as far as the text is certain. "a{2,}b" gives "aa", since two copies are
// required and more may follow; "(ab)*c" gives nothing, since the group may be absent. It stops at
// letters matched without regard to case, so "(?i)1ab" gives "1", and before U+FFFD, which an
// invalid byte matches too.
TEST(Regexp, LiteralPrefix) {
  struct Case {
    std::string_view expr, prefix;
    // True only when the prefix is the entire pattern, so an empty prefix can go either way: "" is
    // complete, "a|b" is not. Anchors need care: "^abc$" gives "abc" and true, "abc$" gives "abc"
    // and false, and "^abc" gives no prefix at all.
    bool complete;
  } cases[] = {
      {"", "", true},
      {"abc", "abc", true},
      {"abc$", "abc", false},
      {"^abc", "", false},
      {"^abc$", "abc", true},
      {"a+", "a", false},
      {"ab*c", "a", false},
      {"ab?", "a", false},
      {"a{2}b", "aab", true},
      {"a{2,}b", "aa", false},
      {"a{2,3}b", "aa", false},
      {"(abc)d", "abcd", true},
      {"(?:ab)+c", "ab", false},
      {"(ab)*c", "", false},
      {"(?i)abc", "", false},
      {"(?i)1ab", "1", false},
      {"1(?i)ab", "1", false},
      {"abc|abd", "ab", false},
      {"a|b", "", false},
      {"a|ab", "a", false},
      {"a.b", "a", false},
      {"\\.x", ".x", true},
      {"\\Qa.b\\E", "a.b", true},
      {"a\\b", "a", false},
      {"(a)|b", "", false},
      {"日本", "日本", true},
      {"x(?:y|z)", "x", false},
      {"(?m)^a", "", false},
      {"\\Aab", "", false},
      {"^(a|ab)$", "", false},
      {"^a+$", "a", false},
      {"ab(c)", "abc", true},
      {"ab()", "ab", true},
      {"ab()c", "abc", true},
      {"a*", "", false},
      {"^", "", false},
      {"$", "", false},
      {"(?s)a.", "a", false},
      {"a\\x{FFFD}b", "a", false},
      {"\\x{FFFD}", "", false},
      {"ab[c]", "abc", true},
      {"ab[cd]", "ab", false},
      {"ab[c]d", "abcd", true},
      {"(?i)k", "", false},
      {"(?U)ab+", "ab", false},
      {"a(?:bc)", "abc", true},
      {"(?:)", "", true},
      {"()", "", true},
      {"^$", "", false},
      {"abc\\z", "abc", false},
      {"^abc\\z", "abc", true},
      {"^a(b)c$", "a", false},
      {"^ab*$", "a", false},
      {"^ab+c$", "ab", false},
      {"(?m)abc$", "abc", false},
      {"^abc(?m)$", "", false},
      {"ab{0}c", "ac", true},
      {"a{0}", "", true},
      {"ab|ab", "ab", true},
      {"x*y", "", false},
      {"aa|ab|ac", "a", false},
      {"[a]", "a", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(must(c.expr)->LiteralPrefix(), std::make_pair(std::string(c.prefix), c.complete)) << c.expr;
}

TEST(Regexp, NamesLongestPosixAndQuoteMeta) {
  auto re = must("(?P<year>\\d{4})-(\\d\\d)|(?P<x>z)");
  // Four names for three groups, because index 0 stands for the whole match; the unnamed second
  // group keeps its place as "".
  EXPECT_EQ(re->SubexpNames(), (std::vector<std::string>{"", "year", "", "x"}));
  EXPECT_EQ(re->NumSubexp(), 3);
  EXPECT_EQ(re->SubexpIndex("year"), 1);
  // Groups are numbered by opening parenthesis across the whole pattern, so the one in the second
  // alternative is 3, not 1.
  EXPECT_EQ(re->SubexpIndex("x"), 3);
  EXPECT_EQ(re->SubexpIndex("zz"), -1);
  EXPECT_EQ(re->String(), "(?P<year>\\d{4})-(\\d\\d)|(?P<x>z)");

  auto l = must("a(|b)");
  auto other = must("a(|b)");
  // Leftmost-first takes the first alternative that works, here the empty one, so "b" is left out
  // until Longest is called.
  EXPECT_EQ(l->FindString("ab"), "a");
  l->Longest();
  EXPECT_EQ(l->FindString("ab"), "ab");
  EXPECT_EQ(other->FindString("ab"), "a");  // another Regexp of the same pattern keeps its mode
  // Compares the pointers: compiling the same pattern twice gives two objects, which is what keeps
  // the mode of one from reaching the other.
  EXPECT_NE(l, other);

  auto p = gr::CompilePOSIX("a+|a+b");
  ASSERT_TRUE(p.ok());
  // Leftmost-first would settle for "aa" from the first alternative; POSIX mode takes the longer
  // "aab" with no call to Longest.
  EXPECT_EQ(p.re->FindString("aab"), "aab");
  EXPECT_TRUE(gr::CompilePOSIX("^b$").re->MatchString("a\nb\nc"));  // ^ and $ match at lines
  EXPECT_EQ(gr::CompilePOSIX("\\d").err->Error(), "error parsing regexp: invalid escape sequence: `\\d`");
  EXPECT_TRUE(gr::CompilePOSIX("a*?").ok());

  // Only metacharacters gain a backslash, and the backslash itself is doubled; the colon, the
  // spaces and the non-ASCII letter pass through unchanged.
  EXPECT_EQ(gr::QuoteMeta("Escaping symbols like: .+*?()|[]{}^$ \\ \u00e9"),
            "Escaping symbols like: \\.\\+\\*\\?\\(\\)\\|\\[\\]\\{\\}\\^\\$ \\\\ \u00e9");
  EXPECT_TRUE(must(gr::QuoteMeta("a.b*c"))->MatchString("xa.b*cx"));
  // Unquoted, a.b*c would match "axbbc", so a false result here shows that the dot and star have
  // lost their special meaning.
  EXPECT_FALSE(must(gr::QuoteMeta("a.b*c"))->MatchString("axbbc"));
}

}  // namespace
