// The reader of .xmpuzzle files: bytes (gzip-compressed or plain XML) to an XmPuzzle, or the
// first fault found, with the XML line it is on where one applies. Only the cube grid is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "io/file_error.h"
#include "xmpuzzle/xmpuzzle.h"

namespace korvandel::xmpuzzle {

// A file on disk larger than this is refused before it is read.
inline constexpr size_t kMaxXmPuzzleFileBytes = size_t{64} << 20;

// Whether a file's first bytes make it an .xmpuzzle file: gzip's 1f 8b, or `<` first after an
// optional UTF-8 byte-order mark and white space (a puzzle file of our own never starts so).
bool isXmPuzzleContent(std::string_view head);

// Returns true and fills *puzzle when the document is a puzzle of the cube grid; false with the
// first fault in *error otherwise.
bool readXmPuzzleDocument(const XmlElement& root, XmPuzzle* puzzle, io::FileError* error);

// The same from the file's bytes: inflated when gzip, parsed as XML, then read.
bool parseXmPuzzle(std::string_view bytes, XmPuzzle* puzzle, io::FileError* error);

// The puzzle in bytes, or the message "FILE:LINE: what is wrong" ("FILE: ..." when no line
// applies), FILE the file_name given, shown escaped.
std::variant<XmPuzzle, std::string> readXmPuzzle(std::string_view bytes,
                                                 const std::string& file_name);

// Reads the regular file at path (at most kMaxXmPuzzleFileBytes) and parses it, with the
// faults of io/regular_file.h for a file that cannot be read.
bool readXmPuzzleFile(const std::string& path, XmPuzzle* puzzle, io::FileError* error);

}  // namespace korvandel::xmpuzzle
