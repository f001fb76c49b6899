// The tokenizer: Go's Decoder, byte by byte, with its line counting and error texts.
#include <algorithm>

#include "stdlib/encoding/xml/xml.h"
#include "stdlib/strconv/strconv.h"
#include "stdlib/strings/strings.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::xml {

namespace {

// Turns XML bytes into tokens in two layers. raw_token reads one construct at a time through getc,
// with one byte of pushback, and gathers text in the shared buf_, which the next name or text
// overwrites. ReadToken builds on it: it replaces name-space prefixes with their URLs and checks
// that end tags match start tags. Its stack stk_ holds the open elements, the translations they
// replaced and end-of-input markers. A reading failure stays in err_, and the helpers signal it by
// returning false.
constexpr std::string_view kXmlURL = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsPrefix = "xmlns";
constexpr std::string_view kXmlPrefix = "xml";

// A coarse ASCII test for where a name stops. Digits, "-" and "." pass even as a first byte;
// IsName judges the finished name later.
bool IsNameByte(uint8_t c) {
  return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || c == '_' || c == ':' ||
         c == '.' || c == '-';
}

// The value of param="..." or param='...' in a processing instruction's body, "" if not found.
std::string ProcInstParam(std::string_view param, std::string_view s) {
  std::string key = std::string(param) + "=";
  size_t i = s.find(key);
  if (i == std::string_view::npos) return "";
  std::string_view v = s.substr(i + key.size());
  if (v.empty() || (v[0] != '\'' && v[0] != '"')) return "";
  // The value ends at the same kind of quote that opened it, so version='1.0' gives 1.0. Without a
  // closing quote the parameter counts as not found.
  size_t j = v.find(v[0], 1);
  if (j == std::string_view::npos) return "";
  return std::string(v.substr(1, j - 1));
}

// fmt's %U.
std::string FormatU(int32_t r) {
  std::string hex = strconv::FormatUint(static_cast<uint32_t>(r), 16);
  std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 32 : c; });
  // At least four digits are shown: 1 becomes U+0001, while 0x1F600 keeps its five.
  if (hex.size() < 4) hex.insert(0, 4 - hex.size(), '0');
  return "U+" + hex;
}

}  // namespace

std::string Error::text() const {
  if (kind == ErrorKind::Syntax) return "XML syntax error on line " + strconv::Itoa(line) + ": " + msg;
  if (kind == ErrorKind::Eof) return "EOF";
  return msg;
}

bool StringSource::ReadByte(uint8_t& b, Error& err) {
  if (pos_ >= data_.size()) {
    err = Error{ErrorKind::Eof, "", 0};
    return false;
  }
  b = static_cast<uint8_t>(data_[pos_++]);
  return true;
}

// The source is borrowed, so it must outlive the decoder.
Decoder::Decoder(ByteSource& src) : src_(&src) {}

// src_ takes the raw pointer in the initializer, before the body moves ownership into owned_.
Decoder::Decoder(std::unique_ptr<ByteSource> src) : src_(src.get()) { owned_.push_back(std::move(src)); }

Decoder::Decoder(TokenReader& tokens) : tokens_(&tokens) {}

