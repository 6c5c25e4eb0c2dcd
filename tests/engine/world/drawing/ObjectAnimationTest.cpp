// Object animations played on demand: the component is made with the placement's set,
// only when the instance has segment matrices, and 255 plays nothing.

#include "engine/world/drawing/ObjectAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/GameInstanceParts.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Answers the animation calls with a log in place of real components. Creating for a set, playing
// and choosing a channel mode leave an entry and the other overrides do nothing, so comparing one
// list checks both the calls and their order.
class AnimationRecorder final : public GameInstanceParts {
 public:
  uint16_t SelectCollisionSet(Instance&, int32_t) override { return 0; }
  void UpdateWeapons() override {}
  void UpdateDynamicMarkups() override {}
  const void* AnimationLayerData(Instance&) override { return nullptr; }
  uint16_t SlotAnimation(Instance&, uint32_t) override { return AnimLayerSetup::kNone; }
  void* CreateAnimComponent(Instance&, uint32_t) override { return nullptr; }
  void GiveModel(void*, const ObjectModel*) override {}
  void SetUpLayer(void*, uint32_t, const AnimLayerSetup&) override {}
  void PlayAnim(void*, uint32_t, uint32_t, uint16_t animation) override { log.push_back("play " + std::to_string(animation)); }
  int32_t SetChannelMode(void*, uint32_t, uint32_t, uint32_t mode) override {
    log.push_back("mode " + std::to_string(mode));
    // The result carries the mode, so mode 1 comes back as 41 and the test can tell that a looped
    // play returns this value.
    return 40 + static_cast<int32_t>(mode);
  }
  void* CreateAnimComponentForSet(Instance&, int32_t set) override {
    log.push_back("create set " + std::to_string(set));
    return &component;
  }
  int32_t DefaultAnimationSet(Instance&) override { return 3; }

  int component = 0;
  std::vector<std::string> log;
};

class ObjectAnimationTest : public testing::Test {
 protected:
  ObjectAnimationTest() { TransformComponentTable().Construct("TransformComponentArray"); }
  ~ObjectAnimationTest() override {
    // The extension points at parts_.component, and parts_ is destroyed before world_, so the
    // pointer has to leave the instance first.
    door_.RemoveExtension(kAnimComponentExtension);
    TransformComponentTable().Construct("TransformComponentArray");
  }

  ::test::InstanceWorld world_;
  Instance& door_ = world_.Add(1);
  AnimationRecorder parts_;
  ScopedService<GameInstanceParts> use_{GameInstancePartsSlot(), parts_};
};

TEST_F(ObjectAnimationTest, NoSegmentMatricesNoComponent) {
  EXPECT_EQ(PlayObjectAnimLooped(door_, 4), 0);
  EXPECT_TRUE(parts_.log.empty());
}

TEST_F(ObjectAnimationTest, TheFirstPlayMakesTheComponentWithThePlacementsSet) {
  TransformComponent::Create(door_)->AllocateMatrices(1, false);
  // The result is 1 although nothing is played: the log below goes from the create entry straight
  // to "play 4".
  EXPECT_EQ(PlayObjectAnimLooped(door_, kNoObjectAnimation), 1) << "255 only makes the component";
  EXPECT_EQ(PlayObjectAnimLooped(door_, 4), 41);
  PlayObjectAnimOnce(door_, 5);
  // One create entry for three calls shows that the component is kept as an extension and found
  // again. The animation is played before its channel mode is set, with mode 1 for looped and mode
  // 2 for once.
  EXPECT_EQ(parts_.log, (std::vector<std::string>{"create set 3", "play 4", "mode 1", "play 5", "mode 2"}));
  EXPECT_EQ(door_.FindExtension(kAnimComponentExtension), &parts_.component);
}

}  // namespace
}  // namespace zyn
