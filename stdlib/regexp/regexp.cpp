// Compilation and matching over RE2, with Go's rules for successive matches.
#include "stdlib/regexp/regexp.h"

#include <re2/re2.h>

#include <mutex>
#include <unordered_map>

#include "stdlib/regexp/syntax.h"
#include "stdlib/strconv/strconv.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::regexp {

namespace {

// Go compiles programs of millions of instructions; RE2's default budget stops far sooner.
constexpr int64_t kMaxMem = int64_t(256) << 20;

// Errors are read back through error_code() and error_arg(), so RE2's own logging is turned off.
// posix and longest are separate switches because a pattern in the default syntax can later be
// recompiled for leftmost-longest matching.
RE2::Options options(bool posix, bool longest) {
  RE2::Options o;
  o.set_encoding(RE2::Options::EncodingUTF8);
  o.set_log_errors(false);
  o.set_max_mem(kMaxMem);
  o.set_posix_syntax(posix);
  o.set_longest_match(longest);
  return o;
}

// Codes with no case of their own, such as ErrorPatternTooLarge, fall through to the internal
// error text.
const char* codeText(RE2::ErrorCode c) {
  switch (c) {
    case RE2::ErrorBadEscape: return "invalid escape sequence";
    case RE2::ErrorBadCharClass: return "invalid character class";
    case RE2::ErrorBadCharRange: return "invalid character class range";
    case RE2::ErrorMissingBracket: return "missing closing ]";
    case RE2::ErrorMissingParen: return "missing closing )";
    case RE2::ErrorUnexpectedParen: return "unexpected )";
    case RE2::ErrorTrailingBackslash: return "trailing backslash at end of expression";
    case RE2::ErrorRepeatArgument: return "missing argument to repetition operator";
    case RE2::ErrorRepeatSize: return "invalid repeat count";
    case RE2::ErrorRepeatOp: return "invalid nested repetition operator";
    case RE2::ErrorBadPerlOp: return "invalid or unsupported Perl syntax";
    case RE2::ErrorBadUTF8: return "invalid UTF-8";
    case RE2::ErrorBadNamedCapture: return "invalid named capture";
    default: return "regexp/syntax: internal error";
  }
}

// Call this only on an RE2 that failed to compile. The expression shown is the fragment RE2
// blames, except for the codes below, which replace it with the full pattern.
SyntaxError re2Error(const RE2& re, std::string_view whole) {
  RE2::ErrorCode c = re.error_code();
  SyntaxError e{codeText(c), re.error_arg()};
  // These name the whole pattern in Go.
  if (c == RE2::ErrorUnexpectedParen || c == RE2::ErrorMissingParen ||
      c == RE2::ErrorPatternTooLarge || c == RE2::ErrorInternal)
    e.expr = std::string(whole);
  return e;
}

// Errors RE2 reports only once the pattern has ended; Go reports the same.
bool atEnd(RE2::ErrorCode c) {
  return c == RE2::ErrorMissingParen || c == RE2::ErrorMissingBracket ||
         c == RE2::ErrorTrailingBackslash;
}

// Holds either a program or an error, never both: err is empty exactly when re is set.
struct Compiled {
  std::shared_ptr<const RE2> re;
  std::optional<SyntaxError> err;
};

Compiled compileUncached(std::string_view expr, bool posix, bool longest) {
  auto re = std::make_shared<RE2>(re2::StringPiece(expr.data(), expr.size()), options(posix, longest));
  // Go's parser rejects a few things RE2 accepts; whichever error comes first in the
  // pattern is the one Go reports.
  if (auto goErr = goOnlyError(expr, posix)) {
    // goErr->first is used as a length, so this compiles just the text before the Go-only error to
    // see whether RE2 objects to something earlier. Errors of the atEnd kind are ignored because
    // the cut itself can cause them: a group opened in the head may well be closed after it.
    RE2 head(re2::StringPiece(expr.data(), goErr->first), options(posix, longest));
    if (!head.ok() && !atEnd(head.error_code())) return {nullptr, re2Error(head, expr)};
    return {nullptr, goErr->second};
  }
  if (!re->ok()) {
    // RE2 reads a \x{ at the very end as bad UTF-8; Go calls it a bad escape.
    size_t x = expr.rfind("\\x{");
    // For the pattern a\x{12 the last \x{ is at offset 1 and no } follows it, so the error names
    // \x{12, from the escape to the end of the pattern.
    if (re->error_code() == RE2::ErrorBadUTF8 && x != std::string_view::npos &&
        expr.find('}', x) == std::string_view::npos)
      return {nullptr, SyntaxError{"invalid escape sequence", std::string(expr.substr(x))}};
    return {nullptr, re2Error(*re, expr)};
  }
  return {std::move(re), std::nullopt};
}

// Scripts often compile the same pattern again and again (in a loop, or through helpers that
// compile on each call). Compiled programs are immutable and safe to share, so recent ones
// are kept; a Regexp is still a fresh object each time.
Compiled compileCached(std::string_view expr, bool posix, bool longest) {
  // One cache serves the whole process, and mu guards every access to it. Failed compilations are
  // stored too, so a bad pattern is not parsed again while its entry lasts.
  static std::mutex mu;
  static std::unordered_map<std::string, Compiled> cache;
  constexpr size_t kMaxEntries = 512, kMaxPattern = 4096;
  // Very long patterns bypass the cache, which bounds the memory its keys can take.
  if (expr.size() > kMaxPattern) return compileUncached(expr, posix, longest);
  std::string key;
  key.reserve(expr.size() + 2);
  // The two flags come first as one digit each, so the same text compiled under different flags
  // gets different entries: a+ with posix off and longest on has the key 01a+.
  key += char('0' + posix);
  key += char('0' + longest);
  key.append(expr);
  {
    // The lock is dropped before compiling, so a slow pattern does not hold up other threads. Two
    // threads may then compile the same pattern; emplace keeps the entry that arrives first and
    // the other thread simply returns its own program.
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
  }
  Compiled c = compileUncached(expr, posix, longest);
  std::lock_guard<std::mutex> lock(mu);
  // A full cache is emptied as a whole rather than entry by entry. Regexp objects already handed
  // out are unaffected, as each holds its own shared_ptr to its program.
  if (cache.size() >= kMaxEntries) cache.clear();
  cache.emplace(std::move(key), c);
  return c;
}

// POSIX mode implies leftmost-longest matching, so posix is passed for both flags.
CompileResult compile(std::string_view expr, bool posix) {
  Compiled c = compileCached(expr, posix, posix);
  if (c.err) return {nullptr, c.err};
  return {std::make_shared<Regexp>(std::string(expr), std::move(c.re), posix), std::nullopt};
}

std::string quoteExpr(std::string_view s) {
  if (!strconv::CanBackquote(s)) return strconv::Quote(s);
  std::string q;
  q.reserve(s.size() + 2);
  q += '`';
  q.append(s);
  q += '`';
  return q;
}

// Returns 0 only at or past the end of s; the search loops depend on this to tell the end of the
// text from a character.
int runeWidth(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  return utf8::DecodeRune(s.substr(pos)).size;
}

// A non-null pointer for empty input, so that RE2's "no match" (null) is unambiguous.
std::string_view nonNull(std::string_view s) { return s.data() ? s : std::string_view("", 0); }

bool validUTF8(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      i++;
      continue;
    }
    auto d = utf8::DecodeRune(s.substr(i));
    // The size matters as well as the rune: a U+FFFD properly encoded in the text also decodes to
    // RuneError, but with size 3, and is valid.
    if (d.r == utf8::RuneError && d.size == 1) return false;
    i += size_t(d.size);
  }
  return true;
}

