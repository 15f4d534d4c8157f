// Printing the position tables.
#include "builtin/search_figures.h"

namespace korvandel::builtin {

void printPositionEntries(FILE* stream, const PositionTable& entries) {
  for (const int32_t entry : entries) std::fprintf(stream, "%02d ", entry);
}

}  // namespace korvandel::builtin
