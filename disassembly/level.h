// The level of a disassembly: the tree of its separations, each with its number of moves, and the
// string that says it in one line. A separation splits a part into the part left behind and the
// part removed; its moves count the one that removes too.
#pragma once

#include <string>
#include <vector>

namespace korvandel::disassembly {

struct SeparationTree {
  int moves = 0;  // of this separation, the removing move included: at least 1
  // The separations of the part left behind and of the part removed: none for a part that is
  // not taken apart further (one piece, or the pieces of one group), else one.
  std::vector<SeparationTree> left;
  std::vector<SeparationTree> removed;
};

// The separation's moves; then, for the part left behind and then for the part removed, a dot
// and that part's level, each only when its tree holds a separation of more than one move:
// "1" for pieces that come out one by one, "1.2" when the part left needs two moves, "4.9.3".
std::string levelString(const SeparationTree& tree);

// True when some separation of the tree takes more than one move.
bool hasLongSeparation(const SeparationTree& tree);

}  // namespace korvandel::disassembly