Error Decoder::ReadToken(Token& t) {
  // A marker on top means that the element PushEof was called in has been closed. Reading reports
  // Eof, without touching the input, until PopEof removes the marker.
  if (!stk_.empty() && stk_.back().kind == StackKind::Eof) {
    t = Token{};
    return Error{ErrorKind::Eof, "", 0};
  }
  if (next_token_.kind != TokenKind::None) {
    t = std::move(next_token_);
    next_token_ = Token{};
  } else {
    Error err = raw_token(t);
    // A TokenReader may return a token together with an error; the token is then processed and the
    // error is not passed on from here.
    if (t.kind == TokenKind::None && err) {
      // Input that ends while something is still open on the stack is an error, not a normal end.
      if (err.kind == ErrorKind::Eof && !stk_.empty() && stk_.back().kind != StackKind::Eof) {
        err = syntax_error("unexpected EOF");
      }
      return err;
    }
  }
  if (!strict) {
    Token end;
    if (auto_close_token(t, end)) {
      // The token that forced the close is kept untranslated and handled by the next call. That
      // call checks it against the stack again, so several open auto-close elements can end one
      // after another.
      next_token_ = std::move(t);
      t = std::move(end);
    }
  }
  if (t.kind == TokenKind::StartElement) {
    // The translations an element's attributes declare apply to its own name and attributes.
    for (const Attr& a : t.attr) {
      if (a.name.space == kXmlnsPrefix) {
        auto it = ns_.find(a.name.local);
        // The old translation, or the fact that there was none, is recorded before ns_ changes, so
        // that pop_element can restore it.
        push_ns(a.name.local, it != ns_.end() ? it->second : "", it != ns_.end());
        ns_[a.name.local] = a.value;
      }
      if (a.name.space.empty() && a.name.local == kXmlnsPrefix) {
        auto it = ns_.find("");
        push_ns("", it != ns_.end() ? it->second : "", it != ns_.end());
        ns_[""] = a.value;
      }
    }
    // Waits until the declarations are in ns_: in <a:x xmlns:a="u"> the prefix is declared after
    // its first use, and the name must still become x in space u.
    translate(t.name, true);
    for (Attr& a : t.attr) translate(a.name, false);
    // Pushed after the element's name-space records, which therefore lie directly below it.
    // PushEof and pop_element depend on that order.
    stk_.push_back(StackEntry{StackKind::Start, t.name, false});
  } else if (t.kind == TokenKind::EndElement) {
    translate(t.name, true);
    if (!pop_element(t)) {
      t = Token{};
      return err_;
    }
  }
  return Error{};
}

// The default space applies to element names only.
void Decoder::translate(Name& n, bool element_name) const {
  // Names such as xmlns:a are declarations themselves and keep their prefix.
  if (n.space == kXmlnsPrefix) return;
  if (n.space.empty() && !element_name) return;
  if (n.space == kXmlPrefix) {
    n.space = kXmlURL;
  } else if (n.space.empty() && n.local == kXmlnsPrefix) {
    return;
  }
  // A prefix with no translation stays in n.space as written, so an undeclared prefix is not an
  // error here.
  auto it = ns_.find(n.space);
  if (it != ns_.end()) {
    n.space = it->second;
  } else if (n.space.empty()) {
    n.space = default_space;
  }
}

// Stores the prefix in the entry's local part and its former URL in the space part. ok is false if
// the prefix had no translation before.
void Decoder::push_ns(const std::string& local, const std::string& url, bool ok) {
  stk_.push_back(StackEntry{StackKind::Ns, Name{url, local}, ok});
}

void Decoder::PushEof() {
  // Below the innermost start element and the name-space records that belong to it.
  size_t i = stk_.size();
  while (i > 0 && stk_[i - 1].kind != StackKind::Start) --i;
  // With no open element there is nothing to delimit, and the stack stays as it is.
  if (i == 0) return;
  --i;
  while (i > 0 && stk_[i - 1].kind == StackKind::Ns) --i;
  stk_.insert(stk_.begin() + static_cast<std::ptrdiff_t>(i), StackEntry{StackKind::Eof, Name{}, false});
}

bool Decoder::PopEof() {
  if (stk_.empty() || stk_.back().kind != StackKind::Eof) return false;
  stk_.pop_back();
  return true;
}

// From here on getc adds each byte it takes from the source to saved_; what an earlier call
// collected is dropped.
void Decoder::StartSaving() {
  saving_ = true;
  saved_.clear();
}

