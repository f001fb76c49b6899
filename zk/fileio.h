// File descriptors as the toolkit's file functions use them: every descriptor close-on-exec,
// system calls retried on EINTR, failures as Go's *PathError texts (op, path, errno).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zk/goerr.h"

namespace zerl::zk::fileio {

// Opens for reading without waiting for a writer when the path is a named pipe.
int OpenRead(const std::string& path, Error* err);
// open(2) with the given flags (O_CLOEXEC is added) and permission bits.
int Open(const std::string& path, int flags, unsigned mode, Error* err);

// Reads until the end of input.
Error ReadAll(int fd, const std::string& path, std::string* out);
// One read request of up to n bytes.
Error ReadOnce(int fd, const std::string& path, char* buf, size_t n, size_t* got);
// Writes all of data.
Error WriteAll(int fd, const std::string& path, std::string_view data);
Error Close(int fd, const std::string& path);

// A 4096-byte write buffer in the manner of Go's bufio.Writer: the first failure sticks and
// every later call returns it.
class BufferedWriter {
 public:
  BufferedWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;
  ~BufferedWriter();

  Error Write(std::string_view data);
  Error Flush();
  // Flushes, then closes; the first failure of the whole life of the writer.
  Error FlushAndClose();
  // Closes without flushing (after a failure has been reported).
  void Abandon();

 private:
  static constexpr size_t kSize = 4096;
  int fd_;
  std::string path_;
  char buf_[kSize];
  size_t n_ = 0;
  Error err_;
};

}  // namespace zerl::zk::fileio
