// The small per-instance components: consumable amounts over time with their rates and edges,
// the survival-instinct ping with its range, wave and fades (discovery announced once), the
// see-through outline's toggles, and which of them exist offline and online.
#include <gtest/gtest.h>

#include <vector>

#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/neighbours/VisionNeighbour.h"
#include "tests/game/components/interact/InteractFixtures.h"

namespace interact_test {

namespace small_components_test {

/// Passes handed out from 1; the strengths set and the discoveries made are kept.
class FakeVision final : public zyn::VisionNeighbour {
 public:
  int32_t nextPass = 1;
  int32_t removed = 0;
  std::vector<float> lastStrength = std::vector<float>(4, 0.0f);
  bool instinctOn = true;
  uint32_t discoveries = 0;
  int32_t AddPass(Instance&, const zyn::VisionPassRequest&) override { return nextPass++; }
  void RemovePass(Instance&, int32_t) override { ++removed; }
  void SetPassStrength(Instance&, int32_t, const float s[4]) override { lastStrength.assign(s, s + 4); }
  int32_t NormalPassKind() override { return 1; }
  int32_t EnhancedPassKind() override { return 2; }
  float Intensity() override { return 0.5f; }
  bool GroupViewOn() override { return false; }
  bool NpcGroupTest(const Instance&, bool& hasNpc) override {
    hasNpc = false;
    return false;
  }
  bool InstinctModeOn(const Instance&) override { return instinctOn; }
  float InstinctRangeFactor(const Instance&) override { return 2.0f; }
  bool TryDiscover(Instance&, Instance&) override {
    ++discoveries;
    return true;
  }
};

zyn::SurvivalInstinctBlock InstinctBlock() {
  zyn::SurvivalInstinctBlock block{};
  block.enabled = 1;
  block.baseRange = 500.0f;  // 1000 with the player's factor of 2
  block.fadeIn = 0.5f;
  block.fadeOut = 0.5f;
  block.discoverable = 1;
  block.visibleTrait = zyn::SurvivalInstinctBlock::kNoTrait;
  block.holdTraits[0] = block.holdTraits[1] = zyn::SurvivalInstinctBlock::kNoTrait;
  block.strongerTrait = zyn::SurvivalInstinctBlock::kNoTrait;
  return block;
}

}  // namespace small_components_test

class SmallComponents : public InteractWorld {
 protected:
  SmallComponents() : useVision_(zyn::VisionNeighbourSlot(), vision) {
    zyn::ConsumableComponentArray().Construct("ConsumableComponentArray");
  }
  ~SmallComponents() override { zyn::ConsumableComponentArray().Reset(); }
  zyn::ConsumableComponent& Consumable(const zyn::ConsumableRecord& record) {
    zyn::ConsumableComponent* consumable = zyn::CreateConsumableComponent(Thing(1, 0.0f, 0.0f), &record);
    EXPECT_NE(consumable, nullptr);
    return *consumable;
  }
  /// Steps the instinct through its vision and component updates for `seconds`.
  static void Run(zyn::SurvivalInstinctComponent& instinct, float seconds) {
    constexpr float kStep = 0.05f;
    for (float t = 0.0f; t < seconds; t += kStep) {
      instinct.UpdateVisionPing(kStep);
      instinct.Update(kStep);
    }
  }

  small_components_test::FakeVision vision;
  zyn::ScopedService<zyn::VisionNeighbour> useVision_;
};

TEST_F(SmallComponents, ConsumableAmountsFollowTheirRatesAndClamp) {
  const zyn::ConsumableRecord filling{10.0f, 50.0f, 1.0f, 3.0f};  // +2 per second
  shell.now = 1000;
  zyn::ConsumableComponent& water = Consumable(filling);
  EXPECT_FLOAT_EQ(water.GetAmount(), 10.0f);
  EXPECT_FLOAT_EQ(water.GetPercent(), 20.0f);
  water.now = 6000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 20.0f);
  water.now = 100000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 50.0f) << "stops at the maximum";
  water.now = 500;
  EXPECT_FLOAT_EQ(water.GetAmount(), 0.0f) << "before the base time";
  water.now = 6000;
  water.SetGainRate(0.0f);  // now draining at 1 per second from 20
  EXPECT_FLOAT_EQ(water.GetAmount(), 20.0f) << "a rate change does not jump";
  water.now = 16000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 10.0f);
  water.now = 60000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 0.0f) << "stops at 0";
  water.AddAmount(70.0f);
  EXPECT_FLOAT_EQ(water.GetAmount(), 50.0f);
  const zyn::ConsumableRecord broken{5.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(zyn::CreateConsumableComponent(Thing(2, 0.0f, 0.0f), &broken)->GetPercent(), 0.0f);
}