// The text as the matcher sees it. Go reads each byte of invalid UTF-8 as U+FFFD; RE2 would
// not match it at all, so such bytes are replaced by U+FFFD and offsets mapped back.
class Input {
 public:
  // Valid text is used in place without a copy, so the caller's string must outlive this object.
  // For invalid text, fixed_ holds the repaired copy and map_ gives, for each byte offset in it,
  // the offset in the original.
  explicit Input(std::string_view s) : orig_(nonNull(s)) {
    if (validUTF8(orig_)) return;
    map_.reserve(orig_.size() + 16);
    for (size_t i = 0; i < orig_.size();) {
      auto d = utf8::DecodeRune(orig_.substr(i));
      if (d.r == utf8::RuneError && d.size == 1) {
        fixed_ += "\xef\xbf\xbd";
        // Each replacement is three bytes long and all three map to the one bad byte. For the
        // bytes a, FF, b the map is 0, 1, 1, 1, 2, 3, so a match on the replacement at [1,4)
        // becomes [1,2) in the original.
        for (int k = 0; k < 3; k++) map_.push_back(int(i));
        i++;
      } else {
        fixed_.append(orig_.substr(i, size_t(d.size)));
        for (int k = 0; k < d.size; k++) map_.push_back(int(i + size_t(k)));
        i += size_t(d.size);
      }
    }
    // One extra entry for the end offset, since a match may end at the very end of the text.
    map_.push_back(int(orig_.size()));
    transformed_ = true;
  }
  std::string_view text() const { return transformed_ ? std::string_view(fixed_) : orig_; }
  std::string_view orig() const { return orig_; }
  // Negative offsets mark groups that took no part in the match and pass through unchanged.
  int toOrig(int off) const { return transformed_ && off >= 0 ? map_[size_t(off)] : off; }
  void toOrig(Indices& m) const {
    if (transformed_)
      for (int& v : m) v = toOrig(v);
  }

