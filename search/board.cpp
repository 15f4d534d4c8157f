// Board set-up, scan, placement and removal.
//
// The wall layer is what keeps these operations free of range tests: a piece that overhangs the
// interior by one cell meets a kWall cell, and the forward neighbours of an interior cell are
// always on the grid.
#include "search/board.h"

#include "pieces/run_state.h"

Board board;

namespace {

bool isBorder(int coordinate) { return coordinate == 0 || coordinate == kBoardSide - 1; }

bool onGrid(int x, int y, int z) {
  return x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide && z >= 0 && z < kBoardSide;
}

bool hasEmptyForwardNeighbour(int x, int y, int z) {
  return board[cellIndex(x + 1, y, z)] == kEmpty || board[cellIndex(x, y + 1, z)] == kEmpty ||
         board[cellIndex(x, y, z + 1)] == kEmpty;
}

}  // namespace

void initBoard() {
  for (int x = 0; x < kBoardSide; ++x) {
    for (int y = 0; y < kBoardSide; ++y) {
      for (int z = 0; z < kBoardSide; ++z) {
        const bool wall = isBorder(x) || isBorder(y) || isBorder(z);
        board[cellIndex(x, y, z)] = wall ? kWall : kEmpty;
      }
    }
  }
}

// Only the first layer and row start part-way, at the anchor; later ones start at 0.
int findNextEmptyCell(CellPos& anchor) {
  int x = anchor.x;
  int y = anchor.y;
  for (int z = anchor.z; z < kBoardSide; ++z, y = 0) {
    for (; y < kBoardSide; ++y, x = 0) {
      for (; x < kBoardSide; ++x) {
        if (board[cellIndex(x, y, z)] != kEmpty) continue;
        if (!hasEmptyForwardNeighbour(x, y, z)) return -1;
        anchor = {x, y, z};
        return 0;
      }
    }
  }
  return 1;
}

int tryPlacePiece(const PieceRecord& record, const CellPos& anchor) {
  ++searchCounters.tiles_attempted;
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    const int x = anchor.x + c.x, y = anchor.y + c.y, z = anchor.z + c.z;
    if (!onGrid(x, y, z) || board[cellIndex(x, y, z)] != kEmpty) return 0;
  }
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    board[cellIndex(anchor.x + c.x, anchor.y + c.y, anchor.z + c.z)] = record.piece_number;
  }
  ++searchCounters.tiles_succeeded;
  return 1;
}

int removePiece(const PieceRecord& record, const CellPos& anchor) {
  for (int k = 0; k < record.cube_count; ++k) {
    const CubeOffset& c = record.cubes[k];
    int32_t& cell = board[cellIndex(anchor.x + c.x, anchor.y + c.y, anchor.z + c.z)];
    if (cell != record.piece_number) return 0;
    cell = kEmpty;
  }
  return 1;
}