TEST_F(SmallComponents, ConsumableTellsItsOwnerOfEdgesAndStarts) {
  const zyn::ConsumableRecord draining{2.0f, 10.0f, 1.0f, 0.0f};
  zyn::ConsumableComponent& torch = Consumable(draining);
  HeardEvents empty("evConsumableComponentIsEmpty", *torch.owner);
  HeardEvents drain("evConsumableComponentDrainStarted", *torch.owner);
  HeardEvents stopped("evConsumableComponentFillDrainStopped", *torch.owner);
  torch.lastRate = 0.0f;  // as if it had just been at rest
  torch.now = 1000;
  torch.Update();
  EXPECT_EQ(drain.profiles.size(), 1u);
  torch.now = 5000;
  torch.Update();
  EXPECT_EQ(empty.profiles.size(), 1u);
  torch.Update();
  EXPECT_EQ(empty.profiles.size(), 1u) << "told once when it changes";
  torch.SetDecayRate(0.0f);
  torch.Update();
  EXPECT_EQ(stopped.profiles.size(), 1u);
}

TEST_F(SmallComponents, InstinctPingRangeWaveFadesAndDiscoveryOnce) {
  const zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::SurvivalInstinctComponent& far = *zyn::CreateSurvivalInstinctComponent(Thing(2, 1000.0f, 0.0f), &block);
  zyn::SurvivalInstinctComponent& beyond = *zyn::CreateSurvivalInstinctComponent(Thing(3, 1000.5f, 0.0f), &block);
  EXPECT_TRUE(far.Ping(hero)) << "exactly at the instinct range";
  EXPECT_FALSE(beyond.Ping(hero));
  EXPECT_EQ(beyond.passHandle, -1);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kWaitingForWave);
  EXPECT_FALSE(far.Ping(hero)) << "a pass is active";
  Run(far, 0.45f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kWaitingForWave) << "the wave takes half a second";
  Run(far, 0.1f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kPingArrived);
  Run(far, 5.0f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kPingRising) << "held until the hold flag is set";
  far.holdFlag = 1;
  Run(far, 5.0f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kIdle) << "faded out";
  EXPECT_EQ(far.passHandle, -1);
  EXPECT_EQ(vision.discoveries, 1u) << "discovered once";
  EXPECT_TRUE(far.Ping(hero));
  Run(far, 1.0f);
  EXPECT_EQ(vision.discoveries, 1u) << "not announced again";
}

TEST_F(SmallComponents, InstinctFadeOutTwiceDoesNotRestartAndPingsDuringFadeIn) {
  const zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::SurvivalInstinctComponent& crate = *zyn::CreateSurvivalInstinctComponent(Thing(2, 10.0f, 0.0f), &block);
  crate.FadeOut();
  EXPECT_EQ(crate.state, zyn::SurvivalInstinctComponent::kIdle) << "nothing to fade";
  crate.state = zyn::SurvivalInstinctComponent::kFadeIn;
  EXPECT_FALSE(crate.Ping(hero)) << "ignored while fading in";
  crate.state = zyn::SurvivalInstinctComponent::kHold;
  crate.FadeOut();
  EXPECT_EQ(crate.state, zyn::SurvivalInstinctComponent::kPingFading);
  crate.highlight.Advance(0.25f);
  const float halfway = crate.highlight.GetValue();
  crate.FadeOut();
  EXPECT_FLOAT_EQ(crate.highlight.GetValue(), halfway) << "the second fade-out does not restart it";
}

TEST_F(SmallComponents, SeeThroughTogglesWithHalfSecondFades) {
  zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  block.secondFlag = 0;
  Instance& flagpole = Thing(1, 0.0f, 0.0f);
  EXPECT_EQ(zyn::CreateSeeThroughComponent(flagpole, &block), nullptr) << "offline: none";
  network.inSession = true;
  zyn::SeeThroughComponent& outline = *zyn::CreateSeeThroughComponent(flagpole, &block);
  EXPECT_EQ(zyn::CreateSurvivalInstinctComponent(Thing(2, 0.0f, 0.0f), &block), nullptr) << "online: no plain instinct";
  outline.request = 1;
  outline.Update(0.0f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kFadingIn);
  outline.Update(0.3f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kFadingIn);
  outline.Update(0.25f);
  outline.Update(0.0f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kShown);
  outline.request = 1;
  outline.Update(0.0f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kFadingOut);
  outline.Update(0.55f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kOff);
  EXPECT_EQ(vision.removed, 1);
}

TEST_F(SmallComponents, CreationRulesOfflineAndOnline) {
  const zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  Instance& hero = Player(1, 0.0f, 0.0f);
  EXPECT_EQ(zyn::CreatePingToolComponent(hero, 5), nullptr) << "offline: no ping tool";
  EXPECT_EQ(zyn::CreateAsymmetricSurvivalInstinctComponent(Thing(2, 0.0f, 0.0f), &block), nullptr);
  EXPECT_EQ(zyn::CreateSurvivalInstinctComponent(Thing(3, 0.0f, 0.0f), nullptr), nullptr) << "no block";
  network.inSession = true;
  EXPECT_EQ(zyn::CreatePingToolComponent(Thing(4, 0.0f, 0.0f), 5), nullptr) << "not a player";
  EXPECT_EQ(zyn::CreatePingToolComponent(hero, 0), nullptr) << "no tool data";
  EXPECT_NE(zyn::CreatePingToolComponent(hero, 5), nullptr);
  EXPECT_NE(zyn::CreateAsymmetricSurvivalInstinctComponent(Thing(5, 0.0f, 0.0f), &block), nullptr);
}

}  // namespace interact_test
