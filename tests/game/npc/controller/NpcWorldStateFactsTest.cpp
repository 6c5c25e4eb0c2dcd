// The facts an NPC tells its planner: each truth key its domain gives a kind is set from the
// NPC's state, a squad-follow state without a squad is cleaned up, a kind the loader cannot
// hold is refused, the object the NPC uses stays chosen or is found again, and a forced target
// is kept only while the squad's rules accept it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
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
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/WorldState.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/senses/NpcInteractionOffers.h"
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
  // The candidate is noted before the answer is given, so the size of asked counts the questions
  // whatever accept says.
  bool IsValidTarget(NpcComponent&, zyn::Instance& candidate) override {
    asked.push_back(candidate.uniqueId);
    return accept;
  }
  bool accept = true;
  std::vector<uint32_t> asked;
  std::vector<uint32_t> removedFrom;
};

// One NPC with a controller built from the fact lines. The tests change the NPC's fields, fill a
// world state and compare its truth bits, or look at what the fill did to the NPC and asked of the
// squads.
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
  // Bit n stands for truth key n. The state starts zeroed, so each set bit comes from this fill.
  // The fill also acts on the NPC: it can leave a squad-follow state and ask the squads about a
  // forced target, which is why some tests call this and ignore the result.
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
  // Each row expects the exact mask, so a bit set by mistake fails as surely as a missing one.
  // Both flight flags feed key 2, and key 7, which has no kind, stays clear throughout.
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
    // One NPC serves all the rows, so what the last row set must go first or its bit would show up
    // in the next mask.
    npc->flight2D = npc->locomotion.flying = npc->coverCheckActive = npc->coverCheckArmed = npc->inCover = false;
    npc->carriedObject = {0, 0};
    c.set(*npc);
    EXPECT_EQ(Facts(), c.facts) << c.what;
  }
}

TEST_F(NpcWorldStateFactsTest, SquadFollowingHoldsOnlyWithASquadAndIsLeftWithoutOne) {
  // With no squad the fill clears this flag as well as reporting 0, so it has to be set again once
  // the NPC has a squad.
  npc->commands.squadFollowRefused = true;
  EXPECT_EQ(Facts(), 0u) << "no squad";
  EXPECT_FALSE(npc->commands.squadFollowRefused) << "the follow state is left";
  EXPECT_TRUE(squads.removedFrom.empty()) << "no squad to leave";

  zyn::Instance& squad = world.AddInstance(7300, {0, 0, 0, 0});
  npc->squadHandle = squad.handle;
  npc->commands.squadFollowRefused = true;
  EXPECT_EQ(Facts(), 1u << 0) << "refusing to follow counts for the first kind only";
  // The refusal is still set from the step before. Following satisfies both kinds, so keys 0 and 1
  // are set and the mask is 3.
  npc->commands.squadFollow = true;
  EXPECT_EQ(Facts(), (1u << 0) | (1u << 1));

  // With a squad the same exit reports to the squads service, once and with the squad's id; the
  // clean-up without a squad above reported nothing.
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
  // No live instance matches this handle. The list keeps its entry from the first fill, so a size
  // of 1 means that no second question was asked.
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
  // The world state is filled before the busy flag is looked at, so even a refused start has the
  // fill's side effects.
  controller->StartGraphPlanning();
  EXPECT_EQ(squads.asked, std::vector<uint32_t>{7400u}) << "the fill ran, and with it the target check";
  EXPECT_EQ(controller->graphPlanning, 0) << "a busy agent opens no graph planning";

  controller->agent->SetFlags(0);
  // The second start fills again, which brings the questions to two, and with the flag gone it
  // opens the planning.
  controller->StartGraphPlanning();
  EXPECT_EQ(squads.asked.size(), 2u);
  EXPECT_EQ(controller->graphPlanning, 1);
}

