#include "zk/ssh.h"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/process.h"

namespace zerl::zk {
namespace {

constexpr long kBoundSeconds = 20;

ssh_session S(void* p) { return static_cast<ssh_session>(p); }

std::string SftpErrorText(sftp_session sftp, const char* op, std::string_view path) {
  int code = sftp ? sftp_get_error(sftp) : -1;
  std::string p(path);
  switch (code) {
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_NO_SUCH_PATH:
      return std::string(op) + " " + p + ": file does not exist";
    case SSH_FX_PERMISSION_DENIED:
      return std::string(op) + " " + p + ": permission denied";
    case SSH_FX_FILE_ALREADY_EXISTS:
      return std::string(op) + " " + p + ": file already exists";
    default:
      return "sftp: " + std::string(op) + " " + p + ": failure (code " + std::to_string(code) + ")";
  }
}

struct Sftp {
  sftp_session s = nullptr;
  ~Sftp() {
    if (s) sftp_free(s);
  }
};

}  // namespace

SSHClient::~SSHClient() { Close(); }

Error SSHClient::Close() {
  if (session_) {
    ssh_disconnect(S(session_));
    ssh_free(S(session_));
    session_ = nullptr;
  }
  return NoError();
}

std::tuple<std::shared_ptr<SSHClient>, Error> NewSSHClient(std::string_view host, int64_t port, std::string_view user,
                                                          std::string_view password) {
  std::shared_ptr<SSHClient> c(new SSHClient());
  c->host_ = std::string(host);
  c->user_ = std::string(user);
  c->port_ = port == 0 ? 22 : int(port);
  std::string addr = c->host_ + ":" + std::to_string(c->port_);
  if (port < 0 || port > 65535) return {c, NewError("dial tcp: address " + addr + ": invalid port")};

  ssh_session s = ssh_new();
  if (!s) return {c, NewError("ssh: cannot make a session")};
  long timeout = kBoundSeconds;
  int no = 0;
  unsigned int p = unsigned(c->port_);
  const char* home = getenv("HOME");
  std::string known = home && *home ? std::string(home) + "/.ssh/known_hosts" : "/nonexistent/known_hosts";
  ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &no);  // no ~/.ssh/config, no global config
  ssh_options_set(s, SSH_OPTIONS_HOST, c->host_.c_str());
  ssh_options_set(s, SSH_OPTIONS_PORT, &p);
  ssh_options_set(s, SSH_OPTIONS_USER, c->user_.c_str());
  ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &timeout);
  ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, known.c_str());
  ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");

  auto fail = [&](std::string text) {
    ssh_disconnect(s);
    ssh_free(s);
    return std::tuple<std::shared_ptr<SSHClient>, Error>{c, NewError(std::move(text))};
  };
  if (ssh_connect(s) != SSH_OK) return fail("ssh: connect to " + addr + ": " + ssh_get_error(s));
  // The host key, before anything about the user goes over the wire.
  if (access(known.c_str(), R_OK) != 0) return fail("ssh: handshake failed: knownhosts: no known hosts file " + known);
  switch (ssh_session_is_known_server(s)) {
    case SSH_KNOWN_HOSTS_OK:
      break;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
      return fail("ssh: handshake failed: knownhosts: key mismatch");
    case SSH_KNOWN_HOSTS_NOT_FOUND:
      return fail("ssh: handshake failed: knownhosts: no known hosts file " + known);
    default:
      return fail("ssh: handshake failed: knownhosts: key is unknown");
  }
  std::string pw(password);
  int rc = ssh_userauth_password(s, nullptr, pw.c_str());
  std::fill(pw.begin(), pw.end(), '\0');
  if (rc != SSH_AUTH_SUCCESS)
    return fail("ssh: handshake failed: ssh: unable to authenticate, attempted methods [none password], no supported methods remain");
  c->session_ = s;
  return {c, NoError()};
}

std::tuple<std::string, Error> SSHClient::CombinedOutput(std::string_view command) {
  if (!session_) return {"", NewError("ssh: not connected")};
  ssh_channel ch = ssh_channel_new(S(session_));
  if (!ch) return {"", NewError(std::string("ssh: ") + ssh_get_error(S(session_)))};
  std::string cmd(command);
  if (ssh_channel_open_session(ch) != SSH_OK || ssh_channel_request_exec(ch, cmd.c_str()) != SSH_OK) {
    std::string e = std::string("ssh: ") + ssh_get_error(S(session_));
    ssh_channel_free(ch);
    return {"", NewError(e)};
  }
  std::string out;
  char buf[16384];
  // A command may run as long as it likes; stdout and stderr are taken as they come.
  for (;;) {
    bool any = false;
    for (int is_stderr = 0; is_stderr < 2; is_stderr++) {
      int n = ssh_channel_read_timeout(ch, buf, sizeof buf, is_stderr, 50);
      if (n > 0) {
        out.append(buf, size_t(n));
        any = true;
      } else if (n == SSH_ERROR) {
        std::string e = std::string("ssh: ") + ssh_get_error(S(session_));
        ssh_channel_free(ch);
        return {out, NewError(e)};
      }
    }
    if (!any && ssh_channel_is_eof(ch)) break;
  }
  ssh_channel_send_eof(ch);
  int status = -1;
  for (int i = 0; i < 200 && (status = ssh_channel_get_exit_status(ch)) == -1; i++) usleep(10000);
  ssh_channel_close(ch);
  ssh_channel_free(ch);
  if (status != 0) return {out, NewError("Process exited with status " + std::to_string(status))};
  return {out, NoError()};
}

