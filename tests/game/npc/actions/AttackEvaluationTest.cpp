// The shared attack evaluation: each refusal, the retreat point, the planes and elevation, the
// squad and conductor permissions, the approach written into the step and the wanted effect,
// and the camera and target-facing rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "tests/game/npc/actions/FakeAttackWorld.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapRecords.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;
using Effect = GOAP::AttackEffect;

// Runs EvaluateAttack for an NPC at the origin and a target 300 ahead on X, and reads back what it
// leaves in three places: the wanted effect, the approach records in the step's child parameters,
// and the query itself. The constructor sets up a situation that passes, so a test changes one
// condition and sees the verdict turn. Answers about sight, squads, slots, cameras and the mesh
// come from the fake, while NPC limits are words written into the shared NPC data. Both persist
// for the rest of a test, so a test with several parts must put back what it changed.
class AttackEvaluationTest : public ::testing::Test {
 public:  // the refusal table's cases change the fixture
  AttackEvaluationTest() {
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    npc = world.Spawn(10, {0, 0, 0, 0});
    target = &world.AddInstance(20, {300, 0, 0, 0});
    Upright(*npc->instance);
    Upright(*target);
    npc->hasMover = true;
    // The mesh gap cases are built around this 50: a retreat point 51 off the mesh is refused. The
    // 1000 below lies above every gap the tests set, the largest being 401.
    Word<float>(kNpcMaxStandPointMeshGapOffset) = 50.0f;
    Word<float>(kNpcMaxMeshGapOffset) = 1000.0f;
    // Zero means no limit: the waiver test leaves the fake's unseen time at 5000 ms, and its later
    // parts still pass once this word is back at 0.
    Word<float>(kNpcMaxUnseenTimeOffset) = 0.0f;
    Word<int32_t>(kNpcBarkTargetUnreachableOffset) = kNpcNoBark;
  }
  ~AttackEvaluationTest() override { zyn::TransformComponentTable().Construct("TransformComponentArray"); }

  template <typename T>
  T& Word(uint32_t offset) {
    // The offset counts bytes from the start of the NPC data, and nothing checks T against what is
    // stored there, so the caller must name the type of that word.
    return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(&world.data.Data()) + offset);
  }
  // Make the query after changing the NPC where its constructor reads the state: ignoreSlots is
  // already set from shieldDestroyed before any evaluation. The band of 100 to 400 encloses the
  // target's 300, the negative search range leaves the hard limit off, and a view angle of 180
  // keeps the camera rule out of play.
  AttackQuery Query() {
    AttackQuery q(*npc, *target, 0);
    q.bandMin = 100.0f;
    q.bandMax = 400.0f;
    q.pointSearchRange = -1.0f;
    q.viewAngle = 180.0f;
    return q;
  }
  // Use this overload when the test reads results from the query, such as slot or engagedAlone;
  // the one without arguments throws its query away.
  bool Evaluate(AttackQuery& q) { return EvaluateAttack(*agent, wanted, &step, q); }
  bool Evaluate() {
    AttackQuery q = Query();
    return Evaluate(q);
  }
  Move& Approach(int32_t index = 0) { return GOAP::MoveRequirementOf(step.childParams[index]); }
  Effect& Wanted() { return GOAP::AttackEffectOf(wanted); }
  // Sets the position first and then poses the instance again, as the constructor does. This also
  // undoes a tilted root matrix, which the refusal loop relies on after the case with another
  // plane.
  void Place(zyn::Instance& instance, const zyn::Vector3& p) {
    instance.position = p;
    Upright(instance);
  }

  NpcWorld world;
  FakeAttackWorld fake;
  // Declared after the fake, so it is destroyed first and the slot never outlives the object it
  // was given.
  zyn::ScopedService<NpcAttackWorld> useFake{NpcAttackWorldSlot(), fake};
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  NpcComponent* npc = nullptr;
  zyn::Instance* target = nullptr;
  GoapActionParams wanted{};
  GoapPlanStep step{};
};

