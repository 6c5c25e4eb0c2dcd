// Toss mode's throwable sources: the one an NPC's senses found that its toss takes from (the
// nearest in its search range, the one most in front within its near range), only while its
// planner plans the ranged attack; the use of a source begun by telling it; and the
// precondition that walks the NPC there, unless a carriable character stands strictly nearer
// and in front.
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "game/npc/actions/ranged/ThrowableSource.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapKindTables.h"
#include "tests/game/npc/actions/ranged/RangedAttackFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Row 0 is a plain action, row 1 the ranged attack.
const GoapActionRow kRows[] = {{nullptr, 0, nullptr, 2, nullptr, 0},
                               {nullptr, 0, nullptr, GOAP::kActionAttackToss, nullptr, 0}};
constexpr int32_t kRangedRow = 1;

// A source that may be taken (flag bit 0: run to it) and one that may not, both handing out
// objects 88 and 89.
const uint16_t kThrowables[] = {88, 89};
zyn::InteractionRecord gRecords[2];
zyn::InteractBlock gOpenBlock;
zyn::InteractBlock gClosedBlock;

void MakeSourceBlocks() {
  for (uint32_t i = 0; i < 2; ++i) {
    gRecords[i] = {};
    gRecords[i].id = zyn::kThrowableSourceInteractionId;
    auto& source = reinterpret_cast<zyn::ThrowableSourceInteraction&>(gRecords[i]);
    source.sourceFlags = i == 0 ? zyn::ThrowableSourceInteraction::kRunToSource : 0;
    source.throwableCount = 2;
    source.throwables = kThrowables;
  }
  gOpenBlock = {};
  gOpenBlock.interactionCount = 1;
  gOpenBlock.interactions = &gRecords[0];
  gClosedBlock = gOpenBlock;
  gClosedBlock.interactions = &gRecords[1];
}

class ThrowableSourceTest : public RangedAttackFixture {
 public:
  ThrowableSourceTest() {
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    MakeSourceBlocks();
    definition.actionCount = 2;
    definition.actions = kRows;
    own = CreateAiControllerComponent(npc->instance->handle.slotIndex, npc->instance->handle.uniqueId, &aiData);
    if (own != nullptr) own->Agent()->SetDefinition(0, &definition);
    npc->sensingEnabled = false;  // the test says what the senses remember
    Data().flagWord &= ~NpcData::kRangedFireMode;
    Data().tossSearchRange = 1000.0f;
    Data().tossNearRange = 300.0f;
    Data().tossObjectMinDistance = 20.0f;
    Data().tossMinRange = 200.0f;
    Data().tossMaxRange = 2000.0f;
    target->position = {1500, 0, 0, 0};
  }
  ~ThrowableSourceTest() override {
    AiControllerComponentArray().RemoveAll();
    zyn::InteractComponentArray().Reset();
  }
  /// A source the NPC has seen at the point.
  zyn::Instance& Source(uint32_t id, const zyn::Vector3& at, bool open = true) {
    zyn::Instance& source = world.AddInstance(id, at);
    EXPECT_NE(zyn::CreateInteractComponent(source, open ? &gOpenBlock : &gClosedBlock), nullptr);
    npc->senses.Sense(&source, SenSys::kSenseSeen, 30.0f, nullptr, 0, false, false, 0);
    return source;
  }
  bool Ranged() { return Precondition(GOAP::kActionAttackToss); }

  GoapAgentDefinition definition{};
  AiControllerData aiData{};
  AiControllerComponent* own = nullptr;
};

TEST_F(ThrowableSourceTest, TheNearestSourceInRangeBeyondTheNearRangeIsTaken) {
  ASSERT_NE(own, nullptr);
  Source(40, {900, 0, 0, 0});
  zyn::Instance& nearer = Source(41, {-600, 0, 0, 0});  // behind the NPC: only the distance counts
  Source(42, {1001, 0, 0, 0});                          // beyond the search range
  Source(43, {400, 0, 0, 0}, false);                    // it hands nothing out
  EXPECT_EQ(npc->FindThrowableSource(), &nearer);
  const zyn::ThrowableSourceInteraction* source = ThrowableSourceOf(*npc, &nearer);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->ThrowableCount(), 2u);
}

