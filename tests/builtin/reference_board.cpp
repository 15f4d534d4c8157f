// The wall layer keeps these operations free of range tests: a piece that overhangs the interior
// by one cell meets a kWall cell, and the forward neighbours of an interior cell are always on the
// grid.
#include "tests/builtin/reference_board.h"

namespace korvandel::builtin {

namespace {

bool onGrid(int x, int y, int z) {
  return x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide && z >= 0 && z < kBoardSide;
}

bool hasEmptyForwardNeighbour(const Board& cells, int x, int y, int z) {
  return cells[cellIndex(x + 1, y, z)] == kEmpty || cells[cellIndex(x, y + 1, z)] == kEmpty ||
         cells[cellIndex(x, y, z + 1)] == kEmpty;
}

}  // namespace

// Only the first layer and row start part-way, at the anchor; later ones start at 0.
int findNextEmptyCell(const SearchBoard& board, CellPos& anchor) {
  int x = anchor.x;
  int y = anchor.y;
  for (int z = anchor.z; z < kBoardSide; ++z, y = 0) {
    for (; y < kBoardSide; ++y, x = 0) {
      for (; x < kBoardSide; ++x) {
        if (board.cells[cellIndex(x, y, z)] != kEmpty) continue;
        if (!hasEmptyForwardNeighbour(board.cells, x, y, z)) return -1;
        anchor = {x, y, z};
        return 0;
      }
    }
  }
  return 1;
}

int tryPlacePiece(SearchBoard& board, SearchCounters& counters, const PieceRecord& record,
                  const CellPos& anchor) {
  ++counters.tiles_attempted;
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    if (!onGrid(x, y, z) || board.cells[cellIndex(x, y, z)] != kEmpty) return 0;
  }
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    board.cells[cellIndex(x, y, z)] = record.piece_number;
    board.occupied |= interiorBit(x, y, z);
  }
  ++counters.tiles_succeeded;
  return 1;
}

int removePiece(SearchBoard& board, const PieceRecord& record, const CellPos& anchor) {
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    int32_t& cell = board.cells[cellIndex(x, y, z)];
    if (cell != record.piece_number) return 0;
    cell = kEmpty;
    board.occupied &= ~interiorBit(x, y, z);
  }
  return 1;
}

}  // namespace korvandel::builtin