TEST_F(AttackEvaluationTest, APassingAttackWritesTheTargetAndTheApproachBand) {
  ASSERT_TRUE(Evaluate());
  EXPECT_EQ(Wanted().chosenTarget, target->handle);
  EXPECT_FLOAT_EQ(Wanted().range, 400.0f);
  EXPECT_EQ(Wanted().attackEffectFlags & (Effect::kSquadCoordinated | Effect::kNoSlotNeeded), 0);
  const Move& move = Approach();
  EXPECT_EQ(move.targetInstance, target->handle);
  EXPECT_FALSE(move.Has(Move::kFixedPosition));
  EXPECT_FLOAT_EQ(move.minDistance, 100.0f);
  EXPECT_FLOAT_EQ(move.maxDistance, 400.0f);
  // Works out at 750, well past the band's far edge of 400.
  EXPECT_FLOAT_EQ(move.giveUpDistance, 300.0f * 1.5f + 300.0f);
  EXPECT_TRUE(move.Has(Move::kCheckDirectPath) && move.Has(Move::kStrictDirectPath) && move.Has(Move::kSoftFailure));
  EXPECT_FALSE(move.Has2(Move::kSightAtEnd)) << "the target was seen";
  EXPECT_FALSE(move.Has3(Move::kStandOff)) << "no attack interaction";
  EXPECT_TRUE(move.Has3(Move::kMeshCheck));
}

