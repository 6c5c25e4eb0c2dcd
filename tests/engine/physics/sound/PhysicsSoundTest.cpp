// The frame's physics sounds: records per pair, joint and reported impact, merged, carried
// over to keep their sound owners, driving the owners' parameters and raising rate-limited
// object events.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/collision/EntryInstances.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using test::V;

/// Sound owners as numbered records with their parameters, positions and stops.
class RecordingSoundLayer final : public zyn::PhysicsSoundLayer {
 public:
  // One record per CreateOwner call, with parameters kept under the raw key the manager passes.
  struct Owner {
    const zyn::SoundDefinition* definition = nullptr;
    int references = 0;
    std::map<uint32_t, float> floats;
    std::map<uint32_t, int32_t> ints;
    zyn::Vector3 position{};
    bool oneShot = false;
    uint32_t stopReason = 0;
  };

  // A strictly heavier A gets heavyOnLight; equal masses, a lighter A or no A get pairSound.
  // Asking about one pair in both directions thus gives two answers, which tells a record's two
  // definitions apart.
  const zyn::SoundDefinition* FindPairSound(const zyn::PhysicsBody* a, const zyn::PhysicsBody& b) override {
    return a != nullptr && a->mass > b.mass ? heavyOnLight : pairSound;
  }
  // A body missing from the table answers -1, meaning it has no threshold of its own; the manager
  // then turns to the other body or the default.
  float ImpactThreshold(const zyn::PhysicsBody& body) override { return Find(impactThresholds, body); }
  float SlideThreshold(const zyn::PhysicsBody& body) override { return Find(slideThresholds, body); }
  float DefaultImpactThreshold() override { return defaultImpact; }
  float DefaultSlideThreshold() override { return defaultSlide; }
  // Owners stay in the vector after their last release, so counts and stop reasons can still be
  // read. The handle is the index plus one, which keeps 0 free, and the caller starts with one
  // reference.
  zyn::SoundOwnerHandle CreateOwner(const zyn::SoundDefinition& definition) override {
    owners.push_back({});
    owners.back().definition = &definition;
    owners.back().references = 1;
    return static_cast<zyn::SoundOwnerHandle>(owners.size());
  }
  void RetainOwner(zyn::SoundOwnerHandle owner) override { ++Of(owner).references; }
  void ReleaseOwner(zyn::SoundOwnerHandle owner) override { --Of(owner).references; }
  bool RefreshOwner(zyn::SoundOwnerHandle) override { return keepPlaying; }
  void StopOwner(zyn::SoundOwnerHandle owner, uint32_t reason) override { Of(owner).stopReason = reason; }
  void SetOwnerPosition(zyn::SoundOwnerHandle owner, const zyn::Vector3& position) override {
    Of(owner).position = position;
  }
  float FloatParam(zyn::SoundOwnerHandle owner, uint32_t key) override { return Of(owner).floats[key]; }
  void SetFloatParam(zyn::SoundOwnerHandle owner, uint32_t key, float value) override { Of(owner).floats[key] = value; }
  void SetIntParam(zyn::SoundOwnerHandle owner, uint32_t key, int32_t value) override { Of(owner).ints[key] = value; }
  void SetOneShot(zyn::SoundOwnerHandle owner, bool oneShot) override { Of(owner).oneShot = oneShot; }

  // at() throws for handle 0 or one past the end, so a wrong handle fails the test. The reference
  // holds until the next CreateOwner, which may move the storage.
  Owner& Of(zyn::SoundOwnerHandle owner) { return owners.at(owner - 1); }

  // The definitions are two distinct addresses cast from ints: they may be compared and passed on,
  // but not read through.
  const zyn::SoundDefinition* pairSound = reinterpret_cast<const zyn::SoundDefinition*>(&definitions[0]);
  const zyn::SoundDefinition* heavyOnLight = reinterpret_cast<const zyn::SoundDefinition*>(&definitions[1]);
  std::map<const zyn::PhysicsBody*, float> impactThresholds;
  std::map<const zyn::PhysicsBody*, float> slideThresholds;
  float defaultImpact = 1.0f;
  float defaultSlide = 0.5f;
  bool keepPlaying = true;
  std::vector<Owner> owners;

