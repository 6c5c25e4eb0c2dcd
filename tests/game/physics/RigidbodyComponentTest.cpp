// The rigid-body component: its saved pose, masks, body parameters, joint watches and
// readouts, and the array the frame walks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/collision/BodyParams.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;
using test::kTolerance;
using zyn::Vector3;

// The client in the slot is the scene's, so LoadState's sync reaches it.
struct SlottedScene : MultibodyScene {
  // As a member of the derived struct this is built after the scene's client and ends before it,
  // so the slot is never filled from a client that does not exist yet.
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), client};
};

// The buffer starts as 0xEE so that a byte SaveState skips cannot pass for a written zero. The
// result is cut to the writer's length, which lets callers check the exact record size; 64 bytes
// leave room beyond the 33 a record takes.
std::vector<uint8_t> Save(zyn::RigidbodyComponent& rigid) {
  std::vector<uint8_t> bytes(64, 0xEE);
  zyn::StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  rigid.SaveState(writer);
  bytes.resize(writer.Length());
  return bytes;
}

TEST(RigidbodyComponent, SavesThePoseAgainstTheReferenceAndLoadsItBack) {
  SlottedScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1});
  zyn::Instance& crate = scene.AddInstance(set.Build());
  crate.position = Vector3{100, 0, 0, 0};
  ASSERT_TRUE(scene.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f));
  zyn::RigidbodyComponent& rigid = *zyn::FindRigidbodyComponent(&crate);
  // The body is moved without the instance, so the two differ: 103 - 100 gives the saved offset 3
  // in x, while y and z are saved as 4 and 5.
  rigid.body->SetPosition(Vector3{103, 4, 5, 0});
  const zyn::Quaternion turn = zyn::Quaternion::FromAxisAngle(Vector3{0, 0, 1, 0}, 0.5f);
  rigid.body->SetOrientation(turn);
  // The saved sleep byte is expected to be 0 below, so the body has to be awake when Save runs.
  rigid.body->Wake();
  const std::vector<uint8_t> saved = Save(rigid);
  ASSERT_EQ(saved.size(), sizeof(zyn::RigidbodySaveRecord));
  zyn::RigidbodySaveRecord record;
  std::memcpy(&record, saved.data(), sizeof(record));
  EXPECT_FLOAT_EQ(record.offset[0], 3.0f);
  EXPECT_FLOAT_EQ(record.offset[1], 4.0f);
  EXPECT_FLOAT_EQ(record.orientation[3], turn.w);
  EXPECT_EQ(record.asleep, 0);

  // An attached owner measures from its uber-object section's position.
  crate.flags |= zyn::Instance::kAttached;
  // The crate's own x of 100 must now drop out: (103, 4, 5) less (0, 0, 5) gives (103, 4, 0), so x
  // shows that the instance's position is unused and z that the section's is used.
  scene.links.uberPosition = Vector3{0, 0, 5, 0};
  zyn::RigidbodySaveRecord attached;
  std::memcpy(&attached, Save(rigid).data(), sizeof(attached));
  EXPECT_FLOAT_EQ(attached.offset[0], 103.0f);
  EXPECT_FLOAT_EQ(attached.offset[2], 0.0f);
  crate.flags &= ~zyn::Instance::kAttached;

  // Loading poses the body, sleeps it as saved and moves the instance onto it.
  crate.position = Vector3{0, 0, 0, 0};
  // The record is still the one saved before the crate was attached, with offset (3, 4, 5). Only
  // the sleep byte is changed, so an awake body has to be put to sleep by the load itself.
  record.asleep = 1;
  std::vector<uint8_t> bytes(sizeof(record));
  std::memcpy(bytes.data(), &record, sizeof(record));
  zyn::StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  rigid.LoadState(reader);
  EXPECT_FLOAT_EQ(rigid.body->position.x, 103.0f - 100.0f);  // the saved offset from the instance's new place
  EXPECT_TRUE(rigid.body->IsAsleep());
  EXPECT_NEAR(crate.position.x, 3.0f, kTolerance);
  EXPECT_NEAR(crate.position.z, 5.0f, kTolerance);
}