TEST_F(AttackEvaluationTest, EachRefusalLeavesBothRecordsAsTheyWere) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture; they reach the fixture through the
    // first parameter.
    void (*change)(AttackEvaluationTest&, AttackQuery&);
  };
  const Case refusals[] = {
      {"holding an object", [](AttackEvaluationTest& t, AttackQuery&) { t.fake.holds = true; }},
      {"in ambush mode", [](AttackEvaluationTest& t, AttackQuery&) { t.npc->ambushMode = true; }},
      {"unseen for too long", [](AttackEvaluationTest& t, AttackQuery&) {
         // The limit is in seconds and the fake's time in milliseconds, so 2001 is one millisecond
         // over.
         t.Word<float>(kNpcMaxUnseenTimeOffset) = 2.0f;
         t.fake.unseenMs = 2001;
       }},
      {"an interaction refuses attack types but 0", [](AttackEvaluationTest& t, AttackQuery& q) {
         t.fake.interaction = true;
         q.attackType = 3;
       }},
      {"an interaction whose points are all taken", [](AttackEvaluationTest& t, AttackQuery&) {
         // The points exist but none is chosen, since chosenPoint keeps its default.
         t.fake.interaction = true;
         t.fake.pointCount = 2;
       }},
      {"the conductor forbids the type", [](AttackEvaluationTest& t, AttackQuery&) { t.fake.typeAllowed = false; }},
      {"the squad holds its members back", [](AttackEvaluationTest& t, AttackQuery&) {
         t.npc->squadHandle = t.world.AddInstance(30, {}).handle;
         t.fake.squadLets = false;
       }},
      {"the squad refuses a slot", [](AttackEvaluationTest& t, AttackQuery&) {
         t.npc->squadHandle = t.world.AddInstance(30, {}).handle;
         t.fake.underSquad = true;
       }},
      {"no attacker place and no engaging alone", [](AttackEvaluationTest& t, AttackQuery&) {
         t.fake.attackerRoom = false;
       }},
      {"no attacker place, may engage alone, but the NPC may not", [](AttackEvaluationTest& t, AttackQuery& q) {
         // Engaging alone needs two consents: the query's, given here, and the fake's engageAlone,
         // which stays off.
         t.fake.attackerRoom = false;
         q.mayEngageAlone = true;
       }},
      {"guarding a point", [](AttackEvaluationTest& t, AttackQuery&) { t.fake.guard = NpcAttackWorld::kGuardsPoint; }},
      {"guarding beyond the guard radius", [](AttackEvaluationTest& t, AttackQuery&) {
         // One unit short of the target's distance of 300.
         t.fake.guard = NpcAttackWorld::kGuardsWithRadius;
         t.Word<float>(kNpcGuardAttackRadiusOffset) = 299.0f;
       }},
      {"too close with the retreat point off the mesh", [](AttackEvaluationTest& t, AttackQuery&) {
         // At 50 the target is nearer than the band's minimum of 100, so a retreat point is
         // needed, and its gap of 51 exceeds the allowed 50.
         t.Place(*t.target, {50, 0, 0, 0});
         t.fake.meshGap = 51.0f;
       }},
      {"standing on another plane", [](AttackEvaluationTest& t, AttackQuery&) {
         // Turns the third axis to world X but keeps the position, so distance and height are
         // those of the passing case.
         zyn::TransformComponent::Of(t.target)->RootMatrix()->Build({0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0},
                                                                      t.target->position);
       }},
      {"too steep for the elevation limit", [](AttackEvaluationTest& t, AttackQuery& q) {
         // The slope is about 56 degrees against a limit of 30. The distance of about 361 is still
         // inside the band, and the height allowance of 1000 keeps the 300 rise from being the
         // reason.
         t.Place(*t.target, {200, 0, 300, 0});
         q.maxAngle = 30.0f;
         q.maxHeightDiff = 1000.0f;
       }},
      {"beyond the hard limit without a squad", [](AttackEvaluationTest&, AttackQuery& q) { q.pointSearchRange = 250.0f; }},
      {"unseen with the attack point far off the mesh", [](AttackEvaluationTest& t, AttackQuery&) {
         // An unseen target tolerates a gap of half its distance: 150 here, so 151 fails.
         t.fake.sees = false;
         t.fake.meshGap = 151.0f;
       }},
      {"beyond the band with its point off the mesh", [](AttackEvaluationTest& t, AttackQuery&) {
         // The gap is one past the band's maximum of 400, yet below half the distance, 500, so
         // this is a different limit from the unseen case above.
         t.Place(*t.target, {1000, 0, 0, 0});
         t.fake.meshGap = 401.0f;
       }},
      {"inside the band without a mover", [](AttackEvaluationTest& t, AttackQuery&) { t.npc->hasMover = false; }},
      {"reachable but too high above", [](AttackEvaluationTest& t, AttackQuery& q) {
         t.Place(*t.target, {300, 0, 151, 0});
         q.maxHeightDiff = 150.0f;
       }},
      {"the probe finds no path", [](AttackEvaluationTest& t, AttackQuery& q) {
         t.Place(*t.target, {1000, 0, 0, 0});
         t.fake.connects = false;
         q.probeCheck = 1.0f;
       }},
      {"outside a near player's camera cone", [](AttackEvaluationTest& t, AttackQuery& q) {
         // An angle below 180 switches the camera rule on. The camera looks along +Y while the NPC
         // lies along +X, 90 degrees off against the 30 allowed.
         q.viewAngle = 30.0f;
         t.fake.cameraCount = 1;
         t.fake.cameras[0] = {{-1000, 0, 0, 0}, {-1100, 0, 0, 0}, {0, 1, 0, 0}};
       }},
  };
  for (const Case& c : refusals) {
    AttackEvaluationTest& t = *this;
    // Saved by value and later assigned back into the same object, because the service slot refers
    // to that object.
    const FakeAttackWorld savedFake = fake;
    const zyn::Vector3 savedTarget = target->position;
    AttackQuery q = Query();
    c.change(t, q);
    // The passing check that ends each round fills both records, so they must be cleared before
    // the next refusal can be shown to write nothing.
    wanted = GoapActionParams{};
    step = GoapPlanStep{};
    const GoapActionParams before = step.childParams[0];
    EXPECT_FALSE(Evaluate(q)) << c.what;
    // The camera rule comes after the outputs are written; every earlier refusal writes nothing.
    if (q.viewAngle >= 180.0f) {
      EXPECT_EQ(Wanted().chosenTarget, (zyn::InstanceHandle{0, 0})) << c.what;
      EXPECT_EQ(memcmp(&before, &step.childParams[0], sizeof before), 0) << c.what;
    }
    // Back to the passing fixture.
    fake = savedFake;
    // Restoring the fake does not cover the NPC, the data words or the target, so a new case that
    // changes other state there may need its own line here.
    npc->ambushMode = false;
    npc->squadHandle = {0, 0};
    npc->hasMover = true;
    Word<float>(kNpcMaxUnseenTimeOffset) = 0.0f;
    Place(*target, savedTarget);
    // Shows that the refusal came from the case's own change and that nothing left over will make
    // the next case fail for the wrong reason.
    ASSERT_TRUE(Evaluate()) << "after " << c.what;
  }
}

