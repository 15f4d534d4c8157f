// Binary STL files of a puzzle's pieces: one per piece, NAME.stl in a directory, each written
// whole or not at all.
//
//     80-byte header | uint32 triangles | per triangle: normal, 3 corners (12 float32),
//                                         uint16 0 (all little-endian)
#pragma once

#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "stl/piece_mesh.h"

namespace korvandel::stl {

// The bytes of a binary STL file of the mesh.
std::string stlBytes(const std::vector<Triangle>& mesh, const std::string& header);

// The file name of each piece: NAME.stl when the name is safe on every system (letters, digits,
// '-', '_', '.', '+', not starting with '.' nor a name Windows reserves such as CON or COM1) and
// no other piece's file has it in any case; else the safe characters of the name, '-' and the
// piece's number (`a_b-3.stl`).
std::vector<std::string> pieceFileNames(const puzzle::Puzzle& puzzle);

// Writes each piece's file into dir (made if missing). Returns true, or false with what failed in
// *problem; each file is replaced whole or left as it was.
bool writePieceFiles(const puzzle::Puzzle& puzzle, const std::string& dir, double edge, double gap,
                     std::string* problem);

}  // namespace korvandel::stl
