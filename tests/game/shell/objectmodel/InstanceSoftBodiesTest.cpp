// Soft bodies at instance set-up: made for objects that list one, built on the transform's
// skeleton when the object component is born, swinging the bones in the transform's matrices,
// and destroyed with the instance.
#include "game/shell/objectmodel/InstanceSoftBodies.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/frame/GameFrame.h"
#include "tests/support/InstanceFrameFakes.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/physics/SoftBodyDefWriter.h"

namespace zyn {
namespace {

// Bone 0 the root, bone 1 swinging at the origin, bone 2 its end 10 along x.
class InstanceSoftBodiesTest : public testing::Test {
 protected:
  // The member initialisers have already read the old slot and hook when this body runs, so
  // installing here loses nothing. The bone entries give a parent index and an offset from that
  // parent.
  InstanceSoftBodiesTest() {
    world.transforms.bones = {{-1, {0, 0, 0, 0}}, {0, {0, 0, 0, 0}}, {1, {10, 0, 0, 0}}};
    InstallInstanceSoftBodies();
    objectData.name = "tail";
    hero.objectData = &objectData;
    ::test::FrameWorld::Transform(hero).SetRestPose();
  }
  // This body runs before any member is destroyed, so the soft body goes while its definition
  // bytes, the object data and the world still exist. A test that has already destroyed the body
  // is fine, since a second destroy does nothing. The slot and hook are process-wide and must be
  // put back for later tests.
  ~InstanceSoftBodiesTest() override {
    DestroyInstanceSoftBody(hero);
    SoftBodyPartsSlot().Install(previousParts_);
    GetObjectRegistry().softBodyStartHook = previousHook_;
  }

  // The object lists a soft body of one drooping link (bad: its default set outside the table).
  void ListSoftBody(bool bad = false) {
    packer::SoftBodySource source;
    source.groups = {{packer::SoftBodyLinkSource{.droop = 4.0f}}};
    source.sets = {{0}};
    source.defaultActiveSet = bad ? 5 : 0;
    // The entry's data points into these bytes, so they have to stay in a member. A second call
    // frees the earlier layout, which is why the pointer is set again two lines below.
    placed_ = std::make_unique<::test::LowPlacedLayout>(packer::WriteSoftBodyDef(source));
    // The soft body sits in the second entry, behind an unrelated one with null data, so the
    // look-up has to go by key and not by position.
    entries_[1].key = ComponentKey(kSoftBodyDefinitionName);
    entries_[1].data = placed_->As<SoftBodyDef>(0);
    objectData.componentEntries = entries_;
    objectData.componentEntryCount = 2;
  }
  // Row 3 of a matrix holds the translation: m[3][0] is the bone's x and m[3][2] its z.
  const Matrix& Bone(uint32_t i) { return ::test::FrameWorld::Transform(hero).current[i]; }

