// The small shared utilities: the players' statistics records, the link queries, point
// velocities, projected motion and the damage message.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "game/shell/utilities/PlayerLinks.h"
#include "game/shell/utilities/PlayerStatistics.h"
#include "game/shell/utilities/PointVelocity.h"
#include "tests/game/shell/utilities/ProbeWorld.h"

namespace zyn {
namespace {

// Indices 0 to 7 select their own record and those tried above the range fall back to record 0,
// but a negative index gives null. A caller must therefore be ready for null even when the player
// itself is good.
TEST(PlayerStatisticsTest, TheIndexSelectsARecordAndOutOfRangeGivesTheFirst) {
  StatisticsRecords& records = GameStatisticsRecords();
  Player player;
  player.hasPlayerInfo = true;
  struct Case {
    int32_t index;
    int32_t record;  // -1: none
  };
  // Index 7 is the last that names its own record. 8 and 9 both give record 0, so two players can
  // end up sharing that record, while -1 gives none.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{7, 7}, Case{8, 0}, Case{9, 0}, Case{-1, -1}}) {
    player.statisticsIndex = c.index;
    StatisticsRecord* expected = c.record < 0 ? nullptr : &records.GetStatisticsRecord(c.record);
    EXPECT_EQ(GetPlayerStatisticsRecord(&player), expected) << c.index;
  }
  // Index 2 is good, so each null below comes from the one condition under test: no player, a
  // player not in play, or a player without info. The flag changed for one check is put back
  // before the next.
  player.statisticsIndex = 2;
  EXPECT_EQ(GetPlayerStatisticsRecord(nullptr), nullptr);
  player.notInPlay = 1;
  EXPECT_EQ(GetPlayerStatisticsRecord(&player), nullptr);
  player.notInPlay = 0;
  player.hasPlayerInfo = false;
  EXPECT_EQ(GetPlayerStatisticsRecord(&player), nullptr);
}

TEST(PlayerStatisticsTest, ResetClearsTheRecordAndMarksItInUse) {
  Player player;
  player.hasPlayerInfo = true;
  player.statisticsIndex = 5;
  StatisticsRecord& record = GameStatisticsRecords().GetStatisticsRecord(5);
  record.counter = 12;
  // An entry far into the array is dirtied as well as the counter, so a reset that cleared only
  // the leading fields would fail here.
  record.listenerValues[49] = {3, 4};
  EXPECT_EQ(ResetPlayerStatisticsRecord(&player), &record);
  EXPECT_EQ(record.inUse, 1u);
  EXPECT_EQ(record.counter, 0);
  EXPECT_EQ(record.listenerValues[49].value, 0);
  player.statisticsIndex = -1;
  EXPECT_EQ(ResetPlayerStatisticsRecord(&player), nullptr);
  // The records are shared by the whole process. Resetting them all drops the in-use mark that the
  // single reset has just set, and so leaves nothing behind for other tests.
  GameStatisticsRecords().ResetStatisticsRecords();
  EXPECT_EQ(record.inUse, 0u);
}

// GoogleTest builds a new fixture for each test, so the tests get separate worlds and can reuse
// placement ids such as 2001.
class LinkTest : public ::testing::Test {
 protected:
  ::test::ProbeWorld world;
};

// Two checks with different rules are compared. GetLinkedInstanceIfValid accepts the handle {0, 0}
// and returns the stored pointer, while the player's own methods refuse that handle. One can't
// stand in for the other.
TEST_F(LinkTest, AnAllZeroHandleIsValidForTheStoredObjectButNotForThePlayer) {
  Instance& cart = world.Add(2001, {});
  Instance& hero = world.Add(2002, {});
  Player& player = world.MakePlayer(hero);

  player.link = {{0, 0}, true, -1, &cart};
  EXPECT_EQ(GetLinkedInstanceIfValid(player.link), &cart);
  EXPECT_FALSE(player.IsLinkedInstanceValid());
  EXPECT_EQ(player.GetLinkedInstance(), nullptr);

  player.link.handle = HandleOf(&cart);
  EXPECT_TRUE(player.IsLinkedInstanceValid());
  EXPECT_EQ(player.GetLinkedInstance(), &cart);
  EXPECT_EQ(GetLinkedInstanceIfValid(player.link), &cart);

  player.link.flag = false;  // the flag clear: nothing, whatever the handle
  EXPECT_FALSE(player.IsLinkedInstanceValid());
  EXPECT_EQ(player.GetLinkedInstance(), nullptr);

  // The slot is right but the unique id is one too high, as when a slot has changed hands since
  // the link was made. Both checks have to compare the id and not just the slot.
  player.link = {{HandleOf(&cart).slotIndex, HandleOf(&cart).uniqueId + 1}, true, -1, &cart};  // stale
  EXPECT_FALSE(player.IsLinkedInstanceValid());
  EXPECT_EQ(GetLinkedInstanceIfValid(player.link), nullptr);
  // kInstanceSlots is the first index past the end. The id is 1, so the refusal comes from the
  // range and not from the all-zero rule.
  player.link = {{kInstanceSlots, 1}, true, -1, &cart};  // beyond the array
  EXPECT_FALSE(player.IsLinkedInstanceValid());

  // The handle is good here, yet the result is null: the function hands back the stored pointer
  // and doesn't look the object up through the handle.
  player.link = {HandleOf(&cart), true, -1, nullptr};  // nothing stored
  EXPECT_EQ(GetLinkedInstanceIfValid(player.link), nullptr);
}

TEST_F(LinkTest, ReleasingLinksFreesTheCarrierAndThePlayersHold) {
  Instance& cart = world.Add(2001, {});
  Instance& hero = world.Add(2002, {});
  Player& player = world.MakePlayer(hero);
  // The cart is tied to the hero in two ways, by the placement id in the hero's hierarchy
  // component and by the player's link. One call has to undo both, and also clear the held flag on
  // the cart itself.
  GetObjectComponent(&cart)->stateFlags |= ObjectComponent::kHeld;
  HierarchyComponent::Create(hero)->linkedPlacementId = 2001;
  player.link = {HandleOf(&cart), true, 0, &cart};

  ReleaseInstanceLinks(hero);
  EXPECT_EQ(world.moves.scriptReleases, 1);
  EXPECT_EQ(world.moves.linkReleases, 1);
  EXPECT_EQ(world.moves.targetClears, 1);  // no target
  EXPECT_EQ(GetObjectComponent(&cart)->stateFlags & ObjectComponent::kHeld, 0u);
  EXPECT_EQ(HierarchyComponent::Of(&hero)->linkedPlacementId, 0u);

  // The second call finds the placement id already zero, the link flag clear and a target present,
  // so neither the script releases nor the target clears go up.
  world.moves.target = &cart;
  player.link.flag = false;
  ReleaseInstanceLinks(hero);
  EXPECT_EQ(world.moves.scriptReleases, 1);
  EXPECT_EQ(world.moves.targetClears, 1);
}

TEST_F(LinkTest, PortableInstancesAreObject50) {
  Instance& crate = world.Add(2003, {});
  EXPECT_FALSE(IsPortableInstance(crate));
  ObjectData portable;
  portable.objectId = 50;
  crate.objectData = &portable;
  EXPECT_TRUE(IsPortableInstance(crate));
  // The instance only borrows the pointer. The local object data dies before the fixture's world
  // does, so the pointer is taken back first.
  crate.objectData = nullptr;
}

TEST_F(LinkTest, ABonesPointVelocityCarriesItsTurnAndMove) {
  Instance& wheel = world.AddCarrier(2004, {10, 0, 0, 0});
  TransformComponent* transform = TransformComponent::Of(&wheel);
  // A quarter turn about z and a move of 2 along y over dt 0.5.
  Matrix turned;
  turned.SetIdentity();
  turned.RotateZ(1.0f, 0.0f);
  turned.SetTranslation({10, 2, 0, 0});
  // Only the current pose is replaced. The pose the bone was added with, at x = 10, serves as the
  // start of the step.
  transform->current[0] = turned;
  Vector3 v;
  GetBonePointVelocity(&v, {11, 0, 0, 0}, &wheel, 0, 0.5f);
  // The point one unit along x of the bone ends one unit along its turned x axis.
  const Vector3 axis = turned.GetTranslation();
  // The end point is read from the matrix, so the test holds whichever way the rotation turns. In
  // x it is 10 + 0, which gives (10 - 11) / 0.5 = -2.
  const Vector3 end = {axis.x + turned.m[0][0], axis.y + turned.m[0][1], axis.z + turned.m[0][2], 0};
  EXPECT_NEAR(v.x, (end.x - 11.0f) / 0.5f, 1e-5f);
  EXPECT_NEAR(v.y, (end.y - 0.0f) / 0.5f, 1e-5f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);

  // v.x still holds about -2 from the call above, so the zero shows that a failed lookup writes
  // the output instead of leaving it alone.
  GetBonePointVelocity(&v, {}, &wheel, 1, 0.5f);  // no such bone
  EXPECT_EQ(v.x, 0.0f);
  GetBonePointVelocity(&v, {}, nullptr, 0, 0.5f);
  EXPECT_EQ(v.y, 0.0f);
  GetCarriedPointVelocity(&v, nullptr, &wheel, 0, 0.5f);
  EXPECT_EQ(v.x, 0.0f);
}

TEST_F(LinkTest, ProjectedMotionAdvancesWithItsAcceleration) {
  Instance& ball = world.Add(2005, {});
  world.contacts.hasMotion = true;
  world.contacts.motion = {{1, 0, 10, 0}, {0, 0, -4, 0}};
  Vector3 at = {0, 0, 0, 0};
  AdvanceProjectedMotion(ball, at, 2.0f);
  EXPECT_FLOAT_EQ(at.x, 2.0f);
  EXPECT_FLOAT_EQ(at.z, 12.0f);  // 10 x 2 - 4 x 4 / 2
  // The new velocity, 10 - 4 x 2 = 2, is stored back, so a further step would go on from there.
  EXPECT_FLOAT_EQ(world.contacts.motion.velocity.z, 2.0f);
}

void ChangeScratch(Instance*, uint32_t, const void* data) {
  // A handler that reuses the ring at once, as a later sender would.
  std::memset(const_cast<void*>(data), 0xEE, sizeof(DamageMessage));
}

TEST_F(LinkTest, TheDamageMessageHasItsFieldsAndTravelsAsACopy) {
  const Vector3 hit = {1, 2, 3, 0};
  // Each optional pointer decides its own flag: the position is given and the direction is null.
  // The count goes in as the integer 3 and is stored as a float.
  DamageMessage* message = MakeDamageMessage(nullptr, 25.0f, 4, 3, 17, &hit, nullptr, kDamageExtraByte, nullptr);
  EXPECT_EQ(message->amount, 25.0f);
  EXPECT_EQ(message->kind, 4);
  EXPECT_EQ(message->count, 3.0f);
  EXPECT_EQ(message->value, 17);
  EXPECT_EQ(message->position.z, 3.0f);
  EXPECT_EQ(message->hasPosition, 1);
  EXPECT_EQ(message->hasDirection, 0);
  EXPECT_EQ(message->extraByte, 255);

  // Sent through the event manager: a queued listener reads its copy at the next event
  // step, after the handler has reused the ring.
  InitEventSystem();
  Instance& target = world.Add(2006, {});
  GetObjectComponent(&target)->handlers.message = &ChangeScratch;
  struct Queued final : EventListener {
    explicit Queued(const Instance* instance)
        : EventListener(kTakeDamageMessage, instance, nullptr, 0, 0, EventListener::kRegistered) {}
    // The payload is copied out because the checks run after the queue has finished with the
    // message.
    void HandleEvent(EventId, Msg* msg) override { std::memcpy(&seen, msg->GetPayload(), sizeof seen); }
    DamageMessage seen = {};
  } queued(&target);
  SendDamageMessage(&target, message);
  // The handler was given the sender's own ring memory, so its fill shows through this pointer. A
  // sender can't rely on the fields once the message is sent.
  EXPECT_EQ(message->extraByte, 0xEE);
  GetEventManager()->ProcessQueued();
  // The old values survive, so the queued copy was taken before the handler overwrote the ring.
  EXPECT_EQ(queued.seen.amount, 25.0f);
  EXPECT_EQ(queued.seen.position.y, 2.0f);
  EXPECT_EQ(queued.seen.extraByte, 255);
}

TEST_F(LinkTest, TheDamageMessageWordsNoSenderSetsAreZeroWhateverTheRingHeld) {
  // The whole ring is filled, so the message lands on dirty bytes wherever the ring hands it out.
  // The fill has to come before the message is made.
  std::memset(const_cast<uint8_t*>(QueryScratchBuffer::Start()), 0xEE, QueryScratchBuffer::kSize);
  const DamageMessage* message = MakeDamageMessage(nullptr, 25.0f, 4, 3, 17, nullptr, nullptr, kDamageExtraByte, nullptr);
  EXPECT_EQ(message->thirdWord, 0u);  // the word the receivers remember
  EXPECT_EQ(message->unwritten1[0], 0u);
  EXPECT_EQ(message->unwritten1[1], 0u);
  EXPECT_EQ(message->unwrittenByte, 0);
  EXPECT_EQ(message->position.x, 0.0f);  // not given
  EXPECT_EQ(message->direction.z, 0.0f);
}

}  // namespace
}  // namespace zyn
