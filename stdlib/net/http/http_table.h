// The script packages net/http and net/http/cookiejar: host tables over the client core, the
// cookie store and the server's sockets. Request is a host record with Go's layout, so that C++
// (the toolkit's reply helpers) reads the very Form a script's ParseForm filled; the rest of the
// packages (Header, Response, Client, Server, ServeMux ...) are Go declarations around natives.
#pragma once

#include <memory>

#include "interp/host/table.h"
#include "stdlib/net/http/cookie.h"
#include "stdlib/net/url/url_table.h"

namespace zerl::gostd::http {

// http.Header
struct GoHeader {
  rt::GoMap* m;
};

// io.ReadCloser
struct GoReadCloser : go::Iface {};

// http.Request
struct GoRequest {
  go::String Method;
  url::GoURL* URL;
  go::String Proto;
  go::Int ProtoMajor, ProtoMinor;
  GoHeader Header;
  GoReadCloser Body;
  long ContentLength;
  go::Slice<go::String> TransferEncoding;
  bool Close;
  go::String Host;
  url::GoValues Form, PostForm;
  GoHeader Trailer;
  go::String RemoteAddr, RequestURI;
};

// cookiejar.Jar: a handle of a cookie store.
struct GoJar {
  long h;
};

// Cookie stores by handle: scripts' jars and the toolkit's cookie stores are the same objects.
long RegisterJar(std::shared_ptr<CookieJar> jar);
std::shared_ptr<CookieJar> JarOf(long handle);  // null for an unknown handle
GoJar* NewGoJar(std::shared_ptr<CookieJar> jar);  // a collected *cookiejar.Jar

std::shared_ptr<host::Table> Table();           // net/http
std::shared_ptr<host::Table> CookieJarTable();  // net/http/cookiejar

// net/url, net/http, net/http/cookiejar and net/smtp into a registry.
void RegisterNetTables(host::Registry& r);

}  // namespace zerl::gostd::http
