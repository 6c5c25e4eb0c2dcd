// The adrenaline-mode record: fading in to on, fading out from wherever it is to off, enable
// restarting from nothing, and the pool of 100 records.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventSystem.h"
#include "game/net/components/AdrenalineModeComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::AdrenalineModeComponent;

class AdrenalineModeComponentTest : public ::testing::Test {
 protected:
  AdrenalineModeComponentTest() {
    zyn::AdrenalineModeComponentArray().Construct("AdrenalineModeComponentArray");
    owner = &world.Add(400);
  }
  ~AdrenalineModeComponentTest() override { zyn::AdrenalineModeComponentArray().RemoveAll(); }

  // One frame of the frame's pass with the given frame time step.
  static void Frame(float step) {
    zyn::GetSystemObjectState().frameTime = step;
    zyn::RunComponentPass(&zyn::AdrenalineModeComponentArray(), zyn::ComponentPass::kUpdate);
  }

  test::InstanceWorld world;
  zyn::Instance* owner = nullptr;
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
  EXPECT_FLOAT_EQ(mode->Strength(), 0.5f);
  // Halfway through the fade-in it fades out from the value reached, over the whole time.
  mode->Disable();
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kFadingOut);
  Frame(1.0f);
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

TEST_F(AdrenalineModeComponentTest, AFadeInTimeOfNothingIsOnAfterOneFrame) {
  data.fadeInTime = 0.0f;
  AdrenalineModeComponent* mode = zyn::CreateAdrenalineModeComponent(*owner, &data);
  ASSERT_NE(mode, nullptr);
  mode->Enable();
  Frame(1.0f);
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOn);
}

TEST_F(AdrenalineModeComponentTest, OneHundredRecordsAtMostAndOnePerInstance) {
  EXPECT_EQ(zyn::CreateAdrenalineModeComponent(*owner, nullptr), nullptr);
  std::vector<zyn::Instance*> owners = {owner};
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
