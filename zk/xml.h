// XML helpers for small texts: escaping for character data, re-indenting a document, and the
// children of a named element as lines, a text map or a list of text maps.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zk/goerr.h"

namespace zerl::zk {

using XMLTextMap = std::map<std::string, std::string>;

// &#34; &#39; &amp; &lt; &gt; &#x9; &#xA; &#xD;; characters XML does not allow and bytes of
// invalid UTF-8 as U+FFFD.
std::string EncodeToXMLString(std::string_view s);
// The document re-indented by two blanks per level, or "QZERROR:invalid XML: ...".
std::string ReshapeXML(std::string_view xml);
// "tag: text" per child element of the element found by "//name", joined by line feeds; or
// "QZERROR:invalid XML: ..." / "QZERROR:node not found: name".
std::string FlattenXML(std::string_view xml, std::string_view name);
// Child tag to child text (the last of equal tags wins).
std::tuple<std::optional<XMLTextMap>, Error> GetMSSFromXML(std::string_view xml, std::string_view name);
// Per child element, its children's tags to texts.
std::tuple<std::optional<std::vector<XMLTextMap>>, Error> GetMSSArrayFromXML(std::string_view xml,
                                                                             std::string_view name);

}  // namespace zerl::zk
