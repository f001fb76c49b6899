// The script package net/smtp: a host table over the SMTP client core. Auth is a Go interface
// (a script's or the toolkit's authenticator drives the core's AUTH exchange); ServerInfo is a
// host record so that C++ authenticators read the same value.
#pragma once

#include <memory>

#include "interp/host/table.h"

namespace zerl::gostd::smtp {

struct GoServerInfo {
  go::String Name;
  bool TLS;
  go::Slice<go::String> Auth;
};

std::shared_ptr<host::Table> Table();

}  // namespace zerl::gostd::smtp
