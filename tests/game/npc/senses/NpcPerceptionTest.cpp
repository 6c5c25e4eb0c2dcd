// An NPC's perception services: the sweeps and their throttle, remembering, the target
// information cache, noticing at a point, and the friend-exposure and observation queries.
#include <gtest/gtest.h>

#include <string>

#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSweeps.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Puts NPCs built from one small definition into a world and checks what they sense, by geometry
// and by time. The tests move world.clock.now by hand, then call a sweep or a query and read the
// sense memory, the target cache or the counters it left. Positions are chosen around the fixed
// facing along -y, so a negative y is ahead and a positive y behind. The fixture gives each of its
// tests a new world, while the eye test builds its own because its definition needs one more line.
constexpr const char* kWatchLines =
    "npc alliance 2\n"
    "npc spawn-group 4\n"
    "npc sense-duration 5\n"
    "npc range 100\n"
    "npc-sense-shape 1500 120 30 30 0 0\n";

class NpcPerceptionTest : public ::testing::Test {
 protected:
  /// An NPC facing -y (no rotation), as every NPC here is born.
  NpcComponent* Spawn(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* npc = world.Spawn(id, at);
    EXPECT_NE(npc, nullptr);
    return npc;
  }

  test::NpcWorld world{kWatchLines};
};

TEST_F(NpcPerceptionTest, SweepsAreThrottledAcrossNpcsAndPerNpc) {
  NpcComponent* a = Spawn(10, {0, 0, 0, 0});
  NpcComponent* b = Spawn(11, {3000, 0, 0, 0});
  NpcComponent* c = Spawn(12, {6000, 0, 0, 0});
  // All three sweep at the same clock value, which passes because none has swept before. It also
  // gives them the same last sweep time, so that after one interval they fall due together and
  // compete.
  for (NpcComponent* npc : {a, b, c})
    EXPECT_TRUE(npc->senses.SweepRegistered(SenSys::kSenseEveryKind)) << "one that never swept is never held back";
  world.clock.now += SenSys::kSweepIntervalMs;
  EXPECT_TRUE(a->senses.SweepRegistered(SenSys::kSenseEveryKind));
  EXPECT_TRUE(b->senses.SweepRegistered(SenSys::kSenseEveryKind));
  EXPECT_FALSE(c->senses.SweepRegistered(SenSys::kSenseEveryKind)) << "a third in the same millisecond";
  // One millisecond is enough for the limit shared between NPCs to let c through, but a swept just
  // 1 ms ago and is still held by its own interval.
  world.clock.now += 1;
  EXPECT_TRUE(c->senses.SweepRegistered(SenSys::kSenseEveryKind));
  EXPECT_FALSE(a->senses.SweepRegistered(SenSys::kSenseEveryKind)) << "250 ms have not passed for it";
  // Two sweeps were refused, c's by the shared limit and a's by its own interval. The count of 1
  // shows that the second kind is not counted as throttled.
  EXPECT_EQ(SenSys::GetSensableLists().counts.throttled, 1u) << "only the refusal for the others' sweeps";
}

TEST_F(NpcPerceptionTest, ASweepSeesARegisteredHostileInItsConeAndNotBehindIt) {
  NpcComponent* watch = Spawn(10, {0, 0, 0, 0});
  NpcComponent* ahead = Spawn(11, {0, -800, 0, 0});
  NpcComponent* behind = Spawn(12, {0, 800, 0, 0});
  // All three come from the same definition with alliance 2, so the two candidates must be moved
  // to another alliance before they can count as hostile.
  ahead->alliance = 5;
  behind->alliance = 5;
  watch->revealed = true;
  world.clock.now += SenSys::kSweepIntervalMs;
  ASSERT_TRUE(watch->senses.SweepRegistered(SenSys::kSenseEveryKind));
  const SenSys::SenseMemoryEntry* seen = watch->senses.FindEntry(ahead->instance, SenSys::kSenseSeen, 0);
  ASSERT_NE(seen, nullptr);
  // The definition's sense-duration of 5 is in seconds and the clock in milliseconds, hence 5000.
  EXPECT_EQ(seen->expiryTime, world.clock.now + 5000) << "the definition's duration";
  EXPECT_EQ(watch->senses.FindEntry(behind->instance, SenSys::kSenseEveryKind, 0), nullptr);
  EXPECT_EQ(SenSys::GetSensableLists().counts.sensedNpcs, 1u);

  world.clock.now += SenSys::kSweepIntervalMs;
  watch->revealed = false;
  // The entry from the first sweep would live for 5000 ms and only one interval has passed, so
  // without this the count below would not be 0 whatever the second sweep did.
  watch->senses.ForgetAll();
  ASSERT_TRUE(watch->senses.SweepRegistered(SenSys::kSenseEveryKind));
  EXPECT_EQ(watch->senses.EntryCount(), 0u) << "an NPC not yet revealed takes no notice";
}

