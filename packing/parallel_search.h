// The search on many threads and in parts. The search is cut into work units once, the same way
// for a given puzzle on every machine (planWorkUnits); a part of a run takes every N-th unit
// (unitsOfPart); threads take the units of a run one at a time, in order, through one atomic index,
// so none sits idle while units are left. Each thread keeps its own set of distinct assemblies and
// its own count, merged when all are done: the outcome is the same for every number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "packing/distinct_assemblies.h"
#include "packing/packing_search.h"
#include "packing/target_symmetry.h"

namespace korvandel::packing {

// A run in parts splits its search into at least this many units, whatever its thread count, so
// that every machine makes the same split and each part has many units.
inline constexpr size_t kMinWorkUnits = 20000;

// A whole run aims at this many units per thread: enough for the threads to share the search
// evenly, few enough that the split (each unit's prefix is searched again) costs little next to a
// small search. Measured on 15 threads, 1000 units balance as well as 20000, which cost a small
// search (the 4 x 15 pentomino box) four times its time on one thread.
inline constexpr size_t kWorkUnitsPerThread = 64;

// The units of the shallowest split with at least `aim` units (or of the deepest one, when the
// search tree is smaller), in search order. Depends on the problem and the aim alone.
std::vector<WorkUnit> planWorkUnits(const PackingProblem& problem, size_t aim = kMinWorkUnits);

// The units of part `part` of `parts` (1 <= part <= parts): unit i belongs to part i % parts + 1.
std::vector<WorkUnit> unitsOfPart(std::vector<WorkUnit> units, int part, int parts);

struct ParallelOutcome {
  DistinctAssemblies distinct;
  int64_t assemblies = 0;
  bool complete = true;  // false when a stop left some unit unsearched or searched in part
};

// What a running search has done so far; safe to read from any thread.
struct SearchProgress {
  int64_t units_done;
  int64_t units;
  int64_t assemblies;
};

// Called, under a lock, once for each distinct assembly when some thread finds it first, with the
// distinct assemblies announced so far (this one included) and the assemblies found so far.
using NewDistinctHandler =
    std::function<void(const AssemblyForm& form, int64_t distinct, int64_t assemblies)>;

class ParallelSearch {
 public:
  ParallelSearch(const PackingProblem& problem, std::vector<TargetSymmetry> symmetries,
                 std::vector<WorkUnit> units, int threads);
  ~ParallelSearch();
  ParallelSearch(const ParallelSearch&) = delete;
  ParallelSearch& operator=(const ParallelSearch&) = delete;

  // Optional; set before run. Without it no thread ever takes a lock while searching.
  void announceNewDistinct(NewDistinctHandler handler) { announce_ = std::move(handler); }

  // Searches every unit, on the calling thread and threads - 1 more (fewer when the system cannot
  // start them all). Once `stop` is true no thread
  // takes another unit, and a thread in a unit leaves it at its next assembly (what it found up to
  // there is kept).
  ParallelOutcome run(const std::atomic<bool>& stop);

  SearchProgress progress() const;

 private:
  struct Worker;
  void work(Worker& worker, const std::atomic<bool>& stop);

  const PackingProblem& problem_;
  const std::vector<TargetSymmetry> symmetries_;
  const std::vector<WorkUnit> units_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<size_t> next_unit_{0};
  std::atomic<int64_t> units_done_{0};
  NewDistinctHandler announce_;
  std::mutex announce_mutex_;
  DistinctAssemblies announced_;  // only with a handler
};

// The number of threads a run takes by default: every core the system reports (at least 1).
int defaultThreadCount();

}  // namespace korvandel::packing