 private:
  std::string_view orig_;
  std::string fixed_;
  std::vector<int> map_;
  bool transformed_ = false;
};

bool special(unsigned char b) {
  switch (b) {
    case '\\': case '.': case '+': case '*': case '?': case '(': case ')': case '|':
    case '[': case ']': case '{': case '}': case '^': case '$':
      return true;
  }
  return false;
}

}  // namespace

std::string SyntaxError::Error() const { return "error parsing regexp: " + code + ": `" + expr + "`"; }

CompileResult Compile(std::string_view expr) { return compile(expr, false); }
CompileResult CompilePOSIX(std::string_view expr) { return compile(expr, true); }

std::string MustCompilePanic(std::string_view expr, const SyntaxError& err, bool posix) {
  return std::string(posix ? "regexp: CompilePOSIX(" : "regexp: Compile(") + quoteExpr(expr) +
         "): " + err.Error();
}

// Compiles on each call, though repeated patterns are usually served from the cache. A bad pattern
// yields false together with the error.
MatchResult MatchString(std::string_view pattern, std::string_view s) {
  auto r = Compile(pattern);
  if (!r.ok()) return {false, r.err};
  return {r.re->MatchString(s), std::nullopt};
}

// Works byte by byte, which is enough for UTF-8: the special characters are all ASCII and never
// occur inside a multibyte sequence. For example, a.b becomes a\.b.
std::string QuoteMeta(std::string_view s) {
  std::string b;
  b.reserve(s.size() + 8);
  for (char c : s) {
    if (special(static_cast<unsigned char>(c))) b += '\\';
    b += c;
  }
  return b;
}

Regexp::Regexp(std::string expr, std::shared_ptr<const re2::RE2> re, bool posix)
    : expr_(std::move(expr)), re_(std::move(re)), posix_(posix), longest_(posix) {
  numSubexp_ = re_->NumberOfCapturingGroups();
  // Index 0 stands for the whole match and has no name; unnamed groups also keep an empty string,
  // so names_ lines up with group numbers.
  names_.assign(size_t(numSubexp_) + 1, "");
  for (const auto& [i, name] : re_->CapturingGroupNames()) names_[size_t(i)] = name;
}

Regexp::~Regexp() = default;

int Regexp::SubexpIndex(std::string_view name) const {
  // Without this check an empty name would match entry 0, the whole match.
  if (name.empty()) return -1;
  for (size_t i = 0; i < names_.size(); i++)
    if (names_[i] == name) return int(i);
  return -1;
}

std::pair<std::string, bool> Regexp::LiteralPrefix() const { return literalPrefix(expr_, posix_); }

// Swaps in a program for the same pattern with the other matching rule. Groups and their names do
// not depend on that rule, so numSubexp_ and names_ stay valid. re_ is replaced without a lock, so
// no other thread may be using this object meanwhile.
void Regexp::Longest() {
  if (longest_) return;
  re_ = compileCached(expr_, posix_, true).re;
  longest_ = true;
}

