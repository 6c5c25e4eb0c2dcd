#pragma once

// The planning benchmarks' reference: the planner's backward search written plainly, as a
// best-first search over a priority queue of partial plans, each a full copy with its own
// state. A domain says what a step needs, what it gives and when the goal is reached:
//   using State, Step (a Step holds action, parent, slotInParent and satisfied);
//   uint32_t NeedSlots(const Step&), bool NeedHolds(const State&, const Step&, slot),
//   uint32_t UnmetNeeds(const State&, const Step&) (for the open list's key),
//   void AddProducers(CopyingPlanSearch&, const Partial&, parent, slot) (parent -1: the goal),
//   void Apply(State&, action) and bool Reaches(const State&, action).

#include <cstdint>
#include <queue>
#include <vector>

#include "game/npc/goap/GoapAgent.h"

namespace goap_reference {

template <typename Domain>
class CopyingPlanSearch {
 public:
  using State = typename Domain::State;
  using Step = typename Domain::Step;

  struct Partial {
    float cost = 0.0f;
    float key = 0.0f;
    uint64_t order = 0;
    State state{};
    std::vector<Step> pending;  // the newest last; a step's parent lies before it
    uint32_t done = 0;
    std::vector<int32_t> used;  // the action of every step, pending or done
  };

  CopyingPlanSearch(Domain& domain, uint32_t maxSteps) : domain_(domain), maxSteps_(maxSteps) {}

  /// The cost of the plan found from the start state, or a negative value; the plan's actions
  /// into `actions` when given.
  float Find(const State& start, std::vector<int32_t>* actions = nullptr) {
    open_ = OpenList();
    Partial root;
    root.state = start;
    domain_.AddProducers(*this, root, -1, 0);
    while (!open_.empty()) {
      Partial c = open_.top();
      open_.pop();
      const auto newest = static_cast<int32_t>(c.pending.size() - 1);
      const Step& step = c.pending.back();
      uint32_t unmet = 0;
      for (uint32_t i = 0; i < domain_.NeedSlots(step); ++i) {
        if ((step.satisfied & (1u << i)) != 0 || domain_.NeedHolds(c.state, step, i)) continue;
        ++unmet;
        if (c.done + c.pending.size() > maxSteps_ - 1) break;
        domain_.AddProducers(*this, c, newest, i);
      }
      if (unmet > 0 || c.done >= maxSteps_) continue;
      const int32_t action = step.action;
      const int32_t parent = step.parent;
      const uint32_t slot = step.slotInParent;
      c.pending.pop_back();
      ++c.done;
      if (!c.pending.empty()) {
        if (parent >= 0) c.pending[static_cast<size_t>(parent)].satisfied |= 1u << slot;
        domain_.Apply(c.state, action);
        Push(c);
        continue;
      }
      if (domain_.Reaches(c.state, action)) {
        if (actions != nullptr) *actions = c.used;
        return c.cost;
      }
    }
    return -1.0f;
  }

  /// Whether a step may still be added under a parent step of this partial plan.
  bool HasRoom(const Partial& from, int32_t parent) const {
    return parent < 0 || from.done + from.pending.size() < maxSteps_;
  }

  /// Queues a partial plan keyed by its cost and its unmet needs.
  void Push(Partial& c) {
    float key = c.cost;
    for (const Step& s : c.pending)
      for (uint32_t n = domain_.UnmetNeeds(c.state, s); n > 0; --n) key += GoapAgent::kUnmetPreconditionCost;
    c.key = key;
    c.order = order_++;
    open_.push(c);
  }

 private:
  struct Later {
    bool operator()(const Partial& a, const Partial& b) const { return a.key != b.key ? a.key > b.key : a.order > b.order; }
  };
  using OpenList = std::priority_queue<Partial, std::vector<Partial>, Later>;

  Domain& domain_;
  uint32_t maxSteps_;
  uint64_t order_ = 0;
  OpenList open_;
};

}  // namespace goap_reference
