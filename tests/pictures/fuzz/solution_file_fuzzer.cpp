// libFuzzer target: any bytes as a solution file. The reader must accept or refuse them without a
// crash or an out-of-bounds read, and whatever it accepts must draw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pictures/solution_file.h"
#include "pictures/solution_page.h"

using namespace korvandel::pictures;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Section section;
  korvandel::io::FileError error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (parseSolutionText(text, &section, &error)) buildSolutionPage(section, "fuzz");
  return 0;
}
