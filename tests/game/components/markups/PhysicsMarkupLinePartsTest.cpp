// The line's joint in the physics world: it joins the attached object's body to the owner's
// at the line's start (the world stands in without an attached body), takes the limits and
// flags of the line's data, clears the line's pointer when the physics removes it, and goes
// back to its world when the line stops; an owner without a body gets none. A broken line's
// two loose pieces are rope simulations of its rope description with renderables that follow
// them, the first held at the line's start, all gone when their lifetime runs out.
#include "game/components/markups/PhysicsMarkupLineParts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/RopeRenderable.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/ByteLayout.h"

namespace zyn {
namespace physics_markup_line_parts_test {

using ::test::V;

// Runs DynamicMarkupComponent lines against a physics world and checks the joints and rope pieces
// that the parts service makes for them. Each line's data is built as a byte layout, placed in
// memory the fixture keeps, and handed to the component, which finds the parts through a service
// slot. The joint tests compare the line's own pointer with the world's list of active joints,
// since both must be cleared. The rope tests follow the pieces from Stop through repeated Update
// calls, using the global rope list and a count of live renderables.
constexpr float kSixLimits[6] = {1, 2, 3, 4, 5, 6};

/// A line over one slope band that makes a joint, with the given limits flag and data flags.
packer::ByteLayout JointLine(uint32_t limitsFlag, uint32_t flags) {
  packer::ByteLayout layout;
  DynamicMarkupData data = {};
  data.bandCount = 1;
  data.makeJoint = 1;
  data.limitsFlag = limitsFlag;
  // The six values all differ, so a limit that lands in the wrong row shows up in the test.
  for (int i = 0; i < 6; ++i) data.limits[i] = kSixLimits[i];
  data.flags = flags;
  const uint32_t at = layout.AppendArray(std::vector<DynamicMarkupData>{data});
  const uint32_t bands = layout.AppendArray(std::vector<MarkupSlopeBand>{{0.0f, 90.0f, 11, {}}});
  // The record and its band array are appended separately, so the pointer is filled in once both
  // offsets are known. Without it the record would announce one band behind a null pointer.
  layout.Point(at + offsetof(DynamicMarkupData, bands), bands);
  return layout;
}

/// A line without a joint whose loose pieces live a second, break halfway and hang 1.2 times
/// as long as half their span; the rope description lays 10-unit segments.
packer::ByteLayout RopeLine() {
  packer::ByteLayout layout;
  DynamicMarkupData data = {};
  data.bandCount = 1;
  data.ropeLifetime = 1.0f;
  data.ropeLengthFactor = 1.2f;
  // An equal minimum and maximum leave the break only one possible place, which lets the test
  // compute the break point exactly.
  data.ropeRangeMinimum = data.ropeRangeMaximum = 0.5f;
  const uint32_t at = layout.AppendArray(std::vector<DynamicMarkupData>{data});
  const uint32_t bands = layout.AppendArray(std::vector<MarkupSlopeBand>{{-1.0f, -1.0f, 11, {}}});
  RopeVisualSettings settings = {};
  settings.errorReduction = 0.2f;
  settings.damping = 0.1f;
  settings.gravity = 1.0f;
  settings.iterations = 4;
  settings.massPerLength = 1.0f;
  settings.segmentLength = 10.0f;
  settings.segmentRatio = 1.0f;
  settings.massFalloff = 1.0f;
  std::vector<uint8_t> description(kRopeDescriptionSize);
  // The description is a plain byte buffer, zero everywhere except the settings copied to their
  // offset.
  std::memcpy(description.data() + kRopeDescriptionSettingsOffset, &settings, sizeof settings);
  const uint32_t rope = layout.AppendArray(description);
  layout.Point(at + offsetof(DynamicMarkupData, bands), bands);
  layout.Point(at + offsetof(DynamicMarkupData, ropeParameters), rope);
  return layout;
}

/// Renderables that count themselves while alive.
int g_liveRenderables = 0;  // main thread only
class CountedRenderable final : public RopeRenderable {
 public:
  CountedRenderable() { ++g_liveRenderables; }
  // Deleting through the RopeRenderable base still runs this override, so a count back at 0 shows
  // that both renderables were destroyed.
  ~CountedRenderable() override { --g_liveRenderables; }
};

// Compares addresses and reads nothing through the argument, so it can also be asked about a rope
// that has already been destroyed.
bool OnRopeList(const RopeSim* rope) {
  for (const RopeSim* at = RopeSim::Head(); at != nullptr; at = at->Next()) {
    if (at == rope) return true;
  }
  return false;
}

class PhysicsMarkupLinePartsTest : public testing::Test {
 protected:
  PhysicsMarkupLinePartsTest() {
    InitEventSystem();
    DynamicMarkupComponentArray().Construct("DynamicMarkupComponentArray");
    ConstructRigidbodyComponentArray();
  }
  ~PhysicsMarkupLinePartsTest() override {
    // The lines go first. Members are destroyed only after this body ends, so the parts service
    // and the physics world still exist while the lines are dropped.
    DynamicMarkupComponentArray().Reset();
    // The components only borrow their bodies from the physics world, so the pointers are cleared
    // before the array is constructed anew.
    for (Instance* instance : withBodies_) FindRigidbodyComponent(instance)->body = nullptr;
    ConstructRigidbodyComponentArray();
  }

