// The zk table: every toolkit function, variable, constant and type that scripts reach as "zk".
// Plain C++ toolkit functions bind as they are (zk_conv.h converts their result types); the
// wrappers here give them the Go signatures scripts see (int for Go's int, formats with values,
// slices and maps changed in place). Some entries are Go text of the table (Table::source) over
// hidden "zerlhost_" natives, where the value crosses as a script type C++ cannot build: the
// script's time.Time (passed as Unix nanoseconds and a zero flag), the JSON node and SSH client
// handles, QZStringArray, QZResultFromString (the JSON engine needs the script's own *QZResult)
// and the print and exit family over the script's fmt (its %w wrapping and writers included).
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "charset/toolkit.h"
#include "stdlib/encoding/json/path.h"
#include "interp/runtime/gc.h"
#include "stdlib/fmt/format.h"
#include "zerl/exports.h"
#include "zerl/settings.h"
#include "zerl/zk_conv.h"
#include "stdlib/net/smtp/smtp_table.h"
#include "zerl/zk_http_exports.h"
#include "zk/aes.h"
#include "zk/cipher.h"
#include "zk/cipher_stream.h"
#include "zk/collections.h"
#include "zk/console.h"
#include "zk/convert.h"
#include "zk/deepcopy.h"
#include "zk/console_out.h"
#include "zk/reflectval.h"
#include "zk/encoding.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/httpclient.h"
#include "zk/httpreply.h"
#include "zk/json.h"
#include "zk/listfmt.h"
#include "zk/logdebug.h"
#include "zk/paths.h"
#include "zk/process.h"
#include "zk/qzstring.h"
#include "zk/random.h"
#include "zk/regex.h"
#include "zk/smtpauth.h"
#include "zk/ssh.h"
#include "zk/strings.h"
#include "zk/switches.h"
#include "zk/timeutil.h"
#include "zk/xml.h"