TEST_F(NpcWorldStateFactsTest, TheLoaderRefusesAKindItCannotHold) {
  const char* why = nullptr;
  // The untouched data has to pass first, so that the refusals below can be put down to what each
  // variant changes.
  EXPECT_TRUE(CheckAiControllerData(&brain.Data(), brain.Section(), brain.Size(), &why)) << why;
  // The leading number is the first truth key. With 1, key 0 lies outside the truth values and
  // cannot carry a fact, whether its own type word is int, as here, or truth, as in the next
  // variant.
  const ::test::PackedController onNumber{"goap-keys 1 int truth\ngoap-fact 0 flying\ngoap-goal 1 1\n"};
  EXPECT_FALSE(CheckAiControllerData(&onNumber.Data(), onNumber.Section(), onNumber.Size(), &why));
  const ::test::PackedController belowTruths{"goap-keys 1 truth truth\ngoap-fact 0 in-cover\ngoap-goal 1 1\n"};
  EXPECT_FALSE(CheckAiControllerData(&belowTruths.Data(), belowTruths.Section(), belowTruths.Size(), &why))
      << "a key below the truth values holds no truth";
  EXPECT_STREQ(why, "planning domain: a fact kind is unknown or names a key that is not a truth value");

  // An unknown kind byte in the table itself.
  const ::test::PackedController table{"goap-keys 0 truth truth\ngoap-fact 1 in-cover\ngoap-goal 0 1\n"};
  // Edits the packed bytes in place, as the line reader accepts known kind names only and so could
  // not produce this table.
  uint8_t* kinds = const_cast<uint8_t*>(table.Settings().domain->factKinds.Get());
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds[0], 0xFF) << "a key the lines give no kind has none";
  // Key 1 is a proper truth key and 9 is not the 0xFF that marks no kind, so the refusal is about
  // the kind alone.
  kinds[1] = 9;
  EXPECT_FALSE(CheckAiControllerData(&table.Data(), table.Section(), table.Size(), &why));

  packer::AiControllerSource source;
  std::string problem;
  // An unknown kind word, a key number the reader will not take, and a line that ends before its
  // kind.
  for (const char* line : {"goap-fact 1 swimming", "goap-fact 40 flying", "goap-fact 1"}) {
    std::istringstream words(line);
    std::string key;
    // The reader takes the first word as a separate argument and the stream for the rest, so that
    // word has to be read off beforehand.
    words >> key;
    EXPECT_FALSE(packer::ReadAiControllerLine(key, words, &source, &problem)) << line;
  }
}

// The object-use tests' NPCs: a class the records name and an odd interaction limit, so that
// half of it rounds.
constexpr int32_t kUserClass = 40;
// Must agree with the interaction-count-limit line below. Integer division makes half of it 15,
// the threshold that the priority rows are built around.
constexpr int32_t kInteractionLimit = 31;
constexpr const char* kUserLines =
    "npc alliance 2\n"
    "npc battle-class 40\n"
    "npc sense-duration 5\n"
    "npc interaction-count-limit 31\n";

/// One follow record per object, offered to any class the test names; every use has room.
class FollowRecords final : public NpcInteractionOffers {
 public:
  bool Find(const zyn::Instance& object, int32_t classId, int32_t kind, NpcInteractionOffer* out) override {
    const auto found = records.find(object.uniqueId);
    // Kind 0 asks for a record of whatever kind; another value must match. On a refusal out is
    // left as it was.
    if (found == records.end() || classId != kUserClass || (kind != 0 && kind != found->second.kind)) return false;
    *out = found->second;
    return true;
  }
  // This and the two answers below let everything through, so a choice in these tests turns on the
  // record, the state of the use and the priorities.
  bool AllowsUsers(const zyn::Instance&, const NpcInteractionOffer&, uint32_t, const zyn::Instance&) override {
    return true;
  }
  bool AcceptsObject(const NpcComponent&, const zyn::Instance&, int32_t) override { return true; }
  bool IsFreeAndUnowned(const zyn::Instance&) override { return true; }
  std::map<uint32_t, NpcInteractionOffer> records;
};

