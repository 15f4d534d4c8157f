// The cut of a search into work units and the share of each part of a run. The search is cut
// once, the same way for a given puzzle on every machine (planWorkUnits); a part of a run takes
// every N-th unit (unitsOfPart).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "packing/strategy/strategy.h"

namespace korvandel::packing {

// A run in parts splits its search into at least this many units, whatever its thread count, so
// that every machine makes the same split and each part has many units; not many more, for every
// part walks the whole cut, and each unit searched replays its prefix (on the 3 x 4 x 5 box,
// 129661 units at the next depth cost 8 parts 50% over a whole run, 16676 16%).
inline constexpr size_t kMinWorkUnits = 10000;

// A whole run aims at this many units per thread: enough for the threads to share the search
// evenly, few enough that the split (each unit's prefix is searched again) costs little next to a
// small search. Measured on 15 threads, 1000 units balance as well as 20000, which cost a small
// search (the 4 x 15 pentomino box) four times its time on one thread.
inline constexpr size_t kWorkUnitsPerThread = 64;

// The units of the shallowest split with at least `aim` units (or of the deepest one, when the
// search tree is smaller), in search order. Depends on the prepared search and the aim alone.
std::vector<WorkUnit> planWorkUnits(const PreparedSearch& search, size_t aim = kMinWorkUnits);

// The units of part `part` of `parts` (1 <= part <= parts): unit i belongs to part i % parts + 1.
std::vector<WorkUnit> unitsOfPart(std::vector<WorkUnit> units, int part, int parts);

// What tells one cut from another: its number of units and the 64-bit FNV-1a digest of their
// bytes: unit by unit its length, then each placement's type and its cells' scan-order numbers in
// ascending order, a byte each (two, the low byte first, for a target of more than 256 cells or
// a puzzle of more than 255 copies). It rests on what the units cover, not on how placements are
// numbered, so two runs whose cuts have the same digest share out the search alike.
struct CutDigest {
  size_t units = 0;
  uint64_t digest = 0;

  friend bool operator==(const CutDigest&, const CutDigest&) = default;
};

CutDigest digestOf(const PackingProblem& problem, const std::vector<WorkUnit>& units);

// The cut of a run in parts and the units of part `part` of `parts`: the same as digestOf of
// planWorkUnits(search, aim) and unitsOfPart of it, from one walk of the cut per depth tried, the
// other parts' units hashed as they come and not kept.
struct PartShare {
  CutDigest cut;
  std::vector<WorkUnit> units;
};

PartShare shareOfPart(const PreparedSearch& search, int part, int parts,
                      size_t aim = kMinWorkUnits);

}  // namespace korvandel::packing