 private:
  static float Find(const std::map<const zyn::PhysicsBody*, float>& table, const zyn::PhysicsBody& body) {
    const auto it = table.find(&body);
    return it != table.end() ? it->second : -1.0f;
  }
  int definitions[2] = {};
};

class RecordingObjectEvents final : public zyn::PhysicsObjectEvents {
 public:
  struct Event {
    zyn::Instance* instance;
    uint32_t id;
    zyn::Vector3 position;
  };
  float GameTimeMs() override { return now; }
  void RaiseObjectDataEvent(zyn::Instance& instance, uint32_t id, const zyn::Vector3& position) override {
    events.push_back({&instance, id, position});
  }
  // Moves when a test writes it, and starts high enough to be turned back by 5000 and stay
  // positive.
  float now = 10000.0f;
  std::vector<Event> events;
};

/// Shapes owned by instances: the entry's owner word is the shape; the map names its instance.
class ShapeOwners final : public zyn::EntryInstances {
 public:
  bool GetShapeUser(const zyn::CollisionGeomEntry& entry, zyn::Instance** instance,
                    const zyn::CollisionPrimRef** primitive) override {
    const auto it = owners.find(&entry);
    if (it == owners.end()) return false;
    *instance = it->second;
    *primitive = nullptr;
    return true;
  }
  bool IgnoreExempt(zyn::Instance&) override { return true; }
  uint32_t* CollideFlags(zyn::Instance&) override { return nullptr; }
  zyn::Instance* FirstChild(zyn::Instance&) override { return nullptr; }
  zyn::Instance* NextSibling(zyn::Instance&) override { return nullptr; }
  std::map<const zyn::CollisionGeomEntry*, zyn::Instance*> owners;
};

// Two boxes, of which B alone has an instance, and a manager for 8 records a frame. Tests feed it
// contacts or events, call Update to close the frame, then read the Previous records, the owners
// and the raised events.
class PhysicsSoundTest : public ::testing::Test {
 protected:
  // The members are built before this runs, so the services are in place when the manager is
  // created; TearDown destroys it while they still exist.
  void SetUp() override {
    zyn::PhysicsSoundManager::Create({0, 8, 4, 0});
    sounds = zyn::PhysicsSoundManager::Get();
    a = test::MakeBox(f.world, 2.0f, V(1, 1, 1), V(0, 0, 0));
    b = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(0, 0, 2));
    crate = &instances.Add(500);
    shapeOwners.owners[b->shapes->collisionEntry] = crate;
  }
  void TearDown() override { zyn::PhysicsSoundManager::Destroy(); }

  /// A contact of B on A approaching at `speed` along the normal and sliding at `slide`.
  zyn::ContactPoint Contact(float speed, float slide = 0.0f, const zyn::Vector3& at = V(0, 0, 1)) {
    zyn::ContactPoint p = test::Point(at, 0.0f);
    p.normal = V(0, 0, 1);
    // With the normal at +z, speed 3 and slide 2 give (2, 0, -3).
    p.relativeVelocity = V(slide, 0, -speed);
    p.bodyA = a;
    p.bodyB = b;
    p.shape2 = b->shapes;
    return p;
  }
  // Two calls for one pair leave two records until Update merges them. A failed ASSERT leaves this
  // helper, not the calling test.
  void Touch(const zyn::ContactPoint& contact) {
    zyn::PhysicsSoundRecord* record = sounds->AllocRecord(contact.bodyA, contact.bodyB, nullptr);
    ASSERT_NE(record, nullptr);
    record->FromContact(contact);
  }

  // Members are destroyed in reverse order, so the scoped services below give up their slots
  // before the objects they refer to go away.
  test::WorldFixture f;
  test::InstanceWorld instances;
  RecordingSoundLayer layer;
  RecordingObjectEvents events;
  ShapeOwners shapeOwners;
  zyn::ScopedService<zyn::PhysicsSoundLayer> useLayer{zyn::PhysicsSoundLayerSlot(), layer};
  zyn::ScopedService<zyn::PhysicsObjectEvents> useEvents{zyn::PhysicsObjectEventsSlot(), events};
  zyn::ScopedService<zyn::EntryInstances> useOwners{zyn::EntryInstancesSlot(), shapeOwners};
  zyn::PhysicsSoundManager* sounds = nullptr;
  zyn::PhysicsBody* a = nullptr;
  zyn::PhysicsBody* b = nullptr;
  zyn::Instance* crate = nullptr;
};

