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

// Numbers take two bytes each once some cell's or a unit's length does not fit one.
bool wideDigest(const PackingProblem& problem) {
  int copies = 0;
  for (const PieceType& type : problem.types) copies += type.copies;
  return problem.cell_count > 256 || copies > 255;
}

// Each placement's bytes in the digest: its type, then its cells' scan-order numbers, ascending.
std::vector<Bytes> placementBytes(const PackingProblem& problem, bool wide) {
  std::vector<Bytes> bytes(problem.placementCount());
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

}  // namespace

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