TEST_F(NpcPerceptionTest, RememberingForANegativeTimeLastsTenDays) {
  NpcComponent* watch = Spawn(10, {0, 0, 0, 0});
  zyn::Instance& crate = world.AddInstance(20, {100, 0, 0, 0});
  watch->RememberInstance(&crate, -1.0f);
  const SenSys::SenseMemoryEntry* entry = watch->senses.FindEntry(&crate, SenSys::kSenseSeen, 0);
  ASSERT_NE(entry, nullptr);
  // Ten days are 864000 seconds, or 864000000 ms, which still fits the unsigned 32-bit product.
  EXPECT_EQ(entry->expiryTime, world.clock.now + 864000u * 1000u);
  // A null instance is ignored: the crate's entry stays the single one.
  watch->RememberInstance(nullptr, 5.0f);
  EXPECT_EQ(watch->senses.EntryCount(), 1u);
}

TEST_F(NpcPerceptionTest, TheTargetInfoCacheMeasuresOncePerFrameAndKeepsPlayers) {
  NpcComponent* watch = Spawn(10, {0, 0, 0, 0});
  zyn::Instance& player = world.AddInstance(20, {0, -300, 0, 0});
  player.flags |= zyn::Instance::kPlayerFlag;
  EXPECT_FLOAT_EQ(watch->GetTargetInfo(player).distance, 300.0f);
  // The clock has not moved, so the cached 300 must come back although the player now stands at
  // 400. Advancing the clock is what makes the next call measure again.
  player.position.y = -400.0f;
  EXPECT_FLOAT_EQ(watch->GetTargetInfo(player).distance, 300.0f) << "this frame's measure";
  world.clock.now += 33;
  EXPECT_FLOAT_EQ(watch->GetTargetInfo(player).distance, 400.0f);
  // Five more instances, at distances 100 to 500, go through the cache after the player, four of
  // them no farther away than he is or at his own distance. His entry must still be found by
  // handle afterwards.
  for (uint32_t i = 0; i < 5; ++i) {
    zyn::Instance& other = world.AddInstance(30 + i, {0, -100.0f * static_cast<float>(i + 1), 0, 0});
    watch->RefreshTargetInfo(other);
  }
  bool kept = false;
  for (const TargetInfoCache& entry : watch->targetInfo) kept = kept || entry.handle == player.handle;
  EXPECT_TRUE(kept) << "a player's entry is never given up";
}

TEST_F(NpcPerceptionTest, NoticingByAwarenessOrBySight) {
  NpcComponent* watch = Spawn(10, {0, 0, 0, 0});
  const zyn::Vector3 close = {0, 0, 240, 0};  // 90 above its eye at 150
  const zyn::Vector3 ahead = {0, -1000, 100, 0};
  const zyn::Vector3 behind = {0, 1000, 100, 0};
  // The point is 240 - 150 = 90 from the eye, inside the range of 100, and so is noticed without
  // the senses being asked. The points at y -1000 and 1000 are far outside that range and depend
  // on the sense shapes.
  EXPECT_TRUE(watch->CanSense(close, 0.0f, 0.0f, nullptr, false, 0)) << "within its range of 100";
  EXPECT_FALSE(watch->CanSense(ahead, 0.0f, 0.0f, nullptr, false, 0)) << "senses not asked";
  EXPECT_TRUE(watch->CanSense(ahead, 0.0f, 0.0f, nullptr, true, 0));
  EXPECT_FALSE(watch->CanSense(behind, 0.0f, 0.0f, nullptr, true, 0));
  zyn::Instance& source = world.AddInstance(20, {0, -1000, 0, 0});
  // The point behind was refused just above, so a true result can only come from the source's own
  // position ahead.
  EXPECT_TRUE(watch->CanSense(behind, 0.0f, 0.0f, &source, true, 0)) << "the source's point is tested";
  source.flags |= zyn::Instance::kQueuedForRemoval;
  EXPECT_FALSE(watch->CanSense(behind, 0.0f, 0.0f, &source, true, 0)) << "a source on its way out";
}

