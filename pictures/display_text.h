// Text from a solution file made safe to show: the page declares UTF-8 and the messages go to a
// terminal, so only well-formed UTF-8 and printable characters pass as they are.
#pragma once

#include <string>
#include <string_view>

namespace korvandel::pictures {

// The bytes with every byte that is not part of a well-formed UTF-8 character, and every control
// character (NUL included), written as \xNN.
std::string displayText(std::string_view bytes);

// The text with & < > " ' written as character references, for element content and attributes.
std::string escapeHtml(std::string_view text);

}  // namespace korvandel::pictures