namespace zerl {

namespace {

using zerlbind::IntFn;
using Values = go::Variadic<go::Any>;
using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;
using OptLines = std::optional<Lines>;
using OptRows = std::optional<Rows>;
using OptBytes = std::optional<zk::Bytes>;
using MSS = std::map<std::string, std::string>;
using OptMSS = std::optional<MSS>;

template <class T>
const T* ptr(const std::optional<T>& o) {
  return o ? &*o : nullptr;
}

// Go's fmt over the call's values.
std::string sprintf(std::string_view format, const Values& v) {
  return fmt::Sprintf(rt::make_string(format), v.raw());
}
zk::Fill fill_of(const Values& v) {
  rt::GoSlice s = v.raw();
  return [s](std::string_view f) { return fmt::Sprintf(rt::make_string(f), s); };
}
std::string fill_float(std::string_view f, double x) {
  rt::GoEface e = go::Any::of(x).raw();
  return fmt::Sprintf(rt::make_string(f), rt::GoSlice{&e, 1, 1});
}
go::Error error_of(const std::optional<std::string>& text) {
  return text ? go::Error::make(*text) : go::Error();
}
std::vector<std::string> strings_of(const go::Variadic<std::string>& v) {
  std::vector<std::string> out;
  for (std::string s : v) out.push_back(std::move(s));
  return out;
}
std::vector<int64_t> longs_of(const std::vector<go::Int>& v) { return std::vector<int64_t>(v.begin(), v.end()); }
std::vector<go::Int> ints_of(const std::vector<int64_t>& v) { return std::vector<go::Int>(v.begin(), v.end()); }
std::optional<std::map<std::string, go::Int>> int_map(const std::optional<std::map<std::string, int64_t>>& m) {
  if (!m) return std::nullopt;
  return std::map<std::string, go::Int>(m->begin(), m->end());
}

// ---- error texts ----

std::string GenerateErrorStringF(std::string_view format, Values v) {
  return sprintf(std::string(zk::kErrPrefix) + std::string(format), v);
}
std::string ErrToStrF(std::string_view format, zk::Error err) {
  if (!err) return {};
  go::Any a = go::Any::of(err.text);
  rt::GoEface e = a.raw();
  return fmt::Sprintf(rt::make_string(std::string(zk::kErrPrefix) + std::string(format)), rt::GoSlice{&e, 1, 1});
}

// ---- strings ----

bool InStrings(std::string_view s, go::Variadic<std::string> texts) { return zk::InStrings(s, strings_of(texts)); }
std::string StringReplace(std::string_view s, go::Variadic<std::string> pairs) {
  return zk::StringReplace(s, strings_of(pairs));
}
std::string JoinLines(OptLines l) { return zk::JoinLines(ptr(l)); }
std::string JoinLinesBySeparator(OptLines l, std::string_view sep) { return zk::JoinLinesBySeparator(ptr(l), sep); }
OptLines SplitLines(std::string_view s) { return zk::SplitLines(s); }
OptLines SplitLinesRemoveEmpty(std::string_view s) { return zk::SplitLinesRemoveEmpty(s); }
OptLines Split(std::string_view s, std::string_view sep) { return zk::Split(s, sep); }

// ---- QZString ----

zk::QZString* CreateStringErrorF(std::string_view format, Values v) { return zk::CreateStringError(sprintf(format, v)); }
std::string QZErrorStringF(const zk::QZString* q, std::string_view format) {
  if (!q) go::detail::raise_nil();
  return q->ErrorStringF(format, [q](std::string_view f) {
    rt::GoEface e = go::Any::of(q->Err.str()).raw();
    return fmt::Sprintf(rt::make_string(f), rt::GoSlice{&e, 1, 1});
  });
}

// ---- switches ----

OptLines GetAllParameters(const Lines& a) { return zk::GetAllParameters(a); }
OptLines GetAllOSParameters() { return zk::GetAllOSParameters(); }
OptLines GetAllSwitches(const Lines& a) { return zk::GetAllSwitches(a); }
std::tuple<OptLines, zk::Error> ParseCommandLine(std::string_view text) {
  auto r = zk::ParseCommandLine(text);
  if (r.err) return {std::nullopt, r.err};
  return {r.args, r.err};
}
OptLines AnalyzeCommandLineParamter(std::string_view text) { return zk::AnalyzeCommandLineParamter(text); }

// ---- console ----

std::string GetInputf(std::string_view format, Values v) { return zk::GetInputf(format, fill_of(v)); }
std::string GetInputPasswordf(std::string_view format, Values v) { return zk::GetInputPasswordf(format, fill_of(v)); }
std::string JoinPath(go::Variadic<std::string> parts) { return zk::JoinPath(strings_of(parts)); }

// ---- random ----

void ShuffleStringArray(go::Slice<go::String> list, go::Int times) { zk::ShuffleStringArray(list, times); }
std::vector<go::Int> GetRandomizeIntArrayCopy(const std::vector<go::Int>& l) {
  return ints_of(zk::GetRandomizeIntArrayCopy(longs_of(l)));
}
OptRows GetRandomSubDualList(OptRows rows, go::Int count) {
  if (!rows) return std::nullopt;
  return zk::GetRandomSubDualList(ptr(rows), count);
}
std::string JoinDualList(OptRows rows, std::string_view rs, std::string_view is, bool numbered) {
  return zk::JoinDualList(ptr(rows), rs, is, numbered);
}
std::optional<std::vector<double>> Float32ArrayToFloat64Array(std::optional<std::vector<float>> a) {
  return zk::Float32ArrayToFloat64Array(ptr(a));
}
double CalCosineSimilarityBetweenFloatsBig(std::optional<std::vector<double>> a, std::optional<std::vector<double>> b) {
  return zk::CalCosineSimilarityBetweenFloatsBig(ptr(a), ptr(b));
}
zk::RandomX* NewRandomGenerator() {
  auto* r = static_cast<zk::RandomX*>(rt::gc_alloc(sizeof(zk::RandomX), false));
  *r = zk::NewRandomGenerator();
  return r;
}
go::Int RandomXInt(zk::RandomX* r) {
  if (!r) go::detail::raise_nil();
  return r->Int();
}

// ---- conversions ----

std::string FormatStringSliceSlice(OptRows rows, std::string_view cs, std::string_view rs) {
  return zk::FormatStringSliceSlice(ptr(rows), cs, rs);
}
std::string IntToKMGT(go::Int n, std::string_view format) { return zk::IntToKMGT(n, format, &fill_float); }
std::string IntToWYZ(go::Int n, std::string_view format) { return zk::IntToWYZ(n, format, &fill_float); }

// ---- files and list formats ----

OptLines GenerateFileListInDir(std::string_view dir, std::string_view pattern, bool verbose) {
  return zk::GenerateFileListInDir(dir, pattern, verbose);
}
OptLines GenerateFileListRecursively(std::string_view dir, std::string_view pattern, bool verbose) {
  return zk::GenerateFileListRecursively(dir, pattern, verbose);
}
OptLines GenerateFileListRecursivelyWithExclusive(std::string_view dir, std::string_view pattern,
                                                  std::string_view exclusive, bool verbose) {
  return zk::GenerateFileListRecursivelyWithExclusive(dir, pattern, exclusive, verbose);
}
std::optional<std::map<std::string, go::Int>> LoadStringListAsMap(std::string_view path) {
  return int_map(zk::LoadStringListAsMap(path));
}
std::optional<std::map<std::string, go::Int>> LoadStringListAsMapRemoveEmpty(std::string_view path) {
  return int_map(zk::LoadStringListAsMapRemoveEmpty(path));
}
std::string SaveStringList(OptLines l, std::string_view path) { return zk::SaveStringList(ptr(l), path); }
std::string SaveStringListWin(OptLines l, std::string_view path) { return zk::SaveStringListWin(ptr(l), path); }
std::string SaveStringListBuffered(OptLines l, std::string_view path, std::string_view sep) {
  return zk::SaveStringListBuffered(ptr(l), path, sep);
}
std::string SaveStringListBufferedByRange(OptLines l, std::string_view path, std::string_view sep, go::Int start,
                                          go::Int end) {
  return zk::SaveStringListBufferedByRange(ptr(l), path, sep, start, end);
}
std::string SaveDualLineList(OptRows rows, std::string_view path) { return zk::SaveDualLineList(ptr(rows), path); }
OptRows RemoveDuplicateInDualLineList(OptRows rows) { return zk::RemoveDuplicateInDualLineList(rows ? &*rows : nullptr); }
std::string AppendDualLineList(OptRows rows, std::string_view path) { return zk::AppendDualLineList(ptr(rows), path); }
OptRows LoadDualLineListFromString(std::string_view text) { return zk::LoadDualLineListFromString(text); }
std::string SimpleMapToString(OptMSS m) { return zk::SimpleMapToString(ptr(m)); }
std::string SaveSimpleMapToFile(OptMSS m, std::string_view path) { return zk::SaveSimpleMapToFile(ptr(m), path); }
// Adds the file's entries to the script's own map.
std::string AppendSimpleMapFromFile(go::Map<std::string, std::string> m, std::string_view path) {
  if (m.is_nil()) return zk::AppendSimpleMapFromFile(nullptr, path);
  MSS copy;
  m.each([&](std::string k, std::string v) { copy.emplace(std::move(k), std::move(v)); });
  std::string r = zk::AppendSimpleMapFromFile(&copy, path);
  for (auto& [k, v] : copy) m.set(k, v);
  return r;
}

// ---- processes ----

zk::Error CopyFile(std::string_view src, std::string_view dst, bool force, go::Int buffer) {
  return zk::CopyFile(src, dst, force, buffer);
}
void Exit(go::Variadic<go::Int> status) {
  std::vector<int64_t> s;
  for (go::Int v : status) s.push_back(v);
  std::fflush(stdout);
  zk::Exit(s);
}
std::string GetCurrentThreadID() { return zk::GetCurrentThreadID(zk::GetRuntimeStack()); }
std::string SystemCmd(std::string_view program, go::Variadic<std::string> args) {
  return zk::SystemCmd(program, strings_of(args));
}

// ---- log and debug ----

void AddDebugF(std::string_view format, Values v) { zk::AddDebugF(format, fill_of(v)); }
void LogWithTime(std::string_view format, Values v) { zk::LogWithTime(format, fill_of(v)); }
void LogWithTimeCompact(std::string_view format, Values v) { zk::LogWithTimeCompact(format, fill_of(v)); }

// ---- encodings ----

std::string BytesToHex(const zk::Bytes& b) { return zk::BytesToHex(b); }
std::tuple<OptBytes, go::Error> DecodeFromBase64(std::string_view s) {
  auto [b, err] = zk::DecodeFromBase64(s);
  if (err) return {std::nullopt, go::Error::make(*err)};
  return {std::move(b), go::Error()};
}

// ---- ciphers ----

// io.Reader and io.Writer of the script's io package, as the toolkit's streams.
struct IoReader : go::Iface {
  std::tuple<go::Int, go::Error> Read(go::Slice<uint8_t> p) const { return call<std::tuple<go::Int, go::Error>>("Read", p); }
};
struct IoWriter : go::Iface {
  std::tuple<go::Int, go::Error> Write(go::Slice<uint8_t> p) const {
    return call<std::tuple<go::Int, go::Error>>("Write", p);
  }
};

struct ScriptReader : zk::Reader {
  IoReader r;
  go::Slice<uint8_t> buf;
  int64_t read(uint8_t* out, int64_t n, zk::ReadStatus* status, std::string* err) override {
    if (buf.size() < n) buf = go::Slice<uint8_t>::make(n);
    auto [got, e] = r.Read(go::Slice<uint8_t>(rt::GoSlice{buf.data(), n, n}));
    if (got < 0 || got > n) {
      *status = zk::ReadStatus::Fail;
      *err = "invalid count from Read: " + std::to_string(got);
      return 0;
    }
    std::memcpy(out, buf.data(), size_t(got));
    *status = zk::ReadStatus::Ok;
    if (e) {
      std::string text = e.text();
      if (text == "EOF") {
        *status = zk::ReadStatus::Eof;
      } else {
        *status = zk::ReadStatus::Fail;
        *err = text;
      }
    }
    return got;
  }
};

struct ScriptWriter : zk::Writer {
  IoWriter w;
  bool write(const uint8_t* data, int64_t n, std::string* err) override {
    auto b = go::Slice<uint8_t>::make(n);
    if (n) std::memcpy(b.data(), data, size_t(n));
    auto [put, e] = w.Write(b);
    if (e) {
      *err = e.text();
      return false;
    }
    if (put != n) {
      *err = "short write";
      return false;
    }
    return true;
  }
};

go::Error EncryptStreamByQZDEF(IoReader r, std::string_view code, IoWriter w) {
  ScriptReader sr;
  sr.r = r;
  ScriptWriter sw;
  sw.w = w;
  return error_of(zk::EncryptStreamByQZDEF(&sr, code, &sw));
}
go::Error DecryptStreamByQZDEF(IoReader r, std::string_view code, IoWriter w) {
  ScriptReader sr;
  sr.r = r;
  ScriptWriter sw;
  sw.w = w;
  return error_of(zk::DecryptStreamByQZDEF(&sr, code, &sw));
}

template <std::optional<std::string> (*F)(std::string_view, std::string_view, std::string_view)>
go::Error file_form(std::string_view src, std::string_view code, std::string_view dst) {
  return error_of(F(src, code, dst));
}

std::tuple<OptBytes, go::Error> aes_result(zk::AESResult r) {
  if (r.second) return {std::nullopt, go::Error::make(*r.second)};
  return {std::move(r.first), go::Error()};
}
std::tuple<OptBytes, go::Error> AESEncrypt(const zk::Bytes& p, const zk::Bytes& k) { return aes_result(zk::AESEncrypt(p, k)); }
std::tuple<OptBytes, go::Error> AESDecrypt(const zk::Bytes& c, const zk::Bytes& k) { return aes_result(zk::AESDecrypt(c, k)); }
zk::Bytes Pkcs7Padding(const zk::Bytes& b, go::Int block) { return zk::Pkcs7Padding(b, block); }

// ---- SMTP authenticators ----

// Go-layout records of the authenticators and the server information.
struct PlainAuthRec {
  go::String identity, username, password, host;
};
struct LoginAuthRec {
  go::String username, password;
};
struct ServerInfoRec {
  go::String Name;
  bool TLS;
  go::Slice<go::String> Auth;
};

gostd::smtp::ServerInfo server_of(const ServerInfoRec* s) {
  gostd::smtp::ServerInfo info;
  if (!s) go::detail::raise_nil();
  info.name = s->Name.str();
  info.tls = s->TLS;
  for (auto& a : s->Auth) info.auth.push_back(a.str());
  return info;
}
std::optional<zk::Bytes> bytes_of(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return zk::Bytes(s->begin(), s->end());
}
std::tuple<std::string, std::optional<zk::Bytes>, go::Error> start_of(const gostd::smtp::StartResult& r) {
  return {r.mechanism, bytes_of(r.response), error_of(r.err)};
}
std::tuple<std::optional<zk::Bytes>, go::Error> next_of(const gostd::smtp::NextResult& r) {
  return {bytes_of(r.response), error_of(r.err)};
}
zk::PlainAuth plain_of(const PlainAuthRec* a) {
  if (!a) go::detail::raise_nil();
  return zk::PlainAuth(a->identity.str(), a->username.str(), a->password.str(), a->host.str());
}
zk::LoginAuth login_of(const LoginAuthRec* a) {
  if (!a) go::detail::raise_nil();
  return zk::LoginAuth(a->username.str(), a->password.str());
}
// Start receives net/smtp's own ServerInfo (the toolkit's authenticators are smtp.Auth values).
gostd::smtp::ServerInfo server_of(const gostd::smtp::GoServerInfo* s) {
  if (!s) go::detail::raise_nil();
  return server_of(reinterpret_cast<const ServerInfoRec*>(s));
}
static_assert(sizeof(ServerInfoRec) == sizeof(gostd::smtp::GoServerInfo));

std::tuple<std::string, std::optional<zk::Bytes>, go::Error> PlainStart(PlainAuthRec* a, gostd::smtp::GoServerInfo* s) {
  return start_of(plain_of(a).Start(server_of(s)));
}
std::tuple<std::optional<zk::Bytes>, go::Error> PlainNext(PlainAuthRec* a, const zk::Bytes& c, bool more) {
  return next_of(plain_of(a).Next(std::string_view(reinterpret_cast<const char*>(c.data()), c.size()), more));
}
std::tuple<std::string, std::optional<zk::Bytes>, go::Error> LoginStart(LoginAuthRec* a, gostd::smtp::GoServerInfo* s) {
  return start_of(login_of(a).Start(server_of(s)));
}
std::tuple<std::optional<zk::Bytes>, go::Error> LoginNext(LoginAuthRec* a, const zk::Bytes& c, bool more) {
  return next_of(login_of(a).Next(std::string_view(reinterpret_cast<const char*>(c.data()), c.size()), more));
}
PlainAuthRec* GetPlainAuth(std::string_view identity, std::string_view user, std::string_view password,
                           std::string_view host) {
  auto* a = static_cast<PlainAuthRec*>(rt::gc_alloc(sizeof(PlainAuthRec), true));
  *a = PlainAuthRec{go::String::make(identity), go::String::make(user), go::String::make(password), go::String::make(host)};
  return a;
}
LoginAuthRec* GetLoginAuth(std::string_view user, std::string_view password) {
  auto* a = static_cast<LoginAuthRec*>(rt::gc_alloc(sizeof(LoginAuthRec), true));
  *a = LoginAuthRec{go::String::make(user), go::String::make(password)};
  return a;
}

// ---- URL and HTTP client ----

std::optional<zk::FormValues> form_of(const std::optional<std::map<std::string, std::vector<std::string>>>& m) {
  if (!m) return std::nullopt;
  return zk::FormValues(m->begin(), m->end());
}
std::string DownloadPageUTF8(std::string_view url, std::optional<std::map<std::string, std::vector<std::string>>> form,
                             std::string_view headers, go::Int timeout) {
  return zk::DownloadPageUTF8(url, form_of(form), headers, timeout);
}
std::string DownloadPage(std::string_view url, std::string_view charset,
                         std::optional<std::map<std::string, std::vector<std::string>>> form, std::string_view headers,
                         go::Int timeout) {
  return zk::DownloadPage(url, charset, form_of(form), headers, timeout);
}
std::string DownloadPageByMap(std::string_view url, std::string_view charset, OptMSS fields, std::string_view headers,
                              go::Int timeout) {
  return zk::DownloadPageByMap(url, charset, fields, headers, timeout);
}
std::tuple<std::string, zk::Error> PostRequest(std::string_view url, std::string_view body, go::Int timeout) {
  return zk::PostRequest(url, body, timeout);
}
std::tuple<std::string, zk::Error> PostRequestX(std::string_view url, std::string_view body, std::string_view headers,
                                                go::Int timeout) {
  return zk::PostRequestX(url, body, headers, timeout);
}
std::tuple<OptBytes, zk::Error> PostRequestBytesX(std::string_view url, const zk::Bytes& body, std::string_view headers,
                                                  go::Int timeout) {
  return zk::PostRequestBytesX(url, body, headers, timeout);
}
std::tuple<OptBytes, zk::Error> PostRequestBytesWithMSSHeaderX(std::string_view url, const zk::Bytes& body, OptMSS headers,
                                                               go::Int timeout) {
  return zk::PostRequestBytesWithMSSHeaderX(url, body, headers, timeout);
}

// ---- JSON node handles: natives behind the Go type jsonNode ----

namespace gjson = gostd::json;

gjson::Node node_of(go::Int kind, std::string_view text) {
  return kind == go::Int(gjson::NodeKind::Invalid) ? gjson::Node::invalid("") : gjson::Node::of(gjson::NodeKind(kind), std::string(text));
}
std::vector<gjson::PathItem> path_of(const Values& path) {
  std::vector<gjson::PathItem> items;
  for (go::Any a : path) items.push_back(gjson::path_item(a.raw()));
  return items;
}
std::tuple<go::Int, std::string, std::string> node_parts(const gjson::Node& n) {
  return {go::Int(n.kind()), n.text(), n.error()};
}
std::tuple<go::Int, std::string, std::string> JSONLookup(std::string_view json, Values path) {
  return node_parts(gjson::lookup(json, path_of(path)));
}
std::tuple<go::Int, std::string, std::string> JSONNodeGet(go::Int kind, std::string_view text, Values path) {
  if (kind == go::Int(gjson::NodeKind::Invalid)) return node_parts(gjson::Node::invalid("invalid node"));
  return node_parts(node_of(kind, text).get(path_of(path)));
}
std::string JSONNodeString(go::Int kind, std::string_view text) { return node_of(kind, text).to_string(); }
double JSONNodeFloat64(go::Int kind, std::string_view text) { return node_of(kind, text).to_float64(); }
bool JSONNodeBool(go::Int kind, std::string_view text) { return node_of(kind, text).to_bool(); }
go::Int JSONNodeSize(go::Int kind, std::string_view text) { return node_of(kind, text).size(); }
OptLines JSONNodeKeys(go::Int kind, std::string_view text) { return node_of(kind, text).keys(); }
go::Any JSONNodeValue(go::Int kind, std::string_view text) {
  if (kind == go::Int(gjson::NodeKind::Invalid)) return {};
  rt::GoEface v{};
  if (node_of(kind, text).value(&v)) return {};
  return go::Any(v);
}

const char* kJSONNodeSource = R"(
// A JSON node read lazily: its kind (0 invalid, 1 string, 2 number, 3 null, 4 bool, 5 array,
// 6 object), its JSON text, and for a lookup that found nothing, why.
type jsonNode struct {
	kind int
	text string
	err  string
}

func (n *jsonNode) ValueType() int             { return n.kind }
func (n *jsonNode) ToString() string           { return zerlhost_JSONNodeString(n.kind, n.text) }
func (n *jsonNode) ToFloat64() float64         { return zerlhost_JSONNodeFloat64(n.kind, n.text) }
func (n *jsonNode) ToBool() bool               { return zerlhost_JSONNodeBool(n.kind, n.text) }
func (n *jsonNode) Size() int                  { return zerlhost_JSONNodeSize(n.kind, n.text) }
func (n *jsonNode) Keys() []string             { return zerlhost_JSONNodeKeys(n.kind, n.text) }
func (n *jsonNode) GetInterface() interface{}  { return zerlhost_JSONNodeValue(n.kind, n.text) }
func (n *jsonNode) Get(path ...interface{}) *jsonNode {
	k, t, e := zerlhost_JSONNodeGet(n.kind, n.text, path...)
	return &jsonNode{k, t, e}
}
func (n *jsonNode) LastError() error {
	if n.err == "" {
		return nil
	}
	return errors.New(n.err)
}

func GetJSONNodeAny(json string, path ...interface{}) *jsonNode {
	k, t, e := zerlhost_JSONLookup(json, path...)
	return &jsonNode{k, t, e}
}
func GetJSONSubNodeAny(n *jsonNode, path ...interface{}) *jsonNode {
	if n == nil {
		return &jsonNode{err: "nil node"}
	}
	return n.Get(path...)
}
func GetJSONSubNode(n *jsonNode, path ...interface{}) interface{} {
	if n == nil {
		return nil
	}
	return n.Get(path...).GetInterface()
}
)";

// ---- SSH client: natives behind the Go type sshClient ----

struct SSHHandles {
  std::mutex mu;
  std::map<long, std::shared_ptr<zk::SSHClient>> open;
  long next = 1;
};
SSHHandles& ssh_handles() {
  static SSHHandles* h = new SSHHandles;
  return *h;
}
std::shared_ptr<zk::SSHClient> ssh_of(long id) {
  SSHHandles& h = ssh_handles();
  std::lock_guard lk(h.mu);
  auto it = h.open.find(id);
  return it == h.open.end() ? nullptr : it->second;
}
const char* kSSHClosed = "ssh: the client is closed";
std::tuple<long, zk::Error> SSHNew(std::string_view host, go::Int port, std::string_view user, std::string_view password) {
  auto [c, err] = zk::NewSSHClient(host, port, user, password);
  SSHHandles& h = ssh_handles();
  std::lock_guard lk(h.mu);
  long id = h.next++;
  h.open[id] = c;
  return {id, err};
}
std::tuple<OptBytes, zk::Error> SSHRun(long id, std::string_view cmd) {
  auto c = ssh_of(id);
  if (!c) return {std::nullopt, zk::NewError(kSSHClosed)};
  auto [out, err] = c->CombinedOutput(cmd);
  return {zk::Bytes(out.begin(), out.end()), err};
}
zk::Error SSHDownload(long id, std::string_view remote, std::string_view local) {
  auto c = ssh_of(id);
  return c ? c->Download(remote, local) : zk::NewError(kSSHClosed);
}
zk::Error SSHUpload(long id, std::string_view local, std::string_view remote) {
  auto c = ssh_of(id);
  return c ? c->Upload(local, remote) : zk::NewError(kSSHClosed);
}
zk::Error SSHClose(long id) {
  std::shared_ptr<zk::SSHClient> c;
  {
    SSHHandles& h = ssh_handles();
    std::lock_guard lk(h.mu);
    auto it = h.open.find(id);
    if (it == h.open.end()) return {};
    c = std::move(it->second);
    h.open.erase(it);
  }
  return c->Close();
}

const char* kSSHSource = R"(
// The SSH connection NewSSHClient opens: commands (their output and error output together) and
// SFTP transfers.
type sshClient struct{ h int64 }

func (c *sshClient) Run(cmd string) ([]byte, error)       { return zerlhost_SSHRun(c.h, cmd) }
func (c *sshClient) Download(remote, local string) error { return zerlhost_SSHDownload(c.h, remote, local) }
func (c *sshClient) Upload(local, remote string) error   { return zerlhost_SSHUpload(c.h, local, remote) }
func (c *sshClient) Close() error                        { return zerlhost_SSHClose(c.h) }

func NewSSHClient(host string, port int, user, password string) (*sshClient, error) {
	h, err := zerlhost_SSHNew(host, port, user, password)
	return &sshClient{h}, err
}
)";

