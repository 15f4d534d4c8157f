// The size of a search tree estimated from random paths from its root: along each path the
// product of the branching factors met so far estimates the nodes of that level, and the sums of
// those products, averaged over the paths, the nodes of the tree. The paths are drawn with a
// fixed seed from a generator that is the same on every platform, so an estimate is the same on
// every run and machine. A strategy uses it to choose among its ways of searching a problem.
#pragma once

#include <cstdint>
#include <vector>

namespace korvandel::packing {

// Paths per estimate. The choices made from estimates (a puzzle's search order) depend on it.
inline constexpr int kEstimateProbes = 200;

// A small deterministic generator (xorshift64).
class ProbeRandom {
 public:
  uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  uint64_t state_ = 0x9e3779b97f4a7c15u;
};

// children(state, out) fills out with the children of state (none at a leaf); descend(state,
// child) moves state to that child.
template <class State, class Children, class Descend>
double estimateTreeNodes(int probes, const State& root, Children&& children, Descend&& descend) {
  ProbeRandom random;
  double total = 0;
  std::vector<uint32_t> out;
  for (int probe = 0; probe < probes; ++probe) {
    State state = root;
    double level = 1;
    for (;;) {
      out.clear();
      children(state, out);
      if (out.empty()) break;
      level *= static_cast<double>(out.size());
      total += level;
      descend(state, out[random.next() % out.size()]);
    }
  }
  return 1 + total / probes;
}

}  // namespace korvandel::packing
