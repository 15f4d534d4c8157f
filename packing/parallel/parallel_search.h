// A prepared search on many threads, over the work units of a run (work_units.h): threads take
// the units one at a time, in order, through one atomic index, so none sits idle while units are
// left. The threads keep one copy of each distinct assembly between them, in a set cut into
// shards by the form's hash, each shard under a lock of its own, so that a thread seldom waits
// (it takes a lock only at an assembly found, never at a node); counting only, each thread keeps
// its own counts by class size, and each its own count of assemblies, joined when all are done:
// the outcome of a whole search is the same for every number of threads. The memory the kept
// forms take is bounded, and a search stops, keeping what it found, when another form would pass
// the bound, when it has found the distinct assemblies asked for, or when memory runs out.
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
  kMaxDistinct,  // KeptAssemblies::max_distinct distinct forms were kept
};

// What a search keeps of the assemblies it finds.
struct KeptAssemblies {
  // False: only counted (DistinctCount), no form kept, the memory the search takes flat.
  bool forms = true;
  // The bytes the forms kept may take in all threads together (keptFormBytes each).
  uint64_t memory_bound = UINT64_MAX;
  // The distinct forms to find, when forms are kept: the search stops once it keeps this many,
  // right after the assembly that made the last one, and keeps no other new form.
  int64_t max_distinct = INT64_MAX;
};

struct ParallelOutcome {
  ParallelOutcome() = default;
  ParallelOutcome(ParallelOutcome&&) = default;
  ParallelOutcome& operator=(ParallelOutcome&&) = default;
  // Frees the large sets on threads of their own: millions of forms freed one by one take seconds.
  ~ParallelOutcome();

  // The distinct assemblies kept, each once, in sets of disjoint forms; distinctForms visits them
  // in order.
  std::vector<DistinctAssemblies> kept;
  DistinctCount counted;  // counting only
  int64_t distinct = 0;   // the forms kept, or counting only counted.distinct()
  int64_t assemblies = 0;
  int64_t nodes = 0;  // of the search tree, visited in all units searched, in whole or in part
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

  // Optional, and only when forms are kept; set before run. With it the threads add their forms
  // under one lock, the one the handler is called under, so that the notices come one at a time,
  // numbered in order.
  void announceNewDistinct(NewDistinctHandler handler) { announce_ = std::move(handler); }

  // Searches every unit, once, on the calling thread and threads - 1 more (fewer when the system
  // cannot start them all). Once `stop` is true, or a thread met the memory bound, kept the last
  // distinct form asked for or ran out of memory, no thread takes another unit, and a thread in a
  // unit leaves it within kNodesBetweenLeaveChecks nodes (what it found up to the halt is kept;
  // an assembly whose new form passes the memory bound or the distinct forms asked for, and any
  // found after the halt, is neither kept nor counted).
  ParallelOutcome run(const std::atomic<bool>& stop);

  SearchProgress progress() const;

 private:
  struct Worker;
  struct Shard;
  enum class Kept { kYes, kTheLast, kNoRoom, kEnough };
  void work(Worker& worker, const std::atomic<bool>& stop);
  void count(Worker& worker, std::span<const uint32_t> placements);
  Kept keep(Worker& worker, AssemblyForm&& form, int64_t weight);
  bool reserveForm(Worker& worker, size_t bytes, int64_t* index, Kept* refused);
  static void addAssemblies(Worker& worker, int64_t weight);
  bool grantMemory(Worker& worker, size_t bytes);
  void halt(SearchEnd why);
  bool halted(const std::atomic<bool>& stop) const;

  const PreparedSearch& search_;
  const std::vector<TargetSymmetry> symmetries_;
  const std::vector<WorkUnit> units_;
  const KeptAssemblies keep_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::unique_ptr<Shard>> shards_;  // the distinct forms kept, one copy of each
  std::atomic<int64_t> distinct_{0};            // in all shards
  std::atomic<size_t> next_unit_{0};
  std::atomic<int64_t> units_done_{0};
  std::atomic<uint64_t> memory_granted_{0};            // to the workers, in shares, up to the bound
  std::atomic<SearchEnd> halt_{SearchEnd::kComplete};  // the first reason a thread stopped them all
  NewDistinctHandler announce_;
  std::mutex announce_mutex_;
};

// The number of threads a run takes by default: every core the system reports (at least 1).
int defaultThreadCount();

}  // namespace korvandel::packing
