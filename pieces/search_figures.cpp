// Printing the position tables.
#include "pieces/search_figures.h"

void printPositionEntries(FILE* stream, const PositionTable& entries) {
  for (const int32_t entry : entries) std::fprintf(stream, "%02d ", entry);
}
