// The facts an NPC tells its planner: each truth key its domain gives a kind is set from the
// NPC's state, a squad-follow state without a squad is cleaned up, a kind the loader cannot
// hold is refused, and a forced target is kept only while the squad's rules accept it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/WorldState.h"
#include "game/npc/squads/NpcSquads.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/QuietSquads.h"
#include "tests/game/npc/controller/PackedController.h"
#include "tools/packer/objects/AiControllerWriter.h"

namespace {

// Keys 0-7 truth values, key 8 an integer; keys 0-6 each of one kind, key 7 of none.
constexpr const char* kFactLines =
    "goap-keys 0 truth truth truth truth truth truth truth truth int\n"
    "goap-fact 0 squad-follow-or-refused\n"
    "goap-fact 1 squad-follow\n"
    "goap-fact 2 flying\n"
    "goap-fact 3 cover-check-active\n"
    "goap-fact 4 cover-check-armed\n"
    "goap-fact 5 carries-object\n"
    "goap-fact 6 in-cover\n"
    "goap-goal 7 1\n";

/// Squads whose rules accept a target as the test says, and which note the members they let go.
class JudgingSquads final : public ::test::QuietSquads {
 public:
  void RemoveMember(zyn::Instance& squad, NpcComponent&) override { removedFrom.push_back(squad.uniqueId); }
  bool IsValidTarget(NpcComponent&, zyn::Instance& candidate) override {
    asked.push_back(candidate.uniqueId);
    return accept;
  }
  bool accept = true;
  std::vector<uint32_t> asked;
  std::vector<uint32_t> removedFrom;
};

class NpcWorldStateFactsTest : public ::testing::Test {
 protected:
  NpcWorldStateFactsTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
    npc = world.Spawn(7100, {0, 0, 0, 0});
    const zyn::InstanceHandle& handle = npc->instance->handle;
    CreateAiControllerComponent(handle.slotIndex, handle.uniqueId, &brain.Data());
    RefreshAiControllerNpcs();
  }
  ~NpcWorldStateFactsTest() override {
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }
  uint32_t Facts() {
    WorldState state{};
    npc->FillWorldState(state);
    return state.truths;
  }

  ::test::NpcWorld world;
  ::test::PackedController brain{kFactLines, {{0, true, 1}}};
  JudgingSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  NpcComponent* npc = nullptr;
};

TEST_F(NpcWorldStateFactsTest, EachKindIsSetFromTheNpcsState) {
  zyn::Instance& box = world.AddInstance(7200, {1, 0, 0, 0});
  struct Case {
    const char* what;
    std::function<void(NpcComponent&)> set;
    uint32_t facts;
  };
  const Case cases[] = {
      {"nothing", [](NpcComponent&) {}, 0},
      {"two-dimensional flight", [](NpcComponent& n) { n.flight2D = true; }, 1u << 2},
      {"flying", [](NpcComponent& n) { n.locomotion.flying = true; }, 1u << 2},
      {"cover check active", [](NpcComponent& n) { n.coverCheckActive = true; }, 1u << 3},
      {"cover check armed", [](NpcComponent& n) { n.coverCheckArmed = true; }, 1u << 4},
      {"carries a live object", [&box](NpcComponent& n) { n.carriedObject = box.handle; }, 1u << 5},
      {"carries a gone object", [](NpcComponent& n) { n.carriedObject = {3, 999}; }, 0},
      {"in cover", [](NpcComponent& n) { n.inCover = true; }, 1u << 6},
  };
  for (const Case& c : cases) {
    npc->flight2D = npc->locomotion.flying = npc->coverCheckActive = npc->coverCheckArmed = npc->inCover = false;
    npc->carriedObject = {0, 0};
    c.set(*npc);
    EXPECT_EQ(Facts(), c.facts) << c.what;
  }
}

