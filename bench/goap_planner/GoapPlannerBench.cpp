// One frame of planning for 100 agents of one domain: 20 truth-valued facts, 32 plain actions
// (each gives one fact and needs up to three facts of higher index, so plans are chains and
// trees of up to eight steps) and 24 goals. Agent i starts from its own world state and plans
// for goal i mod 24. The planner searches backwards in its shared buffer of 32 candidates; the
// reference runs the same search as a best-first search over a priority queue of partial
// plans, each a full copy with its own state. Both print the plans found and their summed
// cost, which must agree.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/goap/GoapSampleDomain.h"

namespace goap_planner {

constexpr uint32_t kAgents = 100;
constexpr uint32_t kFacts = 20;
constexpr uint32_t kActions = 32;
constexpr uint32_t kGoals = 24;
constexpr uint32_t kNow = 1000;
constexpr float kUnmetCost = GoapAgent::kUnmetPreconditionCost;

/// The facts action a needs: up to three of higher index than the one it gives.
std::vector<uint32_t> NeedsOf(uint32_t action) {
  const uint32_t gives = action % kFacts;
  std::vector<uint32_t> needs;
  for (uint32_t j = 0; j < action % 4; ++j) {
    const uint32_t fact = gives + 1 + (action * 7 + j * 5) % 4;
    if (fact < kFacts && (needs.empty() || needs.back() != fact)) needs.push_back(fact);
  }
  return needs;
}

/// Distinct fractions keep costs from tying, so both searches meet the same plan first.
float CostOf(uint32_t action) { return 1.0f + static_cast<float>(action % 5) * 0.5f + static_cast<float>(action) * 0.0137f; }

packer::GoapSettingsSource DomainSource() {
  packer::GoapSettingsSource source;
  source.domain.keyTypes.assign(kFacts, 0);
  for (uint32_t a = 0; a < kActions; ++a) {
    packer::GoapActionSource action;
    action.effect = {static_cast<int32_t>(a % kFacts), 1};
    for (uint32_t fact : NeedsOf(a)) action.preconditions.push_back({static_cast<int32_t>(fact), 1});
    source.domain.actions.push_back(action);
    source.actions.push_back({static_cast<int32_t>(a), 1, CostOf(a), 0.0f});
  }
  for (uint32_t g = 0; g < kGoals; ++g) {
    source.domain.goals.push_back({{static_cast<int32_t>(g % kFacts), 1}, -1, 0, 0});
    source.goals.push_back({static_cast<int32_t>(g), 1, 0});
  }
  return source;
}

/// Agent i's facts: a few low bits (the goals' facts stay unmet) from a small hash.
uint32_t StartTruths(uint32_t agent) {
  uint32_t h = agent * 2654435761u;
  h ^= h >> 13;
  return h & 0xFFF00u & ~(1u << (agent % kGoals % kFacts));
}

struct Counters {
  uint32_t plans = 0;
  double cost = 0.0;
};

void Report(benchmark::State& state, const Counters& c) {
  state.counters["plans_found"] = static_cast<double>(c.plans);
  state.counters["cost_sum"] = c.cost;
}

void BM_GoapPlanner(benchmark::State& state) {
  test::GoapSample sample(DomainSource());
  std::vector<std::unique_ptr<GoapAgent>> agents;
  for (uint32_t i = 0; i < kAgents; ++i) {
    agents.push_back(GoapAgent::Create(1.0f));
    agents.back()->SetDefinition(0, &sample.Definition());
    agents.back()->SetSettings(&sample.Settings());
    agents.back()->State().truths = StartTruths(i);
  }
  Counters counters;
  for (auto _ : state) {
    counters = {};
    for (uint32_t i = 0; i < kAgents; ++i) {
      GoapAgent& agent = *agents[i];
      agent.PrepareSearch(nullptr);
      std::unique_ptr<GoapPlan> plan = agent.FindPlan(static_cast<int32_t>(i % kGoals), -1.0f, nullptr, kNow);
      if (plan == nullptr) continue;
      ++counters.plans;
      counters.cost += plan->TotalCost();
      benchmark::DoNotOptimize(plan.get());
    }
  }
  Report(state, counters);
}

// The reference: the same backward search, each partial plan a full copy in a priority queue.
struct Step {
  uint32_t action = 0;
  int32_t parent = -1;      // index of the step it serves among the pending ones; -1: the goal
  uint32_t slotInParent = 0;
  uint32_t satisfied = 0;   // the preconditions whose producers were simulated
  std::vector<uint32_t> needs;
};

struct Partial {
  float cost = 0.0f;
  float key = 0.0f;
  uint64_t order = 0;
  uint32_t truths = 0;
  std::vector<Step> pending;  // the newest last; a step's parent lies before it
  uint32_t done = 0;
  std::vector<uint32_t> used;  // the action of every step, pending or done
};

struct Later {
  bool operator()(const Partial& a, const Partial& b) const { return a.key != b.key ? a.key > b.key : a.order > b.order; }
};

using OpenList = std::priority_queue<Partial, std::vector<Partial>, Later>;

class Reference {
 public:
  Reference() {
    for (uint32_t a = 0; a < kActions; ++a) needs_.push_back(NeedsOf(a));
  }

