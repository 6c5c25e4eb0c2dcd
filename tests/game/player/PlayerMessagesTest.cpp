/*
 * Sends events and queries to a player instance through the engine's message path and checks the
 * state, the counts and the queue they leave behind. The fixture births one player with an
 * attached record and a counting camera; a test adds recording services where it has to see calls
 * going out. A message may be acted on at once, queued in deferredMessages, both, dropped or
 * ignored, and the tests tell these apart by the message counts and the queue length. The counts
 * are shared by the process and reset for each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/AttachmentTable.h"
#include "game/physics/SegmentLinks.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/world/PlayerGroundQuery.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/MarkupFixtures.h"

namespace player_messages_test {

using zyn::Instance;
using zyn::MakeEventId;
using zyn::Player;

// Stands in for the camera and counts the switches to free and to normal mode separately. The
// other calls do nothing, and GetView reports that there is no view.
class CountingCamera final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(Instance&, bool free) override { ++(free ? freeCalls : normalCalls); }
  bool GetView(Instance&, zyn::PlayerCameraView*) override { return false; }
  void BindView(Instance&, int32_t, int32_t) override {}
  void RemoveCamera(Instance&) override {}
  int freeCalls = 0;
  int normalCalls = 0;
};

class RecordingSegmentLinks final : public zyn::SegmentLinks {
 public:
  // The defaulted comparison lets a test compare the whole vector of releases at once, which
  // checks the instance, the segment and the number of calls together.
  struct Release {
    Instance* instance;
    int16_t segment;
    bool operator==(const Release&) const = default;
  };
  void ReleaseSegmentLink(Instance& instance, int16_t segment) override { released.push_back({&instance, segment}); }
  std::vector<Release> released;
};

class RecordingAttachmentTable final : public zyn::AttachmentTable {
 public:
  void RemoveEntriesNaming(Instance& instance) override { removed.push_back(&instance); }
  std::vector<Instance*> removed;
};

/// Counts the refreshes of her probes that were forced.
class ForceCountingProbes final : public zyn::PlayerGroundProbes {
 public:
  // Counts just the forced calls. It returns false and leaves the result unwritten, so the player
  // gets no probe data from this double.
  bool RefreshElement(Instance&, int32_t, bool force, zyn::PlayerProbeResult*) override {
    forced += force ? 1 : 0;
    return false;
  }
  void SetProbeOrigin(Instance&, const zyn::Vector3&) override {}
  void SetProbeDirection(Instance&, const zyn::Vector3&) override {}
  int forced = 0;
};

/// Keeps each record and mode asked and answers a set word.
class RecordingGroundQuery final : public zyn::PlayerGroundQuery {
 public:
  // The record is stored by value, so a test can still inspect it after the caller has changed or
  // discarded its own.
  uint32_t Answer(const zyn::RegionQueryRecord& record, int32_t mode) override {
    asked.push_back(record);
    modes.push_back(mode);
    return answer;
  }
  std::vector<zyn::RegionQueryRecord> asked;
  std::vector<int32_t> modes;
  uint32_t answer = 0;
};

class PlayerMessagesTest : public testing::Test {
 protected:
  // The slide angle is written and the record attached before PlayerCreation, so the player finds
  // both at birth. The camera is installed even earlier, because members are initialised before
  // the constructor body runs.
  PlayerMessagesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerMessageCounts() = {};
    hero = &world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Set<uint16_t>(zyn::PlayerRecordField::kSlideAngle, 60);
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
  }
  ~PlayerMessagesTest() override { zyn::GetPlayerList().Clear(); }

  // Two overloads carry the payload either as a number or as a pointer. A bare 0 would fit both
  // and be ambiguous, which is why the tests write uintptr_t{0}.
  void Send(const char* name, uintptr_t data) {
    Instance::SendMessage(hero, MakeEventId(name), reinterpret_cast<const void*>(data));
  }
  void Send(const char* name, const void* data) { Instance::SendMessage(hero, MakeEventId(name), data); }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record;
  CountingCamera camera;
  // Declared after camera, so it is destroyed first and the service slot does not outlive the
  // object it names.
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), camera};
  Instance* hero = nullptr;
  Player* player = nullptr;
};

TEST_F(PlayerMessagesTest, TheCheatTwiceStopsGravityAndDispatchesOnceButFreesTheCameraTwice) {
  ASSERT_NE(player, nullptr);
  Send("evControlCheat", 1);
  // The cheat is already on, so this second message dispatches nothing and the count stays at 1.
  // The camera is told again all the same, which makes two free calls.
  Send("evControlCheat", 1);
  EXPECT_NE(player->stateFlags & Player::kStateSkewCheat, 0u);
  EXPECT_EQ(player->forceTable.IsEnabled(), 0);
  EXPECT_EQ(player->forceTable.Slot(zyn::PlayerForceTable::kVerticalSpeedSlot).frame, 0u);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, 1u);
  EXPECT_EQ(camera.freeCalls, 2);

  // Gives her a launch speed to lose: switching the cheat off clears the upward part, puts default
  // gravity back in the vertical slot and enables the force table again.
  player->launchVelocity = {1.0f, 2.0f, 3.0f, 0.0f};
  Send("evControlCheat", uintptr_t{0});
  EXPECT_EQ(player->stateFlags & Player::kStateSkewCheat, 0u);
  EXPECT_EQ(player->forceTable.IsEnabled(), 1);
  EXPECT_EQ(player->forceTable.Slot(zyn::PlayerForceTable::kVerticalSpeedSlot).vector.z, zyn::kDefaultGravity);
  EXPECT_EQ(player->launchVelocity.z, 0.0f);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, 2u);
  EXPECT_EQ(camera.normalCalls, 1);
}

TEST_F(PlayerMessagesTest, SlideSlopeIsSetInFourThousandNinetySixthsAndResetFromTheRecord) {
  // The payload is the cosine times 4096, so 2048 means 0.5. Both quotients are exact in a float
  // and can be compared for equality, while the cosine of the record's 60 degrees is computed and
  // needs a tolerance.
  Send("evPhysicsSetSlideSlope", 4096);
  EXPECT_EQ(player->slideSlopeCos, 1.0f);
  Send("evPhysicsSetSlideSlope", 2048);
  EXPECT_EQ(player->slideSlopeCos, 0.5f);
  Send("evPhysicsResetSlideSlope", uintptr_t{0});
  EXPECT_NEAR(player->slideSlopeCos, 0.5f, 1e-6f) << "cos 60 degrees";
}

TEST_F(PlayerMessagesTest, TheLookAtPointPacksDistanceLowAndHoldTimeHigh) {
  // The fourth float carries two values, the hold time times 65536 plus the distance. Here 65836
  // splits into a hold time of 1 and a distance of 300.
  const float look[4] = {1.0f, 2.0f, 3.0f, 65536.0f + 300.0f};
  Send("evActionSetLookAtPoint", look);
  EXPECT_EQ(player->lookDistance, 300.0f);
  EXPECT_EQ(player->lookHoldTime, 1.0f);
  EXPECT_EQ(player->lookPoint.y, 2.0f);
  EXPECT_NE(player->flagWord & Player::kFlagLookActive, 0u);
  Send("evActionResetLookAtPoint", uintptr_t{0});
  EXPECT_EQ(player->flagWord & Player::kFlagLookActive, 0u);
  EXPECT_EQ(player->lookDistance, 0.0f);
  EXPECT_EQ(player->lookHoldTime, 0.0f);
}

TEST_F(PlayerMessagesTest, LosingAllItemsSendsOneLoseMessagePerItemType) {
  Send("evActionLoseAllInvItems", uintptr_t{0});
  // The count covers the message that was sent and the 28 it causes in turn, one for each item
  // type. An empty queue shows that those were handled at once and not deferred.
  EXPECT_EQ(zyn::GetPlayerMessageCounts().handled, 1u + 28u);
  EXPECT_EQ(player->deferredMessages.Count(), 0u);
}

TEST_F(PlayerMessagesTest, TheFallIsDroppedWithoutGroundCollisionAndUnknownEventsAreQueued) {
  // A fall without ground collision is counted as dropped: it is neither dispatched nor kept for
  // later. With the flag back on, the same message is dispatched.
  player->physicsFlags &= ~Player::kPhysicsGroundCollision;
  Send("evPhysicsFall", 5);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, 0u);
  EXPECT_EQ(player->deferredMessages.Count(), 0u);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dropped, 1u);

  player->physicsFlags |= Player::kPhysicsGroundCollision;
  Send("evPhysicsFall", 5);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, 1u);

  Send("evSomethingNobodyNames", 9);
  ASSERT_EQ(player->deferredMessages.Count(), 1u);
  // The queue keeps the id and the payload of a message it does not know, so nothing of it is lost
  // while it waits.
  EXPECT_EQ(player->deferredMessages[0].id, MakeEventId("evSomethingNobodyNames"));
  EXPECT_EQ(player->deferredMessages[0].data, 9u);

  Send("evControlLookAround", uintptr_t{0});  // ignored: neither handled nor queued
  EXPECT_EQ(player->deferredMessages.Count(), 1u);

  // This flag does not stop an event the player does not recognise from being queued, so the
  // second one joins the first.
  player->physicsFlags |= Player::kPhysicsNoDeferred;
  Send("evSomethingNobodyNames", 9);
  EXPECT_EQ(player->deferredMessages.Count(), 2u) << "bit 11 holds back only the incoming ids";
}

TEST_F(PlayerMessagesTest, IntroductionResetsTheFallHeightsAndIsQueued) {
  hero->position = {0.0f, 0.0f, 250.0f, 0.0f};
  // Given a value so that the reset to zero can be seen. The first two heights take the instance's
  // z of 250, while the third is cleared.
  player->fallHeights[2] = 9.0f;
  Send("evInstanceIntroduced", uintptr_t{0});
  EXPECT_EQ(player->fallHeights[0], 250.0f);
  EXPECT_EQ(player->fallHeights[1], 250.0f);
  EXPECT_EQ(player->fallHeights[2], 0.0f);
  EXPECT_EQ(player->deferredMessages.Count(), 1u);

  // A relocation shifts the stored height by the same amount, 250 + 10 = 260. Otherwise the move
  // itself would count towards the height of a fall.
  const zyn::Vector3 delta = {0.0f, 0.0f, 10.0f, 0.0f};
  Send("evControlRelocateLocal", &delta);
  EXPECT_EQ(player->fallHeights[0], 260.0f);

  Send("evActionPuppetMode", uintptr_t{0});
  EXPECT_EQ(player->deferredMessages.Count(), 0u) << "puppet mode resets the queue";
}

TEST_F(PlayerMessagesTest, AChildLeavingOneOfHerModelSegmentsReleasesThatSegmentsLink) {
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  // The hero needs a hierarchy component of her own before a child can be attached to her.
  zyn::HierarchyComponent::Create(*hero);
  RecordingSegmentLinks links;
  zyn::ScopedService<zyn::SegmentLinks> useLinks(zyn::SegmentLinksSlot(), links);
  const struct {
    uint8_t kind;
    int16_t segment;
    // Whether a release is expected. It takes a model segment and a real index together: a bone or
    // key with segment 4 releases nothing, and neither does a model link without a segment.
    bool released;
  } cases[] = {{zyn::kSegmentModel, 4, true},
               {zyn::kSegmentBone, 4, false},
               {zyn::kSegmentKey, 4, false},
               {zyn::kSegmentModel, zyn::kNoSegment, false}};
  uint32_t uniqueId = 20;
  for (const auto& c : cases) {
    Instance& child = world.Add(uniqueId++);
    zyn::HierarchyComponent* childLinks = zyn::HierarchyComponent::Create(child);
    ASSERT_NE(childLinks, nullptr);
    childLinks->AttachTo(hero, c.kind, c.segment, zyn::kSegmentBone, 0);
    ASSERT_EQ(childLinks->parent, hero);
    // Emptied after attaching, so what is recorded next comes from Detach alone.
    links.released.clear();
    childLinks->Detach();  // tells her "evControlUnlink" with the child
    // The release names the hero and the segment on her side, not the child that leaves.
    const std::vector<RecordingSegmentLinks::Release> expected =
        c.released ? std::vector<RecordingSegmentLinks::Release>{{hero, c.segment}}
                   : std::vector<RecordingSegmentLinks::Release>{};
    EXPECT_EQ(links.released, expected) << int{c.kind} << " " << c.segment;
  }
  // An instance without a hierarchy component can still be named in the message. There is no
  // segment to read from it, so nothing is released.
  Instance& bare = world.Add(uniqueId);  // no attachment record at all
  links.released.clear();
  Send("evControlUnlink", &bare);
  EXPECT_TRUE(links.released.empty());
  EXPECT_EQ(player->deferredMessages.Count(), 0u) << "handled at once, never queued";
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
}

TEST_F(PlayerMessagesTest, LeavingTheRagdollTakesHerOutOfTheAttachmentTable) {
  RecordingAttachmentTable table;
  zyn::ScopedService<zyn::AttachmentTable> useTable(zyn::AttachmentTableSlot(), table);
  Send("evActionLeaveRagdoll", uintptr_t{0});
  // Comparing the whole vector also checks that she is taken out exactly once.
  EXPECT_EQ(table.removed, std::vector<Instance*>{hero});
  EXPECT_EQ(player->deferredMessages.Count(), 0u);
}

TEST_F(PlayerMessagesTest, LeavingPuppetModePlacesHerAndRefreshesHerVolumesAndHerGroundQuery) {
  zyn::MarkupTestManager markups;
  zyn::SetMarkupManager(&markups);
  test::ListedMarkupVolumes volumes;
  zyn::ScopedService<zyn::MarkupVolumeIndex> useVolumes{zyn::MarkupVolumeIndexSlot(), volumes};
  ForceCountingProbes probes;
  zyn::ScopedService<zyn::PlayerGroundProbes> useProbes{zyn::PlayerGroundProbesSlot(), probes};
  RecordingGroundQuery ground;
  zyn::ScopedService<zyn::PlayerGroundQuery> useGround{zyn::PlayerGroundQuerySlot(), ground};
  // Two different probe elements, so a forced refresh of both counts 2.
  record.Set<int16_t>(zyn::PlayerRecordField::kGroundProbe, 0);
  record.Set<int16_t>(zyn::PlayerRecordField::kFallProbe, 1);
  record.Set<int16_t>(zyn::PlayerRecordField::kInteractionVolume, 50);
  const int16_t depths[4] = {11, 22, 33, 44};
  for (uint32_t i = 0; i < 4; ++i) record.Set<int16_t>(zyn::PlayerRecordField::kWaterLevelDepths + 2 * i, depths[i]);
  player->hangOptions |= Player::kGroundQueryOn;
  // An odd counter; the query record is expected to carry its parity, 1.
  player->probeCounter = 5;
  player->probeBoxMin = {-1.0f, -2.0f, -3.0f, 0.0f};
  player->probeBoxMax = {1.0f, 2.0f, 3.0f, 0.0f};
  player->areaWord = 77;

  // A payload of 1 asks for puppet mode and 0 ends it, for the plain and the cinematic event
  // alike. The refreshes are expected on ending alone.
  const struct {
    const char* event;
    uintptr_t data;
    bool ends;
  } cases[] = {{"evActionPuppetMode", 1, false},
               {"evActionCinePuppetMode", 1, false},
               {"evActionPuppetMode", 0, true},
               {"evActionCinePuppetMode", 0, true}};
  for (const auto& c : cases) {
    probes.forced = 0;
    volumes.updates = 0;
    ground.asked.clear();
    // The ground answer is preset to 9 below. If the service is asked it becomes 600, and if not
    // the 9 survives, so query 9 shows whether a new answer was stored.
    ground.answer = c.ends ? 600u : 0u;
    player->groundAnswer = 9;
    // Set by hand before each case, so that the ending messages have a mode to leave and the other
    // two must keep it.
    player->physicsFlags |= Player::kPhysicsPuppet;
    Send(c.event, c.data);
    const std::string what = std::string(c.event) + " " + std::to_string(c.data);
    EXPECT_EQ(probes.forced, c.ends ? 2 : 0) << what << ": the ground tracker refreshes both her probes at once";
    EXPECT_EQ(volumes.updates, c.ends ? 1u : 0u) << what << ": her volumes are refreshed";
    EXPECT_EQ((player->physicsFlags & Player::kPhysicsPuppet) == 0, c.ends) << what;
    ASSERT_EQ(ground.asked.size(), c.ends ? 1u : 0u) << what;
    EXPECT_EQ(Instance::Query(hero, 9), c.ends ? 600u : 9u) << what;
  }
  // The list of records is cleared for each case, so this is the record of the last one. That case
  // has to be one that ends puppet mode, or the list would be empty here.
  const zyn::RegionQueryRecord& asked = ground.asked[0];
  EXPECT_EQ(ground.modes[0], zyn::kGroundQueryMode);
  EXPECT_EQ(asked.parity, 1);
  EXPECT_EQ(asked.boxMin.y, -2.0f);
  EXPECT_EQ(asked.boxMax.z, 3.0f);
  EXPECT_EQ(asked.area, 77u);
  const int16_t order[4] = {22, 11, 33, 44};  // the second depth leads
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(asked.values[i], order[i]) << i;
  EXPECT_EQ(player->groundQueryRecord.area, 77u) << "she keeps the record she asked";

  // With the query off the service is not asked, and the earlier 600 does not linger: the stored
  // answer is replaced by the value for no answer.
  player->hangOptions &= static_cast<uint8_t>(~Player::kGroundQueryOn);
  ground.asked.clear();
  Send("evActionPuppetMode", uintptr_t{0});
  EXPECT_TRUE(ground.asked.empty()) << "her query is off";
  EXPECT_EQ(Instance::Query(hero, 9), zyn::kNoGroundAnswer);

  // The volumes are released while the manager is still set. The manager is a local object, so the
  // shared pointer is cleared before it goes out of scope.
  zyn::ReleasePlayerMarkupVolumes(player->markupVolumes);
  zyn::SetMarkupManager(nullptr);
}

TEST_F(PlayerMessagesTest, TheFamilyRoutinesDoNothingForAnInstanceWithoutAPlayer) {
  // The crate has the player's message and query routines but never went through PlayerCreation,
  // so both have to cope with finding no player.
  Instance& crate = world.Add(8, &zyn::PlayerMessage, &zyn::PlayerQuery);
  Instance::SendMessage(&crate, MakeEventId("evControlCheat"), reinterpret_cast<const void*>(uintptr_t{1}));
  EXPECT_EQ(zyn::GetPlayerMessageCounts().handled, 0u);
  EXPECT_EQ(camera.freeCalls, 0);
  EXPECT_EQ(zyn::PlayerQuery(&crate, 1), 0x80000000u) << "the base answer";
}

TEST_F(PlayerMessagesTest, QueriesAnswerFromThePlayer) {
  // The whole word is written so that query 10 can be compared with it directly.
  player->stateFlags = 0x48;
  EXPECT_EQ(Instance::Query(hero, 1), 1u);
  EXPECT_EQ(Instance::Query(hero, 2), 0u);
  EXPECT_EQ(Instance::Query(hero, 10), 0x48u);
  EXPECT_EQ(Instance::Query(hero, 9), 1024u);
  EXPECT_EQ(Instance::Query(hero, 29), 0u) << "no health component";
  hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
  // Query 6 answers with the address of four floats, passed as an integer; index 2 is z.
  const auto* position = reinterpret_cast<const float*>(Instance::Query(hero, 6));
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position[2], 3.0f);
}

TEST_F(PlayerMessagesTest, LandingCarriedObjectAndItemQueries) {
  EXPECT_EQ(Instance::Query(hero, 362), 0u);
  player->landingTimer = 0.5f;
  EXPECT_EQ(Instance::Query(hero, 362), 1u) << "a landing timer running on";
  // The timer is cleared first, so the answer of 1 below rests on the landing byte alone. Either
  // of the two is enough.
  player->landingTimer = 0.0f;
  player->landing = 1;
  EXPECT_EQ(Instance::Query(hero, 362), 1u) << "the landing byte";

  EXPECT_EQ(Instance::Query(hero, 384), 0u) << "nothing carried";
  Instance& crate = world.Add(8);
  player->carriedInteraction = crate.handle;
  EXPECT_EQ(Instance::Query(hero, 384), reinterpret_cast<uintptr_t>(&crate));
  // The handle still points at the crate's slot, but the crate has unique id 8 and the handle now
  // says 9. The id is compared, so the query gives 0 and not the crate.
  player->carriedInteraction.uniqueId += 1;
  EXPECT_EQ(Instance::Query(hero, 384), 0u) << "a stale handle names nothing";

  // Without an inventory there is no item in use, no grapple item and no attack.
  for (const uint32_t query : {51u, 224u, 377u, 385u}) EXPECT_EQ(Instance::Query(hero, query), 0u) << query;
}

}  // namespace player_messages_test
