// os/user natives: the password and group databases through the reentrant C calls.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <tuple>
#include <vector>

#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {
namespace {

// found, uid, gid, username, gecos, home, errno
using PwResult = std::tuple<bool, std::string, std::string, std::string, std::string, std::string, go::Int>;
// found, gid, name, errno
using GrResult = std::tuple<bool, std::string, std::string, go::Int>;

// Calls fn(buf, size) with a growing buffer while it reports ERANGE.
template <class F>
int with_buffer(F fn) {
  std::vector<char> buf(1024);
  for (;;) {
    int e = fn(buf.data(), buf.size());
    if (e != ERANGE || buf.size() >= (1u << 24)) return e;
    buf.resize(buf.size() * 2);
  }
}

PwResult lookup_user(bool by_name, std::string name, go::Int uid) {
  PwResult out{};
  int e = with_buffer([&](char* buf, size_t n) {
    struct passwd pw, *res = nullptr;
    int r = by_name ? ::getpwnam_r(name.c_str(), &pw, buf, n, &res)
                    : ::getpwuid_r(uid_t(uid), &pw, buf, n, &res);
    if (r == 0 && res) {
      std::string gecos = pw.pw_gecos ? pw.pw_gecos : "";
      if (auto c = gecos.find(','); c != std::string::npos) gecos.resize(c);
      out = PwResult{true, std::to_string(pw.pw_uid), std::to_string(pw.pw_gid), pw.pw_name, gecos,
                     pw.pw_dir ? pw.pw_dir : "", 0};
    }
    return r;
  });
  // Not found is reported by a null result, whatever errno some libcs leave.
  if (e == ENOENT || e == ESRCH || e == EBADF || e == EPERM) e = 0;
  std::get<6>(out) = e;
  return out;
}

GrResult lookup_group(bool by_name, std::string name, go::Int gid) {
  GrResult out{};
  int e = with_buffer([&](char* buf, size_t n) {
    struct group gr, *res = nullptr;
    int r = by_name ? ::getgrnam_r(name.c_str(), &gr, buf, n, &res)
                    : ::getgrgid_r(gid_t(gid), &gr, buf, n, &res);
    if (r == 0 && res) out = GrResult{true, std::to_string(gr.gr_gid), gr.gr_name, 0};
    return r;
  });
  if (e == ENOENT || e == ESRCH || e == EBADF || e == EPERM) e = 0;
  std::get<3>(out) = e;
  return out;
}

std::vector<std::string> group_list(std::string name, go::Int gid) {
  std::vector<gid_t> ids(64);
  int n = int(ids.size());
  while (::getgrouplist(name.c_str(), gid_t(gid), ids.data(), &n) < 0) {
    if (n <= int(ids.size())) n = int(ids.size()) * 2;
    if (n > 65536) return {};
    ids.resize(size_t(n));
  }
  std::vector<std::string> out;
  for (int i = 0; i < n; i++) out.push_back(std::to_string(ids[size_t(i)]));
  return out;
}

}  // namespace

void register_user_natives() {
  const char* P = "os/user";
  bind<lookup_user>(P, "lookupUser");
  bind<lookup_group>(P, "lookupGroup");
  bind<group_list>(P, "groupList");
}

}  // namespace zerl::stdlib
