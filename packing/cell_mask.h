// Sets of target cells as bit masks: bit i stands for target cell i, the cells numbered in the
// problem's search order (packing/packing_problem.h). A search runs on the narrowest mask that
// holds its target: CellMask, one 128-bit word, for up to 128 cells; WideMask<W>, W 64-bit words,
// above that.
//
//     CellMask:     bit  127 ............ 64 63 ............. 0
//                        [ cells 64..127    ][ cells 0..63     ]
//     WideMask<W>:  words[0] cells 0..63, words[1] cells 64..127, ... words[W-1]
//
// Every mask type M has the same free functions, so that a search is written once over M:
// cellBit<M>(cell), firstCells<M>(n), lowestCell(m), cellCount(m), withoutLowest(m), isEmpty(m),
// and the operators & | ^ ~, their compound forms, == and !=. A plain uint64_t is one too (a
// search's set of piece types, 64 cells).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace korvandel::packing {

__extension__ typedef unsigned __int128 CellMask;

// A mask of machine words: uint64_t or CellMask.
template <class M>
inline constexpr bool kWordMask = std::is_same_v<M, CellMask> || std::is_same_v<M, uint64_t>;

// The cells a mask type holds.
template <class M>
inline constexpr int kMaskCells = 8 * static_cast<int>(sizeof(M));

template <int W>
struct WideMask {
  std::array<uint64_t, W> words{};

  constexpr WideMask& operator&=(const WideMask& o) {
    for (int i = 0; i < W; ++i) words[i] &= o.words[i];
    return *this;
  }
  constexpr WideMask& operator|=(const WideMask& o) {
    for (int i = 0; i < W; ++i) words[i] |= o.words[i];
    return *this;
  }
  constexpr WideMask& operator^=(const WideMask& o) {
    for (int i = 0; i < W; ++i) words[i] ^= o.words[i];
    return *this;
  }
  friend constexpr WideMask operator&(WideMask a, const WideMask& b) { return a &= b; }
  friend constexpr WideMask operator|(WideMask a, const WideMask& b) { return a |= b; }
  friend constexpr WideMask operator^(WideMask a, const WideMask& b) { return a ^= b; }
  friend constexpr WideMask operator~(WideMask a) {
    for (int i = 0; i < W; ++i) a.words[i] = ~a.words[i];
    return a;
  }
  friend constexpr bool operator==(const WideMask&, const WideMask&) = default;
  // True when some cell is in the mask: `(a & b) != WideMask{}` reads as `(a & b) != 0`.
  explicit constexpr operator bool() const {
    uint64_t any = 0;
    for (int i = 0; i < W; ++i) any |= words[i];
    return any != 0;
  }
};

using Mask256 = WideMask<4>;
using Mask512 = WideMask<8>;

template <class M>
inline constexpr M cellBit(int cell) {
  if constexpr (kWordMask<M>) {
    return M{1} << cell;
  } else {
    M mask{};
    mask.words[static_cast<size_t>(cell >> 6)] = uint64_t{1} << (cell & 63);
    return mask;
  }
}
inline constexpr CellMask cellBit(int cell) { return cellBit<CellMask>(cell); }

// The first n cells.
template <class M>
inline constexpr M firstCells(int n) {
  if constexpr (kWordMask<M>) {
    return n >= kMaskCells<M> ? ~M{0} : (M{1} << n) - 1;
  } else {
    M mask{};
    for (size_t i = 0; i < mask.words.size(); ++i, n -= 64) {
      mask.words[i] = n >= 64 ? ~uint64_t{0} : n <= 0 ? 0 : (uint64_t{1} << n) - 1;
    }
    return mask;
  }
}
inline constexpr CellMask firstCells(int n) { return firstCells<CellMask>(n); }

// The index of the lowest set bit; the mask must not be empty.
inline int lowestCell(uint64_t mask) { return std::countr_zero(mask); }
inline int lowestCell(CellMask mask) {
  const auto low = static_cast<uint64_t>(mask);
  if (low != 0) return std::countr_zero(low);
  return 64 + std::countr_zero(static_cast<uint64_t>(mask >> 64));
}
template <int W>
inline int lowestCell(const WideMask<W>& mask) {
  int i = 0;
  while (mask.words[i] == 0) ++i;
  return 64 * i + std::countr_zero(mask.words[i]);
}

// The number of cells in the mask.
inline int cellCount(uint64_t mask) { return std::popcount(mask); }
inline int cellCount(CellMask mask) {
  return std::popcount(static_cast<uint64_t>(mask)) + std::popcount(static_cast<uint64_t>(mask >> 64));
}
template <int W>
inline int cellCount(const WideMask<W>& mask) {
  int n = 0;
  for (const uint64_t word : mask.words) n += std::popcount(word);
  return n;
}

// The mask without its lowest cell (m & (m - 1) of a word); the mask must not be empty.
inline uint64_t withoutLowest(uint64_t mask) { return mask & (mask - 1); }
inline CellMask withoutLowest(CellMask mask) { return mask & (mask - 1); }
template <int W>
inline WideMask<W> withoutLowest(WideMask<W> mask) {
  int i = 0;
  while (mask.words[i] == 0) ++i;
  mask.words[i] &= mask.words[i] - 1;
  return mask;
}

// True when the mask holds no cell.
inline bool isEmpty(uint64_t mask) { return mask == 0; }
inline bool isEmpty(CellMask mask) { return mask == 0; }
template <int W>
inline bool isEmpty(const WideMask<W>& mask) {
  return !static_cast<bool>(mask);
}

// Calls fn(std::type_identity<M>{}) with the narrowest mask type M that holds `cells` cells (at
// most 512): a search runs fastest on the narrowest.
template <class Fn>
decltype(auto) withNarrowestMask(int cells, Fn&& fn) {
  if (cells <= kMaskCells<CellMask>) return fn(std::type_identity<CellMask>{});
  if (cells <= kMaskCells<Mask256>) return fn(std::type_identity<Mask256>{});
  return fn(std::type_identity<Mask512>{});
}

}  // namespace korvandel::packing
