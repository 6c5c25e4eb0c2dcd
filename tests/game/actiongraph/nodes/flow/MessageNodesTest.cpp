// Message nodes: a user message sent to an instance, to a composite's sections, or to nobody
// in particular, heard at once or queued (a full ring keeps the newest value next); contacts,
// push and pull notices and damage turned into outputs, with their queues and filters.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/activities/markup/PushPullNotice.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace message_nodes {

using zyn::AGValue;

// The graph belongs to the owner, records address the target, and the third instance stands for a
// sender or body that should be told apart. Id 999, used further down, is not in the world and
// plays an instance that is gone.
constexpr uint32_t kOwnerId = 40;
constexpr uint32_t kTargetId = 41;
constexpr uint32_t kOtherId = 42;
const char* const kEventName = "doorbell";

zyn::EventId DoorBell() { return zyn::MakeEventId(kEventName); }

/// A record whose word at `offset` references the door bell's event id.
Record WithEvent(Record record, uint32_t offset) {
  // The cast keeps the id's bits as they are; a numeric conversion to float would round it into a
  // different event id.
  return record.Floats(offset, {std::bit_cast<float>(DoorBell())});
}

std::vector<int32_t> Ints(const std::vector<AGValue>& values) {
  std::vector<int32_t> ints;
  for (const AGValue& value : values) ints.push_back(value.AsInt());
  return ints;
}

class MessageNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // `ownerId` has to be set before a test builds its graph, because a receiver whose record names
  // instance zero listens on that owner.
  MessageNodesTest() {
    zyn::InitEventSystem();
    world.Add(kOwnerId);
    world.Add(kTargetId);
    world.Add(kOtherId);
    ownerId = kOwnerId;
  }
  /// Rings the door bell on an instance (null: nobody) with a value or none.
  static void Ring(const zyn::Instance* on, const AGValue* value) {
    // The payload is the whole AGValue, or zero bytes when there is no value, which the receiver
    // turns into a plain signal. A null instance reaches the listeners registered on nobody.
    zyn::GetEventManager()->Broadcast(DoorBell(), on, value != nullptr ? sizeof(AGValue) : 0, value, 0);
  }
  // The result is dereferenced unchecked, so pass only ids that the constructor added to the
  // world.
  static zyn::Instance& Find(uint32_t id) { return *zyn::FindInstanceByIntroID(id); }

  test::InstanceWorld world;
};

// The receiver hears the bell only on its instance; the value arrives with its kind.
TEST_F(MessageNodesTest, ASentValueReachesTheReceiverOfItsTargetOnly) {
  // Receiver on the target (mode 0), not queued.
  ASSERT_NE(Build(295, WithEvent(Record().U8(0, 0).U32(4, kTargetId).U8(8, 0), 12), 2, 2), nullptr);
  const AGValue seven = AGValue::Int(7);
  Ring(&Find(kOtherId), &seven);
  Drain();
  EXPECT_TRUE(sent.empty()) << "another instance's bell";
  Ring(&Find(kTargetId), &seven);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  ASSERT_EQ(On(1).size(), 1u);
  EXPECT_EQ(On(1)[0].kind, AGValue::kInt);
  EXPECT_EQ(On(1)[0].AsInt(), 7);
  // The node stays alive and what it sent piles up, so without this the next count on port 1 would
  // include the 7.
  Clear();
  Ring(&Find(kTargetId), nullptr);
  Drain();
  ASSERT_EQ(On(1).size(), 1u);
  EXPECT_EQ(On(1)[0].kind, AGValue::kSignal) << "a message without payload is a signal";
}

