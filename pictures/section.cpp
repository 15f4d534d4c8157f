/*
 * Expands one assembly's packed copy list into a grid over the box.
 */
#include "pictures/section.h"

namespace korvandel::pictures {

std::vector<int> assemblyGrid(const Section& section, int assembly) {
  std::vector<int> grid(section.box.volume(), kNoCopy);
  const size_t cells = section.target.size();
  const uint16_t* copies = section.assemblies.data() + assembly * cells;
  for (size_t i = 0; i < cells; ++i) {
    // Unconverted, kLeftEmpty would widen to 65535 and pass for a copy index.
    grid[section.box.indexOf(section.target[i])] = copies[i] == kLeftEmpty ? kNoCopy : copies[i];
  }
  return grid;
}

}  // namespace korvandel::pictures
