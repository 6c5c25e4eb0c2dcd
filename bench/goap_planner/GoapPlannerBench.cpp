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
#include <string>
#include <vector>

#include "bench/goap_planner/CopyingPlanSearch.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/goap/GoapSampleDomain.h"

namespace goap_planner {

constexpr uint32_t kAgents = 100;
constexpr uint32_t kFacts = 20;
constexpr uint32_t kActions = 32;
constexpr uint32_t kGoals = 24;
constexpr uint32_t kNow = 1000;
/// Plans are chains and trees of up to eight steps.
constexpr uint32_t kMaxSteps = 8;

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

// The reference domain: each step keeps the facts its action needs; the state is the truths
// and the goal's fact.
struct PlainDomain {
  struct State {
    uint32_t truths = 0;
    uint32_t goalFact = 0;
  };
  struct Step {
    int32_t action = 0;
    int32_t parent = -1;  // index of the step it serves among the pending ones; -1: the goal
    uint32_t slotInParent = 0;
    uint32_t satisfied = 0;  // the preconditions whose producers were simulated
    std::vector<uint32_t> needs;
  };
  using Search = goap_reference::CopyingPlanSearch<PlainDomain>;

  PlainDomain() {
    for (uint32_t a = 0; a < kActions; ++a) needs.push_back(NeedsOf(a));
  }

  static uint32_t NeedSlots(const Step& step) { return static_cast<uint32_t>(step.needs.size()); }
  static bool NeedHolds(const State& state, const Step& step, uint32_t slot) { return (state.truths & (1u << step.needs[slot])) != 0; }
  static uint32_t UnmetNeeds(const State& state, const Step& step) {
    uint32_t unmet = 0;
    for (uint32_t need : step.needs) unmet += (state.truths & (1u << need)) == 0 ? 1 : 0;
    return unmet;
  }
  static void Apply(State& state, int32_t action) { state.truths |= 1u << (static_cast<uint32_t>(action) % kFacts); }
  static bool Reaches(const State& state, int32_t action) {
    return (state.truths & (1u << state.goalFact)) != 0 || static_cast<uint32_t>(action) % kFacts == state.goalFact;
  }

  void AddProducers(Search& search, const Search::Partial& from, int32_t parent, uint32_t slot) const {
    if (!search.HasRoom(from, parent)) return;
    const uint32_t fact = parent >= 0 ? from.pending[static_cast<size_t>(parent)].needs[slot] : from.state.goalFact;
    for (uint32_t a = 0; a < kActions; ++a) {
      if (a % kFacts != fact) continue;
      bool repeated = false;
      for (int32_t u : from.used) repeated = repeated || u == static_cast<int32_t>(a);
      if (repeated) continue;
      Search::Partial next = from;
      Step step;
      step.action = static_cast<int32_t>(a);
      step.parent = parent;
      step.slotInParent = slot;
      step.needs = needs[a];
      next.pending.push_back(step);
      next.used.push_back(static_cast<int32_t>(a));
      next.cost += CostOf(a);
      search.Push(next);
    }
  }

  std::vector<std::vector<uint32_t>> needs;
};

void BM_GoapPlannerReference(benchmark::State& state) {
  PlainDomain domain;
  PlainDomain::Search reference(domain, kMaxSteps);
  std::vector<uint32_t> starts;
  for (uint32_t i = 0; i < kAgents; ++i) starts.push_back(StartTruths(i));
  Counters counters;
  for (auto _ : state) {
    counters = {};
    for (uint32_t i = 0; i < kAgents; ++i) {
      const float cost = reference.Find({starts[i], i % kGoals % kFacts});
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
