/*
 * Checks the reader and writer against whole-text conversion: however a stream is cut, the joined
 * result must equal what ConvertString gives for the full text. A scripted source controls chunk
 * size and how the end is reported, and a recording sink keeps each write separately. Further
 * tests fix when errors surface, what happens to cut characters and which counts are returned.
 */
#include "charset/stream.h"

#include <gtest/gtest.h>

#include "charset/test_util.h"

namespace zerl::charset {
namespace {

using testing::Hex;
using testing::ToHex;

// Hands out `chunk` bytes per read; with eofWithData the last bytes come with EndOfStream.
class ChunkSource : public ByteSource {
 public:
  ChunkSource(std::string data, size_t chunk, bool eofWithData = false, Error end = EndOfStream())
      : data_(std::move(data)), chunk_(chunk), eofWithData_(eofWithData), end_(std::move(end)) {}

  IoResult Read(std::span<uint8_t> buf) override {
    reads++;
    // The smallest of the chunk size, the caller's room and the data left.
    size_t n = std::min({chunk_, buf.size(), data_.size() - pos_});
    std::copy_n(data_.data() + pos_, n, buf.data());
    pos_ += n;
    bool last = pos_ == data_.size();
    // Without eofWithData the end takes a separate, empty read; with it, data and error arrive
    // together, and the reader must deliver the data first.
    if (n == 0 || (last && eofWithData_)) return {n, end_};
    return {n, nullptr};
  }
  int reads = 0;

 private:
  std::string data_;
  size_t chunk_, pos_ = 0;
  bool eofWithData_;
  Error end_;
};

class RecordSink : public ByteSink {
 public:
  IoResult Write(std::span<const uint8_t> data) override {
    // Recorded even when the write is set to fail, and empty writes count as entries too.
    writes.emplace_back(data.begin(), data.end());
    // Takes half the bytes, so tests can tell the sink's count from the caller's length.
    if (fail) return {data.size() / 2, MakeError("disk full")};
    return {data.size(), nullptr};
  }
  std::string all() const {
    std::string s;
    for (const auto& w : writes) s += w;
    return s;
  }
  std::vector<std::string> writes;
  bool fail = false;
};

struct Sample {
  const char* set;
  std::string bytes;
};

// Texts with multi-byte characters, bad bytes and a character cut short at the end.
const Sample kSamples[] = {
    {"GB18030", Hex("41 C4 E3 81 30 81 30 FE 51 90 30 81 30 80 42 81 30 41 BA C3 E3 32 9A 35 B0")},
    {"Shift_JIS", Hex("41 82 A0 88 EA 80 A1 5C 81 5F EA A4 A0 88")},
    {"EUC-JP", Hex("8F A2 AF B0 EC 8E A1 A1 41 8F 41 5C 8F A2")},
    {"UTF-16", Hex("FF FE 41 00 3D D8 00 DE 00 DC 42 00 43")},
    {"UTF-8", Hex("41 E4 BD A0 C0 80 F0 9F 98 80 ED A0 80 F4 90 E4 BD")},
    {"windows-1252", Hex("41 80 81 FF")},
};

// Empty reads without an error are allowed, as the reader may need several fills to complete a
// character; the guard turns endless ones into a failure.
std::string ReadAll(Reader& r, size_t bufSize) {
  std::string out;
  std::vector<uint8_t> buf(bufSize);
  for (int guard = 0; guard < 100000; guard++) {
    IoResult res = r.Read(buf);
    out.append(reinterpret_cast<char*>(buf.data()), res.n);
    if (res.err) {
      EXPECT_EQ(res.err, EndOfStream());
      EXPECT_EQ(res.n, 0u) << "an error comes only once the buffer is empty";
      return out;
    }
  }
  ADD_FAILURE() << "reader made no progress";
  return out;
}

TEST(Reader, ChunkedSourceGivesTheWholeTextResult) {
  for (const auto& s : kSamples) {
    std::string want = NewDecoder(s.set)->ConvertString(s.bytes);
    for (size_t chunk : {1, 2, 3, 5, 4096})
      for (size_t bufSize : {4, 5, 7, 4096, 5000})
        for (bool eofWithData : {false, true}) {
          // A new decoder for each run keeps state, such as a byte order already detected, from
          // leaking into the next.
          Reader r = NewDecoder(s.set)->NewReader(std::make_shared<ChunkSource>(s.bytes, chunk, eofWithData));
          EXPECT_EQ(ReadAll(r, bufSize), want) << s.set << " chunk " << chunk << " buf " << bufSize;
        }
  }
}

TEST(Reader, ReadRuneCountsSetBytes) {
  for (const auto& s : kSamples) {
    std::string want = NewDecoder(s.set)->ConvertString(s.bytes);
    for (size_t chunk : {1, 3, 4096}) {
      Reader r = NewDecoder(s.set)->NewReader(std::make_shared<ChunkSource>(s.bytes, chunk));
      std::string out;
      size_t taken = 0;
      for (;;) {
        // A cut tail also comes back as one U+FFFD whose size covers all the leftover bytes, so
        // the sizes can add up to the full input.
        RuneResult rr = r.ReadRune();
        if (rr.err) {
          EXPECT_EQ(rr.err, EndOfStream());
          EXPECT_EQ(rr.size, 0u);
          break;
        }
        out += testing::Utf8(rr.rune);
        taken += rr.size;
      }
      EXPECT_EQ(out, want) << s.set << " chunk " << chunk;
      // Only a UTF-16 byte-order mark is consumed without a character.
      EXPECT_EQ(taken + (std::string_view(s.set) == "UTF-16" ? 2 : 0), s.bytes.size()) << s.set;
    }
  }
}

TEST(Reader, SmallBufferWaitsForRoom) {
  Reader r = NewDecoder("GB18030")->NewReader(std::make_shared<ChunkSource>(Hex("C4 E3 41"), 4096));
  // C4 E3 decodes to U+4F60, which takes three UTF-8 bytes and cannot fit here.
  uint8_t one[1];
  IoResult res = r.Read(one);
  EXPECT_EQ(res.n, 0u);
  EXPECT_EQ(res.err, nullptr);
  // The same reader goes on with a larger buffer, which shows that the failed attempt consumed
  // nothing.
  EXPECT_EQ(ReadAll(r, 8), "\u4F60A");
}

TEST(Reader, SourceErrorComesAfterTheBufferedText) {
  Error broken = MakeError("connection reset");
  // All four bytes arrive in one read together with the error. The last one, B0, begins a
  // character that never completes.
  auto src = std::make_shared<ChunkSource>(Hex("41 C4 E3 B0"), 4096, true, broken);
  Reader r = NewDecoder("GB18030")->NewReader(src);
  uint8_t buf[16];
  IoResult res = r.Read(buf);
  // The cut byte has already become U+FFFD, yet the error is still held back until the next call.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), res.n), "A\u4F60\uFFFD");
  EXPECT_EQ(res.err, nullptr);
  res = r.Read(buf);
  EXPECT_EQ(res.n, 0u);
  EXPECT_EQ(res.err, broken);
  // ReadRune reports the same stored error as Read.
  EXPECT_EQ(r.ReadRune().err, broken);
  EXPECT_EQ(src->reads, 1) << "a stored error stops further reads of the source";
}

TEST(Writer, SplitWritesGiveTheWholeTextResult) {
  // Holds characters of one to four UTF-8 bytes and the invalid byte FF. The literal is split
  // after \xFF because the B would otherwise be read as another hex digit.
  const std::string text = "A\u4F60\u00E9\U0001F600\xFF" "B\u3042\u00A5~";
  // IBM037 covers a table-driven set in which ASCII does not map to itself.
  for (const char* set : {"GB18030", "Shift_JIS", "EUC-JP", "UTF-16", "UTF-16LE", "Big5", "IBM037"}) {
    std::string want = NewEncoder(set)->ConvertString(text);
    // The first cut falls on every byte offset, the second on every third from there, so parts can
    // be empty or end inside a character.
    for (size_t cut1 = 0; cut1 <= text.size(); cut1++)
      for (size_t cut2 = cut1; cut2 <= text.size(); cut2 += 3) {
        auto sink = std::make_shared<RecordSink>();
        Writer w = NewEncoder(set)->NewWriter(sink);
        for (auto part : {text.substr(0, cut1), text.substr(cut1, cut2 - cut1), text.substr(cut2)}) {
          IoResult res = w.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(part.data()), part.size()));
          // Bytes held back for the next call count as written.
          EXPECT_EQ(res.n, part.size());
        }
        ASSERT_EQ(ToHex(sink->all()), ToHex(want)) << set << " cut at " << cut1 << ", " << cut2;
      }
  }
}

