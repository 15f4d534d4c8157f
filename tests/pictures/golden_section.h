// The section that a real solver run appends, committed as tests/golden/section.txt, and small
// line edits of it for the tests' fixtures.
#pragma once

#include <string>

// The golden section's text, "\n" line ends.
std::string goldenSection();

// The text with its line (1-based) replaced.
std::string withLine(const std::string& text, int line, const std::string& replacement);

// The text with one character of a line (both 1-based) replaced.
std::string withChar(const std::string& text, int line, int column, char replacement);

// The first lines of the text, each with its line end.
std::string firstLines(const std::string& text, int count);

// The text with the lines first..last (1-based, inclusive) removed.
std::string withoutLines(const std::string& text, int first, int last);
