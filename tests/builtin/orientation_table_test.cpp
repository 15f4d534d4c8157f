/*
 * Checks the table of piece orientations against literal cube lists in slot order, against
 * rotations found independently by the tests' own geometry, and by planting faults that validation
 * must stop at. Rows are indexed by piece and then by orientation; the first count records of a
 * row are in use and the rest keep the reset value. Each fixture test builds its own table, so it
 * may damage it freely. The failing paths end the process, so they run as death tests and leave
 * their output in files that the parent process reads.
 */
#include "builtin/orientation_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "builtin/catalogue.h"
#include "tests/oracle/lattice.h"
#include "tests/builtin/builtin_support.h"
#include "tests/test_support.h"

namespace korvandel::builtin {

using namespace oracle;
using namespace test_support;

namespace {

using Cubes = std::vector<std::vector<int>>;

// Slots past cube_count are skipped, so fillers are not compared, but slot order is kept: two
// records with the same cubes in different slots compare unequal.
Cubes cubesOf(const PieceRecord& r) {
  Cubes cubes;
  for (int i = 0; i < r.cube_count; ++i)
    cubes.push_back({r.cubes[i].x, r.cubes[i].y, r.cubes[i].z});
  return cubes;
}

// Gives the cubes as a Shape, the form that the oracle's cornered and orientations work on.
Shape pointsOf(const PieceRecord& r) {
  Shape points;
  for (int i = 0; i < r.cube_count; ++i)
    points.push_back({r.cubes[i].x, r.cubes[i].y, r.cubes[i].z});
  return points;
}

class OrientationTableTest : public testing::Test {
 protected:
  const PieceRecord& stored(int piece, int orientation) const {
    return table_.rows[piece].records[orientation];
  }

  OrientationTable table_ = builtOrientationTable();
};

TEST_F(OrientationTableTest, CountsTheDistinctOrientationsOfEachPiece) {
  // A piece with no rotational symmetry has all 24 rotations distinct. One that a half turn maps
  // onto itself has each orientation reached twice, hence 24 / 2 = 12.
  const int expected[kPieceCount] = {12, 24, 24, 12, 24, 12};
  for (int p = 0; p < kPieceCount; ++p) EXPECT_EQ(table_.rows[p].count, expected[p]);
}

// The whole row of piece 4, and of each other piece the first turn and the last orientation, in
// the order in which the 64 rotation steps reach them.
const Cubes kRowOfPiece4[kMaxOrientations] = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}},
    {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}},
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 2}},
    {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}},
    {{0, 0, 0}, {0, 0, 1}, {-1, 0, 1}, {-2, 0, 1}},
    {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-2, 1, 0}},
    {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}},
    {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {-1, 2, 0}},
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}},
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {-1, 0, 2}},
    {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}},
    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}},
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}},
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2, 0}},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 2}},
    {{0, 0, 0}, {0, 0, 1}, {0, -1, 1}, {0, -2, 1}},
    {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}},
    {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2, 1}},
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 2}},
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1}},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, -1, 2}},
};

struct OrientationCase {
  int piece;
  int orientation;
  Cubes cubes;
};

// Orientation 0 is the unturned entry, so 1 is the first new one a turn gives, and the last is
// count - 1: 11 for pieces 0, 3 and 5, and 23 for pieces 1 and 2.
const OrientationCase kFirstTurnsAndLastOrientations[] = {
    {0, 1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {-1, 1, 0}}},
    {1, 1, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}, {1, 1, 2}}},
    {2, 1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {0, 0, 2}}},
    {3, 1, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}},
    {5, 1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 1}}},
    {0, 11, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, -1, 1}, {1, -1, 2}}},
    {1, 23, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, -1, 2}, {1, -1, 2}}},
    {2, 23, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 1}, {0, 0, 2}}},
    {3, 11, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}},
    {5, 11, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {-1, 1, 1}}},
};

