// The search loop over a stack of positions, one level per placement made, each level a copy of
// the one above with the options a placement rules out taken away:
//
//     level d:  occupied | open options (`words` words) | options per cell | per type | copies left
//
// A placement rules out the open options that share a cell with it (the union of its cells'
// cover sets), and with its type's last copy, or on a type's branch below it, that type's options;
// only the counts of the options ruled out change. A cell, once covered, gets a count no option
// can bring down to a minimum, so the choice is one pass over the counts. A level whose update
// empties a cell is dead at once: the rest of its update is skipped and never read.
#include "packing/strategy/fewest_options_search.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "packing/strategy/estimate.h"
#include "packing/strategy/node_counter.h"

namespace korvandel::packing::fewest_options {

namespace {

constexpr int32_t kCovered = int32_t{1} << 30;

struct Branch {
  enum Kind { kDead, kCell, kType } kind = kDead;
  int index = 0;  // the cell or the type
};

// The bits first .. last-1 of word w of an option set.
uint64_t rangeBits(int w, uint32_t first, uint32_t last) {
  const uint32_t low = static_cast<uint32_t>(w) * 64;
  uint64_t bits = ~uint64_t{0};
  if (first > low) bits &= ~uint64_t{0} << (first - low);
  if (last < low + 64) bits &= (uint64_t{1} << (last - low)) - 1;
  return bits;
}

// Whether option q covers the cell, or is of the type, branched on (open or not).
template <class M>
bool inBranch(const Plan<M>& plan, const Branch& branch, uint32_t q) {
  if (branch.kind == Branch::kCell)
    return (plan.cover[static_cast<size_t>(branch.index) * plan.words + q / 64] >> (q % 64) & 1) != 0;
  return branch.kind == Branch::kType && plan.type_of[q] == branch.index;
}

template <class M>
class Walker {
 public:
  explicit Walker(const Plan<M>& plan)
      : plan_(&plan), words_(plan.words), cells_(plan.cell_count), types_(plan.type_count) {
    int levels = 1;
    for (const int copies : plan.copies) levels += copies;
    occupied_.assign(static_cast<size_t>(levels), M{});
    open_.assign(static_cast<size_t>(levels) * words_, 0);
    cell_options_.assign(static_cast<size_t>(levels) * (cells_ + 1), 0);
    type_options_.assign(static_cast<size_t>(levels) * types_, 0);
    copies_left_.assign(static_cast<size_t>(levels) * types_, 0);
    chosen_.assign(static_cast<size_t>(levels), 0);
    dead_.assign(static_cast<size_t>(levels), 0);
    ruled_out_.assign(static_cast<size_t>(words_), 0);
    const auto options = static_cast<uint32_t>(plan.placement.size());
    for (int w = 0; w < words_; ++w) open_[w] = rangeBits(w, 0, options);
    std::copy(plan.cover_count.begin(), plan.cover_count.end(), cell_options_.begin());
    cell_options_[cells_] = kCovered;  // the spare cell: never without an option
    for (int t = 0; t < types_; ++t) {
      type_options_[t] = static_cast<int32_t>(plan.type_start[t + 1] - plan.type_start[t]);
      copies_left_[t] = plan.copies[t];
    }
  }

  int depth() const { return depth_; }
  bool full() const { return occupied_[depth_] == plan_->all_cells; }
  std::span<const uint32_t> chosen() const { return {chosen_.data(), static_cast<size_t>(depth_)}; }

  // The cell or type with the fewest open options, or kDead when some cell has none or some type
  // fewer than its copies left. Not at a full target.
  Branch branch() const {
    if (dead_[depth_]) return {};
    const int32_t* cell_options = &cell_options_[static_cast<size_t>(depth_) * (cells_ + 1)];
    Branch best{Branch::kCell, 0};
    int32_t fewest = cell_options[0];
    for (int c = 1; c < cells_; ++c) {
      if (cell_options[c] < fewest) {
        fewest = cell_options[c];
        best.index = c;
      }
    }
    if (fewest == 0) return {};
    const int32_t* type_options = &type_options_[static_cast<size_t>(depth_) * types_];
    const int32_t* copies_left = &copies_left_[static_cast<size_t>(depth_) * types_];
    for (int t = 0; t < types_; ++t) {
      if (copies_left[t] == 0) continue;
      if (type_options[t] < copies_left[t]) return {};
      if (type_options[t] < fewest) {
        fewest = type_options[t];
        best = {Branch::kType, t};
      }
    }
    return best;
  }

