// The sections the pictures tests read: the one a real solver run appends, committed as
// tests/golden/section.txt, a puzzle run's made by hand, and small line edits of them.
#pragma once

#include <string>

namespace korvandel::pictures {

// The golden section's text, "\n" line ends.
std::string goldenSection();

// A puzzle run's section made by hand (tests/pictures/corner-puzzle.txt): the 2 x 2 x 2 target
// with two cells left out, a 'V' of three cubes and three copies of a 'unit' cube, two assemblies.
// Lines: 1 banner, 3 "Distinct under", 5 target line, 6-7 its drawing, 9 and 12 the piece lines
// with their drawings below, 15 and 18 the assembly headers, 22 the closing line.
std::string cornerPuzzleSection();

// Sections the solver writes with --disassemble for two puzzle files of tests/pictures, one
// assembly each: 'Lock' (lock-puzzle.txt), a case with a bar in a tunnel and a cube in a pocket,
// which comes apart at level 1.2 in three moves; 'Cage' (cage-puzzle.txt), a cube shut in a
// cage, which does not come apart (its line 21 says so).
std::string lockPuzzleSection();
std::string cagePuzzleSection();

// A puzzle run's section of the 3 x 3 x 2 box with a void (tests/pictures/void-section.txt):
// 'V', and 'L', 'T' and 'unit' of up to two copies each, numbered 1 and 2-3, 4-5, 6-7; its two
// assemblies, each with a cell left empty, stand on their side of row 1 and of column 1.
std::string voidPuzzleSection();

// A puzzle run's section of 64 * layers unit cubes in an 8 x 8 x layers box, made by hand: copy
// numbers of up to three digits, two assemblies (the copies in scan order, then the last two
// swapped).
std::string manyCopiesSection(int layers);

// The text with its line (1-based) replaced.
std::string withLine(const std::string& text, int line, const std::string& replacement);

// The text with one character of a line (both 1-based) replaced.
std::string withChar(const std::string& text, int line, int column, char replacement);

// The first lines of the text, each with its line end.
std::string firstLines(const std::string& text, int count);

// The text with the lines first..last (1-based, inclusive) removed.
std::string withoutLines(const std::string& text, int first, int last);

}  // namespace korvandel::pictures
