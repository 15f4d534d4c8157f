// The level string of a tree of separations.
#include "disassembly/level.h"

namespace korvandel::disassembly {

bool hasLongSeparation(const SeparationTree& tree) {
  if (tree.moves > 1) return true;
  for (const SeparationTree& part : tree.left) {
    if (hasLongSeparation(part)) return true;
  }
  for (const SeparationTree& part : tree.removed) {
    if (hasLongSeparation(part)) return true;
  }
  return false;
}

std::string levelString(const SeparationTree& tree) {
  std::string level = std::to_string(tree.moves);
  for (const auto* parts : {&tree.left, &tree.removed}) {
    for (const SeparationTree& part : *parts) {
      // The test looks at the whole subtree, so a one-move separation is still written when a
      // longer one lies below it: moves 1, then 1, then 3 down the left side give "1.1.3", while
      // 1, 3, 1 give "1.3".
      if (!hasLongSeparation(part)) continue;
      level += '.';
      level += levelString(part);
    }
  }
  return level;
}

}  // namespace korvandel::disassembly