  /// The cost of the plan found for the fact from the start state, or a negative value.
  float Find(uint32_t fact, uint32_t start) {
    OpenList open;
    Partial root;
    root.truths = start;
    AddProducers(open, root, fact, -1, 0);
    while (!open.empty()) {
      Partial c = open.top();
      open.pop();
      const auto newest = static_cast<int32_t>(c.pending.size() - 1);
      const Step& step = c.pending.back();
      uint32_t unmet = 0;
      for (uint32_t i = 0; i < step.needs.size(); ++i) {
        if ((step.satisfied & (1u << i)) != 0 || (c.truths & (1u << step.needs[i])) != 0) continue;
        ++unmet;
        if (c.done + c.pending.size() > 7) break;
        AddProducers(open, c, step.needs[i], newest, i);
      }
      if (unmet > 0 || c.done >= 8) continue;
      const uint32_t gives = step.action % kFacts;
      const int32_t parent = step.parent;
      const uint32_t slot = step.slotInParent;
      c.pending.pop_back();
      ++c.done;
      if (!c.pending.empty()) {
        if (parent >= 0) c.pending[static_cast<size_t>(parent)].satisfied |= 1u << slot;
        c.truths |= 1u << gives;
        Push(open, c);
        continue;
      }
      if ((c.truths & (1u << fact)) != 0 || gives == fact) return c.cost;
    }
    return -1.0f;
  }

 private:
  void AddProducers(OpenList& open, const Partial& from, uint32_t fact, int32_t parent, uint32_t slot) {
    if (parent >= 0 && from.done + from.pending.size() >= 8) return;
    for (uint32_t a = 0; a < kActions; ++a) {
      if (a % kFacts != fact) continue;
      bool repeated = false;
      for (uint32_t u : from.used) repeated = repeated || u == a;
      if (repeated) continue;
      Partial next = from;
      Step step;
      step.action = a;
      step.parent = parent;
      step.slotInParent = slot;
      step.needs = needs_[a];
      next.pending.push_back(step);
      next.used.push_back(a);
      next.cost += CostOf(a);
      Push(open, next);
    }
  }

  void Push(OpenList& open, Partial& c) {
    float key = c.cost;
    for (const Step& s : c.pending)
      for (uint32_t need : s.needs)
        if ((c.truths & (1u << need)) == 0) key += kUnmetCost;
    c.key = key;
    c.order = order_++;
    open.push(c);
  }

  uint64_t order_ = 0;
  std::vector<std::vector<uint32_t>> needs_;
};

void BM_GoapPlannerReference(benchmark::State& state) {
  Reference reference;
  std::vector<uint32_t> starts;
  for (uint32_t i = 0; i < kAgents; ++i) starts.push_back(StartTruths(i));
  Counters counters;
  for (auto _ : state) {
    counters = {};
    for (uint32_t i = 0; i < kAgents; ++i) {
      const float cost = reference.Find(i % kGoals % kFacts, starts[i]);
      if (cost < 0.0f) continue;
      ++counters.plans;
      counters.cost += cost;
    }
    benchmark::DoNotOptimize(&counters);
    benchmark::ClobberMemory();
  }
  Report(state, counters);
}

BENCHMARK(BM_GoapPlanner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoapPlannerReference)->Unit(benchmark::kMicrosecond);

}  // namespace goap_planner

BENCHMARK_MAIN();
