// The script package net/url: a host table over the net/url core. URL and Userinfo are host
// records with Go's layout; Values, Error and the small methods are Go declarations.
#pragma once

#include <memory>

#include "interp/host/table.h"
#include "stdlib/net/url/url.h"

namespace zerl::gostd::url {

struct GoUserinfo {
  go::String username, password;
  bool passwordSet;
};

struct GoURL {
  go::String Scheme, Opaque;
  GoUserinfo* User;
  go::String Host, Path, RawPath;
  bool OmitHost, ForceQuery;
  go::String RawQuery, Fragment, RawFragment;
};

// url.Values (map[string][]string) as a field of another package's record.
struct GoValues {
  rt::GoMap* m;
};

URL FromGo(const GoURL& u);
GoURL* ToGo(const URL& u);  // a collected copy
// The map's contents; a nil map gives an empty Values.
Values FromGo(GoValues v);

std::shared_ptr<host::Table> Table();

}  // namespace zerl::gostd::url