// ---- character sets ----

std::string ConvertToUTF8(const zk::Bytes& b, std::string_view cs) { return charset::ConvertToUTF8(b, cs); }

// ---- XML ----

std::tuple<std::optional<std::vector<MSS>>, zk::Error> GetMSSArrayFromXML(std::string_view xml, std::string_view name) {
  return zk::GetMSSArrayFromXML(xml, name);
}

// ---- time: natives behind Go wrappers that speak the script's time.Time ----

zk::Time time_of(bool zero, long ns) { return zero ? zk::Time() : gostd::time::Unix(0, ns); }
std::tuple<bool, long> parts_of(const zk::Time& t) {
  if (t.IsZero()) return {true, 0};
  return {false, t.UnixNano()};
}
std::string TFormatTime(bool z, long ns, std::string_view layout) { return zk::FormatTime(time_of(z, ns), layout); }
std::string TGetTimeStamp(bool z, long ns) { return zk::GetTimeStamp(time_of(z, ns)); }
std::string TGetTimeStampMid(bool z, long ns) { return zk::GetTimeStampMid(time_of(z, ns)); }
std::string TGetTimeStampNano(bool z, long ns) { return zk::GetTimeStampNano(time_of(z, ns)); }
std::tuple<bool, long> TGetTimeFromUnixTimeStamp(long sec) { return parts_of(zk::GetTimeFromUnixTimeStamp(sec)); }
std::tuple<bool, long> TGetTimeFromUnixTimeStampMid(std::string_view s) { return parts_of(zk::GetTimeFromUnixTimeStampMid(s)); }
std::tuple<bool, long> TStrToTime(std::string_view s, bool z, long ns) { return parts_of(zk::StrToTime(s, time_of(z, ns))); }
std::tuple<bool, long> TStrToTimeCompact(std::string_view s, bool z, long ns) {
  return parts_of(zk::StrToTimeCompact(s, time_of(z, ns)));
}
std::tuple<bool, long> TStrToTimeCompactNoError(std::string_view s) { return parts_of(zk::StrToTimeCompactNoError(s)); }
std::tuple<bool, long, go::Error> TStrToTimeByFormat(std::string_view s, std::string_view layout) {
  auto [t, err] = zk::StrToTimeByFormat(s, layout);
  auto [z, ns] = parts_of(t);
  return {z, ns, err ? go::Error::make(err->Error()) : go::Error()};
}