TEST(RigidbodyComponent, WithoutABodyItSavesZerosAsleepAndLoadsNothing) {
  SlottedScene scene;
  CollisionSetBuilder set;
  zyn::Instance& ghost = scene.AddInstance(set.Build());
  zyn::RigidbodyComponent& rigid = *zyn::FindRigidbodyComponent(&ghost);
  const std::vector<uint8_t> saved = Save(rigid);
  // Eight floats, four of offset and four of orientation, make 32 bytes, and the sleep byte is the
  // 33rd. A bodiless component writes the full size too, so whatever follows in the stream keeps
  // its place.
  ASSERT_EQ(saved.size(), 33u);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 32), std::vector<uint8_t>(32, 0));
  EXPECT_EQ(saved[32], 1);
  zyn::StateReader reader(saved.data(), static_cast<uint32_t>(saved.size()));
  rigid.LoadState(reader);
  EXPECT_EQ(reader.Remaining(), 0u);  // read and dropped
  // A short stream poses only what it holds.
  CollisionSetBuilder ball;
  ball.Sphere({.mass = 1, .radius = 1});
  zyn::Instance& owner = scene.AddInstance(ball.Build());
  ASSERT_TRUE(scene.client.CreateBody(owner, 0, nullptr, nullptr, 0.0f));
  zyn::RigidbodyComponent& withBody = *zyn::FindRigidbodyComponent(&owner);
  // Sixteen bytes cover the offset and nothing after it. The orientation must then stay as
  // CreateBody left it, with w at 1, and not become zeros from a read past the end.
  const float offset[4] = {7, 0, 0, 0};
  zyn::StateReader shortReader(reinterpret_cast<const uint8_t*>(offset), sizeof(offset));
  withBody.LoadState(shortReader);
  EXPECT_FLOAT_EQ(withBody.body->position.x, 7.0f);
  EXPECT_FLOAT_EQ(withBody.body->orientation.w, 1.0f);
}

// Three loads go into the same body in turn, and the second relies on the first: the z of 1 left
// by the scaled turn is what shows that the zero turn was ignored. Each load gets a reader of its
// own because a reader is used up by the load before it.
TEST(RigidbodyComponent, ALoadedTurnIsMadeUnitAndOneThatIsNoRotationIsLeftOutAndASavedUnitOneKeptBitForBit) {
  SlottedScene scene;
  CollisionSetBuilder ball;
  ball.Sphere({.mass = 1, .radius = 1});
  zyn::Instance& owner = scene.AddInstance(ball.Build());
  ASSERT_TRUE(scene.client.CreateBody(owner, 0, nullptr, nullptr, 0.0f));
  zyn::PhysicsBody& body = *zyn::FindRigidbodyComponent(&owner)->body;
  zyn::RigidbodySaveRecord record{};
  record.orientation[2] = 2.0f;  // twice a half turn about z
  std::vector<uint8_t> bytes(sizeof(record));
  std::memcpy(bytes.data(), &record, sizeof(record));
  zyn::StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  zyn::FindRigidbodyComponent(&owner)->LoadState(reader);
  EXPECT_FLOAT_EQ(body.orientation.z, 1.0f);
  // All four components are now zero. Such a turn has no length to divide by, so it cannot be made
  // unit and the body keeps its orientation.
  record.orientation[2] = 0.0f;
  std::memcpy(bytes.data(), &record, sizeof(record));
  zyn::StateReader zero(bytes.data(), static_cast<uint32_t>(bytes.size()));
  zyn::FindRigidbodyComponent(&owner)->LoadState(zero);
  EXPECT_FLOAT_EQ(body.orientation.z, 1.0f);  // kept
  // A turn a body saved is unit to its last place, but not always to the last bit of its
  // squared length: it comes back bit for bit, so a restored world saves the same bytes.
  const uint32_t savedBits[4] = {0xBEB53DDB, 0xBECE95C0, 0xBECB097A, 0x3F3EA723};
  std::memcpy(record.orientation, savedBits, sizeof(savedBits));
  std::memcpy(bytes.data(), &record, sizeof(record));
  zyn::StateReader saved(bytes.data(), static_cast<uint32_t>(bytes.size()));
  zyn::FindRigidbodyComponent(&owner)->LoadState(saved);
  // The components are compared as bytes because EXPECT_FLOAT_EQ accepts values a few units apart
  // in the last place, and that is just the drift a needless second normalisation would bring in.
  const float loaded[4] = {body.orientation.x, body.orientation.y, body.orientation.z, body.orientation.w};
  EXPECT_EQ(std::memcmp(loaded, savedBits, sizeof(loaded)), 0);
}

