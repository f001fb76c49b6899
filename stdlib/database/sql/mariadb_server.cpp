/*
 * Runs a private MariaDB server for tests, with its data, socket and log in a temporary folder.
 * The first call to shared() installs the data directory, starts the server, waits until root can
 * log in over the socket and creates the test user and database; later calls return the same
 * object. Callers learn of a missing installation through skipReason and of a failed start through
 * error. The destructor stops the server and deletes the folder.
 */
#include "stdlib/database/sql/mariadb_server.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "stdlib/database/sql/sql.h"

namespace zerl::gostd::sql::testing {

namespace fs = std::filesystem;

namespace {

// Names are in order of preference: each is tried in all four folders before the next one. The
// result is a full path, which execv needs as it does not search PATH, or empty when nothing
// matches.
std::string findBinary(std::initializer_list<const char*> names) {
  for (const char* n : names)
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/usr/local/sbin/", "/usr/local/bin/"})
      if (::access((std::string(dir) + n).c_str(), X_OK) == 0) return std::string(dir) + n;
  return "";
}

// Binding to port 0 makes the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning, so nothing reserves the number afterwards. A failure gives 0.
int freePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

// Runs argv with output into log; returns the child's pid, or waits and returns its status.
int spawn(const std::vector<std::string>& argv, const std::string& log, bool wait) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // the server dies with the test
    // Append mode lets the installer and the server write to the same log one after the other.
    FILE* f = std::fopen(log.c_str(), "a");
    if (f) {
      ::dup2(fileno(f), 1);
      ::dup2(fileno(f), 2);
    }
    // execv wants an array of pointers ending in null. The pointers refer to the strings in argv,
    // which outlive the call.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  if (!wait) return pid;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS. A program that could
  // not be executed shows up as exit code 127.
  return status;
}

std::string tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  return s.size() > 2000 ? s.substr(s.size() - 2000) : s;
}

}  // namespace

std::string MariaDBServer::addr() const { return "127.0.0.1:" + std::to_string(port); }

std::string MariaDBServer::dsn(const std::string& params) const {
  // params follows the database name directly, so it has to bring its own leading "?".
  return std::string(kUser) + ":" + kPassword + "@tcp(" + addr() + ")/" + kDatabase + params;
}

MariaDBServer& MariaDBServer::shared() {
  static MariaDBServer s;
  static bool started = false;
  if (started) return s;
  // Set before any work, so a failed start is not tried again: later callers get the same
  // skipReason or error at once.
  started = true;
  std::string server = findBinary({"mariadbd", "mysqld"});
  std::string install = findBinary({"mariadb-install-db", "mysql_install_db"});
  if (server.empty() || install.empty()) {
    s.skipReason = "mariadbd or mariadb-install-db is not installed (Debian package mariadb-server)";
    return s;
  }
  // mkdtemp replaces the X characters in place, which is why this is a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/zerl-mariadb-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    s.error = "cannot make a temporary folder";
    return s;
  }
  s.dir = tmpl;
  s.socket = s.dir + "/sock";
  std::string log = s.dir + "/server.log";
  std::vector<std::string> user;
  // The server refuses to run as root unless told so explicitly.
  if (::geteuid() == 0) user.push_back("--user=root");
  std::vector<std::string> init = {install, "--no-defaults", "--datadir=" + s.dir + "/data",
                                   "--auth-root-authentication-method=normal", "--skip-test-db",
                                   "--tmpdir=" + s.dir};  // parallel set-ups must not share /tmp
  init.insert(init.end(), user.begin(), user.end());
  // Waits for the installer, because the server needs the finished data directory.
  int st = spawn(init, log, true);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    s.error = "mariadb-install-db failed:\n" + tail(log);
    return s;
  }
  s.port = freePort();
  std::vector<std::string> run = {server, "--no-defaults", "--datadir=" + s.dir + "/data",
                                  "--socket=" + s.socket, "--port=" + std::to_string(s.port),
                                  "--bind-address=127.0.0.1", "--pid-file=" + s.dir + "/pid",
                                  "--tmpdir=" + s.dir, "--skip-name-resolve", "--skip-log-bin",
                                  "--innodb-buffer-pool-size=16M", "--log-error=" + log};
  run.insert(run.end(), user.begin(), user.end());
  s.pid = spawn(run, log, false);

  // Ready when root answers on the socket; then make the test user and database.
  std::string rootDSN = "root@unix(" + s.socket + ")/";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::optional<Error> err;
  while (true) {
    int status;
    // Checked first on each round so that a crash at startup is reported at once and not after the
    // deadline. The child is reaped by this call, so pid is cleared to keep the destructor from
    // signalling a number that may be reused.
    if (::waitpid(s.pid, &status, WNOHANG) == s.pid) {
      s.pid = 0;
      s.error = "mariadbd exited:\n" + tail(log);
      return s;
    }
    if (fs::exists(s.socket)) {
      auto db = DB::Open("mysql", rootDSN);
      err = db.value->Ping();
      if (!err) {
        // Order matters. Anonymous accounts go first, since one bound to a local host would be
        // matched ahead of the test user at '%'. The flush makes the server reread the directly
        // edited table, and the user must exist before the grant.
        for (const std::string& q : std::vector<std::string>{
                 "DELETE FROM mysql.global_priv WHERE User = ''", "FLUSH PRIVILEGES",
                              std::string("CREATE DATABASE ") + kDatabase,
                              std::string("CREATE USER '") + kUser + "'@'%' IDENTIFIED BY '" + kPassword + "'",
                              std::string("GRANT ALL ON *.* TO '") + kUser + "'@'%'"})
          if (auto e = db.value->Exec(q).err) {
            s.error = "setting up the test user: " + e->text;
            return s;
          }
        return s;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // err holds the last failed ping; it is still empty if the socket file never appeared.
      s.error = "mariadbd did not answer within 60 s: " + (err ? err->text : "") + "\n" + tail(log);
      return s;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

MariaDBServer::~MariaDBServer() {
  // The test for a positive pid matters because kill treats 0 and negative values as process
  // groups.
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    // 400 rounds of 50 ms give the server about 20 seconds to shut down before it is killed.
    for (int i = 0; i < 400; i++) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  if (!dir.empty()) {
    // Passing an error code keeps remove_all from throwing filesystem errors out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

// Gives a port on which nothing was listening at the time of the call.
int deadPort() { return freePort(); }

}  // namespace zerl::gostd::sql::testing
