// Go's package regexp over RE2: Go's syntax checks and error texts, leftmost-first (or, after
// Longest, leftmost-longest) matching, and Go's rules for successive matches, replacement
// templates and splitting. Byte-slice and string forms of Go's API share these functions: a
// []byte argument is passed as a string_view, and results that Go gives as nil are empty
// vectors or nullopt.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace re2 {
class RE2;
}

namespace zerl::gostd::regexp {

// Go's *syntax.Error: Error() is "error parsing regexp: " + code + ": `" + expr + "`".
struct SyntaxError {
  std::string code;  // "missing closing )", "invalid escape sequence", ...
  std::string expr;  // the offending part of the pattern
  std::string Error() const;
};

class Regexp;

struct CompileResult {
  std::shared_ptr<Regexp> re;  // null on error
  std::optional<SyntaxError> err;
  bool ok() const { return !err.has_value(); }
};

// Compile uses Go's Perl-like syntax; CompilePOSIX restricts to POSIX ERE syntax and
// chooses leftmost-longest matches.
CompileResult Compile(std::string_view expr);
CompileResult CompilePOSIX(std::string_view expr);
// The text of MustCompile's panic: regexp: Compile(`x`): error parsing regexp: ...
std::string MustCompilePanic(std::string_view expr, const SyntaxError& err, bool posix = false);

// The package-level Match functions: compile, then match; the error when expr does not compile.
struct MatchResult {
  bool matched = false;
  std::optional<SyntaxError> err;
};
MatchResult MatchString(std::string_view pattern, std::string_view s);

// Every metacharacter of s escaped with a backslash.
std::string QuoteMeta(std::string_view s);

// A match as Go's index slices give it: pairs of byte offsets, -1 for a group that took no
// part. An empty vector means no match.
using Indices = std::vector<int>;

class Regexp {
 public:
  Regexp(std::string expr, std::shared_ptr<const re2::RE2> re, bool posix);
  ~Regexp();
  Regexp(const Regexp&) = delete;
  Regexp& operator=(const Regexp&) = delete;

  const std::string& String() const { return expr_; }
  int NumSubexp() const { return numSubexp_; }
  // Index 0 is the whole match (""); unnamed groups are "".
  const std::vector<std::string>& SubexpNames() const { return names_; }
  int SubexpIndex(std::string_view name) const;  // -1 when there is no such group
  // The literal text every match must begin with, and whether it is the whole pattern.
  std::pair<std::string, bool> LiteralPrefix() const;
  // Go mutates the Regexp: from now on matches are leftmost-longest.
  void Longest();

  bool MatchString(std::string_view s) const;
  bool Match(std::string_view b) const { return MatchString(b); }

  Indices FindStringIndex(std::string_view s) const;
  Indices FindStringSubmatchIndex(std::string_view s) const;
  std::vector<Indices> FindAllStringIndex(std::string_view s, int n) const;
  std::vector<Indices> FindAllStringSubmatchIndex(std::string_view s, int n) const;

  std::string FindString(std::string_view s) const;
  std::vector<std::string> FindStringSubmatch(std::string_view s) const;
  std::vector<std::string> FindAllString(std::string_view s, int n) const;
  std::vector<std::vector<std::string>> FindAllStringSubmatch(std::string_view s, int n) const;

  // []byte forms: views into b; nullopt where Go gives nil.
  std::optional<std::string_view> Find(std::string_view b) const;
  std::vector<std::optional<std::string_view>> FindSubmatch(std::string_view b) const;
  std::vector<std::string_view> FindAll(std::string_view b, int n) const;
  std::vector<std::vector<std::optional<std::string_view>>> FindAllSubmatch(std::string_view b,
                                                                           int n) const;

  // $1, ${1}, $name, ${name} and $$ in repl are expanded for each match.
  std::string ReplaceAllString(std::string_view src, std::string_view repl) const;
  std::string ReplaceAllLiteralString(std::string_view src, std::string_view repl) const;
  std::string ReplaceAllStringFunc(std::string_view src,
                                   const std::function<std::string(std::string_view)>& f) const;
  // Appends template expanded for match (indices into src) to dst.
  void ExpandString(std::string& dst, std::string_view tmpl, std::string_view src,
                    const Indices& match) const;

  // Go's Split: n < 0 all pieces, n == 0 none (nil), n > 0 at most n.
  std::vector<std::string> Split(std::string_view s, int n) const;

 private:
  // The first match at or after pos, with ncap groups (0 for the whole match only);
  // false when there is none.
  bool exec(std::string_view s, size_t pos, int ncap, Indices* out) const;
  template <class Deliver>
  void allMatches(std::string_view s, int n, int ncap, Deliver deliver) const;
  template <class Repl>
  std::string replaceAll(std::string_view src, int ncap, Repl repl) const;

  std::string expr_;
  std::shared_ptr<const re2::RE2> re_;
  bool posix_;
  bool longest_;
  int numSubexp_ = 0;
  std::vector<std::string> names_;
};

}  // namespace zerl::gostd::regexp
