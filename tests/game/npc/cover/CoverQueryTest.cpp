// The cover search over the loaded units' cover points: its filters, its score and the five
// best, and the checks the best of them must pass, with scripted expensive checks.
#include "game/npc/cover/CoverQuery.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/CoverSearchChecks.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace test {
namespace {

using Ref = std::pair<int16_t, int16_t>;

// Scripted answers for the costly checks, so a test decides which point fails and why. Only sight
// and graph projection can be made to fail: no ally is ever near, every path is reachable and
// there is no squad. Put a point's key in blind or offGraph before calling Find.
class ScriptedChecks final : public CoverSearchChecks {
 public:
  // The pose is ignored, so a blind point fails whichever pose is tried. Each call is counted, and
  // the count is never reset between searches.
  bool SeesThreatFrom(NpcComponent&, const zyn::Vector3& point, const NpcCoverPose*, zyn::Instance&, float) override {
    ++sightTests;
    return blind.count(Key(point)) == 0;
  }
  bool AllyNear(NpcComponent&, const zyn::Vector3&, float) override { return false; }
  // Projection itself always succeeds. An offGraph point is refused because of how far its
  // projection landed: (-300, 0) becomes (-220, 0), 80 units away.
  bool ProjectOntoGraph(NpcComponent&, const zyn::Vector3& point, zyn::Vector3* out) override {
    *out = point;
    if (offGraph.count(Key(point)) != 0) out->x += 80.0f;  // lands beyond 75
    return true;
  }
  bool Reachable(NpcComponent&, const zyn::Vector3&, const zyn::Vector3&, const NpcCoverPathParams&, const zyn::Vector3*,
                 float) override {
    return true;
  }
  NpcComponent* SquadLeader(zyn::Instance&) override { return nullptr; }
  bool SquadPresetCover(zyn::Instance&, NpcCoverRef*) override { return false; }
  int32_t SquadMemberCount(zyn::Instance&) override { return 0; }

