// The adrenaline-mode record: fading in to on, fading out from wherever it is to off, enable
// restarting from nothing, and the pool of 100 records.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/net/components/AdrenalineModeComponent.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::AdrenalineModeComponent;

// Each test gives one owner instance a record made from the shared data, switches it with Enable
// or Disable, and moves time on with Frame. The outcome is read from the record's state and
// Strength, or, where the owner has a drawable, from that drawable's first material layer through
// Layer. The record array and the drawable table are global, so the fixture constructs both before
// it adds the owner and empties them afterwards; records left behind would count against the next
// test's capacity.
class AdrenalineModeComponentTest : public ::testing::Test {
 protected:
  AdrenalineModeComponentTest() {
    zyn::AdrenalineModeComponentArray().Construct("AdrenalineModeComponentArray");
    zyn::DrawableTable().Construct("DrawableArray");
    owner = &world.Add(400);
  }
  // The body runs before the members are destroyed, so the owner and the stage still exist while
  // the records are removed.
  ~AdrenalineModeComponentTest() override {
    zyn::AdrenalineModeComponentArray().RemoveAll();
    zyn::DrawableTable().Construct("DrawableArray");
  }

  // One frame of the frame's pass with the given frame time step.
  static void Frame(float step) {
    // The pass takes no step argument and reads the time from the global state, so the step has to
    // be stored first.
    zyn::GetSystemObjectState().frameTime = step;
    zyn::RunComponentPass(&zyn::AdrenalineModeComponentArray(), zyn::ComponentPass::kUpdate);
  }

  // The owner's first material layer.
  const zyn::DrawableMaterialLayer* Layer() const {
    const zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(owner);
    // Null stands for a missing drawable as well as a missing layer, so a test that expects null
    // asserts first that the drawable was created.
    return drawable != nullptr ? drawable->LayerAt(0) : nullptr;
  }

  test::DrawableStage stage;
  test::InstanceWorld world;
  zyn::Instance* owner = nullptr;
  // Fading in takes 4, fading out 2, and the material is 77. The record is given the address, so a
  // test changes a time before it creates the record.
  zyn::AdrenalineModeData data = {4.0f, 2.0f, 77};
};

TEST_F(AdrenalineModeComponentTest, FadesInHoldsAndFadesOutToOff) {
  AdrenalineModeComponent* mode = zyn::CreateAdrenalineModeComponent(*owner, &data);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(zyn::FindAdrenalineModeComponent(owner), mode);
  mode->Disable();  // off: nothing to fade
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOff);

  mode->Enable();
  Frame(2.0f);
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kFadingIn);
  // 2 of 4 gives 0.5.
  EXPECT_FLOAT_EQ(mode->Strength(), 0.5f);
  // Halfway through the fade-in it fades out from the value reached, over the whole time.
  mode->Disable();
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kFadingOut);
  Frame(1.0f);
  // The fade scales the value it began with: 0.5 * (1 - 1/2) = 0.25. A fade from full strength
  // would read 0.5 here.
  EXPECT_FLOAT_EQ(mode->Strength(), 0.25f);
  Frame(1.0f);
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOff);

  mode->Enable();
  Frame(4.0f);
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOn);
  EXPECT_FLOAT_EQ(mode->Strength(), 1.0f);
  // Enabling while on drops the strength to nothing and fades in again.
  mode->Enable();
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kFadingIn);
  EXPECT_FLOAT_EQ(mode->Strength(), 0.0f);
}

TEST_F(AdrenalineModeComponentTest, TheStrengthDrivesTheDrawablesFirstLayer) {
  ASSERT_NE(zyn::InstanceDrawable::Create(*owner), nullptr);
  AdrenalineModeComponent* mode = zyn::CreateAdrenalineModeComponent(*owner, &data);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(Layer(), nullptr) << "no layer until the mode is enabled";

  mode->Enable();
  ASSERT_NE(Layer(), nullptr);
  EXPECT_TRUE(Layer()->on);
  EXPECT_EQ(Layer()->material, 77u);
  EXPECT_EQ(Layer()->value, AdrenalineModeComponent::kLayerValue);
  EXPECT_EQ(Layer()->params.x, 0.0f);
  Frame(2.0f);
  EXPECT_FLOAT_EQ(Layer()->params.x, 0.5f);
  Frame(2.0f);
  EXPECT_FLOAT_EQ(Layer()->params.x, 1.0f);
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOn);
  Frame(1.0f);
  // A frame after the fade has ended must not carry the strength past 1.
  EXPECT_EQ(Layer()->params.x, 1.0f) << "on: full strength";

  mode->Disable();
  Frame(1.0f);
  EXPECT_FLOAT_EQ(Layer()->params.x, 0.5f);
  EXPECT_TRUE(Layer()->on);
  Frame(1.0f);
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOff);
  ASSERT_NE(Layer(), nullptr) << "switched off, not removed";
  EXPECT_FALSE(Layer()->on);
  mode->Enable();
  EXPECT_TRUE(Layer()->on) << "the next enable reuses the layer";
  // An enable that added a layer of its own would make this 2.
  EXPECT_EQ(zyn::InstanceDrawable::Of(owner)->LayerCount(), 1u);
}

TEST_F(AdrenalineModeComponentTest, AFadeInTimeOfNothingIsOnAfterOneFrame) {
  // Elapsed time over a fade time of 0 gives no usable ratio, so this case has to end the fade by
  // itself.
  data.fadeInTime = 0.0f;
  AdrenalineModeComponent* mode = zyn::CreateAdrenalineModeComponent(*owner, &data);
  ASSERT_NE(mode, nullptr);
  mode->Enable();
  Frame(1.0f);
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOn);
}

TEST_F(AdrenalineModeComponentTest, OneHundredRecordsAtMostAndOnePerInstance) {
  // Without data no record is made and no slot is used up: the loop below still fills the whole
  // capacity.
  EXPECT_EQ(zyn::CreateAdrenalineModeComponent(*owner, nullptr), nullptr);
  std::vector<zyn::Instance*> owners = {owner};
  // This makes one owner more than there are slots, 101 in all, and the last is kept for the
  // refused creation.
  for (uint32_t i = 1; i <= zyn::kAdrenalineModeCapacity; ++i) owners.push_back(&world.Add(400 + i));
  for (uint32_t i = 0; i < zyn::kAdrenalineModeCapacity; ++i) {
    ASSERT_NE(zyn::CreateAdrenalineModeComponent(*owners[i], &data), nullptr) << i;
  }
  EXPECT_EQ(zyn::CreateAdrenalineModeComponent(*owners[zyn::kAdrenalineModeCapacity], &data), nullptr);
  zyn::RemoveAdrenalineModeComponent(*owner);
  EXPECT_EQ(zyn::FindAdrenalineModeComponent(owner), nullptr);
  AdrenalineModeComponent* again = zyn::CreateAdrenalineModeComponent(*owner, &data);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(zyn::FindAdrenalineModeComponent(owner), again);
  EXPECT_EQ(zyn::CreateAdrenalineModeComponent(*owner, &data), nullptr);  // it has one already
}

}  // namespace
