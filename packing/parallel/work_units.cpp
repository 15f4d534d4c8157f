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
    std::sort(cells.begin(), cells.end());
    bytes[p] = {problem.placement_type[p]};
    bytes[p].insert(bytes[p].end(), cells.begin(), cells.end());
  }
  return bytes;
}

// The same bytes laid out flat: placement p's are bytes[start[p]] to bytes[start[p + 1]].
struct FlatBytes {
  std::vector<uint8_t> bytes;
  std::vector<size_t> start;

  explicit FlatBytes(const PackingProblem& problem) {
    for (const Bytes& of_placement : placementBytes(problem)) {
      start.push_back(bytes.size());
      bytes.insert(bytes.end(), of_placement.begin(), of_placement.end());
    }
    start.push_back(bytes.size());
  }
};

int copiesOf(const PackingProblem& problem) {
  int copies = 0;
  for (const PieceType& type : problem.types) copies += type.copies;
  return copies;
}

}  // namespace

PartShare shareOfPart(const PreparedSearch& search, int part, int parts, size_t aim) {
  const FlatBytes flat(search.problem());
  const int copies = copiesOf(search.problem());
  PartShare share;
  for (int depth = 0;; ++depth) {
    Fnv1a hash;
    size_t units = 0;
    share.units.clear();
    search.forEachUnit(depth, [&](std::span<const uint32_t> unit) {
      hash.add(static_cast<uint8_t>(unit.size()));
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
  int copies = 0;
  for (const PieceType& type : search.problem().types) copies += type.copies;
  std::vector<WorkUnit> units = search.splitSearch(0);
  for (int depth = 1; depth <= copies && units.size() < aim; ++depth) {
    units = search.splitSearch(depth);
  }
  return units;
}

std::vector<WorkUnit> unitsOfPart(std::vector<WorkUnit> units, int part, int parts) {
  std::vector<WorkUnit> share;
  for (size_t i = static_cast<size_t>(part - 1); i < units.size(); i += static_cast<size_t>(parts)) {
    share.push_back(std::move(units[i]));
  }
  return share;
}

CutDigest digestOf(const PackingProblem& problem, const std::vector<WorkUnit>& units) {
  const std::vector<Bytes> bytes = placementBytes(problem);
  Fnv1a hash;
  for (const WorkUnit& unit : units) {
    hash.add(static_cast<uint8_t>(unit.size()));
    for (const uint32_t p : unit) hash.add(bytes[p]);
  }
  return {units.size(), hash.digest()};
}

}  // namespace korvandel::packing
