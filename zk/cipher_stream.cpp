#include "zk/cipher_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zk/cipher.h"
#include "zk/errtext.h"

namespace zerl::zk {

namespace {

using Err = std::optional<std::string>;

// Go's *PathError text: "open /p: no such file or directory".
std::string PathErr(const char* op, const std::string& path, int errnum) {
  std::string words = std::strerror(errnum);
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z') words[0] = char(words[0] - 'A' + 'a');
  return std::string(op) + " " + path + ": " + words;
}

class FdReader : public Reader {
 public:
  FdReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int64_t read(uint8_t* buf, int64_t n, ReadStatus* status, std::string* err) override {
    for (;;) {
      ssize_t got = ::read(fd_, buf, size_t(n));
      if (got >= 0) {
        *status = got == 0 && n > 0 ? ReadStatus::Eof : ReadStatus::Ok;
        return got;
      }
      if (errno == EINTR) continue;
      *status = ReadStatus::Fail;
      *err = PathErr("read", path_, errno);
      return 0;
    }
  }

 private:
  int fd_;
  std::string path_;
};

class FdWriter : public Writer {
 public:
  FdWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  bool write(const uint8_t* buf, int64_t n, std::string* err) override {
    while (n > 0) {
      ssize_t put = ::write(fd_, buf, size_t(n));
      if (put < 0) {
        if (errno == EINTR) continue;
        *err = PathErr("write", path_, errno);
        return false;
      }
      buf += put;
      n -= put;
    }
    return true;
  }

 private:
  int fd_;
  std::string path_;
};

// A 4096-byte write buffer in front of a writer; its first failure sticks, as in Go's bufio.
class BufferedWriter : public Writer {
 public:
  explicit BufferedWriter(Writer* dst) : dst_(dst) {}
  bool write(const uint8_t* p, int64_t n, std::string* err) override {
    if (err_) return fail(err);
    while (n > int64_t(sizeof buf_ - used_)) {
      if (used_ == 0) {  // a large write skips the copy
        if (!dst_->write(p, n, err)) err_ = *err;
        return !err_;
      }
      size_t k = sizeof buf_ - used_;
      std::memcpy(buf_ + used_, p, k);
      used_ += k;
      p += k;
      n -= int64_t(k);
      if (!flush(err)) return false;
    }
    std::memcpy(buf_ + used_, p, size_t(n));
    used_ += size_t(n);
    return true;
  }
  bool flush(std::string* err) {
    if (err_) return fail(err);
    if (used_ == 0) return true;
    if (!dst_->write(buf_, int64_t(used_), err)) {
      err_ = *err;
      return false;
    }
    used_ = 0;
    return true;
  }

 private:
  bool fail(std::string* err) {
    *err = *err_;
    return false;
  }
  Writer* dst_;
  uint8_t buf_[4096];
  size_t used_ = 0;
  Err err_;
};

// Reads that deliver nothing and no error are retried, but not for ever.
class ReadGuard {
 public:
  bool stalled(int64_t n, ReadStatus st) {
    if (n > 0 || st != ReadStatus::Ok) {
      empty_ = 0;
      return false;
    }
    return ++empty_ >= kMaxEmptyReads;
  }

