/*
 * Runs parseXml over small texts held in two tables: accepted ones are compared through a one-line
 * outline of the element tree, refused ones through the line and the exact message. Further tests
 * cover what the outline leaves out, such as line numbers and lookup by name, and the limits on
 * depth and on the number of elements and attributes.
 */
#include "xmpuzzle/xml_document.h"

#include <gtest/gtest.h>

#include <string>

namespace korvandel::xmpuzzle {

namespace {

// The element as name[attributes]{text}(children), the text shown only when not blank. Appended
// piece by piece: the MinGW compiler warns falsely about "literal" + std::string.
std::string outline(const XmlElement& e) {
  // For example, <a x="1"><b/>hi</a> becomes a[x=1]{hi}(b). An element's text is one string
  // wherever its children stand, so the outline does not show which part came before or after a
  // child.
  std::string s = e.name;
  // The inner += yields s itself, so the chained appends all grow the same string; "[" opens the
  // list before the first attribute and "," parts the later ones.
  for (size_t i = 0; i < e.attributes.size(); ++i)
    ((s += i ? "," : "[") += e.attributes[i].name + "=") += e.attributes[i].value;
  if (!e.attributes.empty()) s += "]";
  // A carriage return is not among the blanks here, so one left in otherwise blank text would show
  // up in the outline.
  if (e.text.find_first_not_of(" \n\t") != std::string::npos) (s += "{") += e.text + "}";
  for (size_t i = 0; i < e.children.size(); ++i) (s += i ? " " : "(") += outline(e.children[i]);
  if (!e.children.empty()) s += ")";
  return s;
}

// Plain C strings do here, as none of these texts holds a NUL byte; BadCase needs std::string for
// the one that does.
struct GoodCase {
  const char* xml;
  const char* outline;
};

// Beyond plain structure, the rows fix how characters are normalised: a byte order mark is
// skipped, "\r\n" and a lone "\r" become "\n" in text, and in an attribute value a tab or a "\r\n"
// becomes one space. Character references come out as UTF-8, so &#xe9; gives the two bytes C3 A9.
const GoodCase kGoodCases[] = {
    {"<a/>", "a"},
    {"<?xml version=\"1.0\"?>\n<a></a>\n", "a"},
    {"\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a/>", "a"},
    {"<!-- before --><a x=\"1\" y='2' ><b/><c z = \"3\"/></a><!-- after -->\n",
     "a[x=1,y=2](b c[z=3])"},
    {"<a>one<!-- - -->two<b/>three</a>", "a{onetwothree}(b)"},
    {"<a t=\"&lt;&gt;&amp;&quot;&apos;\">&lt;&#65;&#x42;&#xe9;&#x1F600;</a>",
     "a[t=<>&\"']{<AB\xC3\xA9\xF0\x9F\x98\x80}"},
    {"<a t=\"x\ty\r\nz\">line\r\nnext\rlast</a>", "a[t=x y z]{line\nnext\nlast}"},
    {"<a t='say \"hi\"' u=\"it's\"/>", "a[t=say \"hi\",u=it's]"},
    {"<x:a-b.c_d _e='1'>\xC3\xA9</x:a-b.c_d>", "x:a-b.c_d[_e=1]{\xC3\xA9}"},
    {"<a></a   >", "a"},
};

TEST(XmlDocument, ReadsElementsAttributesTextReferencesAndComments) {
  for (const GoodCase& c : kGoodCases) {
    SCOPED_TRACE(c.xml);
    XmlElement root;
    io::FileError error;
    ASSERT_TRUE(parseXml(c.xml, &root, &error)) << error.line << ": " << error.message;
    EXPECT_EQ(outline(root), c.outline);
  }
}

TEST(XmlDocument, ElementsKnowTheirLinesAndAttributesTheirOrder) {
  XmlElement root;
  io::FileError error;
  ASSERT_TRUE(parseXml("<?xml version=\"1.0\"?>\r\n<a>\r\n  <b z='1' a='2'/>\n\n<c\n/></a>", &root,
                       &error));
  EXPECT_EQ(root.line, 2);
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].line, 3);
  EXPECT_EQ(root.children[1].line, 5);
  EXPECT_EQ(root.children[0].attributes[0].name, "z");
  EXPECT_EQ(root.children[0].attribute("a"), "2");
  // An absent attribute is nullopt, which keeps it distinct from one whose value is empty.
  EXPECT_EQ(root.children[0].attribute("c"), std::nullopt);
  // Compared by address: child() returns a pointer to the element inside root.children, not to a
  // copy, so it is valid only while that vector is left alone.
  EXPECT_EQ(root.child("c"), &root.children[1]);
  EXPECT_EQ(root.child("d"), nullptr);
}

// The line is counted from 1, even for an empty text.
struct BadCase {
  std::string xml;
  int line;
  std::string message;
};

// The depth counts the root: nested(2) is <e><e></e></e>.
std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) open += "<e>", close += "</e>";
  return open + close;
}

