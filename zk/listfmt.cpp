/*
 * Loads and saves three line-based text formats: plain string lists, two-column rows kept as pairs
 * of lines, and maps of "key=value" lines. Loading mostly reads the whole file, splits it into
 * lines and hands them to Pairs or ParseSimpleMapLines; LoadStringListBuffered instead reads piece
 * by piece through FileLineReader. Saving truncates the target and writes through a
 * BufferedWriter, whose FlushAndClose supplies the final result. Functions that return a single
 * string as their outcome use empty text for success.
 */
#include "zk/listfmt.h"

#include <fcntl.h>
#include <unistd.h>

#include "zk/errtext.h"
#include "zk/fileio.h"
#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/paths.h"
#include "zk/strings.h"

namespace zerl::zk {

namespace {

// A 4096-byte read buffer over a file, with bufio.Reader's ReadString.
class FileLineReader : public LineReader {
 public:
  // The descriptor is borrowed: this class never closes it, so whoever opened it must do so after
  // the last read.
  FileLineReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // The line keeps its delimiter. At the end of the file or on a read error, the text gathered so
  // far is still in line beside the error, so callers must look at both.
  Error ReadString(char delim, std::string* line) override {
    line->clear();
    for (;;) {
      for (size_t i = r_; i < w_; i++) {
        if (buf_[i] == delim) {
          line->append(buf_ + r_, i + 1 - r_);
          r_ = i + 1;
          return {};
        }
      }
      // No delimiter is left in the buffer, so its rest is moved to line before the refill
      // overwrites it. A line split as "ab" and "c\n" over two reads comes out as "abc\n".
      line->append(buf_ + r_, w_ - r_);
      r_ = w_ = 0;
      // The stored error is returned only after the buffered bytes have been handed over. It is
      // never cleared, so later calls report it again.
      if (err_) return err_;
      size_t got;
      err_ = fileio::ReadOnce(fd_, path_, buf_, sizeof buf_, &got);
      // A read of zero bytes without an error means the end of the file; the next pass of the loop
      // returns it.
      if (!err_ && got == 0) err_ = EofError();
      w_ = got;
    }
  }