// Closes the innermost open element for end tag t. When it returns false, err_ holds the reason.
bool Decoder::pop_element(Token& t) {
  const Name& name = t.name;
  if (stk_.empty() || stk_.back().kind != StackKind::Start) {
    if (!stk_.empty()) stk_.pop_back();
    err_ = syntax_error("unexpected end element </" + name.local + ">");
    return false;
  }
  StackEntry s = std::move(stk_.back());
  stk_.pop_back();
  if (s.name.local != name.local) {
    if (!strict) {
      // Closes the open element and reads this end tag again; as in Go, the closed element's
      // name-space records stay on the stack.
      need_close_ = true;
      // For <a><b></a> in non-strict mode, the end tag becomes </b> and a is remembered; raw_token
      // delivers </a> on the next call.
      to_close_ = t.name;
      t.name = s.name;
      return true;
    }
    err_ = syntax_error("element <" + s.name.local + "> closed by </" + name.local + ">");
    return false;
  }
  if (s.name.space != name.space) {
    err_ = syntax_error("element <" + s.name.local + "> in space " + s.name.space + " closed by </" + name.local +
                        "> in space " + name.space);
    return false;
  }
  // Undo the translations the closed element declared.
  while (!stk_.empty() && stk_.back().kind == StackKind::Ns) {
    StackEntry& e = stk_.back();
    if (e.ok) {
      ns_[e.name.local] = e.name.space;
    } else {
      ns_.erase(e.name.local);
    }
    stk_.pop_back();
  }
  return true;
}

// Tells whether the innermost element closes by itself before t. With "br" in auto_close, an open
// br followed by any token but its own end tag yields a </br> in end; case is ignored.
bool Decoder::auto_close_token(const Token& t, Token& end) const {
  if (stk_.empty() || stk_.back().kind != StackKind::Start) return false;
  const Name& top = stk_.back().name;
  for (const std::string& s : auto_close) {
    if (strings::EqualFold(s, top.local)) {
      if (t.kind != TokenKind::EndElement || !strings::EqualFold(t.name.local, top.local)) {
        end = Token{};
        end.kind = TokenKind::EndElement;
        end.name = top;
        return true;
      }
      break;
    }
  }
  return false;
}

Error Decoder::ReadRawToken(Token& t) { return raw_token(t); }

// Reads up to the end tag of the element whose start tag the caller has already taken. Nested
// start tags raise depth, so the end tag met at depth 0 is the wanted one.
Error Decoder::Skip() {
  int64_t depth = 0;
  for (;;) {
    Token t;
    if (Error err = ReadToken(t)) return err;
    if (t.kind == TokenKind::StartElement) {
      ++depth;
    } else if (t.kind == TokenKind::EndElement) {
      if (depth == 0) return Error{};
      --depth;
    }
  }
}

