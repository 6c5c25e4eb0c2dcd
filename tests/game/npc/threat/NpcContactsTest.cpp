// Body contact: the debounced player-ahead and NPC-ahead flags, a hostile player's touch
// remembered as a sighting, the answer that lets the proxy push the NPC, and the free-motion
// step of a launched NPC.

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/physics/ProxyComponent.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/threat/RootFrame.h"

namespace {

// The NPC faces -y (its default rotation) and stands still, so "ahead" is -y.
class NpcContactsTest : public ::testing::Test {
 protected:
  // The transform table is constructed before the NPC gets its root frame, and again in the
  // destructor, so each test starts and ends with a fresh table. Collision is switched on in the
  // proxy that all the tests pass in.
  NpcContactsTest() {
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    npc = world.Spawn(10, {0, 0, 0, 0});
    test::GiveRootFrame(*npc->instance);
    proxy.flags = zyn::ProxyComponent::kCollisionOn;
  }
  ~NpcContactsTest() override { zyn::TransformComponentTable().Construct("TransformComponentArray"); }

  // A contact with `other` whose normal makes -N . ahead = `aheadness` (the normal along +y).
  void Touch(zyn::Instance& other, float aheadness, bool accepted) {
    // Each shape is allocated on its own because the contact keeps a pointer to the shape, and the
    // shape one to its record. Stored directly in the vector they would move when it grows,
    // leaving those pointers dangling.
    shapes_.push_back(std::make_unique<Shape>());
    Shape& s = *shapes_.back();
    s.record = {&other, nullptr, nullptr, nullptr};
    s.shape.SetOwner(&s.record);
    // Accepted and ignored contacts share one array and are told apart by their flag, so the next
    // free index is the sum of both counters: with one of each, the new contact goes to index 2.
    zyn::ProxyContact& c = proxy.contacts[proxy.acceptedContacts + proxy.ignoredContacts];
    c = {};
    c.normal = {0.0f, aheadness, 0.0f, 0.0f};
    c.other = &s.shape;
    c.accepted = accepted;
    ++(accepted ? proxy.acceptedContacts : proxy.ignoredContacts);
  }
  // Only the counters are reset. Old entries stay in the array but lie outside the counted range,
  // and Touch clears an entry before filling it again.
  void Untouch() { proxy.acceptedContacts = proxy.ignoredContacts = 0; }
  zyn::Instance& Player(uint32_t id, const zyn::Vector3& at) {
    zyn::Instance& player = world.AddInstance(id, at);
    player.flags |= zyn::Instance::kPlayerFlag;
    return player;
  }

  struct Shape {
    zyn::PhysicsShape shape = {};
    zyn::ShapeUserRecord record = {};
  };
  test::NpcWorld world;
  NpcComponent* npc = nullptr;
  zyn::ProxyComponent proxy;