TEST_F(AttackEvaluationTest, WaiversPassWhatWouldOtherwiseRefuse) {
  {
    SCOPED_TRACE("type 8 is never dropped for an unseen target");
    Word<float>(kNpcMaxUnseenTimeOffset) = 2.0f;
    fake.unseenMs = 5000;
    AttackQuery q = Query();
    EXPECT_FALSE(Evaluate(q));
    q.attackType = AttackQuery::kUnlimitedSightType;
    EXPECT_TRUE(Evaluate(q));
    // So many seconds do not fit an integer count of milliseconds, so the limit must not wrap
    // round to a small one. The default attack type is used, so the waiver for type 8 plays no
    // part.
    Word<float>(kNpcMaxUnseenTimeOffset) = 1.0e30f;  // past the clock: a limit never reached
    EXPECT_TRUE(Evaluate());
    Word<float>(kNpcMaxUnseenTimeOffset) = 0.0f;
  }
  {
    SCOPED_TRACE("a pending retaliation ignores the slots and needs none");
    fake.attackerRoom = false;
    npc->shieldDestroyed = true;
    AttackQuery q = Query();
    EXPECT_TRUE(q.ignoreSlots);
    EXPECT_TRUE(Evaluate(q));
    EXPECT_NE(Wanted().attackEffectFlags & Effect::kNoSlotNeeded, 0);
    npc->shieldDestroyed = false;
  }
  {
    SCOPED_TRACE("engaging alone instead of an attacker place");
    // The attacker place is still refused from the part above, so only this permission lets the
    // attack through.
    fake.engageAlone = true;
    AttackQuery q = Query();
    q.mayEngageAlone = true;
    EXPECT_TRUE(Evaluate(q));
    EXPECT_TRUE(q.engagedAlone);
    fake.attackerRoom = true;
    fake.engageAlone = false;
  }
  {
    SCOPED_TRACE("the squad's slot makes the attack squad-coordinated");
    npc->squadHandle = world.AddInstance(30, {}).handle;
    fake.underSquad = true;
    fake.squadSlot = true;
    AttackQuery q = Query();
    // With the 1.1 margin the limit is 275, short of the target's 300; the same query is therefore
    // refused once the limit is always applied.
    q.pointSearchRange = 250.0f;  // the hard limit binds only NPCs without a squad
    EXPECT_TRUE(Evaluate(q));
    EXPECT_FLOAT_EQ(fake.squadRange, 400.0f);
    EXPECT_NE(Wanted().attackEffectFlags & Effect::kSquadCoordinated, 0);
    q.alwaysApplyRangeLimit = true;
    EXPECT_FALSE(Evaluate(q)) << "unless asked to apply it always";
    npc->squadHandle = {0, 0};
  }
  {
    SCOPED_TRACE("a steep target inside the band passes without an elevation limit");
    // The slope is about 72 degrees, steeper than the one refused in the table, and the distance
    // of about 316 is inside the band.
    Place(*target, {100, 0, 300, 0});
    AttackQuery q = Query();
    q.maxHeightDiff = 1000.0f;
    EXPECT_TRUE(Evaluate(q));
  }
}

TEST_F(AttackEvaluationTest, TooCloseRetreatsAwayFromThePointOrAlongTheBackwardAxisWithinFive) {
  AttackQuery q = Query();
  Place(*target, {50, 0, 0, 0});
  ASSERT_TRUE(Evaluate(q));
  // The retreat is measured from the target, not from the NPC: 105 back from x = 50 gives -55.
  EXPECT_NEAR(fake.lastMeshQuery.x, 50.0f - 105.0f, 0.01f) << "from the point towards the NPC, 1.05 x the minimum";
  // 4 units off, sideways: the line to the target would point along +Y; the NPC backs along -X.
  Place(*target, {0, 4, 0, 0});
  ASSERT_TRUE(Evaluate(q));
  EXPECT_NEAR(fake.lastMeshQuery.x, -105.0f, 0.01f);
  EXPECT_NEAR(fake.lastMeshQuery.y, 4.0f, 0.01f);
}

TEST_F(AttackEvaluationTest, AnUnseenTargetNearTheMeshMarksSightAtTheEndOfTheApproach) {
  fake.sees = false;
  fake.meshGap = 100.0f;  // within half of the distance 300
  ASSERT_TRUE(Evaluate());
  EXPECT_TRUE(Approach().Has2(Move::kSightAtEnd));
}