Error Decoder::raw_token(Token& t) {
  t = Token{};
  // With a TokenReader as input, the byte-level code below is bypassed.
  if (tokens_ != nullptr) return tokens_->Next(t);
  if (err_) return err_;
  if (need_close_) {
    // The second half of a self-closing element.
    need_close_ = false;
    t.kind = TokenKind::EndElement;
    t.name = to_close_;
    return Error{};
  }

  uint8_t b;
  if (!getc(b)) return err_;

  if (b != '<') {
    ungetc(b);
    // An end of input after some text still gives that text; err_ keeps the Eof for the following
    // call.
    if (!text(-1, false)) return err_;
    t.kind = TokenKind::CharData;
    t.data = buf_;
    return Error{};
  }

  if (!mustgetc(b)) return err_;
  switch (b) {
    case '/': {
      Name n;
      if (!nsname(n)) {
        // nsname leaves err_ unset when no name is there at all, and the message can then say what
        // was expected. An error already set, such as a malformed name, is kept.
        if (!err_) err_ = syntax_error("expected element name after </");
        return err_;
      }
      space();
      if (!mustgetc(b)) return err_;
      if (b != '>') {
        err_ = syntax_error("invalid characters between </" + n.local + " and >");
        return err_;
      }
      t.kind = TokenKind::EndElement;
      t.name = std::move(n);
      return Error{};
    }

    case '?': {
      std::string target;
      if (!name(target)) {
        if (!err_) err_ = syntax_error("expected target name after <?");
        return err_;
      }
      space();
      buf_.clear();
      uint8_t b0 = 0;
      for (;;) {
        if (!mustgetc(b)) return err_;
        buf_.push_back(static_cast<char>(b));
        if (b0 == '?' && b == '>') break;
        b0 = b;
      }
      // Cuts off the closing "?>", which went into buf_ while the loop looked for it.
      std::string data = buf_.substr(0, buf_.size() - 2);
      if (target == "xml") {
        std::string ver = ProcInstParam("version", data);
        if (!ver.empty() && ver != "1.0") {
          err_ = Error{ErrorKind::Plain,
                       "xml: unsupported version " + strconv::Quote(ver) + "; only version 1.0 is supported", 0};
          return err_;
        }
        std::string enc = ProcInstParam("encoding", data);
        if (!enc.empty() && !strings::EqualFold(enc, "utf-8")) {
          if (!charset_reader) {
            err_ = Error{ErrorKind::Plain,
                         "xml: encoding " + strconv::Quote(enc) + " declared but Decoder.CharsetReader is nil", 0};
            return err_;
          }
          Error cerr;
          // The new source gets the current one to read from, so the current one must stay alive.
          // That is why owned_ gains an entry instead of replacing one.
          std::unique_ptr<ByteSource> next = charset_reader(enc, *src_, cerr);
          if (next == nullptr) {
            if (!cerr) cerr = Error{ErrorKind::Plain, "CharsetReader returned a nil Reader for charset " + enc, 0};
            err_ = Error{ErrorKind::Plain, "xml: opening charset " + strconv::Quote(enc) + ": " + cerr.text(), 0};
            return err_;
          }
          // The switch comes right after the "?>", with no pushed-back byte pending, so the next
          // byte already comes from the new source.
          src_ = next.get();
          owned_.push_back(std::move(next));
        }
      }
      t.kind = TokenKind::ProcInst;
      t.target = std::move(target);
      t.data = std::move(data);
      return Error{};
    }

    case '!': {
      if (!mustgetc(b)) return err_;
      if (b == '-') {
        if (!mustgetc(b)) return err_;
        if (b != '-') {
          err_ = syntax_error("invalid sequence <!- not part of <!--");
          return err_;
        }
        buf_.clear();
        uint8_t b0 = 0, b1 = 0;
        for (;;) {
          if (!mustgetc(b)) return err_;
          buf_.push_back(static_cast<char>(b));
          // b0 and b1 are the two bytes before b. Once both are "-", b has to be ">", so "--"
          // cannot occur inside a comment.
          if (b0 == '-' && b1 == '-') {
            if (b != '>') {
              err_ = syntax_error("invalid sequence \"--\" not allowed in comments");
              return err_;
            }
            break;
          }
          b0 = b1;
          b1 = b;
        }
        t.kind = TokenKind::Comment;
        // Drops the "-->" that was collected with the text.
        t.data = buf_.substr(0, buf_.size() - 3);
        return Error{};
      }
      if (b == '[') {
        static constexpr std::string_view kCdata = "CDATA[";
        for (char c : kCdata) {
          if (!mustgetc(b)) return err_;
          if (b != static_cast<uint8_t>(c)) {
            err_ = syntax_error("invalid <![ sequence");
            return err_;
          }
        }
        if (!text(-1, true)) return err_;
        t.kind = TokenKind::CharData;
        t.data = buf_;
        return Error{};
      }
      // A directive (<!DOCTYPE ...>): angle brackets nest unless quoted; a comment inside
      // becomes one blank.
      buf_.clear();
      buf_.push_back(static_cast<char>(b));
      uint8_t inquote = 0;
      int depth = 0;
      for (;;) {
        if (!mustgetc(b)) return err_;
        // This ">" ends the directive and is not part of its text; one that is quoted or belongs
        // to a nested "<" is kept.
        if (inquote == 0 && b == '>' && depth == 0) break;
        bool handle = true;
        while (handle) {
          handle = false;
          buf_.push_back(static_cast<char>(b));
          if (b == inquote) {
            inquote = 0;
          } else if (inquote != 0) {
          } else if (b == '\'' || b == '"') {
            inquote = b;
          } else if (b == '>') {
            --depth;
          } else if (b == '<') {
            static constexpr std::string_view kOpen = "!--";
            size_t i = 0;
            for (; i < kOpen.size(); ++i) {
              if (!mustgetc(b)) return err_;
              if (b != static_cast<uint8_t>(kOpen[i])) break;
            }
            if (i < kOpen.size()) {
              // For "<!E" the "<" is in buf_ already, "!" matched and "E" did not. The matched
              // part is added, and the loop runs again on "E", which may itself be a quote or a
              // bracket.
              buf_.append(kOpen.substr(0, i));
              ++depth;
              handle = true;
              continue;
            }
            // It is a comment after all, so the "<" stored above is taken back.
            buf_.pop_back();
            uint8_t b0 = 0, b1 = 0;
            for (;;) {
              if (!mustgetc(b)) return err_;
              if (b0 == '-' && b1 == '-' && b == '>') break;
              b0 = b1;
              b1 = b;
            }
            buf_.push_back(' ');
          }
        }
      }
      t.kind = TokenKind::Directive;
      t.data = buf_;
      return Error{};
    }
    default:
      break;
  }

  // A start element like <a href="foo">.
  ungetc(b);
  Name n;
  if (!nsname(n)) {
    if (!err_) err_ = syntax_error("expected element name after <");
    return err_;
  }
  std::vector<Attr> attrs;
  bool empty = false;
  for (;;) {
    space();
    if (!mustgetc(b)) return err_;
    if (b == '/') {
      empty = true;
      if (!mustgetc(b)) return err_;
      if (b != '>') {
        err_ = syntax_error("expected /> in element");
        return err_;
      }
      break;
    }
    if (b == '>') break;
    ungetc(b);
    Attr a;
    if (!nsname(a.name)) {
      if (!err_) err_ = syntax_error("expected attribute name in element");
      return err_;
    }
    space();
    if (!mustgetc(b)) return err_;
    if (b != '=') {
      if (strict) {
        err_ = syntax_error("attribute name without = in element");
        return err_;
      }
      // Non-strict mode accepts HTML's bare attributes: "checked" gets its own name as its value.
      // The byte after the name is put back, as it may be the closing ">".
      ungetc(b);
      a.value = a.name.local;
    } else {
      space();
      if (!attrval()) return err_;
      a.value = buf_;
    }
    attrs.push_back(std::move(a));
  }
  if (empty) {
    // <a/> is reported as a start element now and as an end element by the next raw_token call.
    // The name is copied here, before n is moved into the token.
    need_close_ = true;
    to_close_ = n;
  }
  t.kind = TokenKind::StartElement;
  t.name = std::move(n);
  t.attr = std::move(attrs);
  return Error{};
}

