// The file is read backwards a chunk at a time, line by line, keeping of each line only the bytes
// that tell what it is; a section's closing lines come after its banner, so each is seen before
// the banner that says which kind of closing line counts.
#include "format/section_bounds.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "format/line_reading.h"
#include "format/section_texts.h"

namespace korvandel::format {

namespace {

// The bytes of a line that tell what it is: the closing lines and the built-in banner are far
// shorter, and any banner shows itself in its first bytes.
constexpr size_t kHeadBytes = 512;

// A line as the backward reading sees it: where it starts in the file, and its first kHeadBytes
// bytes; the whole line, without a closing "\r", when it is no longer.
struct TailLine {
  uint64_t begin = 0;
  std::string_view head;
  bool whole = false;
};

class BackwardLines {
 public:
  BackwardLines(io::ByteSource& source, size_t chunk_bytes)
      : reader_(source, chunk_bytes), window_begin_(source.size()), line_end_(source.size()) {}

  // The line before the one given last, the file's last line first; valid until the next call.
  // Returns false at the start of the file, and after a fault in reading with *failed set.
  bool previous(TailLine* line, io::FileError* error, bool* failed) {
    if (!started_ && !start(error)) {
      *failed = true;
      return false;
    }
    if (done_) return false;
    for (;;) {
      const auto end = static_cast<size_t>(line_end_ - window_begin_);
      const size_t feed = end == 0 ? std::string::npos : window_.rfind('\n', end - 1);
      if (feed != std::string::npos || reader_.atStart()) {
        const size_t start = feed == std::string::npos ? 0 : feed + 1;
        give(start, line);
        if (feed == std::string::npos) done_ = true;
        line_end_ = window_begin_ + (feed == std::string::npos ? 0 : feed);
        return true;
      }
      if (!readChunk(error)) {
        *failed = true;
        return false;
      }
    }
  }

 private:
  // Reads the last chunk; the file's last line feed ends its last line and starts none.
  bool start(io::FileError* error) {
    started_ = true;
    if (!readChunk(error)) return false;
    if (window_.empty()) done_ = true;
    if (!window_.empty() && window_.back() == '\n') --line_end_;
    return true;
  }

  // Reads the chunk before the window, keeping of the window the head of the line that runs on
  // into it.
  bool readChunk(io::FileError* error) {
    std::string chunk;
    if (!reader_.previous(&chunk, error)) return false;
    const auto kept =
        static_cast<size_t>(std::min<uint64_t>(kHeadBytes, line_end_ - window_begin_));
    chunk.append(window_, 0, kept);
    window_ = std::move(chunk);
    window_begin_ = reader_.begin();
    return true;
  }

  void give(size_t start, TailLine* line) const {
    const uint64_t length = line_end_ - (window_begin_ + start);
    line->begin = window_begin_ + start;
    line->whole = length <= kHeadBytes;
    line->head = std::string_view(window_).substr(start, std::min<uint64_t>(length, kHeadBytes));
    if (line->whole && !line->head.empty() && line->head.back() == '\r')
      line->head.remove_suffix(1);
  }