TEST_F(AttackEvaluationTest, AnAttackInteractionChoosesAPointAndStandsOff) {
  fake.interaction = true;
  fake.pointCount = 3;
  fake.chosenPoint = 2;
  fake.asksRun = true;
  AttackQuery q = Query();
  q.pointSearchRange = 0.0f;  // any radius, and the hard limit at 0 x 1.1 would bind...
  q.alwaysApplyRangeLimit = false;
  // The limit would be 0 against a distance of 300, so without the squad handle this query would
  // be refused.
  npc->squadHandle = world.AddInstance(30, {}).handle;  // ... but not in a squad
  ASSERT_TRUE(Evaluate(q));
  EXPECT_EQ(q.slot, 2);
  EXPECT_FLOAT_EQ(fake.pointRadius, 999999.0f);
  EXPECT_TRUE(Approach().Has3(Move::kStandOff));
  EXPECT_TRUE(Approach().Has2(Move::kRun));
}

TEST_F(AttackEvaluationTest, TheApproachGoesToTheRequirementNamedAndAnAimPointIsFixed) {
  AttackQuery q = Query();
  const zyn::Vector3 aim = {200, 50, 0, 0};
  // The query keeps only the address, so the point must live until the last evaluation.
  q.aimPoint = &aim;
  q.requirementIndex = 2;
  q.approachFlag = false;
  ASSERT_TRUE(Evaluate(q));
  EXPECT_TRUE(Approach(2).Has(Move::kFixedPosition));
  EXPECT_FLOAT_EQ(Approach(2).position.y, 50.0f);
  EXPECT_FALSE(Approach(2).Has3(Move::kMeshCheck));
  EXPECT_FLOAT_EQ(Approach(0).maxDistance, 0.0f) << "record 0 untouched";
  // The first index past the end, since valid ones run from 0 to kGoapParamSlots - 1.
  q.requirementIndex = static_cast<int32_t>(kGoapParamSlots);
  EXPECT_FALSE(Evaluate(q)) << "no such record";
  EXPECT_FALSE(EvaluateAttack(*agent, wanted, nullptr, q)) << "no step";
}

TEST_F(AttackEvaluationTest, TheCameraRuleAppliesInSinglePlayerWithAPlayerWithin5000) {
  AttackQuery q = Query();
  q.viewAngle = 30.0f;
  EXPECT_TRUE(Evaluate(q)) << "no player at all";
  fake.cameraCount = 1;
  fake.cameras[0] = {{-6000, 0, 0, 0}, {-6000, 0, 0, 0}, {0, 1, 0, 0}};
  EXPECT_TRUE(Evaluate(q)) << "the only player beyond 5000";
  // The camera now looks along +X, straight at the NPC, so the angle is 0.
  fake.cameras[0] = {{-1000, 0, 0, 0}, {-1100, 0, 0, 0}, {1, 0, 0, 0}};
  EXPECT_TRUE(Evaluate(q)) << "looking at the NPC";
  fake.cameras[0].cameraDirection = {0, 1, 0, 0};
  EXPECT_FALSE(Evaluate(q)) << "looking away";
  fake.session = true;
  EXPECT_TRUE(Evaluate(q)) << "in a session the rule does not apply";
}

TEST_F(AttackEvaluationTest, BehindATargetFacingAwayTheApproachIsAPointInFrontOfIt) {
  AttackQuery q = Query();
  // No camera is present, so this angle does not refuse the attack; it matters here through the
  // target's facing.
  q.viewAngle = 60.0f;
  q.useTargetFacing = true;
  fake.facing = {1, 0, 0, 0};  // the target at +300 faces away from the NPC at the origin
  ASSERT_TRUE(Evaluate(q));
  const Move& move = Approach();
  EXPECT_TRUE(move.Has(Move::kFixedPosition));
  EXPECT_EQ(move.targetInstance, (zyn::InstanceHandle{0, 0}));
  // Comes to x = 550, which is 250 beyond the target along its facing. The approach now names a
  // place instead of the target, hence the empty handle and the zero minimum distance.
  EXPECT_FLOAT_EQ(move.position.x, 300.0f + (300.0f * 0.5f + 100.0f));
  EXPECT_FLOAT_EQ(move.minDistance, 0.0f);
  EXPECT_FLOAT_EQ(move.maxDistance, 100.0f);
  EXPECT_FLOAT_EQ(move.giveUpDistance, -1.0f);
  fake.facing = {-1, 0, 0, 0};  // facing the NPC: the band stays
  ASSERT_TRUE(Evaluate(q));
  EXPECT_EQ(Approach().targetInstance, target->handle);
}

}  // namespace
}  // namespace test
