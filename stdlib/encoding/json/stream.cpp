// The stream decoder (values split off a reader by the scanner, tokens) and the stream encoder.
#include "stdlib/encoding/json/stream.h"

#include "interp/runtime/iface.h"
#include "stdlib/encoding/json/internal.h"

namespace zerl::gostd::json {

using namespace zerl::rt;
using namespace detail;

namespace {

// Splits JSON values and tokens off a byte reader, and writes values out as JSON text with a
// newline after each. Unread input sits in buf_ from scanp_ on; refill drops what lies before that
// and reads more. To decode a value, the scanner runs over buf_ until the value ends, and that
// stretch is copied out for Unmarshal or UnmarshalInto. Token reads share the buffer: tstate_ says
// what may come next in the innermost array or object and tstack_ keeps the states around it, so
// tokens and whole values can be read in turn.
inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

Error simple(ErrorKind k, const char* text) {
  Error e;
  e.kind = k;
  e.text = text;
  return e;
}

Error syntax(std::string text, int64_t offset) {
  Error e;
  e.kind = ErrorKind::Syntax;
  e.text = std::move(text);
  e.offset = offset;
  return e;
}

}  // namespace

Decoder::Decoder(Reader r) : r_(std::move(r)) {}
Decoder::~Decoder() = default;

// Moves the unread bytes to the front, so an index into buf_ that a caller holds is stale
// afterwards. scanned_ grows by what scanp_ loses, which leaves InputOffset unchanged.
Error Decoder::refill() {
  if (scanp_ > 0) {
    scanned_ += int64_t(scanp_);
    buf_.erase(0, scanp_);
    scanp_ = 0;
  }
  constexpr size_t kMinRead = 512;
  size_t have = buf_.size();
  size_t cap = std::max(buf_.capacity(), have + kMinRead);
  if (cap - have < kMinRead) cap = 2 * cap + kMinRead;
  buf_.resize(cap);
  ReadResult r = r_(reinterpret_cast<uint8_t*>(buf_.data()) + have, int64_t(cap - have));
  // Bytes that arrive along with an error or the end of input are kept, so callers look through
  // the buffer once more before acting on the error. A negative count is taken as 0.
  buf_.resize(have + size_t(std::max<int64_t>(r.n, 0)));
  if (r.failed) {
    Error e;
    e.kind = ErrorKind::Read;
    e.cause = r.err;
    e.text = error_text(r.err);
    return e;
  }
  if (r.eof) return simple(ErrorKind::Eof, "EOF");
  return {};
}

Error Decoder::read_value(size_t* n) {
  if (!scan_) scan_ = std::make_unique<Scanner>();
  Scanner& scan = *scan_;
  scan.reset();
  size_t scanp = scanp_;
  Error err;
  for (;;) {
    for (; scanp < buf_.size(); scanp++) {
      uint8_t c = uint8_t(buf_[scanp]);
      scan.bytes++;
      int op = scan.step(c);
      if (op == ScanEnd) {
        // The byte that ended the value, like the space after 12, is not part of it: it stays in
        // the buffer and comes off the count.
        scan.bytes--;
        *n = scanp - scanp_;
        return {};
      }
      // A bracket or brace that closes the outermost level completes the value by itself. Asking
      // for one more byte could block on a live stream.
      if ((op == ScanEndObject || op == ScanEndArray) && scan.end_value(' ') == ScanEnd) {
        *n = scanp + 1 - scanp_;
        return {};
      }
      if (op == ScanError) {
        err_ = scan.error();
        return err_;
      }
    }
    if (err) {
      if (err.kind == ErrorKind::Eof) {
        // A number has no closing byte, so at the end of input a blank is fed in to learn whether
        // the text so far is complete.
        if (scan.step(' ') == ScanEnd) {
          *n = scanp - scanp_;
          return {};
        }
        for (char ch : buf_)
          if (!is_space(ch)) {
            err = simple(ErrorKind::UnexpectedEof, "unexpected EOF");
            break;
          }
      }
      err_ = err;
      return err;
    }
    // With scanp_ at 5 and scanp at 9, used is 4; refill sets scanp_ to 0 and the scan resumes at
    // 4, so no byte goes through the scanner twice.
    size_t used = scanp - scanp_;
    err = refill();
    scanp = scanp_ + used;
  }
}

// Gives the next non-blank byte without consuming it. An error met here is returned but not stored
// in err_.
Error Decoder::peek(char* out) {
  Error err;
  for (;;) {
    for (size_t i = scanp_; i < buf_.size(); i++) {
      if (is_space(buf_[i])) continue;
      scanp_ = i;
      *out = buf_[i];
      return {};
    }
    if (err) return err;
    err = refill();
  }
}

Error Decoder::prepare_for_decode() {
  if (tstate_ == ArrayComma || tstate_ == ObjectColon) {
    char c;
    if (Error e = peek(&c)) return e;
    char want = tstate_ == ArrayComma ? ',' : ':';
    if (c != want)
      return syntax(tstate_ == ArrayComma ? "expected comma after array element" : "expected colon after object key",
                    InputOffset());
    scanp_++;
    tstate_ = tstate_ == ArrayComma ? ArrayValue : ObjectValue;
  }
  return {};
}

bool Decoder::value_allowed() const {
  return tstate_ == TopValue || tstate_ == ArrayStart || tstate_ == ArrayValue || tstate_ == ObjectValue;
}

void Decoder::value_end() {
  if (tstate_ == ArrayStart || tstate_ == ArrayValue) tstate_ = ArrayComma;
  else if (tstate_ == ObjectValue) tstate_ = ObjectComma;
}

Error Decoder::decode_value(const RType* t, void* p, bool pointer_target) {
  if (err_) return err_;
  if (Error e = prepare_for_decode()) return e;
  // Refused in ObjectStart, ObjectKey and ObjectComma, where a key, a comma or a closing brace is
  // due instead of a value.
  if (!value_allowed()) return syntax("not at beginning of value", InputOffset());
  size_t n = 0;
  if (Error e = read_value(&n)) return e;
  std::string text = buf_.substr(scanp_, n);
  scanp_ += n;
  Error e = pointer_target ? Unmarshal(text, GoEface{t, p}, opts) : UnmarshalInto(text, t, p, opts);
  // Runs after a failed store too: the text is consumed by then, so the next call starts behind
  // it.
  value_end();
  return e;
}

Error Decoder::Decode(GoEface v) {
  // Go checks the target only after reading the value.
  return decode_value(v.type, v.data, true);
}

Error Decoder::DecodeInto(const RType* t, void* p) { return decode_value(t, p, false); }

bool Decoder::More() {
  char c;
  return !peek(&c) && c != ']' && c != '}';
}

Error Decoder::token_error(char c) {
  const char* context = "";
  switch (tstate_) {
    case TopValue: case ArrayStart: case ArrayValue: case ObjectValue:
      context = " looking for beginning of value";
      break;
    case ArrayComma: context = " after array element"; break;
    case ObjectKey: context = " looking for beginning of object key string"; break;
    case ObjectColon: context = " after object key"; break;
    case ObjectComma: context = " after object key:value pair"; break;
    default: break;
  }
  return syntax("invalid character " + quote_char(uint8_t(c)) + context, InputOffset());
}

Error Decoder::NextToken(Token* out) {
  *out = Token{};
  for (;;) {
    char c;
    if (Error e = peek(&c)) return e;
    switch (c) {
      case '[': case '{':
        if (!value_allowed()) return token_error(c);
        scanp_++;
        tstack_.push_back(tstate_);
        tstate_ = c == '[' ? ArrayStart : ObjectStart;
        out->delim = c;
        return {};
      case ']': case '}': {
        TokenState a = c == ']' ? ArrayStart : ObjectStart, b = c == ']' ? ArrayComma : ObjectComma;
        if (tstate_ != a && tstate_ != b) return token_error(c);
        scanp_++;
        // For [[1],2] the inner "[" pushed ArrayStart; its "]" brings that back, and value_end
        // turns it into ArrayComma, since the inner array was one element.
        tstate_ = tstack_.back();
        tstack_.pop_back();
        value_end();
        out->delim = c;
        return {};
      }
      case ':':
        if (tstate_ != ObjectColon) return token_error(c);
        scanp_++;
        tstate_ = ObjectValue;
        continue;
      case ',':
        if (tstate_ == ArrayComma) {
          scanp_++;
          tstate_ = ArrayValue;
          continue;
        }
        if (tstate_ == ObjectComma) {
          scanp_++;
          tstate_ = ObjectKey;
          continue;
        }
        return token_error(c);
      case '"':
        if (tstate_ == ObjectStart || tstate_ == ObjectKey) {
          TokenState old = tstate_;
          // value_allowed would refuse a string in a key position, so the key is read as if at top
          // level, a state value_end leaves alone. On failure the old state is back in place.
          tstate_ = TopValue;
          GoString s{nullptr, 0};
          Error e = DecodeInto(plain_types().string, &s);
          tstate_ = old;
          if (e) return e;
          tstate_ = ObjectColon;
          out->value = box(plain_types().string, &s);
          return {};
        }
        [[fallthrough]];
      default: {
        if (!value_allowed()) return token_error(c);
        GoEface x{nullptr, nullptr};
        const RType* any = plain_types().slice->elem;
        if (Error e = DecodeInto(any, &x)) return e;
        out->value = x;
        return {};
      }
    }
  }
}

Error Encoder::Encode(std::string& out, GoEface v) const {
  EncodeOptions o = base;
  o.escape_html = escape_html;
  o.indented = !prefix.empty() || !indent.empty();
  o.prefix = prefix;
  o.indent = indent;
  size_t at = out.size();
  Error e = Marshal(out, v, o);
  if (e) {
    // Cuts off partly written text, so a failed call leaves out as it was.
    out.resize(at);
    return e;
  }
  out += '\n';
  return {};
}

}  // namespace zerl::gostd::json
