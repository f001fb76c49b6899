#include "zk/xml.h"

#include "stdlib/encoding/xml/tree.h"
#include "zk/errtext.h"

namespace zerl::zk {

namespace xml = gostd::xml;

namespace {

// Reads the text and takes the element "//name" selects first (level by level from the document
// down; a name that is no path finds nothing); null with the failure's message in err.
const xml::Element* ReadAndFind(xml::Document& doc, std::string_view xml_text, std::string_view name,
                                std::string& err) {
  if (xml::Error e = doc.ReadFromString(xml_text)) {
    err = "invalid XML: " + e.text();
    return nullptr;
  }
  std::optional<xml::Path> path = xml::Path::Compile("//" + std::string(name));
  const xml::Element* found = path ? doc.FindElement(*path) : nullptr;
  if (found == nullptr) err = "node not found: " + std::string(name);
  return found;
}

XMLTextMap ChildTexts(const xml::Element& e) {
  XMLTextMap m;
  for (const xml::Element* c : e.ChildElements()) m[c->tag] = c->Text();
  return m;
}

}  // namespace

std::string EncodeToXMLString(std::string_view s) { return xml::EscapeString(s); }

std::string ReshapeXML(std::string_view xml_text) {
  xml::Document doc;
  if (xml::Error e = doc.ReadFromString(xml_text)) return GenerateErrorString("invalid XML: " + e.text());
  doc.Indent(2);
  return doc.WriteToString();
}

std::string FlattenXML(std::string_view xml_text, std::string_view name) {
  xml::Document doc;
  std::string err;
  const xml::Element* e = ReadAndFind(doc, xml_text, name, err);
  if (e == nullptr) return GenerateErrorString(err);
  std::string out;
  bool first = true;
  for (const xml::Element* c : e->ChildElements()) {
    if (!first) out += '\n';
    first = false;
    out += c->tag;
    out += ": ";
    out += c->Text();
  }
  return out;
}

std::tuple<std::optional<XMLTextMap>, Error> GetMSSFromXML(std::string_view xml_text, std::string_view name) {
  xml::Document doc;
  std::string err;
  const xml::Element* e = ReadAndFind(doc, xml_text, name, err);
  if (e == nullptr) return {std::nullopt, NewError(err)};
  return {ChildTexts(*e), NoError()};
}

std::tuple<std::optional<std::vector<XMLTextMap>>, Error> GetMSSArrayFromXML(std::string_view xml_text,
                                                                             std::string_view name) {
  xml::Document doc;
  std::string err;
  const xml::Element* e = ReadAndFind(doc, xml_text, name, err);
  if (e == nullptr) return {std::nullopt, NewError(err)};
  std::vector<XMLTextMap> list;
  for (const xml::Element* c : e->ChildElements()) list.push_back(ChildTexts(*c));
  return {std::move(list), NoError()};
}

}  // namespace zerl::zk
