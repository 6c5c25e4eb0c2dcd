// The words of a family object's own record, the despawn countdown they drive, and the state
// handler of thrown objects without animation handling of their own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/families/FamilyDespawn.h"
#include "game/components/families/FamilyObjectMessages.h"
#include "game/components/families/FamilyObjectRecord.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownStateHandlers.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tests/support/QuietServices.h"

namespace zyn {
namespace family_object_messages_test {

// Keeps the instances taken out of the physics, in order and with repeats, so a test can check
// which one was released and that it happened once.
class ReleaseLog final : public ::test::QuietMultibodyClient {
 public:
  void RemoveInstance(Instance& instance) override { released.push_back(&instance); }
  std::vector<Instance*> released;
};

class FamilyObjectRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    // The component table is shared by the whole program. It is rebuilt before the arrow is made
    // and again in TearDown, so no hierarchy component passes from one test to the next.
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    arrow_ = &scene_.AddFamilyInstance(20);
    Describe(0, 7, -1);
  }
  void TearDown() override {
    // Some tests queue the arrow for removal. The request is withdrawn here, while the arrow and
    // the scene that made it still exist.
    ForgetInstanceRemoval(*arrow_);
    HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  // The arrow's object: a tagged thrown-object record with these words.
  void Describe(uint16_t flags, uint8_t animation, int16_t despawnTime, uint32_t size = sizeof(ThrownObjectFamilyData)) {
    // Clearing first keeps words of an earlier description out of the new one, since several tests
    // describe the arrow more than once. The arrow points at the fixture's own record, so a later
    // write to record_ shows without another call. The size is only what the object claims; the
    // bytes behind it are always the full record.
    std::memset(&record_, 0, sizeof(record_));
    record_.head = {flags, 21, ObjectFamilyTag::kTag};
    record_.flyAnim = animation;
    record_.lifetimeWord = despawnTime;
    object_.familyRecord = &record_;
    object_.familyRecordSize = size;
    arrow_->objectData = &object_;
  }
  bool Despawned() const { return (arrow_->flags & Instance::kQueuedForRemoval) != 0; }
  // Calls the handler directly with a zero argument, so these tests depend neither on forwarding
  // nor on a handler being installed in the state.
  uintptr_t Send(uint32_t id) { return FamilyObjectMessageHandler(arrow_, StateMessage{id, 0}); }
  FamilyState& State() { return ::test::FamilyScene::State(*arrow_); }

  ::test::FamilyScene scene_;
  ReleaseLog physics_;
  // Declared after physics_, so it is destroyed first and the slot stops using the log before the
  // log goes away.
  ScopedService<MultibodySystem> usePhysics_{MultibodyClientSlot(), physics_};
  ThrownObjectFamilyData record_ = {};
  ObjectData object_;
  Instance* arrow_ = nullptr;
};

TEST_F(FamilyObjectRecordTest, ReadsTheWordsOnlyFromATaggedRecordLongEnoughToHoldThem) {
  Describe(0x1234, 9, 45);
  FamilyObjectRecord read = ReadFamilyObjectRecord(*arrow_);
  EXPECT_EQ(read.flags, 0x34) << "the flags word's low byte";
  EXPECT_EQ(read.animation, 9);
  EXPECT_EQ(read.despawnTime, 45);

  // The claimed size ends exactly where flyAnim begins, while the memory still holds 9 and 45.
  // Only the size check can therefore reject the record, and it rejects all of it: even the flags,
  // which lie within the claimed size, read as 0.
  Describe(0x1234, 9, 45, offsetof(ThrownObjectFamilyData, flyAnim));  // one byte short
  read = ReadFamilyObjectRecord(*arrow_);
  EXPECT_EQ(read.animation, FamilyObjectRecord::kNoAnimation);
  EXPECT_FALSE(read.HasDespawnTime());
  EXPECT_EQ(read.flags, 0);

  Describe(0x1234, 9, 45);
  // Everything but the tag is valid here, so the tag alone decides.
  record_.head.tag = 0xBEEF;
  EXPECT_FALSE(ReadFamilyObjectRecord(*arrow_).HasDespawnTime()) << "untagged";
  arrow_->objectData = nullptr;
  EXPECT_EQ(ReadFamilyObjectRecord(*arrow_).animation, FamilyObjectRecord::kNoAnimation);
}

TEST_F(FamilyObjectRecordTest, TheCountdownStartsFromTheDespawnTimeAndDespawnsWhenItRunsOut) {
  Describe(0, 255, 3);
  StartDespawnCountdown(*arrow_);
  EXPECT_EQ(State().countdown, 3.0f);
  // The release belongs to the start of the countdown: no tick has run yet.
  EXPECT_EQ(physics_.released, (std::vector<Instance*>{arrow_}));
  // Each tick takes one frame off: 3 to 2, then 2 to 1, and the third reaches 0 and queues the
  // removal.
  TickDespawnCountdown(*arrow_);
  TickDespawnCountdown(*arrow_);
  EXPECT_FALSE(Despawned()) << "one frame left";
  TickDespawnCountdown(*arrow_);
  EXPECT_TRUE(Despawned()) << "gone on the frame the third 30 Hz frame elapsed";
}

// SetUp describes the arrow with a despawn time of -1, which means none. A countdown already
// resting at 0 must not count as one that has just run out, or every object without a despawn time
// would vanish on its first tick.
TEST_F(FamilyObjectRecordTest, WithoutADespawnTimeTheCountdownIsLeftAloneButThePhysicsStillGoes) {
  State().countdown = 0.0f;
  StartDespawnCountdown(*arrow_);
  TickDespawnCountdown(*arrow_);
  EXPECT_EQ(State().countdown, 0.0f);
  EXPECT_FALSE(Despawned());
  EXPECT_EQ(physics_.released.size(), 1u);
}

TEST_F(FamilyObjectRecordTest, InitPlaysTheRecordsAnimationAndRemembersItUnlessTheObjectExplodes) {
  struct Case {
    uint16_t flags;
    uint8_t animation;
    bool plays;
    uint8_t remembered;
  };
  // Animation 255 plays nothing but is still remembered. Flags 0x40 and 0x08 each mark an
  // exploding object: its animation plays, yet stateAnim keeps the 0 written before the message.
  const Case cases[] = {{0, 7, true, 7}, {0, 255, false, 255}, {0x40, 7, true, 0}, {0x08, 7, true, 0}};
  for (const Case& c : cases) {
    Describe(c.flags, c.animation, -1);
    // Rows share one arrow and one player log, so both are reset. Otherwise the 7 remembered by
    // the first row would hide that the last two rows write nothing.
    State().stateAnim = 0;
    scene_.player.log.clear();
    EXPECT_EQ(Send(kThrownControlInit), 0u);
    EXPECT_EQ(scene_.player.log, c.plays ? std::vector<std::string>{"play 7 on 0"} : std::vector<std::string>{})
        << int(c.flags);
    EXPECT_EQ(State().stateAnim, c.remembered) << int(c.flags);
  }
}

TEST_F(FamilyObjectRecordTest, AnAnimationsEndDespawnsOrFreezesUnlessAnExplosionOrTheDespawnTimeEndsIt) {
  struct Case {
    uint16_t flags;
    int16_t despawnTime;
    uint32_t message;
    bool despawns;
  };
  // With neither special flags nor a despawn time, both end messages despawn the object. 0x48 sets
  // both explosion bits, 0x40 and 0x08, and leaves the end to the explosion. A despawn time of 30
  // leaves it to the countdown.
  const Case cases[] = {
      {0, -1, kEventAnimationDone, true},  {0, -1, kEventAnimationRollOver, true},
      {0x20, -1, kEventAnimationDone, false},  // frozen instead
      {0x48, -1, kEventAnimationDone, false}, {0, 30, kEventAnimationDone, false},
  };
  for (const Case& c : cases) {
    Describe(c.flags, 255, c.despawnTime);
    // The first two rows queue the arrow. Both the request and its flag are undone before each
    // row, or a later row that expects no despawn would still see the earlier one.
    ForgetInstanceRemoval(*arrow_);
    arrow_->flags &= ~Instance::kQueuedForRemoval;
    EXPECT_EQ(Send(c.message), 0u);
    EXPECT_EQ(Despawned(), c.despawns) << int(c.flags) << " " << c.despawnTime;
  }
}

TEST_F(FamilyObjectRecordTest, ProcessCountsTheLifetimeDownAndOtherMessagesGetTheStandardHandling) {
  Describe(0, 255, 1);
  // One frame is left, so a single process message brings the countdown to 0 and queues the
  // removal within the same call.
  State().countdown = 1.0f;
  Send(kThrownControlProcess);
  EXPECT_TRUE(Despawned());

  Send(kObjectDisable);
  EXPECT_NE(State().stateFlags & FamilyState::kDisabled, 0u) << "the standard disable";
}

TEST_F(FamilyObjectRecordTest, AnExplodingObjectKeepsItsLifetimeOnProcess) {
  // Same countdown and despawn time as in the test above; only the 0x08 bit differs. The object
  // would be gone on this frame if the process message still ticked the countdown.
  Describe(0x08, 255, 1);
  State().countdown = 1.0f;
  Send(kThrownControlProcess);
  EXPECT_EQ(State().countdown, 1.0f);
  EXPECT_FALSE(Despawned());
}

}  // namespace family_object_messages_test
}  // namespace zyn
