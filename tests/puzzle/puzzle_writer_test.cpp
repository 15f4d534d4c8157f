// The puzzle written in the puzzle-file format reads back as the same puzzle.
#include "puzzle/puzzle_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "puzzle/puzzle_file.h"

namespace korvandel::puzzle {

namespace {

Puzzle parsed(const std::string& text) {
  Puzzle puzzle;
  io::FileError error;
  EXPECT_TRUE(parsePuzzleText(text, &puzzle, &error)) << error.line << ": " << error.message << "\n"
                                                      << text;
  return puzzle;
}

// Everything but the lines the puzzle was read from.
void expectSamePuzzle(const Puzzle& a, const Puzzle& b) {
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.box.x, b.box.x);
  EXPECT_EQ(a.box.y, b.box.y);
  EXPECT_EQ(a.box.z, b.box.z);
  EXPECT_EQ(a.target, b.target);
  EXPECT_EQ(a.target_kind, b.target_kind);
  ASSERT_EQ(a.pieces.size(), b.pieces.size());
  for (size_t k = 0; k < a.pieces.size(); ++k) {
    EXPECT_EQ(a.pieces[k].name, b.pieces[k].name);
    EXPECT_EQ(a.pieces[k].cubes, b.pieces[k].cubes);
    EXPECT_EQ(a.pieces[k].copies, b.pieces[k].copies);
    EXPECT_EQ(a.pieces[k].min_copies, b.pieces[k].min_copies);
  }
}

TEST(PuzzleWriter, EveryShippedPuzzleReadsBackTheSame) {
  for (const auto& entry : std::filesystem::directory_iterator(KORVANDEL_PUZZLES_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    Puzzle puzzle;
    io::FileError error;
    ASSERT_TRUE(readPuzzleFile(entry.path().string(), &puzzle, &error)) << error.message;
    expectSamePuzzle(parsed(puzzleText(puzzle)), puzzle);
  }
}

// A drawn target with a layer of no cells between two, cells that may stay empty, a range, and a
// title with a number sign, which the file would take for a comment.
TEST(PuzzleWriter, DrawingsRangesAndTitlesReadBackTheSame) {
  Puzzle puzzle = parsed(
      "target\nX+\n.X\n/\n..\n..\n/\nXX\nX+\npiece L 0-3\nXX\nX.\npiece unit 2\nX\npiece bar "
      "1\nX\nX\n");
  puzzle.title = "Puzzle #1";
  const std::string text = puzzleText(puzzle);
  EXPECT_EQ(text,
            "title Puzzle \xEF\xBC\x83"
            "1\ntarget\nX+\n.X\n/\n..\n..\n/\nXX\nX+\n\npiece L 0-3\nXX\nX.\n"
            "\npiece unit 2\nX\n\npiece bar 1\nX\nX\n");
  Puzzle read = parsed(text);
  EXPECT_EQ(read.title,
            "Puzzle \xEF\xBC\x83"
            "1");
  read.title = puzzle.title;
  expectSamePuzzle(read, puzzle);
}

}  // namespace

}  // namespace korvandel::puzzle