  // Calls visit(q) for each open option of the branch, ascending.
  template <class Visit>
  void forEachOption(const Branch& branch, Visit& visit) const {
    const uint64_t* open = &open_[static_cast<size_t>(depth_) * words_];
    if (branch.kind == Branch::kCell) {
      const uint64_t* cover = &plan_->cover[static_cast<size_t>(branch.index) * words_];
      for (int w = 0; w < words_; ++w) visitBits(w, open[w] & cover[w], visit);
    } else if (branch.kind == Branch::kType) {
      const uint32_t first = plan_->type_start[branch.index], last = plan_->type_start[branch.index + 1];
      if (first == last) return;
      for (int w = static_cast<int>(first / 64); w <= static_cast<int>((last - 1) / 64); ++w)
        visitBits(w, open[w] & rangeBits(w, first, last), visit);
    }
  }

  bool isOption(const Branch& branch, uint32_t q) const {
    if (q >= plan_->placement.size()) return false;
    const uint64_t open = open_[static_cast<size_t>(depth_) * words_ + q / 64];
    if ((open >> (q % 64) & 1) == 0) return false;
    return inBranch(*plan_, branch, q);
  }

  // Places option q of the branch: the next level holds what is open after it.
  void place(const Branch& branch, uint32_t q) {
    switch (plan_->cells_per_option) {
      case 4: placeWith<4>(branch, q); break;
      case 5: placeWith<5>(branch, q); break;
      default: placeWith<0>(branch, q); break;
    }
  }

  void lift() { --depth_; }

 private:
  // place() with the cells per option fixed at compile time (0: as many as the plan has).
  template <int kPerOption>
  void placeWith(const Branch& branch, uint32_t q) {
    const Plan<M>& plan = *plan_;
    const size_t d = static_cast<size_t>(depth_);
    const int t = plan.type_of[q];
    const int32_t left = copies_left_[d * types_ + t] - 1;
    const int per_option = kPerOption > 0 ? kPerOption : plan.cells_per_option;
    const uint16_t* q_cells = &plan.cells[static_cast<size_t>(q) * per_option];
    // Type t's options from its first to `below` are ruled out too.
    const uint32_t first = plan.type_start[t];
    const uint32_t below = left == 0                      ? plan.type_start[t + 1]
                           : branch.kind == Branch::kType ? q
                                                          : first;
    occupied_[d + 1] = occupied_[d] | plan.mask[q];
    chosen_[d] = plan.placement[q];
    ++depth_;
    const uint64_t* __restrict open = &open_[d * words_];
    uint64_t* __restrict next_open = &open_[(d + 1) * words_];
    std::copy_n(&cell_options_[d * (cells_ + 1)], cells_ + 1, &cell_options_[(d + 1) * (cells_ + 1)]);
    std::copy_n(&type_options_[d * types_], types_, &type_options_[(d + 1) * types_]);
    std::copy_n(&copies_left_[d * types_], types_, &copies_left_[(d + 1) * types_]);
    copies_left_[(d + 1) * types_ + t] = left;
    int32_t* __restrict cell_options = &cell_options_[(d + 1) * (cells_ + 1)];
    int32_t* __restrict type_options = &type_options_[(d + 1) * types_];
    // Covered before the options ruled out are counted down: every other cell they cover is
    // empty, so a count reaching 0 is an empty cell left without an option, and the level dead.
    for (int i = 0; i < per_option; ++i) cell_options[q_cells[i]] = kCovered;
    dead_[d + 1] = false;
    const int words = words_;
    uint64_t* __restrict ruled_out = ruled_out_.data();
    ruleOut(plan, q, q_cells, per_option, ruled_out);
    if (first < below) {
      for (int w = static_cast<int>(first / 64); w <= static_cast<int>((below - 1) / 64); ++w)
        ruled_out[w] |= rangeBits(w, first, below);
    }
    for (int w = 0; w < words; ++w) {
      next_open[w] = open[w] & ~ruled_out[w];
      ruled_out[w] &= open[w];
    }
    // Read once: the counts written below are ints too, so the compiler would read these again.
    const uint16_t* __restrict option_cells = plan.cells.data();
    const uint16_t* type_of = plan.type_of.data();
    const int* word_types = plan.word_type.data();
    for (int w = 0; w < words; ++w) {
      uint64_t bits = ruled_out[w];
      if (bits == 0) continue;
      // A word of one type's options counts its type down once (a chain of decrements of one
      // count would wait on each other).
      const int word_type = word_types[w];
      int32_t of_word_type = 0;
      // The lowest count reached, less one: negative once a cell is left without an option.
      int32_t emptied = 0;
      for (; bits != 0; bits &= bits - 1) {
        const uint32_t r =
            static_cast<uint32_t>(w) * 64 + static_cast<uint32_t>(std::countr_zero(bits));
        const uint16_t* cells = &option_cells[static_cast<size_t>(r) * per_option];
        for (int i = 0; i < per_option; ++i) emptied |= --cell_options[cells[i]] - 1;
        if (word_type < 0) {
          --type_options[type_of[r]];
        } else {
          ++of_word_type;
        }
      }
      if (word_type >= 0) type_options[word_type] -= of_word_type;
      if (emptied < 0) {
        // The rest of the level is never read.
        dead_[d + 1] = true;
        return;
      }
    }
  }