// Searches s from pos and writes start and end pairs, group 0 first, as offsets into s. The full
// text is passed along with pos, so ^ and \b still see what comes before it. ncap counts group 0;
// when nothing matches, out is left as it was.
bool Regexp::exec(std::string_view s, size_t pos, int ncap, Indices* out) const {
  s = nonNull(s);
  re2::StringPiece text(s.data(), s.size());
  // Up to eight captures fit on the stack; only larger patterns need a heap allocation.
  re2::StringPiece small[8];
  std::vector<re2::StringPiece> big;
  re2::StringPiece* sub = small;
  int nsub = ncap < 1 ? 1 : ncap;
  if (nsub > 8) {
    big.resize(size_t(nsub));
    sub = big.data();
  }
  if (!re_->Match(text, pos, s.size(), RE2::UNANCHORED, sub, nsub)) return false;
  out->resize(size_t(2 * nsub));
  for (int i = 0; i < nsub; i++) {
    // A null pointer means the group took no part, which differs from a group that matched empty
    // text. For (a)|b on the text b the result is 0, 1, -1, -1.
    if (sub[i].data() == nullptr) {
      (*out)[2 * i] = (*out)[2 * i + 1] = -1;
    } else {
      int start = int(sub[i].data() - s.data());
      (*out)[2 * i] = start;
      (*out)[2 * i + 1] = start + int(sub[i].size());
    }
  }
  return true;
}

bool Regexp::MatchString(std::string_view s) const {
  Input in(s);
  std::string_view t = in.text();
  // Asking for no captures lets RE2 stop as soon as it knows that a match exists. No offsets come
  // back, so none need mapping.
  return re_->Match(re2::StringPiece(t.data(), t.size()), 0, t.size(), RE2::UNANCHORED, nullptr, 0);
}

Indices Regexp::FindStringIndex(std::string_view s) const {
  Input in(s);
  Indices m;
  if (!exec(in.text(), 0, 1, &m)) return {};
  in.toOrig(m);
  return m;
}

Indices Regexp::FindStringSubmatchIndex(std::string_view s) const {
  Input in(s);
  Indices m;
  if (!exec(in.text(), 0, numSubexp_ + 1, &m)) return {};
  in.toOrig(m);
  return m;
}

// Successive matches: each search starts where the last match ended, and an empty match
// right after a previous match does not count.
template <class Deliver>
void Regexp::allMatches(std::string_view s, int n, int ncap, Deliver deliver) const {
  // Positions in this loop are offsets into t; they are mapped to the caller's text only for
  // delivery.
  Input in(s);
  std::string_view t = in.text();
  size_t end = t.size();
  // A text of end bytes has at most end + 1 match positions, so this limit never cuts a result
  // short.
  if (n < 0) n = int(end) + 1;
  Indices m;
  int64_t prevMatchEnd = -1;
  for (size_t pos = 0, i = 0; int(i) < n && pos <= end;) {
    if (!exec(t, pos, ncap, &m)) break;
    bool accept = true;
    // The match ends where the search began, so it is empty and pos must step over a character or
    // the loop would never finish. For a* on baac the matches are [0,0], [1,3] and [4,4]; the
    // empty one at 3 is dropped because it touches the previous match.
    if (size_t(m[1]) == pos) {
      if (m[0] == prevMatchEnd) accept = false;
      int width = runeWidth(t, pos);
      pos = width > 0 ? pos + size_t(width) : end + 1;
    } else {
      pos = size_t(m[1]);
    }
    // Must be read before toOrig rewrites m, since it is compared with offsets into t on the next
    // round.
    prevMatchEnd = m[1];
    if (accept) {
      in.toOrig(m);
      deliver(m);
      i++;
    }
  }
}

std::vector<Indices> Regexp::FindAllStringIndex(std::string_view s, int n) const {
  std::vector<Indices> out;
  allMatches(s, n, 1, [&](const Indices& m) { out.push_back(m); });
  return out;
}

