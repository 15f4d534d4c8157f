// Replacing a file only by a complete new one, so that a reader never sees it half written and a
// failure leaves the old one as it was.
#pragma once

#include <string>

namespace korvandel::io {

// Writes text to a temporary file in the target's directory, created new (never through a link or
// over a file already there), and renames it over the target, so the target is either left as it
// was or holds the complete text. Returns 1 when the target was replaced, 0 with the reason in
// *problem (the temporary file is then removed).
int replaceFile(const std::string& path, const std::string& text, std::string* problem);

}  // namespace korvandel::io