const char* kTimeSource = R"(
func zerlTime(zero bool, ns int64) time.Time {
	if zero {
		return time.Time{}
	}
	return time.Unix(0, ns)
}
func FormatTime(t time.Time, layout string) string { return zerlhost_FormatTime(t.IsZero(), t.UnixNano(), layout) }
func GetTimeStamp(t time.Time) string { return zerlhost_GetTimeStamp(t.IsZero(), t.UnixNano()) }
func GetTimeStampMid(t time.Time) string { return zerlhost_GetTimeStampMid(t.IsZero(), t.UnixNano()) }
func GetTimeStampNano(t time.Time) string { return zerlhost_GetTimeStampNano(t.IsZero(), t.UnixNano()) }
func GetTimeFromUnixTimeStamp(sec int64) time.Time { return zerlTime(zerlhost_GetTimeFromUnixTimeStamp(sec)) }
func GetTimeFromUnixTimeStampMid(s string) time.Time { return zerlTime(zerlhost_GetTimeFromUnixTimeStampMid(s)) }
func StrToTime(s string, def time.Time) time.Time { return zerlTime(zerlhost_StrToTime(s, def.IsZero(), def.UnixNano())) }
func StrToTimeCompact(s string, def time.Time) time.Time {
	return zerlTime(zerlhost_StrToTimeCompact(s, def.IsZero(), def.UnixNano()))
}
func StrToTimeCompactNoError(s string) time.Time { return zerlTime(zerlhost_StrToTimeCompactNoError(s)) }
func StrToTimeByFormat(s string, layout string) (time.Time, error) {
	z, ns, err := zerlhost_StrToTimeByFormat(s, layout)
	return zerlTime(z, ns), err
}
)";