std::vector<Indices> Regexp::FindAllStringSubmatchIndex(std::string_view s, int n) const {
  std::vector<Indices> out;
  allMatches(s, n, numSubexp_ + 1, [&](const Indices& m) { out.push_back(m); });
  return out;
}

namespace {

// The group must have taken part in the match, as its offsets are used unchecked.
std::string_view part(std::string_view s, const Indices& m, size_t i) {
  return s.substr(size_t(m[2 * i]), size_t(m[2 * i + 1] - m[2 * i]));
}

template <class T>
std::vector<T> groups(std::string_view s, const Indices& m) {
  // Groups that took no part keep T's default value: an empty string for std::string, but nullopt
  // for optional views, where they can be told from groups that matched empty text.
  std::vector<T> out(m.size() / 2);
  for (size_t i = 0; i < out.size(); i++)
    if (m[2 * i] >= 0) out[i] = T(part(s, m, i));
  return out;
}

}  // namespace

std::string Regexp::FindString(std::string_view s) const {
  Indices m = FindStringIndex(s);
  return m.empty() ? std::string() : std::string(part(s, m, 0));
}

std::vector<std::string> Regexp::FindStringSubmatch(std::string_view s) const {
  Indices m = FindStringSubmatchIndex(s);
  if (m.empty()) return {};
  return groups<std::string>(s, m);
}

std::vector<std::string> Regexp::FindAllString(std::string_view s, int n) const {
  std::vector<std::string> out;
  allMatches(s, n, 1, [&](const Indices& m) { out.emplace_back(part(s, m, 0)); });
  return out;
}

std::vector<std::vector<std::string>> Regexp::FindAllStringSubmatch(std::string_view s, int n) const {
  std::vector<std::vector<std::string>> out;
  allMatches(s, n, numSubexp_ + 1, [&](const Indices& m) { out.push_back(groups<std::string>(s, m)); });
  return out;
}

// The result is a view into b and lasts only as long as b's storage. An empty match gives an empty
// view, while nullopt means no match.
std::optional<std::string_view> Regexp::Find(std::string_view b) const {
  Indices m = FindStringIndex(b);
  if (m.empty()) return std::nullopt;
  return part(b, m, 0);
}

std::vector<std::optional<std::string_view>> Regexp::FindSubmatch(std::string_view b) const {
  Indices m = FindStringSubmatchIndex(b);
  if (m.empty()) return {};
  return groups<std::optional<std::string_view>>(b, m);
}

std::vector<std::string_view> Regexp::FindAll(std::string_view b, int n) const {
  std::vector<std::string_view> out;
  allMatches(b, n, 1, [&](const Indices& m) { out.push_back(part(b, m, 0)); });
  return out;
}

std::vector<std::vector<std::optional<std::string_view>>> Regexp::FindAllSubmatch(
    std::string_view b, int n) const {
  std::vector<std::vector<std::optional<std::string_view>>> out;
  allMatches(b, n, numSubexp_ + 1, [&](const Indices& m) {
    out.push_back(groups<std::optional<std::string_view>>(b, m));
  });
  return out;
}

// Every match replaced by what repl appends; an empty match right after a match is left
// alone, and the search always moves on by at least one character.
template <class Repl>
std::string Regexp::replaceAll(std::string_view src, int ncap, Repl repl) const {
  Input in(src);
  std::string_view t = in.text();
  std::string dst;
  size_t lastMatchEnd = 0, searchPos = 0, end = t.size();
  Indices a;
  while (searchPos <= end) {
    if (!exec(t, searchPos, ncap, &a)) break;
    int from = in.toOrig(int(lastMatchEnd)), to = in.toOrig(a[0]);
    // Text between matches is copied from src, not from t, so invalid bytes outside the matches
    // come through unchanged.
    dst.append(src.substr(size_t(from), size_t(to - from)));
    // Replacing a* with x in baac gives xbxcx: the empty match at 0 counts, as does the one at the
    // end, but the empty match at 3, right after aa, adds nothing.
    if (size_t(a[1]) > lastMatchEnd || a[0] == 0) {
      // Only the copy is mapped; the steps below still need a as offsets into t.
      Indices orig = a;
      in.toOrig(orig);
      repl(dst, orig);
    }
    lastMatchEnd = size_t(a[1]);
    int width = runeWidth(t, searchPos);
    if (searchPos + size_t(width) > size_t(a[1])) {
      searchPos += size_t(width);
    } else if (searchPos + 1 > size_t(a[1])) {
      searchPos++;  // only at the end of the input, where width is 0
    } else {
      searchPos = size_t(a[1]);
    }
  }
  dst.append(src.substr(size_t(in.toOrig(int(lastMatchEnd)))));
  return dst;
}

