// A prepared search on many threads, over the work units of a run (work_units.h): threads take
// the units one at a time, in order, through one atomic index, so none sits idle while units are
// left. Each thread keeps its own set of distinct assemblies and its own count, merged when all
// are done: the outcome is the same for every number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "packing/distinct_assemblies.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"

namespace korvandel::packing {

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
  // The search must outlive this; the symmetries are its problem's target's, for the forms of the
  // assemblies found (distinct_assemblies.h).
  ParallelSearch(const PreparedSearch& search, std::vector<TargetSymmetry> symmetries,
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

  const PreparedSearch& search_;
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
