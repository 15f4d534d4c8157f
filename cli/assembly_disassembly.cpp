// A grid to the disassembly's pieces and back: copy c of the grid is piece k of the disassembly,
// k counting the copies the grid uses in ascending number.
#include "cli/assembly_disassembly.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace korvandel::cli {

namespace {

// The two vectors run in step: entry k of both describes piece k. Copies without a cell in the
// grid are left out, so a grid using copies 1 and 3 gives copy_of {1, 3}, and piece 1 is copy 3.
struct Pieces {
  std::vector<disassembly::DisassemblyPiece> pieces;
  std::vector<int> copy_of;  // per piece: its copy number
};

Pieces piecesOf(const puzzle::Puzzle& puzzle, const format::Grid& grid) {
  const int copies = puzzle::copyCount(puzzle);
  const int bytes = puzzle::bytesPerCell(copies);
  // Copies are numbered from 1 through the puzzle's pieces in order. With 2 copies of piece 0 and
  // 1 of piece 1 the table is {0, 0, 0, 1}; entry 0 is filler, since copy 0 stands for no copy.
  std::vector<int> piece_of_copy(static_cast<size_t>(copies) + 1, 0);
  for (int p = 0, copy = 1; p < static_cast<int>(puzzle.pieces.size()); ++p)
    for (int k = 0; k < puzzle.pieces[static_cast<size_t>(p)].copies; ++k)
      piece_of_copy[static_cast<size_t>(copy++)] = p;
  std::vector<std::vector<geometry::Cell>> cells(static_cast<size_t>(copies) + 1);
  for (size_t i = 0; i < puzzle.target.size(); ++i) {
    const int copy = puzzle::copyAt(grid, i, bytes);
    // Grid entry i belongs to target cell i. A 0 marks a cell that no copy covers, and it goes to
    // no piece.
    if (copy != 0) cells[static_cast<size_t>(copy)].push_back(puzzle.target[i]);
  }
  Pieces out;
  for (int copy = 1; copy <= copies; ++copy) {
    if (cells[static_cast<size_t>(copy)].empty()) continue;
    const puzzle::PuzzlePiece& piece =
        puzzle.pieces[static_cast<size_t>(piece_of_copy[static_cast<size_t>(copy)])];
    out.pieces.push_back({std::move(cells[static_cast<size_t>(copy)]), piece.weight, piece.group});
    out.copy_of.push_back(copy);
  }
  return out;
}

format::AssemblyMove moveOf(const disassembly::Move& move, const std::vector<int>& copy_of) {
  format::AssemblyMove out;
  for (const int piece : move.pieces) out.copies.push_back(copy_of[static_cast<size_t>(piece)]);
  // copy_of ascends but the move's pieces need not, so the numbers are sorted after the
  // translation.
  std::sort(out.copies.begin(), out.copies.end());
  // Rests on the enumerators' order: -y is 3, which gives axis 1 and sign -1.
  const auto direction = static_cast<int>(move.direction);  // +x -x +y -y +z -z
  out.axis = direction / 2;
  out.sign = direction % 2 == 0 ? 1 : -1;
  out.steps = move.removes ? format::AssemblyMove::kRemoval : move.steps;
  return out;
}

}  // namespace

std::vector<disassembly::DisassemblyPiece> disassemblyPieces(const puzzle::Puzzle& puzzle,
                                                             const format::Grid& grid) {
  return piecesOf(puzzle, grid).pieces;
}

format::Disassembly disassemblyOf(const puzzle::Puzzle& puzzle, const format::Grid& grid) {
  const Pieces pieces = piecesOf(puzzle, grid);
  const disassembly::Disassembly found = disassembly::disassemble(pieces.pieces);
  format::Disassembly note;
  switch (found.outcome) {
    case disassembly::Disassembly::Outcome::kDoesNotComeApart:
      note.outcome = format::Disassembly::Outcome::kDoesNotComeApart;
      return note;
    case disassembly::Disassembly::Outcome::kNotDecided:
      note.outcome = format::Disassembly::Outcome::kNotDecided;
      // "not decided: WHY", as the section gives it after its own "Not decided: ".
      note.why = found.note.substr(std::min(found.note.find(": ") + 2, found.note.size()));
      return note;
    case disassembly::Disassembly::Outcome::kComesApart: break;
  }
  note.outcome = format::Disassembly::Outcome::kComesApart;
  // One piece, or the pieces of one group: nothing to take apart, in no move.
  note.level = found.level.empty() ? "0" : found.level;
  for (const disassembly::Move& move : found.moves)
    note.moves.push_back(moveOf(move, pieces.copy_of));
  return note;
}

std::vector<format::Disassembly> disassemblyOfEach(const puzzle::Puzzle& puzzle,
                                                   const std::vector<format::Grid>& grids,
                                                   int threads, const std::atomic<bool>& stop,
                                                   std::atomic<int64_t>* done) {
  format::Disassembly stopped_first;
  stopped_first.outcome = format::Disassembly::Outcome::kNotDecided;
  stopped_first.why = kStoppedFirst;
  // Filling the notes beforehand means that a stop needs no later pass over the grids it left.
  std::vector<format::Disassembly> notes(grids.size(), stopped_first);
  std::atomic<size_t> next{0};
  const auto take = [&] {
    // Each fetch hands a thread an index no other thread gets, so the threads write different
    // notes and need no lock. The stop is looked at between grids; a disassembly under way is
    // finished and counted.
    for (size_t g = next++; g < grids.size() && !stop.load(std::memory_order_relaxed); g = next++) {
      notes[g] = disassemblyOf(puzzle, grids[g]);
      done->fetch_add(1, std::memory_order_relaxed);
    }
  };
  std::vector<std::thread> started;
  // Starts at 1 because the calling thread works too: 8 threads for 3 grids start 2 more.
  for (int t = 1; t < threads && static_cast<size_t>(t) < grids.size(); ++t) {
    try {
      started.emplace_back(take);
    } catch (const std::system_error&) {
      break;  // the threads there are share the grids
    }
  }
  take();
  // The threads use `next` and `notes` by reference, so they must end before this returns; joining
  // also makes their notes visible here.
  for (std::thread& thread : started) thread.join();
  return notes;
}

}  // namespace korvandel::cli
