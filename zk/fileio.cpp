#include "zk/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace zerl::zk::fileio {

int Open(const std::string& path, int flags, unsigned mode, Error* err) {
  for (;;) {
    int fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno == EINTR) continue;
    *err = PathError("open", path, errno);
    return -1;
  }
}

int OpenRead(const std::string& path, Error* err) {
  // O_NONBLOCK keeps open(2) of a named pipe from waiting for a writer; reads then block as usual.
  int fd = Open(path, O_RDONLY | O_NONBLOCK, 0, err);
  if (fd < 0) return fd;
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

Error ReadOnce(int fd, const std::string& path, char* buf, size_t n, size_t* got) {
  for (;;) {
    ssize_t r = read(fd, buf, n);
    if (r >= 0) {
      *got = static_cast<size_t>(r);
      return {};
    }
    if (errno == EINTR) continue;
    *got = 0;
    return PathError("read", path, errno);
  }
}

Error ReadAll(int fd, const std::string& path, std::string* out) {
  out->clear();
  try {
    struct stat st;
    size_t cap = 512;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) cap = static_cast<size_t>(st.st_size) + 1;
    out->resize(cap);
    size_t len = 0;
    for (;;) {
      if (len == out->size()) out->resize(out->size() * 2);
      size_t got;
      Error e = ReadOnce(fd, path, out->data() + len, out->size() - len, &got);
      if (e) {
        out->resize(len);
        return e;
      }
      if (got == 0) break;
      len += got;
    }
    out->resize(len);
  } catch (const std::bad_alloc&) {
    out->clear();
    out->shrink_to_fit();
    return NewError("read " + path + ": file too large to load");
  }
  return {};
}

Error WriteAll(int fd, const std::string& path, std::string_view data) {
  while (!data.empty()) {
    ssize_t r = write(fd, data.data(), data.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      return PathError("write", path, errno);
    }
    if (r == 0) return PathError("write", path, EIO);
    data.remove_prefix(static_cast<size_t>(r));
  }
  return {};
}

Error Close(int fd, const std::string& path) {
  // close(2) is not retried: the descriptor is gone whatever it reports.
  if (close(fd) != 0 && errno != EINTR) return PathError("close", path, errno);
  return {};
}

BufferedWriter::~BufferedWriter() { Abandon(); }

Error BufferedWriter::Write(std::string_view data) {
  while (data.size() > kSize - n_ && !err_) {
    if (n_ == 0) {
      err_ = WriteAll(fd_, path_, data);  // a large write skips the buffer
      data = {};
    } else {
      size_t k = kSize - n_;
      memcpy(buf_ + n_, data.data(), k);
      n_ += k;
      data.remove_prefix(k);
      Flush();
    }
  }
  if (err_) return err_;
  if (!data.empty()) memcpy(buf_ + n_, data.data(), data.size());
  n_ += data.size();
  return {};
}

Error BufferedWriter::Flush() {
  if (err_) return err_;
  if (n_ == 0) return {};
  err_ = WriteAll(fd_, path_, std::string_view(buf_, n_));
  n_ = 0;
  return err_;
}

Error BufferedWriter::FlushAndClose() {
  Flush();
  if (fd_ >= 0) {
    Error c = Close(fd_, path_);
    fd_ = -1;
    if (!err_) err_ = c;
  }
  return err_;
}

void BufferedWriter::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace zerl::zk::fileio
