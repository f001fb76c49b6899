#include "zk/listfmt.h"

#include <gtest/gtest.h>

#include "zk/files.h"
#include "zk/test_fixture.h"

namespace zerl::zk {
namespace {

using zerl::zk::testing::ReadAllOf;
using zerl::zk::testing::TempDir;

TEST(ZkListFmt, LineListsLoad) {
  TempDir t;
  EXPECT_EQ(std::get<0>(LoadStringList(t.Put("crlf", "a\r\nb\r\n"))), (Lines{"a", "b", ""}));
  EXPECT_EQ(std::get<0>(LoadStringList(t.Put("cr", "a\rb"))), (Lines{"a", "b"}));
  EXPECT_EQ(std::get<0>(LoadStringList(t.Put("empty", ""))), (Lines{""}));
  auto [none, msg] = LoadStringList(t / "none");
  EXPECT_FALSE(none);
  EXPECT_EQ(msg, "file not exists");
  auto [dir, dmsg] = LoadStringList(t.path());
  EXPECT_FALSE(dir);
  EXPECT_EQ(dmsg, "read " + t.path() + ": is a directory");
  EXPECT_EQ(std::get<1>(LoadStringListFromFile(t / "none")).text, "file not exists");
  EXPECT_EQ(LoadStringListRemoveEmpty(t.Put("gaps", "a\n\n\nb")), (Lines{"a", "", "b"}));
  EXPECT_FALSE(LoadStringListRemoveEmpty(t / "none"));

  std::string f = t.Put("m", "a\n \nb\na");
  EXPECT_EQ(LoadStringListAsMap(f), (std::map<std::string, int64_t>{{"a", 1}, {" ", 1}, {"b", 1}}));
  EXPECT_EQ(LoadStringListAsMapRemoveEmpty(f), (std::map<std::string, int64_t>{{"a", 1}, {"b", 1}}));
  EXPECT_FALSE(LoadStringListAsMap(t / "none"));
}

TEST(ZkListFmt, LoadStringListBuffered) {
  TempDir t;
  std::string f = t.Put("f", "a\n b \n\n");
  struct {
    bool trim, remove_empty;
    Lines want;
  } cases[] = {
      {false, false, {"a\n", " b \n", "\n", ""}},
      {true, false, {"a", "b", "", ""}},
      {false, true, {"a\n", " b \n", "\n"}},
      {true, true, {"a", "b"}},
  };
  for (const auto& c : cases) {
    auto [lines, err] = LoadStringListBuffered(f, c.trim, c.remove_empty);
    EXPECT_FALSE(err) << err.text;
    EXPECT_EQ(lines, c.want) << c.trim << c.remove_empty;
  }
  std::string big(10000, 'x');  // lines longer than the 4096-byte buffer
  EXPECT_EQ(std::get<0>(LoadStringListBuffered(t.Put("big", big + "\ny"), false, false)), (Lines{big + "\n", "y"}));
  auto [none, err] = LoadStringListBuffered(t / "none", false, false);
  EXPECT_FALSE(none);
  EXPECT_EQ(err.text, "file not exists");
  auto [dir, derr] = LoadStringListBuffered(t.path(), false, false);
  EXPECT_EQ(dir, Lines{});  // what was read before the failure: nothing
  EXPECT_EQ(derr.text, "read " + t.path() + ": is a directory");
}

TEST(ZkListFmt, LineListsSave) {
  TempDir t;
  std::string f = t / "f";
  Lines ab{"a", "b"}, four{"a", "b", "c", "d"}, empty;
  EXPECT_EQ(SaveStringList(&ab, f), "");
  EXPECT_EQ(ReadAllOf(f), "a\nb");
  EXPECT_EQ(std::get<0>(LoadStringList(f)), ab);
  EXPECT_EQ(SaveStringListWin(&ab, f), "");
  EXPECT_EQ(ReadAllOf(f), "a\r\nb");
  EXPECT_EQ(SaveStringList(&empty, f), "");
  EXPECT_EQ(ReadAllOf(f), "");
  EXPECT_EQ(SaveStringListBuffered(&four, f, ", "), "");
  EXPECT_EQ(ReadAllOf(f), "a, b, c, d");
  EXPECT_EQ(SaveStringListBufferedByRange(&four, f, "|", 1, 2), "");
  EXPECT_EQ(ReadAllOf(f), "b|c");
  EXPECT_EQ(SaveStringListBufferedByRange(&four, f, "|", 2, 1), "");
  EXPECT_EQ(ReadAllOf(f), "");

  // Refusals leave the file untouched.
  SaveStringList(&ab, f);
  EXPECT_EQ(SaveStringListBufferedByRange(&four, f, "|", 1, 4), "QZERROR:invalid range");
  EXPECT_EQ(SaveStringListBufferedByRange(&four, f, "|", -1, 2), "QZERROR:invalid range");
  EXPECT_EQ(SaveStringList(nullptr, f), "QZERROR:invalid parameter");
  EXPECT_EQ(SaveStringListBuffered(nullptr, f, ","), "QZERROR:invalid parameter");
  EXPECT_EQ(ReadAllOf(f), "a\nb");
  EXPECT_EQ(SaveStringList(&ab, t / "no/f"), "QZERROR:open " + (t / "no/f") + ": no such file or directory");
}

TEST(ZkListFmt, FullDiskIsReported) {
  const std::string full = "QZERROR:write /dev/full: no space left on device";
  Lines small{"a", "b"}, big(3000, "xy");  // flushed at the end, and passed on while writing
  Rows rows{{"k", "v"}};
  SimpleMap m{{"k", "v"}};
  for (const Lines* l : {&small, &big}) {
    EXPECT_EQ(SaveStringList(l, "/dev/full"), full);
    EXPECT_EQ(SaveStringListWin(l, "/dev/full"), full);
    EXPECT_EQ(SaveStringListBuffered(l, "/dev/full", "\n"), full);
    EXPECT_EQ(SaveStringListBufferedByRange(l, "/dev/full", "\n", 0, 1), full);
  }
  EXPECT_EQ(SaveDualLineList(&rows, "/dev/full"), full);
  EXPECT_EQ(SaveSimpleMapToFile(&m, "/dev/full"), full);
}

TEST(ZkListFmt, DualLineLists) {
  TempDir t;
  struct {
    const char* content;
    Rows want;
  } cases[] = {
      {"a\nb\nc", {{"a", "b"}}},
      {"a\nb\nc\n", {{"a", "b"}, {"c", ""}}},
      {"a\nb\nc\nd\n", {{"a", "b"}, {"c", "d"}}},
      {"a\nb\n", {{"a", "b"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::get<0>(LoadDualLineList(t.Put("f", c.content))), c.want) << c.content;
    EXPECT_EQ(LoadDualLineListFromString(c.content), c.want) << c.content;
  }
  EXPECT_EQ(LoadDualLineListFromString("1\n2\n3\n4\n5"), (Rows{{"1", "2"}, {"3", "4"}}));
  EXPECT_EQ(LoadDualLineListFromString("one"), Rows{});
  EXPECT_EQ(std::get<1>(LoadDualLineList(t / "none")), "file not exists");

  std::string f = t / "rows";
  Rows rows{{"k", "v", "extra"}, {"j"}};
  EXPECT_EQ(SaveDualLineList(&rows, f), "");
  EXPECT_EQ(ReadAllOf(f), "k\nv\nj\n");
  EXPECT_EQ(SaveDualLineList(nullptr, f), "QZERROR:nil list");
}

TEST(ZkListFmt, RemoveDuplicatesInPlace) {
  Rows rows{{"k", "1"}, {"j", "2"}, {"k", "3"}};
  EXPECT_EQ(RemoveDuplicateInDualLineList(&rows), (Rows{{"j", "2"}, {"k", "3"}}));
  // The caller's list was moved up in its own storage, its length unchanged.
  EXPECT_EQ(rows, (Rows{{"j", "2"}, {"k", "3"}, {"k", "3"}}));
  Rows runs{{"a", "1"}, {"a", "2"}, {"a", "3"}, {"b", "4"}, {}, {"", "5"}};
  EXPECT_EQ(RemoveDuplicateInDualLineList(&runs), (Rows{{"a", "3"}, {"b", "4"}, {"", "5"}}));
  EXPECT_FALSE(RemoveDuplicateInDualLineList(nullptr));
}

TEST(ZkListFmt, AppendDualLineList) {
  TempDir t;
  std::string f = t.Put("f", "k\nold\nm\nx");
  Rows add{{"k", "new"}};
  EXPECT_EQ(AppendDualLineList(&add, f), "");
  EXPECT_EQ(ReadAllOf(f), "m\nx\nk\nnew");
  Rows twice{{"a", "1"}, {"a", "2"}};
  std::string fresh = t / "fresh";
  EXPECT_EQ(AppendDualLineList(&twice, fresh), "");  // no file: rows kept as given
  EXPECT_EQ(ReadAllOf(fresh), "a\n1\na\n2");
  EXPECT_EQ(AppendDualLineList(nullptr, f), "QZERROR:nil list");
  std::string d = t.Dir("d");
  EXPECT_EQ(AppendDualLineList(&add, d), "QZERROR:failed to open file: read " + d + ": is a directory");
}

TEST(ZkListFmt, SimpleMapFormat) {
  SimpleMap m = LoadSimpleMapFromString(
      "a`EQ`b=c=d####comment=x\n"
      "no equals ####k=v\n"
      "k=first\r\n"
      "k=second\n"
      "v=line1#CR#line2\n"
      "=empty key\n"
      " s = t ");
  EXPECT_EQ(m, (SimpleMap{{"a=b", "c=d"}, {"k", "second"}, {"v", "line1\nline2"}, {"", "empty key"}, {" s ", " t "}}));
  EXPECT_EQ(std::get<0>(LoadSimpleMapFromStringE("")), SimpleMap{});

  SimpleMap out{{"k=1", "a\r\nb"}, {"z", ""}};
  EXPECT_EQ(SimpleMapToString(&out), "k`EQ`1=a#CR#b\nz=");
  EXPECT_EQ(LoadSimpleMapFromString(SimpleMapToString(&out)), (SimpleMap{{"k=1", "a\nb"}, {"z", ""}}));
  EXPECT_EQ(SimpleMapToString(nullptr), "");

  TempDir t;
  std::string f = t / "m.txt";
  EXPECT_EQ(SaveSimpleMapToFile(&out, f), "");
  EXPECT_EQ(ReadAllOf(f), "k`EQ`1=a#CR#b\nz=\n");
  EXPECT_EQ(LoadSimpleMapFromFile(f), (SimpleMap{{"k=1", "a\nb"}, {"z", ""}}));
  EXPECT_EQ(SaveSimpleMapToFile(nullptr, f), "");
  EXPECT_EQ(ReadAllOf(f), "");
  EXPECT_FALSE(LoadSimpleMapFromFile(t / "none"));
  auto [none, err] = LoadSimpleMapFromFileE(t / "none");
  EXPECT_FALSE(none);
  EXPECT_EQ(err.text, "file not exists");

  SimpleMap acc{{"k", "old"}, {"keep", "1"}};
  EXPECT_EQ(AppendSimpleMapFromFile(&acc, t.Put("more.txt", "k=new")), "");
  EXPECT_EQ(acc, (SimpleMap{{"k", "new"}, {"keep", "1"}}));
  EXPECT_EQ(AppendSimpleMapFromFile(&acc, t / "none"), "file not exists");
  EXPECT_EQ(AppendSimpleMapFromFile(&acc, t.path()), "fail to load file content");
  EXPECT_EQ(AppendSimpleMapFromFile(nullptr, f), "nil map");
}

TEST(ZkListFmt, LoadSimpleMapFromDir) {
  TempDir t;
  t.Put("a.txt", "k=a\nonly_a=1");
  t.Put("sub/b.txt", "k=b");
  t.Put("c.Txt", "k=c");
  t.Put("sub/d.txt/inner.txt", "k=inner");  // a folder named like a list file
  EXPECT_EQ(LoadSimpleMapFromDir(t.path()), (SimpleMap{{"k", "inner"}, {"only_a", "1"}}));
  t.Put("z.txt", "k=z");
  EXPECT_EQ(LoadSimpleMapFromDir(t.path())->at("k"), "z");
  EXPECT_FALSE(LoadSimpleMapFromDir(t / "none"));
  EXPECT_FALSE(LoadSimpleMapFromDir(t / "a.txt"));
}

TEST(ZkListFmt, LineEnds) {
  EXPECT_EQ(RestoreLineEnds("a#CR#b", "#CR#"), "a\nb");
  EXPECT_EQ(ReplaceLineEnds("a\r\nb", "#CR#"), "a#CR#b");
  EXPECT_EQ(ReplaceLineEnds("a\rb\n", "|"), "ab|");
  EXPECT_EQ(RestoreLineEnds("ab", ""), "\na\nb\n");
}

struct FakeReader : LineReader {
  std::vector<std::pair<std::string, Error>> replies;
  size_t next = 0;
  Error ReadString(char, std::string* line) override {
    *line = replies[next].first;
    return replies[next++].second;
  }
};

TEST(ZkListFmt, ReadLineFromBufioReader) {
  FakeReader r;
  r.replies = {{"a\n", Error()}, {"rest", EofError()}, {"part", NewError("boom")}};
  auto [line, eof0, err0] = ReadLineFromBufioReader(&r);
  EXPECT_EQ(line, "a\n");
  EXPECT_FALSE(eof0);
  EXPECT_FALSE(err0);
  auto [rest, eof, err] = ReadLineFromBufioReader(&r);
  EXPECT_EQ(rest, "rest");
  EXPECT_TRUE(eof);
  EXPECT_FALSE(err);
  auto [part, eof2, err2] = ReadLineFromBufioReader(&r);
  EXPECT_EQ(part, "part");
  EXPECT_FALSE(eof2);
  EXPECT_EQ(err2.text, "boom");
  EXPECT_EQ(std::get<2>(ReadLineFromBufioReader(nullptr)).text, "nil reader");
}

}  // namespace
}  // namespace zerl::zk
