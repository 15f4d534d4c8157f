// The line-by-line reading that the section readers share: a cursor over a text's lines, and the
// taking apart of a line into fixed texts and whole numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvandel::format {

// A text's lines in turn, each without its line end ("\n" or "\r\n"; a last line without one
// counts as a line), each with its 1-based number in the file.
class LineCursor {
 public:
  LineCursor(std::string_view text, int first_number) : text_(text), number_(first_number) {}

  bool atEnd() const { return at_ >= text_.size(); }
  // The next line, without taking it ("" at the end).
  std::string_view peek() const;
  // Takes the next line (at the end: "", and the number stays).
  std::string_view take();
  // The number of the next line; the line taken last is number() - 1.
  int number() const { return number_; }
  // Where the next line starts in the text.
  size_t offset() const { return at_; }

 private:
  size_t lineEnd() const;

  std::string_view text_;
  size_t at_ = 0;
  int number_;
};

// The text in single quotes, as a message shows it: bytes read from a file may be anything, so
// they pass through io::shownText.
std::string quoted(std::string_view text);

// Removes prefix from the front of *text. Returns false (and leaves *text) when it is not there.
bool takeText(std::string_view* text, std::string_view prefix);

// Removes a whole number of 1 to max_digits decimal digits (at most 18) from the front of *text.
// Returns false when there is none, or more digits.
bool takeNumber(std::string_view* text, int64_t* value, size_t max_digits = 18);

}  // namespace korvandel::format