TEST(RigidbodyComponent, BodyParametersComeInlineOrThroughThePointer) {
  // The block is all zeros, so its flags are zero as well and the first component reads the
  // parameters in place, at kDefinitionBodyParams.
  std::vector<uint8_t> definition(140, 0);
  zyn::BodyParams params = zyn::kDefaultBodyParams;
  params.friction = 0.75f;
  std::memcpy(definition.data() + zyn::kDefinitionBodyParams, &params, sizeof(params));
  zyn::RigidbodyComponent inline_(nullptr, definition.data());
  ASSERT_NE(inline_.GetBodyParams(), nullptr);
  EXPECT_FLOAT_EQ(inline_.GetBodyParams()->friction, 0.75f);

  std::unique_ptr<zyn::BodyParams> elsewhere(new zyn::BodyParams(params));
  elsewhere->friction = 0.25f;
  // The definition keeps the pointer as a 32-bit word, so the parameters must lie at an address
  // that fits in one. The word overwrites the first four bytes of the inline copy; the flag set
  // next makes the component read it as an address. The check below compares addresses, since a
  // copy with equal values would not do.
  const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(elsewhere.get()));
  std::memcpy(definition.data() + zyn::kDefinitionBodyParams, &word, sizeof(word));
  definition[zyn::kDefinitionFlags] = zyn::kDefinitionParamsByPointer;
  zyn::RigidbodyComponent pointed(nullptr, definition.data());
  EXPECT_EQ(pointed.GetBodyParams(), elsewhere.get());
  zyn::RigidbodyComponent none(nullptr, nullptr);
  EXPECT_EQ(none.GetBodyParams(), nullptr);
}

TEST(RigidbodyComponent, GroupMasksReachEveryShapeOfTheBody) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1}).Box({.mass = 1, .dimensions = {1, 1, 1, 0}});
  zyn::Instance& crate = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f));
  zyn::RigidbodyComponent& rigid = *zyn::FindRigidbodyComponent(&crate);
  // The collide component's filter words: masks, category, and a negative group.
  const uint32_t masks[3] = {0x00040003u, 0x8u, static_cast<uint32_t>(-5)};
  // The first word packs two masks: of 0x00040003 the low half, 3, becomes the collide mask and
  // the high half, 4, the exclude mask. The second word is the category, and the third must come
  // back as a signed -5.
  rigid.SetGroupMasks(masks);
  // The filter sits on each shape's collision entry and not on the body, so the whole list is
  // walked; setting the first shape alone would leave the box unfiltered.
  for (const zyn::PhysicsShape* shape = rigid.body->shapes; shape != nullptr; shape = shape->nextOnBody) {
    EXPECT_EQ(shape->collisionEntry->filter.collideMask, 0x3);
    EXPECT_EQ(shape->collisionEntry->filter.excludeMask, 0x4);
    EXPECT_EQ(shape->collisionEntry->filter.category, 0x8);
    EXPECT_EQ(shape->collisionEntry->filter.group, -5);
  }
}

// A hinge between a fixed post and a door, found by the owner's joint query.
struct Call {
  // The defaulted comparison lets a test check a whole history at once, including the order of the
  // calls and that there were no extra ones.
  uint32_t mode, jointId, axis, userB, entered;
  friend bool operator==(const Call&, const Call&) = default;
};
std::vector<Call> g_calls;
zyn::PhysicsJoint* g_joint = nullptr;

// The third, seventh and eighth arguments are dropped, so the expected calls say nothing about
// them. It is a plain function with no object behind it, which is why the calls are collected in a
// global.
void RecordCall(uint32_t mode, uint32_t jointId, uint32_t, uint32_t axis, uint32_t userB, uint32_t entered, uint32_t,
                uint32_t) {
  g_calls.push_back({mode, jointId, axis, userB, entered});
}

// The id arrives through the static QueryData and not as an argument. Joint 5 is the hinge;
// another id, or another query, gets 0, which a watch takes as no joint.
uintptr_t FindJoint(zyn::Instance*, uint32_t queryId) {
  if (queryId != zyn::kFindJointQuery) return 0;
  const uint32_t id = *static_cast<const uint32_t*>(zyn::Instance::QueryData());
  return id == 5 ? reinterpret_cast<uintptr_t>(g_joint) : 0;
}

