/*
 * Walks a text line by line and takes fixed texts and numbers off the front of a line. Lines are
 * views into the caller's text, which must outlive them.
 */
#include "format/line_reading.h"

#include "io/shown_text.h"

namespace korvandel::format {

// Appended piece by piece: the MinGW compiler warns falsely about "'" + std::string.
std::string quoted(std::string_view text) {
  std::string shown = "'";
  shown += io::shownText(text);
  return shown += "'";
}

size_t LineCursor::lineEnd() const {
  const size_t end = text_.find('\n', at_);
  return end == std::string_view::npos ? text_.size() : end;
}

std::string_view LineCursor::peek() const {
  if (atEnd()) return {};
  std::string_view line = text_.substr(at_, lineEnd() - at_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view LineCursor::take() {
  if (atEnd()) return {};
  const std::string_view line = peek();
  // Lands one past the text's size when the last line has no line end, which is why atEnd()
  // compares with >=.
  at_ = lineEnd() + 1;
  ++number_;
  return line;
}

bool takeText(std::string_view* text, std::string_view prefix) {
  if (text->substr(0, prefix.size()) != prefix) return false;
  text->remove_prefix(prefix.size());
  return true;
}

bool takeNumber(std::string_view* text, int64_t* value, size_t max_digits) {
  size_t digits = 0;
  while (digits < text->size() && (*text)[digits] >= '0' && (*text)[digits] <= '9') ++digits;
  // Eighteen digits always fit int64_t, so the loop needs no overflow test. A longer run is
  // refused whole, not cut.
  if (digits == 0 || digits > max_digits || digits > 18) return false;
  int64_t n = 0;
  for (size_t i = 0; i < digits; ++i) n = n * 10 + ((*text)[i] - '0');
  *value = n;
  text->remove_prefix(digits);
  return true;
}

}  // namespace korvandel::format