// An attribute value into buf_.
bool Decoder::attrval() {
  uint8_t b;
  if (!mustgetc(b)) return false;
  // Passing the opening quote on lets the other kind appear inside the value, as in "it's".
  if (b == '"' || b == '\'') return text(b, false);
  if (strict) {
    err_ = syntax_error("unquoted or missing attribute value in element");
    return false;
  }
  // Unquoted values as HTML allows them.
  ungetc(b);
  buf_.clear();
  for (;;) {
    if (!mustgetc(b)) return false;
    if (('a' <= b && b <= 'z') || ('A' <= b && b <= 'Z') || ('0' <= b && b <= '9') || b == '_' || b == ':' ||
        b == '-') {
      buf_.push_back(static_cast<char>(b));
    } else {
      // The first byte that does not fit is left for the element loop. For a=> the value is empty.
      ungetc(b);
      break;
    }
  }
  return true;
}

// Skips blanks. It may stop at the end of input without telling; err_ is set by then, and the
// caller's next mustgetc reports it.
void Decoder::space() {
  uint8_t b;
  while (getc(b)) {
    if (b != ' ' && b != '\r' && b != '\n' && b != '\t') {
      ungetc(b);
      return;
    }
  }
}

bool Decoder::getc(uint8_t& b) {
  if (err_) return false;
  if (next_byte_ >= 0) {
    b = static_cast<uint8_t>(next_byte_);
    next_byte_ = -1;
  } else {
    if (!src_->ReadByte(b, err_)) {
      if (!err_) err_ = Error{ErrorKind::Eof, "", 0};
      return false;
    }
    // Bytes are saved when they leave the source, not when they come back from next_byte_, so a
    // pushed-back byte is not recorded twice.
    if (saving_) saved_.push_back(static_cast<char>(b));
  }
  if (b == '\n') {
    ++line_;
    linestart_ = offset_ + 1;
  }
  ++offset_;
  return true;
}