TEST_F(PhysicsSoundTest, RecordsAreKeyedByTheirBodiesAndTakeThePairsDefinitions) {
  zyn::PhysicsSoundRecord* pair = sounds->AllocRecord(a, b, nullptr);
  ASSERT_NE(pair, nullptr);
  // A fills the low 14 bits and B the next 14: indices 1 and 2 would give 1 + 2 x 16384 = 32769.
  EXPECT_EQ(pair->key, f.world.BodyIndex(*a) | f.world.BodyIndex(*b) << 14);
  EXPECT_EQ(pair->soundDef1, layer.heavyOnLight);  // A (mass 2) hitting B (mass 1)
  EXPECT_EQ(pair->soundDef2, layer.pairSound);
  // With no body A its field is filled with ones. A definition passed in is used as it is, and no
  // second one is looked up.
  zyn::PhysicsSoundRecord* alone = sounds->AllocRecord(nullptr, b, layer.heavyOnLight);
  EXPECT_EQ(alone->key, 0x3fffu | f.world.BodyIndex(*b) << 14);
  EXPECT_EQ(alone->soundDef1, layer.heavyOnLight);
  EXPECT_EQ(alone->soundDef2, nullptr);
  // Body B is required, and the refusal takes no room: two records exist, and the loop's six more
  // make 8.
  EXPECT_EQ(sounds->AllocRecord(a, nullptr, nullptr), nullptr);
  for (int i = 2; i < 8; ++i) EXPECT_NE(sounds->AllocRecord(a, b, nullptr), nullptr);
  EXPECT_EQ(sounds->AllocRecord(a, b, nullptr), nullptr);  // the frame holds 8
  EXPECT_FALSE(sounds->Overflowed());
}

// No Update runs in this test, so Current(0) to Current(2) are the contacts in the order they were
// touched.
TEST_F(PhysicsSoundTest, ContactsBecomeImpactsOrSlidesByTheirMomentum) {
  // Averaged mass (2 + 1) / 2 = 1.5; impact momentum 3 x 1.5 = 4.5 over the default 1.
  Touch(Contact(3.0f, 0.0f));
  const zyn::PhysicsSoundRecord& impact = *sounds->Current(0);
  EXPECT_EQ(impact.isImpact, 1);
  EXPECT_FLOAT_EQ(impact.impactSpeed, 3.0f);
  EXPECT_FLOAT_EQ(impact.impactStrength, 4.5f);
  EXPECT_FLOAT_EQ(impact.mass, 1.5f);
  EXPECT_EQ(impact.owner, crate->handle);
  // B's own threshold wins over the default; A's serves when B has none.
  layer.impactThresholds[b] = 10.0f;
  // One radian a second about the contact normal; the record keeps it in degrees, 180 / pi.
  b->angularVelocity = V(0, 0, 1);
  Touch(Contact(3.0f, 2.0f));
  // The impact momentum is again 4.5, but that is under B's 10, so the sliding part is recorded
  // instead.
  const zyn::PhysicsSoundRecord& slide = *sounds->Current(1);
  EXPECT_EQ(slide.isImpact, 0);
  EXPECT_EQ(slide.isSlide, 1);
  EXPECT_FLOAT_EQ(slide.slideSpeed, 2.0f);
  EXPECT_NEAR(slide.rollSpeed, 57.295776f, 1e-4f);
  EXPECT_FLOAT_EQ(slide.slideWeightA, 1.0f);
  // Without B's entry A's 5 decides. 4.5 would pass the default 1, so a slide here shows that the
  // default was not used.
  layer.impactThresholds.erase(b);
  layer.impactThresholds[a] = 5.0f;
  layer.slideThresholds[b] = 100.0f;
  Touch(Contact(3.0f, 2.0f));
  const zyn::PhysicsSoundRecord& quiet = *sounds->Current(2);
  EXPECT_EQ(quiet.isSlide, 1);  // a slide too soft to sound: no weights, no speed
  EXPECT_EQ(quiet.slideWeightA, 0.0f);
  EXPECT_EQ(quiet.slideSpeed, 0.0f);
}

