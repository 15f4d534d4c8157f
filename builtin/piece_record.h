// The record that holds one piece in one orientation: the catalogue, the orientation table and the
// search all pass pieces around in this one plain-value form.
#pragma once

#include <cstdint>

namespace korvandel::builtin {

inline constexpr int kMaxCubes = 5;
inline constexpr int kPieceCount = 6;

// One unit cube's position relative to its piece's reference cube.
struct CubeOffset {
  int32_t x;
  int32_t y;
  int32_t z;

  friend constexpr bool operator==(const CubeOffset&, const CubeOffset&) = default;
};

// Only cubes[0 .. cube_count-1] are cubes; a four-cube piece carries the filler (9, 9, 9) in its
// fifth slot, which every operation skips but every copy carries along.
struct PieceRecord {
  int32_t piece_number;        // 0..5, also the value a placed piece writes into the board
  int32_t orientation_number;  // slot index in the orientation table; 0 in the catalogue
  int32_t cube_count;          // 5 or 4
  CubeOffset cubes[kMaxCubes];
};

// A set of pieces: bit p stands for piece p.
using PieceSet = uint32_t;

inline constexpr PieceSet pieceBit(int32_t piece) { return PieceSet{1} << piece; }

}  // namespace korvandel::builtin
