// Threads share the units through one index: each takes the next unit not yet taken, so the units
// run in search order and a thread that ends a small unit at once takes another.
//
//     units:   [ u0 | u1 | u2 | u3 | u4 | ... | uK-1 ]
//                              ^ next_unit_: every unit before it is taken
#include "packing/parallel/parallel_search.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace korvandel::packing {

namespace {

// Thrown by the assembly handler to leave a unit once a stop is asked for.
struct StopSearch {};

}  // namespace

// One thread's share of the outcome. Each worker sits in cache lines of its own, so that counting
// an assembly touches no line that another thread writes.
struct alignas(64) ParallelSearch::Worker {
  DistinctAssemblies distinct;
  std::atomic<int64_t> assemblies{0};  // written by its thread only; read by progress()
};

ParallelSearch::ParallelSearch(const PreparedSearch& search, std::vector<TargetSymmetry> symmetries,
                               std::vector<WorkUnit> units, int threads)
    : search_(search), symmetries_(std::move(symmetries)), units_(std::move(units)) {
  for (int t = 0; t < std::max(threads, 1); ++t) workers_.push_back(std::make_unique<Worker>());
}

ParallelSearch::~ParallelSearch() = default;

void ParallelSearch::work(Worker& worker, const std::atomic<bool>& stop) {
  const AssemblyHandler handler = [&](std::span<const uint32_t> placements) {
    if (stop.load(std::memory_order_relaxed)) throw StopSearch{};
    const AssemblyForm form = canonicalForm(search_.problem(), symmetries_, placements);
    worker.assemblies.store(
        worker.assemblies.load(std::memory_order_relaxed) + search_.assemblyWeight(placements),
        std::memory_order_relaxed);
    if (!worker.distinct.add(form) || !announce_) return;
    const std::lock_guard<std::mutex> lock(announce_mutex_);
    if (announced_.add(form)) announce_(form, announced_.count(), progress().assemblies);
  };
  while (!stop.load(std::memory_order_relaxed)) {
    const size_t unit = next_unit_.fetch_add(1, std::memory_order_relaxed);
    if (unit >= units_.size()) return;
    try {
      search_.searchSubtree(units_[unit], handler);
    } catch (const StopSearch&) {
      return;
    }
    units_done_.fetch_add(1, std::memory_order_relaxed);
  }
}

ParallelOutcome ParallelSearch::run(const std::atomic<bool>& stop) {
  std::vector<std::thread> threads;
  for (size_t t = 1; t < workers_.size(); ++t) {
    try {
      threads.emplace_back([this, t, &stop] { work(*workers_[t], stop); });
    } catch (const std::system_error&) {
      break;  // the system has no more threads to give: the ones started share every unit
    }
  }
  work(*workers_.front(), stop);
  for (std::thread& thread : threads) thread.join();

  ParallelOutcome outcome;
  for (const auto& worker : workers_) {
    for (const AssemblyForm& form : worker->distinct.forms()) outcome.distinct.add(form);
    outcome.assemblies += worker->assemblies.load(std::memory_order_relaxed);
  }
  outcome.complete = units_done_.load() == static_cast<int64_t>(units_.size());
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