  SoftBodyParts& previousParts_ = SoftBodyPartsSlot().Get();
  ObjectRegistryHook previousHook_ = GetObjectRegistry().softBodyStartHook;
  ::test::FrameWorld world;
  // Bound to an instance that world owns, so world must be declared first. The 3 matches the three
  // bones set up in the constructor.
  Instance& hero = world.AddFramed(1, 3);
  ObjectData objectData;
  ComponentDefinitionEntry entries_[2] = {{ComponentKey("HealthComponent"), 0, nullptr}, {}};
  std::unique_ptr<::test::LowPlacedLayout> placed_;
};

TEST_F(InstanceSoftBodiesTest, OnlyObjectsListingAValidDefinitionGetOne) {
  CreateInstanceSoftBody(hero);
  EXPECT_EQ(GetSoftBody(hero), nullptr) << "no entry";
  ListSoftBody(true);
  // The failed attempt must leave no component behind, otherwise the valid definition below would
  // find the place taken.
  CreateInstanceSoftBody(hero);
  EXPECT_EQ(GetSoftBody(hero), nullptr) << "a definition that fails its check";
  ListSoftBody();
  CreateInstanceSoftBody(hero);
  SoftBodyComponent* body = GetSoftBody(hero);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->owner, &hero);
  // Creation makes the component without touching bones; built turns 1 when the start hook runs at
  // birth.
  EXPECT_EQ(body->built, 0);
  CreateInstanceSoftBody(hero);
  EXPECT_EQ(GetSoftBody(hero), body) << "one per instance";
  DestroyInstanceSoftBody(hero);
  EXPECT_EQ(hero.softBody, nullptr);
  DestroyInstanceSoftBody(hero);  // none left: nothing
}

TEST_F(InstanceSoftBodiesTest, BirthBuildsItOnTheTransformAndItsStepsSwingTheBones) {
  ListSoftBody();
  GetObjectComponent(&hero)->OnBirth(nullptr);  // no soft body yet: nothing to start
  CreateInstanceSoftBody(hero);
  GetObjectComponent(&hero)->OnBirth(nullptr);
  SoftBodyComponent& body = *GetSoftBody(hero);
  ASSERT_EQ(body.built, 1);
  EXPECT_EQ(body.activeSet, 0);
  // The end bone lies 10 from the swinging one, so the inverse inertia is 1 / (10 * 10) = 0.01.
  EXPECT_FLOAT_EQ(body.groups[0].links[0].inverseInertia, 1.0f / 100.0f) << "rest length from the transform";
  for (int i = 0; i < 10; ++i) body.Step(1.0f);
  EXPECT_GT(Bone(2).m[3][2], 0.1f) << "the droop lifts the end";
  EXPECT_NEAR(Bone(2).m[3][0] * Bone(2).m[3][0] + Bone(2).m[3][2] * Bone(2).m[3][2], 100.0f, 1e-2f) << "length kept";
  // Ten steps give ten refreshes of the transform, one for each step.
  EXPECT_EQ(world.transforms.refreshed.size(), 10u);
}

TEST_F(InstanceSoftBodiesTest, WithoutATransformNothingIsBuilt) {
  ListSoftBody();
  // Add, unlike AddFramed, gives the instance no transform, so the start below has no skeleton to
  // build on.
  Instance& bare = world.Add(2);
  bare.objectData = &objectData;
  CreateInstanceSoftBody(bare);
  StartInstanceSoftBody(bare);
  EXPECT_EQ(GetSoftBody(bare)->built, 0);
  DestroyInstanceSoftBody(bare);
}

TEST_F(InstanceSoftBodiesTest, TheFrameStepsThePlayersSoftBodiesOnly) {
  ListSoftBody();
  CreateInstanceSoftBody(hero);
  StartInstanceSoftBody(hero);
  // The bystander gets the same definition and is started too, so the missing player is the one
  // reason left for it to stay still.
  Instance& bystander = world.AddFramed(2, 3);
  bystander.objectData = &objectData;
  ::test::FrameWorld::Transform(bystander).SetRestPose();
  CreateInstanceSoftBody(bystander);
  StartInstanceSoftBody(bystander);
  // The player list is shared by the whole program. It is emptied before the test and again before
  // the hero goes, so that no player is left pointing at her.
  GetPlayerList().Clear();
  GetPlayerList().Append(new Player(nullptr));  // a player without an instance is passed over
  GetPlayerList().Append(new Player(&hero));
  for (int i = 0; i < 10; ++i) StepPlayerSoftBodies(1.0f);
  GetPlayerList().Clear();
  EXPECT_GT(Bone(2).m[3][2], 0.1f);
  EXPECT_EQ(::test::FrameWorld::Transform(bystander).current[2].m[3][2], 0.0f) << "not a player's";
  // The fixture's destructor looks after the hero alone, so this one is destroyed by hand.
  DestroyInstanceSoftBody(bystander);
}

}  // namespace
}  // namespace zyn
