// The threat record's vision probes, its threat obstacles (shared per source in the pool of
// six, or its own) and the head turned toward a remembered threat.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/PlannerObstacles.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/threat/NpcVision.h"
#include "game/npc/threat/ThreatObstaclePool.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/threat/RootFrame.h"

namespace {

// One carefree state that remembers for 2 s, sees up to 500 at full weight, keeps an obstacle
// of 150 and halves a sighting that came no nearer; probes on bone 0, on bone 5 (outside a
// one-bone skeleton) and on collision section 2.
const std::string kVisionLines = std::string(test::kSentryLines) +
                                 "npc-threat-state carefree\n"
                                 "npc-threat up-threshold 1000\n"
                                 "npc-threat memory 2\n"
                                 "npc-threat clamps 0 10 0 10\n"
                                 "npc-threat receding-factor 0.5\n"
                                 "npc-threat vision-reference 500\n"
                                 "npc-threat watch-seconds 4\n"
                                 "npc-threat obstacles 1\n"
                                 "npc-threat obstacle-size 150\n"
                                 "npc-threat distances 100 500\n"
                                 "npc-threat-probe 0 2 10 3\n"
                                 "npc-threat-probe 5 2 10 3\n"
                                 "npc-threat-probe -2 2 10 3\n";

// Probes with scripted sample counts; the rest draws nothing.
class ScriptedPresentation final : public NpcPresentation {
 public:
  void SetTint(zyn::Instance&, int32_t, int32_t, const zyn::Vector4[4]) override {}
  bool HasNpcMarker(zyn::Instance&) override { return false; }
  void ShowWithMarker(zyn::Instance&, bool) override {}
  // Probe numbers start at 1 and follow the order of creation, so the first row of the data gets
  // probe 1, the second 2 and the third 3. The tests address probes by these numbers.
  uint32_t CreateProbe(zyn::Instance&) override { return ++made; }
  // Keeps just the latest matrix of a probe. A probe that was never submitted has no key here,
  // which is how a test tells a skipped row.
  void SubmitProbe(uint32_t probe, const zyn::Matrix& matrix) override { submitted[probe] = matrix; }
  // The index operator inserts a zero for a probe without a script, so an unscripted probe reports
  // no samples. A scripted count stays until a test changes it, and repeated updates read the same
  // answer.
  uint32_t ProbeSamples(uint32_t probe) override { return samples[probe]; }
  void ReleaseProbe(uint32_t probe) override { released.push_back(probe); }

  uint32_t made = 0;
  std::map<uint32_t, zyn::Matrix> submitted;
  std::map<uint32_t, uint32_t> samples;
  std::vector<uint32_t> released;
};

// Answers the vision seam from what the test sets in `observer`, and logs each player told that
// she is watched.
class ScriptedVision final : public NpcVision {
 public:
  ThreatObserver Observer() override { return observer; }
  // Section 2 is the one the probe row with bone -2 asks for. Its matrix is the identity raised by
  // 80, a height that bone 0 of an NPC at the origin does not have, so a submitted matrix shows
  // where it came from.
  bool SectionMatrix(zyn::Instance&, uint32_t section, zyn::Matrix* out) override {
    if (section != 2) return false;
    out->SetIdentity();
    out->SetTranslation({0.0f, 0.0f, 80.0f, 1.0f});
    return true;
  }
  void TellWatched(zyn::Instance& player, float seconds) override { watched.push_back({player.handle, seconds}); }