  io::TailReader reader_;
  // The bytes from window_begin_ on: a chunk, then the head of the line that runs on after it.
  std::string window_;
  uint64_t window_begin_;
  uint64_t line_end_;  // where the line to give next ends: at its line feed, or the end of the file
  bool started_ = false;
  bool done_ = false;
};

std::optional<RunKind> kindOfBanner(const TailLine& line) {
  if (line.whole && line.head == kBuiltInBanner) return RunKind::kBuiltIn;
  if (line.head.starts_with(kPuzzleBanner)) return RunKind::kPuzzle;
  return std::nullopt;
}

bool isWanted(WantedRuns wanted, RunKind kind) {
  return wanted == WantedRuns::kEither || kind == RunKind::kPuzzle;
}

// One or more decimal digits, as many as there are: the strict readers judge the number.
bool takeDigits(std::string_view* text) {
  const size_t digits = std::min(text->find_first_not_of("0123456789"), text->size());
  text->remove_prefix(digits);
  return digits > 0;
}

// Whether a line (without its line end) is a whole closing line of its kind of section.
bool isBuiltInClosingLine(std::string_view line) {
  return takeText(&line, kBuiltInTotals) && takeDigits(&line) &&
         takeText(&line, ", tiles attempted = ") && takeDigits(&line) &&
         takeText(&line, ", tiles succeeded = ") && takeDigits(&line) && line.empty();
}

bool isPuzzleClosingLine(std::string_view line) {
  const bool totals =
      takeText(&line, kComplete) || takeText(&line, kInterrupted) || takeText(&line, kStopped);
  if (!totals || !takeDigits(&line) || !takeText(&line, " distinct assemblies, ") ||
      !takeDigits(&line) || !takeText(&line, " assemblies in all")) {
    return false;
  }
  // After a run that takes its assemblies apart: how many come apart.
  return line.empty() || (takeText(&line, ", ") && takeDigits(&line) && line == kComeApart);
}

bool lineNumber(uint64_t number, int* line, io::FileError* error) {
  if (number <= static_cast<uint64_t>(INT_MAX)) {
    *line = static_cast<int>(number);
    return true;
  }
  *error = {0, std::string("has more than ") + std::to_string(INT_MAX) + " lines (the limit)"};
  return false;
}

// The section's first line: one more than the line feeds before it, counted a chunk at a time.
bool countLinesBefore(io::ByteSource& source, size_t chunk_bytes, SectionBounds* bounds,
                      io::FileError* error) {
  uint64_t feeds = 0;
  std::string chunk;
  for (uint64_t at = 0; at < bounds->begin; at += chunk.size()) {
    const auto length = static_cast<size_t>(std::min<uint64_t>(chunk_bytes, bounds->begin - at));
    if (!source.read(at, length, &chunk, error)) return false;
    feeds += static_cast<uint64_t>(std::count(chunk.begin(), chunk.end(), '\n'));
  }
  return lineNumber(feeds + 1, &bounds->first_line, error);
}

// The fault when no wanted section is complete; lines counted from the end, 1 the file's last.
bool noCompleteSection(WantedRuns wanted, uint64_t lines, uint64_t last_banner,
                       io::FileError* error) {
  if (last_banner == 0) {
    *error = {0, std::string("holds no complete section of ") +
                     (wanted == WantedRuns::kEither ? "a run" : "a puzzle run")};
    return false;
  }
  int last_line = 0;
  if (!lineNumber(lines, &last_line, error)) return false;
  *error = {last_line, "section cut short: the section starting at line " +
                           std::to_string(lines - last_banner + 1) + " has no closing line"};
  return false;
}

}  // namespace

bool findLastSection(io::ByteSource& source, WantedRuns wanted, SectionBounds* bounds,
                     io::FileError* error, size_t chunk_bytes) {
  BackwardLines lines(source, chunk_bytes);
  uint64_t seen = 0, last_banner = 0;  // lines counted from the end, 1 the file's last
  uint64_t section_end = source.size();
  bool builtin_closed = false, puzzle_closed = false;  // in the section being read back
  TailLine line;
  bool failed = false;
  while (lines.previous(&line, error, &failed)) {
    ++seen;
    if (!line.head.starts_with(kBannerStart)) {
      builtin_closed = builtin_closed || (line.whole && isBuiltInClosingLine(line.head));
      puzzle_closed = puzzle_closed || (line.whole && isPuzzleClosingLine(line.head));
      continue;
    }
    const std::optional<RunKind> kind = kindOfBanner(line);
    if (kind && isWanted(wanted, *kind)) {
      if (*kind == RunKind::kBuiltIn ? builtin_closed : puzzle_closed) {
        *bounds = {*kind, line.begin, section_end, 0};
        return countLinesBefore(source, chunk_bytes, bounds, error);
      }
      if (last_banner == 0) last_banner = seen;
    }
    section_end = line.begin;
    builtin_closed = puzzle_closed = false;
  }
  return !failed && noCompleteSection(wanted, seen, last_banner, error);
}

}  // namespace korvandel::format
