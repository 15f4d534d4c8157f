/*
 * Tests a puzzle against the solver's limits and its own consistency, and words the message for
 * what it finds. Each fault function returns that message, or an empty string when its rule is
 * met. checkPuzzle runs them from the target's size through the pieces to the cube count and stops
 * at the first message, so a later check can rely on what the earlier ones have established.
 */
#include "puzzle/puzzle_check.h"

#include <algorithm>

#include "io/shown_text.h"

namespace korvandel::puzzle {

namespace {

// Characters of UTF-8 text: every byte that does not continue a sequence.
size_t characterCount(std::string_view s) {
  // The mask keeps the top two bits, which are 10 in a continuation byte: a two-byte letter such
  // as C3 A9 counts once. The count is right only for well-formed text, so pieceNameFault tests
  // that first.
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string titleFault(std::string_view title) {
  const std::string quoted = "the title '" + io::shownText(title) + "'";
  if (!io::isWellFormedUtf8(title)) return quoted + " is not well-formed UTF-8";
  if (io::holdsControlCharacter(title)) return quoted + " holds a control character";
  return "";
}

std::string targetSizeFault(size_t cells) {
  if (cells == 0) return "the target drawing is empty";
  if (cells <= static_cast<size_t>(kMaxTargetCells)) return "";
  return std::string("the target has ") + std::to_string(cells) +
         " cells, more than the limit of " + std::to_string(kMaxTargetCells);
}

// `earlier` must not include the piece being named, or the name would match itself.
std::string pieceNameFault(std::string_view name, std::span<const PuzzlePiece> earlier) {
  const std::string quoted = "piece name '" + io::shownText(name) + "'";
  if (name.empty()) return "a piece without a name";
  if (!io::isWellFormedUtf8(name)) return quoted + " is not well-formed UTF-8";
  if (characterCount(name) > static_cast<size_t>(kMaxNameLength)) {
    return quoted + std::string(" is longer than ") + std::to_string(kMaxNameLength) +
           " characters";
  }
  if (io::holdsControlCharacter(name)) return quoted + " holds a control character";
  // A puzzle file cannot give these: its words end at a blank, its comments start at '#'.
  if (name.find_first_of(" #") != std::string_view::npos) {
    return quoted + " holds a blank or '#'";
  }
  for (const PuzzlePiece& piece : earlier) {
    if (piece.name == name) {
      return quoted + std::string(" is used twice (first on line ") + std::to_string(piece.line) +
             ")";
    }
  }
  return "";
}

std::string pieceCopiesFault(const PuzzlePiece& piece) {
  if (piece.copies < 1 || piece.copies > kMaxCopies) {
    return "piece '" + piece.name + std::string("' has ") + std::to_string(piece.copies) +
           " copies, not 1 to " + std::to_string(kMaxCopies);
  }
  if (piece.min_copies < 0 || piece.min_copies > piece.copies) {
    return "piece '" + piece.name + std::string("' has ") + std::to_string(piece.min_copies) + "-" +
           std::to_string(piece.copies) + " copies: the fewest must be 0 to the most";
  }
  return "";
}

// The message gives no exact total because checkPuzzle passes a running sum, which stops at the
// piece that exceeds the limit.
std::string copyTotalFault(int copies_in_all) {
  if (copies_in_all <= kMaxCopies) return "";
  return std::string("more than ") + std::to_string(kMaxCopies) +
         " piece copies in all (the limit)";
}

std::string pieceShapeFault(const PuzzlePiece& piece) {
  if (piece.cubes.empty()) return "piece '" + piece.name + "' has an empty drawing";
  if (!geometry::isFaceConnected(piece.cubes)) {
    return "piece '" + piece.name + "' is not face-connected";
  }
  return "";
}

namespace {

// Whether some choice of each piece's copies within its range has from `fewest` to `most` cubes:
// the sums reachable piece by piece, as a set of bits up to `most`.
bool someChoiceFits(const Puzzle& puzzle, size_t fewest, size_t most) {
  std::vector<bool> reachable(most + 1, false);
  reachable[0] = true;
  for (const PuzzlePiece& piece : puzzle.pieces) {
    // A fresh set for each piece, so that a sum survives only with at least min_copies of this
    // piece added, and no piece is counted twice.
    std::vector<bool> next(most + 1, false);
    for (size_t sum = 0; sum <= most; ++sum) {
      if (!reachable[sum]) continue;
      for (int k = piece.min_copies; k <= piece.copies; ++k) {
        const size_t total = sum + piece.cubes.size() * static_cast<size_t>(k);
        // More copies never lower the total, so the rest can be skipped; this also keeps the index
        // within `next`.
        if (total > most) break;
        next[total] = true;
      }
    }
    reachable = std::move(next);
  }
  return std::find(reachable.begin() + static_cast<ptrdiff_t>(fewest), reachable.end(), true) !=
         reachable.end();
}

}  // namespace

std::string cubeCountFault(const Puzzle& puzzle) {
  const auto filled = static_cast<size_t>(cellsOfKind(puzzle, kMustFill));
  // Relies on target_kind having one entry per target cell, so that `filled` cannot exceed the
  // target's size and the subtraction cannot wrap.
  const size_t open = puzzle.target.size() - filled;
  const std::string takes = open == 0 ? std::to_string(filled)
                                      : std::to_string(filled) + " to " +
                                            std::to_string(puzzle.target.size()) + " (" +
                                            std::to_string(filled) + " cells to fill, " +
                                            std::to_string(open) + " that may stay empty)";
  if (hasCopyRanges(puzzle)) {
    if (someChoiceFits(puzzle, filled, puzzle.target.size())) return "";
    return "no choice of copies within the pieces' ranges has the " + takes +
           " cubes that the target takes";
  }
  size_t cubes = 0;
  for (const PuzzlePiece& piece : puzzle.pieces) {
    cubes += piece.cubes.size() * static_cast<size_t>(piece.copies);
  }
  // With no open cells both bounds coincide and the count must match exactly; with 20 cells to
  // fill and 7 open, 20 to 27 cubes pass.
  if (cubes >= filled && cubes <= puzzle.target.size()) return "";
  if (open == 0) {
    return std::string("the pieces have ") + std::to_string(cubes) + " cubes, the target " + takes;
  }
  return std::string("the pieces have ") + std::to_string(cubes) + " cubes, but the target takes " +
         takes;
}

bool checkPuzzle(const Puzzle& puzzle, io::FileError* error) {
  // Writes to *error on every call and returns true for a fault, so after a successful check the
  // message is empty. `error` must not be null.
  auto fault = [error](int line, std::string message) {
    *error = {line, std::move(message)};
    return !error->message.empty();
  };
  if (fault(puzzle.target_line, targetSizeFault(puzzle.target.size()))) return false;
  const std::span<const PuzzlePiece> pieces = puzzle.pieces;
  int copies = 0;
  for (size_t p = 0; p < pieces.size(); ++p) {
    const PuzzlePiece& piece = pieces[p];
    if (fault(piece.line, pieceNameFault(piece.name, pieces.first(p)))) return false;
    if (fault(piece.line, pieceCopiesFault(piece))) return false;
    // Added only after the piece's own copies have passed, so each step adds at most 256 to a sum
    // of at most 256.
    copies += piece.copies;
    // The short circuit keeps the shape check from overwriting a message about the total.
    if (fault(piece.line, copyTotalFault(copies)) || fault(piece.line, pieceShapeFault(piece))) {
      return false;
    }
  }
  if (puzzle.pieces.empty()) return !fault(0, "no piece");
  return !fault(0, cubeCountFault(puzzle));
}

}  // namespace korvandel::puzzle
