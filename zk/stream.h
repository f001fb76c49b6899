// Byte streams as the toolkit sees them: the shape of Go's io.Reader and io.Writer, so that a
// binding can adapt a script's reader or writer and C++ code can pass files or memory.
#pragma once

#include <cstdint>
#include <string>

namespace zerl::zk {

enum class ReadStatus {
  Ok,    // bytes (possibly none) and no error
  Eof,   // the end of the input (io.EOF); bytes may come with it
  Fail,  // a failure other than the end; its text is in *err
};

struct Reader {
  virtual ~Reader() = default;
  // Delivers up to n bytes into buf and returns how many (0..n); *status says what came with them.
  virtual int64_t read(uint8_t* buf, int64_t n, ReadStatus* status, std::string* err) = 0;
};

struct Writer {
  virtual ~Writer() = default;
  // Hands over all n bytes; false with the failure's text in *err when they were not all taken
  // (an adapter of a Go writer reports a short write without error as "short write").
  virtual bool write(const uint8_t* buf, int64_t n, std::string* err) = 0;
};

// Go's io.ErrNoProgress: a reader that keeps delivering nothing and no error is given up on
// after this many reads in a row, as Go's bufio does.
inline constexpr const char* kErrNoProgress = "multiple Read calls return no data or error";
inline constexpr int kMaxEmptyReads = 100;

}  // namespace zerl::zk