  // out: the options sharing a cell with q, or that q's extra kill set holds.
  static void ruleOut(const Plan<M>& plan, uint32_t q, const uint16_t* q_cells, int per_option,
                      uint64_t* __restrict out) {
    const int words = plan.words;
    const uint64_t* __restrict cover = plan.cover.data();
    std::copy_n(&cover[static_cast<size_t>(q_cells[0]) * words], words, out);
    for (int i = 1; i < per_option; ++i) {
      const uint64_t* __restrict row = &cover[static_cast<size_t>(q_cells[i]) * words];
      for (int w = 0; w < words; ++w) out[w] |= row[w];
    }
    if (plan.extra_of[q] < 0) return;
    const uint64_t* __restrict extra =
        &plan.extra_kill[static_cast<size_t>(plan.extra_of[q]) * words];
    for (int w = 0; w < words; ++w) out[w] |= extra[w];
  }

  template <class Visit>
  static void visitBits(int w, uint64_t bits, Visit& visit) {
    for (; bits != 0; bits &= bits - 1)
      visit(static_cast<uint32_t>(w) * 64 + static_cast<uint32_t>(std::countr_zero(bits)));
  }

  const Plan<M>* plan_;
  int words_, cells_, types_;
  int depth_ = 0;
  std::vector<M> occupied_;           // by level
  std::vector<uint64_t> open_;        // by level, words_ each
  std::vector<int32_t> cell_options_;  // by level, cells_ each; kCovered once covered
  std::vector<int32_t> type_options_;  // by level, types_ each
  std::vector<int32_t> copies_left_;   // by level, types_ each
  std::vector<uint32_t> chosen_;      // the problem's placements, by depth
  std::vector<uint64_t> ruled_out_;   // by the placement being made, `words_` words
  std::vector<char> dead_;            // by level: an empty cell without an option (the rest unset)
};

// Walks the tree below the walker's position, counting the nodes visited. At a full target it
// calls atAssembly; at `limit` placements it calls atLimit instead of going deeper.
template <class M, class AtAssembly, class AtLimit>
void descend(Walker<M>& walker, int limit, AtAssembly& atAssembly, AtLimit& atLimit,
             NodeCounter& nodes) {
  nodes.visit();
  if (walker.full()) {
    atAssembly(walker);
    return;
  }
  if (walker.depth() == limit) {
    atLimit(walker);
    return;
  }
  const Branch branch = walker.branch();
  auto deeper = [&](uint32_t q) {
    walker.place(branch, q);
    descend(walker, limit, atAssembly, atLimit, nodes);
    walker.lift();
  };
  walker.forEachOption(branch, deeper);
}

// Returns true when problem placement p is an option the search takes at the walker's position,
// and places it.
template <class M>
bool placeChild(const Plan<M>& plan, Walker<M>& walker, uint32_t p) {
  if (walker.full() || p >= plan.option_of.size()) return false;
  const Branch branch = walker.branch();
  const uint32_t q = plan.option_of[p];
  if (!walker.isOption(branch, q)) return false;
  walker.place(branch, q);
  return true;
}

}  // namespace

template <class M>
Tables<M> tablesOf(PackingProblem problem) {
  Tables<M> tables{std::move(problem), {}};
  tables.plan = buildPlan<M>(tables.problem);
  return tables;
}

template <class M>
std::vector<WorkUnit> splitSearch(const Tables<M>& tables, int depth) {
  std::vector<WorkUnit> units;
  auto keep = [&units](const Walker<M>& walker) {
    units.emplace_back(walker.chosen().begin(), walker.chosen().end());
  };
  Walker<M> walker(tables.plan);
  NodeCounter nodes;
  descend(walker, depth, keep, keep, nodes);
  return units;
}

template <class M>
SubtreeCount searchSubtree(const Tables<M>& tables, const WorkUnit& prefix,
                           const AssemblyHandler& handler, const LeaveCheck& leave) {
  Walker<M> walker(tables.plan);
  for (const uint32_t p : prefix) {
    if (!placeChild(tables.plan, walker, p)) return {};
  }
  SubtreeCount count;
  auto report = [&](const Walker<M>& w) {
    count.assemblies += assemblyWeight(tables, w.chosen());
    handler(w.chosen());
  };
  auto never = [](const Walker<M>&) {};
  NodeCounter nodes{&leave};
  try {
    descend(walker, -1, report, never, nodes);
  } catch (const LeaveSearch&) {
  }
  count.nodes = nodes.count;
  return count;
}

template <class M>
int64_t assemblyWeight(const Tables<M>& tables, std::span<const uint32_t> placements) {
  const Plan<M>& plan = tables.plan;
  const auto& type_of = tables.problem.placement_type;
  int64_t weight = 1;
  for (const uint32_t p : placements) {
    weight *= plan.weight[p];
    if (static_cast<int>(type_of[p]) != plan.restricted_type) continue;
    for (const SecondRestriction& restriction : plan.second) {
      if (restriction.placement != p) continue;
      for (const uint32_t s : placements)
        if (static_cast<int>(type_of[s]) == restriction.type) weight *= restriction.weight[s];
    }
  }
  return weight;
}

template <class M>
WorkUnit pathTo(const Tables<M>& tables, std::span<const uint32_t> assembly) {
  const Plan<M>& plan = tables.plan;
  std::vector<uint32_t> options;  // the assembly's, ascending
  for (const uint32_t p : assembly) {
    if (p >= plan.option_of.size() || plan.option_of[p] == kNoOption) return {};
    options.push_back(plan.option_of[p]);
  }
  std::sort(options.begin(), options.end());
  std::vector<bool> placed(options.size(), false);
  Walker<M> walker(plan);
  while (!walker.full()) {
    const Branch branch = walker.branch();
    size_t k = 0;
    while (k < options.size() && (placed[k] || !inBranch(plan, branch, options[k]))) ++k;
    if (k == options.size() || !walker.isOption(branch, options[k])) return {};
    placed[k] = true;
    walker.place(branch, options[k]);
  }
  if (static_cast<size_t>(walker.depth()) != assembly.size()) return {};
  return WorkUnit(walker.chosen().begin(), walker.chosen().end());
}

template <class M>
double estimateNodes(const Tables<M>& tables, int probes) {
  auto children = [](Walker<M>& walker, std::vector<uint32_t>& out) {
    if (walker.full()) return;
    auto collect = [&out](uint32_t q) { out.push_back(q); };
    walker.forEachOption(walker.branch(), collect);
  };
  auto step = [](Walker<M>& walker, uint32_t q) { walker.place(walker.branch(), q); };
  return estimateTreeNodes(probes, Walker<M>(tables.plan), children, step);
}

#define KORVANDEL_FEWEST_OPTIONS_WIDTH(M)                                            \
  template Tables<M> tablesOf<M>(PackingProblem);                                    \
  template std::vector<WorkUnit> splitSearch<M>(const Tables<M>&, int);              \
  template SubtreeCount searchSubtree<M>(const Tables<M>&, const WorkUnit&,          \
                                         const AssemblyHandler&, const LeaveCheck&); \
  template int64_t assemblyWeight<M>(const Tables<M>&, std::span<const uint32_t>);   \
  template WorkUnit pathTo<M>(const Tables<M>&, std::span<const uint32_t>);          \
  template double estimateNodes<M>(const Tables<M>&, int);

KORVANDEL_FEWEST_OPTIONS_WIDTH(CellMask)
KORVANDEL_FEWEST_OPTIONS_WIDTH(Mask256)
KORVANDEL_FEWEST_OPTIONS_WIDTH(Mask512)
#undef KORVANDEL_FEWEST_OPTIONS_WIDTH

}  // namespace korvandel::packing::fewest_options
