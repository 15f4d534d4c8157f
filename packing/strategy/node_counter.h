// The nodes of one search, counted as it visits them, with the search's LeaveCheck asked every
// kNodesBetweenLeaveChecks of them: when it says to leave, visit() throws LeaveSearch, which the
// search's entry point catches, to return what it found until then.
#pragma once

#include <cstdint>

#include "packing/strategy/strategy.h"

namespace korvandel::packing {

struct LeaveSearch {};

struct NodeCounter {
  static_assert((kNodesBetweenLeaveChecks & (kNodesBetweenLeaveChecks - 1)) == 0);

  const LeaveCheck* leave = nullptr;  // none: never left
  int64_t count = 0;

  void visit() {
    ++count;
    if ((count & (kNodesBetweenLeaveChecks - 1)) == 0 && leave != nullptr && *leave && (*leave)())
      throw LeaveSearch{};
  }
};

}  // namespace korvandel::packing