TEST_F(ThrowableSourceTest, WithinTheNearRangeTheSourceMostInFrontWinsOverNearerOnes) {
  ASSERT_NE(own, nullptr);
  zyn::Instance& ahead = Source(40, {250, 30, 0, 0});
  Source(41, {0, 120, 0, 0});   // nearer, but square to the NPC's facing
  Source(42, {600, 0, 0, 0});   // straight ahead, but beyond the near range once a near one is seen
  EXPECT_EQ(npc->FindThrowableSource(), &ahead);
}

TEST_F(ThrowableSourceTest, NoSourceIsSoughtUnlessThePlannerPlansTheRangedAttack) {
  ASSERT_NE(own, nullptr);
  zyn::Instance& source = Source(40, {500, 0, 0, 0});
  ASSERT_EQ(npc->FindThrowableSource(), &source);
  own->Agent()->SetActionEnabled(kRangedRow, false);
  EXPECT_EQ(npc->FindThrowableSource(), nullptr) << "the ranged attack is switched off";
  own->Agent()->SetActionEnabled(kRangedRow, true);
  definition.actionCount = 1;  // the domain has no ranged attack
  EXPECT_EQ(npc->FindThrowableSource(), nullptr);
}

TEST_F(ThrowableSourceTest, TheNpcBeginsUsingASourceByTellingItAndNothingElse) {
  zyn::Instance& source = Source(40, {500, 0, 0, 0});
  zyn::Instance& crate = world.AddInstance(41, {600, 0, 0, 0});
  events.Watch("ObjTrans_25", source);
  LeastNpcRangedWorld least;
  EXPECT_TRUE(least.BeginThrowableUse(*npc, source));
  EXPECT_EQ(events.Count("ObjTrans_25"), 1) << "the source hears that the NPC holds its use";
  EXPECT_FALSE(least.BeginThrowableUse(*npc, crate)) << "no throwable source";
}

TEST_F(ThrowableSourceTest, TheTossWalksToTheSourceAndRunsWhenTheSourceAsksSo) {
  ASSERT_NE(own, nullptr);
  zyn::Instance& source = Source(40, {500, 0, 0, 0});
  ASSERT_TRUE(Ranged());
  const Move& req = ApproachOf();
  EXPECT_TRUE(req.targetInstance == source.handle);
  EXPECT_TRUE(GOAP::AttackEffectOf(params).tossObject == source.handle);
  EXPECT_EQ(req.minDistance, 20.0f);
  EXPECT_EQ(req.maxDistance, 300.0f) << "an object is approached to the near range";
  EXPECT_TRUE(req.Has2(Move::kRun));

  Data().tossSearchRange = 1400.0f;
  source.position = {1350, 0, 0, 0};  // in the search range, but nearer the target than the least toss range
  ASSERT_EQ(npc->FindThrowableSource(), &source);
  EXPECT_FALSE(Ranged());
}

TEST_F(ThrowableSourceTest, ACarriableCharacterBeatsTheSourceOnlyWhenStrictlyNearerAndInFront) {
  ASSERT_NE(own, nullptr);
  Data().battleClassId = 102;  // the thrower's kind carries
  Data().carrySearchRange = 2000.0f;
  Data().carryMinDistance = 40.0f;
  Data().carryRange = 90.0f;
  NpcData carriedData = Data();
  carriedData.battleClassId = 100;  // the kind that can be carried
  zyn::Instance& source = Source(40, {500, 0, 0, 0});
  NpcComponent* character = world.Spawn(30, {500, 0, 0, 0});
  character->npcData = &carriedData;
  struct Case {
    float x;
    bool characterTaken;
  };
  const Case cases[] = {{500.0f, false}, {499.0f, true}, {-400.0f, false}};  // as near, nearer, nearer but behind
  for (const Case& c : cases) {
    character->instance->position = {c.x, 0, 0, 0};
    ASSERT_TRUE(Ranged()) << c.x;
    const zyn::InstanceHandle expected = c.characterTaken ? character->instance->handle : source.handle;
    EXPECT_TRUE(GOAP::AttackEffectOf(params).tossObject == expected) << c.x;
    EXPECT_EQ(ApproachOf().maxDistance, c.characterTaken ? 90.0f : 300.0f) << c.x;
  }
  character->npcData = npc->npcData;
}

}  // namespace
}  // namespace test