  // Without a body no rigidbody component is created here. Body() reads through the lookup's
  // result unchecked, so it may only be given instances made with a body.
  Instance& Thing(uint32_t id, const Vector3& at, bool withBody) {
    Instance& instance = instances_.Add(id);
    instance.position = at;
    if (withBody) {
      CreateRigidbodyComponent(instance, nullptr)->body = ::test::MakeBox(physics_.world, 1.0f, V(1, 1, 1), at);
      withBodies_.push_back(&instance);
    }
    return instance;
  }
  DynamicMarkupComponent& Line(Instance& owner, const packer::ByteLayout& layout) {
    // Each layout sits behind its own pointer, so growing the vector does not move data that
    // earlier lines were given. The record was appended first, hence offset 0 below.
    data_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    DynamicMarkupComponent* line = CreateDynamicMarkupComponent(owner.handle.slotIndex, owner.handle.uniqueId, &owner,
                                                                data_.back()->As<const DynamicMarkupData>(0));
    EXPECT_NE(line, nullptr);
    return *line;
  }
  static PhysicsBody* Body(const Instance& instance) { return FindRigidbodyComponent(&instance)->body; }

  ::test::WorldFixture physics_;
  ::test::InstanceWorld instances_;
  PhysicsMarkupLineParts parts_;
  // Declared after parts_, so it is destroyed before it and the slot never outlasts the object it
  // refers to.
  ScopedService<MarkupLineParts> useParts_{MarkupLinePartsSlot(), parts_};

