// Text from a user's input (a puzzle file, a section, an argument, a file name) made safe to
// quote in a message or on the console, and the one test of well-formed UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace korvandel::io {

// True when the bytes are well-formed UTF-8: every sequence of the length its lead byte gives,
// no overlong form, no surrogate, nothing above U+10FFFF. ASCII is well-formed.
bool isWellFormedUtf8(std::string_view bytes);

// True when the bytes hold a control character: C0 (tab and line ends too), DEL, or a C1 control
// (U+0080 to U+009F) in UTF-8.
bool holdsControlCharacter(std::string_view bytes);

// The bytes with every one that is not printable text escaped, so that nothing reaches a terminal
// as a control: tab, line feed and carriage return as \t, \n and \r; any other control character
// (C0, DEL, and the C1 controls U+0080 to U+009F, byte by byte) and every byte outside a
// well-formed UTF-8 character as \xNN (lowercase hex). Everything else, a backslash too, stands
// as it is, so shownText(shownText(s)) == shownText(s).
std::string shownText(std::string_view bytes);

}  // namespace korvandel::io
