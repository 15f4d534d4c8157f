// The puzzle-file reader. The text is read line by line; each line is a keyword line or a row of
// the drawing that the last `piece` or `target` keyword opened:
//
//     title Corner          keyword line: a letter other than X or x starts it
//     box 2 2 2
//     piece screw 1         opens a drawing, which runs to the next keyword line
//     XX                    row 0 of layer 0: cells (0,0,0) (1,0,0)
//     X.                    row 1 of layer 0
//     /                     ends layer 0
//     ..                    row 0 of layer 1
//     X.                    row 1 of layer 1: cell (0,1,1)
//
// A target drawing may also hold `+`, a cell that may stay empty; a piece line may give its
// copies as a range, `piece L 0-2`.
#include "puzzle/puzzle_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "io/regular_file.h"
#include "io/shown_text.h"
#include "puzzle/puzzle_check.h"

namespace korvandel::puzzle {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Space and tab only. A stray carriage return inside a line isn't blank, so in a drawing row it is
// refused as `byte 0x0D`.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The line without its line end, its comment and the blanks around it.
std::string_view contentOf(std::string_view line) {
  // The carriage return of a CRLF line end goes first: it isn't blank, so left in place it would
  // stop trimmed from reaching the blanks before it.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A `#` starts a comment wherever it stands, inside a title too, and nothing escapes it.
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  return trimmed(line);
}

// The words are views into s, so they last only as long as the text being parsed. None is empty,
// however many blanks separate them.
std::vector<std::string_view> wordsOf(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Needs a non-empty content, which read ensures by skipping empty lines. X and x are left out
// because they draw cubes: `XX` is a row, so no keyword can begin with either letter.
bool isKeywordLine(std::string_view content) {
  const char c = content.front();
  return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != 'x' && c != 'X';
}

// The value of a word of decimal digits from `least` to max, or nothing.
std::optional<int> wholeNumber(std::string_view word, int max, int least = 1) {
  // Nine digits at most keep the value at or below 999,999,999, which fits a 32-bit int, so the
  // loop cannot overflow. Leading zeros count towards the nine; `007` gives 7.
  if (word.empty() || word.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < least || value > max) return std::nullopt;
  return value;
}

// A visible ASCII character in quotes, anything else as its byte in hex. A character of several
// UTF-8 bytes is thus named by its first byte alone.
std::string shown(char c) {
  // Without the cast a byte from 0x80 up could be negative where char is signed, and would print
  // as a long run of F digits.
  const auto u = static_cast<unsigned char>(c);
  if (u > 0x20 && u < 0x7F) return std::string("'") + c + "'";
  char hex[16];
  std::snprintf(hex, sizeof hex, "byte 0x%02X", u);
  return hex;
}


// The drawing being read: the cells so far and where the next row goes.
struct Drawing {
  // While this is kNone no drawing is open and a row is refused.
  enum class Kind { kNone, kTarget, kPiece } kind = Kind::kNone;
  int row = 0;
  int layer = 0;
  std::vector<Cell> cells;
  // Each of these is in `cells` too, which lets finishTarget look them up among the target's
  // cells.
  std::vector<Cell> open_cells;  // `+` in a target drawing
};

// Reads one text in a single pass. A `piece` or `target` line opens drawing_, the rows after it
// add cells, and the next keyword line or the end of the text closes it, which is when its cells
// reach the puzzle. The first fault ends the reading and may leave the puzzle partly filled. The
// puzzle and the error belong to the caller.
class Reader {
 public:
  Reader(Puzzle* puzzle, io::FileError* error) : puzzle_(puzzle), error_(error) {}

  bool read(std::string_view text);

 private:
  // Returns false so that a caller can record the fault and give up in one `return fail(...)`.
  bool fail(int line, std::string message) {
    *error_ = {line, std::move(message)};
    return false;
  }

  bool readLine(int line, std::string_view content);
  bool readKeywordLine(int line, std::string_view content);
  bool readTitle(int line, std::string_view content);
  bool readBox(int line, const std::vector<std::string_view>& words);
  bool readTarget(int line, const std::vector<std::string_view>& words);
  bool readPiece(int line, const std::vector<std::string_view>& words);
  bool readCopies(int line, std::string_view word, int* fewest, int* most);
  bool readRow(int line, std::string_view content);
  bool finishDrawing();
  bool finishTarget(std::vector<Cell> cells, const std::vector<Cell>& open_cells);
  bool finishPiece(std::vector<Cell> cells);
  bool finishPuzzle();

  Puzzle* puzzle_;
  io::FileError* error_;
  Drawing drawing_;
  // Lines count from 1, so 0 means that there has been no title; target_line_ uses 0 likewise.
  int title_line_ = 0;
  // Set by `box` and `target` alike, so that either one rules out a second of both kinds.
  int target_line_ = 0;
  // Sum of the most copies of each piece so far.
  int copies_ = 0;
};

bool Reader::read(std::string_view text) {
  *puzzle_ = Puzzle{};
  int line = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end is read like the others.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = contentOf(text.substr(start, end - start));
    // An empty or comment-only line still counts in the numbering but adds no row, so it may stand
    // inside a drawing without ending a layer.
    if (!content.empty() && !readLine(line, content)) return false;
    start = end + 1;
    ++line;
  }
  // No keyword line follows the last drawing, so it is closed here. That has to come first:
  // finishPuzzle counts the cubes and cells that closing it stores.
  return finishDrawing() && finishPuzzle();
}

bool Reader::readLine(int line, std::string_view content) {
  // The open drawing is closed before the keyword is acted on, because finishPiece fills the last
  // piece in the list and a `piece` line appends a new one. A fault in the drawing is therefore
  // reported ahead of one in this line.
  if (isKeywordLine(content)) return finishDrawing() && readKeywordLine(line, content);
  if (drawing_.kind == Drawing::Kind::kNone) {
    return fail(line, "a drawing line outside a piece or target drawing");
  }
  return readRow(line, content);
}

bool Reader::readKeywordLine(int line, std::string_view content) {
  const std::vector<std::string_view> words = wordsOf(content);
  const std::string_view keyword = words.front();
  if (keyword == "title") return readTitle(line, content);
  if (keyword == "box") return readBox(line, words);
  if (keyword == "target") return readTarget(line, words);
  if (keyword == "piece") return readPiece(line, words);
  return fail(line, "unknown keyword '" + io::shownText(keyword) +
                        "' (expected title, box, target or piece)");
}

bool Reader::readTitle(int line, std::string_view content) {
  if (title_line_ != 0) {
    return fail(line, std::string("a second title (the first is on line ") +
                          std::to_string(title_line_) + ")");
  }
  // Skips the five letters of `title`. Taking the text from content rather than from words keeps
  // the blanks inside it: `title A  B` keeps both spaces.
  const std::string_view text = trimmed(content.substr(5));
  if (text.empty()) return fail(line, "title needs a text");
  const std::string title_fault = titleFault(text);
  if (!title_fault.empty()) return fail(line, title_fault);
  title_line_ = line;
  puzzle_->title = std::string(text);
  return true;
}

bool Reader::readBox(int line, const std::vector<std::string_view>& words) {
  if (target_line_ != 0) {
    return fail(line, std::string("a second box or target (the first is on line ") +
                          std::to_string(target_line_) + ")");
  }
  // Four words: the keyword and its three sizes.
  if (words.size() != 4) return fail(line, "box needs three sizes: box X Y Z");
  int size[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> value = wholeNumber(words[i + 1], kMaxBoxSide);
    if (!value) {
      return fail(line, "box size '" + io::shownText(words[i + 1]) +
                            std::string("' is not a whole number from 1 to ") +
                            std::to_string(kMaxBoxSide) + " (the limit)");
    }
    size[i] = *value;
  }
  // Has to be set before finishTarget, which stores it in the puzzle and reports faults at it.
  target_line_ = line;
  std::vector<Cell> cells;
  // Tested before the loops so that a box over the cell limit is refused without building its
  // cells. `box 2 2 2` asks for 8.
  const std::string too_large = targetSizeFault(static_cast<size_t>(size[0] * size[1] * size[2]));
  if (!too_large.empty()) return fail(line, too_large);
  for (int z = 0; z < size[2]; ++z)
    for (int y = 0; y < size[1]; ++y)
      for (int x = 0; x < size[0]; ++x) cells.push_back({x, y, z});
  // No open cells: a box must be filled completely.
  return finishTarget(std::move(cells), {});
}

bool Reader::readTarget(int line, const std::vector<std::string_view>& words) {
  if (target_line_ != 0) {
    return fail(line, std::string("a second box or target (the first is on line ") +
                          std::to_string(target_line_) + ")");
  }
  if (words.size() != 1) return fail(line, "target takes nothing after it on its line");
  target_line_ = line;
  // Starts an empty drawing at row 0 of layer 0; the cells reach the puzzle only in finishDrawing.
  drawing_ = {Drawing::Kind::kTarget, 0, 0, {}, {}};
  return true;
}

bool Reader::readPiece(int line, const std::vector<std::string_view>& words) {
  if (words.size() < 2) return fail(line, "piece needs a name: piece NAME [COUNT | MIN-MAX]");
  if (words.size() > 3) return fail(line, "piece takes a name and at most a copy count");
  const std::string_view name = words[1];
  // Checked while the new piece is not yet in the list, so its name is compared with those of
  // earlier pieces only.
  const std::string name_fault = pieceNameFault(name, puzzle_->pieces);
  if (!name_fault.empty()) return fail(line, name_fault);
  // Without a count the piece is used exactly once.
  int fewest = 1, most = 1;
  if (words.size() == 3 && !readCopies(line, words[2], &fewest, &most)) return false;
  // A range counts at its upper end: `piece A 0-2` and then `piece B` make 3.
  copies_ += most;
  const std::string too_many = copyTotalFault(copies_);
  if (!too_many.empty()) return fail(line, too_many);
  // The most copies come before the fewest here, the reverse of the order in which the file gives
  // them. The cubes stay empty until finishPiece fills them in, and the line is kept for faults in
  // the drawing.
  puzzle_->pieces.push_back({std::string(name), {}, most, fewest, line});
  drawing_ = {Drawing::Kind::kPiece, 0, 0, {}, {}};
  return true;
}

// COUNT (1 to kMaxCopies), or MIN-MAX with 0 <= MIN <= MAX and MAX 1 to kMaxCopies.
bool Reader::readCopies(int line, std::string_view word, int* fewest, int* most) {
  const std::string limit = std::to_string(kMaxCopies);
  const size_t dash = word.find('-');
  // A leading dash is not taken as a range: `-3` goes to wholeNumber as it is and gets the copy
  // count message.
  if (dash == std::string_view::npos || dash == 0) {
    const std::optional<int> value = wholeNumber(word, kMaxCopies);
    if (!value) {
      return fail(line, "copy count '" + io::shownText(word) +
                            "' is not a whole number from 1 to " + limit + " (the limit)");
    }
    *fewest = *most = *value;
    return true;
  }
  // The fewest may be 0, so a piece can be left out, but the most must be at least 1. `2-` fails
  // on its empty upper half, and `1-2-3` on the dash left in `2-3`.
  const std::optional<int> low = wholeNumber(word.substr(0, dash), kMaxCopies, 0);
  const std::optional<int> high = wholeNumber(word.substr(dash + 1), kMaxCopies);
  if (!low || !high) {
    return fail(line, "copy range '" + io::shownText(word) +
                          "' is not MIN-MAX with whole numbers " +
                          "0 <= MIN <= MAX, MAX from 1 to " + limit + " (the limit)");
  }
  // Equal ends pass: `2-2` means the same as `2`.
  if (*low > *high) {
    return fail(line, "copy range '" + io::shownText(word) + "' has its fewest above its most");
  }
  *fewest = *low;
  *most = *high;
  return true;
}

bool Reader::readRow(int line, std::string_view content) {
  if (content == "/") {
    // Layers count from 0, so reaching kMaxBoxSide already means one layer too many. The `/`
    // itself is refused, even when no row follows it.
    if (++drawing_.layer >= kMaxBoxSide) {
      return fail(line, std::string("a drawing has more than ") + std::to_string(kMaxBoxSide) +
                            " layers (the limit)");
    }
    drawing_.row = 0;
    return true;
  }
  if (drawing_.row >= kMaxBoxSide) {
    return fail(line, std::string("a drawing layer has more than ") + std::to_string(kMaxBoxSide) +
                          " rows (the limit)");
  }
  int column = 0;
  for (const char c : content) {
    // Blanks don't advance the column: `X X` draws the same two cells as `XX`. A gap has to be
    // written as `.`.
    if (isBlank(c)) continue;
    if (c == '/') return fail(line, "'/' must stand alone on its line to end a layer");
    const bool target = drawing_.kind == Drawing::Kind::kTarget;
    if (c == '+' && !target) {
      return fail(line,
                  "'+' in a piece drawing (a cell that may stay empty belongs to the target)");
    }
    if (c != 'X' && c != 'x' && c != '.' && c != '+') {
      return fail(line, shown(c) + (target ? " in a drawing (only X, x, +, . and / belong there)"
                                           : " in a drawing (only X, x, . and / belong there)"));
    }
    // Every cell counts towards the limit, `.` included, even at the end of a row.
    if (column >= kMaxBoxSide) {
      return fail(line, std::string("a drawing row has more than ") + std::to_string(kMaxBoxSide) +
                            " cells (the limit)");
    }
    // Rows may differ in length, since only marked cells are stored. A `+` goes into both lists:
    // it is a cell of the target as well as one that may stay empty.
    if (c != '.') drawing_.cells.push_back({column, drawing_.row, drawing_.layer});
    if (c == '+') drawing_.open_cells.push_back({column, drawing_.row, drawing_.layer});
    ++column;
  }
  ++drawing_.row;
  return true;
}

bool Reader::finishDrawing() {
  // The drawing is taken out and drawing_ reset before anything is checked, so each drawing is
  // finished once. A row after a later `title` or `box` line then finds none open and is refused.
  Drawing drawing = std::move(drawing_);
  drawing_ = Drawing{};
  switch (drawing.kind) {
    case Drawing::Kind::kNone: return true;
    case Drawing::Kind::kTarget: return finishTarget(std::move(drawing.cells), drawing.open_cells);
    case Drawing::Kind::kPiece: return finishPiece(std::move(drawing.cells));
  }
  return true;
}

// Shared by `box` and target drawings. Faults go to the line of the keyword, not to a row of the
// drawing.
bool Reader::finishTarget(std::vector<Cell> cells, const std::vector<Cell>& open_cells) {
  // Also refuses a target without cells, which cells.front() below relies on.
  const std::string size_fault = targetSizeFault(cells.size());
  if (!size_fault.empty()) return fail(target_line_, size_fault);
  // The smallest x, y and z, each taken on its own, worked out before the cells are moved away. A
  // target drawn as `.X+` has cells (1,0,0) and (2,0,0), so the shift is (1,0,0) and its `+` ends
  // at (1,0,0).
  Cell shift = cells.front();
  for (const Cell& c : cells) {
    shift = {std::min(shift.x, c.x), std::min(shift.y, c.y), std::min(shift.z, c.z)};
  }
  puzzle_->target = geometry::inCorner(std::move(cells));
  puzzle_->box = geometry::boundingBox(puzzle_->target);
  puzzle_->target_line = target_line_;
  // The kinds follow the cells to the corner: one shift moves every cell.
  puzzle_->target_kind.assign(puzzle_->target.size(), kMustFill);
  for (const Cell& c : open_cells) {
    const Cell moved{c.x - shift.x, c.y - shift.y, c.z - shift.z};
    // The binary search needs the target in scan order, as inCorner leaves it. Each open cell is
    // also a target cell, so the search lands on that cell and not on the end.
    const auto at = std::lower_bound(puzzle_->target.begin(), puzzle_->target.end(), moved,
                                     geometry::lessInScanOrder);
    puzzle_->target_kind[static_cast<size_t>(at - puzzle_->target.begin())] = kMayStayEmpty;
  }
  return true;
}

// Fills the piece that the last `piece` line appended. With no rows drawn the cubes are empty,
// which pieceShapeFault refuses at the line of that keyword.
bool Reader::finishPiece(std::vector<Cell> cells) {
  PuzzlePiece& piece = puzzle_->pieces.back();
  piece.cubes = geometry::inCorner(std::move(cells));
  const std::string shape_fault = pieceShapeFault(piece);
  return shape_fault.empty() || fail(piece.line, shape_fault);
}

bool Reader::finishPuzzle() {
  if (target_line_ == 0) return fail(0, "no box or target");
  if (puzzle_->pieces.empty()) return fail(0, "no piece");
  const std::string count_fault = cubeCountFault(*puzzle_);
  return count_fault.empty() || fail(0, count_fault);
}

}  // namespace

bool parsePuzzleText(std::string_view text, Puzzle* puzzle, io::FileError* error) {
  // What editors on Windows put first; it is no character of the text.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) {
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n');
    *error = {static_cast<int>(line), "a NUL byte: not a text file"};
    return false;
  }
  return Reader(puzzle, error).read(text);
}

bool readPuzzleFile(const std::string& path, Puzzle* puzzle, io::FileError* error) {
  std::string text;
  if (!io::readRegularFile(path, kMaxPuzzleFileBytes, "puzzle file", &text, error)) return false;
  return parsePuzzleText(text, puzzle, error);
}

}  // namespace korvandel::puzzle