// Takes the table as a parameter so that a table built by a second phase goes through the same
// comparison as the fixture's. It fails on a change in the order of turns or of cubes within a
// record, which a comparison of sets would let pass.
void expectRowsInStepOrder(const OrientationTable& table) {
  for (int o = 0; o < kMaxOrientations; ++o) {
    EXPECT_EQ(cubesOf(table.rows[4].records[o]), kRowOfPiece4[o]) << "piece 4 orientation " << o;
  }
  for (const OrientationCase& c : kFirstTurnsAndLastOrientations) {
    EXPECT_EQ(cubesOf(table.rows[c.piece].records[c.orientation]), c.cubes)
        << "piece " << c.piece << " orientation " << c.orientation;
  }
}

TEST_F(OrientationTableTest, HoldsTheRowsInStepOrder) { expectRowsInStepOrder(table_); }

// Each row, as sets of cells, is the piece's orientations as the tests' own geometry finds them:
// every rotation of the catalogue's piece, once.
TEST_F(OrientationTableTest, EachRowHoldsEveryRotationOfItsPieceOnce) {
  for (int p = 0; p < kPieceCount; ++p) {
    std::set<Shape> row;
    for (int o = 0; o < table_.rows[p].count; ++o) row.insert(cornered(pointsOf(stored(p, o))));
    // The set drops repeats, so a size equal to count proves that no orientation is stored twice.
    // The set comparison below then proves that none is missing or extra.
    EXPECT_EQ(row.size(), static_cast<size_t>(table_.rows[p].count)) << "piece " << p;
    const std::vector<Shape> expected = orientations(pointsOf(pieceCatalogue[p]));
    EXPECT_EQ(row, std::set<Shape>(expected.begin(), expected.end())) << "piece " << p;
  }
}

TEST_F(OrientationTableTest, StoresNumberedRecordsWithFillersAndLeavesFreeSlotsReset) {
  for (int p = 0; p < kPieceCount; ++p) {
    const OrientationRow& row = table_.rows[p];
    for (int o = 0; o < kMaxOrientations; ++o) {
      const PieceRecord& r = row.records[o];
      if (o < row.count) {
        EXPECT_EQ(r.piece_number, p);
        EXPECT_EQ(r.orientation_number, o);
        // Pieces of four cubes leave slot 4 unused, and its 9s must come through the turns
        // unchanged.
        if (r.cube_count == 4) {
          EXPECT_TRUE(r.cubes[4].x == 9 && r.cubes[4].y == 9 && r.cubes[4].z == 9) << p << "/" << o;
        }
      } else {
        // A free slot is read as a plain run of int32_t so that each field is checked without
        // being named. This relies on PieceRecord holding nothing but int32_t values.
        const auto* fields = reinterpret_cast<const int32_t*>(&r);
        for (size_t f = 0; f < sizeof r / sizeof(int32_t); ++f) {
          ASSERT_EQ(fields[f], -1) << "piece " << p << " free slot " << o << " field " << f;
        }
      }
    }
  }
}

TEST_F(OrientationTableTest, RefusesTheSameCubesInAnotherSlotOrder) {
  PieceRecord reordered = stored(4, 5);
  // Slots 1 and 3 trade places, giving (0,0,0) (-2,0,1) (-1,0,1) (0,0,1), and the number becomes
  // 99. Neither may make the record count as new, and the refusal must leave the row unchanged
  // byte for byte, its count included.
  std::swap(reordered.cubes[1], reordered.cubes[3]);
  reordered.orientation_number = 99;
  const OrientationRow before = table_.rows[4];
  EXPECT_EQ(addOrientationIfNew(table_, reordered), 0);
  EXPECT_EQ(std::memcmp(&before, &table_.rows[4], sizeof before), 0);
}