TEST_F(MessageNodesTest, TheSenderBroadcastsItsValueToTheTargetOrToNobodyByMode) {
  int heardOnTarget = 0;
  int heardOnNobody = 0;
  AGValue last;
  // Counts bells on one instance, or on nobody for id 0. Being immediate, it is called inside the
  // broadcast, so its count is up to date as soon as Drain returns. It refers to locals of the
  // test, which must be declared before it and outlive it.
  struct Probe final : zyn::EventListener {
    Probe(uint32_t on, int& count, AGValue& last)
        : EventListener(DoorBell(), on, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          count_(count),
          last_(last) {}
    void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
      ++count_;
      // Copies the bits of the value without taking a reference of its own, which is enough for
      // the float checked here.
      memcpy(&last_, msg->GetPayload(), sizeof last_);
    }
    int& count_;
    AGValue& last_;
  };
  Probe onTarget(kTargetId, heardOnTarget, last);
  Probe onNobody(0, heardOnNobody, last);
  // Mode 0 to the target, value input 1.
  ASSERT_NE(Build(296, WithEvent(Record().U8(0, 0).U32(8, kTargetId).U8(12, 0), 4), 4, 1), nullptr);
  // The value goes in before the signal that sends it; input 0 alone triggers a send.
  Write(1, AGValue::Float(2.5f));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(heardOnTarget, 1);
  EXPECT_EQ(last.AsFloat(), 2.5f);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // A target that is gone: nothing sent, nothing fired.
  Clear();
  // Input 2 replaces the target id from the record. Since 999 finds no instance, even the signal
  // on port 0 stays silent, unlike the unknown mode at the end of this test, which still fires it.
  Write(2, AGValue::Unsigned(999));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(heardOnTarget, 1);
  EXPECT_TRUE(sent.empty());
  // Mode 1: to nobody in particular.
  Rebuild(296, WithEvent(Record().U8(0, 1).Size(16), 4), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(heardOnNobody, 1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Any other mode sends nothing but still reports.
  Rebuild(296, WithEvent(Record().U8(0, 5).Size(16), 4), 1, 1);
  Write(0, AGValue::Signal());
  Drain();
  // The two bells are those of the earlier steps, one per probe, so mode 5 added none.
  EXPECT_EQ(heardOnNobody + heardOnTarget, 2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(MessageNodesTest, ToSectionsOfAPlainInstanceSendsOneMessageToIt) {
  int heard = 0;
  struct Counter final : zyn::EventListener {
    explicit Counter(int& count)
        : EventListener(DoorBell(), kTargetId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          count_(count) {}
    void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count_; }
    int& count_;
  } counter(heard);
  // Byte 12 asks for delivery to sections; nothing else in the record differs from the direct send
  // in the test before. A target that is no composite gets a single message itself.
  ASSERT_NE(Build(296, WithEvent(Record().U8(0, 0).U32(8, kTargetId).U8(12, 1), 4), 4, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(MessageNodesTest, AReceiverOfInstanceZeroHearsItsOwnerAndKeepsNoStringOfTheSender) {
  // The instance word at byte 4 is left at zero, which means the graph's owner rather than nobody;
  // only mode 1 listens on nobody.
  ASSERT_NE(Build(295, WithEvent(Record().U8(0, 0).U8(8, 0), 12), 2, 2), nullptr);
  AGValue value = AGValue::String("open");
  Ring(&Find(kOwnerId), &value);
  // The sender gives up its string before the receiver's output is drained, so the text read below
  // must be held by the receiver itself.
  value.Release();
  Drain();
  ASSERT_EQ(On(1).size(), 1u);
  EXPECT_EQ(On(1)[0].kind, AGValue::kString);
  ASSERT_NE(On(1)[0].string, nullptr);
  EXPECT_STREQ(On(1)[0].string->Text(), "open");
}

TEST_F(MessageNodesTest, QueuedValuesFireOnePerActivationAndAFullRingKeepsTheNewestNext) {
  // Receiver on nobody (mode 1), queued.
  ASSERT_NE(Build(295, WithEvent(Record().U8(0, 1).U8(8, 1), 12), 1, 2), nullptr);
  // The ring holds sixteen values. The seventeenth lands in the slot of value 1, which is also the
  // next to be read, so the order becomes 17, 2, 3 and on to 16.
  for (int32_t i = 1; i <= 17; ++i) {
    const AGValue value = AGValue::Int(i);
    Ring(nullptr, &value);
  }
  Drain();
  EXPECT_TRUE(sent.empty()) << "queued values wait for the update";
  // Each activation takes one value, yet a single frame is enough to empty the whole ring.
  Frame();
  std::vector<int32_t> expected = {17};
  for (int32_t i = 2; i <= 16; ++i) expected.push_back(i);
  EXPECT_EQ(Ints(On(1)), expected) << "the seventeenth replaced the oldest and comes first";
  Clear();
  // Further frames show that emptied slots are not sent again.
  Frames(2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(MessageNodesTest, ContactsFireByKindWithTheOtherBodysInstance) {
  zyn::PhysicsBody bodies[2] = {};
  // The target owns body A and the other instance body B, so a node listening on the target should
  // report B's owner.
  bodies[0].owner = &Find(kTargetId);
  bodies[1].owner = &Find(kOtherId);
  zyn::ContactPoint contact = {};
  contact.position = {1, 2, 3, 0};
  contact.normal = {0, 0, 1, 0};
  contact.separation = -0.25f;
  contact.relativeVelocity = {4, 0, 0, 0};
  contact.bodyA = &bodies[0];
  contact.bodyB = &bodies[1];
  const zyn::ContactRecordsPayload payload = {&contact, 1};
  ASSERT_NE(Build(297, Record().U32(0, kTargetId).U8(4, 0), 2, 9), nullptr);
  // The event decides the kind signal: a character contact fires port 1, a rigid body contact port
  // 2. The contact's values follow on the ports from 3 up.
  zyn::GetEventManager()->Broadcast(zyn::kRigidBodyContactWithCharacterNotify, &Find(kTargetId), sizeof payload, &payload, 0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(On(3)[0].words[0], kOtherId);
  EXPECT_EQ(On(4)[0].AsFloat(2), 3.0f);
  EXPECT_EQ(On(5)[0].AsFloat(0), 4.0f);
  EXPECT_EQ(On(7)[0].AsFloat(2), 1.0f);
  EXPECT_EQ(On(8)[0].AsFloat(), -0.25f);
  // Queued: seventeen contacts, sixteen kept; the ones beyond are dropped.
  Rebuild(297, Record().U32(0, kTargetId).U8(4, 1), 2, 9);
  // A full queue here drops the newcomer, whereas the message receiver overwrites its oldest
  // value. The contacts are identical, so only their number can be checked.
  for (int i = 0; i < 17; ++i)
    zyn::GetEventManager()->Broadcast(zyn::kRigidBodyContactNotify, &Find(kTargetId), sizeof payload, &payload, 0);
  Drain();
  EXPECT_TRUE(sent.empty());
  Frame();
  EXPECT_EQ(On(2).size(), 16u);
  EXPECT_EQ(On(1).size(), 0u);
}

TEST_F(MessageNodesTest, PushAndPullReportThePhaseSignalOnlyForTheThreeItKnows) {
  zyn::PushPullNotice notice;
  notice.character = &Find(kOtherId);
  notice.flag = true;
  notice.point = {1, 1, 1, 0};
  notice.direction = {0, 1, 0, 0};
  notice.magnitude = 9.0f;
  ASSERT_NE(Build(299, Record().U32(0, kTargetId).U8(4, 0), 2, 9), nullptr);
  struct Case {
    int32_t phase;
    std::vector<uint32_t> outputs;
  };
  // The values go out in the order 1, 2, 5, 3, 4, with the phase signal last: port 6 for phase 2,
  // port 8 for phase 4. Phase 5 has no signal, but its values are still sent.
  for (const Case& c : {Case{2, {0, 1, 2, 5, 3, 4, 6}}, Case{4, {0, 1, 2, 5, 3, 4, 8}}, Case{5, {0, 1, 2, 5, 3, 4}}}) {
    SCOPED_TRACE(c.phase);
    // One node serves the three cases, so the outputs of the previous phase must be cleared by
    // hand.
    Clear();
    notice.phase = c.phase;
    // The payload is the address of the notice, not the notice, so its size is that of a pointer.
    const zyn::PushPullNotice* address = &notice;
    zyn::GetEventManager()->Broadcast(zyn::kNotifyPushPull, &Find(kTargetId), sizeof address, &address, 0);
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    EXPECT_EQ(On(1)[0].words[0], kOtherId);
    EXPECT_EQ(On(4)[0].AsFloat(), 9.0f);
  }
}

class DamageReceiverTest : public MessageNodesTest {
 protected:
  static Record DamageRecord(bool queue, uint32_t source, uint32_t minimum, int32_t type) {
    // A source of 0xFFFFFFFF and a type of -1 switch those filters off; a minimum of 0 lets each
    // amount used here through.
    return Record().U32(0, kTargetId).U8(4, queue ? 1 : 0).U32(8, source).U32(12, 0xFFFFFFFFu).U32(16, minimum).I32(20, type).I32(24, 0);
  }
  static void Hit(const zyn::DamageInfo& damage) {
    // Only the address travels in the message, so the node can read the record no longer than the
    // caller keeps it; a queued hit therefore needs a copy.
    const zyn::DamageInfo* address = &damage;
    zyn::GetEventManager()->Broadcast(zyn::MakeEventId("Notify_Message_ReceiveDamage"), &Find(kTargetId),
                                      sizeof address, &address, 0);
  }
  static zyn::DamageInfo Damage(int32_t amount, int32_t type) {
    zyn::DamageInfo damage;
    damage.amount = amount;
    damage.damageType = type;
    damage.SetSourceInstance(&Find(kOtherId));
    damage.SetTargetInstance(&Find(kTargetId));
    return damage;
  }
};

TEST_F(DamageReceiverTest, ARecordFailingTheFilterStillSendsEveryValue) {
  struct Case {
    const char* what;
    uint32_t sourceFilter;
    uint32_t minimum;
    int32_t typeFilter;
    int32_t amount;
    uint32_t verdict;
  };
  // The verdict is the port fired: 1 for a pass, 2 for a failure. The first row satisfies the
  // three filters together: matching source, 10 at least 5, type 3. The following rows break one
  // each, for example 10 below a minimum of 11. In the last row 999 resolves to no instance, and
  // the source filter then does not apply.
  const Case cases[] = {
      {"passes", kOtherId, 5, 3, 10, 1},
      {"too little", 0xFFFFFFFFu, 11, -1, 10, 2},
      {"another type", 0xFFFFFFFFu, 0, 4, 10, 2},
      {"another source", kTargetId, 0, -1, 10, 2},
      {"a source filter naming nobody alive", 999, 0, -1, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild(298, DamageRecord(false, c.sourceFilter, c.minimum, c.typeFilter), 5, 11);
    Hit(Damage(c.amount, 3));
    Drain();
    // Ports 3 to 10 follow either verdict, so a graph can still read the values of a rejected hit.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, c.verdict, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(On(3)[0].words[0], kOtherId);
    EXPECT_EQ(On(4)[0].words[0], kTargetId);
    EXPECT_EQ(On(5)[0].AsInt(), -1);
    EXPECT_EQ(On(6)[0].AsFloat(), static_cast<float>(c.amount));
    EXPECT_EQ(On(9)[0].AsInt(), 3);
  }
}

TEST_F(DamageReceiverTest, QueuedRecordsAreCopiesHandledOnePerActivation) {
  ASSERT_NE(Build(298, DamageRecord(true, 0xFFFFFFFFu, 0, -1), 5, 11), nullptr);
  for (int32_t amount : {1, 2, 3}) {
    const zyn::DamageInfo damage = Damage(amount, 0);
    Hit(damage);  // the record dies here: the node keeps its own copy
  }
  Drain();
  EXPECT_TRUE(sent.empty());
  // One frame works through the three activations. The different amounts show that each hit has
  // its own copy and that the oldest is handled first.
  Frame();
  std::vector<float> amounts;
  for (const AGValue& value : On(6)) amounts.push_back(value.AsFloat());
  EXPECT_EQ(amounts, (std::vector<float>{1, 2, 3}));
}

}  // namespace message_nodes
}  // namespace nodetest