TEST(Writer, CutCharacterWaitsAndWriteRuneReplacesIt) {
  auto sink = std::make_shared<RecordSink>();
  Writer w = NewEncoder("GB18030")->NewWriter(sink);
  const uint8_t first[] = {0xC3}, second[] = {0xA9};  // U+00E9 in two writes
  EXPECT_EQ(w.Write(first).n, 1u);
  // The sink is called even though nothing could be encoded yet, hence one empty entry.
  ASSERT_EQ(sink->writes.size(), 1u);
  EXPECT_EQ(sink->writes[0], "");
  w.Write(second);
  // C3 held over from the first write joins A9 to form U+00E9.
  EXPECT_EQ(ToHex(sink->writes[1]), "A8 A6");

  w.Write(first);
  IoResult res = w.WriteRune(0x4F60);
  // Counts the two bytes of U+4F60 alone; the replacement for the pending byte went out in its own
  // write.
  EXPECT_EQ(res.n, 2u);
  // Two writes from above, an empty one for the cut byte, then the replacement and the character.
  ASSERT_EQ(sink->writes.size(), 5u);
  EXPECT_EQ(ToHex(sink->writes[3]), "84 31 A4 37");  // the dropped byte as U+FFFD
  EXPECT_EQ(ToHex(sink->writes[4]), "C4 E3");
  w.Write(second);  // the cut byte is gone; a lone continuation byte is U+FFFD
  EXPECT_EQ(ToHex(sink->writes[5]), "84 31 A4 37");
}

TEST(Writer, SinkErrorsAreReturned) {
  const uint8_t text[] = {'a', 'b', 'c', 'd'};
  struct Case {
    const char* set;
    size_t n;  // the sink takes half the encoded bytes
  } cases[] = {{"UTF-16BE", 4}, {"UTF-8", 2}};  // at least the caller's length counts as all of it
  for (const auto& c : cases) {
    auto sink = std::make_shared<RecordSink>();
    sink->fail = true;
    Writer w = NewEncoder(c.set)->NewWriter(sink);
    IoResult res = w.Write(text);
    EXPECT_EQ(res.n, c.n) << c.set;
    ASSERT_TRUE(res.err);
    EXPECT_EQ(res.err->Message(), "disk full");
    res = w.WriteRune(0x1F600);
    // U+1F600 takes four bytes in both sets, and the sink accepts half of them.
    EXPECT_EQ(res.n, 2u) << c.set;
    EXPECT_TRUE(res.err);
  }
}

}  // namespace
}  // namespace zerl::charset
