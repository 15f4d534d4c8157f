// Threads share the units through one index: each takes the next unit not yet taken, so the units
// run in search order and a thread that ends a small unit at once takes another.
//
//     units:   [ u0 | u1 | u2 | u3 | u4 | ... | uK-1 ]
//                              ^ next_unit_: every unit before it is taken
#include "packing/parallel/parallel_search.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

namespace korvandel::packing {

namespace {

// A thread takes the memory for its forms from the bound a share at a time, so that threads
// seldom touch the shared count; near the bound only what the next form needs.
constexpr uint64_t kMemoryShare = uint64_t{64} << 10;

// Fewer forms than this are counted and freed on the calling thread alone.
constexpr int64_t kFormsWorthAThread = 100000;

std::vector<FormRange> wholeSets(const std::vector<DistinctAssemblies>& sets) {
  std::vector<FormRange> ranges;
  for (const DistinctAssemblies& set : sets)
    ranges.emplace_back(set.forms().begin(), set.forms().end());
  return ranges;
}

// The shards of the kept forms: one for a single thread, which then never waits, and a few per
// thread for more, so that two threads seldom want one shard at once; not so many that visiting
// them in order (a merge of every shard) costs much.
size_t shardCount(int threads) {
  return threads <= 1 ? 1 : std::min<size_t>(64, 4 * static_cast<size_t>(threads));
}

// Starts a thread running fn; returns false when the system has no thread, or no memory for one,
// to give.
template <class Fn>
bool startThread(std::vector<std::thread>& threads, Fn&& fn) {
  try {
    threads.emplace_back(std::forward<Fn>(fn));
    return true;
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Runs task(i) for every i < tasks on up to `threads` threads, the calling one among them (only
// it when no other can be started). The task must not throw.
void onThreads(size_t tasks, int threads, const std::function<void(size_t)>& task) {
  std::atomic<size_t> next{0};
  const auto take = [&] {
    for (size_t i = next++; i < tasks; i = next++) task(i);
  };
  std::vector<std::thread> started;
  started.reserve(static_cast<size_t>(threads));
  for (int t = 1; t < threads && static_cast<size_t>(t) < tasks; ++t) {
    if (!startThread(started, take)) break;
  }
  take();
  for (std::thread& thread : started) thread.join();
}

}  // namespace

ParallelOutcome::~ParallelOutcome() {
  int64_t forms = 0;
  for (const DistinctAssemblies& set : kept) forms += set.count();
  if (forms < kFormsWorthAThread) return;
  try {
    const int threads = std::min(static_cast<int>(kept.size()), defaultThreadCount());
    onThreads(kept.size(), threads, [this](size_t set) { kept[set].clear(); });
  } catch (const std::bad_alloc&) {
    // No room to start them: the sets are freed here, one after another.
  }
}

void ParallelOutcome::distinctForms(const std::function<bool(const AssemblyForm&)>& visit) const {
  std::vector<FormRange> ranges = wholeSets(kept);
  forEachInUnion(ranges, visit);
}

// One thread's share of the outcome. Each worker sits in cache lines of its own, so that counting
// an assembly touches no line that another thread writes.
struct alignas(64) ParallelSearch::Worker {
  DistinctCount counted;
  uint64_t memory_left = 0;            // granted to this thread, not yet taken by a form
  std::atomic<int64_t> assemblies{0};  // written by its thread only; read by progress()
  int64_t nodes = 0;                   // of the units it searched, to their end or a halt
};

// A share of the kept forms, in cache lines of its own.
struct alignas(64) ParallelSearch::Shard {
  std::mutex mutex;
  DistinctAssemblies forms;
};

ParallelSearch::ParallelSearch(const PreparedSearch& search, std::vector<TargetSymmetry> symmetries,
                               std::vector<WorkUnit> units, int threads, KeptAssemblies keep)
    : search_(search), symmetries_(std::move(symmetries)), units_(std::move(units)), keep_(keep) {
  for (int t = 0; t < std::max(threads, 1); ++t) workers_.push_back(std::make_unique<Worker>());
  const size_t shards = keep_.forms ? shardCount(threads) : 0;
  for (size_t s = 0; s < shards; ++s) shards_.push_back(std::make_unique<Shard>());
}

ParallelSearch::~ParallelSearch() = default;

void ParallelSearch::halt(SearchEnd why) {
  SearchEnd none = SearchEnd::kComplete;
  halt_.compare_exchange_strong(none, why);  // the first reason stands
}

bool ParallelSearch::halted(const std::atomic<bool>& stop) const {
  return stop.load(std::memory_order_relaxed) ||
         halt_.load(std::memory_order_relaxed) != SearchEnd::kComplete;
}

bool ParallelSearch::grantMemory(Worker& worker, size_t bytes) {
  const auto reserve = [this](uint64_t more) {
    uint64_t granted = memory_granted_.load(std::memory_order_relaxed);
    do {
      if (more > keep_.memory_bound - granted) return false;
    } while (
        !memory_granted_.compare_exchange_weak(granted, granted + more, std::memory_order_relaxed));
    return true;
  };
  if (worker.memory_left < bytes) {
    const uint64_t missing = bytes - worker.memory_left;
    const uint64_t share = std::max(kMemoryShare, missing);
    if (reserve(share)) {
      worker.memory_left += share;
    } else if (reserve(missing)) {
      worker.memory_left += missing;
    } else {
      return false;
    }
  }
  worker.memory_left -= bytes;
  return true;
}

void ParallelSearch::addAssemblies(Worker& worker, int64_t weight) {
  worker.assemblies.store(worker.assemblies.load(std::memory_order_relaxed) + weight,
                          std::memory_order_relaxed);
}

void ParallelSearch::count(Worker& worker, std::span<const uint32_t> placements) {
  const int64_t weight = search_.assemblyWeight(placements);
  worker.counted.add(classSize(search_.problem(), symmetries_, placements), weight);
  addAssemblies(worker, weight);
}

// Takes the memory for a new form of `bytes`, then the next place among the distinct forms, which
// is never given back, so that the forms never pass max_distinct and a stop at it has them all.
// On refusal says why in *refused.
bool ParallelSearch::reserveForm(Worker& worker, size_t bytes, int64_t* index, Kept* refused) {
  if (!grantMemory(worker, bytes)) {
    *refused = Kept::kNoRoom;
    return false;
  }
  *index = distinct_.load(std::memory_order_relaxed);
  do {
    if (*index >= keep_.max_distinct) {
      worker.memory_left += bytes;  // still this thread's, for a later form
      *refused = Kept::kEnough;
      return false;
    }
  } while (!distinct_.compare_exchange_weak(*index, *index + 1, std::memory_order_relaxed));
  return true;
}

// Keeps the form in its shard, announcing it when it is new there and there is a handler, and
// counts its assembly. Keeps and counts nothing when a new form has no room under the bound
// (kNoRoom) or would pass the distinct forms asked for (kEnough); kTheLast after keeping the last
// of those.
ParallelSearch::Kept ParallelSearch::keep(Worker& worker, AssemblyForm&& form, int64_t weight) {
  using Added = DistinctAssemblies::Added;
  Shard& shard = *shards_[std::hash<AssemblyForm>{}(form) % shards_.size()];
  std::unique_lock<std::mutex> announcing(announce_mutex_, std::defer_lock);
  if (announce_) announcing.lock();
  const std::lock_guard<std::mutex> lock(shard.mutex);
  int64_t index = 0;
  Kept refused = Kept::kYes;
  const auto room = [&](size_t bytes) { return reserveForm(worker, bytes, &index, &refused); };
  AssemblyForm notice;  // the set takes the form; a notice needs it too
  if (announce_) notice = form;
  const Added added = shard.forms.addIfRoom(std::move(form), room);
  if (added == Added::kNoRoom) return refused;
  addAssemblies(worker, weight);
  if (added == Added::kKnown) return Kept::kYes;
  if (announce_) announce_(notice, index + 1, progress().assemblies);
  return index + 1 == keep_.max_distinct ? Kept::kTheLast : Kept::kYes;
}

void ParallelSearch::work(Worker& worker, const std::atomic<bool>& stop) {
  try {
    // Once halted, the assemblies still handed over until the search leaves are ignored.
    const AssemblyHandler handler = [&](std::span<const uint32_t> placements) {
      if (halted(stop)) return;
      if (!keep_.forms) return count(worker, placements);
      const int64_t weight = search_.assemblyWeight(placements);
      switch (keep(worker, canonicalForm(search_.problem(), symmetries_, placements), weight)) {
        case Kept::kYes: return;
        case Kept::kNoRoom: return halt(SearchEnd::kMemoryBound);
        case Kept::kTheLast:
        case Kept::kEnough: return halt(SearchEnd::kMaxDistinct);
      }
    };
    const LeaveCheck leave = [&] { return halted(stop); };
    while (!halted(stop)) {
      const size_t unit = next_unit_.fetch_add(1, std::memory_order_relaxed);
      if (unit >= units_.size()) return;
      worker.nodes += search_.searchSubtree(units_[unit], handler, leave).nodes;
      if (!halted(stop)) units_done_.fetch_add(1, std::memory_order_relaxed);
    }
  } catch (const std::bad_alloc&) {
    halt(SearchEnd::kOutOfMemory);
  }
}

ParallelOutcome ParallelSearch::run(const std::atomic<bool>& stop) {
  std::vector<std::thread> threads;
  threads.reserve(workers_.size());
  for (size_t t = 1; t < workers_.size(); ++t) {
    // Without more threads to have, the ones started share every unit.
    if (!startThread(threads, [this, t, &stop] { work(*workers_[t], stop); })) break;
  }
  work(*workers_.front(), stop);
  for (std::thread& thread : threads) thread.join();

  ParallelOutcome outcome;
  for (const auto& worker : workers_) {
    outcome.counted.add(worker->counted);
    outcome.assemblies += worker->assemblies.load(std::memory_order_relaxed);
    outcome.nodes += worker->nodes;
  }
  // The shards' sets are moved, not copied: the forms stay where they are, once each.
  outcome.kept.reserve(shards_.size());
  int64_t kept = 0;
  for (const auto& shard : shards_) {
    kept += shard->forms.count();
    outcome.kept.push_back(std::move(shard->forms));
  }
  outcome.distinct = keep_.forms ? kept : outcome.counted.distinct();
  if (halt_.load() != SearchEnd::kComplete) {
    outcome.end = halt_.load();
  } else if (units_done_.load() != static_cast<int64_t>(units_.size())) {
    outcome.end = SearchEnd::kStopped;
  }
  return outcome;
}

SearchProgress ParallelSearch::progress() const {
  int64_t assemblies = 0;
  for (const auto& worker : workers_) assemblies += worker->assemblies.load(std::memory_order_relaxed);
  return {units_done_.load(std::memory_order_relaxed), static_cast<int64_t>(units_.size()), assemblies};
}

int defaultThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace korvandel::packing