TEST_F(NpcWorldStateFactsTest, SquadFollowingHoldsOnlyWithASquadAndIsLeftWithoutOne) {
  npc->commands.squadFollowRefused = true;
  EXPECT_EQ(Facts(), 0u) << "no squad";
  EXPECT_FALSE(npc->commands.squadFollowRefused) << "the follow state is left";
  EXPECT_TRUE(squads.removedFrom.empty()) << "no squad to leave";

  zyn::Instance& squad = world.AddInstance(7300, {0, 0, 0, 0});
  npc->squadHandle = squad.handle;
  npc->commands.squadFollowRefused = true;
  EXPECT_EQ(Facts(), 1u << 0) << "refusing to follow counts for the first kind only";
  npc->commands.squadFollow = true;
  EXPECT_EQ(Facts(), (1u << 0) | (1u << 1));

  npc->LeaveSquadFollow();
  EXPECT_EQ(squads.removedFrom, std::vector<uint32_t>{7300u});
  EXPECT_FALSE(npc->commands.squadFollow);
  EXPECT_FALSE(npc->commands.squadFollowRefused);
}

TEST_F(NpcWorldStateFactsTest, AForcedTargetIsAskedOfTheSquadsRules) {
  zyn::Instance& enemy = world.SpawnHostile(7400, {10, 0, 0, 0});
  npc->forcedTarget = enemy.handle;
  Facts();
  EXPECT_EQ(squads.asked, std::vector<uint32_t>{7400u});
  npc->forcedTarget = {3, 999};
  Facts();
  EXPECT_EQ(squads.asked.size(), 1u) << "a gone forced target is not asked about";
}

TEST_F(NpcWorldStateFactsTest, AGraphsPlanningFillsTheStateEvenWhileTheAgentIsBusy) {
  zyn::Instance& enemy = world.SpawnHostile(7400, {10, 0, 0, 0});
  npc->forcedTarget = enemy.handle;
  AiControllerComponent* controller = GetInstanceAiController(npc->instance);
  ASSERT_NE(controller, nullptr);
  controller->agent->SetFlags(GoapAgent::kBusy);
  controller->StartGraphPlanning();
  EXPECT_EQ(squads.asked, std::vector<uint32_t>{7400u}) << "the fill ran, and with it the target check";
  EXPECT_EQ(controller->graphPlanning, 0) << "a busy agent opens no graph planning";

  controller->agent->SetFlags(0);
  controller->StartGraphPlanning();
  EXPECT_EQ(squads.asked.size(), 2u);
  EXPECT_EQ(controller->graphPlanning, 1);
}

TEST_F(NpcWorldStateFactsTest, TheLoaderRefusesAKindItCannotHold) {
  const char* why = nullptr;
  EXPECT_TRUE(CheckAiControllerData(&brain.Data(), brain.Section(), brain.Size(), &why)) << why;
  const ::test::PackedController onNumber{"goap-keys 1 int truth\ngoap-fact 0 flying\ngoap-goal 1 1\n"};
  EXPECT_FALSE(CheckAiControllerData(&onNumber.Data(), onNumber.Section(), onNumber.Size(), &why));
  const ::test::PackedController belowTruths{"goap-keys 1 truth truth\ngoap-fact 0 in-cover\ngoap-goal 1 1\n"};
  EXPECT_FALSE(CheckAiControllerData(&belowTruths.Data(), belowTruths.Section(), belowTruths.Size(), &why))
      << "a key below the truth values holds no truth";
  EXPECT_STREQ(why, "planning domain: a fact kind is unknown or names a key that is not a truth value");

  // An unknown kind byte in the table itself.
  const ::test::PackedController table{"goap-keys 0 truth truth\ngoap-fact 1 in-cover\ngoap-goal 0 1\n"};
  uint8_t* kinds = const_cast<uint8_t*>(table.Settings().domain->factKinds.Get());
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds[0], 0xFF) << "a key the lines give no kind has none";
  kinds[1] = 9;
  EXPECT_FALSE(CheckAiControllerData(&table.Data(), table.Section(), table.Size(), &why));

  packer::AiControllerSource source;
  std::string problem;
  for (const char* line : {"goap-fact 1 swimming", "goap-fact 40 flying", "goap-fact 1"}) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    EXPECT_FALSE(packer::ReadAiControllerLine(key, words, &source, &problem)) << line;
  }
}

}  // namespace
