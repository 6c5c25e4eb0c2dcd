// The weapon's default animation parts over a real layered player: whether the weapon has
// one, a looped play of a row of its object's list, and the game objects' end handling that
// marks the animation ended (and a new play that clears the mark).
#include <gtest/gtest.h>

#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/physics/FamilyState.h"
#include "game/components/weapons/WeaponParts.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace weapon_anim_parts_test {

constexpr uint32_t kBowId = 216;
constexpr uint16_t kDraw = 7321;
constexpr uint16_t kHold = 7322;

// A bow whose object list plays the draw at row 0 and the hold at row 1.
packer::ObjectContents AnimatedBow() {
  packer::ObjectContents bow;
  bow.objectId = kBowId;
  bow.models.push_back({});
  bow.models[0].bones = {{{0, 0, 0, 0}, -1}, {{0, 1, 0, 0}, 0}};
  bow.animations = {kDraw, kHold};
  packer::LayeredAnimContents layered;
  layered.set.defaultAnimationId = kHold;
  layered.set.animations = {{kHold, -1}, {kDraw, -1}};
  layered.set.requests = {packer::AnimRequestSource::Row({kHold}, kAnimPlayLoop)};
  bow.layered = layered;
  return bow;
}

struct WeaponAnimParts : testing::Test {
  WeaponAnimParts()
      : draw(::test::RampClip(kDraw, 2, 3, 1.0f)), hold(::test::RampClip(kHold, 2, 4, 1.0f)), contents(AnimatedBow()),
        resident(contents) {
    resident.ListAnimations();
    CheckObjectAnimSet(*FindObjectRecord(kBowId));
    bow.objectData = &resident.facts();
  }
  ~WeaponAnimParts() override {
    ClearLayeredInstances();
    ForgetObjectAnimSet(kBowId);
  }

  ::test::LoadedClip draw, hold;
  packer::ObjectContents contents;
  ::test::ResidentObject resident;
  ::test::InstanceWorld world;
  Instance& bow = world.Add(1);
  DefaultWeaponParts parts;
};

TEST_F(WeaponAnimParts, APlayLoopsOnChannelZeroAndItsEndIsMarkedOnceHandled) {
  EXPECT_FALSE(parts.HasLayeredAnimation(bow));
  EXPECT_FALSE(parts.AnimationEnded(bow)) << "no family state";
  ASSERT_TRUE(GetFamilyAnimPlayer().CreatePlayer(bow, 1));
  EXPECT_TRUE(parts.HasLayeredAnimation(bow));
  auto* state = new FamilyState();
  GetOrCreateUserDataComponent(bow).Push(state);
  parts.InstallAnimCallback(bow);

  AnimLayer& first = *FindLayeredInstance(bow)->GetLayer(0);
  GetFamilyAnimPlayer().PlayAnim(bow, 0, 0);  // the draw, once
  GetFamilyAnimPlayer().SetChannelMode(bow, 0, kChannelModeOnce);
  ASSERT_EQ(first.channels[0].clip, draw.Clip());
  for (int frame = 0; frame < 6 && !parts.AnimationEnded(bow); ++frame) StepLayeredInstances(1.0f);
  EXPECT_TRUE(parts.AnimationEnded(bow)) << "the draw's end reached the installed handling";

  parts.PlayLooped(bow, 1);
  EXPECT_EQ(first.channels[0].clip, hold.Clip()) << "row 1 of the bow's list";
  EXPECT_NE(first.channels[0].mode & kChannelLoop, 0);
  EXPECT_FALSE(parts.AnimationEnded(bow)) << "a new play has not ended";
  for (int frame = 0; frame < 9; ++frame) StepLayeredInstances(1.0f);
  EXPECT_FALSE(parts.AnimationEnded(bow)) << "a loop does not end";
}

// A shot reads its ammunition object's data only while the object is resident.
TEST_F(WeaponAnimParts, ObjectDataIsAnsweredForAResidentObjectOnly) {
  EXPECT_EQ(parts.LoadedObjectData(static_cast<uint16_t>(kBowId)), &resident.facts());
  EXPECT_EQ(parts.LoadedObjectData(static_cast<uint16_t>(kBowId + 1)), nullptr) << "unknown object";
  FindObjectRecord(kBowId)->state = kObjectLoading;
  EXPECT_EQ(parts.LoadedObjectData(static_cast<uint16_t>(kBowId)), nullptr) << "still loading";
  FindObjectRecord(kBowId)->state = kObjectResident;
}

}  // namespace weapon_anim_parts_test
}  // namespace zyn
