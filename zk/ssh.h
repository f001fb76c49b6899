// SSH client with password authentication: the server's host key must be listed in the user's
// own ~/.ssh/known_hosts (checked before any password is sent); commands and SFTP transfers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "zk/goerr.h"

namespace zerl::zk {

class SSHClient {
 public:
  ~SSHClient();
  SSHClient(const SSHClient&) = delete;
  SSHClient& operator=(const SSHClient&) = delete;

  bool connected() const { return session_ != nullptr; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }
  const std::string& user() const { return user_; }

  // Runs the command in a new session: standard output and error output in arrival order; a
  // non-zero exit gives "Process exited with status N" beside the output.
  std::tuple<std::string, Error> CombinedOutput(std::string_view command);
  // SFTP: the remote file into the local path (created or truncated, 0666 less umask, synced).
  Error Download(std::string_view remote, std::string_view local);
  // SFTP: the local file to the remote path (created or truncated).
  Error Upload(std::string_view local, std::string_view remote);
  Error Close();

 private:
  friend std::tuple<std::shared_ptr<SSHClient>, Error> NewSSHClient(std::string_view, int64_t, std::string_view,
                                                                    std::string_view);
  SSHClient() = default;
  void* session_ = nullptr;  // ssh_session
  std::string host_, user_;
  int port_ = 22;
};

// Connects (port 0 means 22) with a 20-second bound on connecting, key exchange and
// authentication. The handle comes back in every case; after a failure it holds no connection.
std::tuple<std::shared_ptr<SSHClient>, Error> NewSSHClient(std::string_view host, int64_t port, std::string_view user,
                                                          std::string_view password);

// The runner's SSH script source: spec is "host:port:user:password:remote path"; with fewer
// parts, base/ssh.cfg's content followed by name. The file goes through a temporary file in
// base/tmp, removed on every way out. The text, or an error text.
std::string DownloadStringFromSSH(std::string_view base, std::string_view spec, std::string_view name);

}  // namespace zerl::zk
