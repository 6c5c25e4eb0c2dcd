// The effect fades scripts and the HUD start on an instance.
#include "game/ui/utilities/InstanceEffectFades.h"

#include <gtest/gtest.h>

#include "engine/fx/FXComponent.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"

namespace zyn::test {
namespace {

TEST(InstanceEffectFadesTest, FadesReachTheEffectComponentAndNothingHappensWithoutOne) {
  FXComponentTable().Construct("FXComponentArray");
  GetFrameTimeScale().Set(1.0f);
  ObjectData object;
  Instance ghost;
  ghost.handle = {7, 700};
  ghost.uniqueId = 700;
  ghost.objectData = &object;
  // Called before any component exists: it must return quietly and not create one.
  FadeOutInstanceEffect(ghost, 1.0f);  // no component yet
  FXComponent* fx = CreateFXComponent(ghost, nullptr, nullptr);
  ASSERT_NE(fx, nullptr);
  // A new component starts fully shown at 1, so the fade out has to aim at 0 with a negative step,
  // and the fade in aims back at 1.
  ASSERT_EQ(fx->fadeValue, 1.0f);
  FadeOutInstanceEffect(ghost, 1.0f);
  EXPECT_EQ(fx->fadeTarget, 0.0f);
  EXPECT_LT(fx->fadeStep, 0.0f);
  FadeInInstanceEffect(ghost, 1.0f, false);
  EXPECT_EQ(fx->fadeTarget, 1.0f);
  // The ghost and its object data are locals, so the component goes before they do.
  DestroyFXComponent(ghost);
}

}  // namespace
}  // namespace zyn::test