// ---- the print and exit family and small value helpers, in Go over fmt ----

std::string NowCompact2() { return gostd::time::Now().Format(zk::TimeFormatCompact2.get()); }

const char* kPrintSource = R"(
func Pr(a ...interface{})                          { fmt.Print(a...) }
func Prl(a ...interface{})                         { fmt.Println(a...) }
func Pln(a ...interface{})                         { fmt.Println(a...) }
func Printf(format string, a ...interface{})       { fmt.Printf(format, a...) }
func Prf(format string, a ...interface{}) string   { fmt.Printf(format, a...); return format }
func Errf(format string, a ...interface{}) error   { return fmt.Errorf(format, a...) }
func Fpl(w io.Writer, format string, a ...interface{}) { fmt.Fprintf(w, format+"\n", a...) }
func Fpr(w io.Writer, format string, a ...interface{}) { fmt.Fprintf(w, format, a...) }
func PlVerbose(verbose bool, format string, a ...interface{}) {
	if verbose {
		fmt.Printf(format+"\n", a...)
	}
}
func PlNow(format string, a ...interface{}) { fmt.Printf("["+zerlhost_NowCompact2()+"] "+format+"\n", a...) }
func PlvWithError(v interface{}, errStr string) {
	if errStr == "" {
		fmt.Printf("%v\n", v)
	} else {
		fmt.Printf("Error: %v\n", v)
	}
}
func PlErrSimple(format string, a ...interface{}) { fmt.Printf("Error: "+format+"\n", a...) }
func PlSimpleErrorString(s string)                 { fmt.Printf("Error: " + s + "\n") }
func PlQZErr(s string)                             { fmt.Printf("Error: " + GetErrorString(s) + "\n") }
func PlErrWithPrefix(prefix string, err error) {
	if err != nil {
		fmt.Printf("%v%v\n", prefix, err.Error())
	}
}

func zkMessage(err error) string {
	if err == nil {
		return ""
	}
	return err.Error()
}
func PlAndExit(format string, a ...interface{}) {
	fmt.Printf(format+"\n", a...)
	os.Exit(0)
}
func PlErrSimpleAndExit(format string, a ...interface{}) {
	fmt.Printf("Error: "+format+"\n", a...)
	os.Exit(0)
}
func PlErrAndExit(err error) {
	fmt.Printf("Error: " + zkMessage(err) + "\n")
	os.Exit(0)
}
func Fatalf(format string, a ...interface{}) {
	fmt.Printf(format+"\n", a...)
	os.Exit(1)
}
func FatalErr(prefix string, err error) {
	fmt.Printf("%v%v\n", prefix, zkMessage(err))
	os.Exit(1)
}
func FatalErrf(format string, err error) {
	fmt.Printf(format+"\n", zkMessage(err))
	os.Exit(1)
}
func CheckErr(prefix string, err error) {
	if err != nil {
		FatalErr(prefix, err)
	}
}
func CheckErrf(format string, err error) {
	if err != nil {
		FatalErrf(format, err)
	}
}
func CheckErrCompact(err error) {
	if err != nil {
		fmt.Printf("%v\n", err.Error())
		os.Exit(1)
	}
}
func CheckErrorFunc(err error, f func()) {
	if err != nil {
		PlErr(err)
		if f != nil {
			f()
		}
		os.Exit(1)
	}
}

func IsFloat64NearlyEqual(a, b float64) bool { return math.Abs(a-b) < 0.000001 }

func KindOfValueReflect(v interface{}) string {
	if v == nil {
		return "invalid"
	}
	return reflect.TypeOf(v).Kind().String()
}

// One field of the formatted scanner's %1x or %02x: blanks skipped, then up to width bytes of an
// optional sign and hexadecimal digits; false when the field holds no digit.
func zkHexField(s string, pos, width int) (int, int, bool) {
	for pos < len(s) && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r') {
		pos++
	}
	end := pos + width
	if end > len(s) {
		end = len(s)
	}
	i, neg := pos, false
	if i < end && (s[i] == '+' || s[i] == '-') {
		neg = s[i] == '-'
		i++
	}
	v, digits := 0, 0
	for ; i < end; i++ {
		c, d := s[i], -1
		switch {
		case c >= '0' && c <= '9':
			d = int(c - '0')
		case c >= 'a' && c <= 'f':
			d = int(c-'a') + 10
		case c >= 'A' && c <= 'F':
			d = int(c-'A') + 10
		}
		if d < 0 {
			break
		}
		v = v*16 + d
		digits++
	}
	if digits == 0 {
		return 0, i, false
	}
	if neg {
		v = -v
	}
	return v, i, true
}

func ParseHexColor(s string) (int, int, int, int) {
	c := []int{0, 0, 0, 255}
	if len(s) > 0 && s[0] == '#' {
		s = s[1:]
	}
	width, n := 0, 0
	switch len(s) {
	case 3:
		width, n = 1, 3
	case 6:
		width, n = 2, 3
	case 8:
		width, n = 2, 4
	default:
		return 0, 0, 0, 255
	}
	pos := 0
	for k := 0; k < n; k++ {
		v, next, ok := zkHexField(s, pos, width)
		if !ok {
			break
		}
		c[k], pos = v, next
	}
	if width == 1 {
		c[0], c[1], c[2] = c[0]*17, c[1]*17, c[2]*17
	}
	return c[0], c[1], c[2], c[3]
}
)";

// ---- Go declarations: types and functions simpler in Go ----

const char* kGoSource = R"(
type QZStringArray []string

func (a QZStringArray) Contains(s string) bool {
	for _, v := range a {
		if v == s {
			return true
		}
	}
	return false
}

func (a QZStringArray) ContainsIgnoreCase(s string) bool {
	s = strings.ToLower(s)
	for _, v := range a {
		if strings.ToLower(v) == s {
			return true
		}
	}
	return false
}

func (p *QZString) JSONString() string { return ObjectToJSON(p) }

func QZResultFromStringE(s string) (*QZResult, error) {
	p := new(QZResult)
	if err := zerlhost_Unmarshal(s, p); err != nil {
		return nil, err
	}
	return p, nil
}

func QZResultFromString(s string) *QZResult {
	p, _ := QZResultFromStringE(s)
	return p
}

func GetOSArgs() []string { return os.Args }

func ReadLineFromBufioReader(r *bufio.Reader) (string, bool, error) {
	if r == nil {
		return "", false, errors.New("nil reader")
	}
	line, err := r.ReadString('\n')
	if err == io.EOF {
		return line, true, nil
	}
	return line, false, err
}
)";

struct SimpleEvent {
  go::String Type;
  go::String Value;
  void Init(std::string_view t, std::string_view v) {
    Type = go::String::make(t);
    Value = go::String::make(v);
  }
};
SimpleEvent* CreateSimpleEvent(std::string_view t, std::string_view v) {
  auto* e = static_cast<SimpleEvent*>(rt::gc_alloc(sizeof(SimpleEvent), true));
  e->Init(t, v);
  return e;
}

struct ExitCallback : go::Func<void()> {};

}  // namespace

// Console output and reflection, shared with the builtin table.
void register_zk_runner_parts(host::Table& t) {
  t.func<&zk::Sprintf>("Spr")
      .func<&zk::Pl>("Pl")
      .func<&zk::Printfln>("Printfln")
      .func<&zk::Plv>("Plv")
      .func<&zk::Plvs>("Plvs")
      .func<&zk::Plvsr>("Plvsr")
      .func<&zk::PlErr>("PlErr")
      .func<&zk::PlErrString>("PlErrString")
      .func<&zk::CheckError>("CheckError")
      .func<&zk::CheckErrorString>("CheckErrorString");
  t.func<&zk::SetVar>("SetVar")
      .func<&zk::GetVar>("GetVar")
      .func<&zk::SetValue>("SetValue")
      .func<&zk::GetValue>("GetValue")
      .func<&zk::TypeOfValue>("TypeOfValue")
      .func<&zk::TypeOfValueReflect>("TypeOfValueReflect")
      .func<&zk::BitXor>("BitXor")
      .func<&zk::RemoveItemsInArray>("RemoveItemsInArray")
      .func<&zk::DeepClone>("DeepClone")
      .func<&zk::DeepCopyFromTo>("DeepCopyFromTo");
}

