// Canonical forms of assemblies and the set of distinct ones. An assembly's form is the sequence
// of copy numbers over the target cells in scan order; its canonical form (the representative
// that a solution file shows) is the smallest form among its images under the target's
// symmetries, each image's copies renumbered so that a type's copies take its numbers in the scan
// order of their first cells. In a problem with colour layouts (packing_problem.h), where two
// assemblies may cover the same cells with the same copies and differ in how a coloured piece is
// turned, the form goes on with each cell's cube colour (0 for a cell left empty) in two bytes, so
// that it still tells every assembly apart; its grid (gridOf) is then what the section shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packing/packing_problem.h"
#include "packing/target_symmetry.h"

namespace korvandel::packing {

// Per target cell the copy number (1 .. 256) covering it, 0 for a cell left empty, in one byte, or
// in two when the puzzle has more than 255 copies (puzzle::bytesPerCell).
using AssemblyForm = std::string;

// The canonical form of the assembly made of these placements.
AssemblyForm canonicalForm(const PackingProblem& problem, const std::vector<TargetSymmetry>& symmetries,
                           std::span<const uint32_t> placements);

// The copy numbers of a form: the whole form but in a problem with colour layouts.
std::string_view gridOf(const PackingProblem& problem, const AssemblyForm& form);

// The type of the copy with this number.
int typeOfCopy(const PackingProblem& problem, int copy_number);

// The number of assemblies in the class of the assembly made of these placements: its distinct
// images under the symmetries that relate it (the group's order over the number of symmetries that
// map it onto itself). The symmetries must be a group, the identity first, as targetSymmetries
// gives them.
int classSize(const PackingProblem& problem, const std::vector<TargetSymmetry>& symmetries,
              std::span<const uint32_t> placements);

// The memory that one form kept in a DistinctAssemblies set takes, estimated from how the standard
// library lays it out rather than measured: the set's node (three links and a colour, then the
// string's own 32 bytes) and, for a form too long for the string's inline room of 15 bytes, its
// buffer of its bytes + 1, each block with the allocator's 8 bytes of bookkeeping, rounded up to
// its 16-byte granule. 224 bytes for a 128-cell form; the allocator of glibc takes exactly this.
size_t keptFormBytes(size_t bytes);

// The distinct assemblies found so far, by canonical form, in ascending order of it.
class DistinctAssemblies {
 public:
  // Returns true when the form was not in the set yet (and adds it), false otherwise.
  bool add(const AssemblyForm& form) { return forms_.insert(form).second; }

  enum class Added { kNew, kKnown, kNoRoom };
  // Adds a form not in the set yet when room(keptFormBytes(form.size())) grants its memory (kNew),
  // or leaves the set as it is: the form was in it (kKnown), or room refused (kNoRoom).
  template <class Room>
  Added addIfRoom(AssemblyForm&& form, Room&& room) {
    const auto at = forms_.lower_bound(form);
    if (at != forms_.end() && *at == form) return Added::kKnown;
    if (!room(keptFormBytes(form.size()))) return Added::kNoRoom;
    forms_.emplace_hint(at, std::move(form));
    return Added::kNew;
  }

  int64_t count() const { return static_cast<int64_t>(forms_.size()); }
  const std::set<AssemblyForm>& forms() const { return forms_; }
  void clear() { forms_.clear(); }

 private:
  std::set<AssemblyForm> forms_;
};

// A stretch of a set's forms, [first, second).
using FormRange =
    std::pair<std::set<AssemblyForm>::const_iterator, std::set<AssemblyForm>::const_iterator>;

// Calls visit once for each form in any of the ranges, in ascending order, until it returns false:
// a merge of the sorted ranges as they are, which copies no form and allocates nothing (the
// ranges themselves are its heap of positions, and are used up).
void forEachInUnion(std::span<FormRange> ranges,
                    const std::function<bool(const AssemblyForm&)>& visit);

// The distinct assemblies counted without keeping their forms. Every class of size k has k
// assemblies in the fixed target, and a search that hands over assemblies with weights (each one
// standing for `weight` assemblies in the fixed target) hands over a share of each class whose
// weights add up to exactly k, when the search is whole. So with A_k the weights added for
// assemblies of class size k, the distinct assemblies of size k are A_k / k, a whole number; a
// search stopped or in part meets at least ceil(A_k / k) of them.
class DistinctCount {
 public:
  void add(int class_size, int64_t weight) { weights_[static_cast<size_t>(class_size)] += weight; }
  void add(const DistinctCount& other);
  // The sum over class sizes of ceil(A_k / k): exact for a whole search, a lower bound of the
  // distinct assemblies met otherwise.
  int64_t distinct() const;
  // True when every A_k is a multiple of k, as a whole search's are.
  bool whole() const;

 private:
  std::array<int64_t, kMaxSymmetries + 1> weights_{};  // by class size
};

}  // namespace korvandel::packing