  ThreatObserver observer;
  std::vector<std::pair<zyn::InstanceHandle, float>> watched;
};

// Hands out glue records and records what is placed and let go.
class RecordingPlanner final : public zyn::PlannerObstacles {
 public:
  // One call of PlaceBoxObstacle. The glue is kept as a bare pointer for comparing identity;
  // `glues` owns the record.
  struct Placement {
    zyn::NavAgentGlue* glue;
    zyn::Vector3 centre;
    zyn::Vector3 half;
    uint32_t classMask;
  };
  zyn::NavAgentGlue* CreateBoxGlue() override { return nullptr; }
  zyn::NavAgentGlue* CreateGlue(zyn::Instance&) override {
    // Each record has its own allocation, so the pointer handed out stays valid when the vector
    // grows.
    glues.push_back(std::make_unique<zyn::NavAgentGlue>());
    return glues.back().get();
  }
  void RegisterObstacle(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void RegisterRepulsor(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void UpdateObstacle(zyn::NavAgentGlue&, zyn::Instance&) override {}
  void PlaceBoxObstacle(zyn::NavAgentGlue& glue, const zyn::Vector3& centre, const zyn::Euler&, const zyn::Vector3& half,
                        const zyn::NavObstacleSetup*, uint32_t classMask) override {
    placements.push_back({&glue, centre, half, classMask});
  }
  // Logs the release without destroying the record. The pointer can still be compared afterwards,
  // and `glues.size()` counts creations rather than obstacles in use.
  void ReleaseGlue(zyn::NavAgentGlue* glue) override { released.push_back(glue); }

  std::vector<std::unique_ptr<zyn::NavAgentGlue>> glues;
  std::vector<Placement> placements;
  std::vector<zyn::NavAgentGlue*> released;
};

// Members are constructed before the constructor's body runs, so the world is already there when
// the difficulty is set and the transform table is made. Members go in reverse order of
// declaration: the world is last and is destroyed first, while the scripted services still exist.
class NpcThreatVisionTest : public ::testing::Test {
 protected:
  NpcThreatVisionTest() {
    zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(1);
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  // The frames given to the NPCs must not outlive them: later tests reuse their handles.
  ~NpcThreatVisionTest() override {
    // The NPCs go before the table is made anew, and both happen in the destructor's body, where
    // the services are still in place to take the releases of probes and obstacles.
    NpcComponentArray().RemoveAll();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  // The root frame copies the instance's position once. A test that moves an NPC after this has to
  // build the frame again, or the matrix stays at `at`.
  NpcComponent& Born(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* npc = world.Spawn(id, at);
    EXPECT_NE(npc, nullptr);
    test::GiveRootFrame(*npc->instance);
    npc->threat.ApplyDifficulty();
    return *npc;
  }
  // The flag is what sets this instance apart from the plain ones that other tests use as threat
  // sources.
  zyn::Instance& Player(uint32_t id, const zyn::Vector3& at) {
    zyn::Instance& player = world.AddInstance(id, at);
    player.flags |= zyn::Instance::kPlayerFlag;
    return player;
  }
  // Threat from `source` now, forced so that the source is blamed and the position adopted.
  static void Threaten(NpcComponent& npc, zyn::Instance& source) { npc.threat.AddThreatFrom(1.0f, source, false, false, true); }

  // Each double is declared before the ScopedService that refers to it, and so outlives it.
  ScriptedPresentation presentation;
  zyn::ScopedService<NpcPresentation> usePresentation{NpcPresentationSlot(), presentation};
  ScriptedVision vision;
  zyn::ScopedService<NpcVision> useVision{NpcVisionSlot(), vision};
  RecordingPlanner planner;
  zyn::ScopedService<zyn::PlannerObstacles> usePlanner{zyn::PlannerObstaclesSlot(), planner};
  test::NpcWorld world{kVisionLines};
};

TEST_F(NpcThreatVisionTest, AProbeThatSeesThePlayerAddsThreatFromHerByVisibilityDistanceAndApproach) {
  NpcComponent& npc = Born(10, {0, 0, 0, 0});
  // Three probes exist although the second row names a bone the skeleton lacks: rows are not
  // filtered at creation but when matrices are submitted.
  ASSERT_EQ(presentation.made, 3u) << "one probe per row";
  zyn::Instance& player = Player(20, {0, -1000, 0, 0});
  // The camera stands where the player does and looks along +y, straight at the NPC at the origin.
  vision.observer = {&player, 0.5f, {0, -1000, 0, 0}, {0, 1, 0, 0}};
  const uint32_t first = 1;

  // The row's threshold is 10 and the comparison is strict: 10 samples see nothing, 11 do.
  presentation.samples[first] = 10;
  EXPECT_FALSE(npc.threat.UpdateVision(1.0f)) << "not above the threshold";
  EXPECT_EQ(npc.threat.transient, 0.0f);

  presentation.samples[first] = 11;
  ASSERT_TRUE(npc.threat.UpdateVision(1.0f));
  // Visibility 0.5, straight along the camera axis (1), 500 / 1000 beyond the reference,
  // nearer than anything the frame before saw; weight 3 a second.
  EXPECT_FLOAT_EQ(npc.threat.transient, 3.0f * 0.5f * 0.5f);
  EXPECT_EQ(npc.threat.Source(), &player);
  ASSERT_EQ(vision.watched.size(), 1u);
  EXPECT_FLOAT_EQ(vision.watched[0].second, 4.0f);
  // The distance of this sighting is kept, and the next one is compared with it to decide whether
  // she came nearer.
  EXPECT_FLOAT_EQ(npc.threat.nearestSeen, 1000.0f);
  EXPECT_FLOAT_EQ(presentation.submitted[first].m[0][0], 2.0f) << "the probe's axes take its scale";

  // Clearing the sum lets the next check read one update's threat alone. `nearestSeen` is left as
  // it is, since the approach is judged against it.
  npc.threat.transient = 0.0f;
  // Only the player moves; the observer's camera stays at -1000. The expected factor 500 / 800
  // therefore shows that distance is measured to the player, giving 3 * 0.5 * 0.625 = 0.9375.
  player.position = {0, -800, 0, 0};
  ASSERT_TRUE(npc.threat.UpdateVision(1.0f));
  EXPECT_FLOAT_EQ(npc.threat.transient, 3.0f * 0.5f * (500.0f / 800.0f)) << "nearer than before";
  npc.threat.transient = 0.0f;
  // Nothing has moved, so the distance equals the last one. Equal counts as not nearer, and 0.9375
  // is halved to 0.46875.
  ASSERT_TRUE(npc.threat.UpdateVision(1.0f));
  EXPECT_FLOAT_EQ(npc.threat.transient, 3.0f * 0.5f * (500.0f / 800.0f) * 0.5f) << "no nearer: the receding factor";

  npc.threat.transient = 0.0f;
  presentation.samples[first] = 100001;
  EXPECT_FALSE(npc.threat.UpdateVision(1.0f)) << "a count past 100000 is no answer";
  EXPECT_EQ(npc.threat.transient, 0.0f);
}

TEST_F(NpcThreatVisionTest, ProbeRowsOutsideTheSkeletonOrModelAreSkippedAndSectionsTakeTheirMatrix) {
  NpcComponent& npc = Born(10, {0, 0, 0, 0});
  vision.observer = {nullptr, 1.0f, {0, -400, 0, 0}, {0, 1, 0, 0}};
  // No samples are scripted yet, so this call matters for the matrices it submits and its result
  // is not looked at.
  npc.threat.UpdateVision(1.0f);
  // `count` is used because indexing the map would insert the very key being tested for.
  EXPECT_EQ(presentation.submitted.count(1), 1u) << "bone 0";
  EXPECT_EQ(presentation.submitted.count(2), 0u) << "bone 5 of a one-bone skeleton";
  ASSERT_EQ(presentation.submitted.count(3), 1u) << "collision section 2";
  EXPECT_FLOAT_EQ(presentation.submitted[3].m[3][2], 80.0f);

  // Without a player the threat comes from just below the camera.
  presentation.samples[3] = 50;
  ASSERT_TRUE(npc.threat.UpdateVision(1.0f));
  EXPECT_GT(npc.threat.transient, 0.0f);
  EXPECT_FLOAT_EQ(npc.threat.lastThreatPosition.y, -400.0f);
  EXPECT_FLOAT_EQ(npc.threat.lastThreatPosition.z, -20.0f);
  EXPECT_TRUE(vision.watched.empty());

  // Probe 2 was never submitted, yet it must be released like the others because it was created.
  // The fixture's destructor removes all NPCs again, by then from an empty array.
  NpcComponentArray().RemoveAll();
  EXPECT_EQ(presentation.released, (std::vector<uint32_t>{1, 2, 3})) << "the NPC's end releases its probes";
}

TEST_F(NpcThreatVisionTest, NpcsThreatenedByOneSourceShareOnePoolObstacleUntilTheLastLetsGo) {
  NpcComponent& a = Born(10, {0, 0, 0, 0});
  NpcComponent& b = Born(11, {300, 0, 0, 0});
  zyn::Instance& source = world.AddInstance(20, {0, -400, 0, 0});
  Threaten(a, source);
  Threaten(b, source);
  a.threat.UpdateObstacle();
  b.threat.UpdateObstacle();
  ASSERT_EQ(planner.glues.size(), 1u) << "one obstacle for the source";
  // The second user gets the same glue, but joining the entry still causes a placement, hence two
  // placements for one glue.
  ASSERT_EQ(planner.placements.size(), 2u) << "each new user places it at its threat";
  EXPECT_FLOAT_EQ(planner.placements[0].centre.y, -400.0f);
  EXPECT_FLOAT_EQ(planner.placements[0].half.x, 150.0f);
  EXPECT_FLOAT_EQ(planner.placements[0].half.z, 100.0f);
  EXPECT_EQ(planner.placements[0].classMask, 0xFFFFu) << "no class mask given: every class";
  // Each NPC counts once as a user; the glue is given back when the count falls to zero.
  EXPECT_EQ(GetThreatObstaclePool().Entry(0).users, 2);

  world.clock.now += 100;
  a.threat.UpdateObstacle();
  EXPECT_EQ(planner.placements.size(), 2u) << "placed again at most every 500 ms";
  // 100 + 400 makes exactly 500 ms since the placement, so the limit is inclusive. It is also well
  // inside the 2 s of memory, so the threat is still remembered.
  world.clock.now += 400;
  a.threat.UpdateObstacle();
  EXPECT_EQ(planner.placements.size(), 3u);

  a.threat.ReleaseObstacle();
  EXPECT_TRUE(planner.released.empty()) << "b still uses it";
  b.threat.ReleaseObstacle();
  ASSERT_EQ(planner.released.size(), 1u);
  EXPECT_EQ(planner.released[0], planner.glues[0].get());
  // An entry without a source is a free one, so releasing the last use must clear the handle as
  // well as the glue.
  EXPECT_FALSE(GetThreatObstaclePool().Entry(0).source.IsSet());
}

// Both NPCs stand at one point and so do both sources, so nothing but the handle can tell the two
// threats apart.
TEST_F(NpcThreatVisionTest, AGoneSourceFreesItsEntryAndNeverMatchesAnotherInstance) {
  NpcComponent& npc = Born(10, {0, 0, 0, 0});
  NpcComponent& other = Born(11, {0, 0, 0, 0});
  zyn::Instance& source = world.AddInstance(20, {0, -400, 0, 0});
  zyn::Instance& successor = world.AddInstance(21, {0, -400, 0, 0});
  Threaten(npc, source);
  npc.threat.UpdateObstacle();
  ASSERT_EQ(planner.glues.size(), 1u);
  zyn::FreeInstanceSlot(source.handle.slotIndex);  // its handle is stale from now on

  Threaten(other, successor);
  // `npc` has not let go of the entry yet. Looking for an entry for the successor is what clears
  // the one whose source no longer exists.
  other.threat.UpdateObstacle();
  ASSERT_EQ(planner.released.size(), 1u) << "the gone source's entry is freed";
  EXPECT_EQ(GetThreatObstaclePool().Entry(0).source, successor.handle) << "and taken afresh, never matched";
  // The count starts again at 1: the use that `npc` held belonged to the old source and must not
  // carry over.
  EXPECT_EQ(GetThreatObstaclePool().Entry(0).users, 1);
  // Entry 0 now belongs to the successor, so `npc` may not go on using it. Glue 1 was for the old
  // source, glue 2 for the successor, and glue 3 is its own.
  npc.threat.UpdateObstacle();
  EXPECT_EQ(planner.glues.size(), 3u) << "its source gone, the NPC keeps an obstacle of its own";
  other.threat.ReleaseObstacle();
  npc.threat.ReleaseObstacle();
  // Three glues made, three released: `npc` lets go of its own and does not release the entry it
  // lost a second time.
  EXPECT_EQ(planner.released.size(), 3u);
}

TEST_F(NpcThreatVisionTest, AFullPoolFallsBackToTheNpcsOwnObstacle) {
  std::vector<NpcComponent*> holders;
  // A different source for each holder, because a shared source would reuse an entry and leave the
  // pool with room.
  for (uint32_t i = 0; i < ThreatObstaclePool::kEntries; ++i) {
    NpcComponent& holder = Born(30 + i, {0, 0, 0, 0});
    Threaten(holder, world.AddInstance(40 + i, {0, -400, 0, 0}));
    holder.threat.UpdateObstacle();
    holders.push_back(&holder);
  }
  NpcComponent& late = Born(50, {0, 0, 0, 0});
  Threaten(late, world.AddInstance(51, {0, -400, 0, 0}));
  const size_t placed = planner.placements.size();
  late.threat.UpdateObstacle();
  EXPECT_EQ(planner.placements.size(), placed + 1);
  // The late NPC's placement must use a glue that no entry holds; otherwise it would move another
  // source's obstacle.
  for (int32_t slot = 0; slot < ThreatObstaclePool::kEntries; ++slot)
    EXPECT_NE(planner.placements.back().glue, GetThreatObstaclePool().Entry(slot).obstacle) << slot;
  // Every use is handed back, since the pool is reached through a global getter and other tests
  // expect to find entry 0 free.
  for (NpcComponent* holder : holders) holder->threat.ReleaseObstacle();
  late.threat.ReleaseObstacle();
}

TEST_F(NpcThreatVisionTest, AForgottenThreatReleasesTheObstacleAndCentresATrackingHead) {
  // Standing away from the origin gives the newborn check its force: from (300, 300) the origin
  // lies 45 degrees off the -y facing, so a head turned to an unset position would not read 0.
  NpcComponent& npc = Born(10, {300, 300, 0, 0});
  zyn::Instance& source = world.AddInstance(20, {700, 300, 0, 0});  // 90 degrees off the facing
  npc.threat.SetHeadTracking(true);
  const zyn::VariableRef angle(npc.instance->handle, "npcheadtrack_angletotarget");
  const zyn::VariableRef since(npc.instance->handle, "npcheadtrack_timesincemajoryawchange");
  // Newborn, its creation stamps are fresh but no threat has placed a position: nothing is
  // kept around the world's origin and the head stays centred.
  npc.threat.Update(0.5f);
  EXPECT_TRUE(planner.placements.empty());
  EXPECT_FLOAT_EQ(angle.GetFloat(), 0.0f);

  Threaten(npc, source);
  npc.threat.Update(0.5f);
  // The source lies along +x from an NPC facing -y. The absolute value leaves open which side
  // counts as positive.
  EXPECT_NEAR(std::fabs(angle.GetFloat()), 90.0f, 0.01f);
  EXPECT_FLOAT_EQ(since.GetFloat(), 0.0f) << "a major change of yaw";
  ASSERT_EQ(planner.glues.size(), 1u) << "the hold step keeps the obstacle while remembered";
  npc.threat.Update(0.5f);
  EXPECT_FLOAT_EQ(since.GetFloat(), 0.5f) << "the yaw kept: the frame's time added";

  // Past the 2 s of memory, so the next update treats the threat as forgotten.
  world.clock.now += 2500;
  npc.threat.Update(0.5f);
  EXPECT_FLOAT_EQ(angle.GetFloat(), 0.0f);
  // Centring the head writes a fixed 10 here; it neither restarts the time at 0 nor adds the
  // frame's 0.5.
  EXPECT_FLOAT_EQ(since.GetFloat(), 10.0f);
  EXPECT_EQ(planner.released.size(), 1u) << "the release step";

  // Off, nothing is written; switching off centres the head at once.
  angle.SetFloat(33.0f);
  npc.threat.SetHeadTracking(false);
  EXPECT_FLOAT_EQ(angle.GetFloat(), 0.0f);
  // 33 is neither the centred 0 nor the 90 of the source, so any write by the update would show.
  angle.SetFloat(33.0f);
  npc.threat.Update(0.5f);
  EXPECT_FLOAT_EQ(angle.GetFloat(), 33.0f);
  // The variables live with the handle, which later tests make again.
  angle.Remove();
  since.Remove();
}

TEST_F(NpcThreatVisionTest, ListsTheDataNamesOutsideItsSectionAreRefusedAtLoad) {
  const char* why = nullptr;
  // The untouched data has to pass first, so that each refusal below can be put down to the one
  // list changed before it.
  ASSERT_TRUE(CheckNpcData(&world.data.Data(), world.data.Section(), world.data.Size(), &why)) << why;
  // Just past the section's end: one element there lies outside it.
  const auto* past = static_cast<const uint8_t*>(world.data.Section()) + world.data.Size();

  // The state is reached through a const pointer, so the cast is needed to edit the loaded data in
  // place.
  auto& obstacle = const_cast<ThreatStateDef&>(world.data.Data().threatConfig.states.Get()[0]).obstacleDescription;
  obstacle.layers = reinterpret_cast<const int32_t*>(past);
  obstacle.layerCount = 1;
  EXPECT_FALSE(CheckNpcData(&world.data.Data(), world.data.Section(), world.data.Size(), &why));
  // The pointer still leads past the end; with a count of zero there is no element to lie outside,
  // so it is not held against the data.
  obstacle.layerCount = 0;
  EXPECT_TRUE(CheckNpcData(&world.data.Data(), world.data.Section(), world.data.Size(), &why)) << "an empty list";

  NpcAimEvadeTuning& aim = world.data.Data().aimEvade;
  aim.armour = reinterpret_cast<const NpcArmourPiece*>(past);
  aim.armourCount = 1;
  EXPECT_FALSE(CheckNpcData(&world.data.Data(), world.data.Section(), world.data.Size(), &why));
  // Leaves the list empty again, so the world does not end its life with a count over memory
  // outside the section.
  aim.armourCount = 0;
}

}  // namespace