 private:
  int fd_;
  std::string path_;
  char buf_[4096];
  // The unread bytes are buf_[r_] up to but not including buf_[w_]; equal values mean the buffer
  // is used up.
  size_t r_ = 0, w_ = 0;
  Error err_;
};

// Opens for saving (created, truncated, 0666 less the mask).
int OpenForSave(const std::string& path, Error* err) {
  return fileio::Open(path, O_RDWR | O_CREAT | O_TRUNC, 0666, err);
}

std::string ErrText(const Error& e) { return e ? GenerateErrorString(e.text) : std::string(); }

std::string SaveJoined(const Lines* list, std::string_view path, std::string_view sep) {
  // The list is checked before the file is opened, because opening would already empty an existing
  // file.
  if (!list) return GenerateErrorString("invalid parameter");
  std::string p(path);
  Error err;
  int fd = OpenForSave(p, &err);
  if (fd < 0) return ErrText(err);
  fileio::BufferedWriter w(fd, p);
  for (size_t i = 0; i < list->size(); i++) {
    // Separators go between items and not after the last one, so {"a", "b"} with "\n" gives
    // "a\nb".
    if (i) w.Write(sep);
    w.Write((*list)[i]);
  }
  return ErrText(w.FlushAndClose());
}

// Both ends are included, and the caller must have checked them against the list. For {a, b, c, d}
// with ",", start 1 and end 2 write "b,c". A start above end writes nothing and leaves an empty
// file.
std::string SaveRange(const Lines& list, std::string_view path, std::string_view sep, int64_t start, int64_t end) {
  std::string p(path);
  Error err;
  int fd = OpenForSave(p, &err);
  if (fd < 0) return ErrText(err);
  fileio::BufferedWriter w(fd, p);
  for (int64_t i = start; i <= end; i++) {
    Error e = w.Write(list[static_cast<size_t>(i)]);
    if (!e && i < end) e = w.Write(sep);
    if (e) return ErrText(e);  // the writer closes the file
  }
  return ErrText(w.FlushAndClose());
}

// Parsing splits a line at its first "=", so one inside a key has to be masked or the key would be
// cut short.
std::string EscapeKey(std::string_view k) { return gocore::ReplaceAll(k, "=", "`EQ`"); }

// An entry must stay on one line: key "a=b" with value "x\ny" becomes "a`EQ`b=x#CR#y".
std::string EntryLine(const std::string& k, const std::string& v) {
  return EscapeKey(k) + "=" + ReplaceLineEnds(v, "#CR#");
}

void ParseSimpleMapLine(std::string_view line, SimpleMap* m) {
  // The comment mark is cut off before "=" is searched for, so "k=v####note" gives k = v and
  // "####k=v" gives nothing. Blanks are not trimmed, and further "=" signs belong to the value.
  size_t c = line.find("####");
  if (c != std::string_view::npos) line = line.substr(0, c);
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  (*m)[gocore::ReplaceAll(line.substr(0, eq), "`EQ`", "=")] = gocore::ReplaceAll(line.substr(eq + 1), "#CR#", "\n");
}

void ParseSimpleMapLines(const Lines& lines, SimpleMap* m) {
  for (const auto& l : lines) ParseSimpleMapLine(l, m);
}

Rows Pairs(const Lines& lines) {
  Rows rows;
  rows.reserve(lines.size() / 2);
  for (size_t i = 0; i + 1 < lines.size(); i += 2) rows.push_back({lines[i], lines[i + 1]});
  return rows;
}

Lines Flatten(const Rows& rows) {
  Lines out;
  out.reserve(rows.size() * 2);
  for (const auto& r : rows) {
    // Each row yields exactly two lines, with missing cells as empty text and cells past the
    // second dropped. Otherwise all later rows would be paired wrongly on loading.
    out.push_back(r.size() > 0 ? r[0] : std::string());
    out.push_back(r.size() > 1 ? r[1] : std::string());
  }
  return out;
}

}  // namespace

std::tuple<std::optional<Lines>, std::string> LoadStringList(std::string_view path) {
  auto [text, err] = LoadStringFromFileE(path);
  if (err) return {std::nullopt, err.text};
  return {SplitLines(text), std::string()};
}

std::tuple<std::optional<Lines>, Error> LoadStringListFromFile(std::string_view path) {
  auto [text, err] = LoadStringFromFileE(path);
  if (err) return {std::nullopt, err};
  return {SplitLines(text), Error()};
}

// Without trim the items keep their "\n", so remove_empty does not drop a blank line, which is
// then "\n" and not empty. With both flags false, "a\nb\n" gives "a\n", "b\n" and a last empty
// item.
std::tuple<std::optional<Lines>, Error> LoadStringListBuffered(std::string_view path, bool trim, bool remove_empty) {
  if (!IfFileExists(path)) return {std::nullopt, NewError(kFileNotExists)};
  std::string p(path);
  Error err;
  int fd = fileio::OpenRead(p, &err);
  if (fd < 0) return {std::nullopt, err};
  FileLineReader r(fd, p);
  Lines lines;
  lines.reserve(1000);
  std::string line;
  for (;;) {
    err = r.ReadString('\n', &line);
    // A real read error ends the loop without storing the partial line; the lines read before it
    // are returned together with the error.
    if (err && err.kind != Error::Kind::Eof) break;
    std::string item = trim ? std::string(gocore::TrimSpace(line)) : line;
    if (!(remove_empty && item.empty())) lines.push_back(std::move(item));
    // The end of the file is the normal way out, so the error is cleared, but only after the last,
    // possibly unterminated, line has been stored.
    if (err) {
      err = {};
      break;
    }
  }
  close(fd);
  return {std::move(lines), err};
}

std::optional<Lines> LoadStringListRemoveEmpty(std::string_view path) {
  auto [text, err] = LoadStringFromFileE(path);
  if (err) return std::nullopt;
  return SplitLinesRemoveEmpty(text);
}

std::optional<std::map<std::string, int64_t>> LoadStringListAsMap(std::string_view path) {
  auto [lines, err] = LoadStringList(path);
  if (!lines) return std::nullopt;
  std::map<std::string, int64_t> m;
  // The 1 merely marks presence, so repeated lines collapse into one entry.
  for (const auto& l : *lines) m[l] = 1;
  return m;
}

std::optional<std::map<std::string, int64_t>> LoadStringListAsMapRemoveEmpty(std::string_view path) {
  auto [lines, err] = LoadStringList(path);
  if (!lines) return std::nullopt;
  std::map<std::string, int64_t> m;
  // Trimming serves the test alone; a kept line is used as the key with its blanks.
  for (const auto& l : *lines)
    if (!gocore::TrimSpace(l).empty()) m[l] = 1;
  return m;
}

std::string SaveStringList(const Lines* list, std::string_view path) { return SaveJoined(list, path, "\n"); }
std::string SaveStringListWin(const Lines* list, std::string_view path) { return SaveJoined(list, path, "\r\n"); }
std::string SaveStringListBuffered(const Lines* list, std::string_view path, std::string_view sep) {
  if (!list) return GenerateErrorString("invalid parameter");
  // An empty list has no valid last index, so it takes the path through SaveJoined, which leaves
  // an empty file.
  if (list->empty()) return SaveJoined(list, path, sep);
  return SaveRange(*list, path, sep, 0, static_cast<int64_t>(list->size()) - 1);
}

std::string SaveStringListBufferedByRange(const Lines* list, std::string_view path, std::string_view sep,
                                          int64_t start, int64_t end) {
  if (!list) return GenerateErrorString("invalid parameter");
  // Bounds are checked before the file is opened, so a bad range leaves the old content alone. An
  // empty list with start 0 and end -1 passes and writes an empty file.
  if (start < 0 || end >= static_cast<int64_t>(list->size())) return GenerateErrorString("invalid range");
  return SaveRange(*list, path, sep, start, end);
}

std::tuple<std::string, bool, Error> ReadLineFromBufioReader(LineReader* r) {
  if (!r) return {std::string(), false, NewError("nil reader")};
  std::string line;
  Error err = r->ReadString('\n', &line);
  // The end of the file is reported by the flag, not as an error. The text may still hold a last
  // line without a newline, so use it before stopping on true.
  if (err.kind == Error::Kind::Eof) return {std::move(line), true, Error()};
  return {std::move(line), false, err};
}

std::tuple<std::optional<Rows>, std::string> LoadDualLineList(std::string_view path) {
  auto [lines, msg] = LoadStringList(path);
  if (!lines) return {std::nullopt, msg};
  return {Pairs(*lines), std::string()};
}

std::string SaveDualLineList(const Rows* rows, std::string_view path) {
  if (!rows) return GenerateErrorString("nil list");
  Lines flat = Flatten(*rows);
  return SaveStringList(&flat, path);
}

// Of rows with the same first cell the last one survives: {a,1}, {b,2}, {a,3} becomes {b,2},
// {a,3}. The work is done inside *rows, which keeps its length and has leftover rows at its end,
// so use the returned copy. Rows without cells count as having an empty key.
std::optional<Rows> RemoveDuplicateInDualLineList(Rows* rows) {
  if (!rows) return std::nullopt;
  auto first = [](const std::vector<std::string>& r) -> std::string_view {
    return r.empty() ? std::string_view() : std::string_view(r[0]);
  };
  size_t n = rows->size();
  for (size_t i = 0; i < n;) {
    bool twin = false;
    // The search looks only at later rows, which is why the last twin stays.
    for (size_t j = i + 1; j < n && !twin; j++) twin = first((*rows)[j]) == first((*rows)[i]);
    if (!twin) {
      i++;
      continue;
    }
    // The rows behind the removed one move down by one. The index i is not advanced, since it now
    // names a row that has not been examined.
    for (size_t k = i + 1; k < n; k++) (*rows)[k - 1] = (*rows)[k];
    n--;
  }
  return Rows(rows->begin(), rows->begin() + static_cast<std::ptrdiff_t>(n));
}

std::string AppendDualLineList(const Rows* rows, std::string_view path) {
  if (!rows) return GenerateErrorString("nil list");
  // With no file yet, the rows are saved as given, without removing duplicates.
  if (!IfFileExists(path)) return SaveDualLineList(rows, path);
  auto [old, msg] = LoadDualLineList(path);
  if (!old) return GenerateErrorString("failed to open file: " + msg);
  // New rows go after the old ones, so on equal keys the new row is the survivor. The whole file
  // is then rewritten.
  old->insert(old->end(), rows->begin(), rows->end());
  std::optional<Rows> merged = RemoveDuplicateInDualLineList(&*old);
  return SaveDualLineList(&*merged, path);
}

Rows LoadDualLineListFromString(std::string_view text) { return Pairs(SplitLines(text)); }

std::optional<SimpleMap> LoadSimpleMapFromFile(std::string_view path) {
  auto [lines, msg] = LoadStringList(path);
  if (!lines) return std::nullopt;
  SimpleMap m;
  ParseSimpleMapLines(*lines, &m);
  return m;
}

std::tuple<std::optional<SimpleMap>, Error> LoadSimpleMapFromFileE(std::string_view path) {
  auto [text, err] = LoadStringFromFileE(path);
  if (err) return {std::nullopt, err};
  return {LoadSimpleMapFromString(text), Error()};
}

SimpleMap LoadSimpleMapFromString(std::string_view text) {
  SimpleMap m;
  ParseSimpleMapLines(SplitLines(text), &m);
  return m;
}

std::tuple<SimpleMap, Error> LoadSimpleMapFromStringE(std::string_view text) {
  // Parsing skips lines it cannot use instead of failing, so the error here is always empty.
  return {LoadSimpleMapFromString(text), Error()};
}

std::string SimpleMapToString(const SimpleMap* m) {
  std::string out;
  if (!m) return out;
  bool first = true;
  for (const auto& [k, v] : *m) {
    // Newlines stand between entries, so the text has none at its end, whereas SaveSimpleMapToFile
    // ends each entry with one.
    if (!first) out += '\n';
    first = false;
    out += EntryLine(k, v);
  }
  return out;
}

std::string SaveSimpleMapToFile(const SimpleMap* m, std::string_view path) {
  std::string p(path);
  Error err;
  int fd = OpenForSave(p, &err);
  if (fd < 0) return ErrText(err);
  fileio::BufferedWriter w(fd, p);
  // A null map is not refused: the file has already been created or emptied by now and stays
  // empty.
  if (m)
    for (const auto& [k, v] : *m) w.Write(EntryLine(k, v) + "\n");
  return ErrText(w.FlushAndClose());
}

// The messages here are plain texts without the error prefix, so test for empty text to detect
// success. Entries from the file replace those already in the map under the same key.
std::string AppendSimpleMapFromFile(SimpleMap* m, std::string_view path) {
  if (!m) return "nil map";
  if (!IfFileExists(path)) return kFileNotExists;
  auto [lines, msg] = LoadStringList(path);
  if (!lines) return "fail to load file content";
  ParseSimpleMapLines(*lines, m);
  return "";
}

std::optional<SimpleMap> LoadSimpleMapFromDir(std::string_view dir) {
  if (!IfFileExists(dir) || !IsDirectory(dir)) return std::nullopt;
  auto files = GenerateFileListRecursively(dir, "*.txt", false);
  if (!files) return std::nullopt;
  SimpleMap m;
  // The result is ignored, so a file that cannot be loaded is skipped. When files share a key, the
  // one listed later wins.
  for (const auto& f : *files) AppendSimpleMapFromFile(&m, f);
  return m;
}

std::string ReplaceLineEnds(std::string_view text, std::string_view marker) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Every carriage return is dropped, so "a\r\nb" and "a\nb" both become "a#CR#b" with the
    // marker "#CR#".
    if (c == '\r') continue;
    if (c == '\n')
      out += marker;
    else
      out += c;
  }
  return out;
}

std::string RestoreLineEnds(std::string_view text, std::string_view marker) {
  // Markers come back as "\n" alone, so text that had CRLF ends returns with LF ends, and a marker
  // that was already part of the original text also turns into a line end.
  return gocore::ReplaceAll(text, marker, "\n");
}

}  // namespace zerl::zk