class JointWatches : public testing::Test {
 protected:
  JointWatches() {
    // The list is global and would otherwise still hold the calls of the previous test.
    g_calls.clear();
    zyn::PhysicsWorld& world = scene.World();
    zyn::MassProperties mass;
    mass.SetBox(1.0f, Vector3{1, 1, 1, 0});
    door = world.AllocBody();
    door->SetMassProperties(mass);
    g_joint = world.AllocJoint();
    // The null first body is the fixed side. The hinge is set up at the origin about z before the
    // door is turned, so the angle passed to Turn is the hinge's angle.
    g_joint->SetupHinge(nullptr, door, Vector3{0, 0, 0, 0}, Vector3{0, 0, 1, 0});
    owner = &scene.instances.Add(300, nullptr, &FindJoint);
    rigid = zyn::CreateRigidbodyComponent(*owner, nullptr);
  }
  // The joint comes from the scene's world, which goes right after this body runs, so the global
  // must not keep pointing at it.
  ~JointWatches() override { g_joint = nullptr; }
  void Turn(float radians) { door->SetOrientation(zyn::Quaternion::FromAxisAngle(Vector3{0, 0, 1, 0}, radians)); }
  // One call stands for one frame. Watches are evaluated by the array's update pass, so nothing is
  // reported between a Turn and the next Update.
  void Update() { zyn::RunComponentPass(&zyn::RigidbodyComponentArray(), zyn::ComponentPass::kUpdate); }

  MultibodyScene scene;
  zyn::PhysicsBody* door = nullptr;
  zyn::Instance* owner = nullptr;
  zyn::RigidbodyComponent* rigid = nullptr;
};

// Four updates give three calls. At 57 degrees the first update reports outside and the second,
// with nothing changed, is silent; at 0 degrees the watch enters, and at -0.5 radians, about -29
// degrees, it leaves again.
TEST_F(JointWatches, APositionWatchReportsALeaveFirstThenEachCrossing) {
  Turn(1.0f);  // 57 degrees: outside [-10, 10)
  rigid->AddJointWatch(zyn::JointWatch::kPosition, 5, 0, 0, -10.0f, 10.0f, 1, &RecordCall, 0, 0);
  Update();
  Update();
  Turn(0.0f);
  Update();
  Turn(-0.5f);
  Update();
  EXPECT_EQ(g_calls, (std::vector<Call>{{0, 5, 0, 1, 0}, {0, 5, 0, 1, 1}, {0, 5, 0, 1, 0}}));
}

TEST_F(JointWatches, AnEmptyRangeNeverEntersAndImpulseWatchesReportEveryFrame) {
  Turn(0.0f);
  // The range is half open, so [0, 0) does not hold even the door's angle of 0: the first update
  // reports a leave and the second has no crossing to report. The impulse watch calls in both
  // updates, after the position watch that was added before it.
  rigid->AddJointWatch(zyn::JointWatch::kPosition, 5, 0, 0, 0.0f, 0.0f, 1, &RecordCall, 0, 0);
  rigid->AddJointWatch(zyn::JointWatch::kAxisImpulse, 5, 0, 0, -1.0f, 1.0f, 2, &RecordCall, 0, 0);
  rigid->AddJointWatch(zyn::JointWatch::kPosition, 6, 0, 0, -1.0f, 1.0f, 3, &RecordCall, 0, 0);  // no such joint
  Update();
  Update();
  EXPECT_EQ(g_calls, (std::vector<Call>{{0, 5, 0, 1, 0}, {2, 5, 0, 2, 1}, {2, 5, 0, 2, 1}}));
  EXPECT_EQ(rigid->Watch(2).first, 1);  // a watch whose joint is missing keeps its state
}

// The watches carry userB 1 to 5. Those with 4 and 5 differ from the removals in their first and
// fourth arguments, so both must survive. Removing 2 leaves 1, 3, 4, 5; removing with -1, which
// stands for any userB, takes 1 and 3 and moves 4 and 5 to the front.
TEST_F(JointWatches, RemovalMatchesUserBOrAnyAndKeepsTheOrder) {
  for (uint32_t userB : {1u, 2u, 3u}) rigid->AddJointWatch(0, 5, 0, 0, -1.0f, 1.0f, userB, &RecordCall, 0, 0);
  rigid->AddJointWatch(1, 5, 0, 0, -1.0f, 1.0f, 4, &RecordCall, 0, 0);
  rigid->AddJointWatch(0, 5, 0, 1, -1.0f, 1.0f, 5, &RecordCall, 0, 0);
  rigid->RemoveJointWatches(0, 5, 0, 0, 2);
  ASSERT_EQ(rigid->WatchCount(), 4u);
  EXPECT_EQ(rigid->Watch(1).userB, 3u);
  rigid->RemoveJointWatches(0, 5, 0, 0, -1);
  ASSERT_EQ(rigid->WatchCount(), 2u);
  EXPECT_EQ(rigid->Watch(0).userB, 4u);
  EXPECT_EQ(rigid->Watch(1).userB, 5u);
}

