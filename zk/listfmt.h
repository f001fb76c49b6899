// The toolkit's plain-text file formats: the line list (an item per line), the dual-line list
// (two-item rows, an item per line) and the simple map ("key=value" lines, "`EQ`" for "=" in
// keys, "#CR#" for line ends in values, "####" starting a comment). An absent list or map
// (std::nullopt, or a null pointer on input) is distinct from an empty one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zk/goerr.h"

namespace zerl::zk {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;
using SimpleMap = std::map<std::string, std::string>;

// The lines and ""; on failure, absent and the explanation ("file not exists" or the failure's text).
std::tuple<std::optional<Lines>, std::string> LoadStringList(std::string_view path);
std::tuple<std::optional<Lines>, Error> LoadStringListFromFile(std::string_view path);
// Lines keep their "\n" unless trimmed; a read failure returns the lines read so far with it.
std::tuple<std::optional<Lines>, Error> LoadStringListBuffered(std::string_view path, bool trim, bool remove_empty);
std::optional<Lines> LoadStringListRemoveEmpty(std::string_view path);
std::optional<std::map<std::string, int64_t>> LoadStringListAsMap(std::string_view path);
std::optional<std::map<std::string, int64_t>> LoadStringListAsMapRemoveEmpty(std::string_view path);

// The savers give "" or an error text; open, write, flush and close failures are all reported.
std::string SaveStringList(const Lines* list, std::string_view path);
std::string SaveStringListWin(const Lines* list, std::string_view path);
std::string SaveStringListBuffered(const Lines* list, std::string_view path, std::string_view sep);
// Items start..end, both included.
std::string SaveStringListBufferedByRange(const Lines* list, std::string_view path, std::string_view sep,
                                          int64_t start, int64_t end);

// The part of a buffered reader (Go's *bufio.Reader) that the line reader uses: the bytes up to
// and including delim; an Eof error when the input ended first (line holds what remained).
struct LineReader {
  virtual ~LineReader() = default;
  virtual Error ReadString(char delim, std::string* line) = 0;
};
// The text, true when the input ended before a line end, and any other failure.
std::tuple<std::string, bool, Error> ReadLineFromBufioReader(LineReader* r);

std::tuple<std::optional<Rows>, std::string> LoadDualLineList(std::string_view path);
// Items beyond the second are not written; a missing item is written as the empty text.
std::string SaveDualLineList(const Rows* rows, std::string_view path);
// Keeps, of the rows with equal first items, the last. As with a script's slice, the caller's
// rows are moved up in place (its length stays); the result is the list of survivors.
std::optional<Rows> RemoveDuplicateInDualLineList(Rows* rows);
std::string AppendDualLineList(const Rows* rows, std::string_view path);
Rows LoadDualLineListFromString(std::string_view text);

std::optional<SimpleMap> LoadSimpleMapFromFile(std::string_view path);
std::tuple<std::optional<SimpleMap>, Error> LoadSimpleMapFromFileE(std::string_view path);
SimpleMap LoadSimpleMapFromString(std::string_view text);
std::tuple<SimpleMap, Error> LoadSimpleMapFromStringE(std::string_view text);
std::string SimpleMapToString(const SimpleMap* m);
std::string SaveSimpleMapToFile(const SimpleMap* m, std::string_view path);
// "", "file not exists", "fail to load file content", or "nil map" for a null map (no prefix).
std::string AppendSimpleMapFromFile(SimpleMap* m, std::string_view path);
std::optional<SimpleMap> LoadSimpleMapFromDir(std::string_view dir);

std::string ReplaceLineEnds(std::string_view text, std::string_view marker);
std::string RestoreLineEnds(std::string_view text, std::string_view marker);

}  // namespace zerl::zk
