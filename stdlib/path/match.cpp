/*
 * Matches a name against a shell pattern directly, with no compiled form. matchPattern cuts the
 * pattern into chunks, each an optional star followed by text without an open star, and consumes
 * the name from left to right; scanChunk does the cutting and matchChunk the comparing. The first
 * place where a chunk fits after a star is kept for good, since a later star can absorb whatever
 * an earlier one might have taken. Only the last chunk has to end exactly where the name ends.
 */
#include "stdlib/path/path.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::path {

const char kErrBadPattern[] = "syntax error in pattern";

namespace {

using utf8::Rune;

struct Chunk {
  // Adjacent stars fold into one: "**a" gives star = true and chunk "a".
  bool star;
  std::string_view chunk, rest;
};

// Splits off leading stars and the run up to the next star outside a class.
Chunk scanChunk(std::string_view pattern) {
  bool star = false;
  while (!pattern.empty() && pattern[0] == '*') {
    pattern.remove_prefix(1);
    star = true;
  }
  bool inrange = false;
  size_t i = 0;
  for (; i < pattern.size(); i++) {
    char c = pattern[i];
    if (c == '\\') {
      // Steps over the escaped character so that "\*" does not end the chunk; a lone trailing
      // backslash stays in it for matchChunk to reject.
      if (i + 1 < pattern.size()) i++;
    } else if (c == '[') {
      inrange = true;
    } else if (c == ']') {
      inrange = false;
    } else if (c == '*' && !inrange) {
      break;
    }
  }
  return {star, pattern.substr(0, i), pattern.substr(i)};
}

// One (possibly escaped) character of a class.
bool getEsc(std::string_view& chunk, Rune* r) {
  // A bare '-' or ']' cannot be a class member; it has to be escaped.
  if (chunk.empty() || chunk[0] == '-' || chunk[0] == ']') return false;
  if (chunk[0] == '\\') {
    chunk.remove_prefix(1);
    if (chunk.empty()) return false;
  }
  utf8::Decoded d = utf8::DecodeRune(chunk);
  *r = d.r;
  // Size 1 marks invalid UTF-8; a properly encoded U+FFFD takes three bytes and is accepted.
  bool ok = !(d.r == utf8::RuneError && d.size == 1);
  chunk.remove_prefix(d.size);
  // Running out here means the class is not closed. The check also lets matchChunk read chunk[0]
  // straight after a successful call.
  return ok && !chunk.empty();
}

enum class ChunkResult { Match, NoMatch, Bad };

// Matches chunk against the start of s; on a match s becomes the rest. The whole chunk is
// checked for syntax even after a mismatch.
ChunkResult matchChunk(std::string_view chunk, std::string_view& s) {
  bool failed = false;
  while (!chunk.empty()) {
    // From here on s is read only while failed is false, so s[0] below always exists.
    if (!failed && s.empty()) failed = true;
    switch (chunk[0]) {
      case '[': {
        Rune r = 0;
        if (!failed) {
          utf8::Decoded d = utf8::DecodeRune(s);
          r = d.r;
          s.remove_prefix(d.size);
        }
        chunk.remove_prefix(1);
        bool negated = false;
        if (!chunk.empty() && chunk[0] == '^') {
          negated = true;
          chunk.remove_prefix(1);
        }
        bool match = false;
        int nrange = 0;
        for (;;) {
          // The nrange test rejects an empty class: in "[]a]" the first ']' reaches getEsc and
          // makes the pattern bad.
          if (!chunk.empty() && chunk[0] == ']' && nrange > 0) {
            chunk.remove_prefix(1);
            break;
          }
          Rune lo, hi;
          if (!getEsc(chunk, &lo)) return ChunkResult::Bad;
          hi = lo;
          if (chunk[0] == '-') {
            chunk.remove_prefix(1);
            if (!getEsc(chunk, &hi)) return ChunkResult::Bad;
          }
          if (lo <= r && r <= hi) match = true;
          nrange++;
        }
        if (match == negated) failed = true;
        break;
      }
      case '?':
        if (!failed) {
          if (s[0] == '/') failed = true;
          s.remove_prefix(utf8::DecodeRune(s).size);
        }
        chunk.remove_prefix(1);
        break;
      case '\\':
        chunk.remove_prefix(1);
        if (chunk.empty()) return ChunkResult::Bad;
        [[fallthrough]];
      default:
        if (!failed) {
          if (chunk[0] != s[0]) failed = true;
          s.remove_prefix(1);
        }
        chunk.remove_prefix(1);
    }
  }
  return failed ? ChunkResult::NoMatch : ChunkResult::Match;
}

}  // namespace

MatchResult matchPattern(std::string_view pattern, std::string_view name, bool checkRest) {
  while (!pattern.empty()) {
    Chunk c = scanChunk(pattern);
    pattern = c.rest;
    if (c.star && c.chunk.empty()) return {name.find('/') == std::string_view::npos, false};
    std::string_view t = name;
    ChunkResult r = matchChunk(c.chunk, t);
    // A last chunk that leaves part of the name over is not accepted yet. With "*x" on "xxx" the
    // loop below retries until the final x.
    if (r == ChunkResult::Match && (t.empty() || !pattern.empty())) {
      name = t;
      continue;
    }
    if (r == ChunkResult::Bad) return {false, true};
    bool next = false;
    if (c.star) {
      // Let the star take i+1 bytes, never a slash.
      for (size_t i = 0; i < name.size() && name[i] != '/'; i++) {
        t = name.substr(i + 1);
        r = matchChunk(c.chunk, t);
        if (r == ChunkResult::Match) {
          if (pattern.empty() && !t.empty()) continue;
          name = t;
          next = true;
          break;
        }
        if (r == ChunkResult::Bad) return {false, true};
      }
    }
    if (next) continue;
    // Matching against an empty name serves only to find syntax errors: "a*[" on "b" is bad with
    // checkRest and a plain mismatch without it.
    if (checkRest) {
      while (!pattern.empty()) {
        Chunk rest = scanChunk(pattern);
        pattern = rest.rest;
        std::string_view empty;
        if (matchChunk(rest.chunk, empty) == ChunkResult::Bad) return {false, true};
      }
    }
    return {false, false};
  }
  return {name.empty(), false};
}

MatchResult Match(std::string_view pattern, std::string_view name) { return matchPattern(pattern, name, true); }

}  // namespace zerl::gostd::path