// The strengths are 3 x 1.5 = 4.5 and 5 x 1.5 = 7.5, mean 6; the speeds average to 4 and the x
// positions 0 and 2 to 1.
TEST_F(PhysicsSoundTest, TwoContactsOfOnePairInAFrameGiveOneRecordOfTheirMean) {
  Touch(Contact(3.0f, 0.0f, V(0, 0, 1)));
  Touch(Contact(5.0f, 0.0f, V(2, 0, 1)));
  // Update merges records with equal keys, gives them owners and makes them the previous frame, so
  // the checks read Previous.
  sounds->Update();
  ASSERT_EQ(sounds->PreviousCount(), 1u);
  const zyn::PhysicsSoundRecord& record = *sounds->Previous(0);
  EXPECT_FLOAT_EQ(record.impactSpeed, 4.0f);
  EXPECT_FLOAT_EQ(record.impactStrength, 6.0f);
  EXPECT_FLOAT_EQ(record.impactPosition.x, 1.0f);
  // Both impact slots got an owner with the record's values.
  ASSERT_EQ(layer.owners.size(), 2u);
  EXPECT_EQ(layer.owners[0].definition, layer.heavyOnLight);
  // Key 0 carries the impact speed, key 6 the strength and key 5 the averaged mass.
  EXPECT_FLOAT_EQ(layer.owners[0].floats[0], 4.0f);
  EXPECT_FLOAT_EQ(layer.owners[0].floats[6], 6.0f);
  EXPECT_FLOAT_EQ(layer.owners[0].floats[5], 1.5f);
  EXPECT_TRUE(layer.owners[0].oneShot);
  EXPECT_EQ(layer.owners[1].definition, layer.pairSound);
}

TEST_F(PhysicsSoundTest, APairThatKeepsTouchingKeepsItsOwnersAndOneThatStopsEndsItsSlide) {
  b->angularVelocity = V(0, 0, 0);
  // 0.1 x 1.5 = 0.15 is below the impact threshold of 1. A slide takes one owner where an impact
  // took two.
  Touch(Contact(0.1f, 2.0f));  // a slide
  sounds->Update();
  ASSERT_EQ(layer.owners.size(), 1u);
  EXPECT_FALSE(layer.owners[0].oneShot);
  EXPECT_FLOAT_EQ(layer.owners[0].floats[1], 2.0f);
  Touch(Contact(0.1f, 3.0f));
  sounds->Update();
  EXPECT_EQ(layer.owners.size(), 1u);  // the same owner, carried over
  EXPECT_FLOAT_EQ(layer.owners[0].floats[1], 3.0f);
  // Carrying an owner over leaves its count at 1, so a long contact does not pile up references.
  EXPECT_EQ(layer.owners[0].references, 1);
  // No record of this frame has the old key, so the slide's owner is stopped and its last
  // reference released in this same Update.
  sounds->Update();  // not touching any more
  EXPECT_EQ(layer.owners[0].stopReason, zyn::PhysicsSoundManager::kSlideEnded);
  EXPECT_EQ(layer.owners[0].references, 0);
  EXPECT_EQ(sounds->PreviousCount(), 0u);
}