std::string Regexp::ReplaceAllString(std::string_view src, std::string_view repl) const {
  // A template without $ cannot refer to any group, so the cost of capturing them is avoided.
  int ncap = repl.find('$') != std::string_view::npos ? numSubexp_ + 1 : 1;
  return replaceAll(src, ncap,
                    [&](std::string& dst, const Indices& m) { ExpandString(dst, repl, src, m); });
}

std::string Regexp::ReplaceAllLiteralString(std::string_view src, std::string_view repl) const {
  return replaceAll(src, 1, [&](std::string& dst, const Indices&) { dst.append(repl); });
}

std::string Regexp::ReplaceAllStringFunc(
    std::string_view src, const std::function<std::string(std::string_view)>& f) const {
  return replaceAll(src, 1, [&](std::string& dst, const Indices& m) { dst += f(part(src, m, 0)); });
}

// Appends to dst without clearing it. The offsets in match must refer to src. References to groups
// that are out of range or took no part add nothing.
void Regexp::ExpandString(std::string& dst, std::string_view tmpl, std::string_view src,
                          const Indices& match) const {
  auto group = [&](size_t i) {
    if (2 * i + 1 < match.size() && match[2 * i] >= 0)
      dst.append(src.substr(size_t(match[2 * i]), size_t(match[2 * i + 1] - match[2 * i])));
  };
  while (!tmpl.empty()) {
    size_t d = tmpl.find('$');
    if (d == std::string_view::npos) break;
    dst.append(tmpl.substr(0, d));
    tmpl.remove_prefix(d + 1);
    if (!tmpl.empty() && tmpl[0] == '$') {
      dst += '$';
      tmpl.remove_prefix(1);
      continue;
    }
    TemplateRef ref;
    if (!extractTemplateRef(tmpl, &ref)) {
      dst += '$';  // malformed: the $ is text
      continue;
    }
    tmpl = ref.rest;
    if (ref.num >= 0) {
      group(size_t(ref.num));
    } else {
      for (size_t i = 0; i < names_.size(); i++) {
        // Looks for a group with this name that took part in the match; if there is none, the
        // reference expands to nothing.
        if (names_[i] == ref.name && 2 * i + 1 < match.size() && match[2 * i] >= 0) {
          group(i);
          break;
        }
      }
    }
  }
  dst.append(tmpl);
}

std::vector<std::string> Regexp::Split(std::string_view s, int n) const {
  if (n == 0) return {};
  // Empty text gives a single empty piece, unless the pattern is empty too, in which case the loop
  // below yields no pieces at all.
  if (!expr_.empty() && s.empty()) return {""};
  std::vector<Indices> matches = FindAllStringIndex(s, n);
  std::vector<std::string> out;
  out.reserve(matches.size() + 1);
  size_t beg = 0, end = 0;
  for (const Indices& m : matches) {
    // Stops one short of n so that the rest of the text forms the last piece: splitting a,b,c on a
    // comma with n = 2 gives a and b,c.
    if (n > 0 && int(out.size()) >= n - 1) break;
    end = size_t(m[0]);
    // An empty match at the very start would only add an empty first piece. With an empty pattern,
    // ab has matches at 0, 1 and 2 and splits into a and b.
    if (m[1] != 0) out.emplace_back(s.substr(beg, end - beg));
    beg = size_t(m[1]);
  }
  // end is the start of the last separator used, so it equals the text's length only when that was
  // an empty match at the end, with nothing left to add. A real separator at the end still gives a
  // final empty piece: a, splits into a and an empty string.
  if (end != s.size()) out.emplace_back(s.substr(beg));
  return out;
}

}  // namespace zerl::gostd::regexp