// Builds a free follow offer in which only the flags, the priority mode and the own priority vary.
// The far distance of 1000 easily covers the objects here, which stand 20 to 50 units from the
// NPC.
NpcInteractionOffer Follow(uint8_t flags, uint8_t mode, int16_t priority = 0) {
  NpcInteractionOffer offer;
  offer.kind = kNpcFollowInteraction;
  offer.free = true;
  offer.farDistance = 1000.0f;
  offer.flags = flags;
  offer.priorityMode = mode;
  offer.priority = priority;
  return offer;
}

// An NPC with a controller, in a world where each object's offer comes from a table the test
// fills. Filling a world state makes the NPC choose an object, and the tests read that choice from
// its fields.
class NpcUsableObjectChoiceTest : public ::testing::Test {
 protected:
  NpcUsableObjectChoiceTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
    const zyn::InstanceHandle& handle = npc->instance->handle;
    CreateAiControllerComponent(handle.slotIndex, handle.uniqueId, &brain.Data());
    RefreshAiControllerNpcs();
  }
  ~NpcUsableObjectChoiceTest() override {
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }
  // The NPC at a use of a live object offering `offer`: the first used object, in use.
  zyn::Instance& UseObject(NpcComponent& user, uint32_t id, const NpcInteractionOffer& offer) {
    // The object stands 50 units away, farther than the bench at 20 that some tests add. A use
    // that stays chosen therefore does not win by being nearer. The callers pass a fresh id each
    // time.
    zyn::Instance& object = world.AddInstance(id, {50, 0, 0, 0});
    records.records[id] = offer;
    user.usedObjects.entries[0].object = object.handle;
    // Assigning the flags and the count, rather than adding to them, wipes whatever an earlier row
    // did to this entry.
    user.usedObjects.entries[0].flags = NpcUsedObject::kInUse;
    user.usedObjects.count = 1;
    return object;
  }
  // The state itself is thrown away. What matters is what the fill writes to the NPC:
  // followHandle, followInstanceClose and usableObjectPriority.
  void Fill(NpcComponent& user) {
    WorldState state{};
    user.FillWorldState(state);
  }

  ::test::NpcWorld world{kUserLines};
  ::test::PackedController brain{kFactLines, {{0, true, 1}}};
  FollowRecords records;
  zyn::ScopedService<NpcInteractionOffers> useRecords{NpcInteractionOffersSlot(), records};
  ::test::QuietSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  // Spawned by its initializer, so it exists when the constructor's body reads its handle. It has
  // to stay below the world and the services in this list, because members are initialized in
  // order.
  NpcComponent* npc = world.Spawn(7100, {0, 0, 0, 0});
};