TEST(NpcEyeTest, AwarenessIsMeasuredFromTheEyeBoneWhereverTheNpcNowStands) {
  // Its eye is bone 1 (marker kind 1 in the low byte, the index in the high half).
  test::NpcWorld world{std::string(kWatchLines) + "npc eye-marker 65537\n"};
  // The transform table is reached through a free function and is not part of this test's world,
  // so it is constructed here before a pose is created, and once more as the last step.
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  NpcComponent* watch = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(watch, nullptr);
  // Builds a new query on every call, so the start point reflects the pose and position of that
  // moment and not those of an earlier check.
  const auto startOfQuery = [&] {
    NpcSightQuery query;
    query.Init(watch->instance, nullptr);
    return query.GetStartPoint();
  };
  // Compares exactly, without a tolerance: the eye point and the sight query must agree in all
  // three coordinates, or awareness and sight would be measured from different places.
  const auto expectEyeAt = [&](float x, float z, const char* why) {
    const zyn::Vector3 eye = NpcEyePoint(*watch);
    const zyn::Vector3 query = startOfQuery();
    EXPECT_EQ(eye.x, x) << why;
    EXPECT_EQ(eye.z, z) << why;
    EXPECT_TRUE(eye.x == query.x && eye.y == query.y && eye.z == query.z) << why << ": the query's own start";
  };
  expectEyeAt(0, 150, "no pose: 150 above it");

  zyn::TransformComponent* pose = zyn::TransformComponent::Create(*watch->instance);
  // Two matrices are the least that make index 1, the eye bone, valid.
  pose->AllocateMatrices(2, false);
  pose->current[1].BuildTranslation({0, 0, 170, 0});
  expectEyeAt(0, 170, "at its eye bone");
  // From the bone at 170 the point is 95 away and within 100. From the default eye at 150 it would
  // be 115 away and missed, so this passes only if the bone is used.
  EXPECT_TRUE(watch->CanSense({0, 0, 265, 0}, 0.0f, 0.0f, nullptr, false, 0)) << "95 above the bone";

  watch->instance->position = {400, 0, 0, 0};
  // The bone's matrix holds a place in the world, not an offset from the NPC, so the 400 has to be
  // written here as well as in the instance's position.
  pose->current[1].BuildTranslation({400, 0, 120, 0});
  expectEyeAt(400, 120, "moved and crouched: the bone's new place");
  EXPECT_FALSE(watch->CanSense({0, 0, 265, 0}, 0.0f, 0.0f, nullptr, false, 0)) << "where it stood";
  EXPECT_TRUE(watch->CanSense({400, 0, 215, 0}, 0.0f, 0.0f, nullptr, false, 0));
  zyn::TransformComponentTable().Construct("TransformComponentArray");
}

TEST_F(NpcPerceptionTest, AFriendFarOrBehindIsHiddenWhateverTheLine) {
  NpcComponent* watch = Spawn(10, {0, 0, 0, 0});
  NpcComponent* mate = Spawn(11, {0, -300, 0, 0});
  EXPECT_FALSE(watch->IsFriendHidden(mate->instance, mate->instance->position)) << "ahead, near, clear";
  // Each move changes one condition: 560 ahead breaks the distance limit alone, and 300 behind is
  // near enough but on the wrong side. A null friend counts as hidden.
  mate->instance->position = {0, -560, 0, 0};
  EXPECT_TRUE(watch->IsFriendHidden(mate->instance, mate->instance->position)) << "beyond 550";
  mate->instance->position = {0, 300, 0, 0};
  EXPECT_TRUE(watch->IsFriendHidden(mate->instance, mate->instance->position)) << "behind";
  EXPECT_TRUE(watch->IsFriendHidden(nullptr, mate->instance->position));
}

TEST_F(NpcPerceptionTest, AnNpcAloneInItsSpawnGroupIsNeverObserved) {
  NpcComponent* watch = Spawn(10, {0, 0, 0, 0});
  NpcComponent* stranger = Spawn(11, {0, 300, 0, 0});
  stranger->spawnGroupId = 9;
  // The watch itself belongs to group 4 through its definition, so false here shows that an NPC is
  // not taken as its own observer.
  EXPECT_FALSE(NpcComponent::IsObservedByGroup(watch->instance, 4)) << "the only NPC of group 4";
  stranger->instance->position = {0, -300, 0, 0};
  EXPECT_FALSE(NpcComponent::IsObservedByGroup(watch->instance, 4)) << "in view, but of group 9";
  // Group 0 stands for any group, so the same stranger that group 4 excluded now counts.
  EXPECT_TRUE(NpcComponent::IsObservedByGroup(watch->instance, 0)) << "any NPC: the stranger in view";
  EXPECT_TRUE(NpcComponent::IsObservedByGroup(watch->instance, 9));
  zyn::Instance& crate = world.AddInstance(20, {0, 0, 0, 0});
  EXPECT_FALSE(NpcComponent::IsObservedByGroup(&crate, 0)) << "no NPC component";
}

}  // namespace