std::string zk_long_key() { return std::string(kCodeHostPrefix) + "/morvik/zk"; }

#define Z(name) func<&zk::name>(#name)
#define ZI(name) func<&IntFn<&zk::name>::call>(#name)
#define W(name) func<&name>(#name)

std::shared_ptr<host::Table> make_zk_table() {
  auto tp = std::make_shared<host::Table>("zk");
  host::Table& t = *tp;
  t.import("bufio").import("errors").import("fmt").import("math").import("os").import("reflect").import("strings").import("time");
  t.extern_type<IoReader>("io.Reader", "io").extern_type<IoWriter>("io.Writer", "io");

  // Types.
  t.type<zk::QZString>("QZString")
      .field("value", &zk::QZString::value)
      .field("Err", &zk::QZString::Err)
      .field("Obj", &zk::QZString::Obj)
      .method<&zk::QZString::String>("String")
      .method<&zk::QZString::Length>("Length")
      .method<&zk::QZString::Error>("Error")
      .method<&zk::QZString::ErrorString>("ErrorString")
      .method<&QZErrorStringF>("ErrorStringF")
      .method<&zk::QZString::IsError>("IsError")
      .method<&zk::QZString::StringEmptyIfError>("StringEmptyIfError")
      .method<&zk::QZString::EQ>("EQ")
      .method<&zk::QZString::Equals>("Equals")
      .method<&zk::QZString::EqualsIgnoreCase>("EqualsIgnoreCase")
      .method<&zk::QZString::StartsWith>("StartsWith")
      .method<&zk::QZString::EndsWith>("EndsWith")
      .method<&zk::QZString::Contains>("Contains")
      .method<&zk::QZString::IsEmpty>("IsEmpty")
      .method<&zk::QZString::IsEmptyTrim>("IsEmptyTrim")
      .method<&zk::QZString::ContainsInHtmlAttributeString>("ContainsInHtmlAttributeString")
      .method<&zk::QZString::InitWithString>("InitWithString")
      .method<&zk::QZString::Set>("Set")
      .method<&zk::QZString::Trim>("Trim")
      .method<&zk::QZString::Replace>("Replace")
      .method<&zk::QZString::RegReplace>("RegReplace")
      .method<&zk::QZString::CutToLen>("CutToLen")
      .method<&zk::QZString::SplitLines>("SplitLines")
      .method<&zk::QZString::SplitLines>("List")
      .method<&zk::QZString::SplitLines>("ToStringList")
      .method<&zk::QZString::ToStringListRemoveEmpty>("ToStringListRemoveEmpty")
      .method<&zk::QZString::RegFindAll>("RegFindAll")
      .method<&zk::QZString::RegFindFirst>("RegFindFirst")
      .method<&zk::QZString::Print>("Print")
      .method<&zk::QZString::PrintWithPrefixTime>("PrintWithPrefixTime")
      .method<&zk::QZString::PrintWithPrefixTimeLast>("PrintWithPrefixTimeLast")
      .method<&zk::QZString::PrintWithTimeLast>("PrintWithTimeLast")
      .method<&zk::QZString::PrintResultWithTimeLast>("PrintResultWithTimeLast")
      .method<&zk::QZString::PlErr>("PlErr")
      .method<&zk::QZString::PlSuccessOrErr>("PlSuccessOrErr")
      .method<&zk::QZString::Save>("Save");
  t.type<zk::QZCollection>("QZCollection")
      .field("Content", &zk::QZCollection::Content)
      .method<&zk::QZCollection::InitX>("InitX")
      .method<&zk::QZCollection::Length>("Length")
      .method<&zk::QZCollection::Size>("Size")
      .method<&zk::QZCollection::AddOrSet>("AddOrSet")
      .method<&zk::QZCollection::AddOrSetExcludeEmpty>("AddOrSetExcludeEmpty")
      .method<&zk::QZCollection::Contains>("Contains")
      .method<&zk::QZCollection::Remove>("Remove")
      .method<&zk::QZCollection::GetList>("GetList")
      .method<&zk::QZCollection::GetSortedList>("GetSortedList")
      .method<&zk::QZCollection::GetListString>("GetListString");
  t.type<zk::QZResult>("QZResult").field("Status", &zk::QZResult::Status).field("Value", &zk::QZResult::Value);
  t.type<zk::QZStringSlice>("QZStringSlice").field("list", &zk::QZStringSlice::list);
  t.type<SimpleEvent>("SimpleEvent")
      .field("Type", &SimpleEvent::Type)
      .field("Value", &SimpleEvent::Value)
      .method<&SimpleEvent::Init>("Init");
  t.type<zk::RandomX>("RandomX")
      .field("r", &zk::RandomX::r)
      .method<&zk::RandomX::Randomize>("Randomize")
      .method<&zk::RandomX::Int64>("Int64")
      .method<&RandomXInt>("Int")
      .method<&zk::RandomX::Float64>("Float64")
      .method<&zk::RandomX::Int64N>("Int64N");
  t.extern_type<gostd::smtp::GoServerInfo>("smtp.ServerInfo", "net/smtp");
  t.type<PlainAuthRec>("PlainAuth")
      .field("identity", &PlainAuthRec::identity)
      .field("username", &PlainAuthRec::username)
      .field("password", &PlainAuthRec::password)
      .field("host", &PlainAuthRec::host)
      .method<&PlainStart>("Start")
      .method<&PlainNext>("Next");
  t.type<LoginAuthRec>("LoginAuth")
      .field("username", &LoginAuthRec::username)
      .field("password", &LoginAuthRec::password)
      .method<&LoginStart>("Start")
      .method<&LoginNext>("Next");
  t.type<ServerInfoRec>("ServerInfo")
      .field("Name", &ServerInfoRec::Name)
      .field("TLS", &ServerInfoRec::TLS)
      .field("Auth", &ServerInfoRec::Auth);
  t.type<ExitCallback>("ExitCallback");
  t.declared("QZStringArray", host::Table::Kind::Type);

  // Variables and the constant.
  t.var("DebugModeG", &zk::DebugModeG)
      .var("GlobalEnvSetG", &zk::GlobalEnvSetG)
      .var("TimeFormat", &zk::TimeFormat.cell)
      .var("TimeFormatCompact", &zk::TimeFormatCompact.cell)
      .var("TimeFormatCompact2", &zk::TimeFormatCompact2.cell)
      .var("TimeFormatMS", &zk::TimeFormatMS.cell)
      .untyped("QZDEF_BUFFER_LEN", std::to_string(zk::QZDEF_BUFFER_LEN), host::Literal::Int);

  // Error texts.
  t.func<&zk::ErrorStringToError>("ErrorStringToError")
      .func<&zk::ErrToStr>("ErrToStr")
      .W(ErrToStrF)
      .func<&zk::ErrorToString>("ErrorToString")
      .Z(GenerateErrorString)
      .W(GenerateErrorStringF)
      .func<&GenerateErrorStringF>("ErrStrF")
      .Z(GetErrorString)
      .Z(GetErrorStringSafely)
      .Z(IsErrorString);

  // QZString.
  t.Z(CreateString)
      .Z(CreateStringEmpty)
      .Z(CreateStringError)
      .W(CreateStringErrorF)
      .Z(CreateStringErrorFromQZError)
      .Z(CreateStringSimple)
      .Z(CreateStringSuccess)
      .Z(CreateStringWithObject)
      .func<&CreateStringErrorF>("GenerateErrorStringFQZ")
      .func<&zk::CreateStringError>("GenerateErrorStringQZ")
      .Z(LoadStringQZ)
      .Z(RegFindFirstQZ);

  // Strings.
  t.Z(Contains)
      .Z(ContainsIgnoreCase)
      .Z(EndsWith)
      .Z(EndsWithIgnoreCase)
      .Z(EnsureValidFileNameX)
      .ZI(FindFirstDiffIndex)
      .Z(FindSamePrefix)
      .ZI(GetSliceMaxLen)
      .W(InStrings)
      .Z(IsEmptyTrim)
      .Z(IsValidEmail)
      .W(JoinLines)
      .W(JoinLinesBySeparator)
      .Z(RemoveBOM)
      .Z(Replace)
      .W(Split)
      .W(SplitLines)
      .W(SplitLinesRemoveEmpty)
      .ZI(SplitN)
      .Z(StartsWith)
      .Z(StartsWithBOM)
      .Z(StartsWithDigit)
      .Z(StartsWithIgnoreCase)
      .Z(StartsWithUpper)
      .W(StringReplace)
      .Z(ToLower)
      .Z(ToUpper)
      .Z(Trim)
      .Z(TrimCharSet);

  // Regular expressions.
  t.Z(RegContains)
      .ZI(RegFindAll)
      .Z(RegFindAllGroups)
      .ZI(RegFindFirst)
      .ZI(RegFindFirstIndex)
      .Z(RegMatch)
      .Z(RegReplace)
      .Z(RegStartsWith);

  // Collections and lists.
  t.Z(ByteSliceToStringDec)
      .Z(ContainsIn)
      .Z(ContainsInStringList)
      .Z(CreateQZCollection)
      .Z(DeleteItemInInt64Array)
      .Z(DeleteItemInIntArray)
      .Z(DeleteItemInStringArray)
      .Z(GetGlobalEnvList)
      .Z(GetGlobalEnvString)
      .Z(GetStringSliceFilled)
      .Z(GetValueOfMSS)
      .Z(HasGlobalEnv)
      .Z(IndexInStringList)
      .Z(IndexInStringListFromEnd)
      .Z(Int64ArrayToFloat64Array)
      .Z(Len64)
      .Z(RemoveGlobalEnv)
      .Z(SetGlobalEnv)
      .func<&zk::UnmarshalTo>("zerlhost_Unmarshal");

  // The event record.
  t.W(CreateSimpleEvent);

  // Command line.
  t.W(AnalyzeCommandLineParamter)
      .W(GetAllOSParameters)
      .W(GetAllParameters)
      .W(GetAllSwitches)
      .ZI(GetParameterByIndexWithDefaultValue)
      .Z(GetSwitchWithDefaultInt64Value)
      .ZI(GetSwitchWithDefaultIntValue)
      .Z(GetSwitchWithDefaultValue)
      .Z(IfSwitchExists)
      .Z(IfSwitchExistsWhole)
      .W(ParseCommandLine);

  // Console, environment, folders.
  t.Z(EnsureMakeDirs)
      .Z(EnsureMakeDirsE)
      .Z(GetApplicationPath)
      .Z(GetCurrentDir)
      .Z(GetEnv)
      .Z(GetInputBufferedScan)
      .W(GetInputPasswordf)
      .W(GetInputf)
      .Z(GetOSName)
      .Z(GetRuntimeStack)
      .Z(GetUserInput)
      .W(JoinPath)
      .ZI(SleepMilliSeconds)
      .ZI(SleepSeconds);

  // Time.
  t.Z(GetNowDateString)
      .ZI(GetNowMinutesInDay)
      .Z(GetNowTimeOnlyStringBeijing)
      .Z(GetNowTimeString)
      .Z(GetNowTimeStringFormal)
      .Z(GetNowTimeStringFormat)
      .Z(GetNowTimeStringHourMinute)
      .Z(GetTimeStringDiffMS)
      .Z(IsYesterday)
      .Z(NowToFileName)
      .Z(NowToStrUTC)
      .func<&TFormatTime>("zerlhost_FormatTime")
      .func<&TGetTimeStamp>("zerlhost_GetTimeStamp")
      .func<&TGetTimeStampMid>("zerlhost_GetTimeStampMid")
      .func<&TGetTimeStampNano>("zerlhost_GetTimeStampNano")
      .func<&TGetTimeFromUnixTimeStamp>("zerlhost_GetTimeFromUnixTimeStamp")
      .func<&TGetTimeFromUnixTimeStampMid>("zerlhost_GetTimeFromUnixTimeStampMid")
      .func<&TStrToTime>("zerlhost_StrToTime")
      .func<&TStrToTimeCompact>("zerlhost_StrToTimeCompact")
      .func<&TStrToTimeCompactNoError>("zerlhost_StrToTimeCompactNoError")
      .func<&TStrToTimeByFormat>("zerlhost_StrToTimeByFormat")
      .source(kTimeSource)
      .declared("FormatTime")
      .declared("GetTimeStamp")
      .declared("GetTimeStampMid")
      .declared("GetTimeStampNano")
      .declared("GetTimeFromUnixTimeStamp")
      .declared("GetTimeFromUnixTimeStampMid")
      .declared("StrToTime")
      .declared("StrToTimeCompact")
      .declared("StrToTimeCompactNoError")
      .declared("StrToTimeByFormat");

  // Random.
  t.W(CalCosineSimilarityBetweenFloatsBig)
      .W(Float32ArrayToFloat64Array)
      .ZI(GenerateRandomFloats)
      .ZI(GenerateRandomString)
      .Z(GetRandomInt64InRange)
      .Z(GetRandomInt64LessThan)
      .ZI(GetRandomIntInRange)
      .ZI(GetRandomIntLessThan)
      .W(GetRandomSubDualList)
      .Z(GetRandomizeInt64ArrayCopy)
      .W(GetRandomizeIntArrayCopy)
      .Z(GetRandomizeStringArrayCopy)
      .W(JoinDualList)
      .W(NewRandomGenerator)
      .Z(Randomize)
      .W(ShuffleStringArray);

  // Conversions.
  t.Z(ByteToHex)
      .Z(Float64ToStr)
      .W(FormatStringSliceSlice)
      .Z(Int64ToStr)
      .W(IntToKMGT)
      .ZI(IntToStr)
      .W(IntToWYZ)
      .Z(StrToBool)
      .Z(StrToFloat64)
      .Z(StrToFloat64WithDefaultValue)
      .ZI(StrToInt)
      .Z(StrToInt64WithDefaultValue)
      .ZI(StrToIntPositive)
      .ZI(StrToIntWithDefaultValue);

  // Whole files.
  t.Z(AppendStringToFile)
      .Z(IfFileExists)
      .Z(IsDirectory)
      .Z(IsFile)
      .ZI(LoadBytes)
      .ZI(LoadBytesFromFileE)
      .Z(LoadStringFromFile)
      .Z(LoadStringFromFileB)
      .Z(LoadStringFromFileE)
      .Z(LoadStringFromFileWithDefault)
      .Z(SaveStringToFile)
      .Z(SaveStringToFileE);

  // Paths and file lists.
  t.Z(AddLastSubString)
      .W(GenerateFileListInDir)
      .W(GenerateFileListRecursively)
      .W(GenerateFileListRecursivelyWithExclusive)
      .Z(GetAvailableFileName)
      .Z(GetDirOfFilePath)
      .Z(GetFileExt)
      .Z(GetFilePathSeperator)
      .Z(GetLastComponentOfFilePath)
      .Z(RemoveFile)
      .Z(RemoveFileExt)
      .Z(RemoveLastSubString);

  // List and map formats.
  t.W(AppendDualLineList)
      .W(AppendSimpleMapFromFile)
      .Z(LoadDualLineList)
      .W(LoadDualLineListFromString)
      .func<&zk::LoadJSONMapStringFloat64ArrayFromFile>("LoadJSONMapStringFloat64ArrayFromFile")
      .Z(LoadSimpleMapFromDir)
      .Z(LoadSimpleMapFromFile)
      .Z(LoadSimpleMapFromFileE)
      .Z(LoadSimpleMapFromString)
      .Z(LoadSimpleMapFromStringE)
      .Z(LoadStringList)
      .W(LoadStringListAsMap)
      .W(LoadStringListAsMapRemoveEmpty)
      .Z(LoadStringListBuffered)
      .Z(LoadStringListFromFile)
      .Z(LoadStringListRemoveEmpty)
      .W(RemoveDuplicateInDualLineList)
      .Z(ReplaceLineEnds)
      .Z(RestoreLineEnds)
      .W(SaveDualLineList)
      .W(SaveSimpleMapToFile)
      .W(SaveStringList)
      .W(SaveStringListBuffered)
      .W(SaveStringListBufferedByRange)
      .W(SaveStringListWin)
      .W(SimpleMapToString);

  // Base folder, temporary files, processes.
  t.W(CopyFile)
      .Z(CreateTempFile)
      .Z(EnsureBasePath)
      .W(Exit)
      .W(GetCurrentThreadID)
      .Z(RunWinFileWithSystemDefault)
      .W(SystemCmd);

  // Log, debug buffer, clipboard.
  t.Z(AddDebug)
      .W(AddDebugF)
      .Z(ClearDebug)
      .Z(GetClipText)
      .Z(GetClipboardTextDefaultEmpty)
      .Z(GetClipboardTextWithDefault)
      .Z(GetDebug)
      .Z(GetTextFromFileOrClipboard)
      .W(LogWithTime)
      .W(LogWithTimeCompact)
      .Z(SetClipText)
      .Z(SetLogFile);

  // Encodings.
  t.W(BytesToHex)
      .W(DecodeFromBase64)
      .Z(DecodeStringCustom)
      .Z(DecodeStringSimple)
      .Z(DecodeStringUnderline)
      .Z(EncodeStringCustom)
      .Z(EncodeStringCustomEx)
      .Z(EncodeStringSimple)
      .Z(EncodeStringUnderline)
      .Z(EncodeToBase64)
      .Z(GetRandomByte)
      .Z(HexToBytes)
      .ZI(HexToInt)
      .Z(MD5Encrypt);

  // JSON.
  t.Z(FromJSON)
      .Z(FromJSONWithDefault)
      .Z(GetJSONNode)
      .Z(GetMSIStringWithDefault)
      .Z(JSONToMapStringFloat64Array)
      .Z(JSONToMapStringString)
      .Z(JSONToObject)
      .Z(JSONToObjectE)
      .Z(JSONToStringArray)
      .Z(LoadJSONFromFile)
      .Z(LoadMSSFromJSONFile)
      .Z(MSSFromJSON)
      .Z(ObjectToJSON)
      .Z(ObjectToJSONIndent)
      .Z(SafelyGetFloat64ForKeyWithDefault)
      .Z(SafelyGetIntForKeyWithDefault)
      .Z(SafelyGetStringForKeyWithDefault)
      .Z(SaveJSONIndentToFile)
      .Z(SaveJSONToFile)
      .Z(SaveMSSToJSONFile)
      .Z(ToJSON)
      .Z(ToJSONIndent)
      .Z(ToJSONIndentWithDefault)
      .Z(ToJSONWithDefault);

  t.func<&JSONLookup>("zerlhost_JSONLookup")
      .func<&JSONNodeGet>("zerlhost_JSONNodeGet")
      .func<&JSONNodeString>("zerlhost_JSONNodeString")
      .func<&JSONNodeFloat64>("zerlhost_JSONNodeFloat64")
      .func<&JSONNodeBool>("zerlhost_JSONNodeBool")
      .func<&JSONNodeSize>("zerlhost_JSONNodeSize")
      .func<&JSONNodeKeys>("zerlhost_JSONNodeKeys")
      .func<&JSONNodeValue>("zerlhost_JSONNodeValue")
      .source(kJSONNodeSource)
      .declared("GetJSONNodeAny")
      .declared("GetJSONSubNodeAny")
      .declared("GetJSONSubNode");

  // XML.
  t.Z(EncodeToXMLString).Z(FlattenXML).W(GetMSSArrayFromXML).Z(GetMSSFromXML).Z(ReshapeXML);

  // HTTP replies (those over *http.Request are in zk_http_exports.cpp).
  t.Z(GetSuccessValue);

  // SMTP authenticators.
  t.W(GetLoginAuth).W(GetPlainAuth);
  // The net entries first: when they bring NewSSHClient over the SSH package's own Client, that
  // one stands and the handle of this file is not declared.
  register_zk_http_parts(t);
  if (!t.has("NewSSHClient"))
    t.func<&SSHNew>("zerlhost_SSHNew")
        .func<&SSHRun>("zerlhost_SSHRun")
        .func<&SSHDownload>("zerlhost_SSHDownload")
        .func<&SSHUpload>("zerlhost_SSHUpload")
        .func<&SSHClose>("zerlhost_SSHClose")
        .source(kSSHSource)
        .declared("NewSSHClient");

  // Ciphers: data and text forms.
  t.Z(DecryptDataByQZDEE)
      .Z(DecryptDataByQZDEF)
      .Z(DecryptStringByQZDEE)
      .Z(DecryptStringByQZDEF)
      .Z(DecryptStringByQZTE)
      .Z(EncryptDataByQZDEE)
      .Z(EncryptDataByQZDEF)
      .Z(EncryptStringByQZDEE)
      .Z(EncryptStringByQZDEF)
      .Z(EncryptStringByQZTE)
      .Z(SumBytes);

  // Stream and file forms.
  t.func<&file_form<&zk::DecryptFileByQZDEF>>("DecryptFileByQZDEF")
      .Z(DecryptFileByQZDEFS)
      .func<&file_form<&zk::DecryptFileByQZDEFStream>>("DecryptFileByQZDEFStream")
      .Z(DecryptFileByQZDEFStreamS)
      .W(DecryptStreamByQZDEF)
      .func<&file_form<&zk::EncryptFileByQZDEF>>("EncryptFileByQZDEF")
      .Z(EncryptFileByQZDEFS)
      .func<&file_form<&zk::EncryptFileByQZDEFStream>>("EncryptFileByQZDEFStream")
      .Z(EncryptFileByQZDEFStreamS)
      .func<&file_form<&zk::EncryptFileByQZDEFWithHeader>>("EncryptFileByQZDEFWithHeader")
      .W(EncryptStreamByQZDEF);

  // AES.
  t.W(AESDecrypt).W(AESEncrypt).W(Pkcs7Padding);

  // URL and HTTP client.
  t.Z(AnalyzeURLParams)
      .Z(DownloadBytes)
      .Z(DownloadFile)
      .W(DownloadPage)
      .W(DownloadPageByMap)
      .W(DownloadPageUTF8)
      .Z(GetLastComponentOfUrl)
      .Z(JoinURL)
      .W(PostRequest)
      .W(PostRequestBytesWithMSSHeaderX)
      .W(PostRequestBytesX)
      .W(PostRequestX)
      .Z(UrlDecode)
      .Z(UrlEncode)
      .Z(UrlEncode2);

  // Character sets.
  t.func<&charset::ConvertStringToUTF8>("ConvertStringToUTF8")
      .func<&charset::ConvertToGB18030>("ConvertToGB18030")
      .func<&charset::ConvertToGB18030Bytes>("ConvertToGB18030Bytes")
      .W(ConvertToUTF8);

  t.source(kGoSource).declared("QZResultFromStringE").declared("QZResultFromString").declared("GetOSArgs");
  t.declared("ReadLineFromBufioReader");
  t.func<&NowCompact2>("zerlhost_NowCompact2").source(kPrintSource);
  for (const char* name : {"Pr", "Prl", "Pln", "Printf", "Prf", "Errf", "Fpl", "Fpr", "PlVerbose", "PlNow", "PlvWithError",
                           "PlErrSimple", "PlSimpleErrorString", "PlQZErr", "PlErrWithPrefix", "PlAndExit",
                           "PlErrSimpleAndExit", "PlErrAndExit", "Fatalf", "FatalErr", "FatalErrf", "CheckErr", "CheckErrf",
                           "CheckErrCompact", "CheckErrorFunc", "IsFloat64NearlyEqual", "KindOfValueReflect", "ParseHexColor"})
    t.declared(name);
  register_zk_runner_parts(t);
  register_zk_sql_parts(t);
  return tp;
}

#undef Z
#undef ZI
#undef W

}  // namespace zerl
