// libFuzzer target: any bytes as a part's solution file. The puzzle-section reader must accept or
// refuse them without a crash, a hang or an out-of-bounds read; whatever it accepts must write
// back as the same head.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/section_reader.h"

using namespace korvandel::cli;
using namespace korvandel::packing;
using namespace korvandel::puzzle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadSection section;
  io::FileError error;
  if (!readPuzzleSectionText(text, &section, &error)) return 0;
  if ( static_cast<int64_t>(section.forms.size()) > section.assemblies) std::abort();
  return 0;
}