// For places where a construct is unfinished: the end of input becomes a syntax error, while other
// errors stay as they are.
bool Decoder::mustgetc(uint8_t& b) {
  if (getc(b)) return true;
  if (err_.kind == ErrorKind::Eof) err_ = syntax_error("unexpected EOF");
  return false;
}

// Holds one byte, so it must not be called twice without a getc in between. Line and offset step
// back because getc will count the byte again.
void Decoder::ungetc(uint8_t b) {
  if (b == '\n') --line_;
  next_byte_ = b;
  --offset_;
}

// Character data into buf_, up to "<" (not consumed), the closing quote, or "]]>" for CDATA;
// entities and character references replaced, "\r\n" and "\r" as "\n".
bool Decoder::text(int quote, bool cdata) {
  uint8_t b0 = 0, b1 = 0;
  size_t trunc = 0;
  buf_.clear();
  for (;;) {
    uint8_t b;
    if (!getc(b)) {
      if (cdata) {
        if (err_.kind == ErrorKind::Eof) err_ = syntax_error("unexpected EOF in CDATA section");
        return false;
      }
      // A quoted value cut off by the end of input gets through here as well; err_ stays set, and
      // the next mustgetc in raw_token turns it into "unexpected EOF".
      break;
    }
    if (b0 == ']' && b1 == ']' && b == '>') {
      if (cdata) {
        // The two "]" of the terminator are in buf_ already and are removed after the loop; the
        // ">" was not added.
        trunc = 2;
        break;
      }
      err_ = syntax_error("unescaped ]]> not in CDATA section");
      return false;
    }
    if (b == '<' && !cdata) {
      if (quote >= 0) {
        err_ = syntax_error("unescaped < inside quoted string");
        return false;
      }
      ungetc('<');
      break;
    }
    if (quote >= 0 && b == quote) break;
    if (b == '&' && !cdata) {
      // Marks where the reference starts. Its source text is collected behind this point, to be
      // replaced as a whole or quoted in the error message.
      size_t before = buf_.size();
      buf_.push_back('&');
      std::string replacement;
      bool have = false;
      if (!mustgetc(b)) return false;
      if (b == '#') {
        buf_.push_back('#');
        if (!mustgetc(b)) return false;
        int base = 10;
        if (b == 'x') {
          base = 16;
          buf_.push_back('x');
          if (!mustgetc(b)) return false;
        }
        size_t start = buf_.size();
        while (('0' <= b && b <= '9') || (base == 16 && 'a' <= b && b <= 'f') ||
               (base == 16 && 'A' <= b && b <= 'F')) {
          buf_.push_back(static_cast<char>(b));
          if (!mustgetc(b)) return false;
        }
        if (b != ';') {
          ungetc(b);
        } else {
          // Taken before ";" is appended, so that ParseUint sees just the digits: for &#x41; it
          // parses 41 in base 16 and the reference becomes "A".
          std::string digits = buf_.substr(start);
          buf_.push_back(';');
          auto n = strconv::ParseUint(digits, base, 64);
          if (n.ok() && n.value <= static_cast<uint64_t>(utf8::MaxRune)) {
            utf8::AppendRune(replacement, static_cast<utf8::Rune>(n.value));
            have = true;
          }
        }
      } else {
        ungetc(b);
        // A missing name is no failure yet: for "& " the blank is put back, read again below as
        // something other than ";", and the text is treated as a bad reference.
        if (!read_name() && err_) return false;
        if (!mustgetc(b)) return false;
        if (b != ';') {
          ungetc(b);
        } else {
          std::string nm = buf_.substr(before + 1);
          buf_.push_back(';');
          if (IsName(nm)) {
            static const std::map<std::string, std::string, std::less<>> kPredefined = {
                {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"apos", "'"}, {"quot", "\""}};
            // The five predefined names are looked up first, so entity cannot redefine them.
            if (auto it = kPredefined.find(nm); it != kPredefined.end()) {
              replacement = it->second;
              have = true;
            } else if (auto e = entity.find(nm); e != entity.end()) {
              replacement = e->second;
              have = true;
            }
          }
        }
      }
      if (have) {
        buf_.resize(before);
        buf_ += replacement;
        // The bytes before a reference must not combine with those after it. Otherwise "]]&amp;>"
        // would look like "]]>", and a newline after "\r&amp;" would be dropped as half of a line
        // end.
        b0 = b1 = 0;
        continue;
      }
      // Non-strict mode keeps an unknown or malformed reference in the text as it was written.
      if (!strict) {
        b0 = b1 = 0;
        continue;
      }
      std::string ent = buf_.substr(before);
      if (ent.back() != ';') ent += " (no semicolon)";
      err_ = syntax_error("invalid character entity " + ent);
      return false;
    }
    if (b == '\r') {
      // "\r" is written as "\n" at once; b1 still holds the "\r" for the next round, so a directly
      // following "\n" adds nothing.
      buf_.push_back('\n');
    } else if (b1 == '\r' && b == '\n') {
      // "\r\n": the "\n" is written already.
    } else {
      buf_.push_back(static_cast<char>(b));
    }
    b0 = b1;
    b1 = b;
  }
  buf_.resize(buf_.size() - trunc);

  std::string_view rest = buf_;
  while (!rest.empty()) {
    // The finished text is checked, so characters that came from references or from entity are
    // covered too.
    utf8::Decoded d = utf8::DecodeRune(rest);
    // Size 1 marks a byte that does not decode. A U+FFFD really present in the text has size 3 and
    // passes.
    if (d.r == utf8::RuneError && d.size == 1) {
      err_ = syntax_error("invalid UTF-8");
      return false;
    }
    rest.remove_prefix(static_cast<size_t>(d.size));
    if (!IsInCharacterRange(d.r)) {
      err_ = syntax_error("illegal character code " + FormatU(d.r));
      return false;
    }
  }
  return true;
}