const BadCase kBadCases[] = {
    {"", 1, "no root element"},
    {"  \n<!-- only -->\n", 3, "no root element"},
    {"text<a/>", 1, "text before the root element"},
    {"<a/>\ntext", 2, "text after the root element"},
    {"<a/><b/>", 1, "a second root element"},
    {"<!DOCTYPE a>\n<a/>", 1, "DOCTYPE declarations are not read"},
    {"<a>\n<![CDATA[x]]></a>", 2, "CDATA sections are not read"},
    {"<a><!ENTITY x 'y'></a>", 1, "declarations ('<!') are not read inside elements"},
    {"<?xml-stylesheet href='s'?><a/>", 1, "processing instructions are not read"},
    {"<a>\n<?pi x?></a>", 2, "processing instructions are not read"},
    {"<a/>\n<?pi?>", 2, "processing instructions are not read"},
    {"\n<?xml version='1.0'?><a/>", 2, "an XML declaration may only stand at the very start"},
    {"<?xml version='1.0'<a/>", 1, "the XML declaration is not closed"},
    {"<a>&nbsp;</a>", 1, "unknown entity '&nbsp;'"},
    {"<a>\n&amp</a>", 2, "'&' not followed by a reference ending in ';'"},
    {"<a>&#0;</a>", 1, "the character reference '&#0;' names no XML character"},
    {"<a>&#xD800;</a>", 1, "the character reference '&#xD800;' names no XML character"},
    {"<a>&#x110000;</a>", 1, "the character reference '&#x110000;' names no XML character"},
    {"<a>&#12a;</a>", 1, "the character reference '&#12a;' names no XML character"},
    {"<a>\n<b>\n</a>", 3, "the end tag </a> does not match <b> opened on line 2"},
    {"<a>\n<b>", 2, "the text ends inside <b> opened on line 2"},
    {"<a x='1' y='2'\n x='3'/>", 1, "the attribute 'x' appears twice in <a>"},
    {"<a x=1/>", 1, "the value of the attribute 'x' of <a> is not quoted"},
    {"<a x='1\n/>", 1, "the value of the attribute 'x' of <a> is not closed"},
    {"<a x='<'/>", 1, "'<' in the value of the attribute 'x' of <a>"},
    {"<a x/>", 1, "the attribute 'x' of <a> has no '='"},
    {"<a x='1'y='2'/>", 1, "expected a space, '>' or '/>' in the tag <a>"},
    {"<a 1='2'/>", 1, "expected an attribute name in the tag <a>"},
    {"<a", 1, "the tag <a> is not closed"},
    {"< a/>", 1, "'<' not followed by an element name"},
    {"<1a/>", 1, "'<' not followed by an element name"},
    {"<a></ a>", 1, "'</' not followed by an element name"},
    {"<a></a x>", 1, "the end tag </a> is not closed by '>'"},
    {"<a>\n<!-- x -- y --></a>", 2, "'--' inside a comment"},
    {"<a><!-- x </a>", 1, "a comment is not closed"},
    {"<a>\n\x01</a>", 2, "a control character (byte 0x01) is not allowed in XML"},
    {std::string("<a>\0</a>", 8), 1, "a control character (byte 0x00) is not allowed in XML"},
    {nested(kMaxXmlDepth + 1), 1, "elements nested deeper than 64 (the limit)"},
};

// The checks are EXPECTs, so one failing row does not hide the rows after it.
TEST(XmlDocument, RefusesWhatItDoesNotReadWithTheLine) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.xml);
    XmlElement root;
    io::FileError error;
    EXPECT_FALSE(parseXml(c.xml, &root, &error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.message, c.message);
  }
}

// Together with the last row of kBadCases this pins the limit exactly: kMaxXmlDepth levels are
// read and one more is refused.
TEST(XmlDocument, NestingToTheLimitIsRead) {
  XmlElement root;
  io::FileError error;
  ASSERT_TRUE(parseXml(nested(kMaxXmlDepth), &root, &error)) << error.message;
  // Starts at 1 for the root, then adds one for each step down to a first child.
  int depth = 1;
  for (const XmlElement* e = &root; !e->children.empty(); e = &e->children[0]) ++depth;
  EXPECT_EQ(depth, kMaxXmlDepth);
}

// Elements and attributes share one count, here limited to 3 by the last argument. <a> with two
// <b/> makes 3 and passes; a third <b/> makes 4, and so does an attribute on <a>.
TEST(XmlDocument, ElementsAndAttributesAreCountedAgainstTheLimit) {
  XmlElement root;
  io::FileError error;
  ASSERT_TRUE(parseXml("<a><b/><b/></a>", &root, &error, 3)) << error.message;
  EXPECT_FALSE(parseXml("<a><b/><b/>\n<b/></a>", &root, &error, 3));
  // The line is that of the element that goes over the limit, not that of the root.
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.message, "more than 3 elements and attributes in all (the limit)");
  EXPECT_FALSE(parseXml("<a x='1'><b/><b/></a>", &root, &error, 3));
  EXPECT_EQ(error.message, "more than 3 elements and attributes in all (the limit)");
}

}  // namespace

}  // namespace korvandel::xmpuzzle
