// A prepared search on many threads, over the work units of a run (work_units.h): threads take
// the units one at a time, in order, through one atomic index, so none sits idle while units are
// left. Each thread keeps its own set of distinct assemblies (or, counting only, its own counts
// by class size) and its own count of assemblies, joined when all are done: the outcome of a
// whole search is the same for every number of threads. The memory the kept forms take is
// bounded, and a search stops, keeping what it found, when another form would pass the bound or
// when memory runs out.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "packing/distinct_assemblies.h"
#include "packing/strategy/strategy.h"
#include "packing/target_symmetry.h"

namespace korvandel::packing {

// How a search ended. All but kComplete left some unit unsearched or searched in part.
enum class SearchEnd {
  kComplete,
  kStopped,      // the caller's stop
  kMemoryBound,  // another distinct form would have passed KeptAssemblies::memory_bound
  kOutOfMemory,  // an allocation failed in some thread
};

// What a search keeps of the assemblies it finds.
struct KeptAssemblies {
  // False: only counted (DistinctCount), no form kept, the memory the search takes flat.
  bool forms = true;
  // The bytes the forms kept may take in all threads together (keptFormBytes each).
  uint64_t memory_bound = UINT64_MAX;
};

struct ParallelOutcome {
  ParallelOutcome() = default;
  ParallelOutcome(ParallelOutcome&&) = default;
  ParallelOutcome& operator=(ParallelOutcome&&) = default;
  // Frees the large sets on threads of their own: millions of forms freed one by one take seconds.
  ~ParallelOutcome();

  // The distinct assemblies kept, by thread: a form may be in several sets, and distinctForms
  // visits their union.
  std::vector<DistinctAssemblies> kept;
  DistinctCount counted;  // counting only
  int64_t distinct = 0;   // the size of the union kept, or counting only counted.distinct()
  int64_t assemblies = 0;
  int64_t nodes = 0;  // of the search tree, visited in the units searched to their end
  SearchEnd end = SearchEnd::kComplete;

  bool complete() const { return end == SearchEnd::kComplete; }
  // Calls visit for each distinct form kept, once, in ascending order, until it returns false;
  // without copying any.
  void distinctForms(const std::function<bool(const AssemblyForm&)>& visit) const;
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
                 std::vector<WorkUnit> units, int threads, KeptAssemblies keep = {});
  ~ParallelSearch();
  ParallelSearch(const ParallelSearch&) = delete;
  ParallelSearch& operator=(const ParallelSearch&) = delete;

  // Optional, and only when forms are kept; set before run. With it the threads keep one set of
  // distinct assemblies between them, under the lock the handler is called under; without it no
  // thread ever takes a lock while searching.
  void announceNewDistinct(NewDistinctHandler handler) { announce_ = std::move(handler); }

  // Searches every unit, once, on the calling thread and threads - 1 more (fewer when the system
  // cannot start them all). Once `stop` is true, or a thread met the memory bound or ran out of
  // memory, no thread takes another unit, and a thread in a unit leaves it at its next assembly
  // (what it found up to there is kept; the assembly that met the bound is neither kept nor
  // counted).
  ParallelOutcome run(const std::atomic<bool>& stop);

  SearchProgress progress() const;

 private:
  struct Worker;
  void work(Worker& worker, const std::atomic<bool>& stop);
  void count(Worker& worker, std::span<const uint32_t> placements);
  bool keep(Worker& worker, AssemblyForm&& form, int64_t weight);
  static void addAssemblies(Worker& worker, int64_t weight);
  bool grantMemory(Worker& worker, size_t bytes);
  void halt(SearchEnd why);
  bool halted(const std::atomic<bool>& stop) const;

  const PreparedSearch& search_;
  const std::vector<TargetSymmetry> symmetries_;
  const std::vector<WorkUnit> units_;
  const KeptAssemblies keep_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<size_t> next_unit_{0};
  std::atomic<int64_t> units_done_{0};
  std::atomic<uint64_t> memory_granted_{0};            // to the workers, in shares, up to the bound
  std::atomic<SearchEnd> halt_{SearchEnd::kComplete};  // the first reason a thread stopped them all
  NewDistinctHandler announce_;
  std::mutex announce_mutex_;
  DistinctAssemblies announced_;  // only with a handler: every thread's distinct assemblies
};

// The number of threads a run takes by default: every core the system reports (at least 1).
int defaultThreadCount();

}  // namespace korvandel::packing
