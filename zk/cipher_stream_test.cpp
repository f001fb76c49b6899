#include "zk/cipher_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "zk/cipher.h"

namespace zerl::zk {
namespace {

namespace fs = std::filesystem;

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = uint8_t(gen());
  return b;
}

// Delivers its data in reads of the given sizes (cycled; 0 is an empty read), then the end.
// fail_at: the read with this index fails after filling its bytes; empty_forever: every read
// after the data delivers nothing and no end.
struct ScriptedReader : Reader {
  Bytes data;
  std::vector<int64_t> sizes{QZDEF_BUFFER_LEN};
  bool eof_with_data = false;
  int fail_at = -1;
  bool empty_forever = false;
  size_t pos = 0;
  int reads = 0;
  int64_t read(uint8_t* buf, int64_t n, ReadStatus* st, std::string* err) override {
    const int idx = reads++;
    const int64_t want = std::min<int64_t>(n, sizes[size_t(idx) % sizes.size()]);
    const int64_t got = std::min<int64_t>(want, int64_t(data.size() - pos));
    if (got > 0) std::memcpy(buf, data.data() + pos, size_t(got));
    pos += size_t(got);
    *st = ReadStatus::Ok;
    if (idx == fail_at) {
      *st = ReadStatus::Fail;
      *err = "disk on fire";
    } else if (pos == data.size() && !empty_forever && (got == 0 || eof_with_data)) {
      *st = ReadStatus::Eof;
    }
    return got;
  }
};

struct RecordingWriter : Writer {
  Bytes data;
  std::vector<int64_t> writes;
  int fail_at = -1;
  bool write(const uint8_t* buf, int64_t n, std::string* err) override {
    if (int(writes.size()) == fail_at) {
      *err = "short write";
      return false;
    }
    writes.push_back(n);
    data.insert(data.end(), buf, buf + n);
    return true;
  }
};

TEST(CipherStream, PiecesAndBodyMatchDataForm) {
  const std::string code = "&";
  const QZDEFParams p = QZDEFParamsFor(code);
  ScriptedReader r;
  r.data = RandomBytes(2500, 1);
  r.sizes = {7, 1000, 0, 333};
  RecordingWriter w;
  ASSERT_EQ(EncryptStreamByQZDEF(&r, code, &w), std::nullopt);
  EXPECT_EQ(w.writes, (std::vector<int64_t>{p.K, 1000, 1000, 500}));
  const Bytes prefix(w.data.begin(), w.data.begin() + p.K);
  EXPECT_EQ(w.data, EncryptDataByQZDEFWithPrefix(r.data.data(), r.data.size(), p, prefix));
}

TEST(CipherStream, RoundTripsOverLengthsAndReadPatterns) {
  const std::vector<std::vector<int64_t>> patterns = {{1000}, {1}, {3, 0, 997, 1000, 2}, {999}};
  uint32_t seed = 10;
  for (const std::string code : {"", "\x04", "k"}) {
    const size_t K = QZDEFParamsFor(code).K;
    for (size_t n : {size_t(0), size_t(1), K - 1, K, size_t(999), size_t(1000), size_t(1001), size_t(3) << 20}) {
      for (const auto& sizes : patterns) {
        if (n > 5000 && sizes.size() > 1) continue;
        SCOPED_TRACE(testing::Message() << "K " << K << ", n " << n << ", pattern " << sizes[0]);
        ScriptedReader plain;
        plain.data = RandomBytes(n, seed++);
        plain.sizes = sizes;
        plain.eof_with_data = n % 2;
        RecordingWriter enc;
        ASSERT_EQ(EncryptStreamByQZDEF(&plain, code, &enc), std::nullopt);
        ASSERT_EQ(enc.data.size(), n + K);
        if (n > 0) {
          EXPECT_EQ(DecryptDataByQZDEF(enc.data, code), plain.data);
        }
        ScriptedReader cipher;
        cipher.data = enc.data;
        cipher.sizes = sizes;  // the prefix too may come in pieces
        cipher.eof_with_data = !plain.eof_with_data;
        RecordingWriter dec;
        ASSERT_EQ(DecryptStreamByQZDEF(&cipher, code, &dec), std::nullopt);
        EXPECT_EQ(dec.data, plain.data);
        for (int64_t len : dec.writes) EXPECT_LE(len, QZDEF_BUFFER_LEN);
      }
    }
  }
}

TEST(CipherStream, Failures) {
  RecordingWriter w;
  ScriptedReader r;
  EXPECT_EQ(EncryptStreamByQZDEF(nullptr, "", nullptr), "reader nil");
  EXPECT_EQ(DecryptStreamByQZDEF(nullptr, "", &w), "reader nil");
  EXPECT_EQ(EncryptStreamByQZDEF(&r, "", nullptr), "writer nil");
  EXPECT_EQ(DecryptStreamByQZDEF(&r, "", nullptr), "writer nil");

  auto decrypt = [](ScriptedReader r, RecordingWriter* w = nullptr) {
    RecordingWriter sink;
    return DecryptStreamByQZDEF(&r, "", w ? w : &sink);
  };
  ScriptedReader shortr;  // default code: K = 2
  shortr.data = {1};
  EXPECT_EQ(decrypt(shortr), "failed to read header");
  EXPECT_EQ(decrypt(ScriptedReader{}), "failed to read header");
  ScriptedReader bad_prefix;
  bad_prefix.data = {1};
  bad_prefix.sizes = {1};
  bad_prefix.fail_at = 1;
  EXPECT_EQ(decrypt(bad_prefix), "disk on fire");

  // A reader that never delivers and never ends is given up on, in the prefix and in the body.
  for (size_t n : {0, 1, 2, 1500}) {
    ScriptedReader stuck;
    stuck.data = RandomBytes(n, 3);
    stuck.empty_forever = true;
    EXPECT_EQ(decrypt(stuck), kErrNoProgress) << n;
    RecordingWriter sink;
    stuck.pos = 0;
    EXPECT_EQ(EncryptStreamByQZDEF(&stuck, "", &sink), kErrNoProgress) << n;
  }
  ScriptedReader slow;  // many empty reads, but fewer than the limit in a row
  slow.data = RandomBytes(50, 4);
  slow.sizes = std::vector<int64_t>(kMaxEmptyReads - 1, 0);
  slow.sizes.push_back(1);
  RecordingWriter out;
  EXPECT_EQ(decrypt(slow, &out), std::nullopt);
  EXPECT_EQ(out.data.size(), 48u);

  // The failing read's bytes are dropped; what was written before stays.
  ScriptedReader failing;
  failing.data = RandomBytes(2500, 5);
  failing.fail_at = 2;
  RecordingWriter partial;
  EXPECT_EQ(EncryptStreamByQZDEF(&failing, "", &partial), "disk on fire");
  EXPECT_EQ(partial.writes, (std::vector<int64_t>{2, 1000, 1000}));

  for (int at : {0, 1, 2}) {
    ScriptedReader src;
    src.data = RandomBytes(1500, 6);
    RecordingWriter refusing;
    refusing.fail_at = at;
    EXPECT_EQ(EncryptStreamByQZDEF(&src, "", &refusing), "short write") << at;
    src.pos = 0;
    src.reads = 0;
    RecordingWriter refusing2;
    refusing2.fail_at = at;
    if (at < 2) {
      EXPECT_EQ(DecryptStreamByQZDEF(&src, "", &refusing2), "short write") << at;
    }
  }
}

class CipherFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zk_cipher_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) { return (dir_ / name).string(); }
  static void put(const std::string& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  static Bytes get(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  fs::path dir_;
};

using FileFn = std::optional<std::string> (*)(std::string_view, std::string_view, std::string_view);
const FileFn kEncrypts[] = {EncryptFileByQZDEF, EncryptFileByQZDEFStream};
const FileFn kDecrypts[] = {DecryptFileByQZDEF, DecryptFileByQZDEFStream};
const FileFn kAll[] = {EncryptFileByQZDEF, EncryptFileByQZDEFWithHeader, EncryptFileByQZDEFStream,
                       DecryptFileByQZDEF, DecryptFileByQZDEFStream};

TEST_F(CipherFile, WholeAndStreamFormsInterchange) {
  uint32_t seed = 20;
  for (const std::string code : {"", "\x09"}) {
    const size_t K = QZDEFParamsFor(code).K;
    for (size_t n : {size_t(1), K - 1, size_t(999), size_t(1000), size_t(1001), size_t(4097), size_t(3) << 20}) {
      const Bytes plain = RandomBytes(n, seed++);
      put(path("p"), plain);
      for (FileFn enc : kEncrypts) {
        ASSERT_EQ(enc(path("p"), code, path("c")), std::nullopt);
        EXPECT_EQ(get(path("c")).size(), n + K);
        for (FileFn dec : kDecrypts) {
          ASSERT_EQ(dec(path("c"), code, path("d")), std::nullopt);
          EXPECT_EQ(get(path("d")), plain) << "n " << n;
        }
      }
    }
  }
}

TEST_F(CipherFile, HeaderFormAndEmptyFiles) {
  const Bytes plain = RandomBytes(100, 7);
  put(path("p"), plain);
  ASSERT_EQ(EncryptFileByQZDEFWithHeader(path("p"), "k", path("h")), std::nullopt);
  const Bytes h = get(path("h"));
  ASSERT_EQ(h.size(), 8 + 100 + QZDEFParamsFor("k").K);
  EXPECT_EQ(std::string(h.begin(), h.begin() + 8), kMarkerQZDEF);
  ASSERT_EQ(DecryptFileByQZDEF(path("h"), "k", path("d")), std::nullopt);
  EXPECT_EQ(get(path("d")), plain);
  ASSERT_EQ(DecryptFileByQZDEFStream(path("h"), "k", path("d")), std::nullopt);
  EXPECT_NE(get(path("d")), plain);

  put(path("e"), {});
  ASSERT_EQ(EncryptFileByQZDEF(path("e"), "", path("ec")), std::nullopt);
  EXPECT_EQ(get(path("ec")), Bytes{});
  EXPECT_EQ(DecryptFileByQZDEF(path("ec"), "", path("ed")), "decrypt data failed");
  EXPECT_EQ(DecryptFileByQZDEFStream(path("ec"), "", path("ed")), "failed to decrypt: failed to read header");
  ASSERT_EQ(EncryptFileByQZDEFStream(path("e"), "", path("es")), std::nullopt);
  EXPECT_EQ(get(path("es")).size(), size_t(QZDEFParamsFor("").K));
  ASSERT_EQ(DecryptFileByQZDEFStream(path("es"), "", path("ed")), std::nullopt);
  EXPECT_EQ(get(path("ed")), Bytes{});
}

TEST_F(CipherFile, TargetsAndMissingSource) {
  for (FileFn fn : kAll) EXPECT_EQ(fn(path("missing"), "", ""), "file not exists");
  using SFn = std::string (*)(std::string_view, std::string_view, std::string_view);
  for (SFn fn : {EncryptFileByQZDEFS, EncryptFileByQZDEFStreamS, DecryptFileByQZDEFS, DecryptFileByQZDEFStreamS})
    EXPECT_EQ(fn(path("missing"), "", ""), "QZERROR:file not exists");
  put(path("a.txt"), RandomBytes(10, 8));
  EXPECT_EQ(EncryptFileByQZDEFS(path("a.txt"), "", ""), "");

  // Default names, and a longer existing target cut to the new length.
  const Bytes plain = RandomBytes(10, 8);
  for (FileFn enc : kEncrypts) {
    for (FileFn dec : kDecrypts) {
      put(path("a.txt.qzdef"), Bytes(5000, 1));
      put(path("a.txt.qzdef.unqzdef"), Bytes(5000, 1));
      ASSERT_EQ(enc(path("a.txt"), "", ""), std::nullopt);
      EXPECT_EQ(fs::file_size(path("a.txt.qzdef")), 12u);
      ASSERT_EQ(dec(path("a.txt.qzdef"), "", ""), std::nullopt);
      EXPECT_EQ(get(path("a.txt.qzdef.unqzdef")), plain);
    }
  }
}

TEST_F(CipherFile, TargetThatIsTheSourceIsRefused) {
  const Bytes plain = RandomBytes(3000, 9);
  put(path("s"), plain);
  fs::create_hard_link(path("s"), path("link"));
  fs::create_symlink(path("s"), path("sym"));
  for (const std::string& target : {path("s"), path("link"), path("sym"), path("./s")}) {
    for (FileFn fn : kAll) {
      auto err = fn(path("s"), "", target);
      ASSERT_TRUE(err) << target;
      EXPECT_NE(err->find("is the source file"), std::string::npos) << *err;
      EXPECT_EQ(get(path("s")), plain) << target;
    }
  }
}

TEST_F(CipherFile, PermissionBits) {
  put(path("p"), RandomBytes(10, 10));
  const mode_t old = umask(022);
  fs::permissions(path("p"), fs::perms(0766));
  put(path("kept"), {});
  fs::permissions(path("kept"), fs::perms(0600));
  for (FileFn fn : {EncryptFileByQZDEF, EncryptFileByQZDEFStream}) {
    fs::remove(path("new"));
    ASSERT_EQ(fn(path("p"), "", path("new")), std::nullopt);
    EXPECT_EQ(int(fs::status(path("new")).permissions()), 0744);
    ASSERT_EQ(fn(path("p"), "", path("kept")), std::nullopt);
    EXPECT_EQ(int(fs::status(path("kept")).permissions()), 0600);
  }
  umask(old);
}

TEST_F(CipherFile, ReadAndWriteFailuresAreReported) {
  // /dev/full takes the open but refuses every write.
  const Bytes small = RandomBytes(100, 11), large = RandomBytes(20000, 12);
  put(path("small"), small);
  put(path("large"), large);
  const std::string full = ": write /dev/full: no space left on device";
  EXPECT_EQ(EncryptFileByQZDEF(path("small"), "", "/dev/full"), full.substr(2));
  EXPECT_EQ(EncryptFileByQZDEFWithHeader(path("small"), "", "/dev/full"), full.substr(2));
  EXPECT_EQ(EncryptFileByQZDEFStream(path("small"), "", "/dev/full"), "failed to flush output file" + full);
  EXPECT_EQ(EncryptFileByQZDEFStream(path("large"), "", "/dev/full"), "failed to encrypt" + full);
  EXPECT_EQ(DecryptFileByQZDEFStream(path("large"), "", "/dev/full"), "failed to decrypt" + full);
  EXPECT_EQ(DecryptFileByQZDEF(path("large"), "", "/dev/full"), full.substr(2));

  fs::create_directory(path("dir"));
  EXPECT_EQ(EncryptFileByQZDEF(path("dir"), "", path("out")), "read " + path("dir") + ": is a directory");
  EXPECT_EQ(EncryptFileByQZDEFStream(path("dir"), "", path("out")),
            "failed to encrypt: read " + path("dir") + ": is a directory");
  EXPECT_EQ(EncryptFileByQZDEF(path("small"), "", path("nodir/out")),
            "open " + path("nodir/out") + ": no such file or directory");
  EXPECT_EQ(EncryptFileByQZDEFStream(path("small"), "", path("nodir/out")),
            "failed to create target file: open " + path("nodir/out") + ": no such file or directory");
}

}  // namespace
}  // namespace zerl::zk