// The phase turns copies of the catalogue's entries, so a second phase in one process builds the
// same rows, in the same order, as the first.
TEST(OrientationPhase, WritesEachCountLineToBothSinksAndBuildsTheSameTableEachTime) {
  // The result is dropped; the call is here so that the phase has already run once in this
  // process.
  builtOrientationTable();
  OrientationTable table;
  resetOrientationTable(table);
  FILE* file = std::tmpfile();
  const std::string console = capturedStdout([&] { runOrientationPhase(table, file); });
  const std::string lines =
      "Piece  0 has 12 unique rotational orientations\n"
      "Piece  1 has 24 unique rotational orientations\n"
      "Piece  2 has 24 unique rotational orientations\n"
      "Piece  3 has 12 unique rotational orientations\n"
      "Piece  4 has 24 unique rotational orientations\n"
      "Piece  5 has 12 unique rotational orientations\n"
      "\n";
  EXPECT_EQ(console, lines);
  // A stream that was just written must be repositioned before it is read.
  std::rewind(file);
  // The expected text is six lines of 47 characters and a newline, 283 in all, so the buffer has
  // room for surplus output to show up in the length. Reading one byte less than its size keeps a
  // terminating zero for the string comparison.
  char text[512] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), lines.size());
  EXPECT_EQ(text, lines);
  std::fclose(file);
  expectRowsInStepOrder(table);
}

// Each internal check writes its message to standard output and stops the run with a failure
// status; the faults are injected into a built table.
struct CheckCase {
  const char* name;
  std::function<void(OrientationTable&)> fault;
  std::string message;
};

// The messages give the position where the fault was found, not the wrong value: record 3 of row 2
// is changed to piece 4, and the report says 2.
const CheckCase kCheckCases[] = {
    {"wrong piece number", [](OrientationTable& t) { t.rows[2].records[3].piece_number = 4; },
     "bad piece number 2\n"},
    {"wrong orientation number",
     [](OrientationTable& t) { t.rows[5].records[7].orientation_number = 2; },
     "bad orientation_number 7\n"},
    {"cube out of bounds", [](OrientationTable& t) { t.rows[4].records[0].cubes[2].z = -6; },
     "cube 2 out of bounds\nPIECE  4 ORIENT  0 : ( 0, 0, 0) ( 1, 0, 0) ( 0, 1,-6) ( 0, 2, 0) \n"},
};

using OrientationTableDeathTest = OrientationTableTest;

TEST_F(OrientationTableDeathTest, ValidationStopsAtAnInjectedFault) {
  for (const CheckCase& c : kCheckCases) {
    const DeathTestFile console("console.txt");
    const DeathTestFile file("solutions.txt");
    // The block runs in a child process, so the fault planted in table_ is gone by the next case
    // and the parent's standard output is not redirected. EXPECT_EXIT matches only standard error,
    // which is why standard output is reopened onto a file and compared afterwards.
    EXPECT_EXIT(
        {
          std::freopen(console.path().string().c_str(), "w", stdout);
          FILE* solution_file = std::fopen(file.path().string().c_str(), "w");
          std::fputs("buffered, never flushed\n", solution_file);
          c.fault(table_);
          validateOrientationTable(table_);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "")
        << c.name;
    EXPECT_EQ(readFile(console.path()), textModeBytes(c.message)) << c.name;
#ifndef _WIN32  // see CheckPieceBoundsDeathTest: only glibc is sure to drop the buffer
    EXPECT_EQ(readFile(file.path()), "") << c.name;
#endif
  }
}

// Building starts by adding the unturned entry as a new orientation. The fixture's row already
// holds it, so it is refused as a duplicate and the run stops; a row must be reset before it is
// built.
TEST_F(OrientationTableDeathTest, BuildingARowThatIsNotEmptyFailsAtTheUnturnedEntry) {
  const DeathTestFile console("console.txt");
  EXPECT_EXIT(
      {
        std::freopen(console.path().string().c_str(), "w", stdout);
        buildOrientations(table_, stored(3, 0));
      },
      testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_EQ(readFile(console.path()),
            textModeBytes("failed to add initial orientation for piece 3\n"));
}

}  // namespace

}  // namespace korvandel::builtin