TEST_F(NpcUsableObjectChoiceTest, TheUseStaysChosenOrAnotherObjectIsFound) {
  constexpr uint8_t kYields = NpcInteractionOffer::kYieldsToHostile;
  constexpr uint8_t kAlert = NpcInteractionOffer::kNotOnHighAlert;
  constexpr uint8_t kLimitMode = NpcInteractionOffer::kPriorityFromLimit;
  constexpr uint8_t kOwnMode = NpcInteractionOffer::kOwnPriority;
  zyn::Instance& bench = world.AddInstance(7500, {20, 0, 0, 0});
  records.records[7500] = Follow(0, 0);
  // The bench is the one object the NPC is made to remember, so it is what the search finds when
  // the use is given up. Used objects from earlier rows keep their records but are not remembered
  // here.
  npc->RememberInstance(&bench, 10.0f);
  zyn::Instance& enemy = world.SpawnHostile(7400, {30, 0, 0, 0});

  struct Case {
    const char* what;
    NpcInteractionOffer offer;
    std::function<void(NpcComponent&)> set;
    bool stays;
  };
  // A yielding use holds against a hostile target only with a priority above 15, the integer half
  // of 31. Mode 0 gives exactly 15 and loses, the full limit of 31 holds, and the own priorities
  // 15 and 16 sit on either side of the edge.
  const Case cases[] = {
      {"a running use", Follow(0, 0), [](NpcComponent&) {}, true},
      {"no used object", Follow(0, 0), [](NpcComponent& n) { n.usedObjects.count = 0; }, false},
      {"not in use", Follow(0, 0), [](NpcComponent& n) { n.usedObjects.entries[0].flags = 0; }, false},
      {"the object is gone", Follow(0, 0), [](NpcComponent& n) { n.usedObjects.entries[0].object = {3, 999}; },
       false},
      {"no follow record", [] { NpcInteractionOffer o = Follow(0, 0); o.kind = 7; return o; }(),
       [](NpcComponent&) {}, false},
      {"not kept on high alert, calm", Follow(kAlert, 0), [](NpcComponent&) {}, true},
      {"not kept on high alert, alert", Follow(kAlert, 0), [](NpcComponent& n) { n.highAlert = true; }, false},
      {"kept on high alert", Follow(0, 0), [](NpcComponent& n) { n.highAlert = true; }, true},
      {"yields, half the limit, hostile target", Follow(kYields, 0), [&enemy](NpcComponent& n) { n.SetTarget(&enemy); },
       false},
      {"yields, the limit, hostile target", Follow(kYields, kLimitMode),
       [&enemy](NpcComponent& n) { n.SetTarget(&enemy); }, true},
      {"yields, own priority at half, hostile target", Follow(kYields, kOwnMode, 15),
       [&enemy](NpcComponent& n) { n.SetTarget(&enemy); }, false},
      {"yields, own priority above half, hostile target", Follow(kYields, kOwnMode, 16),
       [&enemy](NpcComponent& n) { n.SetTarget(&enemy); }, true},
      {"yields, no target", Follow(kYields, 0), [](NpcComponent&) {}, true},
  };
  uint32_t id = 7600;
  for (const Case& c : cases) {
    // Alert and target carry over from row to row, so both are cleared before the new use is set
    // up.
    npc->highAlert = false;
    npc->SetTarget(nullptr);
    zyn::Instance& object = UseObject(*npc, ++id, c.offer);
    // Has to come after UseObject, since several rows spoil the very entry it has just written.
    c.set(*npc);
    Fill(*npc);
    EXPECT_EQ(npc->followInstanceClose, c.stays) << c.what;
    // Both outcomes leave the NPC with an object. The handle tells the kept use from the bench,
    // and followInstanceClose is true for the kept use only.
    const zyn::InstanceHandle expected = c.stays ? object.handle : bench.handle;
    EXPECT_EQ(npc->followHandle.uniqueId, expected.uniqueId) << c.what;
  }

  npc->usedObjects.count = 0;
  // The NPC may still remember the bench, but without a record it offers nothing. The fill must
  // then clear the choice from the last row rather than leave it standing.
  records.records.erase(7500);
  Fill(*npc);
  EXPECT_EQ(npc->followHandle.uniqueId, 0u) << "nothing to use";
  EXPECT_EQ(npc->usableObjectPriority, 0);
  EXPECT_FALSE(npc->followInstanceClose);
}