Error SSHClient::Download(std::string_view remote, std::string_view local) {
  if (!session_) return NewError("ssh: not connected");
  Sftp sftp{sftp_new(S(session_))};
  if (!sftp.s || sftp_init(sftp.s) != SSH_OK) return NewError(std::string("sftp: ") + ssh_get_error(S(session_)));
  std::string r(remote), l(local);
  sftp_file f = sftp_open(sftp.s, r.c_str(), O_RDONLY, 0);
  if (!f) return NewError(SftpErrorText(sftp.s, "open", r));
  int fd = open(l.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    sftp_close(f);
    return PathError("open", l, errno);
  }
  std::vector<char> buf(65536);
  Error err;
  for (;;) {
    ssize_t n = sftp_read(f, buf.data(), buf.size());
    if (n == 0) break;
    if (n < 0) {
      err = NewError(SftpErrorText(sftp.s, "read", r));
      break;
    }
    for (ssize_t off = 0; off < n && !err;) {
      ssize_t w = write(fd, buf.data() + off, size_t(n - off));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) err = PathError("write", l, w < 0 ? errno : EIO);
      else off += w;
    }
    if (err) break;
  }
  sftp_close(f);
  if (!err && fsync(fd) != 0) err = PathError("sync", l, errno);
  if (close(fd) != 0 && !err) err = PathError("close", l, errno);
  return err;
}

Error SSHClient::Upload(std::string_view local, std::string_view remote) {
  if (!session_) return NewError("ssh: not connected");
  std::string r(remote), l(local);
  int fd = open(l.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return PathError("open", l, errno);
  Sftp sftp{sftp_new(S(session_))};
  if (!sftp.s || sftp_init(sftp.s) != SSH_OK) {
    close(fd);
    return NewError(std::string("sftp: ") + ssh_get_error(S(session_)));
  }
  sftp_file f = sftp_open(sftp.s, r.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!f) {
    close(fd);
    return NewError(SftpErrorText(sftp.s, "open", r));
  }
  std::vector<char> buf(65536);
  Error err;
  for (;;) {
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = PathError("read", l, errno);
      break;
    }
    if (n == 0) break;
    if (sftp_write(f, buf.data(), size_t(n)) != n) {
      err = NewError(SftpErrorText(sftp.s, "write", r));
      break;
    }
  }
  close(fd);
  if (sftp_close(f) != SSH_NO_ERROR && !err) err = NewError(SftpErrorText(sftp.s, "close", r));
  return err;
}

std::string DownloadStringFromSSH(std::string_view base, std::string_view spec, std::string_view name) {
  std::vector<std::string> parts = gocore::SplitN(spec, ":", -1);
  if (parts.size() != 5) {
    std::string cfg = LoadStringFromFile(std::string(base) + "/ssh.cfg");
    parts = gocore::SplitN(cfg + std::string(name), ":", -1);
    if (parts.size() != 5) return GenerateErrorString("invalid ssh config: ");
  }
  int64_t port = 22;
  if (!gocore::ParseInt64(parts[1], &port)) port = 22;
  auto [client, err] = NewSSHClient(parts[0], port, parts[2], parts[3]);
  if (err) return GenerateErrorString("failed to create SSH client: " + err.text);
  std::string tmp_dir = std::string(base) + "/tmp";
  if (Error e = EnsureMakeDirsE(tmp_dir)) return GenerateErrorString("failed to create tmp dir: " + e.text);
  auto [tmp, terr] = CreateTempFile(tmp_dir, "");
  if (terr) return GenerateErrorString("failed to create tmp dir: " + terr.text);
  struct Remove {
    std::string path;
    ~Remove() { unlink(path.c_str()); }
  } remove_tmp{tmp};
  if (Error e = client->Download(parts[4], tmp)) return GenerateErrorString("failed to download file: " + e.text);
  return LoadStringFromFile(tmp);
}

}  // namespace zerl::zk
