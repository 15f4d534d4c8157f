// Splits one level deeper at a time until the aim is met; the digest hashes byte by byte.
#include "packing/parallel/work_units.h"

#include <algorithm>

namespace korvandel::packing {

namespace {

using Bytes = std::vector<uint8_t>;

class Fnv1a {
 public:
  void add(uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001b3; }
  void add(const Bytes& bytes) {
    for (const uint8_t byte : bytes) add(byte);
  }
  // A number in one byte, or in two, the low byte first.
  void add(int number, bool wide) {
    add(static_cast<uint8_t>(number & 0xff));
    if (wide) add(static_cast<uint8_t>(number >> 8));
  }
  uint64_t digest() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325;
};

int copiesOf(const PackingProblem& problem) {
  int copies = 0;
  for (const PieceType& type : problem.types) copies += type.copies;
  return copies;
}

// Numbers take two bytes each once some cell's or a unit's length does not fit one.
bool wideDigest(const PackingProblem& problem) {
  return problem.cell_count > 256 || copiesOf(problem) > 255;
}

// Each placement's bytes in the digest: its type, then its cells' scan-order numbers, ascending;
// then, in an open problem, each empty step's: the number of types (a type no placement has),
// then its cell's scan-order number.
std::vector<Bytes> placementBytes(const PackingProblem& problem, bool wide) {
  const size_t empty_steps = problem.open_cells ? static_cast<size_t>(problem.cell_count) : 0;
  std::vector<Bytes> bytes(problem.placementCount() + empty_steps);
  for (size_t c = 0; c < empty_steps; ++c) {
    for (const int number :
         {static_cast<int>(problem.types.size()), static_cast<int>(problem.scan_of[c])}) {
      bytes[problem.placementCount() + c].push_back(static_cast<uint8_t>(number & 0xff));
      if (wide) bytes[problem.placementCount() + c].push_back(static_cast<uint8_t>(number >> 8));
    }
  }
  for (uint32_t p = 0; p < problem.placementCount(); ++p) {
    std::vector<int> cells;
    for (const uint16_t cell : problem.cellsOf(p)) cells.push_back(problem.scan_of[cell]);
    std::sort(cells.begin(), cells.end());
    cells.insert(cells.begin(), problem.placement_type[p]);
    for (const int number : cells) {
      bytes[p].push_back(static_cast<uint8_t>(number & 0xff));
      if (wide) bytes[p].push_back(static_cast<uint8_t>(number >> 8));
    }
  }
  return bytes;
}

// The same bytes laid out flat: placement p's are bytes[start[p]] to bytes[start[p + 1]].
struct FlatBytes {
  std::vector<uint8_t> bytes;
  std::vector<size_t> start;

  FlatBytes(const PackingProblem& problem, bool wide) {
    for (const Bytes& of_placement : placementBytes(problem, wide)) {
      start.push_back(bytes.size());
      bytes.insert(bytes.end(), of_placement.begin(), of_placement.end());
    }
    start.push_back(bytes.size());
  }
};

}  // namespace

PartShare shareOfPart(const PreparedSearch& search, int part, int parts, size_t aim) {
  const bool wide = wideDigest(search.problem());
  const FlatBytes flat(search.problem(), wide);
  const int copies = copiesOf(search.problem());
  PartShare share;
  for (int depth = 0;; ++depth) {
    Fnv1a hash;
    size_t units = 0;
    share.units.clear();
    search.forEachUnit(depth, [&](std::span<const uint32_t> unit) {
      hash.add(static_cast<int>(unit.size()), wide);
      for (const uint32_t p : unit) {
        for (size_t b = flat.start[p]; b < flat.start[p + 1]; ++b) hash.add(flat.bytes[b]);
      }
      if (units++ % static_cast<size_t>(parts) == static_cast<size_t>(part - 1)) {
        share.units.emplace_back(unit.begin(), unit.end());
      }
    });
    share.cut = {units, hash.digest()};
    if (units >= aim || depth >= copies) return share;
  }
}

std::vector<WorkUnit> planWorkUnits(const PreparedSearch& search, size_t aim) {
  const int copies = copiesOf(search.problem());
  std::vector<WorkUnit> units = search.splitSearch(0);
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
  const bool wide = wideDigest(problem);
  const std::vector<Bytes> bytes = placementBytes(problem, wide);
  Fnv1a hash;
  for (const WorkUnit& unit : units) {
    hash.add(static_cast<int>(unit.size()), wide);
    for (const uint32_t p : unit) hash.add(bytes[p]);
  }
  return {units.size(), hash.digest()};
}

}  // namespace korvandel::packing