TEST_F(NpcUsableObjectChoiceTest, TheFollowGoalWalksTheNpcToTheObjectItChose) {
  zyn::Instance& bench = world.AddInstance(7500, {20, 0, 0, 0});
  records.records[7500] = Follow(0, 0);
  npc->RememberInstance(&bench, 10.0f);
  GoapAgent& agent = *npc->GetGoapAgent();
  GoapActionParams goal{};
  // The fill must come before FollowInstance, which works from the choice the fill left on the
  // NPC. The same order is kept after each change below.
  Fill(*npc);
  ASSERT_TRUE(FollowInstance(agent, goal)) << "a bench it senses is the object it means to use";
  EXPECT_EQ(GOAP::InteractionGoalOf(goal).subject, bench.handle);
  EXPECT_EQ(GOAP::InteractionGoalOf(goal).kind, kNpcFollowInteraction);
  EXPECT_EQ(GOAP::InteractionGoalOf(goal).followClose, 0) << "a use not yet begun";

  // The bench is still there, nearer and with an equal record, yet the use in progress wins.
  zyn::Instance& seat = UseObject(*npc, 7601, Follow(0, 0));
  Fill(*npc);
  ASSERT_TRUE(FollowInstance(agent, goal));
  EXPECT_EQ(GOAP::InteractionGoalOf(goal).subject, seat.handle) << "the use it is at stays chosen";
  EXPECT_EQ(GOAP::InteractionGoalOf(goal).followClose, 1);

  npc->usedObjects.count = 0;
  // Clearing the table removes the bench's offer as well as the seat's, so neither the use nor a
  // search can supply an object.
  records.records.clear();
  Fill(*npc);
  EXPECT_FALSE(FollowInstance(agent, goal)) << "nothing to use, nothing to follow";
}

TEST_F(NpcUsableObjectChoiceTest, TheChosenObjectsPriorityFollowsItsRecordsMode) {
  struct Case {
    uint8_t mode;
    int16_t own;
    int32_t priority;
  };
  // The limit mode gives 31 and ignores the own 5. The own mode passes its value through, negative
  // or large. Mode 0 and the unlisted mode 9 both fall back to 31 / 2 = 15.
  const Case cases[] = {
      {NpcInteractionOffer::kPriorityFromLimit, 5, kInteractionLimit},
      {NpcInteractionOffer::kOwnPriority, -7, -7},
      {NpcInteractionOffer::kOwnPriority, 32000, 32000},
      {0, 5, kInteractionLimit / 2},
      {9, 5, 15},
  };
  uint32_t id = 7600;
  for (const Case& c : cases) {
    // The offer carries no flags, so the use does not yield and stays chosen even at priority -7.
    // That leaves the priority as the only thing that varies.
    UseObject(*npc, ++id, Follow(0, c.mode, c.own));
    Fill(*npc);
    ASSERT_TRUE(npc->followInstanceClose);
    EXPECT_EQ(npc->usableObjectPriority, c.priority) << int(c.mode) << " " << c.own;
  }
}

TEST_F(NpcUsableObjectChoiceTest, WithoutAnAgentAYieldingUseHasNoPriorityToHoldIt) {
  // Spawned without a controller, so it has no agent, while the fixture's own NPC has one.
  NpcComponent* loner = world.Spawn(7101, {0, 0, 0, 0});
  ASSERT_NE(loner, nullptr);
  ASSERT_EQ(loner->GetGoapAgent(), nullptr);
  zyn::Instance& enemy = world.SpawnHostile(7400, {30, 0, 0, 0});
  // The own priority of 100 is far above 15, so by the record alone this use would hold against
  // the enemy. Both NPCs get the same offer, and they differ in having an agent.
  const NpcInteractionOffer offer = Follow(NpcInteractionOffer::kYieldsToHostile, NpcInteractionOffer::kOwnPriority, 100);
  UseObject(*loner, 7601, offer);
  loner->SetTarget(&enemy);
  Fill(*loner);
  EXPECT_FALSE(loner->followInstanceClose) << "no agent: priority 0, not above half the limit";
  // The loner was never made to remember another object, so giving up the use leaves it with an
  // empty handle.
  EXPECT_EQ(loner->followHandle.uniqueId, 0u) << "and nothing else to use";

  UseObject(*npc, 7602, offer);
  npc->SetTarget(&enemy);
  Fill(*npc);
  EXPECT_TRUE(npc->followInstanceClose) << "with an agent its own priority holds it";
  EXPECT_EQ(npc->usableObjectPriority, 100) << "the stored priority asks no agent";
}

}  // namespace
