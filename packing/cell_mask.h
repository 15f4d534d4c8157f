// A set of target cells as one 128-bit word: bit i stands for target cell i, the cells numbered in
// the problem's search order (packing/packing_problem.h).
//
//     bit  127 ............ 64 63 ............. 0
//          [ cells 64..127    ][ cells 0..63     ]
#pragma once

#include <bit>
#include <cstdint>

namespace korvandel::packing {

__extension__ typedef unsigned __int128 CellMask;

inline constexpr CellMask cellBit(int cell) { return CellMask{1} << cell; }

// The index of the lowest set bit; the mask must not be 0.
inline int lowestCell(CellMask mask) {
  const auto low = static_cast<uint64_t>(mask);
  if (low != 0) return std::countr_zero(low);
  return 64 + std::countr_zero(static_cast<uint64_t>(mask >> 64));
}

// The number of cells in the mask.
inline int cellCount(CellMask mask) {
  return std::popcount(static_cast<uint64_t>(mask)) + std::popcount(static_cast<uint64_t>(mask >> 64));
}

// The first n cells.
inline constexpr CellMask firstCells(int n) {
  return n >= 128 ? ~CellMask{0} : (CellMask{1} << n) - 1;
}

}  // namespace korvandel::packing
