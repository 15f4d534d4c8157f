// The XML reader: a recursive descent over the text, one function per construct. Positions only
// move forward, so the line of a position is counted on from the last one asked for.
#include "xmpuzzle/xml_document.h"

#include <algorithm>
#include <cstdio>

#include "io/shown_text.h"

namespace korvandel::xmpuzzle {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as name characters, so names in UTF-8 pass through byte by byte without
// being decoded. The cast matters where char is signed and such bytes are negative.
bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool isNameChar(char c) { return isNameStart(c) || isDigit(c) || c == '-' || c == '.'; }

// XML allows no C0 control but tab and the line ends.
std::string quoted(std::string_view s) { return quotedText(s); }
std::string tag(std::string_view name) { return tagText(name); }

// Without the cast, a signed char from 0x80 up would be negative and be taken for a control
// character.
bool isForbiddenByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Leaves out NUL and the other control codes, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and
// 0xFFFF.
bool isXmlCodePoint(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Expects a value isXmlCodePoint has accepted, so four bytes are enough. 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(unsigned long c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The value of a decimal or hex digit, or -1.
int digitValue(char c, bool hex) {
  if (isDigit(c)) return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code point a character reference's body ("#38", "#x26") names, or nothing.
std::optional<unsigned long> characterReference(std::string_view body) {
  // The body begins with '#', as the caller has checked. Only a lower-case x marks hex; in "#X26"
  // the X is read as a decimal digit and refused.
  const bool hex = body.size() > 1 && body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  // Eight digits at most keep the value within 32 bits even in hex, so the sum below cannot
  // overflow. "#x26" gives 2 * 16 + 6 = 38, the '&'.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  unsigned long value = 0;
  for (const char c : digits) {
    const int digit = digitValue(c, hex);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
  if (!isXmlCodePoint(value)) return std::nullopt;
  return value;
}

// One parse of one text. The functions share the cursor pos_: each construct starts with it on its
// first character and leaves it just past its last. A false result normally means *error_ is
// already set and is passed straight up; name() is the exception, leaving the message to its
// caller, and skipSpace() only tells whether it moved.
class Parser {
 public:
  Parser(std::string_view text, size_t max_nodes, io::FileError* error)
      : text_(text), max_nodes_(max_nodes), error_(error) {}

  bool document(XmlElement* root);

 private:
  bool fail(size_t pos, std::string message) { return failOnLine(lineAt(pos), std::move(message)); }
  bool failOnLine(int line, std::string message) {
    *error_ = {line, std::move(message)};
    return false;
  }

  int lineAt(size_t pos);
  bool atEnd() const { return pos_ >= text_.size(); }
  bool startsWith(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
  // The character after "<?xml" is checked so that a processing instruction such as
  // "<?xml-stylesheet" is not taken for the declaration.
  bool atDeclaration() const {
    return startsWith("<?xml") && pos_ + 5 < text_.size() &&
           (isSpace(text_[pos_ + 5]) || text_[pos_ + 5] == '?');
  }
  bool skipSpace();
  bool noForbiddenByte();
  bool countNode();

  bool declaration();
  bool misc(bool after_root, bool* root_next);
  bool comment();
  bool name(std::string* out);
  bool element(XmlElement* element, int depth);
  bool startTag(XmlElement* element, bool* empty);
  bool attribute(XmlElement* element);
  bool distinctAttributes(const XmlElement& element);
  bool attributeValue(const XmlElement& element, const std::string& name, std::string* value);
  bool content(XmlElement* element, int depth);
  bool endTag(const XmlElement& element);
  bool reference(std::string* out);
  void characterData(std::string* out);

  std::string_view text_;
  size_t max_nodes_;
  io::FileError* error_;
  size_t pos_ = 0;
  size_t nodes_ = 0;
  size_t counted_pos_ = 0;  // lineAt has counted the line ends before this position
  int counted_line_ = 1;
};

int Parser::lineAt(size_t pos) {
  pos = std::min(pos, text_.size());
  if (pos < counted_pos_) counted_pos_ = 0, counted_line_ = 1;
  for (; counted_pos_ < pos; ++counted_pos_) {
    const char c = text_[counted_pos_];
    // A lone CR ends a line too; CR LF is one line end.
    if (c == '\n' ||
        (c == '\r' && (counted_pos_ + 1 >= text_.size() || text_[counted_pos_ + 1] != '\n')))
      ++counted_line_;
  }
  return counted_line_;
}

bool Parser::skipSpace() {
  const size_t start = pos_;
  while (!atEnd() && isSpace(text_[pos_])) ++pos_;
  return pos_ > start;
}

// Checks the whole text once, so the later functions need not look for control characters. Such a
// byte is therefore reported ahead of any syntax fault, even one that stands earlier.
bool Parser::noForbiddenByte() {
  const auto at = std::find_if(text_.begin(), text_.end(), isForbiddenByte);
  if (at == text_.end()) return true;
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(*at)));
  return fail(static_cast<size_t>(at - text_.begin()),
              std::string("a control character (byte ") + hex + ") is not allowed in XML");
}

// Counts first and compares after, so exactly max_nodes_ nodes pass and the next one fails.
bool Parser::countNode() {
  if (++nodes_ <= max_nodes_) return true;
  return fail(pos_, std::string("more than ") + std::to_string(max_nodes_) +
                        " elements and attributes in all (the limit)");
}

// The order follows the document's grammar: a UTF-8 byte order mark is stepped over first, since
// the declaration is looked for right at pos_. In the last call to misc, any '<' that opens no
// comment is an error, so its root_next is of no interest.
bool Parser::document(XmlElement* root) {
  if (!noForbiddenByte()) return false;
  if (startsWith("\xEF\xBB\xBF")) pos_ += 3;
  if (!declaration()) return false;
  bool root_next = false;
  if (!misc(false, &root_next)) return false;
  if (!root_next) return fail(pos_, "no root element");
  if (!element(root, 1)) return false;
  return misc(true, &root_next);
}

// "<?xml version=... ?>": its pseudo-attributes are not needed, only its end.
bool Parser::declaration() {
  if (!atDeclaration()) return true;
  const size_t end = text_.find("?>", pos_);
  if (end == std::string_view::npos) return fail(pos_, "the XML declaration is not closed");
  pos_ = end + 2;
  return true;
}

// Spaces and comments before or after the root; *root_next when an element starts.
bool Parser::misc(bool after_root, bool* root_next) {
  *root_next = false;
  // Longer prefixes are tested before the bare "<?" and "<" that would also match them. Reaching
  // the end is a success here; before the root, document() turns it into "no root element".
  while (true) {
    skipSpace();
    if (atEnd()) return true;
    if (startsWith("<!--")) {
      if (!comment()) return false;
    } else if (startsWith("<!DOCTYPE")) {
      return fail(pos_, "DOCTYPE declarations are not read");
    } else if (atDeclaration()) {
      return fail(pos_, "an XML declaration may only stand at the very start");
    } else if (startsWith("<?")) {
      return fail(pos_, "processing instructions are not read");
    } else if (startsWith("<") && !after_root) {
      *root_next = true;
      return true;
    } else if (startsWith("<")) {
      return fail(pos_, "a second root element");
    } else {
      return fail(pos_,
                  after_root ? "text after the root element" : "text before the root element");
    }
  }
}

bool Parser::comment() {
  const size_t start = pos_;
  // The search starts after "<!--", so the opening hyphens cannot close the comment themselves.
  // XML allows no "--" inside a comment, so the first one found has to be the end; "--->" is
  // refused for that reason.
  const size_t end = text_.find("--", pos_ + 4);
  if (end == std::string_view::npos) return fail(start, "a comment is not closed");
  if (end + 2 >= text_.size() || text_[end + 2] != '>') return fail(end, "'--' inside a comment");
  pos_ = end + 3;
  return true;
}

bool Parser::name(std::string* out) {
  const size_t start = pos_;
  // Sets no error, as only the caller knows which construct lacks its name.
  if (atEnd() || !isNameStart(text_[pos_])) return false;
  while (!atEnd() && isNameChar(text_[pos_])) ++pos_;
  out->assign(text_.substr(start, pos_ - start));
  return true;
}

bool Parser::element(XmlElement* element, int depth) {
  element->line = lineAt(pos_);
  // Depth 64 passes and 65 fails. This bounds the recursion between element() and content(), and
  // with it the stack a deeply nested text can use.
  if (depth > kMaxXmlDepth)
    return fail(pos_, std::string("elements nested deeper than ") + std::to_string(kMaxXmlDepth) +
                          " (the limit)");
  bool empty = false;
  if (!startTag(element, &empty)) return false;
  return empty || content(element, depth);
}

bool Parser::startTag(XmlElement* element, bool* empty) {
  ++pos_;  // '<'
  if (!name(&element->name)) return fail(pos_, "'<' not followed by an element name");
  if (!countNode()) return false;
  while (true) {
    // A space is required before an attribute but optional before '>' and '/>', so whether one was
    // seen is kept until the next character is known: <a b="1"c="2"> fails at c.
    const bool spaced = skipSpace();
    if (atEnd())
      return failOnLine(element->line, "the tag " + tag(element->name) + " is not closed");
    if (startsWith("/>") || startsWith(">")) {
      *empty = startsWith("/>");
      pos_ += *empty ? 2 : 1;
      return distinctAttributes(*element);
    }
    if (!spaced)
      return fail(pos_, "expected a space, '>' or '/>' in the tag " + tag(element->name));
    if (!attribute(element)) return false;
  }
}

bool Parser::attribute(XmlElement* element) {
  XmlAttribute attribute;
  if (!name(&attribute.name))
    return fail(pos_, "expected an attribute name in the tag " + tag(element->name));
  skipSpace();
  if (atEnd() || text_[pos_] != '=')
    return fail(pos_, "the attribute " + quoted(attribute.name) + " of " + tag(element->name) +
                          " has no '='");
  ++pos_;
  skipSpace();
  if (!attributeValue(*element, attribute.name, &attribute.value)) return false;
  element->attributes.push_back(std::move(attribute));
  return countNode();
}

// Runs once per tag, when all its attributes are in. Sorting brings equal names side by side,
// which avoids comparing every pair in a tag with very many attributes. The views point into
// element's own names, which stay put meanwhile.
bool Parser::distinctAttributes(const XmlElement& element) {
  std::vector<std::string_view> names;
  for (const XmlAttribute& a : element.attributes) names.push_back(a.name);
  std::sort(names.begin(), names.end());
  const auto twice = std::adjacent_find(names.begin(), names.end());
  if (twice == names.end()) return true;
  return failOnLine(element.line,
                    "the attribute " + quoted(*twice) + " appears twice in " + tag(element.name));
}

// A quoted value; each tab and line end in it becomes a space, as XML normalizes them.
bool Parser::attributeValue(const XmlElement& element, const std::string& name,
                            std::string* value) {
  const std::string what =
      "the value of the attribute " + quoted(name) + " of " + tag(element.name);
  if (atEnd() || (text_[pos_] != '"' && text_[pos_] != '\''))
    return fail(pos_, what + " is not quoted");
  const char quote = text_[pos_++];
  while (true) {
    // Reports the tag's line, because an unclosed quote runs on to the end of the text, far from
    // where the fault began.
    if (atEnd()) return failOnLine(element.line, what + " is not closed");
    const char c = text_[pos_];
    if (c == quote) break;
    if (c == '<') return fail(pos_, "'<' in " + what);
    // The replaced character is appended as it is, past the space conversion below: "&#10;" stays
    // a line end in the value, while a line end typed directly becomes a space.
    if (c == '&') {
      if (!reference(value)) return false;
      continue;
    }
    // Steps over the CR of a CR LF so that the pair gives a single space; c still holds the CR,
    // which the next line turns into that space.
    if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    *value += isSpace(c) ? ' ' : c;
    ++pos_;
  }
  ++pos_;
  return true;
}

// Loops until the end tag of this element. Text on either side of a child is joined, so
// <a>x<b/>y</a> has the text "xy" and the place of b within it is not kept.
bool Parser::content(XmlElement* element, int depth) {
  while (true) {
    if (atEnd())
      return fail(pos_, "the text ends inside " + tag(element->name) + " opened on line " +
                            std::to_string(element->line));
    if (startsWith("</")) return endTag(*element);
    if (startsWith("<!--")) {
      if (!comment()) return false;
    } else if (startsWith("<![CDATA[")) {
      return fail(pos_, "CDATA sections are not read");
    } else if (startsWith("<!")) {
      return fail(pos_, "declarations ('<!') are not read inside elements");
    } else if (startsWith("<?")) {
      return fail(pos_, "processing instructions are not read");
    } else if (startsWith("<")) {
      element->children.emplace_back();
      // The child is filled in place. The pointer to it stays good because the recursion adds only
      // to the child's own children, not to this vector. The this-> is needed as the parameter
      // hides the method.
      if (!this->element(&element->children.back(), depth + 1)) return false;
    } else if (startsWith("&")) {
      if (!reference(&element->text)) return false;
    } else {
      characterData(&element->text);
    }
  }
}

// Names are compared byte for byte, so case counts. Spaces may stand before the '>' but not after
// "</".
bool Parser::endTag(const XmlElement& element) {
  const size_t start = pos_;
  pos_ += 2;
  std::string name;
  if (!this->name(&name)) return fail(start, "'</' not followed by an element name");
  if (name != element.name)
    return fail(start, "the end tag </" + io::shownText(name) + "> does not match " +
                           tag(element.name) + std::string(" opened on line ") +
                           std::to_string(element.line));
  skipSpace();
  if (atEnd() || text_[pos_] != '>')
    return fail(pos_, "the end tag </" + io::shownText(name) + "> is not closed by '>'");
  ++pos_;
  return true;
}

bool Parser::reference(std::string* out) {
  const size_t start = pos_;
  // No entity's or reference's name read here is longer than "#x0010FFFF", so the ';' is looked
  // for nearby only: a text of many '&' then costs no more than its length.
  const size_t semicolon = text_.substr(pos_, 12).find(';');
  if (semicolon == std::string_view::npos)
    return fail(start, "'&' not followed by a reference ending in ';'");
  // For "&amp;" the semicolon is at 4, the body is the 3 characters "amp", and pos_ moves on by 5.
  // It moves before the body is judged, so that the messages below can quote the text from start
  // to pos_.
  const std::string_view body = text_.substr(pos_ + 1, semicolon - 1);
  pos_ += semicolon + 1;
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  // The replacement goes straight to *out and is not read again, so "&amp;lt;" gives the text
  // "&lt;" and not "<".
  for (const auto& [entity, c] : kEntities) {
    if (body == entity) {
      *out += c;
      return true;
    }
  }
  if (body.starts_with("#")) {
    const std::optional<unsigned long> c = characterReference(body);
    if (!c)
      return fail(start, "the character reference " + quoted(text_.substr(start, pos_ - start)) +
                             " names no XML character");
    appendUtf8(*c, out);
    return true;
  }
  return fail(start, "unknown entity " + quoted(text_.substr(start, pos_ - start)));
}

// Character data up to the next markup or reference, its line ends as "\n".
void Parser::characterData(std::string* out) {
  // Stops at the '<' or '&' without consuming it, leaving it to content(). That function calls
  // this one only on some other character, so at least one is taken and its loop moves on.
  while (!atEnd() && text_[pos_] != '<' && text_[pos_] != '&') {
    const char c = text_[pos_++];
    if (c != '\r') {
      *out += c;
    } else {
      *out += '\n';
      if (!atEnd() && text_[pos_] == '\n') ++pos_;
    }
  }
}

}  // namespace

// Appended piece by piece: the MinGW compiler warns falsely about "'" + std::string.
std::string quotedText(std::string_view text) {
  std::string shown = "'";
  shown += io::shownText(text);
  return shown += "'";
}

std::string tagText(std::string_view name) {
  std::string shown = "<";
  shown += io::shownText(name);
  return shown += ">";
}

// The view points into this element's attribute, so it lasts only as long as that value is neither
// changed nor destroyed. An attribute with an empty value differs from a missing one.
std::optional<std::string_view> XmlElement::attribute(std::string_view attribute_name) const {
  for (const XmlAttribute& a : attributes)
    if (a.name == attribute_name) return std::string_view(a.value);
  return std::nullopt;
}

const XmlElement* XmlElement::child(std::string_view child_name) const {
  // Looks at direct children only. The pointer is into the children vector, so adding or removing
  // children can invalidate it.
  for (const XmlElement& c : children)
    if (c.name == child_name) return &c;
  return nullptr;
}

bool parseXml(std::string_view text, XmlElement* root, io::FileError* error, size_t max_nodes) {
  *root = XmlElement{};
  // Names, values and text are copied into the elements, so the tree does not depend on text
  // afterwards. On false, *root may hold a partly built tree.
  return Parser(text, max_nodes, error).document(root);
}

}  // namespace korvandel::xmpuzzle