TEST_F(PhysicsSoundTest, AWeakerImpactOnASoundingOwnerZeroesItsImpactValues) {
  Touch(Contact(3.0f));
  sounds->Update();
  // 2 x 1.5 = 3 against the earlier 4.5. The owners are kept, still two, and their impact speed
  // and strength go to 0.
  Touch(Contact(2.0f));
  sounds->Update();
  EXPECT_EQ(layer.owners.size(), 2u);
  EXPECT_EQ(layer.owners[0].floats[0], 0.0f);
  EXPECT_EQ(layer.owners[0].floats[6], 0.0f);
  // Owners whose sound ended leave their impact slots.
  layer.keepPlaying = false;
  // Even an impact of 9 x 1.5 = 13.5 leaves the record without slots once RefreshOwner answers
  // false.
  Touch(Contact(9.0f));
  sounds->Update();
  EXPECT_EQ(sounds->Previous(0)->soundSlots.Count(), 0u);
}

TEST_F(PhysicsSoundTest, ObjectEventsAreRaisedAtMostOnceIn2000Milliseconds) {
  Touch(Contact(3.0f));
  sounds->Update();
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].instance, crate);
  EXPECT_EQ(events.events[0].id, 1u);
  // 11999 is 1 ms short of the interval that began with the event at 10000.
  events.now += 1999.0f;
  Touch(Contact(3.0f));
  sounds->Update();
  EXPECT_EQ(events.events.size(), 1u);
  // At 12000 exactly 2000 ms have passed, which is enough. The impact held back at 11999 did not
  // restart the interval, or this one would be held back too.
  events.now += 1.0f;
  Touch(Contact(3.0f));
  sounds->Update();
  EXPECT_EQ(events.events.size(), 2u);
  // The time is now 7000, before the last event at 12000. A negative difference lets the event
  // through; otherwise the object would stay silent until the clock caught up.
  events.now -= 5000.0f;  // the clock went back
  Touch(Contact(3.0f));
  sounds->Update();
  EXPECT_EQ(events.events.size(), 3u);
  // Slides raise event 2 above speed 2; an object that is gone raises nothing.
  events.now += 100000.0f;
  // An approach of 0.1 is no impact, so the event comes from the slide. The long jumps in time
  // keep the interval from deciding this case and the next.
  Touch(Contact(0.1f, 2.5f));
  sounds->Update();
  ASSERT_EQ(events.events.size(), 4u);
  EXPECT_EQ(events.events[3].id, 2u);
  // The contact's shape no longer leads to an instance, so there is none to raise an event on.
  shapeOwners.owners.clear();
  events.now += 100000.0f;
  Touch(Contact(3.0f));
  sounds->Update();
  EXPECT_EQ(events.events.size(), 4u);
}

TEST_F(PhysicsSoundTest, AReportedImpactRaisesAJointEventAndGoesOnAsASlide) {
  zyn::PhysicsSoundRecord* record = sounds->AllocRecord(a, b, nullptr);
  record->FromEvent(V(1, 2, 3), 2.0f, crate);
  // The top two bits tell the kind of record. Body indices fill bits 0 to 27, so this key differs
  // from that of a contact between the same bodies.
  EXPECT_EQ(record->key & 0xC0000000u, 0x40000000u);
  sounds->Update();
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].id, 3u);
  // The same report a frame later matches a previous record, so it counts as going on: its speed
  // and position go to the slide fields and it is no impact.
  record = sounds->AllocRecord(a, b, nullptr);
  record->FromEvent(V(1, 2, 3), 2.0f, crate);
  sounds->Update();
  const zyn::PhysicsSoundRecord& continuing = *sounds->Previous(0);
  EXPECT_EQ(continuing.isImpact, 0);
  EXPECT_EQ(continuing.isSlide, 1);
  EXPECT_FLOAT_EQ(continuing.slideSpeed, 2.0f);
  EXPECT_FLOAT_EQ(continuing.slidePosition.z, 3.0f);
}

