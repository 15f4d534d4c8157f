// The line-by-line reading that both kinds of section share: a cursor over the section's lines
// that stops at its closing line, and the small parsers of numbers and fixed texts. Internal to
// the solution-file reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictures/section.h"
#include "pictures/solution_file.h"

namespace korvandel::pictures {

struct SectionReader {
  std::vector<std::string_view> lines;
  size_t next;  // index of the next line to read
  size_t end;   // index of the section's closing line
  io::FileError* error;
};

// Sets *error to the line (0-based index) and message; returns 0.
int fail(io::FileError* error, size_t index, std::string message);

// Shows a character in a message: printable ones as themselves, others as \xNN.
std::string quoteChar(char c);

int startsWith(std::string_view line, std::string_view prefix);

// Removes the prefix from *text. Returns 1 when *text started with it, 0 otherwise.
int takeText(std::string_view* text, std::string_view prefix);

// Reads an unsigned decimal of 1 to 9 digits at the front of *text and removes it. Returns 1 when
// there was one, 0 otherwise.
int takeNumber(std::string_view* text, int* value);

// Hands out the next line of the section. Returns 1 with *line set, 0 (with the error) when the
// section's closing line comes first; `what` names the line expected.
int takeLine(SectionReader* reader, const std::string& what, std::string_view* line);

int readEmptyLine(SectionReader* reader, const std::string& what);

// Reads the header line "WORD N" of assembly `number` ("Solution 1", "Assembly 2"). Returns 1 when
// it is that line, 0 with the error otherwise.
int readAssemblyHeader(SectionReader* reader, const std::string& word, int number);

// Checks the copies of the assembly whose header is at header_index (its grid: the copy in each
// cell of the box) and appends it to the section. Returns 1, or 0 with the error on the header.
int addAssembly(SectionReader* reader, size_t header_index, const std::vector<int>& grid,
                Section* section);

// The readers of the two kinds: from the line after the banner to the closing line (included).
// Return 1 when the section is well formed, 0 with the error.
int readBuiltInSection(SectionReader* reader, Section* section);
int readPuzzleSection(SectionReader* reader, Section* section);

}  // namespace korvandel::pictures