// A name with at most one ":" in its inside splits into prefix and local part.
bool Decoder::nsname(Name& n) {
  std::string s;
  if (!name(s)) return false;
  n = Name{};
  size_t colon = s.find(':');
  // "a:b" gives space a and local part b, while ":b", "a:" and "a:b:c" stay whole in the local
  // part.
  if (std::count(s.begin(), s.end(), ':') > 1 || colon == std::string::npos || colon == 0 ||
      colon + 1 == s.size()) {
    n.local = std::move(s);
  } else {
    n.space = s.substr(0, colon);
    n.local = s.substr(colon + 1);
  }
  return true;
}

// A name, checked. A missing name leaves err_ unset so that the caller can say what was expected.
bool Decoder::name(std::string& s) {
  buf_.clear();
  if (!read_name()) return false;
  // read_name lets any byte from 0x80 up through, so the characters themselves are checked here.
  if (!IsName(buf_)) {
    err_ = syntax_error("invalid XML name: " + buf_);
    return false;
  }
  s = buf_;
  return true;
}

// Appends the bytes of a name to buf_: up to the first ASCII byte that is not a name byte.
bool Decoder::read_name() {
  uint8_t b;
  if (!mustgetc(b)) return false;
  if (b < utf8::RuneSelf && !IsNameByte(b)) {
    ungetc(b);
    return false;
  }
  buf_.push_back(static_cast<char>(b));
  for (;;) {
    // A name has to be followed by something: the end of input right after it fails as "unexpected
    // EOF".
    if (!mustgetc(b)) return false;
    if (b < utf8::RuneSelf && !IsNameByte(b)) {
      ungetc(b);
      break;
    }
    buf_.push_back(static_cast<char>(b));
  }
  return true;
}

}  // namespace zerl::gostd::xml
