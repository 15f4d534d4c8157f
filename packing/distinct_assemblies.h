// Canonical forms of assemblies and the set of distinct ones. An assembly's form is the sequence
// of copy numbers over the target cells in scan order; its canonical form (the representative
// that a solution file shows) is the smallest form among its images under the target's
// symmetries, each image's copies renumbered so that a type's copies take its numbers in the scan
// order of their first cells.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "packing/packing_problem.h"
#include "packing/target_symmetry.h"

namespace korvandel::packing {

// One byte per target cell: the copy number (1 .. 64) covering it.
using AssemblyForm = std::string;

// The canonical form of the assembly made of these placements.
AssemblyForm canonicalForm(const PackingProblem& problem, const std::vector<TargetSymmetry>& symmetries,
                           std::span<const uint32_t> placements);

// The type of the copy with this number.
int typeOfCopy(const PackingProblem& problem, int copy_number);

// The distinct assemblies found so far, by canonical form, in ascending order of it.
class DistinctAssemblies {
 public:
  // Returns true when the form was not in the set yet (and adds it), false otherwise.
  bool add(const AssemblyForm& form) { return forms_.insert(form).second; }
  int64_t count() const { return static_cast<int64_t>(forms_.size()); }
  const std::set<AssemblyForm>& forms() const { return forms_; }

 private:
  std::set<AssemblyForm> forms_;
};

}  // namespace korvandel::packing