TEST_F(JointWatches, ReadoutsByKindAndAxis) {
  Turn(0.25f);
  door->angularVelocity = Vector3{0, 0, 0.1f, 0};
  // The readout is in degrees: 0.25 radians come out as about 14.3. The rate's factor 1718.8733 is
  // the same 57.29578 times the 29.999998 used for the linear rate below, so 0.1 reads as about
  // 171.9.
  EXPECT_NEAR(zyn::RigidbodyComponent::PositionReadout(*g_joint, 0), 0.25f * 57.29578f, 1e-2f);
  EXPECT_EQ(zyn::RigidbodyComponent::PositionReadout(*g_joint, 1), 0.0f);
  EXPECT_NEAR(zyn::RigidbodyComponent::RateReadout(*g_joint, 0), 0.1f * 1718.8733f, 0.5f);
  g_joint->kind = static_cast<uint8_t>(zyn::JointKind::kBall);  // not read
  EXPECT_EQ(zyn::RigidbodyComponent::PositionReadout(*g_joint, 0), 0.0f);
  EXPECT_EQ(zyn::RigidbodyComponent::RateReadout(*g_joint, 0), 0.0f);
  // The same joint is relabelled, not set up again. For this kind the readouts are checked against
  // the joint's own separation and anchor velocity, which fixes their source and scale and not a
  // particular number.
  g_joint->kind = static_cast<uint8_t>(zyn::JointKind::kOrientationLock);
  door->SetPosition(Vector3{1, 2, 3, 0});
  door->linearVelocity = Vector3{0, 0, 1, 0};
  EXPECT_NEAR(zyn::RigidbodyComponent::PositionReadout(*g_joint, 2), g_joint->GetSeparation().z, kTolerance);
  EXPECT_NEAR(zyn::RigidbodyComponent::RateReadout(*g_joint, 2), g_joint->GetRelativeAnchorVelocity().z * 29.999998f,
              kTolerance);
}

TEST(RigidbodyComponentArray, HoldsTwelveHundredAndWalksNewestFirst) {
  test::InstanceWorld instances;
  // The array is shared by the whole program, so it is constructed afresh here to count from
  // empty, and again at the end so that no component stays behind for later tests.
  zyn::ConstructRigidbodyComponentArray();
  EXPECT_STREQ(zyn::RigidbodyComponentArray().Name(), "RigidbodyComponentArray");
  EXPECT_STREQ(zyn::RigidbodyComponentArray().PoolName(), "RigidbodyComponentArray Packed Array");
  std::vector<zyn::Instance*> owners;
  // One owner more than the array holds is made, so the last one meets a full array. It gets its
  // component only after owners[0] gives its slot back.
  for (uint32_t i = 0; i < zyn::kRigidbodyComponentCapacity + 1; ++i) owners.push_back(&instances.Add(1000 + i));
  for (uint32_t i = 0; i < zyn::kRigidbodyComponentCapacity; ++i) {
    ASSERT_NE(zyn::CreateRigidbodyComponent(*owners[i], nullptr), nullptr);
  }
  EXPECT_EQ(zyn::CreateRigidbodyComponent(*owners.back(), nullptr), nullptr);  // full
  EXPECT_EQ(zyn::CreateRigidbodyComponent(*owners[0], nullptr), nullptr);      // has one
  const uint16_t newest = zyn::RigidbodyComponentArray().FirstUsedSlot();
  EXPECT_EQ(zyn::RigidbodyComponentArray().FindUnchecked(newest)->owner, owners[zyn::kRigidbodyComponentCapacity - 1]);
  zyn::RemoveRigidbodyComponent(*owners[0]);
  EXPECT_EQ(zyn::FindRigidbodyComponent(owners[0]), nullptr);
  EXPECT_NE(zyn::CreateRigidbodyComponent(*owners.back(), nullptr), nullptr);
  zyn::ConstructRigidbodyComponentArray();
  EXPECT_EQ(zyn::RigidbodyComponentArray().Count(), 0u);
}

}  // namespace
