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

// Thrown by the assembly handler to leave a unit once a stop is asked for.
struct StopSearch {};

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

// The number of forms in the union of the sets: the forms' order cut into slices at every so many
// forms of the largest set, each slice's union counted on its own, on up to `threads` threads.
int64_t unionSize(const std::vector<DistinctAssemblies>& sets, int threads) {
  if (sets.empty()) return 0;
  int64_t forms = 0;
  const DistinctAssemblies* largest = &sets.front();
  for (const DistinctAssemblies& set : sets) {
    forms += set.count();
    if (set.count() > largest->count()) largest = &set;
  }
  const auto slices = static_cast<size_t>(forms < kFormsWorthAThread ? 1 : 4 * threads);
  std::vector<const AssemblyForm*> cuts;  // slice s runs from cuts[s - 1] to cuts[s]
  const size_t step = std::max<size_t>(1, static_cast<size_t>(largest->count()) / slices);
  size_t i = 0;
  for (const AssemblyForm& form : largest->forms()) {
    if (cuts.size() + 1 == slices) break;
    if (++i % step == 0) cuts.push_back(&form);
  }
  // Each slice's ranges, one per set, laid out here so that the threads allocate nothing.
  std::vector<FormRange> ranges;
  for (size_t slice = 0; slice <= cuts.size(); ++slice) {
    for (const DistinctAssemblies& set : sets) {
      const auto& all = set.forms();
      ranges.emplace_back(slice == 0 ? all.begin() : all.lower_bound(*cuts[slice - 1]),
                          slice == cuts.size() ? all.end() : all.lower_bound(*cuts[slice]));
    }
  }
  std::atomic<int64_t> size{0};
  onThreads(cuts.size() + 1, threads, [&](size_t slice) {
    int64_t in_slice = 0;
    forEachInUnion(std::span(ranges).subspan(slice * sets.size(), sets.size()),
                   [&in_slice](const AssemblyForm&) {
                     ++in_slice;
                     return true;
                   });
    size += in_slice;
  });
  return size.load();
}

}  // namespace

ParallelOutcome::~ParallelOutcome() {
  int64_t forms = 0;
  for (const DistinctAssemblies& set : kept) forms += set.count();
  if (forms < kFormsWorthAThread) return;
  try {
    onThreads(kept.size(), static_cast<int>(kept.size()),
              [this](size_t set) { kept[set].clear(); });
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
  DistinctAssemblies distinct;
  DistinctCount counted;
  uint64_t memory_left = 0;            // granted to this thread, not yet taken by a form
  std::atomic<int64_t> assemblies{0};  // written by its thread only; read by progress()
  int64_t nodes = 0;                   // of the units it searched to their end
};

ParallelSearch::ParallelSearch(const PreparedSearch& search, std::vector<TargetSymmetry> symmetries,
                               std::vector<WorkUnit> units, int threads, KeptAssemblies keep)
    : search_(search), symmetries_(std::move(symmetries)), units_(std::move(units)), keep_(keep) {
  for (int t = 0; t < std::max(threads, 1); ++t) workers_.push_back(std::make_unique<Worker>());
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

// Keeps the form in the thread's set, or with a handler in the shared one, announcing it when it
// is new there, and counts its assembly. Returns false, keeping and counting nothing, when the
// bound leaves no room for it.
bool ParallelSearch::keep(Worker& worker, AssemblyForm&& form, int64_t weight) {
  using Added = DistinctAssemblies::Added;
  const auto room = [&](size_t bytes) { return grantMemory(worker, bytes); };
  if (!announce_) {
    if (worker.distinct.addIfRoom(std::move(form), room) == Added::kNoRoom) return false;
    addAssemblies(worker, weight);
    return true;
  }
  const std::lock_guard<std::mutex> lock(announce_mutex_);
  const Added added = announced_.addIfRoom(AssemblyForm(form), room);
  if (added == Added::kNoRoom) return false;
  addAssemblies(worker, weight);
  if (added == Added::kNew) announce_(form, announced_.count(), progress().assemblies);
  return true;
}

void ParallelSearch::work(Worker& worker, const std::atomic<bool>& stop) {
  try {
    const AssemblyHandler handler = [&](std::span<const uint32_t> placements) {
      if (halted(stop)) throw StopSearch{};
      if (!keep_.forms) return count(worker, placements);
      const int64_t weight = search_.assemblyWeight(placements);
      if (!keep(worker, canonicalForm(search_.problem(), symmetries_, placements), weight)) {
        halt(SearchEnd::kMemoryBound);
        throw StopSearch{};
      }
    };
    while (!halted(stop)) {
      const size_t unit = next_unit_.fetch_add(1, std::memory_order_relaxed);
      if (unit >= units_.size()) return;
      worker.nodes += search_.searchSubtree(units_[unit], handler).nodes;
      units_done_.fetch_add(1, std::memory_order_relaxed);
    }
  } catch (const StopSearch&) {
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
  outcome.kept.reserve(workers_.size() + 1);
  for (const auto& worker : workers_) {
    outcome.kept.push_back(std::move(worker->distinct));
    outcome.counted.add(worker->counted);
    outcome.assemblies += worker->assemblies.load(std::memory_order_relaxed);
    outcome.nodes += worker->nodes;
  }
  outcome.kept.push_back(std::move(announced_));
  outcome.distinct = keep_.forms ? unionSize(outcome.kept, static_cast<int>(workers_.size()))
                                 : outcome.counted.distinct();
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