 private:
  int empty_ = 0;
};

// Reads the rest of the stream in pieces and writes the cipher's output in pieces.
template <bool kEncrypt>
Err Pump(Reader* r, Writer* w, const std::string& code, uint8_t mix) {
  const QZKeystream ks(code, mix);
  uint8_t in[QZDEF_BUFFER_LEN], out[QZDEF_BUFFER_LEN];
  size_t used = 0;
  uint64_t pos = 0;
  std::string err;
  ReadGuard guard;
  for (;;) {
    ReadStatus st = ReadStatus::Ok;
    int64_t n = r->read(in, QZDEF_BUFFER_LEN, &st, &err);
    if (st == ReadStatus::Fail) return err;
    if (n < 0 || n > QZDEF_BUFFER_LEN) return std::string("reader returned an invalid count");
    if (guard.stalled(n, st)) return std::string(kErrNoProgress);
    for (int64_t i = 0; i < n;) {
      size_t take = std::min(size_t(n - i), sizeof out - used);
      if (kEncrypt)
        ks.Encrypt(in + i, out + used, take, pos);
      else
        ks.Decrypt(in + i, out + used, take, pos);
      pos += take;
      used += take;
      i += int64_t(take);
      if (used == sizeof out) {
        if (!w->write(out, int64_t(used), &err)) return err;
        used = 0;
      }
    }
    if (st == ReadStatus::Eof) break;
  }
  if (used > 0 && !w->write(out, int64_t(used), &err)) return err;
  return std::nullopt;
}

struct Source {
  struct stat st;
  std::string target;
};

// The checks every file form makes before it touches the target.
Err OpenSource(std::string_view src, std::string_view dst, const char* suffix, Source* s) {
  const std::string path(src);
  if (::stat(path.c_str(), &s->st) != 0) {
    if (errno != EEXIST) return std::string("file not exists");
    return "error os.Stat src " + path + ": " + PathErr("stat", path, errno);
  }
  s->target = dst.empty() ? path + suffix : std::string(dst);
  struct stat tst;
  if (::stat(s->target.c_str(), &tst) == 0 && tst.st_dev == s->st.st_dev && tst.st_ino == s->st.st_ino)
    return "target " + s->target + " is the source file itself";
  return std::nullopt;
}

// The whole file into out after `front` bytes left for the caller.
Err ReadWhole(const std::string& path, size_t front, Bytes* out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return PathErr("open", path, errno);
  FdReader r(fd, path);
  // Sized from the file's status; a file that grows, or reports no size, is read on.
  struct stat st;
  out->assign(front + (::fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) + 1 : 0), 0);
  size_t used = front;
  for (;;) {
    if (out->size() == used) out->resize(std::max<size_t>(2 * out->size(), used + 64 * 1024));
    ReadStatus status;
    std::string err;
    int64_t n = r.read(out->data() + used, int64_t(out->size() - used), &status, &err);
    if (status == ReadStatus::Fail) {
      ::close(fd);
      return err;
    }
    used += size_t(n);
    if (status == ReadStatus::Eof) break;
  }
  ::close(fd);
  out->resize(used);
  return std::nullopt;
}

int OpenTarget(const Source& s) {
  return ::open(s.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, s.st.st_mode & 07777);
}

Err WriteWhole(const Source& s, const uint8_t* data, size_t n) {
  int fd = OpenTarget(s);
  if (fd < 0) return PathErr("open", s.target, errno);
  FdWriter w(fd, s.target);
  std::string err;
  if (!w.write(data, int64_t(n), &err)) {
    ::close(fd);
    return err;
  }
  if (::close(fd) != 0) return PathErr("close", s.target, errno);
  return std::nullopt;
}

Err EncryptWhole(std::string_view src, std::string_view code, std::string_view dst, bool header) {
  Source s;
  if (Err e = OpenSource(src, dst, ".qzdef", &s)) return e;
  const QZDEFParams p = QZDEFParamsFor(code);
  const size_t hdr = header ? kMarkerQZDEF.size() : 0;
  // Read behind room for the header and the prefix, and encrypt in place.
  Bytes buf;
  if (Err e = ReadWhole(std::string(src), hdr + p.K, &buf)) return e;
  std::copy(kMarkerQZDEF.begin(), kMarkerQZDEF.begin() + hdr, buf.begin());
  const size_t n = buf.size() - hdr - p.K;
  if (n == 0) return WriteWhole(s, buf.data(), hdr);  // no prefix for empty data
  const Bytes prefix = DrawQZDEFPrefix(p.K);
  std::copy(prefix.begin(), prefix.end(), buf.begin() + hdr);
  uint8_t* body = buf.data() + hdr + p.K;
  QZDEFEncryptBody(body, body, n, p.code, prefix[p.J], 0);
  return WriteWhole(s, buf.data(), buf.size());
}

template <bool kEncrypt>
Err ThroughStream(std::string_view src, std::string_view code, std::string_view dst) {
  Source s;
  if (Err e = OpenSource(src, dst, kEncrypt ? ".qzdef" : ".unqzdef", &s)) return e;
  const std::string path(src);
  int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return "failed to open source file: " + PathErr("open", path, errno);
  int out = OpenTarget(s);
  if (out < 0) {
    int e = errno;
    ::close(in);
    return "failed to create target file: " + PathErr("open", s.target, e);
  }
  FdReader r(in, path);
  FdWriter fw(out, s.target);
  BufferedWriter bw(&fw);
  Err res = kEncrypt ? EncryptStreamByQZDEF(&r, code, &bw) : DecryptStreamByQZDEF(&r, code, &bw);
  std::string err;
  if (res)
    res = (kEncrypt ? "failed to encrypt: " : "failed to decrypt: ") + *res;
  else if (!bw.flush(&err))
    res = "failed to flush output file: " + err;
  ::close(in);
  // A failed close can be the first sign that written data did not reach the file.
  if (::close(out) != 0 && !res) res = "failed to close target file: " + PathErr("close", s.target, errno);
  return res;
}

std::string AsErrorText(const Err& e) { return e ? GenerateErrorString(*e) : std::string(); }

}  // namespace