TEST_F(PhysicsSoundTest, SoundingJointsRecordTheirMotionUnlessBothBodiesSleep) {
  zyn::PhysicsJoint* hinge = f.world.AllocJoint();
  hinge->SetupHinge(a, b, V(0, 0, 1), V(0, 0, 1));
  ASSERT_TRUE(sounds->RegisterJoint(hinge, layer.pairSound, zyn::kAnchorA));
  b->angularVelocity = V(0, 0, 0.5f);
  // No contact was touched: Update makes this record itself, from the registered hinge's motion.
  sounds->Update();
  ASSERT_EQ(sounds->PreviousCount(), 1u);
  const zyn::PhysicsSoundRecord& motion = *sounds->Previous(0);
  EXPECT_EQ(motion.key, zyn::JointSoundKey(f.world.JointIndex(*hinge), f.world.BodyIndex(*b)));
  EXPECT_EQ(motion.isSlide, 1);
  EXPECT_EQ(motion.isJoint, 1);
  // B turns at 0.5 rad/s and A rests, about 28.65 degrees a second. The sign depends on which body
  // is measured against the other, so it is dropped.
  EXPECT_NEAR(std::fabs(motion.rollSpeed), 0.5f * 57.295776f, 1e-3f);

  a->Sleep();
  b->Sleep();
  sounds->Update();
  EXPECT_EQ(sounds->PreviousCount(), 0u);

  // A limit event converts a hinge's rate to degrees and is an impact.
  zyn::JointLimitEvent limit{hinge, 0.5f, 0, 1};
  // The event adds its record to the current frame at once, without an Update and although both
  // bodies sleep.
  sounds->OnJointEvent(limit);
  ASSERT_EQ(sounds->CurrentCount(), 1u);
  EXPECT_EQ(sounds->Current(0)->isImpact, 1);
  EXPECT_NEAR(sounds->Current(0)->impactSpeed, 0.5f * 57.295776f, 1e-3f);
  // The count stays 1: the earlier record is not withdrawn, and an event for an unregistered joint
  // adds none.
  sounds->UnregisterJoint(hinge);
  sounds->OnJointEvent(limit);
  EXPECT_EQ(sounds->CurrentCount(), 1u);
}

TEST_F(PhysicsSoundTest, ARopeWithAnEmptyTensionRangeMakesNoSlideSpeed) {
  zyn::PhysicsJoint* rope = f.world.AllocJoint();
  rope->SetupRope(a, b, V(0, 0, 0), V(0, 0, 2), 2.0f);
  ASSERT_TRUE(sounds->RegisterJoint(rope, layer.pairSound, zyn::kAnchorMidpoint));
  rope->feedbackForce = V(0, 0, 30);
  sounds->SetJointTensionRange(rope, 10.0f, 20.0f);
  EXPECT_FLOAT_EQ(sounds->JointEntry(rope)->tensionScale, 10.0f);
  sounds->Update();
  // The tension of 30 lies above the range's top of 20, and the speed is not clamped there.
  EXPECT_FLOAT_EQ(sounds->Previous(0)->slideSpeed, 200.0f);  // (30 - 10) x 100 / 10
  sounds->Update();  // sounding on: the motion keeps its own slide
  EXPECT_FLOAT_EQ(sounds->Previous(0)->slideSpeed, 200.0f);
  EXPECT_EQ(layer.owners.size(), 1u);
  // A range of zero width would mean dividing by zero; the speed becomes 0 instead, while the
  // position is still filled in.
  sounds->SetJointTensionRange(rope, 5.0f, 5.0f);
  sounds->Update();
  EXPECT_EQ(sounds->Previous(0)->slideSpeed, 0.0f);
  EXPECT_FLOAT_EQ(sounds->Previous(0)->slidePosition.z, 1.0f);  // the anchors' midpoint
}

}  // namespace
