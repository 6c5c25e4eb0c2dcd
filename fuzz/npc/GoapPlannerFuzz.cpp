// A fuzzed AI controller definition with its planner settings and planning domain: the input's
// first word seeds the run, the rest are (offset, word) pairs written over the packer's sample
// controller (script values, and settings over a domain of truth, integer and float facts,
// actions with up to four preconditions, any-value, expand-one and always-penalise rows,
// native kinds, goals with kinds and a fact-kind table), so any count, key, value, kind,
// flag, cost or pointer may change. The controller's load check holds its record, script
// values, settings and domain; when they are taken, an agent plans over the settings its
// record points at for every goal from start states drawn from the seed, with failures
// remembered now and then, and runs each plan it finds with plain actions and actions of two
// native kinds whose statuses the seed draws, until it ends or a frame limit.

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindRegistry.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapSettings.h"
#include "tools/packer/objects/AiControllerWriter.h"

namespace {

constexpr uint32_t kSeedBytes = 4;
constexpr size_t kMaxPairs = 64;
constexpr uint32_t kStartStates = 3;
constexpr uint32_t kFrames = 24;
constexpr int32_t kDrawnKindA = 2;
constexpr int32_t kDrawnKindB = 7;

const char* const kSampleLines[] = {
    "ai-controller abort-on-deactivate 1",
    "ai-controller script-value 12 99",
    "ai-controller script-value 14 7",
    "goap-keys 3 int float int truth truth truth truth truth",
    "goap-fact 3 in-cover",
    "goap-fact 5 flying",
    "goap-action 3 1 pre 0 2 pre 4 1 kind 2",
    "goap-action 4 1 pre 5 1 pre 6 1 expand-one",
    "goap-action 5 1 pre 7 1 penalise",
    "goap-action 6 1 kind 7",
    "goap-action 7 1",
    "goap-action 0 2 pre 1 0.5 any-value",
    "goap-action 1 0.5 pre 2 -3 pre 3 1 pre 4 1 pre 5 1",
    "goap-action 2 -3",
    "goap-goal 3 1 kind 1",
    "goap-goal 0 2 urgent",
    "goap-goal 6 1",
    "goap-use-goal 0 10",
    "goap-use-goal 1 5 off",
    "goap-use-goal 2 1",
    "goap-use-action 0 1.0 commit 2.0",
    "goap-use-action 1 2.0 uninterruptible",
    "goap-use-action 2 0.5",
    "goap-use-action 3 1.5",
    "goap-use-action 4 1.0",
    "goap-use-action 5 3.0",
    "goap-use-action 6 0.25",
    "goap-use-action 7 1.0",
    "goap-use-action -1 0.0",
};

struct SampleController {
  packer::ByteLayout layout;
  uint32_t dataAt = 0;  ///< the controller record's offset
};

SampleController SampleLayout() {
  packer::AiControllerSource source;
  std::string problem;
  for (const char* line : kSampleLines) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (!packer::ReadAiControllerLine(key, words, &source, &problem)) __builtin_trap();  // the sample itself is sound
  }
  SampleController sample;
  sample.dataAt = packer::AppendAiControllerData(sample.layout, source);
  return sample;
}

struct Draws {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};
Draws* g_draws = nullptr;

int32_t DrawnStatus() {
  static constexpr int32_t kStatuses[] = {0, 0, 0, 1, 1, 2, 5, -7};
  return kStatuses[g_draws->Below(sizeof kStatuses / sizeof kStatuses[0])];
}

class DrawnAction final : public GOAP::Action {
 public:
  using Action::Action;
  int32_t Start() override { return DrawnStatus(); }
  int32_t Update(float) override { return DrawnStatus(); }
  int32_t OnEvent(int32_t) override { return DrawnStatus() == 2 ? 2 : 0; }
  int32_t UpdateMotion(float, int32_t) override { return g_draws->Below(4) == 0 ? DrawnStatus() : 0; }
  float GetCost(float baseCost) override { return baseCost * 0.5f; }
};

GOAP::Action* CreateDrawn(GoapPlan& plan, uint8_t step, int32_t type) {
  return g_draws->Below(5) == 0 ? nullptr : new DrawnAction(plan, step, type);
}

bool DrawnPrecondition(GoapAgent&, const GoapActionParams&, GoapActionParams& params, float& cost) {
  params.arrivalRadius = static_cast<float>(g_draws->Below(100));
  if (g_draws->Below(3) == 0) cost += 2.0f;
  return g_draws->Below(6) != 0;
}

void PlanAndRun(const GoapSettings& settings, Draws& draws) {
  GoapDomain domain(*settings.domain);
  const GoapSettingsList list = ActionSettingsOf(settings);
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(1.0f);
  agent->SetDefinition(0, &domain.Definition());
  agent->SetSettings(&list);
  uint32_t now = 1000;
  for (uint32_t goal = 0; goal < domain.Definition().goalCount; ++goal) {
    for (uint32_t s = 0; s < kStartStates; ++s) {
      WorldState start;
      start.truths = draws.Next();
      for (GoapValue& cell : start.cells) cell.word = draws.Below(4);
      if (draws.Below(4) == 0) agent->SetActionEnabled(static_cast<int32_t>(draws.Below(10)), draws.Below(2) == 0);
      agent->PrepareSearch(&start);
      GoapActionParams params;
      params.arrivalRadius = 1.0f;
      const float limit = draws.Below(3) == 0 ? static_cast<float>(draws.Below(8)) : -1.0f;
      agent->TestGoal(static_cast<int32_t>(goal), &params, 0);
      agent->SetPlan(agent->FindPlan(static_cast<int32_t>(goal), limit, &params, now));
      GoapPlan* plan = agent->Plan();
      if (plan == nullptr) continue;
      int32_t status = plan->StartSteps();
      for (uint32_t frame = 0; status == 0 && frame < kFrames; ++frame) {
        agent->RecomputeRemainingCost();
        status = agent->Update(1.0f / 30.0f);
        now += 33;
      }
      if (agent->Plan() != nullptr && agent->Plan()->CurrentAction() != nullptr && draws.Below(2) == 0)
        agent->Remember(now, 0.5f, agent->Plan()->CurrentAction()->ActionType(), *agent->Plan()->CurrentAction()->GetParams(),
                        static_cast<uint8_t>(draws.Below(200)));
      uint8_t restart = static_cast<uint8_t>(draws.Below(2));
      agent->UpdateWithRestart(restart, 0.1f);
      agent->FinishPlan(status);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SampleController sample = SampleLayout();
  const packer::ByteLayout& layout = sample.layout;
  static const ScopedGoapActionKind kindA(kDrawnKindA, GoapActionKind{&DrawnPrecondition, &CreateDrawn});
  static const ScopedGoapActionKind kindB(kDrawnKindB, GoapActionKind{nullptr, &CreateDrawn});
  if (size < kSeedBytes || size - kSeedBytes > kMaxPairs * fuzz::kWordPairSize) return 0;
  Draws draws{0};
  std::memcpy(&draws.state, data, kSeedBytes);
  g_draws = &draws;
  const fuzz::LowBlock section(layout.bytes.data(), layout.bytes.size());
  fuzz::PlaceMutatedLayout(layout, section.get(), data + kSeedBytes, size - kSeedBytes);
  const auto* controller = reinterpret_cast<const AiControllerData*>(section.get() + sample.dataAt);
  const char* why = nullptr;
  if (CheckAiControllerData(controller, section.get(), layout.bytes.size(), &why) && controller->settings.Get() != nullptr)
    PlanAndRun(*controller->settings, draws);
  g_draws = nullptr;
  return 0;
}
