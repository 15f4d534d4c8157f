/*
 * Checks the steps that bring one piece's cubes into canonical form: finding the reference cube,
 * moving it to the origin in slot 0, ordering the other cubes and turning the piece about an axis.
 * A turn must leave the record normalised, so turns can follow one another directly. Results are
 * compared slot by slot, because the order of cubes is part of the outcome. The bounds check is
 * tested apart, since it ends the process when it fails.
 */
#include "builtin/piece_geometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "builtin/catalogue.h"
#include "tests/builtin/builtin_support.h"
#include "tests/test_support.h"

namespace korvandel::builtin {

using namespace test_support;

namespace {

std::vector<std::vector<int>> cubesOf(const PieceRecord& r) {
  std::vector<std::vector<int>> cubes;
  for (int i = 0; i < r.cube_count; ++i)
    cubes.push_back({r.cubes[i].x, r.cubes[i].y, r.cubes[i].z});
  return cubes;
}

// Passes the expected list through makeRecord so that both sides of a comparison have the same
// form; the piece number 0 is not looked at.
std::vector<std::vector<int>> cubesOf(std::initializer_list<CubeOffset> list) {
  return cubesOf(makeRecord(0, list));
}

const PieceRecord kPiece1 = makeRecord(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 1}});
const PieceRecord kPiece4 = makeRecord(4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}});

struct TurnCase {
  const char* name;
  PieceRecord start;
  std::vector<int> axes;  // none: normalise only
  std::initializer_list<CubeOffset> expected;
};

// The expected orders agree with an exchange sort on squared distance from the reference cube. In
// "same cubes, reference cube last" the keys are 2, 2, 1, 0: the first pass swaps (1,0,0) and then
// (0,0,0) to the front, leaving (0,1,1) (1,1,0) (1,0,0), and the next pass swaps the outer two of
// these. The two cubes with key 2 therefore end up the other way round from the case before it.
const TurnCase kTurnCases[] = {
    {"piece 1 swaps its last two cubes",
     kPiece1,
     {},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 1}, {0, 2, 0}}},
    {"piece 2",
     makeRecord(2, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 1, 0}, {0, 2, 1}}),
     {},
     {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {0, 2, 1}}},
    {"equal keys leave the exchange sort's order",
     makeRecord(3, {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 0}}),
     {},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}}},
    {"same cubes, reference cube last",
     makeRecord(3, {{1, 1, 0}, {0, 1, 1}, {1, 0, 0}, {0, 0, 0}}),
     {},
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}},
    {"piece 4 about axis 0", kPiece4, {0}, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}}},
    {"piece 4 about axis 1", kPiece4, {1}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2, 0}}},
    {"piece 4 about axis 2", kPiece4, {2}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}},
    {"piece 4, four turns about axis 0, keeps its cubes in a new order",
     kPiece4,
     {0, 0, 0, 0},
     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 2, 0}}},
    {"piece 1 about axis 2 moves the reference cube",
     kPiece1,
     {2},
     {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {2, 1, 0}}},
};

TEST(NormaliseAndRotate, GiveTheCanonicalCubesInSlotOrder) {
  for (const TurnCase& c : kTurnCases) {
    PieceRecord record = c.start;
    normalisePiece(record);
    // Four turns about one axis bring back the same cells but may leave equal keys in another
    // order, as piece 4 shows with (0,1,0) ahead of (1,0,0). Slot order therefore depends on the
    // path of turns.
    for (const int axis : c.axes) rotatePiece(record, axis);
    EXPECT_EQ(cubesOf(record), cubesOf(c.expected)) << c.name;
    EXPECT_EQ(record.piece_number, c.start.piece_number) << c.name;
    if (record.cube_count == 4) {
      EXPECT_EQ(record.cubes[4].x, 9) << c.name << ": filler moved";
    }
  }
}

TEST(NormaliseAndRotate, CataloguePiecesInCanonicalPositionStayAsTheyAre) {
  // Pieces 1 and 2 are left out: the records with those numbers in the table above do change their
  // slot order.
  for (const int p : {0, 3, 4, 5}) {
    PieceRecord record = pieceCatalogue[p];
    normalisePiece(record);
    EXPECT_EQ(cubesOf(record), cubesOf(pieceCatalogue[p])) << "piece " << p;
  }
}

TEST(FindReferenceCube, PicksTheCubeLeastInZThenYThenX) {
  // Slots 0, 1 and 2 share Z = 0, and slot 1 has the least Y of them. In the next line slot 3 wins
  // on Y = 2 despite its X of 5. Equal cubes give the first slot, and a record without cubes gives
  // -1.
  EXPECT_EQ(findReferenceCube(makeRecord(0, {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, -1, 1}})), 1);
  EXPECT_EQ(findReferenceCube(makeRecord(0, {{2, 0, 1}, {1, 3, 0}, {0, 3, 0}, {5, 2, 0}})), 3);
  EXPECT_EQ(findReferenceCube(makeRecord(0, {{1, 1, 1}, {1, 1, 1}})), 0);
  EXPECT_EQ(findReferenceCube(makeRecord(0, {})), -1);
}

TEST(CheckPieceBounds, AcceptsAComponentOfFour) {
  // There is nothing to compare: returning at all is the pass, and it shows that 4 and -4 are both
  // within bounds.
  checkPieceBounds(makeRecord(3, {{0, 0, 0}, {4, -4, 4}, {-4, 0, 0}, {0, 4, 0}}));
}

// The check stops the process at once: its message and dump reach standard output, while text
// still buffered for the solution file is lost.
TEST(CheckPieceBoundsDeathTest, ReportsTheFirstSlotDumpsTheRecordAndLosesTheFileBuffer) {
  const DeathTestFile console("console.txt");
  const DeathTestFile file("solutions.txt");
  // Slots 1 and 2 are both out of bounds, so naming cube 1 shows that the check stops at the
  // first, while the dump still prints the whole record.
  PieceRecord bad = makeRecord(3, {{0, 0, 0}, {0, 5, 0}, {-5, 1, 0}, {1, 0, 1}});
  bad.orientation_number = 7;
  EXPECT_EXIT(
      {
        std::freopen(console.path().string().c_str(), "w", stdout);
        FILE* solution_file = std::fopen(file.path().string().c_str(), "w");
        std::fputs("buffered, never flushed\n", solution_file);
        checkPieceBounds(bad);
      },
      testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_EQ(readFile(console.path()),
            textModeBytes("cube 1 out of bounds\n"
                          "PIECE  3 ORIENT  7 : ( 0, 0, 0) ( 0, 5, 0) (-5, 1, 0) ( 1, 0, 1) \n"));
  // std::_Exit leaves flushing to the C library: glibc drops the buffer, while Wine's C runtime
  // writes it out as the process ends, so the loss is only checked where it is certain.
#ifndef _WIN32
  EXPECT_EQ(readFile(file.path()), "");
#endif
}

}  // namespace

}  // namespace korvandel::builtin
