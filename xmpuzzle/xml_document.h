// A small strict XML reader and the DOM it builds. It reads elements, attributes (in either
// quotes), character data, comments, the XML declaration at the start, the five predefined
// entities and decimal or hex character references; it refuses everything else (a DOCTYPE,
// CDATA, other processing instructions, unknown entities, mismatched tags, duplicate attributes,
// anything but comments after the root, nesting deeper than kMaxXmlDepth) with the XML line at
// fault. Bytes are kept as they are: no encoding is converted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_error.h"

namespace korvandel::xmpuzzle {

// Elements nested deeper than this are refused (the root is at depth 1).
inline constexpr int kMaxXmlDepth = 64;
// Elements and attributes together beyond this are refused, so that the DOM of a large text of
// tiny elements cannot take many times the text's size in memory.
inline constexpr size_t kMaxXmlNodes = size_t{1} << 21;

struct XmlAttribute {
  std::string name;
  std::string value;  // entities and character references replaced
};

struct XmlElement {
  std::string name;
  std::vector<XmlAttribute> attributes;  // in the order written, no name twice
  std::vector<XmlElement> children;      // in the order written
  std::string text;  // the character data directly inside, in order, line ends as "\n"
  int line = 0;      // 1-based line of the start tag's '<'

  // The value of the attribute called name, or nothing.
  std::optional<std::string_view> attribute(std::string_view attribute_name) const;
  // The first child called name, or null.
  const XmlElement* child(std::string_view child_name) const;
};

// Input as the readers' messages quote it, shown through io::shownText: 'text', and <name> for
// an element.
std::string quotedText(std::string_view text);
std::string tagText(std::string_view name);

// Returns true and the root element in *root when text is a well-formed document within the
// limits above (max_nodes elements and attributes); false with the first fault and its line in
// *error otherwise.
bool parseXml(std::string_view text, XmlElement* root, io::FileError* error,
              size_t max_nodes = kMaxXmlNodes);

}  // namespace korvandel::xmpuzzle