 private:
  std::vector<std::unique_ptr<Shape>> shapes_;
};

TEST_F(NpcContactsTest, AFlagLandsAQuarterSecondAfterATouchBeginsAndASecondAfterItEnds) {
  // Frame time is counted in thirtieths of a second, so 9 is 0.3 s. One such frame is enough for
  // the 0.25 s delay of a touch, while the 1 s delay after it ends needs four: three make only 0.9
  // s.
  world.clock.frameTime = 9.0f;  // 0.3 s a frame
  zyn::Instance& player = Player(20, {0, -50, 0, 0});
  Touch(player, 1.0f, true);
  npc->EvaluateProxyContacts(proxy);
  EXPECT_EQ(npc->awareness.playerAhead.pending, 1);
  EXPECT_EQ(npc->awareness.playerAhead.current, 0) << "pending at once, current only later";
  npc->EvaluateProxyContacts(proxy);
  EXPECT_EQ(npc->awareness.playerAhead.current, 1) << "0.25 s have run down";

  Untouch();
  const int landsAfter = 5;  // the first frame offers the change, then 1 s in frames of 0.3 s
  for (int frame = 1; frame <= landsAfter; ++frame) {
    npc->EvaluateProxyContacts(proxy);
    EXPECT_EQ(npc->awareness.playerAhead.current, frame < landsAfter ? 1 : 0) << frame;
  }
  EXPECT_EQ(npc->awareness.npcAhead.pending, 0);
}

TEST_F(NpcContactsTest, ContactsAheadSetTheirFlagsByKindDirectionAndFacing) {
  zyn::Instance& player = Player(20, {0, -50, 0, 0});
  NpcComponent* ahead = world.Spawn(21, {0, -50, 0, 0});
  NpcComponent* aside = world.Spawn(22, {50, 10, 0, 0});  // beyond 75 degrees of the facing
  zyn::Instance& crate = world.AddInstance(23, {0, -40, 0, 0});
  struct Case {
    const char* what;
    zyn::Instance* other;
    float aheadness;
    uint8_t player, npc;
  };
  // A player counts from cos 90 = 0 upwards, so 0.001 is enough, while an NPC needs cos 75, about
  // 0.26: 0.5 passes and 0.2 does not. The NPC aside stands at (50, 10), about 101 degrees off the
  // facing, and is rejected even with a contact straight ahead.
  const Case cases[] = {
      {"a player ahead", &player, 1.0f, 1, 0},
      {"a player beside the movement still counts (above cos 90)", &player, 0.001f, 1, 0},
      {"a player behind", &player, -0.5f, 0, 0},
      {"an NPC ahead and faced", ahead->instance, 0.5f, 0, 1},
      {"an NPC touching only slightly ahead (below cos 75)", ahead->instance, 0.2f, 0, 0},
      {"an NPC ahead of the movement but outside the facing", aside->instance, 1.0f, 0, 0},
      {"an instance that is no character", &crate, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    Untouch();
    // The flags are debounced and would carry over from the previous case. Checking `pending`
    // needs only one evaluation, whereas `current` would follow frames later.
    npc->awareness = {};
    Touch(*c.other, c.aheadness, true);
    npc->EvaluateProxyContacts(proxy);
    EXPECT_EQ(npc->awareness.playerAhead.pending, c.player) << c.what;
    EXPECT_EQ(npc->awareness.npcAhead.pending, c.npc) << c.what;
  }
}

TEST_F(NpcContactsTest, AHostilePlayersTouchIsRememberedAsSeenOnceUntilTheMemoryExpires) {
  zyn::Instance& player = Player(20, {0, 50, 0, 0});
  Touch(player, -1.0f, true);  // from behind: remembered all the same
  npc->EvaluateProxyContacts(proxy);
  const SenSys::SenseMemoryEntry* seen = npc->senses.FindEntry(&player, SenSys::kSenseSeen, 0);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->expiryTime, world.clock.now + 60000);

  // The touch lasts through the whole test, so each evaluation could renew the entry. After 30 s
  // the expiry is still the first one, 60 s from the start, which leaves 30 s. Another 31 s passes
  // it, and ExpireEntries then removes the entry.
  world.clock.now += 30000;
  npc->EvaluateProxyContacts(proxy);
  EXPECT_EQ(npc->senses.FindEntry(&player, SenSys::kSenseSeen, 0)->expiryTime, world.clock.now + 30000)
      << "a remembered player is not sensed again";

  world.clock.now += 31000;
  npc->senses.ExpireEntries();
  ASSERT_EQ(npc->senses.FindEntry(&player, SenSys::kSenseSeen, 0), nullptr);
  npc->EvaluateProxyContacts(proxy);
  ASSERT_NE(npc->senses.FindEntry(&player, SenSys::kSenseSeen, 0), nullptr) << "once the memory expired";

  npc->senses.ForgetAll();
  npc->alliance = AllianceOf(&player);
  npc->EvaluateProxyContacts(proxy);
  EXPECT_EQ(npc->senses.FindEntry(&player, SenSys::kSenseSeen, 0), nullptr) << "a friendly player is not remembered";
  npc->alliance = 2;
  // The memory is still empty here, because the friendly touch added nothing after ForgetAll. An
  // entry found now could only come from the evaluation of the dead NPC.
  npc->dead = true;
  npc->EvaluateProxyContacts(proxy);
  EXPECT_EQ(npc->senses.FindEntry(&player, SenSys::kSenseSeen, 0), nullptr) << "nor by a dead NPC";
}

TEST_F(NpcContactsTest, OnlyAStillNpcWhoseContactTheProxyYieldsToMayBePushed) {
  NpcComponent* other = world.Spawn(21, {0, -50, 0, 0});
  zyn::Instance& player = Player(20, {0, -50, 0, 0});
  struct Case {
    const char* what;
    zyn::Instance* touching;
    bool moveAllowed, otherDead, accepted, push;
  };
  // A contact that is not accepted is one the proxy yields to. With no contact the answer depends
  // only on whether the NPC may move. A dead NPC in contact gives false even though the proxy
  // yields to it and this NPC stands still.
  const Case cases[] = {
      {"no contact, not moving", nullptr, false, false, true, true},
      {"no contact, moving", nullptr, true, false, true, false},
      {"a live NPC the proxy yields to ends the scan still pushable", other->instance, false, false, false, true},
      {"a live NPC the proxy keeps holds it", other->instance, false, false, true, false},
      {"a dead NPC never lets the proxy push", other->instance, false, true, false, false},
      {"a player the proxy yields to, not moving", &player, false, false, false, true},
      {"a moving NPC is never pushed", other->instance, true, false, false, false},
  };
  for (const Case& c : cases) {
    Untouch();
    npc->moveAllowed = c.moveAllowed;
    other->dead = c.otherDead;
    if (c.touching != nullptr) Touch(*c.touching, 1.0f, c.accepted);
    EXPECT_EQ(npc->EvaluateProxyContacts(proxy), c.push) << c.what;
  }
}

TEST_F(NpcContactsTest, TheFreeMotionStepFliesTheInstanceOnItsFlightRecord) {
  zyn::BallisticComponent& flight = zyn::CreateBallisticComponent(*npc->instance);
  flight.velocity = {1.0f, 0.0f, 2.0f, 0.0f};
  flight.acceleration = {0.0f, 0.0f, -1.0f, 0.0f};
  // The step uses this number directly as t, so velocity and acceleration are per frame unit and
  // not per second: x becomes 10 + 1 x 2 = 12.
  world.clock.frameTime = 2.0f;
  npc->instance->position = {10.0f, 20.0f, 30.0f, 0.0f};
  // The constructor's root frame was made while the NPC stood at the origin, so it is given again
  // after the position is set.
  test::GiveRootFrame(*npc->instance);
  npc->StepFreeMotion();
  EXPECT_FLOAT_EQ(npc->instance->position.x, 12.0f);
  EXPECT_FLOAT_EQ(npc->instance->position.y, 20.0f);
  EXPECT_FLOAT_EQ(npc->instance->position.z, 32.0f) << "30 + 2 x 2 - 0.5 x 1 x 4";
  EXPECT_FLOAT_EQ(flight.velocity.x, 1.0f);
  EXPECT_FLOAT_EQ(flight.velocity.z, 0.0f) << "v + a t";
  zyn::DestroyBallisticComponent(*npc->instance);
  // The flight ended with a vertical speed of 0 but an acceleration of -1, so another step on the
  // record would have lowered z to 30. Staying at 32 therefore shows that no step was made.
  npc->StepFreeMotion();
  EXPECT_FLOAT_EQ(npc->instance->position.z, 32.0f) << "without a flight record nothing moves";
}

}  // namespace
