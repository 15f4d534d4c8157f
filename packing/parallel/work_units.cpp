// Splits one level deeper at a time until the aim is met; the digest hashes byte by byte.
#include "packing/parallel/work_units.h"

#include <algorithm>

namespace korvandel::packing {

namespace {

using Bytes = std::vector<uint8_t>;

class Fnv1a {
 public:
  // The XOR comes before the multiplication, as FNV-1a requires, and the unsigned product wraps
  // modulo 2^64.
  void add(uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001b3; }
  void add(const Bytes& bytes) {
    for (const uint8_t byte : bytes) add(byte);
  }
  uint64_t digest() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325;
};

// Each placement's bytes in the digest: its type, then its cells' scan-order numbers, ascending.
std::vector<Bytes> placementBytes(const PackingProblem& problem) {
  std::vector<Bytes> bytes(problem.masks.size());
  for (size_t p = 0; p < problem.masks.size(); ++p) {
    Bytes cells;
    for (CellMask m = problem.masks[p]; m != 0; m &= m - 1) {
      cells.push_back(problem.scan_of[lowestCell(m)]);
    }
    // The mask yields cells in search order, which changes with the axis order; sorting makes the
    // bytes independent of it.
    std::sort(cells.begin(), cells.end());
    bytes[p] = {problem.placement_type[p]};
    bytes[p].insert(bytes[p].end(), cells.begin(), cells.end());
  }
  return bytes;
}

}  // namespace

std::vector<WorkUnit> planWorkUnits(const PreparedSearch& search, size_t aim) {
  int copies = 0;
  for (const PieceType& type : search.problem().types) copies += type.copies;
  std::vector<WorkUnit> units = search.splitSearch(0);
  // Each pass splits again from the root, replacing the shallower units. No path places more than
  // `copies` pieces, so a deeper split would add nothing.
  for (int depth = 1; depth <= copies && units.size() < aim; ++depth) {
    units = search.splitSearch(depth);
  }
  return units;
}

std::vector<WorkUnit> unitsOfPart(std::vector<WorkUnit> units, int part, int parts) {
  std::vector<WorkUnit> share;
  // Part 2 of 3 takes units 1, 4, 7 and so on, which spreads neighbouring subtrees over the parts.
  for (size_t i = static_cast<size_t>(part - 1); i < units.size(); i += static_cast<size_t>(parts)) {
    share.push_back(std::move(units[i]));
  }
  return share;
}

CutDigest digestOf(const PackingProblem& problem, const std::vector<WorkUnit>& units) {
  const std::vector<Bytes> bytes = placementBytes(problem);
  Fnv1a hash;
  for (const WorkUnit& unit : units) {
    // The length marks where a unit ends, so {a, b}, {c} and {a}, {b, c} feed different bytes.
    hash.add(static_cast<uint8_t>(unit.size()));
    // Units hold placement numbers, so `problem` must be the one they were cut from, numbered
    // alike.
    for (const uint32_t p : unit) hash.add(bytes[p]);
  }
  return {units.size(), hash.digest()};
}

}  // namespace korvandel::packing
