// Go's encoding/xml tokenizer (Decoder with Token and RawToken, name spaces, Strict, AutoClose,
// Entity, CharsetReader) and text escaping. Marshal and Unmarshal are built on top of these.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zerl::gostd::xml {

// Go's Name: Space is the prefix in raw tokens and the name-space URL after translation.
struct Name {
  std::string space, local;
  bool operator==(const Name&) const = default;
};

struct Attr {
  Name name;
  std::string value;
  bool operator==(const Attr&) const = default;
};

enum class TokenKind : uint8_t { None, StartElement, EndElement, CharData, Comment, ProcInst, Directive };

// One of Go's token types; None stands for a nil Token.
struct Token {
  TokenKind kind = TokenKind::None;
  Name name;               // StartElement, EndElement
  std::vector<Attr> attr;  // StartElement
  std::string target;      // ProcInst
  std::string data;        // CharData, Comment and Directive bytes; ProcInst's Inst

  bool operator==(const Token&) const = default;
};

enum class ErrorKind : uint8_t {
  None,
  Syntax,  // *SyntaxError{Msg: msg, Line: line}
  Plain,   // an errors.New / fmt.Errorf value with text msg
  Eof,     // io.EOF
  Read,    // the input's own error (text in msg); its source keeps the original value
};

struct Error {
  ErrorKind kind = ErrorKind::None;
  std::string msg;
  int line = 0;

  // Go's Error() text: "XML syntax error on line 3: unexpected EOF" for a SyntaxError.
  std::string text() const;
  explicit operator bool() const { return kind != ErrorKind::None; }
};

// The bytes a Decoder reads. ReadByte gives false at the end (err kind Eof) or on a failure.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual bool ReadByte(uint8_t& b, Error& err) = 0;
};

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string data) : data_(std::move(data)) {}
  bool ReadByte(uint8_t& b, Error& err) override;

 private:
  std::string data_;
  size_t pos_ = 0;
};

// A stream of tokens under a Decoder (Go's TokenReader). It may return a token and an error together.
class TokenReader {
 public:
  virtual ~TokenReader() = default;
  virtual Error Next(Token& t) = 0;
};

// Go's CharsetReader: a source that converts `input` from `charset` to UTF-8, or null with err set.
using CharsetReader =
    std::function<std::unique_ptr<ByteSource>(const std::string& charset, ByteSource& input, Error& err)>;

class Decoder {
 public:
  explicit Decoder(ByteSource& src);
  explicit Decoder(std::unique_ptr<ByteSource> src);
  explicit Decoder(TokenReader& tokens);  // NewTokenDecoder

  bool strict = true;
  std::vector<std::string> auto_close;  // used when !strict
  std::map<std::string, std::string> entity;
  CharsetReader charset_reader;
  std::string default_space;

  // Go's Token: names translated to their spaces, start and end elements matched, self-closing
  // elements split in two. Returns the error instead of a token; at the end, kind Eof.
  Error ReadToken(Token& t);
  // Go's RawToken: no translation and no matching. Only a token-reader decoder may give a token
  // together with an error.
  Error ReadRawToken(Token& t);
  // Go's Skip: reads up to the end element that matches the start element just read.
  Error Skip();

  int64_t InputOffset() const { return offset_; }
  std::pair<int, int> InputPos() const { return {line_, static_cast<int>(offset_ - linestart_) + 1}; }

  // Token returns Eof until the element being read is finished and PopEof is called (UnmarshalXML).
  void PushEof();
  bool PopEof();

  // A copy of every byte read from now on (innerxml); SavedOffset is the length up to the
  // current position.
  void StartSaving();
  void StopSaving() { saving_ = false; }
  const std::string& Saved() const { return saved_; }
  size_t SavedOffset() const { return saved_.size() - (next_byte_ >= 0 ? 1 : 0); }

 private:
  enum class StackKind : uint8_t { Start, Ns, Eof };
  struct StackEntry {
    StackKind kind;
    Name name;
    bool ok = false;
  };

  Error raw_token(Token& t);
  void translate(Name& n, bool element_name) const;
  void push_ns(const std::string& local, const std::string& url, bool ok);
  bool pop_element(Token& t);
  bool auto_close_token(const Token& t, Token& end) const;
  Error syntax_error(std::string msg) const { return Error{ErrorKind::Syntax, std::move(msg), line_}; }

  bool getc(uint8_t& b);
  bool mustgetc(uint8_t& b);
  void ungetc(uint8_t b);
  void space();
  bool text(int quote, bool cdata);
  bool attrval();
  bool nsname(Name& n);
  bool name(std::string& s);
  bool read_name();

  ByteSource* src_ = nullptr;
  std::vector<std::unique_ptr<ByteSource>> owned_;
  TokenReader* tokens_ = nullptr;
  std::string buf_;
  std::vector<StackEntry> stk_;
  bool need_close_ = false;
  Name to_close_;
  Token next_token_;
  int next_byte_ = -1;
  std::map<std::string, std::string> ns_;
  Error err_;
  int line_ = 1;
  int64_t linestart_ = 0;
  int64_t offset_ = 0;
  bool saving_ = false;
  std::string saved_;
};

// Go's EscapeText (escape_newline) and its escaping of character data without newlines:
// &#34; &#39; &amp; &lt; &gt; &#x9; &#xA; &#xD;, characters outside XML's range and bytes of
// invalid UTF-8 as U+FFFD.
void EscapeText(std::string& out, std::string_view s, bool escape_newline = true);
std::string EscapeString(std::string_view s);

// XML's Char production.
bool IsInCharacterRange(int32_t r);
// A name by XML's Name production, as the decoder checks it.
bool IsName(std::string_view s);

// Go's HTMLEntity and HTMLAutoClose.
const std::map<std::string, std::string>& HTMLEntity();
const std::vector<std::string>& HTMLAutoClose();

}  // namespace zerl::gostd::xml
