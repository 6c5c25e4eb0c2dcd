/*
 * Checks simulated bodies that hang from bones, from the raw description to the moved transform.
 * The first tests use bare matrices: set-up turns descriptions into bodies, and a step corrects a
 * body's spin depending on its rotation limits. Descriptions are then checked against an extent, a
 * pair of addresses that bounds the data they may lie in. The last tests build a whole set on an
 * instance, with the definition in heap memory and the components in shared tables, and follow an
 * update from the body to its bone and on to an attached child.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/anim/layered/bones/HardAccessoryBody.h"
#include "engine/anim/layered/bones/HardAccessorySet.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using namespace zyn;

constexpr uint32_t kAccessoryBones = 3;

// A unit-inertia body (0.4 x 1 x 2.5 = 1) hanging from bone 2 at no offset.
HardAccessoryDescription UnitBody() {
  // Zeroed first, so the attach offset and other fields not set below start at 0. Tests then
  // change single fields of this body.
  HardAccessoryDescription d = {};
  d.bone = 2;
  d.correction = 0.5f;
  d.mass = 1.0f;
  d.radius = std::sqrt(2.5f);
  d.linearDamping = 1.0f;
  d.angularDamping = 1.0f;
  // The limits lie evenly around 0, so a body aligned with its bone starts in the middle of them.
  for (int i = 0; i < 3; ++i) {
    d.minimumRotation[i] = -0.2f;
    d.maximumRotation[i] = 0.2f;
  }
  return d;
}

struct AccessoryFixture : ::testing::Test {
  AccessoryFixture() {
    // Bone b stands at (0, 0, b), so the z of a body tells which bone it was placed on.
    for (uint32_t b = 0; b < kAccessoryBones; ++b) matrices[b].BuildTranslation({0.0f, 0.0f, static_cast<float>(b), 0.0f});
  }
  // Returns a copy, so a test can change and step the body on its own. The empty fallback avoids
  // reading the first element of an empty vector when the description was refused; the EXPECT has
  // marked the failure by then.
  HardAccessoryBody Placed(const HardAccessoryDescription& d) {
    std::vector<HardAccessoryBody> bodies;
    SetUpHardAccessories(&d, 1, matrices.data(), kAccessoryBones, &bodies);
    EXPECT_EQ(bodies.size(), 1u);
    return bodies.empty() ? HardAccessoryBody{} : bodies[0];
  }
  std::vector<Matrix> matrices = std::vector<Matrix>(kAccessoryBones);
};

TEST_F(AccessoryFixture, SetUpPlacesBodiesAndRefusesMasslessOnes) {
  HardAccessoryDescription descriptions[3] = {UnitBody(), UnitBody(), UnitBody()};
  descriptions[0].attachOffset[0] = 0.5f;
  descriptions[0].mass = 2.0f;
  descriptions[1].radius = 0.0f;
  descriptions[2].bone = 3;
  std::vector<HardAccessoryBody> bodies;
  SetUpHardAccessories(descriptions, 3, matrices.data(), kAccessoryBones, &bodies);
  ASSERT_EQ(bodies.size(), 1u) << "radius 0 and bone 3 refused";
  // Bone 2 gives z 2 and the attach offset x 0.5. The doubled mass makes the inertia 0.4 x 2 x 2.5
  // = 2, so its inverse and the inverse mass are both 0.5.
  EXPECT_FLOAT_EQ(bodies[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(bodies[0].position.z, 2.0f);
  EXPECT_FLOAT_EQ(bodies[0].inertia.m[1][1], 2.0f);
  EXPECT_FLOAT_EQ(bodies[0].inverseInertia.m[2][2], 0.5f);
  EXPECT_FLOAT_EQ(bodies[0].inverseMass, 0.5f);

  UpdateHardAccessories(&bodies, matrices.data(), kAccessoryBones, 1.0f / 30.0f);
  EXPECT_EQ(bodies[0].anchorVelocity.LengthSquared(), 0.0f) << "the first update moves no anchor";
  EXPECT_EQ(bodies[0].anchorAngularVelocity.LengthSquared(), 0.0f);
  EXPECT_NE(bodies[0].flags & kAccessoryPlaced, 0u);
  EXPECT_FLOAT_EQ(matrices[2].m[3][2], 2.0f) << "the bone keeps its anchor";
}

TEST_F(AccessoryFixture, InsideItsLimitsOnlyXIsDampedWithinTheBand) {
  HardAccessoryBody body = Placed(UnitBody());
  body.angularVelocity = {-10.0f, -5.0f, -5.0f, 0.0f};   // relative spin (10, 5, 5)
  StepHardAccessory(&body, 1.0f);
  // The anchor is at rest, so the relative spin is the body's own with its sign turned. About x
  // the whole 10 is taken out in one step, while y and z keep their -5.
  EXPECT_NEAR(body.angularVelocity.x, 0.0f, 1e-4f) << "10 is inside the band of 20.1";
  EXPECT_FLOAT_EQ(body.angularVelocity.y, -5.0f) << "no correction inside the limits";
  EXPECT_FLOAT_EQ(body.angularVelocity.z, -5.0f);
}

TEST_F(AccessoryFixture, PastItsMaximumAboutYOnlyCorrectionsBackArePassed) {
  struct Case {
    float spinY;       // body angular velocity about y
    float expectedY;   // after the step
  };
  // At 0.5 the body is past its maximum of 0.2. With a spin of -5 it is already turning back; the
  // correction of +5 would push it outward, so it is dropped and -5 stays. With a spin of 5 the
  // correction of -5 points back inside and is applied, leaving 0.
  for (const Case c : {Case{-5.0f, -5.0f}, Case{5.0f, 0.0f}}) {
    HardAccessoryBody body = Placed(UnitBody());
    body.orientation = Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f, 0.0f}, 0.5f);   // past 0.2
    body.angularVelocity = {0.0f, c.spinY, 0.0f, 0.0f};
    StepHardAccessory(&body, 1.0f);
    EXPECT_NEAR(body.angularVelocity.y, c.expectedY, 1e-4f) << "spin " << c.spinY;
  }
}

TEST_F(AccessoryFixture, AStepOfNoTimeChangesNothing) {
  HardAccessoryBody body = Placed(UnitBody());
  // The body moves, so a step that ran at all would shift its position. Comparing all bytes also
  // catches a changed flag or a zero that turned negative.
  body.velocity = {1.0f, 0.0f, 0.0f, 0.0f};
  const HardAccessoryBody before = body;
  StepHardAccessory(&body, 0.0f);
  EXPECT_EQ(memcmp(&body, &before, sizeof body), 0);
}

TEST(HardAccessoryCheck, DescriptionsFromDataAreChecked) {
  struct Case {
    const char* name;
    std::function<void(HardAccessoryDescription&)> breakIt;
    AccessoryCheck expected;
  };
  const Case cases[] = {
      {"as written", [](HardAccessoryDescription&) {}, AccessoryCheck::kGood},
      {"bone -1", [](HardAccessoryDescription& d) { d.bone = -1; }, AccessoryCheck::kBadBone},
      {"bone 3 of 3", [](HardAccessoryDescription& d) { d.bone = 3; }, AccessoryCheck::kBadBone},
      {"mass 0", [](HardAccessoryDescription& d) { d.mass = 0.0f; }, AccessoryCheck::kNoMass},
      {"radius -1", [](HardAccessoryDescription& d) { d.radius = -1.0f; }, AccessoryCheck::kNoMass},
      {"damping of no number", [](HardAccessoryDescription& d) { d.linearDamping = NAN; }, AccessoryCheck::kBadNumber},
      {"an offset of no number", [](HardAccessoryDescription& d) { d.attachOffset[2] = INFINITY; }, AccessoryCheck::kBadNumber},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh good description, so the expected answer can only come from
    // the one field it breaks.
    HardAccessoryDescription d = UnitBody();
    c.breakIt(d);
    const auto begin = reinterpret_cast<uintptr_t>(&d);
    // The end of the extent is one past the last byte, so exactly one description fits.
    EXPECT_EQ(CheckHardAccessories(&d, 1, {begin, begin + sizeof d}, kAccessoryBones), c.expected) << c.name;
  }
  HardAccessoryDescription d = UnitBody();
  const auto begin = reinterpret_cast<uintptr_t>(&d);
  // A count of 2 over the same extent puts the second description right at its end, so the count
  // has to be measured against the extent too.
  EXPECT_EQ(CheckHardAccessories(&d, 2, {begin, begin + sizeof d}, kAccessoryBones), AccessoryCheck::kOutside);
}

// A definition and its one description in game-heap memory, as object data.
struct PlacedAccessories {
  PlacedAccessories() {
    memory = static_cast<uint8_t*>(GameHeap().Alloc(kBytes, kMemMisc));
    memset(memory, 0, kBytes);
    // The description lies directly behind its definition in the same block, so a single extent
    // covers both and the definition's pointer stays inside it.
    auto* description = reinterpret_cast<HardAccessoryDescription*>(memory + sizeof(HardAccessoryDefinition));
    *description = UnitBody();
    Definition().descriptions = description;
    Definition().count = 1;
  }
  ~PlacedAccessories() { GameHeap().Free(memory); }
  HardAccessoryDefinition& Definition() { return *reinterpret_cast<HardAccessoryDefinition*>(memory); }
  AnimDataExtent Extent() const {
    const auto begin = reinterpret_cast<uintptr_t>(memory);
    return {begin, begin + kBytes};
  }
  static constexpr size_t kBytes = sizeof(HardAccessoryDefinition) + sizeof(HardAccessoryDescription);
  uint8_t* memory;
};

// Instances with transform and hierarchy tables of their own, emptied again afterwards.
struct AccessorySetFixture : ::testing::Test {
  // The tables are not part of the fixture and outlast it, so they are constructed anew on both
  // sides of a test; otherwise components of one test would still be there for the next.
  AccessorySetFixture() { ConstructTables(); }
  ~AccessorySetFixture() override { ConstructTables(); }
  static void ConstructTables() {
    TransformComponentTable().Construct("TransformComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  test::InstanceWorld world;
};

TEST_F(AccessorySetFixture, ASetStepsOnItsOwnersTransformAndMarksItAndItsChildren) {
  Instance& hero = world.Add(1);
  Instance& child = world.Add(2);
  PlacedAccessories placed;
  EXPECT_EQ(HardAccessorySet::Create(hero, &placed.Definition(), placed.Extent()), nullptr) << "no transform yet";

  TransformComponent* transform = TransformComponent::Create(hero);
  TransformComponent* childTransform = TransformComponent::Create(child);
  transform->AllocateMatrices(kAccessoryBones, true);
  childTransform->AllocateMatrices(1, false);
  HierarchyComponent::Create(hero)->firstChild = &child;
  HierarchyComponent::Create(child);
  for (uint32_t b = 0; b < kAccessoryBones; ++b) transform->current[b].BuildTranslation({0.0f, 0.0f, float(b), 0.0f});
  // A reference to the live matrix, filled with a turn and a place the body does not have. After
  // the update m[0][0] has gone from 0 to 1 while the 9s remain, which shows that only the
  // rotation was taken over.
  Matrix& previous = transform->previous[2];
  previous.SetRows({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {9, 9, 9, 1});   // turned a quarter about z

  // Four bytes short, so the definition still fits and only the end of its description falls
  // outside.
  const AnimDataExtent shortData = {placed.Extent().begin, placed.Extent().end - 4};
  EXPECT_EQ(HardAccessorySet::Create(hero, &placed.Definition(), shortData), nullptr) << "a description past the data";
  std::unique_ptr<HardAccessorySet> set = HardAccessorySet::Create(hero, &placed.Definition(), placed.Extent());
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->bodies.size(), 1u);
  // Cleared so that a dirty bit found below can only come from Update and not from allocating or
  // creating.
  transform->flags = 0;
  childTransform->flags = 0;
  set->Update(1.0f / 30.0f);
  EXPECT_NE(set->bodies[0].flags & kAccessoryPlaced, 0u);
  EXPECT_FLOAT_EQ(transform->current[2].m[3][2], 2.0f) << "the bone keeps its anchor";
  EXPECT_FLOAT_EQ(previous.m[0][0], 1.0f) << "the previous bone takes the body's orientation";
  EXPECT_FLOAT_EQ(previous.m[3][0], 9.0f) << "at its own place";
  EXPECT_NE(transform->flags & TransformComponent::kDirty, 0u);
  EXPECT_NE(childTransform->flags & TransformComponent::kDirty, 0u) << "the attached child follows";

  // The set outlives its owner here. The flags are cleared again first, so an update that still
  // touched the transform would show.
  FreeInstanceSlot(hero.handle.slotIndex);
  transform->flags = 0;
  set->Update(1.0f / 30.0f);
  EXPECT_EQ(transform->flags, 0u) << "nothing once the owner is gone";
  EXPECT_EQ(SetUpHardAccessorySet(child, &placed.Definition()), nullptr) << "no object data to hold the definition";
  // A null set counts as nothing to update. The destroy call then takes the pointer that release
  // gives up, so the unique_ptr does not delete it as well.
  UpdateHardAccessorySet(nullptr, 1.0f);
  DestroyHardAccessorySet(set.release());
}

TEST_F(AccessorySetFixture, ABoneOutsideTheTransformIsRefused) {
  Instance& hero = world.Add(1);
  // The description and its extent are good here; bone 2 needs three matrices and this transform
  // has two.
  TransformComponent::Create(hero)->AllocateMatrices(2, true);
  PlacedAccessories placed;   // bone 2 of 2
  EXPECT_EQ(HardAccessorySet::Create(hero, &placed.Definition(), placed.Extent()), nullptr);
}

}  // namespace