 private:
  std::vector<Instance*> withBodies_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> data_;
};

TEST_F(PhysicsMarkupLinePartsTest, TheJointTakesTheLinesBodiesStartLimitsAndFlags) {
  // With the limits flag at 0 only the first two limits count: limit 1 fills rows 0 to 2 and limit
  // 2 fills rows 3 to 5, while the values 3 to 6 go unused.
  const struct {
    const char* name;
    uint32_t limitsFlag;
    uint32_t flags;
    float softness[6];
    bool lookAhead;
  } cases[] = {
      {"six limits", 1, 0, {1, 2, 3, 4, 5, 6}, false},
      {"two limits, three times each", 0, DynamicMarkupData::kJointFlagB, {1, 1, 1, 2, 2, 2}, true},
  };
  uint32_t id = 40;
  for (const auto& c : cases) {
    Instance& crate = Thing(id++, V(10, 0, 0), true);
    Instance& cart = Thing(id++, V(200, 0, 0), true);
    DynamicMarkupComponent& line = Line(crate, JointLine(c.limitsFlag, c.flags));
    ASSERT_TRUE(line.Start(V(210, 0, 0), &cart)) << c.name;
    auto* joint = static_cast<PhysicsJoint*>(line.joint);
    ASSERT_NE(joint, nullptr) << c.name;
    EXPECT_EQ(joint->bodyA, Body(cart)) << c.name;
    EXPECT_EQ(joint->bodyB, Body(crate)) << c.name;
    Vector3 anchor;
    joint->GetAnchorBWorld(&anchor);
    // The crate stands at x 10, the cart at 200 and the line's end at 210, so an anchor near 10
    // can only come from the line's start.
    EXPECT_NEAR(anchor.x, 10.0f, 1e-4f) << c.name << ": the joint sits at the line's start";
    for (int row = 0; row < 6; ++row) EXPECT_EQ(joint->rowSoftness[row], c.softness[row]) << c.name << row;
    // Expected in both cases, whatever the data's flags say; the look-ahead flag appears only with
    // kJointFlagB.
    EXPECT_NE(joint->flags & PhysicsJoint::kKeepColliding, 0u) << c.name;
    EXPECT_EQ((joint->flags & PhysicsJoint::kLimitLookAhead) != 0, c.lookAhead) << c.name;
    line.Stop();
    EXPECT_EQ(line.joint, nullptr) << c.name;
    // The next case shares this world, so a joint left behind here would show up there as well.
    EXPECT_EQ(physics_.world.ActiveJoints(), nullptr) << c.name << ": the stopped line gives its joint back";
  }
}

TEST_F(PhysicsMarkupLinePartsTest, WithoutAnAttachedBodyTheWorldHoldsTheOwner) {
  Instance& crate = Thing(40, V(10, 0, 0), true);
  Instance& post = Thing(41, V(200, 0, 0), false);
  // No attached object and an attached object without a body must end alike, with a null bodyA.
  // The cast gives both list elements the same type.
  for (Instance* attached : {static_cast<Instance*>(nullptr), &post}) {
    DynamicMarkupComponent& line = Line(crate, JointLine(1, 0));
    line.Start(V(210, 0, 0), attached);
    auto* joint = static_cast<PhysicsJoint*>(line.joint);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->bodyA, nullptr);
    EXPECT_EQ(joint->bodyB, Body(crate));
    // Removes the whole component instead of stopping the line, so this is a second way for the
    // joint to go back. It also makes room for the next round's line on the same crate.
    RemoveDynamicMarkupComponent(crate.handle.slotIndex);
    EXPECT_EQ(physics_.world.ActiveJoints(), nullptr);
  }
}

TEST_F(PhysicsMarkupLinePartsTest, TheLineForgetsAJointThePhysicsRemoves) {
  Instance& crate = Thing(40, V(10, 0, 0), true);
  Instance& cart = Thing(41, V(200, 0, 0), true);
  DynamicMarkupComponent& line = Line(crate, JointLine(1, 0));
  line.Start(V(210, 0, 0), &cart);
  ASSERT_NE(line.joint, nullptr);
  // The world frees the joint without going through the line, so the line's pointer would dangle
  // unless the removal reached back to it.
  physics_.world.FreeJoint(static_cast<PhysicsJoint*>(line.joint));
  EXPECT_EQ(line.joint, nullptr);
  EXPECT_EQ(line.active, 1) << "the line itself stays";
}

TEST_F(PhysicsMarkupLinePartsTest, ABrokenLineDropsTwoDrawnRopePiecesUntilTheirLifetimeEnds) {
  // The factory is global, so it is set before Stop makes the pieces and cleared at the end to
  // keep it out of other tests.
  SetRopeRenderableFactory([](Instance*) -> RopeRenderable* { return new CountedRenderable; });
  Instance& crate = Thing(40, V(0, 0, 0), false);
  DynamicMarkupComponent& line = Line(crate, RopeLine());
  ASSERT_TRUE(line.Start(V(100, 0, 0), nullptr));
  line.Stop();
  const Vector3 start = line.start;
  const Vector3 ends[2] = {start, V(100, 0, 0)};
  // The line ends at (100, 0, 0), so the midpoint's y and z are just half of the start's. The
  // start is read from the line, not assumed to equal the crate's position.
  const Vector3 breakPoint = V((start.x + 100.0f) * 0.5f, start.y * 0.5f, start.z * 0.5f);
  MarkupRopePiece* pieces[2];
  for (int i = 0; i < 2; ++i) {
    pieces[i] = static_cast<MarkupRopePiece*>(line.ropes[i]);
    ASSERT_NE(pieces[i], nullptr) << i;
    RopeSim& rope = *pieces[i]->rope;
    EXPECT_TRUE(OnRopeList(&rope)) << i;
    ASSERT_GT(rope.ParticleCount(), 1) << i;
    EXPECT_NEAR(rope.Particle(0).position.x, breakPoint.x, 1e-3f) << i << ": each piece hangs from the break";
    EXPECT_NEAR(rope.Particle(rope.ParticleCount() - 1).position.x, ends[i].x, 0.05f) << i << ": laid out to its end";
    // Half the span from the lowered break point, times the length factor.
    Vector3 lowered = breakPoint;
    // The length is measured from 10 units below the break, although particle 0 lies at the break
    // itself. For a start at the origin the span is (-50, 0, 10), about 50.99 long, and the rope
    // 50.99 * 0.5 * 1.2, about 30.6.
    lowered.z -= 10.0f;
    Vector3 span = ends[i];
    span.SubAssign(lowered);
    span.w = 0.0f;
    EXPECT_NEAR(rope.TotalLength(), span.Length() * 0.5f * 1.2f, 1e-3f) << i;
    EXPECT_EQ(pieces[i]->drawable->visible, 0) << i << ": drawn only once stepped";
  }
  EXPECT_EQ(g_liveRenderables, 2);

  line.Update(1.0f);
  const RopeSim& first = *pieces[0]->rope;
  // Particle 0 is the end at the break, so the held end is the last particle. The reference is
  // used only before the updates that end the rope.
  const RopeParticle& held = first.Particle(first.ParticleCount() - 1);
  EXPECT_NEAR(held.position.x, start.x, 1e-3f) << "the first piece stays at the line's start";
  EXPECT_NEAR(held.position.z, start.z, 1e-3f);
  for (const MarkupRopePiece* piece : pieces) {
    EXPECT_EQ(piece->drawable->visible, 1);
    ASSERT_EQ(piece->drawable->polyline.size(), static_cast<size_t>(piece->rope->ParticleCount()));
    EXPECT_EQ(piece->drawable->polyline.back().z, piece->rope->Particle(piece->rope->ParticleCount() - 1).position.z);
  }
  // The pieces are gone after the loop, so their rope addresses are saved now and later only
  // compared with the list.
  const RopeSim* sims[2] = {pieces[0]->rope, pieces[1]->rope};
  // The limit of 40 updates ends the loop even if the pieces are never dropped; the checks below
  // then fail.
  for (int frame = 0; frame < 40 && line.ropes[0] != nullptr; ++frame) line.Update(1.0f);
  EXPECT_EQ(line.ropes[0], nullptr);
  EXPECT_EQ(line.ropes[1], nullptr);
  for (const RopeSim* rope : sims) EXPECT_FALSE(OnRopeList(rope));
  EXPECT_EQ(g_liveRenderables, 0);
  SetRopeRenderableFactory(nullptr);
}

TEST_F(PhysicsMarkupLinePartsTest, ARopeDescriptionThatLaysNoRopeGivesNoPiece) {
  RopeVisualSettings unusable = {};  // no segment length, no mass: nothing to lay out
  std::vector<uint8_t> description(kRopeDescriptionSize);
  std::memcpy(description.data() + kRopeDescriptionSettingsOffset, &unusable, sizeof unusable);
  Instance& crate = Thing(40, V(0, 0, 0), false);
  // The two points lie 100 units apart, so an empty span is not what makes the result null.
  const MarkupRopeRequest request = {&crate, description.data(), V(0, 0, 0), V(100, 0, 0), 60.0f, 0.0f};
  EXPECT_EQ(parts_.CreateRope(request), nullptr);
}

TEST_F(PhysicsMarkupLinePartsTest, AnOwnerWithoutABodyGetsNoJoint) {
  Instance& crate = Thing(40, V(10, 0, 0), false);
  Instance& cart = Thing(41, V(200, 0, 0), true);
  DynamicMarkupComponent& line = Line(crate, JointLine(1, 0));
  // Start still succeeds: the missing body costs the line its joint, not its run. The cart's body
  // does not help, because only the owner's side is required.
  EXPECT_TRUE(line.Start(V(210, 0, 0), &cart));
  EXPECT_EQ(line.joint, nullptr);
  EXPECT_EQ(physics_.world.ActiveJoints(), nullptr);
}

}  // namespace physics_markup_line_parts_test
}  // namespace zyn