std::optional<std::string> EncryptStreamByQZDEF(Reader* r, std::string_view code, Writer* w) {
  if (!r) return std::string("reader nil");
  if (!w) return std::string("writer nil");
  const QZDEFParams p = QZDEFParamsFor(code);
  const Bytes prefix = DrawQZDEFPrefix(p.K);
  std::string err;
  if (!w->write(prefix.data(), p.K, &err)) return err;
  return Pump<true>(r, w, p.code, prefix[p.J]);
}

std::optional<std::string> DecryptStreamByQZDEF(Reader* r, std::string_view code, Writer* w) {
  if (!r) return std::string("reader nil");
  if (!w) return std::string("writer nil");
  const QZDEFParams p = QZDEFParamsFor(code);
  uint8_t prefix[8];
  int64_t got = 0;
  ReadStatus st = ReadStatus::Ok;
  std::string err;
  ReadGuard guard;
  // A pipe may hand over the prefix in pieces.
  while (got < p.K) {
    int64_t n = r->read(prefix + got, p.K - got, &st, &err);
    if (st == ReadStatus::Fail) return err;
    if (n < 0 || n > p.K - got) return std::string("reader returned an invalid count");
    got += n;
    if (st == ReadStatus::Eof) break;
    if (guard.stalled(n, st)) return std::string(kErrNoProgress);
  }
  if (got < p.K) return std::string("failed to read header");
  if (st == ReadStatus::Eof) return std::nullopt;
  return Pump<false>(r, w, p.code, prefix[p.J]);
}

std::optional<std::string> EncryptFileByQZDEF(std::string_view src, std::string_view code, std::string_view dst) {
  return EncryptWhole(src, code, dst, false);
}

std::optional<std::string> EncryptFileByQZDEFWithHeader(std::string_view src, std::string_view code,
                                                        std::string_view dst) {
  return EncryptWhole(src, code, dst, true);
}

std::optional<std::string> DecryptFileByQZDEF(std::string_view src, std::string_view code, std::string_view dst) {
  Source s;
  Bytes in;
  if (Err e = OpenSource(src, dst, ".unqzdef", &s)) return e;
  if (Err e = ReadWhole(std::string(src), 0, &in)) return e;
  size_t skip = 0;
  if (in.size() >= kMarkerQZDEF.size() && std::equal(kMarkerQZDEF.begin(), kMarkerQZDEF.end(), in.begin()))
    skip = kMarkerQZDEF.size();
  const QZDEFParams p = QZDEFParamsFor(code);
  if (in.size() - skip < size_t(p.K)) return std::string("decrypt data failed");
  uint8_t* body = in.data() + skip;
  const size_t n = in.size() - skip - p.K;
  QZDEFDecryptBody(body + p.K, body, n, p.code, body[p.J], 0);
  return WriteWhole(s, body, n);
}

std::optional<std::string> EncryptFileByQZDEFStream(std::string_view src, std::string_view code,
                                                    std::string_view dst) {
  return ThroughStream<true>(src, code, dst);
}

std::optional<std::string> DecryptFileByQZDEFStream(std::string_view src, std::string_view code,
                                                    std::string_view dst) {
  return ThroughStream<false>(src, code, dst);
}

std::string EncryptFileByQZDEFS(std::string_view src, std::string_view code, std::string_view dst) {
  return AsErrorText(EncryptFileByQZDEF(src, code, dst));
}

std::string EncryptFileByQZDEFStreamS(std::string_view src, std::string_view code, std::string_view dst) {
  return AsErrorText(EncryptFileByQZDEFStream(src, code, dst));
}

std::string DecryptFileByQZDEFS(std::string_view src, std::string_view code, std::string_view dst) {
  return AsErrorText(DecryptFileByQZDEF(src, code, dst));
}

std::string DecryptFileByQZDEFStreamS(std::string_view src, std::string_view code, std::string_view dst) {
  return AsErrorText(DecryptFileByQZDEFStream(src, code, dst));
}

}  // namespace zerl::zk