  // Truncates to whole units and drops z, so points that differ only in height or in fractions
  // share a key. Give test points whole x and y values.
  static std::pair<int, int> Key(const zyn::Vector3& p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }
  std::set<std::pair<int, int>> blind, offGraph;
  int sightTests = 0;
};

class CoverQueryTest : public ::testing::Test {
 protected:
  // Loaded units and the transform table are global. Clearing the units first lets each test start
  // with none, and the table has to be constructed before Face creates a component in it.
  CoverQueryTest() {
    zyn::ClearLoadedAiData();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  ~CoverQueryTest() override {
    zyn::ClearLoadedAiData();
    for (zyn::TransformComponent* t : transforms_) zyn::TransformComponentTable().Remove(t);
  }

  // The slot is 5 plus the number of units already listed, so the first unit loads into 5. The
  // count is read before this unit is registered, and Load runs before unit.slot is read.
  void List(AiUnit& unit) {
    unit.Load(5 + static_cast<int>(zyn::LoadedAiDataCount()));
    zyn::RegisterUnitAiData({unit.unitId, &unit.Ai(), unit.slot, {}});
  }
  // Faces the instance along (fx, fy).
  void Face(zyn::Instance& instance, float fx, float fy) {
    zyn::TransformComponent* t = zyn::TransformComponent::Create(instance);
    t->AllocateMatrices(1, false);
    // Forward is -(row 1).
    t->RootMatrix()->Build({-fy, fx, 0, 0}, {-fx, -fy, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0});
    transforms_.push_back(t);
  }
  // Runs a fresh search and returns the unit id and point index it left in the query, or (-1, -1)
  // when nothing was found.
  Ref Found(CoverQuery& q) {
    q.Find();
    return {q.resultRef[0], q.resultRef[1]};
  }

  ScriptedChecks checks;
  // Declared after checks because it refers to them: members are destroyed in reverse order, so
  // the service slot is released while checks still exists.
  zyn::ScopedService<CoverSearchChecks> use{CoverSearchChecksSlot(), checks};
  NpcWorld world{std::string(kSentryLines) + "npc flank-angle 20\nnpc flank-factor 6\n"};

 private:
  std::vector<zyn::TransformComponent*> transforms_;
};

TEST_F(CoverQueryTest, NoSearchKindLooksAtNoPointAndNoUnitFindsNothing) {
  NpcComponent* npc = world.Spawn(100, {0, 0, 0, 0});
  CoverQuery q;
  q.Setup(npc->instance, nullptr, 0.0f, 1000.0f, 0, 0.0f, 0.0f);
  EXPECT_EQ(q.Find(), nullptr) << "no unit loaded";
  AiUnit yard(12, "cover 0 -300 0 1\n");
  // The unit is listed after Setup and the last search still finds it, so loaded units are looked
  // up in Find and not captured by Setup.
  List(yard);
  q.kind = CoverQuery::kNoSearch;
  EXPECT_EQ(q.Find(), nullptr);
  EXPECT_EQ(q.pointsScored, 0u);
  EXPECT_EQ(q.resultRef[0], -1);
  q.kind = CoverQuery::kPlain;
  EXPECT_EQ(Found(q), Ref(12, 0));
}

TEST_F(CoverQueryTest, TheFiltersDropPointsByStateKindRestrictionAndDistance) {
  NpcComponent* npc = world.Spawn(100, {0, 0, 0, 0});
  // Each cover-kind line qualifies the cover line above it and adds no point of its own, so the
  // indices run 0 to 4. With the range 200 to 1000, points 0 (100 away) and 4 (2500 away) fall
  // out.
  AiUnit yard(12,
              "cover 0 -100 0 1\n"              // 0: too near
              "cover 0 -300 0 1\n"              // 1: special
              "cover-kind 1 -1 0 180 0 1\n"
              "cover 0 -400 0 1\n"              // 2: group 9 only
              "cover-kind 0 -1 0 180 0 1 9 0 0\n"
              "cover 0 -500 0 1\n"              // 3: the plain one
              "cover 0 -2500 0 1\n");           // 4: too far
  List(yard);
  CoverQuery q;
  q.Setup(npc->instance, nullptr, 200.0f, 1000.0f, 0, 0.0f, 0.0f);
  EXPECT_EQ(Found(q), Ref(12, 3));
  q.spawnGroup = 9;
  EXPECT_EQ(Found(q), Ref(12, 2)) << "its group is asked for";
  q.requireTypeA = 1;
  EXPECT_EQ(Found(q), Ref(-1, -1)) << "no point has type A";
  q.requireTypeA = 0;
  // With spawnGroup still 9 the search falls back to point 3, so unrestricted points stay eligible
  // for a group. Point 2 won before because it is nearer, 400 against 500.
  yard.Ai().coverPoints.elements.Get()[2].flags = zyn::CoverPoint::kDisabled;
  EXPECT_EQ(Found(q), Ref(12, 3)) << "disabled by level logic";
  // Point 2 is still disabled, so refusing point 3 leaves nothing. The refusal ends exactly when
  // the clock reaches coverReuseUntil, not one tick later.
  npc->coverRefs[NpcComponent::kLastCover] = {12, 3};
  npc->commands.coverReuseUntil = world.clock.now + 1000;
  EXPECT_EQ(Found(q), Ref(-1, -1)) << "the last cover, not yet again";
  world.clock.now += 1000;
  EXPECT_EQ(Found(q), Ref(12, 3));
}

TEST_F(CoverQueryTest, EqualScoresTryTheLaterPointFirstAndFailedChecksFallThrough) {
  NpcComponent* npc = world.Spawn(100, {0, 0, 0, 0});
  // Points 0 and 1 are both 300 from the NPC and tie, while point 2 is 600 away. Failures pile up
  // in offGraph, so successive searches fall from 1 to 0 to 2 to none.
  AiUnit yard(12,
              "cover 300 0 0 1\n"
              "cover -300 0 0 1\n"
              "cover 0 -600 0 1\n");
  List(yard);
  CoverQuery q;
  q.Setup(npc->instance, nullptr, 0.0f, 1000.0f, 0, 0.0f, 0.0f);
  EXPECT_EQ(Found(q), Ref(12, 1)) << "met later, tried first";
  EXPECT_EQ(q.candidatesKept, 3u);
  checks.offGraph.insert({-300, 0});
  EXPECT_EQ(Found(q), Ref(12, 0)) << "its place on the graph lies beyond 75";
  checks.offGraph.insert({300, 0});
  EXPECT_EQ(Found(q), Ref(12, 2));
  checks.offGraph.insert({0, -600});
  EXPECT_EQ(q.Find(), nullptr) << "no candidate passes";
}

TEST_F(CoverQueryTest, TheSightCheckTriesThePointsPosesAndTheThreatWindowHolds) {
  NpcComponent* npc = world.Spawn(100, {0, 0, 0, 0});
  zyn::Instance& threat = world.AddInstance(200, {0, 2000, 0, 0});
  // Point 0 is 500 from the NPC and 1500 from the threat, point 1 the reverse. The nearer one wins
  // until it is made blind.
  AiUnit yard(12,
              "cover 0 500 0 1\n"
              "cover 0 1500 0 1\n");
  List(yard);
  CoverQuery q;
  q.Setup(npc->instance, &threat, 0.0f, 2000.0f, 0, 0.0f, 0.0f);
  q.checkSight = 1;
  EXPECT_EQ(Found(q), Ref(12, 0));
  EXPECT_EQ(checks.sightTests, 1) << "no poses: the standing one";
  checks.blind.insert({0, 500});
  EXPECT_EQ(Found(q), Ref(12, 1));
  q.maxThreatDistance = 1000.0f;
  q.minThreatDistance = 600.0f;
  EXPECT_EQ(Found(q), Ref(-1, -1)) << "500 and 1500 from the threat lie outside [600, 1000]";
}

TEST_F(CoverQueryTest, AFlankSearchReturnsOnlyPointsOnTheNpcsSideOfTheThreatsFacing) {
  NpcComponent* npc = world.Spawn(100, {-800, 0, 0, 0});
  zyn::Instance& threat = world.AddInstance(200, {0, 1000, 0, 0});
  Face(threat, 0.0f, -1.0f);  // the threat looks down -y, the NPC off to its -x side
  // Seen from the threat, point 0 is at (-700, -400), on the NPC's -x side and well off the
  // facing. Point 1 mirrors it on the +x side.
  AiUnit yard(12,
              "cover -700 600 0 1\n"     // 0: the NPC's side, 45 degrees off the facing
              "cover 700 600 0 1\n"      // 1: the far side
              "cover 0 300 0 1\n");      // 2: straight ahead of the threat
  List(yard);
  CoverQuery q;
  q.Setup(npc->instance, &threat, 0.0f, 2000.0f, 0, 0.0f, 0.0f);
  q.kind = CoverQuery::kFlankOnly;
  EXPECT_EQ(Found(q), Ref(12, 0));
  EXPECT_EQ(q.resultFlanking, 1);
  checks.offGraph.insert({-700, 600});
  EXPECT_EQ(Found(q), Ref(-1, -1)) << "the far side never flanks";
  // Point 0 has to pass the graph check again before the next search can choose it.
  checks.offGraph.clear();
  q.kind = CoverQuery::kPreferFlank;
  EXPECT_EQ(Found(q), Ref(12, 0)) << "the flanking point wins on its halved score";
}

TEST_F(CoverQueryTest, AFarFlankingPointStillBeatsFiveNearerOnesOnItsScore) {
  NpcComponent* npc = world.Spawn(100, {-800, 0, 0, 0});
  zyn::Instance& threat = world.AddInstance(200, {0, 1000, 0, 0});
  Face(threat, 0.0f, -1.0f);
  // By the row figures the first point scores about 650 + 758 = 1408 and the fifth about 691 + 784
  // = 1475, while the flanking one scores 1128. It is listed last, when five candidates are
  // already held, so it must push one out instead of being turned away.
  AiUnit yard(12,
              "cover -150 0 0 1\n"  // five points nearly in the threat's line of sight: no flank,
              "cover -140 -10 0 1\n"  // each scoring about 650 + 0.75 x 1011
              "cover -130 -20 0 1\n"
              "cover -120 -30 0 1\n"
              "cover -110 -40 0 1\n"
              "cover -2200 1500 0 1\n");  // 2052 away but flanking: 0.5 x 2256
  List(yard);
  CoverQuery q;
  q.Setup(npc->instance, &threat, 0.0f, 2500.0f, 0, 0.0f, 0.0f);
  q.kind = CoverQuery::kPreferFlank;
  EXPECT_EQ(Found(q), Ref(12, 5));
  EXPECT_EQ(q.resultFlanking, 1);
  EXPECT_EQ(q.pointsScored, 6u);
}

}  // namespace
}  // namespace test
