/*
 * Builds orientation tables by resetting, filling and validating them in that order, and piece
 * records whose slots after the listed cubes are set to 9 in each coordinate.
 */
#include "tests/builtin/builtin_support.h"

#include <cstdio>

#include "tests/test_support.h"

namespace korvandel::builtin {

OrientationTable builtOrientationTable() {
  OrientationTable table;
  resetOrientationTable(table);
  FILE* discard = std::tmpfile();
  test_support::capturedStdout([&] { runOrientationPhase(table, discard); });
  std::fclose(discard);
  validateOrientationTable(table);
  return table;
}

// The list may hold at most kMaxCubes cubes, the number of slots a record has.
PieceRecord makeRecord(int piece_number, std::initializer_list<CubeOffset> cubes) {
  PieceRecord record{piece_number, 0, static_cast<int32_t>(cubes.size()), {}};
  int slot = 0;
  for (const CubeOffset& c : cubes) record.cubes[slot++] = c;
  for (; slot < kMaxCubes; ++slot) record.cubes[slot] = {9, 9, 9};
  return record;
}

}  // namespace korvandel::builtin
